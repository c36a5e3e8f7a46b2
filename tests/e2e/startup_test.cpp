// Start-up of qvn: missing files, the title screen, the command line and the files written at the end.
#include <chrono>

#include "tests/e2e/qvn_session.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

class StartupTest : public QvnScreenTest {};

TEST_F(StartupTest, MissingFilesAreReportedOneAfterTheOtherWithTheirKeyWaits) {
  Terminal& t = launch({});
  ASSERT_TRUE(waitForMessage("[518:01] Error: File 'qvn.dat' not found. <Press any key>"))
      << t.dump();
  Cell c = t.cell(24, 1);
  EXPECT_EQ(c.fg, terminalColour(1));
  EXPECT_EQ(c.bg, terminalColour(3));
  // Nothing goes on until a key is pressed.
  t.settle(400);
  EXPECT_TRUE(t.hasText(24, 1, "[518:01]"));
  EXPECT_FALSE(t.hasText(23, 33, "(Press any key)"));

  t.send(" ");
  ASSERT_TRUE(waitForMessage("[515:01] Error: 'qvn.set' setup file open error <Press any key>"))
      << t.dump();
  t.settle(400);
  EXPECT_FALSE(t.hasText(23, 33, "(Press any key)"));

  t.send(" ");
  passTitleScreen();
  // The first turn after a reported start-up error keeps the panes undrawn until a key.
  t.settle(300);
  EXPECT_FALSE(t.hasText(1, 35, "Functions")) << t.dump();
  EXPECT_FALSE(t.hasText(0, 57, "Variables")) << t.dump();
  t.sendKey(Key::Enter);
  EXPECT_TRUE(t.waitUntil([&] {
    return t.hasText(1, 35, "Functions") && t.hasText(0, 57, "Variables");
  })) << t.dump();
  EXPECT_EQ(t.row(22), t.row(12)) << "the formula pane is empty";
  endWithNosave();
  EXPECT_FALSE(dir.exists("qvn.dat"));
  EXPECT_FALSE(dir.exists("qvn.set"));
}

TEST_F(StartupTest, TitleScreenShowsVersionAndKeepsAKeyPressedEarly) {
  dir.write("qvn.set", setupFileBytes(SetupValues()));
  Terminal& t = launch({"0"});
  ASSERT_TRUE(t.waitForText(23, 33, "(Press any key)")) << t.dump();
  auto shown = Clock::now();
  t.settle(100, 1000);  // the rest of the title screen may still be on its way
  EXPECT_TRUE(t.hasText(13, 62, "Version 3.00")) << t.dump();
  EXPECT_EQ(t.text(13, 5, 57), std::string(57, ' '));
  // Blocks all round the edge, in the formula colours.
  for (auto [r, c] : {std::pair{0, 0}, {0, 40}, {0, 79}, {12, 0}, {12, 79}, {24, 0}, {24, 40}, {24, 79}})
    EXPECT_EQ(t.cell(r, c).ch, U'█') << r << "," << c << "\n" << t.dump();
  Cell v = t.cell(13, 62);
  EXPECT_EQ(v.fg, terminalColour(11));
  EXPECT_EQ(v.bg, terminalColour(1));
  // Rows 2 to 9 carry the banner in block characters from column 5 on.
  int blocks = 0;
  for (int r = 2; r <= 9; ++r)
    for (int c = 5; c < 74; ++c)
      if (t.cell(r, c).ch != U' ') ++blocks;
  EXPECT_GT(blocks, 50) << t.dump();

  // A key pressed at once ends the wait when the two seconds are over, not before.
  t.sendKey(Key::Enter);
  ASSERT_TRUE(t.waitForText(0, 1, "Quorvane Plus", 5000)) << t.dump();
  double waited = std::chrono::duration<double>(Clock::now() - shown).count();
  EXPECT_GT(waited, 1.2);
  EXPECT_TRUE(t.waitForText(1, 35, "Functions")) << t.dump();
  EXPECT_EQ(t.text(23, 5, 10), std::string(10, ' ')) << "the title key is not typed";
  endWithNosave();
}

// Arguments beginning with "0" start empty; any other names the data file to load.
TEST_F(StartupTest, ArgumentZeroStartsEmptyWithoutLookingForTheDataFile) {
  for (const char* arg : {"0", "0x"}) {
    SCOPED_TRACE(arg);
    dir.write("qvn.set", setupFileBytes(SetupValues()));
    Terminal& t = launch({arg});
    ASSERT_TRUE(t.waitForText(23, 33, "(Press any key)")) << t.dump();
    EXPECT_FALSE(t.row(24).find("[518") != std::string::npos);
    passTitleScreen();
    EXPECT_TRUE(t.waitForText(1, 35, "Functions")) << t.dump();
    endWithNosave();
  }
}

TEST_F(StartupTest, QuitSavesBothFilesAndTheNextStartLoadsThem) {
  startEmpty();
  enterAndExpectBottom("b=7*1", " 1| b=7*1 --> b=7.00000000000000");
  enterAndExpectBottom("x=b*2", " 2► x=b*2 --> x=14.0000000000000");
  enter("clrformf 14");
  ASSERT_TRUE(term->waitUntil([&] { return term->cell(22, 5).fg == terminalColour(14); }))
      << term->dump();
  enter("quit");
  ASSERT_EQ(term->waitForExit(5000), 0) << term->dump();
  std::string set = dir.read("qvn.set");
  ASSERT_EQ(set.size(), 49u);
  EXPECT_EQ(set.substr(0, 9), "QVNs 3.00");
  EXPECT_EQ(set[27], 14) << "clrformf";
  EXPECT_EQ(dir.read("qvn.dat").substr(0, 4), "QVNd");

  // Started again without arguments: no message, the worksheet and the colour are back.
  Terminal& t = launch({});
  ASSERT_TRUE(t.waitForText(23, 33, "(Press any key)")) << t.dump();
  EXPECT_EQ(t.row(24).find("[5"), std::string::npos) << t.dump();
  passTitleScreen();
  EXPECT_TRUE(t.waitForText(21, 1, " 1| b=7*1 --> b=7.00000000000000")) << t.dump();
  EXPECT_TRUE(waitShows(22, 1, " 2► x=b*2 --> x=14.0000000000000")) << t.dump();
  EXPECT_EQ(t.cell(22, 5).fg, terminalColour(14));
  EXPECT_EQ(t.cell(23, 1).fg, terminalColour(14)) << "the prompt has the formula colour";
  endWithNosave();
}

TEST_F(StartupTest, NamedDataFileIsLoadedAndNosaveWritesNothing) {
  startEmpty();
  enterAndExpectBottom("a=2*3", " 1| a=2*3 --> a=6.00000000000000");
  enter("save mine.dat");
  ASSERT_TRUE(term->waitUntil([&] { return dir.exists("mine.dat"); })) << term->dump();
  endWithNosave();
  EXPECT_FALSE(dir.exists("qvn.dat"));

  dir.write("qvn.set", setupFileBytes(SetupValues()));
  std::string setBefore = dir.read("qvn.set");
  Terminal& t = launch({"mine.dat", "ignored.dat"});
  passTitleScreen();
  EXPECT_TRUE(t.waitForText(22, 1, " 1| a=2*3 --> a=6.00000000000000")) << t.dump();
  EXPECT_TRUE(t.waitForText(1, 46, "         a:6.00000000000000")) << t.dump();
  enter("b=1+1");
  EXPECT_TRUE(t.waitForText(22, 1, " 2| b=1+1 --> b=2.00000000000000")) << t.dump();
  endWithNosave();
  EXPECT_FALSE(dir.exists("qvn.dat"));
  EXPECT_EQ(dir.read("qvn.set"), setBefore);
}

// Terminals the screen cannot work on are refused at once with the reason and status 2,
// before anything is drawn or read.
TEST_F(StartupTest, TerminalsThatCannotShowTheScreenAreRefused) {
  const struct {
    const char* term;
    bool outputToFile;
    const char* message;
  } cases[] = {
      {"dumb", false, "qvn: this terminal cannot place the cursor (is TERM right?); to run lines without a screen use qvn-batch"},
      {"no-such-terminal", false, "qvn: cannot use this terminal (is TERM set?)"},
      {"xterm-256color", true, "qvn: standard output is not a terminal; to write a report to a file use qvn-batch"},
  };
  for (const auto& c : cases) {
    childSetup.outputFile = c.outputToFile ? dir.file("screen.out") : "";
    Terminal& t = launch({"0"}, 80, 25, c.term);
    EXPECT_EQ(t.waitForExit(5000), 2) << c.term;
    t.settle(50);
    std::string screen;  // a long message runs on over the next row
    for (int r = 0; r < t.rows(); ++r) screen += t.row(r);
    EXPECT_NE(screen.find(c.message), std::string::npos) << c.term << "\n" << t.dump();
    if (c.outputToFile) {
      EXPECT_EQ(dir.read("screen.out"), "") << "nothing of the screen went into the file";
    }
    EXPECT_FALSE(dir.exists("qvn.dat"));
  }
}

}  // namespace
}  // namespace e2e
