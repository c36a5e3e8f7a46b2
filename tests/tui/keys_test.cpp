// The key handler and the main-loop turn: pane cycling, scrolling, kept text, pop-ups, messages.
#include <cstring>
#include <string>

#include "shell/tui/key_codes.h"
#include "shell/tui/keys.h"
#include "tui_fixture.h"

namespace {
TEST(HorizontalScroll, OffsetsStepRightAndBack) {
  int offset = 0;
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) seen.push_back(offset = nextHorizontalOffset(offset, KeyF5));
  for (int i = 0; i < 5; ++i) seen.push_back(offset = nextHorizontalOffset(offset, KeyF4));
  EXPECT_EQ(seen, (std::vector<int>{39, 78, 117, 127, 127, 117, 78, 39, 0, 0}));
  EXPECT_EQ(nextHorizontalOffset(90, KeyF5), 127);
  EXPECT_EQ(nextHorizontalOffset(78, 'x'), 78);
}

class TurnTest : public TuiTest {
 protected:
  std::string screenText(int fromRow, int toRow) const {
    std::string all;
    for (int r = fromRow; r <= toRow; ++r) all += row(r) + "\n";
    return all;
  }
};

TEST_F(TurnTest, HorizontalScrollingShowsTheFormulaPadFromEachOffset) {
  std::string text;
  for (int i = 0; i < 190; ++i) text.push_back(static_cast<char>('0' + i % 10));
  putFormula(0, text, "1", 0);
  shellState.paneMode = 0;
  std::vector<std::string> shown;
  // The text is too long for its result, which goes on the bottom row below it.
  term->onRead = [&] { shown.push_back(row(21, 1, 78)); };
  // The F5 that ends the edit enters the mode; each further key answers message 10.
  turn({KeyF5, KeyF5, KeyF5, KeyF5, KeyF5, KeyF4, KeyEsc});
  ASSERT_EQ(shown.size(), 7u);  // the edit and six scrolling waits
  std::string line = " 1| " + text;
  line.resize(205, ' ');
  const int offsets[] = {39, 78, 117, 127, 127, 117};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shown[i + 1], line.substr(static_cast<size_t>(offsets[i]), 78)) << i;
  EXPECT_EQ(seenMessages.size(), 6u);
  EXPECT_EQ(seenMessages[0].number, 10);
  turn({});
  EXPECT_EQ(row(21, 1, 78), line.substr(0, 78));
  EXPECT_EQ(row(22, 1, 7), " --> 1 ");
}

TEST_F(TurnTest, EscCyclesThePaneModesAndAHiddenPaneLeavesNothingBehind) {
  typeLine("a=5");
  typeLine("f(x)=x");
  turn({KeyEsc});  // drawn in mode 3, Esc -> 0
  EXPECT_EQ(ch(1, 0), pc::TopLeft);
  EXPECT_EQ(ch(0, 45), pc::TopLeft);
  turn({KeyEsc});  // drawn in mode 0: no side pane anywhere
  EXPECT_EQ(ch(0, 45), pc::DHLine);
  EXPECT_EQ(ch(1, 0), pc::DVLine);
  EXPECT_EQ(row(1, 1, 78), std::string(78, ' '));
  EXPECT_EQ(row(2, 1, 78), std::string(78, ' '));
  turn({KeyEsc});  // drawn in mode 1: the function pane only
  EXPECT_EQ(ch(1, 0), pc::TopLeft);
  EXPECT_EQ(ch(0, 45), pc::DHLine);
  turn({KeyEsc});  // drawn in mode 2: the variable pane only
  EXPECT_EQ(ch(0, 45), pc::TopLeft);
  EXPECT_EQ(ch(1, 0), pc::DVLine);
  EXPECT_EQ(shellState.paneMode, 3);
}

TEST_F(TurnTest, ScrollKeysMoveThePaneOfTheModeAndAreClamped) {
  for (int i = 1; i <= 25; ++i) enter({joined({"v", num(i), "=", num(i)}).c_str()});
  shellState.paneMode = 2;
  turn({KeyUp});
  turn({KeyEnter});
  EXPECT_EQ(shellState.variableTop, 1);
  EXPECT_EQ(row(1, 46, 11), "        v1:");
  turn({KeyPgDn});
  turn({KeyEnter});
  EXPECT_EQ(shellState.variableTop, 5);  // 25 variables: at most 25 - 20
  EXPECT_EQ(row(1, 46, 11), "        v5:");
  EXPECT_EQ(row(21, 46, 11), "       v25:");
}

TEST_F(TurnTest, InternalFunctionsPopUpClosesAndKeepsTheTypedText) {
  typeLine("a=5");
  turn({KeyEnter});
  std::string before = screenText(0, 22);
  std::string popup;
  term->onRead = [&] { popup = screenText(0, 22); };
  term->pushText("a+");
  turn({KeyF2, 'x'});
  EXPECT_EQ(shellState.inputState, KeepText);
  // The list as it waited for its key.
  EXPECT_NE(popup.find("Internal Functions"), std::string::npos);
  EXPECT_EQ(popup[15], static_cast<char>(pc::TopLeft));
  term->onRead = nullptr;
  turn({KeyEnd});  // the next turn reopens the kept text and the screen is whole again
  EXPECT_STREQ(buffer, "a+");
  EXPECT_EQ(screenText(0, 22), before);
  EXPECT_EQ(row(23, 5, 3), "a+ ");
}

TEST_F(TurnTest, InternalFunctionsListHasTwoColumns) {
  std::vector<std::string> rows;
  term->onRead = [&] {
    for (int r = 0; r < 23; ++r) rows.push_back(row(r, 15, 63));
  };
  term->keys.push_back('x');
  handleKey(KeyF2, buffer);
  ASSERT_EQ(rows.size(), 23u);
  EXPECT_EQ(rows[0].substr(21, 18), "Internal Functions");
  EXPECT_EQ(rows[1].substr(1, 27), "PI = 3.14159265358979323846");
  EXPECT_EQ(rows[2].substr(1, 29), "log(x)          x>0  base 10 ");
  EXPECT_EQ(rows[2][30], static_cast<char>(pc::VLine));
  EXPECT_EQ(rows[2].substr(31, 4), "ln(x");
  EXPECT_EQ(rows[21].substr(1, 20), "if(cond,true,false) ");  // row 38: alone on the last line
  EXPECT_EQ(rows[21].substr(31, 10), std::string(10, ' '));
  EXPECT_EQ(rows[22].substr(23, 15), "<Press any key>");
}

TEST_F(TurnTest, StatusShowsEighteenLinesAsMessage500) {
  settings.decimals = -6;
  std::strcpy(buffer, "kept");
  term->keys.assign(18, KeyEsc);
  handleKey(KeyF3, buffer);
  ASSERT_EQ(seenMessages.size(), 18u);
  for (auto& m : seenMessages) EXPECT_EQ(m.number, 500);
  EXPECT_EQ(seenMessages[0].text, "STATUS: Quorvane Plus options & their (commands):");
  EXPECT_EQ(seenMessages[1].text, "  Numeric Format (fix or sci): SCIENTIFIC, 6 decimals");
  EXPECT_EQ(seenMessages[4].text, "  Solve derivative difference (solvedif) = 1e-07");
  EXPECT_EQ(seenMessages[6].text, "  Integrate number of intervals (intgnum) = 50");
  EXPECT_EQ(seenMessages[7].text, "  Formula foreground color (clrformf) = 11");
  EXPECT_EQ(seenMessages[9].text, "  Input foreground color (clrinpuf) = 0");
  EXPECT_EQ(seenMessages[17].text, "  Boarder color (clrboard) = 15");
  EXPECT_EQ(shellState.inputState, KeepText);
  EXPECT_STREQ(buffer, "kept");
  EXPECT_EQ(term->keys.size(), 0u);
  seenMessages.clear();
  settings.decimals = 0;
  term->keys.assign(18, 'x');
  handleKey(KeyF3, buffer);
  EXPECT_EQ(seenMessages[1].text, "  Numeric Format (fix or sci): FIXED, 0 decimals");
}

TEST_F(TurnTest, MessageLineShowsNumberFormulaTextAndPrompt) {
  term->pushText("fdel 7");
  turn({KeyEnter, 'x'});
  ASSERT_EQ(seenMessages.size(), 1u);
  EXPECT_EQ(row(24, 1, 61), "[030:01] No action: function '7' not found. <Press any key>  ");
  EXPECT_EQ(attr(24, 1), messageAttribute());
  // A long message is cut with an ellipsis in the 78 columns of its window; the prompt stays.
  term->keys.push_back('x');
  showMessageLine(500, 1, std::string(100, 'w').c_str());
  EXPECT_EQ(row(24, 1, 78), "[500:01] " + std::string(52, 'w') + "\u2026 <Press any key>");
  EXPECT_EQ(ch(24, 79), pc::DBottomRight);
  turn({KeyEnter});  // the next turn draws the bottom row again
  EXPECT_EQ(row(24, 1, 13), "Memory avail:");
}

TEST_F(TurnTest, DemoWithoutAScriptKeepsTheText) {
  term->pushText("demo nothere.scr");
  turn({KeyEnter, 'x'});
  ASSERT_EQ(seenMessages.size(), 1u);
  EXPECT_EQ(seenMessages[0].number, 75);
  EXPECT_EQ(shellState.inputState, KeepText);
  EXPECT_EQ(shellState.demoRunning, 0);
  EXPECT_EQ(lastFormula, -1);
  turn({KeyEnd, KeyF4});
  EXPECT_STREQ(buffer, "demo nothere.scr");
}

TEST_F(TurnTest, QuitAndNosaveEndTheLoop) {
  typeLine("nosave");
  EXPECT_TRUE(programEnding);
}
}  // namespace
