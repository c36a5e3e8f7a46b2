// The screen frame and the formula, function and variable panes drawn from the tables.
#include <string>

#include "tui_fixture.h"

namespace {
// The tests fill the function, variable and formula tables, set the pane mode or a scroll position
// in shellState, draw, and then compare characters and attributes at fixed cells of an 80 x 25
// screen. A later change to a table or scroll position needs another drawAll before cells are read
// again. Drawing can also write back to shellState, where a scroll position out of range is
// corrected. The memory display is tested apart, as plain text formatting without a screen.
class PaneTest : public TuiTest {
 protected:
  // Rebuilds all three panes before the refresh, so a test need not know which pane its change
  // touched.
  void drawAll() {
    rebuildFormulaPane();
    rebuildFunctionPane();
    rebuildVariablePane();
    refreshPanes(0, 0);
  }
  static std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }
};

TEST_F(PaneTest, EmptyWorksheetShowsFrameAndTwoRowSidePanes) {
  drawAll();
  EXPECT_EQ(ch(0, 0), pc::DTopLeft);
  EXPECT_EQ(ch(24, 79), pc::DBottomRight);
  EXPECT_EQ(ch(12, 0), pc::DVLine);
  EXPECT_EQ(row(0, 1, 13), "Quorvane Plus");
  // The check starts at column 27 because the columns before it hold the memory figure, which
  // varies from run to run.
  EXPECT_EQ(row(24, 27, 52), "F1-5: Help  Int-Fns  Status  Scr-L  Scr-R   F10: Prt");
  EXPECT_EQ(row(23, 1, 4), "??: ");
  EXPECT_EQ(attr(23, 1), formulaAttribute);
  EXPECT_EQ(attr(0, 20), colourPair(settings.clrboard, settings.clrformb));
  // Function pane: rows 1-2 across the screen, its title in the top border.
  EXPECT_EQ(ch(1, 0), pc::TopLeft);
  EXPECT_EQ(ch(2, 0), pc::BottomLeft);
  EXPECT_EQ(ch(2, 79), pc::BottomRight);
  EXPECT_EQ(row(1, 35, 9), "Functions");
  EXPECT_EQ(attr(1, 35), colourPair(settings.clrboard, settings.clrfuncb));
  // Variable pane: rows 0-1 at column 45, laid over the function pane.
  EXPECT_EQ(ch(0, 45), pc::TopLeft);
  EXPECT_EQ(ch(1, 45), pc::BottomLeft);
  EXPECT_EQ(ch(1, 79), pc::BottomRight);
  EXPECT_EQ(row(0, 57, 9), "Variables");
  // The formula pane below is empty.
  for (int r = 3; r <= 22; ++r) EXPECT_EQ(row(r, 1, 78), blanks(78)) << r;
  EXPECT_EQ(attr(10, 10), formulaAttribute);
}

TEST_F(PaneTest, TwentyOneFunctionsListTwentyWithMore) {
  for (int i = 1; i <= 21; ++i) runBatchTurn(joined({"g", num(i), "(x)=x+", num(i)}).c_str());
  ASSERT_EQ(functionCount, 21);
  shellState.paneMode = 1;
  drawAll();
  EXPECT_EQ(ch(22, 0), pc::BottomLeft);  // 22 rows from row 1
  EXPECT_EQ(row(22, 38, 6), "(more)");
  EXPECT_EQ(row(2, 1, 14), "  1:g1(x)=x+1 ");
  EXPECT_EQ(row(21, 1, 16), " 20:g20(x)=x+20 ");
  EXPECT_EQ(row(2, 0, 1)[0], static_cast<char>(pc::VLine));

  // Twenty lines fit between the borders, so top 2 shows functions 2 to 21, the end of the list.
  shellState.functionTop = 2;  // scrolled down by one
  drawAll();
  EXPECT_EQ(row(2, 1, 14), "  2:g2(x)=x+2 ");
  EXPECT_EQ(row(21, 1, 16), " 21:g21(x)=x+21 ");

  runBatchTurn("fdel 21");
  ASSERT_EQ(functionCount, 20);
  drawAll();
  // The 20 functions left fit whole, so drawing pulls the top back from 2 to 1 and plain border
  // replaces "(more)".
  EXPECT_EQ(shellState.functionTop, 1);
  EXPECT_EQ(row(22, 38, 6), std::string(6, static_cast<char>(pc::HLine)));
  EXPECT_EQ(row(2, 1, 14), "  1:g1(x)=x+1 ");
}

TEST_F(PaneTest, TwentyTwoVariablesListTwentyOneWithMore) {
  for (int i = 1; i <= 22; ++i) runBatchTurn(joined({"v", num(i), "=", num(i)}).c_str());
  // Adds two variables, w and then u, which makes 24.
  runBatchTurn("w=u+1");  // u is unknown
  ASSERT_EQ(variableCount, 24);
  shellState.paneMode = 2;
  drawAll();
  EXPECT_EQ(ch(22, 45), pc::BottomLeft);  // 23 rows from row 0
  EXPECT_EQ(row(22, 59, 6), "(more)");
  EXPECT_EQ(row(1, 46, 33), "        v1:1.00000000000000      ");
  EXPECT_EQ(row(21, 46, 12), "       v21:2");
  // The 21 lines now show variables 4 to 24, so w, the 23rd, is on row 20 and u on row 21.
  shellState.variableTop = 4;
  drawAll();
  EXPECT_EQ(row(20, 46, 33), "         w: --(unknown)--        ");
  EXPECT_EQ(row(21, 46, 33), "         u: --(unknown)--        ");
}

TEST_F(PaneTest, LongResultTakesItsOwnLineAtTheRule) {
  // Number and marker take 4 columns, so 66 characters of text end at column 70.
  std::string text(66, 'q');
  putFormula(0, "x=1", "x=1", 0);
  // " --> " takes 5 columns, so from column 71 a result of 3 characters ends at column 78, the
  // last inside the border; a fourth would land on the border.
  putFormula(1, text, "a=12", 0);  // 70 + 4 > 73: a line of its own
  drawAll();
  EXPECT_EQ(row(22, 1, 9), " --> a=12");
  EXPECT_EQ(row(21, 1, 8), " 2| qqqq");
  EXPECT_EQ(row(21, 71, 8), blanks(8));
  EXPECT_EQ(row(20, 1, 15), " 1| x=1 --> x=1");

  putFormula(1, text, "a=1", 0);  // 70 + 3 is not beyond 73: same line
  drawAll();
  EXPECT_EQ(row(22, 1, 4), " 2| ");
  EXPECT_EQ(row(22, 71, 8), " --> a=1");
  EXPECT_EQ(row(21, 1, 15), " 1| x=1 --> x=1");
  // Formula 1 stood on this row while the result had its own line; the redraw must blank it.
  EXPECT_EQ(row(20, 1, 78), blanks(78));
}

TEST_F(PaneTest, MarkerShowsWhetherTheRightSideUsesVariables) {
  enter({"2+3", "a=2*3", "b=a*2", "a+1"});
  ASSERT_EQ(lastFormula, 3);
  shellState.paneMode = 0;
  drawAll();
  EXPECT_EQ(row(19, 1, 10), " 1| 2+3 --");
  // Assigning to a is not a use: the right side 2*3 has no variable, so the bar stays.
  EXPECT_EQ(row(20, 1, 12), " 2| a=2*3 --");
  std::string triangle = {static_cast<char>(pc::Triangle), ' '};
  EXPECT_EQ(row(21, 1, 12), " 3" + triangle + "b=a*2 --");
  EXPECT_EQ(row(22, 1, 10), " 4" + triangle + "a+1 --");
  EXPECT_EQ(row(18, 1, 78), blanks(78));
}

TEST_F(PaneTest, FormulaPaneKeepsTheNewestAtTheBottomAndScrolls) {
  for (int i = 0; i < 30; ++i) putFormula(i, joined({"n", num(i + 1)}), "1", 0);
  shellState.paneMode = 0;
  // formulaBottom is a zero-based index: 29 puts formula 30 on row 22, and 22 rows reach back to
  // formula 9.
  shellState.formulaBottom = 29;
  drawAll();
  EXPECT_EQ(row(22, 1, 7), "30| n30");
  EXPECT_EQ(row(1, 1, 6), " 9| n9");
  shellState.formulaBottom = 3;  // held at 10 at least
  drawAll();
  // The limit is written back to shellState, not just applied to the drawing.
  EXPECT_EQ(shellState.formulaBottom, 10);
  EXPECT_EQ(row(22, 1, 7), "11| n11");
  EXPECT_EQ(row(12, 1, 6), " 1| n1");
}

TEST(MemoryDisplay, FormatsKilobytesAndPercentOfTheBaseline) {
  struct Case {
    int64_t free, baseline;
    const char* text;
  } cases[] = {
      {512 * 1024, 1024 * 1024, "Memory avail:512k: 50%"},
      {10 * 1024 + 1023, 100 * 1024, "Memory avail: 10k: 10%"},
      {99999LL * 1024, 99999LL * 1024, "Memory avail:99999k:100%"},
      {3LL * 1024 * 1024 * 1024, 3LL * 1024 * 1024 * 1024, "Memory avail:3145728k:100%"},
      {20LL * 1024 * 1024 * 1024, 20LL * 1024 * 1024 * 1024, "Memory avail:20480M:100%"},
      {24LL * 1024 * 1024 * 1024, 12LL * 1024 * 1024 * 1024, "Memory avail:24576M:200%"},
      {2048, 0, "Memory avail:  2k:  0%"},
  };
  for (const Case& c : cases) {
    char text[64];
    formatMemoryDisplay(text, sizeof text, c.free, c.baseline);
    EXPECT_STREQ(text, c.text);
  }
}
}  // namespace
