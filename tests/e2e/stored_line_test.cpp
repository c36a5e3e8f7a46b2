// A line that the worksheet has taken is seen in the formula pane and is never stored twice,
// even when the recalculation that follows it stops early with a message.
#include "tests/e2e/qvn_session.h"

namespace e2e {
namespace {

class StoredLineTest : public QvnScreenTest {
 protected:
  // Answers the two messages that one recalculation of the faulty line shows.
  void answerTheTwoArgumentCountMessages() {
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(waitForMessage("[090:02] Error: Function 'sq' requires 1 variable(s). <Press any key>"))
          << term->dump();
      term->settle(100);
      // A letter: had fewer messages come, it would stand on the input line.
      term->send("k");
    }
  }
};

TEST_F(StoredLineTest, LineWhoseRecalculationStopsEarlyIsShownAndNotKeptForASecondEnter) {
  Terminal& t = startEmpty();
  enter("v1 = 4");
  enterAndExpectBottom("v2 = v1+1", " 1► v2 = v1+1 --> v2=5.00000000000000");
  enter("sq(x) = x*x");
  ASSERT_TRUE(waitShows(2, 2, " 1:sq(x) = x*x")) << t.dump();

  enter("k3 = sq(v1, 2)");
  answerTheTwoArgumentCountMessages();
  // The stored formula is in the pane, and the input line is free for the next line.
  EXPECT_TRUE(waitShows(22, 1, " 2► k3 = sq(v1, 2) --> k3=!Error!")) << t.dump();
  EXPECT_TRUE(shows(21, 1, " 1► v2 = v1+1 --> v2=5.00000000000000")) << t.dump();
  EXPECT_TRUE(t.waitForText(23, 5, std::string(74, ' '))) << t.dump();
  EXPECT_TRUE(t.waitForText(3, 46, "        k3: --(unknown)--")) << t.dump();

  // Enter on the empty line runs the recalculation again, with the same two messages, and
  // stores nothing.
  enter("");
  answerTheTwoArgumentCountMessages();
  EXPECT_TRUE(waitShows(22, 1, " 2► k3 = sq(v1, 2) --> k3=!Error!")) << t.dump();
  t.settle(200);
  EXPECT_TRUE(shows(21, 1, " 1► v2 = v1+1")) << "no second copy\n" << t.dump();
  EXPECT_TRUE(t.waitForText(23, 5, std::string(74, ' '))) << t.dump();

  // A line refused by the parser still stays for correction.
  enter("w = (1");
  ASSERT_TRUE(waitForMessage("[170:")) << t.dump();
  t.send("k");
  EXPECT_TRUE(t.waitForText(23, 5, padded("w = (1", 74))) << t.dump();
  EXPECT_TRUE(shows(22, 1, " 2► k3 = sq(v1, 2)")) << t.dump();
  endWithNosave();
}

}  // namespace
}  // namespace e2e
