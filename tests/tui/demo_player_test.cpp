// The demonstration player: scripts typing lines, text boxes and their key waits, pacing, the end of a script.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "shell/tui/data_folder.h"
#include "shell/tui/info_screens.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/keys.h"
#include "graph/graph_settings.h"
#include "tests/support/worksheet_check.h"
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

TEST_F(DemoTest, ScriptTypesALineShowsItsResultAndHandsTheKeyboardBack) {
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
  int textAttr = -1;
  term->onRead = [&] {
    for (int r = 7; r <= 13; ++r) atBoxWait.push_back(row(r, 19, 55));
    textAttr = attr(8, 21);
  };
  turn({'k'});
  ASSERT_EQ(atBoxWait.size(), 7u);
  EXPECT_EQ(static_cast<unsigned char>(atBoxWait[0][0]), pc::DTopLeft);
  EXPECT_EQ(atBoxWait[0].substr(19, 13), "Demonstration");
  EXPECT_EQ(atBoxWait[1].substr(0, 22), std::string(1, static_cast<char>(pc::DVLine)) + " Adding two numbers  ");
  EXPECT_EQ(atBoxWait[6].substr(19, 13), "Press any key");
  EXPECT_EQ(textAttr, messageAttribute());
  EXPECT_EQ(term->beeps, 0) << "played keys ring no bell";

  // At the end marker the next key is the viewer's own, read on the main screen: nothing of
  // the end stands on the input line before it.
  std::vector<std::string> atNextRead;
  std::string bottomRow;
  int cursorAtRead = -1;
  term->onRead = [&] {
    if (!atNextRead.empty()) return;
    for (int r = 7; r <= 13; ++r) atNextRead.push_back(row(r, 19, 55));
    bottomRow = row(22, 1, 28);
    cursorAtRead = inputCursor();
  };
  term->keys = {'x', KeyF4};
  turn({});
  EXPECT_EQ(shellState.demoRunning, 0);
  ASSERT_EQ(atNextRead.size(), 7u);
  for (const std::string& r : atNextRead) EXPECT_EQ(r, std::string(55, ' '));
  EXPECT_EQ(bottomRow, " 1| 2+3 --> 5.00000000000000");
  EXPECT_EQ(cursorAtRead, 0);
  EXPECT_STREQ(buffer, "x");
  EXPECT_EQ(term->dryReads, 0);
  EXPECT_EQ(lastFormula, 0);
}

// Once its key is pressed, the box leaves the screen before the script types on: the panes it
// covered and the input line with its cursor are seen again.
TEST_F(DemoTest, AnsweredBoxIsTakenOffTheScreen) {
  for (int i = 0; i < 22; ++i) putFormula(i, std::string(20, '.') + "formula number " + num(i + 1), "1", -2);
  shellState.formulaBottom = 21;
  rebuildFormulaPane();
  refreshPanes(0, 0);
  std::vector<std::string> before;
  for (int r = 7; r <= 13; ++r) before.push_back(row(r, 19, 55));
  ASSERT_NE(before[3].find("formula number 10"), std::string::npos) << before[3];
  start(std::string("ab") + TextLine + "First box\n" + "7" + End);
  EXPECT_EQ(nextDemoKey(), 'a');
  EXPECT_EQ(nextDemoKey(), 'b');
  term->onRead = [&] { boxes.push_back(boxRows(9)); };
  term->keys = {'k'};
  EXPECT_EQ(nextDemoKey(), '7');
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0][0], "First box");
  for (int r = 7; r <= 13; ++r) EXPECT_EQ(row(r, 19, 55), before[static_cast<size_t>(r - 7)]) << "row " << r;
  EXPECT_EQ(term->cursorRow(), 23);
  EXPECT_EQ(term->cursorCol(), 5);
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
    EXPECT_EQ(editInputLine(buffer, false), KeyEnter);  // the end marker, then the keyboard
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(shellState.demoRunning, 0);
  }
}

TEST_F(DemoTest, MessagePromptsTakeTheirKeyFromTheScript) {
  start(std::string("fdel 7\nx") + End);
  turn({});
  ASSERT_EQ(seenMessages.size(), 1u);
  EXPECT_EQ(seenMessages[0].number, 30);
  EXPECT_EQ(term->dryReads, 0);
  term->keys = {'q'};
  EXPECT_EQ(nextDemoKey(), 'q');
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

// Esc at any box, full or not, ends the demonstration there: nothing more of the script is
// shown or played, the box goes, and the call returns the viewer's next key.
TEST_F(DemoTest, EscAtAnyBoxEndsTheDemonstrationAtOnce) {
  struct Case {
    int lines;           // in the block
    size_t boxesShown;   // before Esc ended it
  } cases[] = {{6, 1}, {2, 1}, {5, 1}};
  for (const Case& c : cases) {
    std::string script;
    for (int i = 1; i <= c.lines; ++i) script += TextLine + std::string("line ") + std::to_string(i) + "\n";
    start(script + "2+3\r" + End);
    boxes.clear();
    recordBoxAtEachRead(6);
    term->keys = {KeyEsc, 'b'};
    EXPECT_EQ(nextDemoKey(), 'b') << c.lines << " lines: no key of the script after Esc";
    EXPECT_EQ(boxes.size(), c.boxesShown + 1) << c.lines;  // the last read is the keyboard's
    EXPECT_EQ(boxes.back()[0], std::string(6, ' ')) << c.lines << " lines: the box is gone";
    EXPECT_EQ(shellState.demoRunning, 0);
    term->onRead = nullptr;
    term->keys = {'q'};
    EXPECT_EQ(getKey(), 'q');
  }
}

// Keys pressed while the script plays are dropped when a box or the end waits for a key, so
// that none of them answers a box that was never seen.
TEST_F(DemoTest, KeysTypedDuringPlaybackAnswerNoBox) {
  start(std::string("7") + TextLine + "Look here\n" + "8" + End);
  EXPECT_EQ(nextDemoKey(), '7');
  recordBoxAtEachRead(9);
  term->typedAhead = {'x', KeyEsc};
  term->keys = {'k'};
  EXPECT_EQ(nextDemoKey(), '8');
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0][0], "Look here");
  EXPECT_TRUE(term->typedAhead.empty());
  EXPECT_EQ(shellState.demoRunning, 1);
  term->typedAhead = {'y'};
  term->keys = {'q'};
  EXPECT_EQ(nextDemoKey(), 'q');
  EXPECT_EQ(shellState.demoRunning, 0);
}

TEST_F(DemoTest, ATextLineHoldsFiftyFourBytesWithItsLineEnd) {
  // 53 letters and X fill the 54 bytes; Y is the key that follows the text.
  start(TextLine + std::string(53, 'a') + "XY\n" + End);
  term->keys = {'k'};
  std::string text;
  unsigned char border = 0;
  term->onRead = [&] {
    text = row(8, 21, 52);
    border = ch(8, 73);
  };
  EXPECT_EQ(nextDemoKey(), 'Y');
  term->onRead = nullptr;
  // The border drawn after the text covers the last column of the box.
  EXPECT_EQ(text, std::string(52, 'a'));
  EXPECT_EQ(border, pc::DVLine);
  EXPECT_EQ(nextDemoKey(), '\n');
  term->keys = {'q'};
  EXPECT_EQ(nextDemoKey(), 'q');
}

// Keys go no faster than one every 0.12 s, pauses wait a second from the last key, and the
// first key of a run goes at once.
TEST_F(DemoTest, KeysAndPausesArePacedFromTheLastKeyPlayed) {
  start(std::string("ab") + Pause + "c" + Pause + Pause + "d" + End);
  term->keys = {'z'};
  std::vector<std::pair<int, double>> played;
  for (int i = 0; i < 5; ++i) {
    int key = nextDemoKey();
    played.emplace_back(key, fakeTime);
  }
  std::vector<std::pair<int, double>> want = {
      {'a', 1000.0}, {'b', 1000.12}, {'c', 1001.24}, {'d', 1003.36}, {'z', 1003.36}};
  ASSERT_EQ(played.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(played[i].first, want[i].first) << i;
    EXPECT_NEAR(played[i].second, want[i].second, 1e-9) << i;
  }
  EXPECT_EQ(term->beeps, 0);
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
    std::vector<int> keys;  // what successive calls return; 'q' is the keyboard's after the end
  } cases[] = {
      {"", {'q'}},
      {"7", {'7', 'q'}},
      {std::string(1, TextLine) + "last words\n", {'q'}},
      {std::string(1, TextLine) + "no line end", {'q'}},
      {std::string("\0", 1), {'q'}},  // an extended-key prefix with no scan code
  };
  for (const Case& c : cases) {
    start(c.script);
    term->keys = {'q'};
    if (c.script[0] == TextLine) term->keys.push_front('k');  // the box's key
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
  term->keys = {'q'};
  EXPECT_EQ(nextDemoKey(), 'q');
}

TEST_F(DemoTest, PlayedUpScrollsTheFormulaPane) {
  for (int i = 0; i < 15; ++i) putFormula(i, std::to_string(i + 1), "x", 0);
  shellState.formulaBottom = 14;
  start(std::string("\0H", 2) + End);
  turn({});
  EXPECT_EQ(shellState.formulaBottom, 13);
}

// Whether the demonstration box stands on the screen waiting for its key.
bool boxWaits(const HeadlessScreen& s) { return s.text(13, 38, 13) == "Press any key"; }

// Answers the tour's keys: Esc at box `stopAt` (never, for 0), any other key at the other boxes,
// and F4 once the tour is over; `seen` counts the boxes met.
void escAtBox(HeadlessScreen& term, int stopAt, int& seen) {
  term.onRead = [&term, stopAt, &seen] {
    if (shellState.demoRunning && boxWaits(term)) {
      ++seen;
      term.keys.push_back(seen == stopAt ? KeyEsc : 'k');
    } else {
      term.keys.push_back(shellState.demoRunning ? 'k' : KeyF4);
    }
  };
}

// The tour shipped in data/demo.scr plays to its end marker without provoking a message.
TEST_F(DemoTest, ShippedTourPlaysToTheEndWithoutAMessage) {
  resetGraphSettings();
  ASSERT_EQ(startDemonstration(QVN_SOURCE_DIR "/data/demo.scr"), 1);
  int pages = 0;
  // Any key but Esc turns a page; once the tour is over, F4 ends the last edit quietly.
  term->onRead = [&] {
    if (shellState.demoRunning && boxWaits(*term)) ++pages;
    term->keys.push_back(shellState.demoRunning ? 'k' : KeyF4);
  };
  for (int i = 0; i < 100 && shellState.demoRunning; ++i) runTurn(buffer);
  EXPECT_EQ(shellState.demoRunning, 0);
  EXPECT_TRUE(seenMessages.empty()) << seenMessages[0].number << " " << seenMessages[0].text;
  EXPECT_EQ(term->dryReads, 0);
  EXPECT_GE(pages, 10);
  EXPECT_EQ(term->beeps, 0);
  EXPECT_EQ(functionCount, 2);
  EXPECT_EQ(lastFormula, 7);
  EXPECT_STREQ(buffer, "") << "the end of the tour leaves the input line as it was";
  // The tour plotted function 1 from -2 to 2.
  EXPECT_EQ(graphSettings.functions[0], 1);
  EXPECT_EQ(graphSettings.functions[1], 0);
  EXPECT_EQ(graphSettings.xMin, -2);
  EXPECT_EQ(graphSettings.xMax, 2);
  EXPECT_EQ(shellState.paneMode, 3);  // four Esc went round the pane modes once
  const Variable* r = nullptr;
  for (const Variable& v : VariableTable)
    if (std::string(v.name.data()) == "r") r = &v;
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r->value, 1.4142135623731, 1e-9);
}

// Esc at any box of the shipped tour ends it there: nothing of the script is typed after it
// and the input line is empty.
TEST_F(DemoTest, ShippedTourStopsAtEveryBox) {
  int boxCount = 0;
  for (int stopAt = 1;; ++stopAt) {
    SCOPED_TRACE("Esc at box " + num(stopAt));
    TearDown();
    SetUp();
    ASSERT_EQ(startDemonstration(QVN_SOURCE_DIR "/data/demo.scr"), 1);
    int seen = 0;
    escAtBox(*term, stopAt, seen);
    int lastBefore = -2;
    for (int i = 0; i < 100 && shellState.demoRunning; ++i) {
      lastBefore = lastFormula;
      runTurn(buffer);
    }
    ASSERT_EQ(shellState.demoRunning, 0);
    if (seen < stopAt) break;  // the tour has fewer boxes: it ran to its end
    ++boxCount;
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(lastFormula, lastBefore) << "no line was entered in the turn that Esc ended";
    EXPECT_TRUE(seenMessages.empty()) << seenMessages[0].text;
  }
  EXPECT_GE(boxCount, 10);
}

// "demo" alone plays the shipped tour on a worksheet of its own. At its end, and after Esc at
// any of its boxes, the user's worksheet (a function 1 and a sq of its own among it), options,
// pane mode and graph settings are as they were; no message of the tour's is shown.
TEST_F(DemoTest, TheGuidedTourGivesTheUsersWorksheetBack) {
  namespace fs = std::filesystem;
  fs::path before = fs::current_path();
  fs::current_path(::testing::TempDir());  // no demo.scr here: the shipped one is played
  setInstalledDataFolder(QVN_SOURCE_DIR "/data");
  for (int stopAt = 0;; ++stopAt) {
    SCOPED_TRACE(stopAt == 0 ? std::string("to the end") : "Esc at box " + num(stopAt));
    TearDown();
    SetUp();
    setInstalledDataFolder(QVN_SOURCE_DIR "/data");
    for (const char* line : {"f(x) = x+1", "sq(x) = 3", "a = f(2)", "b = a*sq(0)", "fix 2", "rate = 7"})
      typeLine(line);
    turn({KeyEsc});  // both panes -> none
    graphSettings.functions[0] = 2;
    graphSettings.xMin = -5;
    graphSettings.xMax = 5;
    turn({KeyF4});
    const std::string sheet = worksheet_check::fullState(false);
    const GraphSettings graph = graphSettings;
    ASSERT_TRUE(seenMessages.empty());
    typeLine("demo");
    ASSERT_EQ(shellState.demoRunning, 1);
    EXPECT_EQ(lastFormula, -1) << "the tour starts on an empty worksheet";
    int seen = 0;
    escAtBox(*term, stopAt, seen);
    for (int i = 0; i < 100 && shellState.demoRunning; ++i) runTurn(buffer);
    ASSERT_EQ(shellState.demoRunning, 0);
    turn({});  // the turn that gives the worksheet back, then an F4 that does nothing
    term->onRead = nullptr;
    EXPECT_TRUE(seenMessages.empty()) << seenMessages[0].number << " " << seenMessages[0].text;
    EXPECT_EQ(worksheet_check::fullState(false), sheet);
    EXPECT_EQ(std::memcmp(&graphSettings, &graph, sizeof graph), 0);
    EXPECT_STREQ(buffer, "");
    // What the user types next runs on the user's worksheet, in its format.
    typeLine("c = b+1");
    ASSERT_TRUE(FormulaTable[lastFormula].resultText);
    EXPECT_STREQ(FormulaTable[lastFormula].resultText.get(), "c=10.00");
    if (stopAt > 0 && seen < stopAt) break;  // fewer boxes than that: it ran to its end
  }
  setInstalledDataFolder(nullptr);
  fs::current_path(before);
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
  // The graph command; its dialog waits for one real key before plotting, one pressed then
  // and not one typed while the script played.
  term->typedAhead = {'x'};
  turn({'k'});
  EXPECT_TRUE(term->keys.empty());
  EXPECT_TRUE(term->typedAhead.empty());
  EXPECT_TRUE(seenMessages.empty()) << seenMessages[0].text;
  EXPECT_EQ(graphSettings.functions[0], 1);
  EXPECT_EQ(graphSettings.functions[1], 0);
  EXPECT_EQ(graphSettings.xMin, -2);
  EXPECT_EQ(graphSettings.xMax, 2);
  turn({});
  EXPECT_EQ(shellState.demoRunning, 0) << "the end marker follows the answers";
}

}  // namespace

namespace {

// demo finds its script in the working folder first, then in the installed data folder, as
// the help viewer finds its file; a name with a folder in it is looked for only there.
TEST_F(DemoTest, ScriptIsLookedForInTheWorkingThenTheInstalledDataFolder) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(::testing::TempDir()) / ("qvn_demo_folders_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "work");
  fs::create_directories(root / "installed");
  auto write = [](const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; };
  write(root / "installed" / "demo.scr", std::string("7") + End);
  write(root / "installed" / "tour2.scr", std::string("8") + End);
  write(root / "installed" / "quorvanx.hlp", "help from the installed folder\n");
  write(root / "work" / "mine.scr", std::string("9") + End);
  write(root / "installed" / "mine.scr", std::string("0") + End);
  fs::path before = fs::current_path();
  fs::current_path(root / "work");
  setInstalledDataFolder((root / "installed").string().c_str());

  struct Case {
    std::string line;
    int firstKey;  // 0: the script is not found
  } cases[] = {
      {"demo", '7'},
      {"demo tour2.scr", '8'},
      {"demo mine.scr", '9'},  // the working folder comes first
      {"demo ./tour2.scr", 0},
      {"demo nothere.scr", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    seenMessages.clear();
    buffer[0] = '\0';
    term->pushText(c.line.c_str());
    term->keys.push_back(KeyEnter);
    if (c.firstKey == 0) term->keys.push_back(' ');  // answers message 75
    runTurn(buffer);
    if (c.firstKey == 0) {
      ASSERT_EQ(seenMessages.size(), 1u);
      EXPECT_EQ(seenMessages[0].number, 75);
      EXPECT_EQ(shellState.demoRunning, 0);
      continue;
    }
    EXPECT_TRUE(seenMessages.empty()) << seenMessages[0].number << " " << seenMessages[0].text;
    ASSERT_EQ(shellState.demoRunning, 1);
    EXPECT_EQ(nextDemoKey(), c.firstKey);
    term->keys = {'q'};
    // The tour ends without taking a key of the viewer's: its worksheet goes at the next turn.
    EXPECT_EQ(nextDemoKey(), c.line == "demo" ? KeyNone : 'q');
    term->keys.clear();
  }

  // The help viewer finds its file the same way.
  seenMessages.clear();
  std::string helpRow;
  term->onRead = [&] { helpRow = row(1, 5, 30); };
  term->keys = {' '};
  showHelp();
  term->onRead = nullptr;
  EXPECT_TRUE(seenMessages.empty());
  EXPECT_EQ(helpRow, "help from the installed folder");

  setInstalledDataFolder(nullptr);
  fs::current_path(before);
  fs::remove_all(root);
}

}  // namespace
