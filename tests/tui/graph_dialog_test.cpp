// The graph set-up dialog: prompts, the function list and its checks, the X and Y answers.
#include <array>
#include <cstring>

#include "graph_fixture.h"

namespace {
class GraphDialogTest : public GraphTest {
 protected:
  // The dialog window's rows as they stood at every key read.
  std::vector<std::array<std::string, 10>> snapshots;
  int titleAttribute = -1;
  void watchDialog() {
    term->onRead = [this] {
      if (titleAttribute < 0 && term->text(7, 19 + 22, 11) == "Graph Setup") titleAttribute = term->at(7, 19 + 30).attr;
      std::array<std::string, 10> rows;
      for (int r = 0; r < 10; ++r) rows[r] = term->text(7 + r, 19, 60);
      snapshots.push_back(rows);
    };
  }
  bool anySnapshotHas(int r, const std::string& text) const {
    for (const auto& s : snapshots)
      if (s[r].compare(2, text.size(), text) == 0) return true;
    return false;
  }
  std::array<int, 4> functions() const {
    return {graphSettings.functions[0], graphSettings.functions[1], graphSettings.functions[2],
            graphSettings.functions[3]};
  }
};

TEST_F(GraphDialogTest, FirstGraphShowsZerosAsksAgainForEqualEndsAndRebuildsTheScreen) {
  enter({"f(x)=x*x", "1+1"});
  watchDialog();
  // An empty X answer keeps 0 and 0: message 15 (answered with a blank), then asked again.
  graph("1\r\r 10,-10\ryyyn");
  // The first key read with the dialog on screen.
  const std::array<std::string, 10>* shown = nullptr;
  for (const auto& s : snapshots)
    if (!shown && s[0].compare(22, 11, "Graph Setup") == 0) shown = &s;
  ASSERT_NE(shown, nullptr);
  const auto& first = *shown;
  EXPECT_EQ(first[0].substr(22, 11), "Graph Setup");
  EXPECT_EQ(first[1].substr(2, 35), "Separate all numbers with commas---");
  EXPECT_EQ(first[2].substr(2, 30), "Functions (4 max): [0,0,0,0]: ");
  EXPECT_EQ(static_cast<unsigned char>(first[0][0]), pc::DTopLeft);
  EXPECT_EQ(static_cast<unsigned char>(first[5][0]), pc::DVLine);
  EXPECT_EQ(titleAttribute, messageAttribute());
  EXPECT_TRUE(anySnapshotHas(3, "X range [0.000000,0.000000]: "));
  EXPECT_TRUE(anySnapshotHas(4, "Automatic Y range ([y] or n)?: y"));
  EXPECT_TRUE(anySnapshotHas(5, "Square X and Y intervals? (y or [n])?: y"));
  EXPECT_TRUE(anySnapshotHas(6, "Color ([y] or n)?: y"));
  EXPECT_TRUE(anySnapshotHas(7, "Grid (<h>oriz, <v>ert, <b>oth or [n]one)?: "));
  EXPECT_EQ(messageNumbers(), std::vector<int>{15});
  EXPECT_EQ(graphSettings.xMin, -10);
  EXPECT_EQ(graphSettings.xMax, 10);
  EXPECT_EQ(functions(), (std::array<int, 4>{1, 0, 0, 0}));
  ASSERT_FALSE(surface.calls.empty()) << "the plot ran";
  EXPECT_EQ(shellState.inputState, Normal);

  // The next graph remembers both answers; "5" changes only the low end.
  snapshots.clear();
  graph("\r5\ryyyn");
  EXPECT_TRUE(anySnapshotHas(2, "Functions (4 max): [1,0,0,0]: "));
  EXPECT_TRUE(anySnapshotHas(3, "X range [-10.000000,10.000000]: 5"));
  EXPECT_EQ(graphSettings.xMin, 5);
  EXPECT_EQ(graphSettings.xMax, 10);

  // The text screen is built afresh: frame, formula pane and function pane, no dialog left.
  term->onRead = nullptr;
  refreshPanes(0, 0);
  EXPECT_EQ(row(0, 1, 13), "Quorvane Plus");
  EXPECT_EQ(row(2, 2, 11), " 1:f(x)=x*x");
  EXPECT_EQ(row(22, 1, 30), " 1| 1+1 --> 2.00000000000000  ");
  for (int r = 9; r <= 14; ++r) EXPECT_EQ(row(r).find("X range"), std::string::npos) << r;
}

TEST_F(GraphDialogTest, FunctionAnswersReplaceTheFirstEntriesAndClearTheRest) {
  enter({"a(x)=x", "b(x)=2*x", "c(x)=3*x", "d(x)=4*x"});
  struct Case {
    const char* answer;
    std::array<int, 4> list;
  };
  const Case cases[] = {
      {"3", {3, 0, 0, 0}},
      {"1,2,3,4,5", {1, 2, 3, 4}},
      {"0,3", {0, 3, 0, 0}},
      {"4,,2", {4, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    setFunctions(1, 2, 3, 4);
    graph(joined({c.answer, "\r-1,1\ryyyn"}).c_str());
    EXPECT_EQ(functions(), c.list) << c.answer;
    EXPECT_TRUE(seenMessages.empty()) << c.answer;
  }
}

// A refused list gives one message for each bad entry, and message 14 only when it names no
// function at all; then the question comes again with the list it had before.
TEST_F(GraphDialogTest, RefusedListsGiveTheirMessagesAndAreAskedForAgainWithTheOldList) {
  enter({"g(x,y)=x+y", "f(x)=x", "h()=3"});
  struct Case {
    const char* answer;
    std::vector<int> numbers;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"1,7,2", {13, 12}, {"Error: Function <g> has more than 1 variable.", "Error: Function not found."}},
      {"3", {13}, {"Error: Function <h> has more than 1 variable."}},
      {"0", {14}, {"Error: No functions defined."}},
      {"201,-1", {12, 12}, {"Error: Function not found.", "Error: Function not found."}},
      {"2,201", {12}, {"Error: Function not found."}},
  };
  for (const Case& c : cases) {
    seenMessages.clear();
    surface.calls.clear();
    snapshots.clear();
    setFunctions(2, 0, 0, 2);
    watchDialog();
    // Each message takes a key; the list is asked for again, and answered with Esc.
    graph(joined({c.answer, "\r", std::string(c.numbers.size(), ' '), "\x1b"}).c_str());
    EXPECT_EQ(messageNumbers(), c.numbers) << c.answer;
    for (size_t i = 0; i < c.texts.size() && i < seenMessages.size(); ++i)
      EXPECT_EQ(seenMessages[i].text, c.texts[i]) << c.answer;
    ASSERT_FALSE(snapshots.empty());
    EXPECT_EQ(snapshots.back()[2].substr(2, 30), "Functions (4 max): [2,0,0,2]: ") << c.answer;
    EXPECT_EQ(graphSettings.functions[0], 2) << "a refused list is not kept, " << c.answer;
    EXPECT_EQ(graphSettings.functions[1], 0) << c.answer;
    EXPECT_TRUE(surface.calls.empty()) << c.answer;
  }
  // A refused X range is not kept either: asked again with the ends it had.
  seenMessages.clear();
  snapshots.clear();
  setRanges(-1, 1);
  graph("2\r3,3\r -5,5\ryyyn");
  EXPECT_EQ(messageNumbers(), std::vector<int>{15});
  ASSERT_FALSE(snapshots.empty());
  int asked = 0;
  for (const auto& shot : snapshots) asked += shot[3].compare(2, 30, "X range [-1.000000,1.000000]: ") == 0;
  EXPECT_GE(asked, 2) << "before and after the refused answer";
  EXPECT_EQ(graphSettings.xMin, -5);
  // The screen was rebuilt after the dialog.
  refreshPanes(0, 0);
  EXPECT_EQ(row(0, 1, 13), "Quorvane Plus");
  EXPECT_EQ(row(22, 1, 20), std::string(20, ' '));
}

// Esc at any question leaves the dialog: no graph, no message, the settings as they were.
TEST_F(GraphDialogTest, EscLeavesTheDialogAtEveryQuestionWithTheSettingsUnchanged) {
  enter({"f(x)=x", "g(x)=2*x"});
  const char* answers[] = {
      "\x1b",                // the function list
      "2,1\x1b",             // while typing it
      "2\r\x1b",             // the X range
      "2\r5,6\r\x1b",        // automatic Y
      "2\r5,6\rn7,8\x1b",    // the manual Y range
      "2\r5,6\ry\x1b",       // square scales
      "2\r5,6\ryn\x1b",      // colour
      "2\r5,6\rn7,8\ry\x1b", // grid, after a manual Y range
      "2\r3,3\r \x1b",       // the X range asked again after a refusal
  };
  for (const char* a : answers) {
    seenMessages.clear();
    surface.calls.clear();
    buffer[0] = '\0';
    shellState.inputState = Normal;
    setFunctions(1, 0, 0, 0);
    setRanges(-1, 1, -2, 2);
    graph(a);
    EXPECT_EQ(graphSettings.functions[0], 1) << a;
    EXPECT_EQ(graphSettings.xMin, -1) << a;
    EXPECT_EQ(graphSettings.xMax, 1) << a;
    EXPECT_EQ(graphSettings.yMin, -2) << a;
    EXPECT_EQ(graphSettings.yMax, 2) << a;
    EXPECT_TRUE(surface.calls.empty()) << "no graph, " << a;
    EXPECT_EQ(shellState.inputState, Normal) << a;
    EXPECT_TRUE(term->keys.empty()) << "every key was read, " << a;
  }
  EXPECT_EQ(messageNumbers(), std::vector<int>{15}) << "only the refusal of the last case";
}

TEST_F(GraphDialogTest, ManualYAnswersAreTakenAsTyped) {
  enter({"f(x)=x"});
  struct Case {
    const char* answer;
    double yMin, yMax;
  };
  const Case cases[] = {{"5,5", 5, 5}, {"5,-5", 5, -5}, {"7", 7, -5}, {"", 7, -5}};
  for (const Case& c : cases) {
    surface.calls.clear();
    graph(joined({"1\r-1,1\rn", c.answer, "\ryn"}).c_str());
    EXPECT_EQ(graphSettings.yMin, c.yMin) << c.answer;
    EXPECT_EQ(graphSettings.yMax, c.yMax) << c.answer;
    // The picture still gets a Y extent, upright.
    auto windows = pictureWindows();
    ASSERT_EQ(windows.size(), 1u) << c.answer;
    EXPECT_GT(windows[0][1], 0) << c.answer;
  }
}

TEST_F(GraphDialogTest, KeyAnswersAreCaseSensitiveAndLineInputEdits) {
  enter({"f(x)=x"});
  // Backspace takes back the typed 9; upper-case N is not "n": automatic range, colour drawing.
  graph("1\r-2,39\b\rNnNB");
  EXPECT_EQ(graphSettings.xMin, -2);
  EXPECT_EQ(graphSettings.xMax, 3);
  auto windows = pictureWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0][1], 5) << "automatic range of x over -2 ... 3";
  auto colours = surface.callsOf(SurfaceOp::SetColours);
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(colours[0].args[0], settings.clrformf) << "N still means colour";
  for (const SurfaceCall& c : surface.callsOf(SurfaceOp::DrawLine))
    EXPECT_NE(c.dash, 0xC0C0) << "upper-case B draws no grid";
}
}  // namespace

namespace {
TEST_F(GraphDialogTest, VeryWideRangesShowShortPromptsAndTheTypedTextStaysInTheWindow) {
  enter({"f(x)=x"});
  struct Case {
    double x0, x1;
    const char* prompt;
  };
  const Case cases[] = {
      {-1e14, 1e14, "X range [-1e+14,1e+14]: "},
      {-1.5e300, 1e300, "X range [-1.5e+300,1e+300]: "},
      {-12345.5, 765432.25, "X range [-12345.500000,765432.250000]: "},
      {-1234567.5, 765432.25, "X range [-1.23457e+06,765432]: "},
  };
  for (const Case& c : cases) {
    setRanges(c.x0, c.x1);
    snapshots.clear();
    watchDialog();
    // A long answer: its end stays in view before the right frame line.
    graph("1\r-2,2000000000000000000000000000000000000000000000\ryyyn");
    EXPECT_TRUE(anySnapshotHas(3, c.prompt)) << c.prompt;
    bool endShown = false;
    for (const auto& s : snapshots) {
      if (s[3].compare(2, std::strlen(c.prompt), c.prompt) != 0) continue;
      EXPECT_EQ(static_cast<unsigned char>(s[3][59]), pc::DVLine) << c.prompt;
      if (s[3].find("0000000000 ") != std::string::npos) endShown = true;
    }
    EXPECT_TRUE(endShown) << c.prompt;
    EXPECT_EQ(graphSettings.xMax, 2e45);
  }
  // Zoomed out until the %lf form no longer fits: the dialog still asks in view.
  setRanges(-1, 1);
  for (int k = 0; k < 60; ++k) surface.keys.push_back(k % 2 ? 'Z' : ' ');
  graph("1\r\ryyyn");
  EXPECT_GT(graphSettings.xMax, 1e8);
  snapshots.clear();
  graph("1\r\ryyyn");
  EXPECT_TRUE(anySnapshotHas(3, "X range [-1.07374e+09,1.07374e+09]: ")) << graphSettings.xMax;
}

TEST_F(GraphDialogTest, RangesThatAreNotFiniteAreAskedForAgainAndForgotten) {
  enter({"f(x)=x"});
  const char* refused[] = {"nan,1", "inf,1", "1,-inf", "-1e308,1e308", "1e309"};
  for (const char* answer : refused) {
    setRanges(-3, 3);
    seenMessages.clear();
    snapshots.clear();
    watchDialog();
    graph(joined({"1\r", answer, "\r -1,1\ryyyn"}).c_str());
    ASSERT_EQ(messageNumbers(), std::vector<int>{16}) << answer;
    EXPECT_EQ(seenMessages[0].text, "ERROR: values and their range must be finite.");
    EXPECT_TRUE(anySnapshotHas(3, "X range [-3.000000,3.000000]: ")) << "asked again with the old ends, " << answer;
    EXPECT_EQ(graphSettings.xMin, -1) << answer;
    EXPECT_EQ(graphSettings.xMax, 1) << answer;
  }
  // The manual Y range: the same check, while equal ends stay allowed.
  seenMessages.clear();
  setRanges(-1, 1, 0, 2);
  graph("1\r\rnnan,3\r 4,4\ryn");
  EXPECT_EQ(messageNumbers(), std::vector<int>{16});
  EXPECT_EQ(graphSettings.yMin, 4);
  EXPECT_EQ(graphSettings.yMax, 4);
}

// Numbers too large for an entry are kept at the end of its range, never wrapped onto a
// function that exists (65537 would wrap to 1).
TEST_F(GraphDialogTest, NumbersBeyondTheFunctionTableNameNoFunction) {
  enter({"f(x)=x"});
  for (const char* answer : {"65537", "-65535", "99999999999999999999999", "201"}) {
    seenMessages.clear();
    surface.calls.clear();
    graph(joined({answer, "\r \x1b"}).c_str());
    EXPECT_EQ(messageNumbers(), (std::vector<int>{12})) << answer;
    EXPECT_TRUE(surface.calls.empty()) << answer;
  }
}
}  // namespace
