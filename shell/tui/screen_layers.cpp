// The stack of pop-ups and messages shown over the main screen, for redrawing them at a new size.
#include "shell/tui/screen_layers.h"

#include <array>

#include "shell/tui/message_line.h"
#include "shell/tui/panes.h"
#include "shell/tui/screen_geometry.h"
#include "store/state.h"

namespace {
struct Layer {
  bool message = false;
  Win window = NoWindow;
  int row = 0, col = 0;              // a pop-up's place in the centred 80 x 25 area
  int cursorRow = 0, cursorCol = 0;  // inside the window
};
// Pop-ups open from one another at most a few deep (a message over a dialog over a box).
std::array<Layer, 8> layers;
int layerCount = 0;

// Part of resetProcessState: nothing stands over the main screen.
void resetLayers() { layerCount = 0; }
const ProcessStateReset layersReset(resetLayers);
}  // namespace

int popupRow(int row) { return geometry.popupTop + row; }

int popupCol(int col) { return geometry.popupLeft + col; }

Win createPopupWindow(const PopupBox& box) {
  return screen().createWindow(box.rows, box.cols, popupRow(box.row), popupCol(box.col));
}

void pushPopupLayer(Win w, int row, int col) {
  if (layerCount >= static_cast<int>(layers.size())) return;
  layers[layerCount++] = Layer{false, w, row, col, 0, 0};
}

void pushMessageLayer(int cursorCol) {
  if (layerCount >= static_cast<int>(layers.size())) return;
  layers[layerCount++] = Layer{true, NoWindow, 0, 0, 0, cursorCol};
}

void popLayer() {
  if (layerCount > 0) --layerCount;
}

void setLayerCursor(int row, int col) {
  for (int i = layerCount - 1; i >= 0; --i) {
    if (layers[i].message) continue;
    layers[i].cursorRow = row;
    layers[i].cursorCol = col;
    screen().setCursor(popupRow(layers[i].row) + row, popupCol(layers[i].col) + col);
    return;
  }
}

bool redrawLayers() {
  Screen& s = screen();
  for (int i = 0; i < layerCount; ++i) {
    const Layer& l = layers[i];
    if (l.message) {
      // The line is fitted again: a wider terminal shows more of a long message.
      s.setCursor(geometry.messageRow, 1 + redrawMessageLine());
      continue;
    }
    s.placeWindow(l.window, -1, -1, popupRow(l.row), popupCol(l.col));
    s.refresh(l.window);
    s.setCursor(popupRow(l.row) + l.cursorRow, popupCol(l.col) + l.cursorCol);
  }
  return layerCount > 0;
}

void clearLayers() { layerCount = 0; }
