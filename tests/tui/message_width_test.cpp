// Every message of the table, formatted with the longest values it is ever given, fits the
// 78 columns of the message line together with its number prefix and the key prompt.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "eval/evaluator.h"
#include "shell/tui/info_screens.h"
#include "store/internal_functions.h"
#include "tui_fixture.h"

namespace {

constexpr size_t MessageColumns = 78;

// A file name of 40 characters: the longest that a message has to show whole.
const std::string FileName = "/home/someone/worksheets/loan-2026/a.dat";
// Names of variables and functions have at most 10 characters.
const std::string Name(MaxNameLen, 'n');
// What the data file loader gives as the reason for a damaged file is at most this long
// (the data file tests hold every reason to it).
const std::string Reason(37, 'r');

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

// The values message `entry` is shown with, longest first-hand; a text is a file name and a
// whole number has all the digits of an int unless the message is known to get less.
std::vector<Value> longestValues(const MessageEntry& entry, bool secondLineOf519) {
  switch (entry.number) {
    case 13: case 40: case 50: case 60: case 70: case 110: case 130: case 140: case 145:
    case 150: case 180: case 184: case 190: case 240:
      return {text(Name)};
    case 90: return {text(Name), whole(MaxParams)};
    case 100: return {longestInternalName(), largestInternalCount()};
    case 115: return {whole(MaxCallDepth)};
    case 116: return {whole(MaxBodyEvaluations)};
    case 519: return {text(secondLineOf519 ? Reason : FileName)};
    case 566: return {text("created"), text("qvn.png")};  // the picture files have fixed names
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

class MessageWidthTest : public TuiTest {
 protected:
  // Shows message `id` with `values` on the message line and returns the line's 78 columns as
  // the key wait saw them.
  std::string shownLine(Msg id, const std::vector<Value>& v) {
    std::string line;
    term->onRead = [&] { line = row(24, 1, MessageColumns); };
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
  // What the message line must show for message `m`: prefix, text and prompt, none of them cut.
  static void expectWhole(const SeenMessage& m, const std::string& shown) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "[%03d:%02d] ", m.number, m.formula);
    std::string whole = prefix + m.text + " <Press any key>";
    EXPECT_LE(whole.size(), MessageColumns) << whole;
    EXPECT_EQ(shown.substr(0, whole.size()), whole);
  }
};

TEST_F(MessageWidthTest, EveryMessageFitsWithItsLongestValues) {
  // The formula number beside a message has three digits from formula 100 on.
  shellState.currentFormula = MaxFormulas - 1;
  bool seen519 = false;
  for (int i = 0; i < static_cast<int>(Msg::Count); ++i) {
    Msg id = static_cast<Msg>(i);
    const MessageEntry& entry = messageEntry(id);
    if (entry.number == 500) continue;  // the status lines: their own test below
    SCOPED_TRACE(std::to_string(entry.number) + " " + entry.text);
    std::vector<Value> values = longestValues(entry, entry.number == 519 && seen519);
    if (entry.number == 519) seen519 = true;
    std::string shown = shownLine(id, values);
    ASSERT_FALSE(seenMessages.empty());
    expectWhole(seenMessages.back(), shown);
  }
}

// The status display shows the options one message at a time; with the widest values the
// options can hold, each line still fits.
TEST_F(MessageWidthTest, EveryStatusLineFitsWithTheWidestOptionValues) {
  shellState.currentFormula = MaxFormulas - 1;
  for (int16_t decimals : {int16_t{15}, int16_t{-15}}) {
    settings.decimals = decimals;
    settings.graphon = settings.graphoff = settings.iterations = settings.intgnum = INT16_MIN;
    settings.solvedif = -1.2345678e-100;
    for (int16_t* colour : {&settings.clrformf, &settings.clrformb, &settings.clrfuncf, &settings.clrfuncb,
                            &settings.clrvarif, &settings.clrvarib, &settings.clrmessf, &settings.clrmessb,
                            &settings.clrinpuf, &settings.clrinpub, &settings.clrboard})
      *colour = INT16_MIN;
    std::vector<std::string> shown;
    term->onRead = [&] {
      shown.push_back(row(24, 1, MessageColumns));
      term->keys.push_back(' ');
    };
    seenMessages.clear();
    showStatus();
    term->onRead = nullptr;
    ASSERT_EQ(shown.size(), seenMessages.size());
    ASSERT_EQ(shown.size(), 18u);
    for (size_t k = 0; k < shown.size(); ++k) expectWhole(seenMessages[k], shown[k]);
  }
}

}  // namespace
