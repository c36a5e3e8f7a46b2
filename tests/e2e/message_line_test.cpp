// A message longer than the message line on a real terminal: shortened to keep its prompt at
// 80 columns, shown whole once the terminal is wide enough.
#include <string>

#include "tests/e2e/sized_session.h"

namespace e2e {
namespace {

class MessageLineScreenTest : public SizedScreenTest {};

TEST_F(MessageLineScreenTest, ALongFileNameLosesItsMiddleAt80ColumnsAndShowsWholeAt120) {
  const std::string name = "worksheets/loan-calculations-2026/monthly-payments-draft.dat";
  Terminal& t = startAt(80, 25);
  enter("get " + name);
  ASSERT_TRUE(t.waitForText(24, 1, "[518:01] Error: File 'worksheets/lo\u2026ents-draft.dat' not found. <Press any key>"))
      << t.dump();
  EXPECT_EQ(t.cell(24, 79).ch, U'\u255D') << "the message stays inside the frame";

  t.resize(120, 25);
  at = Layout{25, 120};
  EXPECT_TRUE(t.waitForText(24, 1, "[518:01] Error: File '" + name + "' not found. <Press any key>")) << t.dump();
  t.send(" ");
  ASSERT_TRUE(waitForMainScreen(at)) << t.dump();
  endWithNosaveAt(at);
}

}  // namespace
}  // namespace e2e
