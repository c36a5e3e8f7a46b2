// The main screen: frame, formula pane, side panes, input and message lines (25 x 80, or as the terminal's size gives).
#pragma once
#include <cstddef>
#include <cstdint>

#include "shell/tui/screen.h"

// The windows and pads of the screen; the side-pane windows are NoWindow until first built.
struct ScreenLayout {
  // Sizes and places at 80 x 25; screen_geometry.h gives them for other sizes.
  Win frame = NoWindow;         // the standard screen, 25 x 80
  Win formulaPad = NoWindow;    // 22 x 205, shown at rows 1-22, columns 1-78
  Win functionPad = NoWindow;   // 20 x 205, shown from row 2
  Win inputPad = NoWindow;      // 1 x 200, shown at row 23, columns 5-78
  Win messageWin = NoWindow;    // 1 x 78 at row 24, column 1
  Win demoBox = NoWindow;       // 7 x 55 at row 7, column 19 of the centred 80 x 25 area
  Win graphDialog = NoWindow;   // 10 x 60 at row 7, column 19 of the centred 80 x 25 area
  Win functionWin = NoWindow;   // the function pane frame, made at each rebuild
  Win variableWin = NoWindow;   // the variable pane, made at each rebuild
};
extern ScreenLayout layout;

inline constexpr int FormulaPadCols = 205;
inline constexpr int InputPadCols = 200;

// The PC attribute of a foreground and a background colour.
inline int colourPair(int fg, int bg) { return fg + 16 * bg; }
int messageAttribute();
int inputAttribute();

// Creates the pads and fixed windows for the screen's size; both side panes start absent.
void setUpScreen();
// Places the fixed windows and makes the pads anew for the screen's present size; what the
// pads showed is to be drawn again.
void applyScreenSize();
// Deletes every window and pad of the screen (the graphics screen takes the terminal over).
void closeTextScreen();
// Draws the standard screen: frame, title, key legend and prompt.
void drawScreenFrame();
// Rebuilds the formula pane from the formula table, newest formula at the bottom.
void rebuildFormulaPane();
// Makes the function pane window afresh and lists up to 20 functions (at 25 rows) from functionTop.
void rebuildFunctionPane();
// Makes the variable pane window afresh and lists up to 21 variables (at 25 rows) from variableTop.
void rebuildVariablePane();
void deleteFunctionPane();
void deleteVariablePane();
// Puts the frame, the formula pad (from column formulaOffset) and the side panes of the
// current pane mode on the screen, in that order.
void refreshPanes(int formulaOffset, int functionOffset);
// The same from the offsets of the last refreshPanes, held to what the present width allows.
void refreshPanesAsShown();
// The largest column offset the formula and function pads can be shown from.
int maxHorizontalOffset();
// Shows the function pane window and its list from column `offset`.
void refreshFunctionPane(int offset);
void refreshVariablePane();
// Holds the side panes' scroll positions to what their caps allow: the first step of a turn,
// and after the screen changed size.
void clampSideScroll();
// Shows the input pad from column `offset`.
void showInputLine(int offset);

// The memory display text for `freeBytes` against `baseline` (100 %).
void formatMemoryDisplay(char* out, size_t capacity, int64_t freeBytes, int64_t baseline);
// Writes the memory display at column 1 of the bottom row of the standard screen.
void writeMemoryDisplay();
