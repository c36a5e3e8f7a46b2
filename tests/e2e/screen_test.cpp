// The main screen of qvn: frame, panes, markers, colours and what a small terminal shows.
#include <cctype>

#include "tests/e2e/qvn_session.h"

namespace e2e {
namespace {

class ScreenTest : public QvnScreenTest {};

void expectColours(const Terminal& t, int r, int c, int pcFg, int pcBg) {
  Cell cell = t.cell(r, c);
  EXPECT_EQ(cell.fg, terminalColour(pcFg)) << "foreground at " << r << "," << c << "\n" << t.dump();
  EXPECT_EQ(cell.bg, terminalColour(pcBg)) << "background at " << r << "," << c;
}

TEST_F(ScreenTest, EmptyWorksheetShowsFrameLegendPromptAndBothEmptyPanes) {
  Terminal& t = startEmpty();
  EXPECT_TRUE(t.hasText(0, 1, "Quorvane Plus"));
  EXPECT_TRUE(t.waitForText(24, 27, "F1-5: Help  Int-Fns  Status  Scr-L  Scr-R   F10: Prt")) << t.dump();
  EXPECT_TRUE(t.hasText(23, 1, "??: "));
  EXPECT_TRUE(t.hasText(24, 1, "Memory avail:")) << t.dump();
  // Double lines in the border colour on the formula background.
  EXPECT_EQ(t.cell(0, 20).ch, U'═');
  EXPECT_EQ(t.cell(12, 0).ch, U'║');
  EXPECT_EQ(t.cell(12, 79).ch, U'║');
  expectColours(t, 0, 1, 15, 1);
  expectColours(t, 0, 20, 15, 1);
  expectColours(t, 12, 0, 15, 1);
  expectColours(t, 24, 27, 15, 1);
  // Prompt and memory display in the formula colours.
  expectColours(t, 23, 1, 11, 1);
  expectColours(t, 24, 1, 11, 1);
  // Formula pane: empty, in its colours.
  EXPECT_EQ(t.text(10, 1, 78), std::string(78, ' '));
  expectColours(t, 10, 40, 11, 1);
  // Function pane: two rows, the full width, title in the border colour.
  EXPECT_TRUE(t.hasText(1, 35, "Functions"));
  expectColours(t, 1, 35, 15, 7);
  EXPECT_EQ(t.cell(1, 10).ch, U'─');
  EXPECT_EQ(t.cell(2, 10).ch, U'─');
  expectColours(t, 2, 10, 1, 7);
  EXPECT_EQ(t.cell(3, 10).ch, U' ') << "the function pane is only two rows high";
  expectColours(t, 3, 10, 11, 1);
  // Variable pane: two rows, 35 columns from column 45.
  EXPECT_TRUE(t.hasText(0, 57, "Variables"));
  expectColours(t, 0, 57, 15, 7);
  EXPECT_EQ(t.cell(1, 50).ch, U'─');
  expectColours(t, 1, 50, 4, 7);
  EXPECT_EQ(t.cell(0, 44).ch, U'═');
  // Input line: black on light grey from column 5, cursor at its start.
  expectColours(t, 23, 5, 0, 7);
  expectColours(t, 23, 78, 0, 7);
  EXPECT_EQ(t.cursor().row, 23);
  EXPECT_EQ(t.cursor().col, 5);
  endWithNosave();
}

TEST_F(ScreenTest, FormulasFunctionsAndVariablesStandInTheirPanesWithTheirMarkers) {
  Terminal& t = startEmpty();
  enterAndExpectBottom("2+3", " 1| 2+3 --> 5.00000000000000");
  enterAndExpectBottom("a=2*3", " 2| a=2*3 --> a=6.00000000000000");
  enterAndExpectBottom("b=a*2", " 3► b=a*2 --> b=12.0000000000000");
  // A plain number given to a variable leaves no formula line.
  enter("r=2");
  ASSERT_TRUE(t.waitForText(3, 46, "         r:2.00000000000000")) << t.dump();
  enter("f(x)=x^2+1");
  ASSERT_TRUE(t.waitForText(2, 2, " 1:f(x)=x^2+1")) << t.dump();
  t.settle();

  EXPECT_TRUE(shows(20, 1, " 1| 2+3 --> 5.00000000000000")) << t.dump();
  EXPECT_TRUE(shows(21, 1, " 2| a=2*3 --> a=6.00000000000000")) << t.dump();
  EXPECT_TRUE(shows(22, 1, " 3► b=a*2 --> b=12.0000000000000")) << t.dump();
  EXPECT_EQ(t.text(19, 1, 78), std::string(78, ' '));
  expectColours(t, 22, 5, 11, 1);
  expectColours(t, 22, 3, 11, 1);

  // Variables in slot order, each value padded to 22 columns; the pane is 5 rows high.
  EXPECT_TRUE(t.hasText(1, 46, "         a:6.00000000000000      ")) << t.dump();
  EXPECT_TRUE(t.hasText(2, 46, "         b:12.0000000000000      ")) << t.dump();
  EXPECT_TRUE(t.hasText(3, 46, "         r:2.00000000000000      ")) << t.dump();
  EXPECT_EQ(t.cell(4, 60).ch, U'─');
  EXPECT_EQ(t.cell(4, 45).ch != U' ', true);
  expectColours(t, 1, 55, 4, 7);
  EXPECT_EQ(t.cell(2, 45).ch, U'│');
  EXPECT_EQ(t.cell(2, 79).ch, U'│');

  // The function pane grew to three rows; the variable pane lies over its right part.
  EXPECT_TRUE(t.hasText(1, 35, "Functions"));
  EXPECT_EQ(t.cell(2, 0).ch, U'│');
  EXPECT_EQ(t.cell(3, 10).ch, U'─');
  expectColours(t, 2, 5, 1, 7);
  EXPECT_EQ(t.cell(4, 10).ch, U' ');
  endWithNosave();
}

// A result that would pass column 73 goes on a line of its own under its formula.
TEST_F(ScreenTest, LongResultMovesToItsOwnLine) {
  Terminal& t = startEmpty();
  enter("fix 1");
  std::string ones = "10";
  for (int i = 0; i < 32; ++i) ones += "*1";  // 66 characters: the text ends at column 70
  std::string five = "5";
  for (int i = 0; i < 30; ++i) five += "*1";
  five += "*1.00";  // 66 characters too, with a result of 3 characters
  ASSERT_EQ(ones.size(), 66u);
  ASSERT_EQ(five.size(), 66u);

  enter(five);
  ASSERT_TRUE(t.waitForText(22, 1, " 1| " + five + " --> 5.0")) << t.dump();
  enter(ones);
  ASSERT_TRUE(t.waitForText(22, 1, padded(" --> 10.0", 78))) << t.dump();
  t.settle();
  EXPECT_TRUE(t.hasText(21, 1, padded(" 2| " + ones, 78))) << t.dump();
  EXPECT_TRUE(t.hasText(20, 1, " 1| " + five + " --> 5.0")) << t.dump();
  enterAndExpectBottom("2+3", padded(" 3| 2+3 --> 5.0", 78));
  t.settle();
  EXPECT_TRUE(t.hasText(21, 1, padded(" --> 10.0", 78))) << t.dump();
  EXPECT_TRUE(t.hasText(20, 1, padded(" 2| " + ones, 78))) << t.dump();
  EXPECT_TRUE(t.hasText(19, 1, " 1| " + five)) << t.dump();
  endWithNosave();
}

TEST_F(ScreenTest, ErrorShowsItsNumberAndKeepsTheTextForCorrection) {
  Terminal& t = startEmpty();
  enter("(2+3");
  ASSERT_TRUE(waitForMessage(padded("[170:01] Input error: unbalanced parentheses. <Press any key>", 78)))
      << t.dump();
  Cell m = t.cell(24, 1);
  EXPECT_EQ(m.fg, terminalColour(1));
  EXPECT_EQ(m.bg, terminalColour(3));
  t.send(" ");
  // The text is back on the input line, the cursor behind it, and no formula was stored.
  ASSERT_TRUE(t.waitUntil([&] { return t.cursor().row == 23 && t.cursor().col == 9; })) << t.dump();
  EXPECT_TRUE(t.hasText(23, 5, padded("(2+3", 74))) << t.dump();
  EXPECT_EQ(t.text(22, 1, 78), std::string(78, ' '));
  t.send(")");
  t.sendKey(Key::Enter);
  EXPECT_TRUE(waitShows(22, 1, " 1| (2+3) --> 5.00000000000000")) << t.dump();
  EXPECT_TRUE(t.waitForText(23, 5, std::string(74, ' '))) << t.dump();
  endWithNosave();
}

struct ColourCase {
  const char* command;
  int row, col;  // a cell that shows the colour
  int pcFg, pcBg;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << c.command << " at " << c.row << "," << c.col;
}

class ColourCommandTest : public QvnScreenTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourCommandTest, RepaintsAtOnce) {
  const ColourCase& c = GetParam();
  Terminal& t = startEmpty();
  enter("f(x)=x+1");
  enterAndExpectBottom("a=2*3", " 1| a=2*3 --> a=6.00000000000000");
  enter(c.command);
  bool ok = t.waitUntil([&] {
    Cell cell = t.cell(c.row, c.col);
    return cell.fg == terminalColour(c.pcFg) && cell.bg == terminalColour(c.pcBg);
  });
  EXPECT_TRUE(ok) << t.dump() << "fg " << t.cell(c.row, c.col).fg << " bg " << t.cell(c.row, c.col).bg;
  EXPECT_TRUE(shows(22, 1, " 1| a=2*3 --> a=6.00000000000000")) << t.dump();
  EXPECT_TRUE(t.waitForText(23, 5, std::string(20, ' '))) << "the command line is used up";
  t.settle();
  expectColours(t, c.row, c.col, c.pcFg, c.pcBg);
  endWithNosave();
}

INSTANTIATE_TEST_SUITE_P(Colours, ColourCommandTest,
                         ::testing::Values(ColourCase{"clrformf 14", 22, 5, 14, 1},   // formula text
                                           ColourCase{"clrformb 2", 22, 5, 11, 2},    // its background
                                           ColourCase{"clrformb 2", 12, 0, 15, 2},    // and the frame's
                                           ColourCase{"clrboard 12", 12, 0, 12, 1},   // frame lines
                                           ColourCase{"clrinpub 4", 23, 40, 0, 4},    // input line
                                           ColourCase{"clrvarif 10", 1, 50, 10, 7},   // variables
                                           ColourCase{"clrfuncb 6", 2, 5, 1, 6},      // functions
                                           ColourCase{"clrxyzab 3", 22, 5, 11, 1}),   // no such word
                         [](const ::testing::TestParamInfo<ColourCase>& info) {
                           std::string name;
                           for (const char* p = info.param.command; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name + "_at_" + std::to_string(info.param.row) + "_" +
                                  std::to_string(info.param.col);
                         });

// With only eight colours the light colours show as their base colour.
TEST_F(ScreenTest, EightColourTerminalShowsTheBaseColours) {
  dir.write("qvn.set", setupFileBytes(SetupValues()));
  Terminal& t = launch({"0"}, 80, 25, "xterm");
  passTitleScreen();
  ASSERT_TRUE(t.waitForText(1, 35, "Functions")) << t.dump();
  enterAndExpectBottom("2+3", " 1| 2+3 --> 5.00000000000000");
  Cell text = t.cell(22, 5);
  EXPECT_EQ(text.fg % 8, terminalColour(3)) << t.dump();
  EXPECT_EQ(text.bg, terminalColour(1));
  Cell title = t.cell(1, 35);
  EXPECT_EQ(title.bg, terminalColour(7));
  endWithNosave();
}

TEST_F(ScreenTest, SmallTerminalGetsANoticeAndWorksAfterResize) {
  dir.write("qvn.set", setupFileBytes(SetupValues()));
  Terminal& t = launch({"0"}, 60, 20);
  // Something is shown, and the program keeps running.
  ASSERT_TRUE(t.waitUntil([&] {
    for (int r = 0; r < t.rows(); ++r)
      if (t.row(r).find_first_not_of(' ') != std::string::npos) return true;
    return false;
  })) << t.dump();
  t.settle(500);
  EXPECT_FALSE(t.waitForExit(300).has_value()) << "the program ended on a small terminal\n" << t.dump();
  t.resize(80, 25);
  passTitleScreen();
  enterAndExpectBottom("2+3", " 1| 2+3 --> 5.00000000000000");

  // Shrinking and growing again in the main loop leaves a working, complete screen.
  t.resize(70, 20);
  t.settle(400);
  EXPECT_FALSE(t.waitForExit(200).has_value()) << t.dump();
  t.resize(80, 25);
  EXPECT_TRUE(t.waitUntil([&] {
    return t.hasText(0, 1, "Quorvane Plus") && t.hasText(23, 1, "??: ") && shows(22, 1, " 1| 2+3 --> 5");
  })) << t.dump();
  enterAndExpectBottom("a=1+1", " 2| a=1+1 --> a=2.00000000000000");
  endWithNosave();
}

}  // namespace
}  // namespace e2e
