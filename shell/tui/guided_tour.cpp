// The guided tour's own worksheet: the user's tables, options and pane state kept aside meanwhile.
#include "shell/tui/guided_tour.h"

#include <array>
#include <utility>

#include "graph/graph_settings.h"
#include "shell/tui/demo_player.h"
#include "shell/tui/panes.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
// What the tour must not touch, held while it plays: the records themselves are moved here,
// so the user's formulas, functions and variables come back exactly as they were.
struct UserSheet {
  std::array<Formula, MaxFormulas> formulas;
  std::array<CustomFunction, MaxFunctions> functions;
  std::array<Variable, MaxVariables> variables;
  std::array<uint32_t, MaxFunctions> functionRevisions{};
  int16_t lastFormula = -1;
  int16_t functionCount = 0;
  int16_t variableCount = 0;
  Settings settings{};
  GraphSettings graph{};
  int16_t paneMode = PaneBoth;
  int16_t formulaBottom = 0;
  int16_t functionTop = 1;
  int16_t variableTop = 1;
  int16_t currentFormula = 0;
};
UserSheet kept;
bool sheetInUse = false;    // the tour's worksheet stands in for the user's
bool screenOwed = false;    // the user's sheet is back but the screen still shows the tour's

// Part of resetProcessState: no tour, nothing kept.
void resetGuidedTour() {
  kept = UserSheet{};
  sheetInUse = false;
  screenOwed = false;
}
const ProcessStateReset guidedTourReset(resetGuidedTour);

void markPanesDirty() {
  shellState.functionsDirty = 1;
  shellState.variablesDirty = 1;
}

// Moves the user's worksheet, options and pane state aside and gives the tour an empty
// worksheet with the options it was written for (the user's colours stay) and both panes.
void putUserSheetAside() {
  for (int i = 0; i < MaxFormulas; ++i) kept.formulas[i] = std::move(FormulaTable[i]);
  for (int i = 0; i < MaxFunctions; ++i) kept.functions[i] = std::move(FunctionTable[i]);
  kept.variables = VariableTable;
  kept.functionRevisions = functionRevisions;
  kept.lastFormula = lastFormula;
  kept.functionCount = functionCount;
  kept.variableCount = variableCount;
  kept.settings = settings;
  kept.graph = graphSettings;
  kept.paneMode = shellState.paneMode;
  kept.formulaBottom = shellState.formulaBottom;
  kept.functionTop = shellState.functionTop;
  kept.variableTop = shellState.variableTop;
  kept.currentFormula = shellState.currentFormula;
  clearAll();
  Settings tour = settings;
  setDefaultSettings(tour);
  settings.decimals = tour.decimals;
  settings.iterations = tour.iterations;
  settings.solvedif = tour.solvedif;
  settings.intgnum = 50;
  resetGraphSettings();
  shellState.paneMode = PaneBoth;
  shellState.formulaBottom = 0;
  shellState.currentFormula = 0;
  deleteFunctionPane();
  deleteVariablePane();
  markPanesDirty();
  sheetInUse = true;
}

// Gives the user's worksheet, options and pane state back; the tour's worksheet is released.
void takeUserSheetBack() {
  if (!sheetInUse) return;
  clearAll();
  for (int i = 0; i < MaxFormulas; ++i) FormulaTable[i] = std::move(kept.formulas[i]);
  for (int i = 0; i < MaxFunctions; ++i) FunctionTable[i] = std::move(kept.functions[i]);
  VariableTable = kept.variables;
  functionRevisions = kept.functionRevisions;
  // The bodies are the user's again: whatever was derived from the tour's must be made anew,
  // while each slot keeps the change mark it had, so the user's results still hold.
  ++functionsRevision;
  lastFormula = kept.lastFormula;
  functionCount = kept.functionCount;
  variableCount = kept.variableCount;
  settings = kept.settings;
  updateFormulaAttribute();
  graphSettings = kept.graph;
  shellState.paneMode = kept.paneMode;
  shellState.formulaBottom = kept.formulaBottom;
  shellState.functionTop = kept.functionTop;
  shellState.variableTop = kept.variableTop;
  shellState.currentFormula = kept.currentFormula;
  markPanesDirty();
  kept = UserSheet{};
  sheetInUse = false;
  screenOwed = true;
}
}  // namespace

int startGuidedTour(const char* name) {
  // A tour started from within the tour plays on the tour's worksheet, as a named script does.
  if (sheetInUse) return startDemonstration(name);
  if (!startDemonstration(name, true)) return 0;
  putUserSheetAside();
  return 1;
}

bool tourSheetInUse() { return sheetInUse; }

void endGuidedTourNow() {
  if (!sheetInUse) return;
  stopDemonstration();
  takeUserSheetBack();
}

bool finishEndedTour() {
  if (sheetInUse && !shellState.demoRunning) takeUserSheetBack();
  if (!screenOwed) return false;
  screenOwed = false;
  // The side panes are made again at the user's pane mode and sizes, on a fresh frame.
  deleteFunctionPane();
  deleteVariablePane();
  drawScreenFrame();
  shellState.inputState = Normal;
  return true;
}
