// The line step of a main-loop turn, and the whole turn that qvn-batch runs for each line.
#include "shell/common/turn.h"

#include <array>
#include <cstdio>

#include "eval/recalc.h"
#include "eval/work_budget.h"
#include "shell/common/commands.h"
#include "store/parser.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
// The variables as they were before the line, put back when the line is refused: neither
// the names it brought in nor a value worked out before its error may outlive it.
std::array<Variable, MaxVariables> variablesBefore;
int16_t variableCountBefore = 0;

// Part of resetProcessState: no line under way, so nothing to put back.
void resetVariablesBefore() {
  variablesBefore = {};
  variableCountBefore = 0;
}
const ProcessStateReset variablesBeforeReset(resetVariablesBefore);
}  // namespace

void enterParsedLine(const char* line) {
  variablesBefore = VariableTable;
  variableCountBefore = variableCount;
  int16_t formulasBefore = lastFormula;
  parseInputLine(line);
  if (shellState.inputState == Normal) {
    evaluateNewFormula();
  } else if (shellState.inputState == DropNewFormula) {
    dropLastFormula();
    shellState.inputState = KeepText;
  }
  // A stored formula or function leaves the state Normal or NoRecalc; anything else refused
  // the line, unless its formula stayed (its variables are then in use by it).
  bool refused = shellState.inputState != Normal && shellState.inputState != NoRecalc;
  if (refused && lastFormula == formulasBefore) {
    VariableTable = variablesBefore;
    variableCount = variableCountBefore;
  }
  shellState.formulaBottom = lastFormula;
}

bool recalculationDue() {
  if (shellState.inputState == Normal) return true;
  // A stored function definition skips the passes, unless a line's result depends on it.
  return shellState.inputState == NoRecalc && resultsOutOfDate();
}

TurnOutcome runLine(char* line, const LineCommand& command) {
  TurnOutcome outcome;
  beginTurnWork();
  int formulasBefore = lastFormula;
  if (!command.take(line, command.context) && line[0] != '\0') enterParsedLine(line);
  // quit and nosave end the run with their own work.
  if (programEnding) {
    outcome.ended = true;
    return outcome;
  }
  if (!recalculationDue()) {
    outcome.stopped = reportWorkStop();
    return outcome;
  }
  bool definitionStored = shellState.inputState == NoRecalc;
  recalculate();
  outcome.recalculated = true;
  outcome.stored = lastFormula != formulasBefore || definitionStored;
  outcome.stopped = reportWorkStop();
  return outcome;
}

void runBatchTurn(const char* text) {
  char line[MaxLineLen + 1];
  std::snprintf(line, sizeof line, "%s", text);
  shellState.inputState = Normal;
  runLine(line, LineCommand{[](char* l, void*) { return runCommand(l, MaxLineLen + 1) != 0; }, nullptr});
}
