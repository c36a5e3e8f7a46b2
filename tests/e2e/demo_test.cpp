// The demo command on a real terminal: a script's text box, its typed line and the end of the tour.
#include <signal.h>

#include "tests/e2e/qvn_session.h"

namespace e2e {
namespace {

class DemoScreenTest : public QvnScreenTest {
 protected:
  bool boxShown() const { return shows(13, 38, "Press any key"); }
};

TEST_F(DemoScreenTest, ScriptShowsItsBoxThenTypesALineAndGivesTheKeyboardBack) {
  dir.write("demo.scr", "\xC8" "Adding two numbers\n" "2+3\xC9\xC9\r" "\xCA");
  Terminal& t = startEmpty();
  enter("demo demo.scr");  // a named script plays on the live worksheet
  ASSERT_TRUE(waitShows(8, 21, "Adding two numbers")) << t.dump();
  EXPECT_TRUE(waitShows(7, 38, "Demonstration")) << t.dump();
  EXPECT_TRUE(waitShows(13, 38, "Press any key")) << t.dump();
  EXPECT_TRUE(waitShows(7, 19, "╔")) << t.dump();
  // The box waits for a real key and is gone while the script types the line, which is seen
  // during the pause.
  t.send("k");
  ASSERT_TRUE(waitShows(23, 5, "2+3 ")) << t.dump();
  EXPECT_TRUE(shows(8, 19, std::string(55, ' '))) << t.dump();
  EXPECT_TRUE(shows(13, 19, std::string(55, ' '))) << t.dump();
  EXPECT_FALSE(shows(22, 1, " 1|")) << t.dump();
  EXPECT_TRUE(waitShows(22, 1, " 1| 2+3 --> 5.00000000000000")) << t.dump();
  // The end of the script leaves the input line empty: what the user types next is all there is.
  EXPECT_TRUE(t.waitUntil([&] { return t.cursor().row == 23 && t.cursor().col == 5; })) << t.dump();
  t.settle(300);
  EXPECT_TRUE(shows(23, 5, std::string(74, ' '))) << t.dump();
  enterAndExpectBottom("6*7", " 2| 6*7 --> 42.0000000000000");
  endWithNosave();
}

// A signal that comes during the script's pauses ends the run then, not when the pauses are over.
TEST_F(DemoScreenTest, EndingSignalDuringAPauseIsNotHeldBack) {
  dir.write("demo.scr", "1+1\r" "\xC9\xC9\xC9\xC9" "2+2\r" "\xCA");
  Terminal& t = startEmpty();
  enter("demo demo.scr");  // a named script plays on the live worksheet
  ASSERT_TRUE(waitShows(22, 1, " 1| 1+1 --> 2.00000000000000")) << t.dump();
  t.sendSignal(SIGTERM);
  EXPECT_EQ(t.waitForExit(500), 128 + SIGTERM) << "the pause held the signal back\n" << t.dump();
  EXPECT_TRUE(dir.exists("qvn.dat.rescue"));
}

// Keys pressed while the script types answer no box: the next box still waits for a key.
TEST_F(DemoScreenTest, KeysPressedDuringPlaybackDoNotSkipTheNextBox) {
  dir.write("demo.scr", "1+2+3+4+5+6\r" "\xC8" "Second box\n" "7*7\r" "\xCA");
  Terminal& t = startEmpty();
  enter("demo demo.scr");  // a named script plays on the live worksheet
  ASSERT_TRUE(waitShows(23, 5, "1+2")) << t.dump();
  t.send("xy");
  ASSERT_TRUE(waitShows(8, 21, "Second box", 8000)) << t.dump();
  t.settle(600);
  EXPECT_TRUE(boxShown()) << "the keys typed before the box must not answer it\n" << t.dump();
  EXPECT_FALSE(shows(22, 1, " 2|")) << t.dump();
  t.send("k");
  EXPECT_TRUE(waitShows(22, 1, " 2| 7*7 --> 49.0000000000000")) << t.dump();
  EXPECT_TRUE(shows(21, 1, " 1| 1+2+3+4+5+6 --> 21.0000000000000")) << t.dump();
  endWithNosave();
}

// Esc at a box that is not full ends the tour at once: the box goes, nothing more is typed,
// and the input line is empty (no key of the script is left on it).
TEST_F(DemoScreenTest, EscAtAnyBoxEndsTheTourCleanly) {
  dir.write("demo.scr", "\xC8" "Only one line\n" "2+3\r" "\xC8" "More\n" "\xCA");
  Terminal& t = startEmpty();
  enter("demo");
  ASSERT_TRUE(waitShows(8, 21, "Only one line")) << t.dump();
  ASSERT_TRUE(t.waitUntil([&] { return boxShown(); })) << t.dump();
  t.sendKey(Key::Esc);
  EXPECT_TRUE(t.waitUntil([&] { return !boxShown(); })) << t.dump();
  t.settle(500);
  EXPECT_TRUE(shows(8, 19, std::string(55, ' '))) << t.dump();
  EXPECT_TRUE(shows(23, 5, std::string(74, ' '))) << t.dump();
  EXPECT_TRUE(shows(22, 1, std::string(78, ' '))) << "nothing was entered\n" << t.dump();
  enterAndExpectBottom("8", " 1| 8 --> 8.00000000000000");
  endWithNosave();
}

// A played graph command: the dialog takes its answers from the script, the viewer's keys
// show the plot and bring the text screen back, and the tour goes on with its next box.
TEST_F(DemoScreenTest, PlayedGraphWaitsForTheViewerAndTheTourGoesOn) {
  dir.write("demo.scr", "f(x)=x*x\r" "graph\r" "1\n" "-2,2\n" "ynyn" "\xC8" "After the graph\n" "\xCA");
  Terminal& t = startEmpty();
  enter("demo");
  ASSERT_TRUE(t.waitForText(14, 21, "Grid (<h>oriz, <v>ert, <b>oth or [n]one)?: ", 8000)) << t.dump();
  EXPECT_TRUE(t.waitForText(10, 21, "X range [0.000000,0.000000]: -2,2")) << t.dump();
  t.send("k");  // the answers have been read
  EXPECT_TRUE(t.waitForRowContaining(22, "Press any key...")) << t.dump();
  t.send("k");
  EXPECT_TRUE(t.waitForText(0, 0, "(-2,4)")) << t.dump();
  t.sendKey(Key::Enter);
  ASSERT_TRUE(waitShows(8, 21, "After the graph")) << t.dump();
  EXPECT_TRUE(shows(2, 2, " 1:f(x)=x*x")) << t.dump();
  // The whole box is drawn before the key is pressed: keys typed before the box waits, and
  // before the end of the tour waits, are dropped.
  ASSERT_TRUE(t.waitUntil([&] { return boxShown(); })) << t.dump();
  t.send("k");
  EXPECT_TRUE(t.waitUntil([&] { return !boxShown(); })) << t.dump();
  enterAndExpectBottom("1+1", " 1| 1+1 --> 2.00000000000000");
  endWithNosave();
}

}  // namespace
}  // namespace e2e
