// The redraw at a new terminal size: every pane from the tables, then what stands over them.
#include "shell/tui/relayout.h"

#include "shell/tui/line_editor.h"
#include "shell/tui/main_loop.h"
#include "shell/tui/panes.h"
#include "shell/tui/screen_layers.h"
#include "store/state.h"

namespace {
bool mainScreenShown = false;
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
  // The caps of the side panes follow the height, and so do their scroll limits.
  clampSideScroll();
  drawScreenFrame();
  writeMemoryDisplay();
  rebuildFormulaPane();
  // A side pane that was never built stays absent until its turn builds it.
  if (layout.functionWin != NoWindow) rebuildFunctionPane();
  if (layout.variableWin != NoWindow) rebuildVariablePane();
  refreshPanesAsShown();
  redrawInputLine();
  redrawLayers();
}
