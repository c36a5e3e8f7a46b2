// Control keys reach the line editor; signals end the run with the terminal restored and the worksheet rescued.
#include <signal.h>
#include <termios.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/sized_session.h"

namespace e2e {
namespace {

class KeyboardSignalsTest : public SizedScreenTest {
 protected:
  // The terminal is back in its ordinary modes and out of the full-screen picture.
  void expectTerminalRestored() {
    unsigned modes = term->localModes();
    EXPECT_TRUE(modes & ICANON) << "line editing of the terminal is back";
    EXPECT_TRUE(modes & ECHO) << "echo is back";
    EXPECT_TRUE(modes & ISIG) << "the signal keys are back";
    term->settle(100);
    EXPECT_FALSE(term->bracketedPasteOn()) << "bracketed paste mode is off again";
    EXPECT_FALSE(term->hasText(0, 1, "Quorvane Plus")) << "the full-screen picture was left\n" << term->dump();
  }
};

// Every one of them ends editing like Enter; none stops, freezes or ends the program.
TEST_F(KeyboardSignalsTest, ControlKeysSubmitTheLineLikeEnter) {
  Terminal& t = startAt(80, 25);
  struct ControlKey {
    const char* byte;
    const char* name;
  };
  const ControlKey keys[] = {{"\x03", "Ctrl-C"}, {"\x1c", "Ctrl-\\"}, {"\x13", "Ctrl-S"},
                             {"\x11", "Ctrl-Q"}, {"\x1a", "Ctrl-Z"}};
  int n = 0;
  for (const ControlKey& k : keys) {
    ++n;
    std::string line = "k" + std::to_string(n) + "=" + std::to_string(n) + "+1";
    t.send(line);
    t.send(k.byte);
    std::string shown = (n < 10 ? " " : "") + std::to_string(n) + "| " + line + " --> k" + std::to_string(n) + "=";
    ASSERT_TRUE(waitShows(22, 1, shown)) << k.name << "\n" << t.dump();
    EXPECT_TRUE(t.waitForText(23, 5, std::string(74, ' '))) << k.name << " left the line on the input line\n" << t.dump();
    ASSERT_TRUE(t.running()) << k.name;
  }
  // After Ctrl-S the screen still follows the keys.
  enterAndExpectBottom("7*6", " 6| 7*6 --> 42.0000000000000");
  endWithNosave();
}

// On a terminal made too small, Ctrl-C or q leaves as quit does: both files saved.
TEST_F(KeyboardSignalsTest, QuitKeyOnTheSizeNoticeSavesAndLeaves) {
  const std::string expected = savedBytesOf({"r=5", "2*r"});
  for (const char* key : {"\x03", "q"}) {
    dir.write("qvn.dat", "");
    Terminal& t = startAt(80, 25, {"0"});
    enter("r=5");
    enterAndExpectBottom("2*r", " 1► 2*r --> 10.0000000000000");
    t.resize(60, 20);
    ASSERT_TRUE(t.waitForRowContaining(2, "Ctrl-C or q saves")) << t.dump();
    t.send(key);
    EXPECT_EQ(t.waitForExit(5000), 0) << t.dump();
    EXPECT_EQ(dir.read("qvn.dat"), expected) << "key " << key;
    EXPECT_EQ(dir.read("qvn.set"), setupFileBytes(SetupValues()));
  }
}

struct EndingSignal {
  int number;
  const char* name;
};

class EndingSignalTest : public KeyboardSignalsTest, public ::testing::WithParamInterface<EndingSignal> {};

TEST_P(EndingSignalTest, SavesRescueFilesBesideTheDataFileAndTheNextStartPointsToThem) {
  const int sig = GetParam().number;
  runBatchHere({"x=1", "save qvn.dat"});
  const std::string original = dir.read("qvn.dat");
  ASSERT_FALSE(original.empty());
  Terminal& t = startAt(80, 25, {});
  enter("y=x+1");
  enterAndExpectBottom("2*y", " 2► 2*y --> 4.00000000000000");
  t.send("3+");  // a line still being typed
  t.settle(100);
  t.sendSignal(sig);
  ASSERT_EQ(t.waitForExit(5000), 128 + sig) << t.dump();
  expectTerminalRestored();
  EXPECT_EQ(dir.read("qvn.dat"), original) << "qvn.dat is left as it was";
  EXPECT_EQ(dir.read("qvn.dat.rescue"), savedBytesOf({"x=1", "y=x+1", "2*y"}));
  EXPECT_EQ(dir.read("qvn.set.rescue"), setupFileBytes(SetupValues()));

  // The next start says so; the rescue file loads back the worksheet.
  launch({});
  ASSERT_TRUE(waitForMessage("[596:01] Rescued: get qvn.dat.rescue; getset qvn.set.rescue <Press any key>"))
      << term->dump();
  term->send(" ");
  passTitleScreen();
  enter("get qvn.dat.rescue");
  EXPECT_TRUE(waitShows(22, 1, " 2► 2*y --> 4.00000000000000")) << term->dump();
  // Once the worksheet is saved in qvn.dat again, the next start no longer points to the rescue.
  enter("quit");
  ASSERT_EQ(term->waitForExit(5000), 0) << term->dump();
  EXPECT_TRUE(dir.exists("qvn.dat.rescue")) << "the program never deletes a rescue file";
  launch({});
  ASSERT_TRUE(term->waitForText(23, 33, "(Press any key)")) << term->dump();
  EXPECT_EQ(term->row(24).find("[596:"), std::string::npos) << term->dump();
  term->sendKey(Key::Enter);
  ASSERT_TRUE(waitShows(22, 1, " 2► 2*y --> 4.00000000000000")) << term->dump();
  endWithNosave();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(EndingSignal{SIGHUP, "SIGHUP"}, EndingSignal{SIGTERM, "SIGTERM"},
                                           EndingSignal{SIGINT, "SIGINT"}),
                         [](const ::testing::TestParamInfo<EndingSignal>& info) { return info.param.name; });

// A terminal that goes away without a SIGHUP reaching the program (it is not the controlling
// terminal, or the signal was blocked when the program started) ends the run as a hang-up does:
// the worksheet rescued and status 129, instead of a key wait that spins on failed reads.
TEST_F(KeyboardSignalsTest, ATerminalThatGoesAwayQuietlyEndsTheRunAsAHangUp) {
  struct Way {
    const char* name;
    bool controlling;
    std::vector<int> blocked;
  };
  const Way ways[] = {{"not the controlling terminal", false, {}},
                      {"ending signals blocked at start", true, {SIGHUP, SIGTERM, SIGINT}}};
  const std::string expected = savedBytesOf({"x=1", "y=x+1"});
  for (const Way& way : ways) {
    std::remove(dir.file("qvn.dat.rescue").c_str());
    childSetup.controllingTerminal = way.controlling;
    childSetup.blockedSignals = way.blocked;
    Terminal& t = startAt(80, 25);
    enter("x=1");
    enterAndExpectBottom("y=x+1", " 1► y=x+1 --> y=2.00000000000000");
    t.hangUp();
    EXPECT_EQ(t.waitForExit(5000), 128 + SIGHUP) << way.name;
    EXPECT_EQ(dir.read("qvn.dat.rescue"), expected) << way.name;
  }
}

TEST_F(KeyboardSignalsTest, UnchangedWorksheetWritesNoRescueFile) {
  runBatchHere({"x=1", "save qvn.dat"});
  Terminal& t = startAt(80, 25, {});
  // A scrolling key and a pane change alter nothing that a save would write.
  t.sendKey(Key::Up);
  t.sendKey(Key::Esc);
  t.settle(200);
  t.sendSignal(SIGTERM);
  ASSERT_EQ(t.waitForExit(5000), 128 + SIGTERM) << t.dump();
  expectTerminalRestored();
  EXPECT_FALSE(dir.exists("qvn.dat.rescue"));
  EXPECT_FALSE(dir.exists("qvn.set.rescue"));
}

// A key pressed early holds the title for the rest of its two seconds; an ending signal in that
// pause still ends the run at once.
TEST_F(KeyboardSignalsTest, EndingSignalDuringTheTitlePauseIsNotHeldBack) {
  dir.write("qvn.set", setupFileBytes(SetupValues()));
  Terminal& t = launch({"0"});
  ASSERT_TRUE(t.waitForText(23, 33, "(Press any key)")) << t.dump();
  t.sendKey(Key::Enter);
  t.settle(50);
  t.sendSignal(SIGTERM);
  EXPECT_EQ(t.waitForExit(1000), 128 + SIGTERM) << "the title pause held the signal back\n" << t.dump();
  expectTerminalRestored();
}

// A crash puts the terminal back and still ends the process by its signal.
TEST_F(KeyboardSignalsTest, CrashSignalsRestoreTheTerminalAndAreRaisedAgain) {
  for (int sig : {SIGABRT, SIGSEGV}) {
    Terminal& t = startAt(80, 25);
    enterAndExpectBottom("2+3", " 1| 2+3 --> 5.00000000000000");
    t.sendSignal(sig);
    ASSERT_EQ(t.waitForExit(5000), 128 + sig) << "signal " << sig << "\n" << t.dump();
    expectTerminalRestored();
    EXPECT_FALSE(dir.exists("qvn.dat.rescue"));
  }
}

// A stack overflow (deeply nested custom functions under a small stack limit) is a crash like
// any other: the handler, on a stack of its own, still gives the terminal back.
TEST_F(KeyboardSignalsTest, StackOverflowStillRestoresTheTerminal) {
  std::vector<std::string> chain = {"f1(x)=x+1"};
  for (int i = 2; i <= 99; ++i) chain.push_back("f" + std::to_string(i) + "(x)=f" + std::to_string(i - 1) + "(x)+1");
  chain.push_back("save qvn.dat");
  runBatchHere(chain);
  childSetup.stackLimit = 256 * 1024;
  Terminal& t = startAt(80, 25, {});
  enter("y=f99(1)");
  ASSERT_EQ(t.waitForExit(10000), 128 + SIGSEGV) << t.dump();
  expectTerminalRestored();
}

}  // namespace
}  // namespace e2e
