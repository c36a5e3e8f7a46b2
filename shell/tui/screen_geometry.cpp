// The layout rule: every position of the screen from its number of rows and columns.
#include "shell/tui/screen_geometry.h"

#include <algorithm>

#include "store/state.h"

ScreenGeometry geometry;

namespace {
// Part of resetProcessState: the reference screen until a screen is laid out again.
void resetGeometry() { geometry = ScreenGeometry{}; }
const ProcessStateReset geometryReset(resetGeometry);
}  // namespace

ScreenGeometry geometryFor(int rows, int cols) {
  ScreenGeometry g;
  g.rows = std::max(rows, 24);
  g.cols = std::max(cols, 80);
  g.formulaRows = g.rows - 3;
  g.viewCols = g.cols - 2;
  g.resultRoom = g.viewCols - 5;
  g.inputRow = g.rows - 2;
  g.inputViewCols = g.cols - 6;
  g.messageRow = g.rows - 1;
  g.messageCols = g.cols - 2;
  g.functionPaneRows = g.rows - 3;
  g.functionCap = g.functionPaneRows - 2;
  g.variablePaneRows = g.rows - 2;
  g.variableCap = g.variablePaneRows - 2;
  g.variableLeft = g.cols - 35;
  // Eleven two-line formulas fill the 22 rows of the reference pane; a taller pane keeps
  // as many formulas above the bottom one as fill it.
  g.minFormulaBottom = std::max(10, g.formulaRows / 2 - 1);
  // Integer halves toward zero: at 24 rows the boxes stay where they are at 25.
  g.popupTop = (g.rows - 25) / 2;
  g.popupLeft = (g.cols - 80) / 2;
  return g;
}
