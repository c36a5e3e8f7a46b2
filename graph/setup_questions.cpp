// The graph set-up questions in their order, the check of the function list and of the ranges.
#include "graph/setup_questions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "graph/graph_settings.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
// The longest range prompt written with "%lf": it leaves 17 columns of the window for the answer.
constexpr int MaxRangePrompt = 40;

// Reads the whole numbers of a list like the pattern "%d,%d,%d,%d,%d": blanks before each
// number, a comma right after it; stops at the first place that fits neither. A number too
// large for a function entry is kept at the nearest end of the 16-bit range, never wrapped,
// so that it still names no function. Returns how many were read.
int readNumberList(const char* line, long (&out)[5]) {
  int got = 0;
  const char* p = line;
  while (got < 5) {
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    if (end == p) break;
    out[got++] = static_cast<long>(std::clamp<long long>(v, INT16_MIN, INT16_MAX));
    if (*end != ',') break;
    p = end + 1;
  }
  return got;
}

// The numbers read replace the first entries, the rest become 0.
void takeFunctionList(const char* line) {
  long n[5] = {};
  int got = readNumberList(line, n);
  for (int k = 0; k < 4; ++k) graphSettings.functions[k] = static_cast<int16_t>(k < got ? n[k] : 0);
}

// Checks the four entries and gives a message for each bad one; the list that names no
// function at all gets message 14. Returns the number of good entries, or -1 after any
// message. The messages change no input state: the caller decides what a refusal does.
int checkFunctionList() {
  bool refused = false, named = false;
  int good = 0;
  for (int16_t number : graphSettings.functions) {
    if (number == 0) continue;
    named = true;
    if (number < 1 || number > MaxFunctions || FunctionTable[number - 1].name[0] == '\0') {
      reportMessage(Msg::GraphFunctionNotFound);
      refused = true;
    } else if (FunctionTable[number - 1].paramCount != 1) {
      reportMessage(Msg::GraphTooManyParams, FunctionTable[number - 1].name.data());
      refused = true;
    } else {
      ++good;
    }
  }
  if (!named) {
    reportMessage(Msg::GraphNoFunctions);
    refused = true;
  }
  return refused ? -1 : good;
}

// Reads up to two numbers into `a` and `b`; fields without a number keep their value.
void takeRange(const char* line, double& a, double& b) {
  double v[2] = {a, b};
  int got = std::sscanf(line, "%lf,%lf", &v[0], &v[1]);
  if (got >= 1) a = v[0];
  if (got >= 2) b = v[1];
}

// A range the picture can be drawn over: both ends finite, and their distance too.
bool finiteRange(double a, double b) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(b - a); }

// The prompt of a range question: the ends as "%lf" while that leaves room for the answer in
// the window, else in the shorter "%lg" form.
void rangePrompt(char* text, size_t size, const char* axis, double a, double b) {
  int length = std::snprintf(text, size, "%s range [%lf,%lf]: ", axis, a, b);
  if (length < 0 || length > MaxRangePrompt) std::snprintf(text, size, "%s range [%lg,%lg]: ", axis, a, b);
}

// How a range question treats its answer beyond the finite check: the X range refuses equal
// ends and puts its ends in order; the Y range is taken as typed.
enum class RangeKind { X, Y };

// Asks for a range at `row` into `a` and `b` until it passes its checks (or the front end
// stops asking). A refused answer is put back.
DialogEnd askRange(DialogAnswers& io, int row, RangeKind kind, double& a, double& b) {
  char text[AnswerSize + 32];
  char answer[AnswerSize];
  const bool isX = kind == RangeKind::X;
  const char* axis = isX ? "X" : "Y";
  for (;;) {
    rangePrompt(text, sizeof text, axis, a, b);
    if (!io.answerLine(row, text, answer)) return DialogEnd::Left;
    double oldA = a, oldB = b;
    if (answer[0] != '\0') takeRange(answer, a, b);
    Msg refusal = Msg::Count;
    if (!finiteRange(a, b))
      refusal = Msg::GraphValuesNotFinite;
    else if (isX && a == b)
      refusal = Msg::GraphValuesEqual;
    if (refusal != Msg::Count) {
      a = oldA, b = oldB;
      // Asked again, the answer still leads to a graph and the typed text goes as usual;
      // a front end that does not ask again ends the command here.
      if (io.askAgain()) {
        reportMessage(refusal);
        continue;
      }
      refuse(KeepText, refusal);
      return DialogEnd::Refused;
    }
    if (isX && b < a) {
      double t = a;
      a = b;
      b = t;
    }
    return DialogEnd::Answered;
  }
}

// Asks for the function list until it names only good functions (or the front end stops
// asking); a refused list is put back.
DialogEnd askFunctions(DialogAnswers& io, int& good) {
  GraphSettings& g = graphSettings;
  char text[AnswerSize + 32];
  char answer[AnswerSize];
  for (;;) {
    std::snprintf(text, sizeof text, "Functions (4 max): [%d,%d,%d,%d]: ", g.functions[0], g.functions[1],
                  g.functions[2], g.functions[3]);
    if (!io.answerLine(2, text, answer)) return DialogEnd::Left;
    int16_t old[4];
    std::copy(std::begin(g.functions), std::end(g.functions), old);
    if (answer[0] != '\0') takeFunctionList(answer);
    good = checkFunctionList();
    if (good > 0) return DialogEnd::Answered;
    std::copy(std::begin(old), std::end(old), g.functions);
    if (io.askAgain()) continue;
    // Ending here, the command keeps its typed text like any refused line.
    shellState.inputState = KeepText;
    return DialogEnd::Refused;
  }
}
}  // namespace

DialogEnd askGraphQuestions(DialogAnswers& io, GraphAnswers& out) {
  GraphSettings& g = graphSettings;
  const GraphSettings before = g;
  DialogEnd end = askFunctions(io, out.good);
  if (end == DialogEnd::Answered) end = askRange(io, 3, RangeKind::X, g.xMin, g.xMax);
  if (end == DialogEnd::Answered && !io.answerKey(4, 33, "Automatic Y range ([y] or n)?: ", out.autoY))
    end = DialogEnd::Left;
  out.square = 0;
  if (end == DialogEnd::Answered) {
    if (out.autoY == 'n')
      end = askRange(io, 5, RangeKind::Y, g.yMin, g.yMax);
    else if (!io.answerKey(5, 41, "Square X and Y intervals? (y or [n])?: ", out.square))
      end = DialogEnd::Left;
  }
  if (end == DialogEnd::Answered && !io.answerKey(6, 21, "Color ([y] or n)?: ", out.colour)) end = DialogEnd::Left;
  if (end == DialogEnd::Answered && !io.answerKey(7, 45, "Grid (<h>oriz, <v>ert, <b>oth or [n]one)?: ", out.grid))
    end = DialogEnd::Left;
  if (end == DialogEnd::Left) g = before;
  return end;
}
