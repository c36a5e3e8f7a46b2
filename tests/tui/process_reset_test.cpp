// Two sheets one after the other in one terminal process: the second draws as if it were first.
#include <string>

#include "graph_fixture.h"
#include "shell/tui/key_codes.h"

namespace {

class TwoSheetsTest : public GraphTest {
 protected:
  // Starts over as a new run of the program would: the process reset, then a new screen.
  void startSheet() {
    TearDown();
    SetUp();
    buffer[0] = '\0';  // the line this fixture hands to each turn, as a new run's main loop has it
    surface.calls.clear();
  }
  // Everything the sheet showed: its messages, the screen at its end, the graphics calls.
  std::string outcome() {
    std::string out;
    for (const SeenMessage& m : seenMessages) out += joined({num(m.number), ":", num(m.formula), " ", m.text, "\n"});
    for (int r = 0; r < 24; ++r) out += row(r) + "\n";
    out += row(24, 27, 53) + "\n";  // the memory figure before column 27 is the system's, not ours
    out += joined({"cursor ", num(inputCursor()), " surface calls ", num(static_cast<int>(surface.calls.size()))});
    return out;
  }
  // A graph whose empty X answer keeps the remembered range: refused on a fresh start.
  std::string secondSheet() {
    typeLine("f(x)=x*x");
    typeLine("1+1");
    graph("1\r\r 0,2\ryyyn");
    typeLine("a = f(3)");
    return outcome();
  }
};

TEST_F(TwoSheetsTest, NothingOfTheFirstSheetReachesTheSecond) {
  std::string alone = secondSheet();
  ASSERT_NE(alone.find("ERROR: values must be different."), std::string::npos);

  startSheet();
  typeLine("g(t)=t+1");
  graph("1\r-5,5\ryyyn");
  turn({KeyEsc});
  term->pushText("abc");
  turn({KeyLeft, KeyLeft, KeyF2, KeyEsc});
  ASSERT_NE(outcome(), alone);

  startSheet();
  EXPECT_EQ(secondSheet(), alone);
}

}  // namespace
