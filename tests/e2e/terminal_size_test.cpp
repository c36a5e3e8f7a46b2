// The main screen laid out from the terminal's size: frame, panes, caps, lines and scrolling.
#include <algorithm>
#include <string>

#include "tests/e2e/sized_session.h"

namespace e2e {
namespace {

class TerminalSizeTest : public SizedScreenTest, public ::testing::WithParamInterface<Layout> {
 protected:
  // 60 functions, 60 variables and 30 formulas: more than any of the sizes lists.
  void makeLargeWorksheet() {
    std::vector<std::string> lines;
    for (int i = 1; i <= 60; ++i) lines.push_back("g" + std::to_string(i) + "(x)=x*" + std::to_string(i));
    for (int i = 1; i <= 30; ++i) lines.push_back("v" + std::to_string(i) + "=" + std::to_string(i));
    for (int i = 1; i <= 30; ++i) lines.push_back("w" + std::to_string(i) + "=v" + std::to_string(i) + "*2");
    lines.push_back("save qvn.dat");
    runBatchHere(lines);
  }
};

std::string numbered(int n, const std::string& rest) { return (n < 10 ? " " : "") + std::to_string(n) + rest; }

TEST_P(TerminalSizeTest, FramePanesCapsAndLinesFollowTheSize) {
  makeLargeWorksheet();
  const Layout size = GetParam();
  Terminal& t = startAt(size.cols, size.rows, {});
  const int R = size.rows, C = size.cols;

  // The frame takes the whole terminal; the bottom rows keep prompt, legend and memory display.
  EXPECT_EQ(t.cell(0, 0).ch, U'╔') << t.dump();
  EXPECT_EQ(t.cell(R - 1, 0).ch, U'╚');
  EXPECT_EQ(t.cell(R - 1, C - 1).ch, U'╝');
  EXPECT_EQ(t.cell(R - 2, C - 1).ch, U'║');
  EXPECT_TRUE(t.hasText(R - 2, 1, "??: "));
  EXPECT_TRUE(t.hasText(R - 1, 1, "Memory avail:"));
  EXPECT_TRUE(t.hasText(R - 1, 27, "F1-5: Help  Int-Fns  Status  Scr-L  Scr-R   F10: Prt"));

  // The function pane: the full width, as many functions as its cap, "(more)" on its bottom border.
  EXPECT_TRUE(t.hasText(1, C / 2 - 5, "Functions")) << t.dump();
  EXPECT_TRUE(shows(2, 2, " 1:g1(x)=x*1")) << t.dump();
  int lastFunction = size.functionCap();
  EXPECT_TRUE(shows(R - 4, 2, numbered(lastFunction, ":g" + std::to_string(lastFunction) + "(x)=x*")))
      << t.dump();
  EXPECT_TRUE(t.hasText(R - 3, C / 2 - 2, "(more)")) << t.dump();
  EXPECT_EQ(t.cell(R - 3, C - 36).ch, U'─') << "the function pane reaches the variable pane";

  // The variable pane: 35 columns at the right edge, as many variables as its cap.
  int left = size.variableLeft();
  EXPECT_TRUE(t.hasText(0, left + 12, "Variables")) << t.dump();
  EXPECT_EQ(t.cell(5, left).ch, U'│');
  EXPECT_EQ(t.cell(5, C - 1).ch, U'│');
  EXPECT_TRUE(t.hasText(1, left + 1, "        v1:1.00000000000000")) << t.dump();
  EXPECT_TRUE(t.hasText(R - 3, left + 14, "(more)")) << t.dump();
  // Slot order: v1..v30, then w1..; the last listed is the cap's count.
  int cap = size.variableCap();
  std::string lastName = cap <= 30 ? "v" + std::to_string(cap) : "w" + std::to_string(cap - 30);
  EXPECT_TRUE(t.hasText(R - 4, left + 1, std::string(10 - lastName.size(), ' ') + lastName + ":")) << t.dump();

  // The input line from column 5 to the frame, cursor at its start.
  for (int c : {5, C - 2}) {
    EXPECT_EQ(t.cell(R - 2, c).bg, terminalColour(7)) << c;
    EXPECT_EQ(t.cell(R - 2, c).fg, terminalColour(0)) << c;
  }
  EXPECT_EQ(t.cursor().row, R - 2);
  EXPECT_EQ(t.cursor().col, 5);

  // Formulas alone. The lowest formula that may stand on the bottom row leaves none of the
  // taller pane empty; scrolled down, the newest is on the bottom row and the rows above are
  // filled from the bottom up.
  t.sendKey(Key::Esc);
  int lowest = std::max(10, (R - 3) / 2 - 1) + 1;
  ASSERT_TRUE(waitShows(R - 3, 1, numbered(lowest, "► w" + std::to_string(lowest) + "=v"))) << t.dump();
  t.sendKey(Key::PgDn, 3);
  ASSERT_TRUE(waitShows(R - 3, 1, "30► w30=v30*2 --> w30=60.0000000000000")) << t.dump();
  int topRow = R - 3 - 29;
  if (topRow >= 1) {
    EXPECT_TRUE(shows(topRow, 1, " 1► w1=v1*2 --> w1=2.00000000000000")) << t.dump();
    EXPECT_EQ(t.text(topRow - 1, 1, C - 2), std::string(C - 2, ' '));
  } else {
    int first = 30 - (R - 4);
    EXPECT_TRUE(shows(1, 1, numbered(first, "► w" + std::to_string(first) + "=v"))) << t.dump();
  }

  // A message on the bottom row, in the message colours.
  enter("fdel 150");
  ASSERT_TRUE(t.waitForText(R - 1, 1, "[030:30] No action: function '150' not found. <Press any key>")) << t.dump();
  EXPECT_EQ(t.cell(R - 1, 1).bg, terminalColour(3));
  EXPECT_EQ(t.cursor().row, R - 1);
  t.send(" ");
  endWithNosaveAt(size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalSizeTest,
                         ::testing::Values(Layout{24, 80}, Layout{25, 80}, Layout{30, 100}, Layout{50, 200}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           return std::to_string(info.param.cols) + "x" + std::to_string(info.param.rows);
                         });

struct ScrollCase {
  Layout size;
  std::vector<int> rightStops;  // offsets after each F5
  std::vector<int> leftStops;   // then after each F4
};

class HorizontalScrollTest : public SizedScreenTest, public ::testing::WithParamInterface<ScrollCase> {};

// The formula pane shows the pad line from `offset`, a view width of it.
TEST_P(HorizontalScrollTest, ViewMovesByItsStopsAndNeverPastThePad) {
  const ScrollCase& sc = GetParam();
  std::string expression;
  for (int i = 0; expression.size() < 194; ++i) expression += std::to_string(i % 9 + 1) + "+";
  expression += "0";
  Terminal& t = startAt(sc.size.cols, sc.size.rows);
  const int R = sc.size.rows, W = sc.size.viewCols();
  t.sendKey(Key::Esc);  // formulas alone
  enter(expression);
  // The long text lifts the formula line above its result.
  std::string padLine = " 1| " + expression;
  padLine.resize(205, ' ');
  ASSERT_TRUE(waitShows(R - 4, 1, padLine.substr(0, W))) << t.dump();
  auto expectOffset = [&](int offset) {
    // The scrolled panes and message 10, which waits for the next key.
    EXPECT_TRUE(t.waitUntil([&] {
      return t.hasText(R - 4, 1, padLine.substr(offset, W)) &&
             t.hasText(R - 1, 1, "[010:01] Press <Esc> to quit horizontal scrolling.");
    })) << "offset " << offset << "\n" << t.dump();
  };
  for (int stop : sc.rightStops) {
    t.sendKey(Key::F5);
    expectOffset(stop);
  }
  for (int stop : sc.leftStops) {
    t.sendKey(Key::F4);
    expectOffset(stop);
  }
  t.sendKey(Key::Esc);
  EXPECT_TRUE(t.waitForText(R - 4, 1, padLine.substr(0, W))) << t.dump();
  endWithNosaveAt(sc.size);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, HorizontalScrollTest,
    ::testing::Values(ScrollCase{Layout{25, 80}, {39, 78, 117, 127, 127}, {117, 78, 39, 0}},
                      ScrollCase{Layout{30, 100}, {98, 107, 107}, {98, 0}},
                      ScrollCase{Layout{50, 200}, {7, 7}, {0}}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) {
      return std::to_string(info.param.size.cols) + "x" + std::to_string(info.param.size.rows);
    });

}  // namespace
}  // namespace e2e
