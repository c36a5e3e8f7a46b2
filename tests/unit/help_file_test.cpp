// The help file shown by F1: fits the viewer's pages and covers every function and command word.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/common/commands.h"
#include "store/internal_functions.h"
#include "store/state.h"

namespace {

// The viewer shows 22 lines a page and cuts each line after 70 characters.
constexpr size_t PageLines = 22;
constexpr size_t LineWidth = 70;

struct HelpText {
  bool opened = false;
  std::string raw;
  std::vector<std::string> lines;
};

// Reads the help file once: its bytes and its lines without their line ends.
const HelpText& helpText() {
  static HelpText help = [] {
    HelpText h;
    // Resolved by text, so that the test data folder need not exist on disk.
    std::filesystem::path name = std::filesystem::path(QVN_TEST_DATA "/../../data/quorvanx.hlp").lexically_normal();
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return h;
    h.opened = true;
    int c;
    while ((c = std::fgetc(f)) != EOF) h.raw.push_back(static_cast<char>(c));
    std::fclose(f);
    std::string line;
    for (char ch : h.raw) {
      if (ch == '\n') {
        h.lines.push_back(line);
        line.clear();
      } else {
        line.push_back(ch);
      }
    }
    if (!line.empty()) h.lines.push_back(line);
    return h;
  }();
  return help;
}

// A heading is a line of text with a rule of dashes right under it.
bool isRule(const std::string& line) {
  return line.size() >= 3 && line.find_first_not_of('-') == std::string::npos;
}

// Whether `word` stands in `text` on its own, not as the tail of a longer name (sin in asin).
bool containsWord(const std::string& text, const std::string& word) {
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    if (at == 0) return true;
    char before = text[at - 1];
    if (!std::isalnum(static_cast<unsigned char>(before)) && before != '_') return true;
  }
  return false;
}

bool anyLineStartsWith(const std::vector<std::string>& lines, const std::string& start) {
  for (const auto& l : lines)
    if (l.compare(0, start.size(), start) == 0) return true;
  return false;
}

class HelpFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(helpText().opened) << "data/quorvanx.hlp cannot be read";
    ASSERT_FALSE(helpText().lines.empty());
  }
  const std::vector<std::string>& lines() { return helpText().lines; }
};

TEST_F(HelpFileTest, EveryLineIsPlainAsciiThatFitsTheViewer) {
  const std::string& raw = helpText().raw;
  ASSERT_EQ(raw.back(), '\n') << "the last line has no line end";
  for (size_t i = 0; i < lines().size(); ++i) {
    const std::string& l = lines()[i];
    EXPECT_LE(l.size(), LineWidth) << "line " << i + 1 << " is too long: " << l;
    for (unsigned char c : l)
      EXPECT_TRUE(c >= 32 && c <= 126) << "line " << i + 1 << " holds the byte " << int(c);
  }
}

TEST_F(HelpFileTest, EveryInternalFunctionIsShownWithItsArguments) {
  // Written as the F2 list shows it: the name and the parenthesised part of its hint.
  for (const InternalFunction& fn : InternalFunctionTable) {
    std::string hint = fn.hint;
    std::string call = std::string(fn.name) + hint.substr(0, hint.find(')') + 1);
    EXPECT_TRUE(containsWord(helpText().raw, call)) << "no entry for " << call;
  }
}

TEST_F(HelpFileTest, EveryCommandWordHasALineOfItsOwn) {
  std::vector<std::string> words;
  for (int i = 0; i < commandWordCount(); ++i) {
    std::string word(commandWord(i));
    if (word != "clr") words.push_back(word);
  }
  for (const ColourOption& c : ColourOptions) words.push_back(c.word);
  ASSERT_GT(words.size(), ColourOptions.size());
  for (const std::string& word : words)
    EXPECT_TRUE(anyLineStartsWith(lines(), word)) << "no line begins with \"" << word << "\"";
}

TEST_F(HelpFileTest, PagesOpenWithTheirNumberedHeadingAndNoHeadingIsSplit) {
  const size_t pages = (lines().size() + PageLines - 1) / PageLines;
  // A file of whole pages would end on a page with nothing but the frame.
  EXPECT_NE(lines().size() % PageLines, 0u) << "the viewer would show an empty last page";
  for (size_t p = 0; p < pages; ++p) {
    size_t top = p * PageLines;
    ASSERT_LT(top + 1, lines().size());
    EXPECT_TRUE(isRule(lines()[top + 1])) << "page " << p + 1 << " does not open with a heading";
    std::string number = "page " + std::to_string(p + 1) + " of " + std::to_string(pages);
    const std::string& heading = lines()[top];
    EXPECT_TRUE(heading.size() >= number.size() && heading.compare(heading.size() - number.size(), number.size(),
                                                                   number) == 0)
        << "page " << p + 1 << " is headed: " << heading;
  }
  for (size_t i = 1; i < lines().size(); ++i) {
    if (!isRule(lines()[i]) || lines()[i - 1].empty()) continue;
    EXPECT_EQ((i - 1) / PageLines, i / PageLines) << "heading split from its rule at line " << i;
    EXPECT_NE(i % PageLines, PageLines - 1) << "heading at the foot of a page, line " << i;
  }
}

}  // namespace
