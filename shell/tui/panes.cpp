// The panes drawn from the tables, the screen frame and the refresh order that layers them.
#include "shell/tui/panes.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "files/memory.h"
#include "shell/tui/screen_geometry.h"
#include "shell/tui/screen_layers.h"
#include "shell/tui/pc_charset.h"
#include "store/result_text.h"
#include "store/state.h"
#include "store/tables.h"

// Turns the worksheet's formula, function and variable tables into text in windows and pads, and
// puts those on the screen in a fixed order. Everything here works from two shared records, the
// window handles in `layout` and the current sizes in `geometry`, so setUpScreen has to run before
// anything is drawn. The rebuild functions fill a pane from its table, and refreshPanes then makes
// the result visible, so a change to a table needs both. After a new terminal size applyScreenSize
// adapts the windows, and the panes must be rebuilt before they are refreshed.
ScreenLayout layout;

namespace {
// Part of resetProcessState: no windows. Those of the screen they were made on are that
// screen's to delete; this only forgets them.
void resetLayout() { layout = ScreenLayout{}; }
const ProcessStateReset layoutReset(resetLayout);
}  // namespace

// The tops are 1-based positions among the used entries, and the largest one allowed still fills
// the pane: 20 variables with room for 15 give 20 - 15 + 1 = 6, which shows entries 6 to 20. When
// everything fits, the limit is 1.
void clampSideScroll() {
  int16_t& v = shellState.variableTop;
  int16_t& f = shellState.functionTop;
  int vMax = variableCount - geometry.variableCap + 1 > 1 ? variableCount - geometry.variableCap + 1 : 1;
  int fMax = functionCount - geometry.functionCap + 1 > 1 ? functionCount - geometry.functionCap + 1 : 1;
  if (v > vMax) v = static_cast<int16_t>(vMax);
  if (v < 1) v = 1;
  if (f > fMax) f = static_cast<int16_t>(fMax);
  if (f < 1) f = 1;
}

int messageAttribute() { return colourPair(settings.clrmessf, settings.clrmessb); }
int inputAttribute() { return colourPair(settings.clrinpuf, settings.clrinpub); }

// Each handle becomes NoWindow once deleted, so this can run again, and refreshes of the side
// panes that test for NoWindow skip them.
void closeTextScreen() {
  Screen& s = screen();
  for (Win* w : {&layout.frame, &layout.formulaPad, &layout.functionPad, &layout.inputPad, &layout.messageWin,
                 &layout.demoBox, &layout.graphDialog, &layout.functionWin, &layout.variableWin}) {
    s.deleteWindow(*w);
    *w = NoWindow;
  }
}

// The geometry is computed before the windows because their sizes come from it. The side panes are
// not made here: they stay NoWindow until their rebuild functions open them.
void setUpScreen() {
  Screen& s = screen();
  closeTextScreen();
  geometry = geometryFor(s.rows(), s.cols());
  const ScreenGeometry& g = geometry;
  layout.frame = s.createWindow(g.rows, g.cols, 0, 0);
  layout.formulaPad = s.createPad(g.formulaRows, FormulaPadCols);
  layout.functionPad = s.createPad(g.functionCap, FormulaPadCols);
  layout.inputPad = s.createPad(1, InputPadCols);
  layout.messageWin = s.createWindow(1, g.messageCols, g.messageRow, 1);
  layout.demoBox = createPopupWindow(DemoBox);
  s.erase(layout.demoBox, messageAttribute());
  layout.graphDialog = createPopupWindow(GraphDialogBox);
}

// Does nothing until setUpScreen has made the frame. The input pad is left alone since its size
// does not depend on the terminal, and open side panes keep their old size until they are rebuilt.
void applyScreenSize() {
  Screen& s = screen();
  if (layout.frame == NoWindow) return;
  ScreenGeometry g = geometryFor(s.rows(), s.cols());
  geometry = g;
  s.placeWindow(layout.frame, g.rows, g.cols, 0, 0);
  // The pads are drawn again from the tables, so they are simply made in their new sizes.
  s.deleteWindow(layout.formulaPad);
  layout.formulaPad = s.createPad(g.formulaRows, FormulaPadCols);
  s.deleteWindow(layout.functionPad);
  layout.functionPad = s.createPad(g.functionCap, FormulaPadCols);
  s.placeWindow(layout.messageWin, 1, g.messageCols, g.messageRow, 1);
  s.placeWindow(layout.demoBox, 7, 55, g.popupTop + 7, g.popupLeft + 19);
  s.placeWindow(layout.graphDialog, 10, 60, g.popupTop + 7, g.popupLeft + 19);
}

// Erasing the frame also wipes the memory display, which stays blank until writeMemoryDisplay runs
// again. The input prompt fills columns 1 to 4, just before the input view at column 5.
void drawScreenFrame() {
  Screen& s = screen();
  int board = colourPair(settings.clrboard, settings.clrformb);
  s.erase(layout.frame, board);
  s.drawFrame(layout.frame, Frame::Double, board);
  s.putText(layout.frame, 0, 1, "Quorvane Plus", board);
  s.putText(layout.frame, geometry.messageRow, 27, "F1-5: Help  Int-Fns  Status  Scr-L  Scr-R   F10: Prt", board);
  s.putText(layout.frame, geometry.inputRow, 1, "??: ", formulaAttribute);
}

// Fills the pad from its last row upwards, starting with the formula at the 0-based index
// formulaBottom; with few formulas the upper rows stay blank.
void rebuildFormulaPane() {
  Screen& s = screen();
  Win pad = layout.formulaPad;
  s.erase(pad, formulaAttribute);
  int16_t& bottom = shellState.formulaBottom;
  // The limit by lastFormula comes second so that it wins: with a minimum of 17 and lastFormula 4,
  // bottom ends as 4 and no row past the last formula is read.
  if (bottom < geometry.minFormulaBottom) bottom = static_cast<int16_t>(geometry.minFormulaBottom);
  if (bottom > lastFormula) bottom = lastFormula;
  int row = geometry.formulaRows - 1;
  for (int i = bottom; row >= 0 && i >= 0; --i, --row) {
    const Formula& f = FormulaTable[i];
    char number[8];
    std::snprintf(number, sizeof number, "%2d", i + 1);
    int col = s.putText(pad, row, 0, number, formulaAttribute);
    // Has no closing NUL, so it is passed on with its length of 2.
    static constexpr char triangle[] = {static_cast<char>(pc::Triangle), ' '};
    bool constant = readsNoVariable(f.refCount);
    col = s.putText(pad, row, col, constant ? std::string_view("| ") : std::string_view(triangle, 2), formulaAttribute);
    if (f.inputText) col = s.putText(pad, row, col, f.inputText.get(), formulaAttribute);
    const char* result = f.resultText ? f.resultText.get() : "";
    // With row 5, deleting the blank row 4 moves the text up to 4, and inserting at 5 pushes the
    // rows below back to their places and leaves 5 free for the result. On row 0 there is no line
    // above, so the text is dropped and only the result shows.
    if (col + static_cast<int>(std::strlen(result)) > geometry.resultRoom) {
      // Lift the formula text one line and give the result the line under it.
      s.deleteLine(pad, row > 0 ? row - 1 : 0);
      s.insertLine(pad, row);
      col = 0;
      // The formula took two rows; the loop's own step then moves past the text line.
      --row;
      s.putText(pad, row + 1, col, " --> ", formulaAttribute);
      s.putText(pad, row + 1, col + 5, result, formulaAttribute);
    } else {
      col = s.putText(pad, row, col, " --> ", formulaAttribute);
      s.putText(pad, row, col, result, formulaAttribute);
    }
  }
}

namespace {
// Makes a side pane's window anew in place of `old`: erased, framed in single lines, with its
// title on the top border in the border colour.
Win openSidePane(Win old, int rows, int cols, int top, int left, int text, int board, const char* title,
                 int titleCol) {
  Screen& s = screen();
  // The old handle is invalid from here on, so the caller must store the returned one.
  s.deleteWindow(old);
  Win w = s.createWindow(rows, cols, top, left);
  s.erase(w, text);
  s.drawFrame(w, Frame::Single, text);
  s.putText(w, 0, titleCol, title, board);
  return w;
}
}  // namespace

// The window holds only the border and titles. The definitions go on a separate pad, which
// refreshFunctionPane can show from a column offset.
void rebuildFunctionPane() {
  Screen& s = screen();
  int text = colourPair(settings.clrfuncf, settings.clrfuncb);
  int board = colourPair(settings.clrboard, settings.clrfuncb);
  const ScreenGeometry& g = geometry;
  // Two rows more than the entries, for the borders.
  int rows = std::min(functionCount + 2, g.functionPaneRows);
  layout.functionWin =
      openSidePane(layout.functionWin, rows, g.cols, 1, 0, text, board, "Functions", g.cols / 2 - 5);
  if (functionCount > g.functionCap)
    s.putText(layout.functionWin, rows - 1, g.cols / 2 - 2, "(more)", board);
  else
    shellState.functionTop = 1;
  s.erase(layout.functionPad, text);
  int n = 1;
  // `n` counts used slots only, while the number shown is the slot's own: with slots 0 and 2 in
  // use, the entries are 1 and 2 but are labelled 1 and 3.
  for (int slot = 0; slot < MaxFunctions && n < shellState.functionTop + g.functionCap; ++slot) {
    const CustomFunction& f = FunctionTable[slot];
    if (f.name[0] == '\0') continue;
    if (n >= shellState.functionTop) {
      char number[8];
      std::snprintf(number, sizeof number, "%2d:", slot + 1);
      int col = s.putText(layout.functionPad, n - shellState.functionTop, 1, number, text);
      if (f.definitionText) s.putText(layout.functionPad, n - shellState.functionTop, col, f.definitionText.get(), text);
    }
    ++n;
  }
}

// Entries are written straight into the window, one row down to clear the border, so this pane has
// no sideways scrolling. It does not correct variableTop itself; runTurn calls clampSideScroll
// first.
void rebuildVariablePane() {
  Screen& s = screen();
  int text = colourPair(settings.clrvarif, settings.clrvarib);
  int board = colourPair(settings.clrboard, settings.clrvarib);
  const ScreenGeometry& g = geometry;
  int rows = std::min(variableCount + 2, g.variablePaneRows);
  layout.variableWin =
      openSidePane(layout.variableWin, rows, 35, 0, g.variableLeft, text, board, "Variables", 12);
  if (variableCount > g.variableCap) s.putText(layout.variableWin, rows - 1, 14, "(more)", board);
  int n = 1;
  for (int slot = 0; slot < MaxVariables && n < shellState.variableTop + g.variableCap; ++slot) {
    const Variable& v = VariableTable[slot];
    if (v.name[0] == '\0') continue;
    if (n >= shellState.variableTop) {
      char line[128];
      formatVariableEntry(line, sizeof line, v);
      s.putText(layout.variableWin, n - shellState.variableTop + 1, 1, line, text);
    }
    ++n;
  }
}

void deleteFunctionPane() {
  screen().deleteWindow(layout.functionWin);
  layout.functionWin = NoWindow;
}

void deleteVariablePane() {
  screen().deleteWindow(layout.variableWin);
  layout.variableWin = NoWindow;
}

// The window goes first, since its blank interior would otherwise cover the pad. The window starts
// at screen row 1, so the pad starts at row 2: three functions take rows 2 to 4.
void refreshFunctionPane(int offset) {
  if (layout.functionWin == NoWindow) return;
  screen().refresh(layout.functionWin);
  if (functionCount >= 1)
    screen().showPad(layout.functionPad, 0, offset, 2, 1, std::min<int>(functionCount, geometry.functionCap) + 1,
                     geometry.viewCols);
}

void refreshVariablePane() {
  if (layout.variableWin != NoWindow) screen().refresh(layout.variableWin);
}

namespace {
// The column offsets the panes were last shown from, for a redraw at a new size.
int shownFormulaOffset = 0, shownFunctionOffset = 0;
}  // namespace

// Later panes cover earlier ones: the full-screen frame must come first, and the variable pane
// lies over the function pane where they meet.
void refreshPanes(int formulaOffset, int functionOffset) {
  Screen& s = screen();
  shownFormulaOffset = formulaOffset;
  shownFunctionOffset = functionOffset;
  s.refresh(layout.frame);
  s.showPad(layout.formulaPad, 0, formulaOffset, 1, 1, geometry.formulaRows, geometry.viewCols);
  if (showsFunctionPane()) refreshFunctionPane(functionOffset);
  if (showsVariablePane()) refreshVariablePane();
}

// A wider terminal lowers the largest offset, so the remembered ones are limited again.
void refreshPanesAsShown() {
  int most = maxHorizontalOffset();
  refreshPanes(std::min(shownFormulaOffset, most), std::min(shownFunctionOffset, most));
}

void showInputLine(int offset) {
  const ScreenGeometry& g = geometry;
  // The last column is inclusive: 74 view columns run from 5 to 78.
  screen().showPad(layout.inputPad, 0, offset, g.inputRow, 5, g.inputRow, 4 + g.inputViewCols);
}

int maxHorizontalOffset() { return std::max(0, FormulaPadCols - geometry.viewCols); }

void formatMemoryDisplay(char* out, size_t capacity, int64_t freeBytes, int64_t baseline) {
  // A baseline of zero or less gives 0 % instead of a division by zero.
  long percent = baseline > 0 ? static_cast<long>(freeBytes * 100 / baseline) : 0;
  // Kilobytes as long as they fit before the key legend (26 columns); today's machines have
  // gigabytes free, which are shown in megabytes or gigabytes instead of being cut.
  static constexpr struct {
    char unit;
    int64_t divisor;
  } units[] = {{'k', 1024}, {'M', 1024 * 1024}, {'G', 1024LL * 1024 * 1024}};
  for (const auto& u : units) {
    std::snprintf(out, capacity, "Memory avail:%3ld%c:%3ld%%", static_cast<long>(freeBytes / u.divisor), u.unit,
                  percent);
    // 16 GB free at 100 % is 16777216k, 27 characters in all, so the loop goes on to 16384M, which
    // takes 24. The capacity must exceed 27, or a text cut by snprintf would pass as fitting.
    if (std::strlen(out) <= 26) return;
  }
}

// Writes into the frame window, so the text appears with the next refreshPanes.
void writeMemoryDisplay() {
  char text[64];
  formatMemoryDisplay(text, sizeof text, availableMemoryBytes(), shellState.memoryBaseline);
  // Whatever still does not fit is cut where the key legend begins (column 27).
  std::string_view shown(text);
  if (shown.size() > 26) shown = shown.substr(0, 26);
  screen().putText(layout.frame, geometry.messageRow, 1, shown, formulaAttribute);
}
