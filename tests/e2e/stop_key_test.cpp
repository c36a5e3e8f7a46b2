// Long work in the real program on a terminal: Esc stops it at once; other keys typed during
// it are kept for the input line.
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/e2e/qvn_session.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

class StopKeyScreenTest : public QvnScreenTest {
 protected:
  // A data file whose next recalculation runs `lines` exponential recursions of about 0.1 s
  // each, made with qvn-batch in the test's folder.
  void writeExpensiveSheet(int lines) {
    std::string script = "f(x)=x\nz=1\n";
    for (int i = 1; i <= lines; ++i) script += "a" + std::to_string(i) + "=f(17+z)\n";
    script += "f(x)=if(x<1,1,f(x-1)+f(x-1))\nsave sheet.dat\nnosave\n";
    dir.write("script.qvn", script);
    std::string command = "cd '" + dir.path() + "' && '" + qvnBatchBinary() + "' script.qvn >/dev/null 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    dir.write("qvn.set", setupFileBytes(SetupValues()));
  }
};

TEST_F(StopKeyScreenTest, EscStopsALongRecalculationAtOnce) {
  writeExpensiveSheet(30);
  Terminal& t = launch({"sheet.dat"});
  passTitleScreen();
  t.sendKey(Key::Enter);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto pressed = Clock::now();
  t.sendKey(Key::Esc);
  ASSERT_TRUE(waitForMessage("[118:", 2000)) << t.dump();
  EXPECT_LT(Clock::now() - pressed, std::chrono::milliseconds(1500));
  EXPECT_TRUE(t.hasText(24, 1, "[118:")) << t.dump();
  t.send(" ");
  endWithNosave();
}

TEST_F(StopKeyScreenTest, KeysTypedDuringLongWorkReachTheInputLine) {
  writeExpensiveSheet(8);
  Terminal& t = launch({"sheet.dat"});
  passTitleScreen();
  t.sendKey(Key::Enter);
  t.send("7*6");
  t.sendKey(Key::Enter);
  ASSERT_TRUE(t.waitForRowContaining(22, "7*6 --> 42.0", 10000)) << t.dump();
  EXPECT_FALSE(t.hasText(24, 1, "[11")) << t.dump();
  endWithNosave();
}

}  // namespace
}  // namespace e2e
