// The screen at other sizes: a redraw after a change of size against a fresh start, and the scrolling rules.
#include <string>
#include <vector>

#include "shell/tui/key_codes.h"
#include "shell/tui/keys.h"
#include "shell/tui/relayout.h"
#include "shell/tui/screen_geometry.h"
#include "shell/tui/screen_layers.h"
#include "tui_fixture.h"

namespace {

class ScreenSizeTest : public TuiTest {
 protected:
  void SetUp() override {
    TuiTest::SetUp();
    setMainScreenShown(true);
  }
  void TearDown() override {
    setMainScreenShown(false);
    clearLayers();
    TuiTest::TearDown();
  }
  // 30 functions, 40 variables, 30 formulas (one with a result on a line of its own).
  static void fillWorksheet() {
    for (int i = 1; i <= 30; ++i) runBatchTurn(joined({"f", num(i), "(x)=x+", num(i)}).c_str());
    for (int i = 1; i <= 20; ++i) runBatchTurn(joined({"v", num(i), "=", num(i)}).c_str());
    for (int i = 1; i <= 29; ++i) runBatchTurn(joined({"w", num(i), "=f", num(i), "(v", num(i % 20 + 1), ")"}).c_str());
    runBatchTurn(("1" + std::string(100, '0') + "/7").c_str());
  }
  // Every cell of the screen: character and attribute.
  static std::vector<Cell> cells(const GridScreen& s) {
    std::vector<Cell> out;
    for (int r = 0; r < s.rows(); ++r)
      for (int c = 0; c < s.cols(); ++c) out.push_back(s.at(r, c));
    return out;
  }
  // The screen a program started at rows x cols shows after its first turn on this worksheet.
  std::vector<Cell> freshScreen(int rows, int cols, int paneMode) {
    ShellState kept = shellState;
    HeadlessScreen fresh;
    fresh.resizeGrid(rows, cols);
    setScreen(&fresh);
    ScreenLayout keptLayout = layout;
    layout = ScreenLayout{};
    setUpScreen();
    drawScreenFrame();
    shellState.paneMode = static_cast<int16_t>(paneMode);
    shellState.formulaBottom = 0;
    shellState.functionsDirty = shellState.variablesDirty = 1;
    char line[MaxLineLen + 1] = "";
    fresh.keys.push_back(KeyEnter);
    runTurn(line);
    std::vector<Cell> shown = cells(fresh);
    closeTextScreen();
    layout = keptLayout;
    shellState = kept;
    setScreen(term.get());
    geometry = geometryFor(term->rows(), term->cols());
    return shown;
  }
};

// Sizes come and go; each redraw equals what a start at that size draws, at every pane mode.
TEST_F(ScreenSizeTest, RedrawAtEachNewSizeEqualsAFreshStartThere) {
  fillWorksheet();
  struct Size {
    int rows, cols;
  };
  const Size sizes[] = {{60, 200}, {24, 80}, {30, 100}, {50, 81}, {25, 80}, {41, 137}};
  for (int mode : {3, 0, 1, 2}) {
    shellState.paneMode = static_cast<int16_t>(mode);
    shellState.formulaBottom = 0;
    shellState.functionsDirty = shellState.variablesDirty = 1;
    term->resizeGrid(25, 80);
    relayOutScreen();
    turn({KeyEnter});
    for (const Size& size : sizes) {
      term->resizeGrid(size.rows, size.cols);
      relayOutScreen();
      std::vector<Cell> redrawn = cells(*term);
      int cursorRow = term->cursorRow(), cursorCol = term->cursorCol();
      std::vector<Cell> fresh = freshScreen(size.rows, size.cols, mode);
      ASSERT_EQ(redrawn.size(), fresh.size());
      int differing = 0;
      for (size_t i = 0; i < fresh.size(); ++i) {
        bool memoryDisplay = static_cast<int>(i) / size.cols == size.rows - 1 && i % size.cols >= 1 &&
                             i % size.cols <= 26;
        if (!(redrawn[i] == fresh[i]) && !memoryDisplay) ++differing;
      }
      EXPECT_EQ(differing, 0) << "mode " << mode << " at " << size.cols << "x" << size.rows;
      EXPECT_EQ(cursorRow, size.rows - 2);
      EXPECT_EQ(cursorCol, 5);
    }
  }
}

// A box stays at its 80 x 25 place in the centred area, over the main screen of the new size,
// and the cursor goes with it; a message line goes to the new bottom row.
TEST_F(ScreenSizeTest, LayersAreShownAgainWhereTheNewSizePutsThem) {
  Win box = term->createWindow(7, 55, popupRow(7), popupCol(19));
  term->erase(box, 0x1F);
  term->putText(box, 1, 2, "in the box", 0x1F);
  pushPopupLayer(box, 7, 19);
  setLayerCursor(6, 32);
  term->resizeGrid(41, 120);
  relayOutScreen();
  // 8 rows and 20 columns further in: the 80 x 25 area is centred on 41 x 120.
  EXPECT_EQ(row(7 + 8 + 1, 19 + 20 + 2, 10), "in the box");
  EXPECT_EQ(row(39, 1, 4), "??: ");
  EXPECT_EQ(term->cursorRow(), 7 + 8 + 6);
  EXPECT_EQ(term->cursorCol(), 19 + 20 + 32);
  popLayer();

  term->deleteWindow(box);

  // A message waiting for its key while the size changes goes to the new bottom row.
  bool redrawn = false;
  term->onRead = [&] {
    if (redrawn) return;
    redrawn = true;
    term->resizeGrid(24, 80);
    relayOutScreen();
    EXPECT_EQ(row(23, 1, 45), "[010:01] a message <Press any key>           ");
    EXPECT_EQ(term->cursorRow(), 23);
    EXPECT_EQ(term->cursorCol(), 1 + 34);
  };
  term->keys = {' '};
  showMessageLine(10, 1, "a message");
  term->onRead = nullptr;
  EXPECT_TRUE(redrawn);
}

// At 80 columns the view moves by half its width; wider, by its width; never past the pad.
TEST_F(ScreenSizeTest, HorizontalStopsFollowTheViewWidth) {
  struct Case {
    int cols;
    std::vector<int> right, left;
  };
  const Case cases[] = {
      {80, {39, 78, 117, 127, 127}, {117, 78, 39, 0, 0}},
      {81, {79, 126, 126}, {79, 0}},
      {100, {98, 107}, {98, 0}},
      {207, {0}, {0}},  // the whole pad is in view
  };
  for (const Case& c : cases) {
    geometry = geometryFor(25, c.cols);
    int offset = 0;
    for (int stop : c.right) EXPECT_EQ(offset = nextHorizontalOffset(offset, KeyF5), stop) << c.cols;
    for (int stop : c.left) EXPECT_EQ(offset = nextHorizontalOffset(offset, KeyF4), stop) << c.cols;
  }
  // An offset left from a wider view is held to what the narrower one allows.
  geometry = geometryFor(25, 200);
  EXPECT_EQ(nextHorizontalOffset(127, KeyF4), 0);
}

// The input line is as wide as the screen; its view still jumps by 40 and stops where the end
// of a full line is in view.
TEST_F(ScreenSizeTest, InputViewOffsetFollowsTheInputWidth) {
  struct Case {
    int cols, cursor, offset;
  };
  const Case cases[] = {{80, 74, 0},   {80, 75, 40},   {80, 200, 126}, {100, 94, 0}, {100, 95, 40},
                        {100, 175, 106}, {200, 194, 0}, {200, 195, 6},  {210, 200, 0}};
  for (const Case& c : cases) {
    geometry = geometryFor(25, c.cols);
    EXPECT_EQ(inputViewOffset(c.cursor), c.offset) << c.cols << " columns, cursor " << c.cursor;
  }
}

}  // namespace
