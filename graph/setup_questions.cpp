// The graph set-up questions in their order, the function list check and the X range check.
#include "graph/setup_questions.h"

#include <cstdio>

#include "graph/graph_settings.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
// The numbers read replace the first entries, the rest become 0.
void takeFunctionList(const char* line) {
  int n[5] = {};
  int got = std::sscanf(line, "%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3], &n[4]);
  if (got < 0) got = 0;
  for (int k = 0; k < 4; ++k) graphSettings.functions[k] = static_cast<int16_t>(k < got ? n[k] : 0);
}

// Checks the four entries; returns the number of good ones, or -1 after any message.
int checkFunctionList() {
  bool refused = false;
  int good = 0;
  for (int16_t number : graphSettings.functions) {
    if (number == 0) continue;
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
  if (good == 0) {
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

// Asks for the X range until its ends differ (or the front end stops asking); ends in order.
bool askXRange(DialogAnswers& io) {
  GraphSettings& g = graphSettings;
  char text[AnswerSize + 32];
  char answer[AnswerSize];
  for (;;) {
    std::snprintf(text, sizeof text, "X range [%lf,%lf]: ", g.xMin, g.xMax);
    io.answerLine(3, text, answer);
    if (answer[0] != '\0') takeRange(answer, g.xMin, g.xMax);
    if (g.xMin == g.xMax) {
      reportMessage(Msg::GraphValuesEqual);
      if (io.askAgain()) continue;
      return false;
    }
    if (g.xMax < g.xMin) {
      double t = g.xMin;
      g.xMin = g.xMax;
      g.xMax = t;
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
  if (out.good < 0 || !askXRange(io)) {
    shellState.inputState = KeepText;
    return false;
  }

  out.autoY = io.answerKey(4, 33, "Automatic Y range ([y] or n)?: ");
  out.square = 0;
  if (out.autoY == 'n') {
    std::snprintf(text, sizeof text, "Y range [%lf,%lf]: ", g.yMin, g.yMax);
    io.answerLine(5, text, answer);
    if (answer[0] != '\0') takeRange(answer, g.yMin, g.yMax);
  } else {
    out.square = io.answerKey(5, 41, "Square X and Y intervals? (y or [n])?: ");
  }
  out.colour = io.answerKey(6, 21, "Color ([y] or n)?: ");
  out.grid = io.answerKey(7, 45, "Grid (<h>oriz, <v>ert, <b>oth or [n]one)?: ");
  return true;
}
