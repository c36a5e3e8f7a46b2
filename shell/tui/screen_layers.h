// What stands over the main screen while the program waits: the message line and pop-up boxes.
#pragma once
#include "shell/tui/screen.h"
#include "shell/tui/screen_geometry.h"

// Pop-up boxes keep their places in an 80 x 25 area that stays centred on a larger screen;
// these give the screen row and column of a place in that area.
int popupRow(int row);
int popupCol(int col);

// Makes the window of pop-up `box` at its place on the screen as it is laid out now.
Win createPopupWindow(const PopupBox& box);
// Registers window `w` as a pop-up at (row, col) of the centred area, over what was shown
// before it, until popLayer. The boxes of the program each have their own window.
void pushPopupLayer(Win w, int row, int col);
// Registers the message line as shown, the cursor at its column `cursorCol`.
void pushMessageLayer(int cursorCol);
// Takes the topmost layer away (the window stays as it is; its owner deletes it).
void popLayer();
// Sets the screen cursor at (row, col) of the topmost pop-up's window, remembered for a redraw.
void setLayerCursor(int row, int col);
// Places and shows every layer again, bottom first, and puts the cursor where the topmost one
// had it. Returns whether there was any layer.
bool redrawLayers();
// Forgets every layer (the screen is made afresh).
void clearLayers();

// Window `w` of pop-up `box` stands over the screen for as long as this value lives: pushed
// when it is made, popped when it goes, on every way out.
class PopupLayer {
 public:
  PopupLayer(Win w, const PopupBox& box) { pushPopupLayer(w, box.row, box.col); }
  ~PopupLayer() { popLayer(); }
  PopupLayer(const PopupLayer&) = delete;
  PopupLayer& operator=(const PopupLayer&) = delete;
};

// The message line stands over the screen, the cursor at its column `cursorCol`, for as long
// as this value lives.
class MessageLayer {
 public:
  explicit MessageLayer(int cursorCol) { pushMessageLayer(cursorCol); }
  ~MessageLayer() { popLayer(); }
  MessageLayer(const MessageLayer&) = delete;
  MessageLayer& operator=(const MessageLayer&) = delete;
};
