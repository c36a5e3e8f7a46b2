// The demo command on a real terminal: a script's text box, its typed line and the end of the tour.
#include "tests/e2e/qvn_session.h"

namespace e2e {
namespace {

class DemoScreenTest : public QvnScreenTest {};

TEST_F(DemoScreenTest, ScriptShowsItsBoxThenTypesALineAndGivesTheKeyboardBack) {
  dir.write("demo.scr", "\xC8" "Adding two numbers\n" "2+3\xC9\xC9\r" "\xCA");
  Terminal& t = startEmpty();
  enter("demo");
  ASSERT_TRUE(waitShows(8, 21, "Adding two numbers")) << t.dump();
  EXPECT_TRUE(waitShows(7, 38, "Demonstration")) << t.dump();
  EXPECT_TRUE(waitShows(13, 38, "Press any key")) << t.dump();
  EXPECT_TRUE(waitShows(7, 19, "╔")) << t.dump();
  // The box waits for a real key; then the script types the line, which is seen during the pause.
  t.send("k");
  ASSERT_TRUE(waitShows(23, 5, "2+3 ")) << t.dump();
  EXPECT_FALSE(shows(22, 1, " 1|")) << t.dump();
  EXPECT_TRUE(waitShows(22, 1, " 1| 2+3 --> 5.00000000000000")) << t.dump();
  // The panes refreshed over the box, and the end of the script left a blank on the input line.
  EXPECT_TRUE(waitShows(8, 19, std::string(40, ' '))) << t.dump();
  EXPECT_TRUE(t.waitUntil([&] { return t.cursor().row == 23 && t.cursor().col == 6; })) << t.dump();
  t.sendKey(Key::Backspace);
  endWithNosave();
}

}  // namespace
}  // namespace e2e
