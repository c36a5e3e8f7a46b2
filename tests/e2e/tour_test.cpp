// The guided tour ("demo" without a name) on a real terminal: it plays on a worksheet of its
// own, and the user's worksheet, options, pane mode and screen come back when it ends.
#include <signal.h>

#include <string>
#include <vector>

#include "tests/e2e/sized_session.h"

namespace e2e {
namespace {

// A tour of three boxes that defines, computes, changes the number format and the pane mode,
// and empties its worksheet, as a tour may.
const std::string TourScript = std::string("\xC8") + "The tour's own worksheet\n" + "q(x)=x*x\r" + "v=der(1,3)\r" +
                               "\xC8" + "Options and panes\n" + "fix 3\r" + "\x1b" + "w=v+1\r" + "\xC8" +
                               "Last box\n" + "restart\r" + "z=1\r" + "\xCA";

// The user's own worksheet: function 1, dependent variables, two decimals, functions pane only.
const std::vector<std::string> UserLines = {"f(x) = x+1", "a = f(2)", "b = a*2", "fix 2"};

class TourTest : public SizedScreenTest, public ::testing::WithParamInterface<int> {
 protected:
  bool boxShown() const { return shows(13, 38, "Press any key"); }
  // The whole screen but the memory figures, which change from turn to turn.
  std::string screenText() const {
    std::string all;
    for (int r = 0; r < 24; ++r) all += term->row(r) + "\n";
    return all + term->text(24, 25, 55);
  }
  void startUsersSheet() {
    dir.write("demo.scr", TourScript);
    Terminal& t = startEmpty();
    for (const std::string& line : UserLines) enter(line);
    ASSERT_TRUE(waitShows(22, 1, " 2► b = a*2 --> b=6.00")) << t.dump();
    t.sendKey(Key::Esc, 2);  // both panes -> none -> functions only
    ASSERT_TRUE(waitShows(2, 5, "f(x) = x+1")) << t.dump();
    t.settle(300);
  }
};

// Run to its end (0) or left with Esc at box 1, 2 or 3.
TEST_P(TourTest, TheUsersWorksheetOptionsPanesAndScreenComeBack) {
  int stopAt = GetParam();
  startUsersSheet();
  Terminal& t = *term;
  std::string before = screenText();
  enter("demo");
  for (int box = 1; box <= 3; ++box) {
    ASSERT_TRUE(t.waitUntil([&] { return boxShown(); }, 15000)) << "box " << box << "\n" << t.dump();
    if (box == 2) {
      EXPECT_TRUE(shows(2, 5, "q(x)=x*x")) << "the tour's function is its number 1\n" << t.dump();
    }
    if (box == stopAt) {
      t.sendKey(Key::Esc);
      break;
    }
    t.send("k");
    ASSERT_TRUE(t.waitUntil([&] { return !boxShown(); })) << t.dump();
  }
  EXPECT_TRUE(t.waitUntil([&] { return screenText() == before; }, 15000))
      << "before:\n" << before << "\nafter:\n" << t.dump();
  // The user's options and variables are the ones in force: two decimals, b = 6.
  enterAndExpectBottom("c = b+1", " 3► c = b+1 --> c=7.00");
  enter("quit");
  ASSERT_EQ(t.waitForExit(5000), 0) << t.dump();
  std::vector<std::string> lines = UserLines;
  lines.push_back("c = b+1");
  EXPECT_EQ(dir.read("qvn.dat"), savedBytesOf(lines)) << "nothing of the tour was saved";
  SetupValues options;
  options.decimals = 2;
  EXPECT_EQ(dir.read("qvn.set"), setupFileBytes(options));
}

INSTANTIATE_TEST_SUITE_P(Tour, TourTest, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("ToItsEnd") : "EscAtBox" + std::to_string(info.param);
                         });

// An ending signal during the tour rescues the user's worksheet, not the tour's.
TEST_F(TourTest, ARescueDuringTheTourKeepsTheUsersWorksheet) {
  startUsersSheet();
  Terminal& t = *term;
  enter("demo");
  ASSERT_TRUE(t.waitUntil([&] { return boxShown(); }, 15000)) << t.dump();
  t.send("k");
  ASSERT_TRUE(t.waitUntil([&] { return boxShown(); }, 15000)) << "the second box\n" << t.dump();
  t.sendSignal(SIGTERM);
  ASSERT_EQ(t.waitForExit(5000), 128 + SIGTERM) << t.dump();
  EXPECT_EQ(dir.read("qvn.dat.rescue"), savedBytesOf(UserLines));
}

}  // namespace
}  // namespace e2e
