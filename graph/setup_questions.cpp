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

// Checks the four entries; returns the number of good ones, or -1 after any message. Every
// message ends the command, so each one keeps the typed text.
int checkFunctionList() {
  bool refused = false;
  int good = 0;
  for (int16_t number : graphSettings.functions) {
    if (number == 0) continue;
    if (number < 1 || number > MaxFunctions || FunctionTable[number - 1].name[0] == '\0') {
      refuse(KeepText, Msg::GraphFunctionNotFound);
      refused = true;
    } else if (FunctionTable[number - 1].paramCount != 1) {
      refuse(KeepText, Msg::GraphTooManyParams, FunctionTable[number - 1].name.data());
      refused = true;
    } else {
      ++good;
    }
  }
  if (good == 0) {
    refuse(KeepText, Msg::GraphNoFunctions);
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
// stops asking). Ends that are not finite are refused and put back.
bool askRange(DialogAnswers& io, int row, RangeKind kind, double& a, double& b) {
  char text[AnswerSize + 32];
  char answer[AnswerSize];
  const bool isX = kind == RangeKind::X;
  const char* axis = isX ? "X" : "Y";
  for (;;) {
    rangePrompt(text, sizeof text, axis, a, b);
    io.answerLine(row, text, answer);
    double oldA = a, oldB = b;
    if (answer[0] != '\0') takeRange(answer, a, b);
    Msg refusal = Msg::Count;
    if (!finiteRange(a, b)) {
      a = oldA, b = oldB;
      refusal = Msg::GraphValuesNotFinite;
    } else if (isX && a == b) {
      refusal = Msg::GraphValuesEqual;
    }
    if (refusal != Msg::Count) {
      // Asked again, the answer still leads to a graph and the typed text goes as usual;
      // a front end that does not ask again ends the command here.
      if (io.askAgain()) {
        reportMessage(refusal);
        continue;
      }
      refuse(KeepText, refusal);
      return false;
    }
    if (isX && b < a) {
      double t = a;
      a = b;
      b = t;
    }
    return true;
  }
}
}  // namespace

bool askGraphQuestions(DialogAnswers& io, GraphAnswers& out) {
  GraphSettings& g = graphSettings;
  char text[AnswerSize + 32];
  char answer[AnswerSize];

  std::snprintf(text, sizeof text, "Functions (4 max): [%d,%d,%d,%d]: ", g.functions[0], g.functions[1], g.functions[2],
                g.functions[3]);
  io.answerLine(2, text, answer);
  if (answer[0] != '\0') takeFunctionList(answer);
  out.good = checkFunctionList();
  if (out.good < 0 || !askRange(io, 3, RangeKind::X, g.xMin, g.xMax)) return false;

  out.autoY = io.answerKey(4, 33, "Automatic Y range ([y] or n)?: ");
  out.square = 0;
  if (out.autoY == 'n') {
    if (!askRange(io, 5, RangeKind::Y, g.yMin, g.yMax)) return false;
  } else {
    out.square = io.answerKey(5, 41, "Square X and Y intervals? (y or [n])?: ");
  }
  out.colour = io.answerKey(6, 21, "Color ([y] or n)?: ");
  out.grid = io.answerKey(7, 45, "Grid (<h>oriz, <v>ert, <b>oth or [n]one)?: ");
  return true;
}
