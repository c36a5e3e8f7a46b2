// The line step of a main-loop turn, and the whole turn that qvn-batch runs for each line.
#include "shell/common/turn.h"

#include <cstdio>

#include "eval/recalc.h"
#include "shell/common/commands.h"
#include "store/parser.h"
#include "store/state.h"
#include "store/tables.h"

void enterParsedLine(const char* line) {
  parseInputLine(line);
  if (shellState.inputState == Normal) {
    evaluateNewFormula();
  } else if (shellState.inputState == DropNewFormula) {
    dropLastFormula();
    shellState.inputState = KeepText;
  }
  shellState.formulaBottom = lastFormula;
}

void runBatchTurn(const char* text) {
  char line[MaxLineLen + 1];
  std::snprintf(line, sizeof line, "%s", text);
  shellState.inputState = Normal;
  if (!runCommand(line, sizeof line) && line[0] != '\0') enterParsedLine(line);
  // quit and nosave end the run with their own work, as the terminal program does.
  if (programEnding) return;
  if (shellState.inputState == Normal) recalculate();
}
