// The demonstration player: scripts typing lines, text boxes and their key waits, pacing, the end of a script.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "shell/tui/key_codes.h"
#include "shell/tui/keys.h"
#include "graph/graph_settings.h"
#include "tui_fixture.h"

namespace {
constexpr char TextLine = '\xC8';  // 200
constexpr char Pause = '\xC9';     // 201
constexpr char End = '\xCA';       // 202

// A clock that moves only when the player sleeps (or a test sets it).
double fakeTime = 0;
double fakeNow() { return fakeTime; }
void fakeSleep(double seconds) { fakeTime += seconds; }

class DemoTest : public TuiTest {
 protected:
  void SetUp() override {
    TuiTest::SetUp();
    fakeTime = 1000.0;
    setDemoClock(DemoClock{fakeNow, fakeSleep});
    // The process number keeps the normal and the sanitizer build apart when both run at once.
    path = ::testing::TempDir() + "qvn_demo_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".scr";
  }
  void TearDown() override {
    TuiTest::TearDown();
    std::remove(path.c_str());
  }
  // Writes `bytes` as the script and starts playing it.
  void start(const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ASSERT_EQ(startDemonstration(path.c_str()), 1);
    ASSERT_EQ(shellState.demoRunning, 1);
  }
  // The five text rows of the box as the screen shows them, each `width` cells from box column 2.
  std::vector<std::string> boxRows(int width) const {
    std::vector<std::string> rows;
    for (int r = 1; r <= 5; ++r) rows.push_back(row(7 + r, 21, width));
    return rows;
  }
  // Records the box text each time the keyboard is read.
  void recordBoxAtEachRead(int width) {
    term->onRead = [this, width] { boxes.push_back(boxRows(width)); };
  }

  std::string path;
  std::vector<std::vector<std::string>> boxes;
};

TEST_F(DemoTest, ScriptTypesALineShowsItsResultAndEndsWithABlank) {
  std::string script = std::string(1, TextLine) + "Adding two numbers\n2+3\n" + End;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(script.c_str(), f);
  std::fclose(f);
  typeLine(("demo " + path).c_str());
  ASSERT_EQ(shellState.demoRunning, 1);
  EXPECT_TRUE(seenMessages.empty());

  // The box waits for a real key before the first key of the script is played.
  std::vector<std::string> atBoxWait;
  term->onRead = [&] {
    for (int r = 7; r <= 13; ++r) atBoxWait.push_back(row(r, 19, 55));
  };
  turn({'k'});
  ASSERT_EQ(atBoxWait.size(), 7u);
  EXPECT_EQ(static_cast<unsigned char>(atBoxWait[0][0]), pc::DTopLeft);
  EXPECT_EQ(atBoxWait[0].substr(19, 13), "Demonstration");
  EXPECT_EQ(atBoxWait[1].substr(0, 22), std::string(1, static_cast<char>(pc::DVLine)) + " Adding two numbers  ");
  EXPECT_EQ(atBoxWait[6].substr(19, 13), "Press any key");
  EXPECT_EQ(attr(8, 21), messageAttribute());
  EXPECT_EQ(term->beeps, 4);  // 2, +, 3 and the line end

  // The end marker plays a blank; the next key comes from the keyboard, and the refreshed
  // panes have painted over the box.
  std::vector<std::string> atNextRead;
  std::string bottomRow;
  int cursorAtRead = -1;
  term->onRead = [&] {
    for (int r = 7; r <= 13; ++r) atNextRead.push_back(row(r, 19, 55));
    bottomRow = row(22, 1, 28);
    cursorAtRead = inputCursor();
  };
  turn({KeyEsc});
  EXPECT_EQ(shellState.demoRunning, 0);
  ASSERT_EQ(atNextRead.size(), 7u);
  for (const std::string& r : atNextRead) EXPECT_EQ(r, std::string(55, ' '));
  EXPECT_EQ(bottomRow, " 1| 2+3 --> 5.00000000000000");
  EXPECT_EQ(cursorAtRead, 1);
  EXPECT_STREQ(buffer, " ");
  EXPECT_EQ(term->dryReads, 0);
  EXPECT_EQ(lastFormula, 0);
}

// Both line ends (and the pair of them) end a played input line.
TEST_F(DemoTest, EitherLineEndEntersThePlayedLine) {
  const char* lineEnds[] = {"\n", "\r", "\r\n"};
  for (int i = 0; i < 3; ++i) {
    start(std::string("7*") + std::to_string(i + 1) + lineEnds[i] + End);
    turn({});
    ASSERT_EQ(lastFormula, i) << i;
    EXPECT_STREQ(FormulaTable[i].inputText.get(), ("7*" + std::to_string(i + 1)).c_str());
    EXPECT_EQ(shellState.demoRunning, 1) << i;
    buffer[0] = '\0';
    term->keys.push_back(KeyEnter);
    EXPECT_EQ(editInputLine(buffer, false), 0);  // the end marker: a blank, then the keyboard
    EXPECT_STREQ(buffer, " ");
    EXPECT_EQ(shellState.demoRunning, 0);
  }
}

TEST_F(DemoTest, MessagePromptsTakeTheirKeyFromTheScript) {
  start(std::string("fdel 7\nx") + End);
  turn({});
  ASSERT_EQ(seenMessages.size(), 1u);
  EXPECT_EQ(seenMessages[0].number, 30);
  EXPECT_EQ(term->dryReads, 0);
  EXPECT_EQ(nextDemoKey(), ' ');
}

TEST_F(DemoTest, SixthLineOfABlockWaitsForAKeyAndStandsAlone) {
  std::string script;
  for (const char* line : {"one", "two", "three", "four", "five", "six"}) script += TextLine + std::string(line) + "\n";
  start(script + "x" + End);
  recordBoxAtEachRead(5);
  term->keys = {'a', 'b'};
  EXPECT_EQ(nextDemoKey(), 'x');
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], (std::vector<std::string>{"one  ", "two  ", "three", "four ", "five "}));
  EXPECT_EQ(boxes[1], (std::vector<std::string>{"six  ", "     ", "     ", "     ", "     "}));
  EXPECT_EQ(shellState.demoRunning, 1);
  EXPECT_TRUE(term->keys.empty());
}

TEST_F(DemoTest, EscAtAFullBoxEndsTheDemonstrationAfterThisCall) {
  std::string script;
  for (int i = 1; i <= 6; ++i) script += TextLine + std::string("line ") + std::to_string(i) + "\n";
  start(script + "x" + End);
  recordBoxAtEachRead(6);
  term->keys = {KeyEsc, 'b'};
  // The call that showed the full box still plays the rest of its block and its key.
  EXPECT_EQ(nextDemoKey(), 'x');
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1][0], "line 6");
  EXPECT_EQ(shellState.demoRunning, 0);
  term->onRead = nullptr;
  term->keys = {'q'};
  EXPECT_EQ(getKey(), 'q');
}

TEST_F(DemoTest, ATextLineHoldsFiftyFourBytesWithItsLineEnd) {
  // 53 letters and X fill the 54 bytes; Y is the key that follows the text.
  start(TextLine + std::string(53, 'a') + "XY\n" + End);
  term->keys = {'k'};
  EXPECT_EQ(nextDemoKey(), 'Y');
  // The border drawn after the text covers the last column of the box.
  EXPECT_EQ(row(8, 21, 52), std::string(52, 'a'));
  EXPECT_EQ(ch(8, 73), pc::DVLine);
  EXPECT_EQ(nextDemoKey(), '\n');
  EXPECT_EQ(nextDemoKey(), ' ');
}

// Keys go no faster than one every 0.12 s, pauses wait a second from the last key, and the
// first key of a run goes at once.
TEST_F(DemoTest, KeysAndPausesArePacedFromTheLastKeyPlayed) {
  start(std::string("ab") + Pause + "c" + Pause + Pause + "d" + End);
  std::vector<std::pair<int, double>> played;
  for (int i = 0; i < 5; ++i) {
    int key = nextDemoKey();
    played.emplace_back(key, fakeTime);
  }
  std::vector<std::pair<int, double>> want = {
      {'a', 1000.0}, {'b', 1000.12}, {'c', 1001.24}, {'d', 1003.36}, {' ', 1003.36}};
  ASSERT_EQ(played.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(played[i].first, want[i].first) << i;
    EXPECT_NEAR(played[i].second, want[i].second, 1e-9) << i;
  }
  EXPECT_EQ(term->beeps, 4);
}

TEST_F(DemoTest, TimeThatPassedOrAMidnightNeedsNoFurtherWait) {
  start(std::string("abc") + Pause + "d" + End);
  EXPECT_EQ(nextDemoKey(), 'a');
  fakeTime += 5.0;  // the viewer took a while at the line
  EXPECT_EQ(nextDemoKey(), 'b');
  EXPECT_DOUBLE_EQ(fakeTime, 1005.0);
  // The time of day starts again at midnight: the key does not wait for a day, and the
  // pacing goes on from the new time.
  fakeTime = 0.5;
  EXPECT_EQ(nextDemoKey(), 'c');
  EXPECT_DOUBLE_EQ(fakeTime, 0.5);
  EXPECT_EQ(nextDemoKey(), 'd');
  EXPECT_NEAR(fakeTime, 1.62, 1e-9);
}

TEST_F(DemoTest, ScriptWithoutEndMarkerEndsAsIfItHadOne) {
  struct Case {
    std::string script;
    std::vector<int> keys;  // what successive calls return
  } cases[] = {
      {"", {' '}},
      {"7", {'7', ' '}},
      {std::string(1, TextLine) + "last words\n", {' '}},
      {std::string(1, TextLine) + "no line end", {' '}},
      {std::string("\0", 1), {' '}},  // an extended-key prefix with no scan code
  };
  for (const Case& c : cases) {
    start(c.script);
    term->keys = {'k'};
    std::vector<int> got;
    for (size_t i = 0; i < c.keys.size(); ++i) got.push_back(nextDemoKey());
    EXPECT_EQ(got, c.keys) << c.script;
    EXPECT_EQ(shellState.demoRunning, 0) << c.script;
    term->keys = {'q'};
    EXPECT_EQ(getKey(), 'q') << c.script;
  }
}

TEST_F(DemoTest, ExtendedKeysArePlayedAsNegatedScanCodes) {
  start(std::string("\0H\0;\0\x0d", 6) + End);
  EXPECT_EQ(nextDemoKey(), KeyUp);
  EXPECT_EQ(nextDemoKey(), KeyF1);
  EXPECT_EQ(nextDemoKey(), -13);  // a scan code is never read as a line end
  EXPECT_EQ(nextDemoKey(), ' ');
}

TEST_F(DemoTest, PlayedUpScrollsTheFormulaPane) {
  for (int i = 0; i < 15; ++i) putFormula(i, std::to_string(i + 1), "x", 0);
  shellState.formulaBottom = 14;
  start(std::string("\0H", 2) + End);
  turn({});
  EXPECT_EQ(shellState.formulaBottom, 13);
}

// The tour shipped in data/demo.scr plays to its end marker without provoking a message.
TEST_F(DemoTest, ShippedTourPlaysToTheEndWithoutAMessage) {
  ASSERT_EQ(startDemonstration(QVN_SOURCE_DIR "/data/demo.scr"), 1);
  int pages = 0;
  // Any key but Esc turns a page; once the tour is over, F4 ends the last edit quietly.
  term->onRead = [&] {
    if (shellState.demoRunning) ++pages;
    term->keys.push_back(shellState.demoRunning ? 'k' : KeyF4);
  };
  for (int i = 0; i < 100 && shellState.demoRunning; ++i) runTurn(buffer);
  EXPECT_EQ(shellState.demoRunning, 0);
  EXPECT_TRUE(seenMessages.empty()) << seenMessages[0].number << " " << seenMessages[0].text;
  EXPECT_EQ(term->dryReads, 0);
  EXPECT_GE(pages, 8);
  EXPECT_EQ(functionCount, 2);
  EXPECT_EQ(lastFormula, 7);
  EXPECT_EQ(shellState.paneMode, 3);  // four Esc went round the pane modes once
  const Variable* r = nullptr;
  for (const Variable& v : VariableTable)
    if (std::string(v.name.data()) == "r") r = &v;
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r->value, 1.4142135623731, 1e-9);
}
}  // namespace

namespace {

// A played graph command takes its dialog answers straight from the script: whole lines for
// the numbers and single characters for the yes/no questions.
TEST_F(DemoTest, GraphDialogReadsItsAnswersFromTheScript) {
  resetGraphSettings();
  std::string script = std::string("f(x)=x*x\rgraph\r") + "1\n" + "-2,2\n" + "yncn" + End;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(script.data(), 1, script.size(), f);
  std::fclose(f);
  typeLine(("demo " + path).c_str());
  ASSERT_EQ(shellState.demoRunning, 1);
  turn({});        // the definition
  turn({'k'});     // the graph command; its dialog waits for one real key before plotting
  EXPECT_TRUE(seenMessages.empty()) << seenMessages[0].text;
  EXPECT_EQ(graphSettings.functions[0], 1);
  EXPECT_EQ(graphSettings.functions[1], 0);
  EXPECT_EQ(graphSettings.xMin, -2);
  EXPECT_EQ(graphSettings.xMax, 2);
  turn({});
  EXPECT_EQ(shellState.demoRunning, 0) << "the end marker follows the answers";
}

}  // namespace
