// The redraw at a new terminal size: every pane from the tables, then what stands over them.
#include "shell/tui/relayout.h"

#include "shell/tui/line_editor.h"
#include "shell/tui/panes.h"
#include "shell/tui/screen_layers.h"
#include "store/state.h"

namespace {
bool mainScreenShown = false;

// Part of resetProcessState: the main screen is not drawn yet.
void resetMainScreenShown() { mainScreenShown = false; }
const ProcessStateReset mainScreenShownReset(resetMainScreenShown);
}  // namespace

void setMainScreenShown(bool shown) { mainScreenShown = shown; }

void relayOutScreen() {
  Screen& s = screen();
  applyScreenSize();
  if (!mainScreenShown) {
    s.erase(layout.frame, formulaAttribute);
    s.refresh(layout.frame);
    redrawLayers();
    return;
  }
  // The scroll positions are held to this size's limits for the drawing only: a passing
  // size must not move them, so that the screen at the final size is what a start there draws.
  const int16_t formulaBottom = shellState.formulaBottom;
  const int16_t functionTop = shellState.functionTop;
  const int16_t variableTop = shellState.variableTop;
  clampSideScroll();
  drawScreenFrame();
  writeMemoryDisplay();
  rebuildFormulaPane();
  // A side pane that was never built stays absent until its turn builds it.
  if (layout.functionWin != NoWindow) rebuildFunctionPane();
  if (layout.variableWin != NoWindow) rebuildVariablePane();
  shellState.formulaBottom = formulaBottom;
  shellState.functionTop = functionTop;
  shellState.variableTop = variableTop;
  refreshPanesAsShown();
  redrawInputLine();
  redrawLayers();
}
