// Long work in the real program on a terminal: Esc stops it at once; other keys typed during
// it are kept for the input line.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/qvn_session.h"

namespace e2e {
namespace {

class StopKeyScreenTest : public QvnScreenTest {
 protected:
  // A data file whose next recalculation runs `lines` exponential recursions of 8191 body
  // evaluations each, made with qvn-batch in the test's folder.
  void writeExpensiveSheet(int lines) {
    std::string script = "f(x)=x\nz=1\n";
    for (int i = 1; i <= lines; ++i) script += "a" + std::to_string(i) + "=f(11+z)\n";
    script += "f(x)=if(x<1,1,f(x-1)+f(x-1))\nsave sheet.dat\nnosave\n";
    dir.write("script.qvn", script);
    std::string command = "cd '" + dir.path() + "' && '" + qvnBatchBinary() + "' script.qvn >/dev/null 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    dir.write("qvn.set", setupFileBytes(SetupValues()));
  }
};

// Esc typed right behind Enter stops the recalculation at one of its first looks at the
// keyboard (on a loaded machine the key may arrive a few formulas in).
TEST_F(StopKeyScreenTest, EscStopsARecalculation) {
  writeExpensiveSheet(30);
  Terminal& t = launch({"sheet.dat"});
  passTitleScreen();
  t.sendKey(Key::Enter);
  t.sendKey(Key::Esc);
  ASSERT_TRUE(waitForMessage("[118:", 10000)) << t.dump();
  EXPECT_TRUE(t.hasText(24, 10, "Stopped by the keyboard; the work was left undone. <Press any key>"))
      << t.dump();
  EXPECT_FALSE(t.hasText(24, 1, "[118:30]")) << "stopped before the last formula\n" << t.dump();
  t.send(" ");
  endWithNosave();
}

TEST_F(StopKeyScreenTest, KeysTypedDuringLongWorkReachTheInputLine) {
  writeExpensiveSheet(30);
  Terminal& t = launch({"sheet.dat"});
  passTitleScreen();
  t.sendKey(Key::Enter);
  t.send("7*6");
  t.sendKey(Key::Enter);
  ASSERT_TRUE(t.waitForRowContaining(22, "7*6 --> 42.0", 20000)) << t.dump();
  EXPECT_FALSE(t.hasText(24, 1, "[11")) << t.dump();
  endWithNosave();
}

}  // namespace
}  // namespace e2e
