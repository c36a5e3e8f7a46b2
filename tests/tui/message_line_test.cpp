// The message line fits a message to its width by shortening what it shows: values in their
// middle, then the text at its end; the number and the key prompt always stay whole.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "eval/evaluator.h"
#include "shell/tui/info_screens.h"
#include "shell/tui/relayout.h"
#include "shell/tui/screen_geometry.h"
#include "store/internal_functions.h"
#include "tui_fixture.h"

namespace {

const std::string Ellipsis = "\u2026";
const std::string Prompt = " <Press any key>";

// A fitted line as the screen reads it back: its ellipsis bytes as "…".
std::string readable(const std::string& fitted) {
  std::string out;
  for (char c : fitted) out += c == FittedEllipsis ? Ellipsis : std::string(1, c);
  return out;
}

// The cells a line read back takes: "…" is one cell.
size_t cellsOf(const std::string& shown) {
  size_t cells = 0;
  for (size_t i = 0; i < shown.size(); ++i, ++cells)
    if (shown.compare(i, Ellipsis.size(), Ellipsis) == 0) i += Ellipsis.size() - 1;
  return cells;
}

MessageValues valuesAt(std::initializer_list<ValueSpan> spans) {
  MessageValues v;
  for (ValueSpan s : spans) v.spans[static_cast<size_t>(v.count++)] = s;
  return v;
}

TEST(MessageFitTest, ValuesShortenInTheirMiddleThenTheTextAtItsEnd) {
  const std::string path = "worksheets/loan-calculations-2026/monthly-payments-draft.dat";  // 60 characters
  const std::string missing = "Error: File '" + path + "' not found.";
  const int pathAt = 13;
  const std::string a = std::string(20, 'a') + std::string(20, 'A');
  const std::string b = std::string(20, 'b') + std::string(20, 'B');
  struct Case {
    const char* what;
    int number, formula;
    std::string text;
    MessageValues values;
    int width;
    std::string expected;
  };
  const Case cases[] = {
      {"a message that fits is shown whole", 30, 1, "No action: function '7' not found.", {}, 78,
       "[030:01] No action: function '7' not found." + Prompt},
      {"a long file name loses its middle, the end kept a cell longer", 518, 1, missing,
       valuesAt({{pathAt, pathAt + 60}}), 78,
       "[518:01] Error: File 'worksheets/lo" + Ellipsis + "ents-draft.dat' not found." + Prompt},
      {"a wider line shows the whole text", 518, 1, missing, valuesAt({{pathAt, pathAt + 60}}), 118,
       "[518:01] " + missing + Prompt},
      {"two long values are shortened to the same length", 566, 1, "Picture not " + a + ": " + b,
       valuesAt({{12, 52}, {54, 94}}), 78,
       "[566:01] Picture not aaaaaaaaa" + Ellipsis + "AAAAAAAAA: bbbbbbbbb" + Ellipsis + "BBBBBBBBB" + Prompt},
      {"a text without values is cut at its end", 500, 1, std::string(100, 'w'), {}, 78,
       "[500:01] " + std::string(52, 'w') + Ellipsis + Prompt},
      {"a value keeps twelve cells, then the text is cut", 500, 1, std::string(20, 'v') + std::string(60, 'x'),
       valuesAt({{0, 20}}), 78,
       "[500:01] vvvvv" + Ellipsis + "vvvvvv" + std::string(40, 'x') + Ellipsis + Prompt},
      {"a name of ten characters stays whole; the text is cut", 110, 200,
       "Evaluation halted: custom function 'abcdefghij' not resolved.", valuesAt({{36, 46}}), 78,
       "[110:200] Evaluation halted: custom function 'abcdefghij' not" + Ellipsis + Prompt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string shown = readable(fitMessageLine(c.number, c.formula, c.text, c.values, c.width));
    EXPECT_EQ(shown, c.expected);
    EXPECT_LE(cellsOf(shown), static_cast<size_t>(c.width));
  }
}

// A file name of 196 characters, the most that "get " leaves of a 200-character line.
const std::string FileName = "/home/someone/" + std::string(170, 'd') + "/a.dat" + "666666";
// Names of variables and functions have at most 10 characters.
const std::string Name(MaxNameLen, 'n');

struct Value {
  bool isText;
  std::string text;
  int number;
};
Value text(const std::string& s) { return {true, s, 0}; }
Value whole(int n) { return {false, "", n}; }

// The longest internal function name and the largest argument count of the table.
Value longestInternalName() {
  std::string longest;
  for (const InternalFunction& f : InternalFunctionTable)
    if (std::strlen(f.name) > longest.size()) longest = f.name;
  return text(longest);
}
Value largestInternalCount() {
  int most = 0;
  for (int i = 1; i <= InternalFunctionCount; ++i) most = std::max(most, internalArgCount(i));
  return whole(most);
}

// The longest values message `entry` is shown with: a text is a file name and a whole number
// has all the digits of an int, unless the message is known to get less.
std::vector<Value> longestValues(const MessageEntry& entry) {
  switch (entry.number) {
    case 13: case 40: case 50: case 60: case 70: case 110: case 130: case 140: case 145:
    case 150: case 180: case 184: case 190: case 240:
      return {text(Name)};
    case 90: return {text(Name), whole(MaxParams)};
    case 100: return {longestInternalName(), largestInternalCount()};
    case 115: return {whole(MaxCallDepth)};
    case 165: return {text("(")};  // the token after a value: "(" or "!"
    case 116: return {whole(MaxBodyEvaluations)};
    case 500: return {text(std::string(80, 's'))};  // a status line, formatted into 80 characters
    case 566: return {text("created"), text(FileName)};
    default: break;
  }
  std::vector<Value> values;
  for (const char* p = entry.text; (p = std::strchr(p, '%')) != nullptr; p += 2) {
    if (p[1] == 's') values.push_back(text(FileName));
    if (p[1] == 'd') values.push_back(whole(INT_MIN));
  }
  return values;
}

// The conversions of a format, "s" and "d" in order.
std::string conversions(const char* format) {
  std::string kinds;
  for (const char* p = format; (p = std::strchr(p, '%')) != nullptr; p += 2) kinds += p[1];
  return kinds;
}

class MessageLineTest : public TuiTest {
 protected:
  // Shows message `id` with `v` on the message line; returns the line as the key wait saw it.
  std::string shownLine(Msg id, const std::vector<Value>& v) {
    std::string line;
    term->onRead = [&] { line = row(geometry.messageRow, 1, geometry.messageCols); };
    term->keys = {' '};
    std::string kinds = conversions(messageEntry(id).text);
    if (kinds.empty()) reportMessage(id);
    else if (kinds == "s") reportMessage(id, v.at(0).text.c_str());
    else if (kinds == "d") reportMessage(id, v.at(0).number);
    else if (kinds == "sd") reportMessage(id, v.at(0).text.c_str(), v.at(1).number);
    else if (kinds == "ss") reportMessage(id, v.at(0).text.c_str(), v.at(1).text.c_str());
    else ADD_FAILURE() << "values of kinds " << kinds << " are not tried here";
    term->onRead = nullptr;
    return line;
  }
  // Lays the screen out at 25 rows by `cols` columns.
  void widen(int cols) {
    term->resizeGrid(25, cols);
    relayOutScreen();
  }
};

// With its longest values every message keeps its number and its key prompt at 80 columns,
// and a line wide enough shows all of it. The message itself is never shortened.
TEST_F(MessageLineTest, EveryMessageKeepsItsPromptAt80ColumnsAndShowsWholeWhenWide) {
  shellState.currentFormula = MaxFormulas - 1;  // three digits from formula 100 on
  for (int cols : {80, 260}) {
    if (cols != 80) widen(cols);
    for (int i = 0; i < static_cast<int>(Msg::Count); ++i) {
      Msg id = static_cast<Msg>(i);
      const MessageEntry& entry = messageEntry(id);
      SCOPED_TRACE(std::to_string(cols) + " columns, " + std::to_string(entry.number) + " " + entry.text);
      seenMessages.clear();
      std::string shown = shownLine(id, longestValues(entry));
      ASSERT_EQ(seenMessages.size(), 1u);
      const SeenMessage& m = seenMessages[0];
      char prefix[16];
      std::snprintf(prefix, sizeof prefix, "[%03d:%02d] ", m.number, m.formula);
      std::string full = prefix + m.text + Prompt;
      if (cols == 80) {
        EXPECT_EQ(shown.compare(0, std::strlen(prefix), prefix), 0) << shown;
        size_t end = shown.find_last_not_of(' ') + 1;
        ASSERT_GE(end, Prompt.size());
        EXPECT_EQ(shown.substr(end - Prompt.size(), Prompt.size()), Prompt) << shown;
        if (full.size() <= 78) EXPECT_EQ(shown.substr(0, full.size()), full);
        else EXPECT_NE(shown.find(Ellipsis), std::string::npos) << shown;
      } else {
        EXPECT_EQ(shown.substr(0, full.size()), full);
      }
    }
  }
  // The sink got the whole text: a 196-character file name in message 518.
  seenMessages.clear();
  reportMessage(Msg::DataNotFound, FileName.c_str());
  ASSERT_EQ(seenMessages.size(), 1u);
  EXPECT_EQ(seenMessages[0].text, "Error: File '" + FileName + "' not found.");
}

// The status display's lines are whole lines: with the widest values the options can hold
// they are cut at their end, never in the middle, and keep the prompt.
TEST_F(MessageLineTest, StatusLinesWithTheWidestValuesKeepThePrompt) {
  shellState.currentFormula = MaxFormulas - 1;
  settings.decimals = -15;
  settings.graphon = settings.graphoff = settings.iterations = settings.intgnum = INT16_MIN;
  settings.solvedif = -1.2345678e-100;
  std::vector<std::string> shown;
  term->onRead = [&] {
    shown.push_back(row(24, 1, 78));
    term->keys.push_back(' ');
  };
  showStatus();
  term->onRead = nullptr;
  ASSERT_EQ(shown.size(), 18u);
  for (const std::string& line : shown) {
    SCOPED_TRACE(line);
    EXPECT_EQ(line.compare(0, 10, "[500:200] "), 0);
    EXPECT_EQ(line.substr(line.find_last_not_of(' ') + 1 - Prompt.size(), Prompt.size()), Prompt);
  }
  // "  Solve max number of iterations (iterations) = -32768" is 54 characters; 52 cells are left.
  EXPECT_EQ(shown[5], "[500:200]   Solve max number of iterations (iterations) = -32" + Ellipsis + Prompt);
}

}  // namespace
