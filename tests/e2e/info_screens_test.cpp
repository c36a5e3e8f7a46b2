// The status display (F3), the internal-functions list (F2) and the help viewer (F1).
#include <unistd.h>

#include "tests/e2e/qvn_session.h"

namespace e2e {
namespace {

// Opens the status display, the function list and the help viewer by their function keys, checks
// what they draw, and leaves them by further keys. Most of the tests first put a formula and an
// unfinished "abc" in place through startWithTypedText, then use expectMainScreenWithTypedText to
// prove that closing a display restored both. Help tests write their file before the program
// starts, and the expected status text is built by statusLines and walked by stepThroughStatus.
// Each test that runs to its end finishes with endWithNosave.
class InfoScreensTest : public QvnScreenTest {
 protected:
  // Starts with a formula and the text "abc" typed on the input line.
  void startWithTypedText(const SetupValues& setup = SetupValues()) {
    startEmpty(setup);
    enterAndExpectBottom("2+3", " 1| 2+3 --> 5.00000000000000");
    term->send("abc");
    ASSERT_TRUE(term->waitForText(23, 5, "abc")) << term->dump();
  }
  // The typed text is back, cursor behind it, and the main screen is whole again.
  void expectMainScreenWithTypedText() {
    Terminal& t = *term;
    // All conditions are tested in the same poll, so a half-redrawn screen does not pass. The
    // input text is compared over 74 columns, 5 to 78, so leftovers behind "abc" count as a
    // difference; the cursor belongs at 5 + 3 = 8.
    EXPECT_TRUE(t.waitUntil([&] {
      return t.hasText(23, 5, padded("abc", 74)) && t.cursor().row == 23 && t.cursor().col == 8 &&
             t.hasText(0, 1, "Quorvane Plus") && t.hasText(1, 35, "Functions") &&
             t.hasText(0, 57, "Variables") && shows(22, 1, " 1| 2+3 --> 5.00000000000000");
    })) << t.dump();
    // This cell lies inside the area covered by both the function list and the help page, so a
    // window left standing would show here.
    Cell inside = t.cell(10, 40);
    EXPECT_EQ(inside.ch, U' ') << t.dump();
    EXPECT_EQ(inside.bg, terminalColour(1)) << t.dump();
    EXPECT_EQ(t.cell(12, 79).ch, U'║') << t.dump();
  }
  // Writes a help file of `lines`, each ended by a line end.
  void writeHelp(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    dir.write("quorvanx.hlp", text);
  }
  // Checks one help page: frame, title, prompt and the given lines from row 1.
  void expectHelpPage(const std::vector<std::string>& shown) {
    Terminal& t = *term;
    // With no lines expected, only the title and prompt are awaited, and these also stand on the
    // previous page. A caller expecting an empty page must therefore first wait for the old text
    // to go.
    ASSERT_TRUE(t.waitUntil([&] {
      return t.hasText(0, 25, "Quorvane Plus Help Screen") &&
             t.hasText(23, 25, "<To continue, press any key>") &&
             (shown.empty() || t.hasText(1, 5, padded(shown[0], 71)));
    })) << t.dump();
    // The first line can appear before the lower rows are drawn, so the output has to fall quiet
    // before every row is compared.
    t.settle(150);
    for (int r = 1; r <= 22; ++r) {
      // Rows past the given lines must be blank across columns 5 to 75, so an empty list checks
      // for a page without text.
      std::string want = r - 1 < static_cast<int>(shown.size()) ? shown[r - 1] : "";
      EXPECT_EQ(t.text(r, 5, 71), padded(want, 71)) << "row " << r << "\n" << t.dump();
    }
    EXPECT_EQ(t.cell(12, 3).ch, U'│');
    EXPECT_EQ(t.cell(12, 76).ch, U'│');
    EXPECT_EQ(t.cell(0, 10).ch, U'─');
    Cell c = t.cell(5, 10);
    EXPECT_EQ(c.fg, terminalColour(1));
    EXPECT_EQ(c.bg, terminalColour(3));
  }
};

// Builds the expected lines in display order, which differs from the order in `colours`: the input
// pair, entries 8 and 9, follows the formula pair, entries 0 and 1. The array arrives as a plain
// pointer, so the caller must supply all eleven entries. The interval count is fixed at 50 because
// neither caller changes it.
std::vector<std::string> statusLines(const char* format, const char* solvedif, int iterations,
                                     int graphon, int graphoff, const int16_t colours[11]) {
  auto n = [](int v) { return std::to_string(v); };
  // clrformf, clrformb, clrfuncf, clrfuncb, clrvarif, clrvarib, clrmessf, clrmessb, clrinpuf, clrinpub, clrboard
  return {
      "STATUS: Quorvane Plus options & their (commands):",
      std::string("  Numeric Format (fix or sci): ") + format,
      "  Graphics video mode (graphon) = " + n(graphon),
      "  Graphics text mode (graphoff) = " + n(graphoff),
      std::string("  Solve derivative difference (solvedif) = ") + solvedif,
      "  Solve max number of iterations (iterations) = " + n(iterations),
      "  Integrate number of intervals (intgnum) = 50",
      "  Formula foreground color (clrformf) = " + n(colours[0]),
      "  Formula background color (clrformb) = " + n(colours[1]),
      "  Input foreground color (clrinpuf) = " + n(colours[8]),
      "  Input background color (clrinpub) = " + n(colours[9]),
      "  Function foreground color (clrfuncf) = " + n(colours[2]),
      "  Function background color (clrfuncb) = " + n(colours[3]),
      "  Variable foreground color (clrvarif) = " + n(colours[4]),
      "  Variable background color (clrvarib) = " + n(colours[5]),
      "  Message foreground color (clrmessf) = " + n(colours[6]),
      "  Message background color (clrmessb) = " + n(colours[7]),
      "  Boarder color (clrboard) = " + n(colours[10]),
  };
}

// Steps through the eighteen status lines with `key`; stops at the first line that differs.
::testing::AssertionResult stepThroughStatus(Terminal& t, const std::vector<std::string>& lines, Key key) {
  for (const std::string& line : lines) {
    // Padding to 78 columns also proves that a longer line shown before has been wiped.
    std::string want = padded("[500:01] " + line + " <Press any key>", 78);
    if (!t.waitForText(24, 1, want, 4000))
      return ::testing::AssertionFailure() << "want " << want << "\n" << t.dump();
    // The key goes out only after its line was seen, so none is sent early; the one after the last
    // line closes the display.
    t.sendKey(key);
  }
  return ::testing::AssertionSuccess();
}

TEST_F(InfoScreensTest, F3ShowsEighteenStatusLinesAndEscDoesNotStopThem) {
  startWithTypedText();
  Terminal& t = *term;
  const SetupValues defaults;
  t.sendKey(Key::F3);
  ASSERT_TRUE(stepThroughStatus(t, statusLines("FIXED, 15 decimals", "1e-07", 50, 0, 0, defaults.colours),
                                Key::Esc));
  expectMainScreenWithTypedText();
  // The kept text is still usable.
  t.send("+1");
  // The input now reads "abc+1". Deleting three characters from the start and typing 7 there gives
  // "7+1", which shows that the restored text can be edited at both ends.
  t.sendKey(Key::Home);
  t.sendKey(Key::Del, 3);
  t.send("7");
  t.sendKey(Key::Enter);
  EXPECT_TRUE(waitShows(22, 1, " 2| 7+1 --> 8.00000000000000")) << t.dump();
  endWithNosave();
}

TEST_F(InfoScreensTest, F3ShowsTheOptionsOfTheSetupFile) {
  SetupValues setup;
  // A negative count selects scientific notation, so -6 is expected as "SCIENTIFIC, 6 decimals".
  setup.decimals = -6;
  setup.graphon = 18;
  setup.graphoff = 3;
  setup.iterations = 77;
  setup.solvedif = 0.00125;
  const int16_t colours[11] = {14, 1, 0, 3, 5, 7, 15, 4, 1, 2, 12};
  std::copy(colours, colours + 11, setup.colours);
  startEmpty(setup);
  Terminal& t = *term;
  enter("2+3");
  t.send("abc");
  ASSERT_TRUE(t.waitForText(23, 5, "abc")) << t.dump();
  t.sendKey(Key::F3);
  ASSERT_TRUE(stepThroughStatus(t, statusLines("SCIENTIFIC, 6 decimals", "0.00125", 77, 18, 3, colours),
                                Key::Enter));
  EXPECT_TRUE(t.waitUntil([&] { return t.hasText(23, 5, "abc") && t.cursor().col == 8; })) << t.dump();
  // Fixed notation with no decimals.
  t.sendKey(Key::Home);
  // Removes the restored "abc", which would otherwise become part of the command.
  t.sendKey(Key::Del, 3);
  enter("fix 0");
  // The emptied input line shows that the command was taken before F3 is pressed.
  ASSERT_TRUE(t.waitForText(23, 5, std::string(20, ' '))) << t.dump();
  t.sendKey(Key::F3);
  // Moves past the heading to the second status line, which carries the numeric format.
  t.send(" ");
  EXPECT_TRUE(t.waitForText(24, 1, "[500:01]   Numeric Format (fix or sci): FIXED, 0 decimals <Press any key>"))
      << t.dump();
  // One of the eighteen lines has been passed already, so seventeen more keys bring the prompt
  // back.
  for (int i = 0; i < 17; ++i) t.send(" ");
  EXPECT_TRUE(t.waitForText(23, 1, "??: ")) << t.dump();
  endWithNosave();
}

TEST_F(InfoScreensTest, F2ListsTheInternalFunctionsInTwoColumns) {
  startWithTypedText();
  Terminal& t = *term;
  t.sendKey(Key::F2);
  ASSERT_TRUE(t.waitForText(0, 36, "Internal Functions")) << t.dump();
  // The title alone does not prove that the whole list is drawn.
  t.settle();
  EXPECT_TRUE(t.hasText(22, 38, "<Press any key>")) << t.dump();
  EXPECT_TRUE(t.hasText(1, 16, "PI = 3.14159265358979323846")) << t.dump();
  EXPECT_TRUE(t.hasText(2, 16, "log(x)          x>0  base 10")) << t.dump();
  EXPECT_TRUE(t.hasText(2, 46, "ln(x)             x>0  base e")) << t.dump();
  EXPECT_EQ(t.cell(2, 45).ch, U'│');
  EXPECT_TRUE(t.hasText(3, 16, "exp(x)")) << t.dump();
  EXPECT_TRUE(t.hasText(3, 46, "pmt(amt,int,# of pmts)")) << t.dump();
  EXPECT_TRUE(t.hasText(20, 16, "der(fn#,x)")) << t.dump();
  EXPECT_TRUE(t.hasText(20, 46, "intg(fn#,begx,endx)")) << t.dump();
  EXPECT_TRUE(t.hasText(21, 16, padded("if(cond,true,false)", 29))) << t.dump();
  // The last row has an entry on the left only; the right column, 46 to 76, must be blank up to
  // the frame at 77.
  EXPECT_TRUE(t.hasText(21, 46, std::string(31, ' '))) << t.dump();
  // A 23 by 63 window at column 15 in the message colours.
  EXPECT_EQ(t.cell(0, 15).ch != U' ', true);
  EXPECT_EQ(t.cell(10, 15).ch, U'│');
  EXPECT_EQ(t.cell(10, 77).ch, U'│');
  EXPECT_EQ(t.cell(22, 30).ch, U'─');
  Cell c = t.cell(2, 16);
  EXPECT_EQ(c.fg, terminalColour(1));
  EXPECT_EQ(c.bg, terminalColour(3));
  t.settle(200);
  EXPECT_TRUE(t.hasText(0, 36, "Internal Functions")) << "the list waits for a key";
  t.send("q");
  expectMainScreenWithTypedText();
  endWithNosave();
}

TEST_F(InfoScreensTest, F1HelpOfTwentyTwoLinesEndsWithAnEmptyPage) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 22; ++i) lines.push_back("Help line " + std::to_string(i) + " of the worksheet");
  writeHelp(lines);
  startWithTypedText();
  term->sendKey(Key::F1);
  expectHelpPage(lines);
  term->send(" ");
  // The old first line has to vanish before the next check, whose own wait would already be
  // satisfied by the title and prompt of the full page.
  ASSERT_TRUE(term->waitUntil([&] { return !term->hasText(1, 5, "Help line 1 "); })) << term->dump();
  // Twenty-two lines fill rows 1 to 22 exactly, yet a blank page still follows and needs its own
  // key.
  expectHelpPage({});
  term->send(" ");
  expectMainScreenWithTypedText();
  endWithNosave();
}

TEST_F(InfoScreensTest, F1HelpOfTwentyThreeLinesShowsTwentyTwoThenOne) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 23; ++i) lines.push_back("Help line " + std::to_string(i));
  writeHelp(lines);
  startWithTypedText();
  term->sendKey(Key::F1);
  expectHelpPage(std::vector<std::string>(lines.begin(), lines.begin() + 22));
  term->sendKey(Key::Enter);
  // The last page is only partly filled, so no empty page comes after it and the next key returns
  // to the main screen.
  expectHelpPage({"Help line 23"});
  term->sendKey(Key::Enter);
  expectMainScreenWithTypedText();
  endWithNosave();
}

TEST_F(InfoScreensTest, F1CutsLinesAtSeventyAndContinuesThoseOverEighty) {
  std::string seventyFive;
  for (int i = 0; i < 75; ++i) seventyFive += static_cast<char>('A' + i % 26);
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>('0' + i % 10);
  dir.write("quorvanx.hlp", "first\n" + seventyFive + "\n" + hundred + "\n\nlast without line end");
  startWithTypedText();
  term->sendKey(Key::F1);
  // The 75-character line loses its last five characters and takes one row. The 100-character line
  // takes two: characters 0 to 69, then 80 to 99, while 70 to 79 are not shown. The empty line
  // keeps its row, and the last line appears although no line end follows it.
  expectHelpPage({"first", seventyFive.substr(0, 70), hundred.substr(0, 70), hundred.substr(80), "",
                  "last without line end"});
  term->send(" ");
  expectMainScreenWithTypedText();
  endWithNosave();
}

TEST_F(InfoScreensTest, F1WithoutAHelpFileReportsMessage560) {
  // The message can only be provoked when no help file is found anywhere; this test writes none
  // into its own folder.
  if (access(QVN_INSTALLED_HELP, F_OK) == 0) GTEST_SKIP() << "an installed help file is found after the working folder";
  startWithTypedText();
  term->sendKey(Key::F1);
  EXPECT_TRUE(waitForMessage(padded("[560:01] Error: QUORVANX.HLP file not found. <Press any key>", 78)))
      << term->dump();
  term->send(" ");
  expectMainScreenWithTypedText();
  endWithNosave();
}

}  // namespace
}  // namespace e2e
