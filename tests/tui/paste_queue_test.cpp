// The paste queue: what pasted characters become as keys, and which lines count as not run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/tui/key_codes.h"
#include "shell/tui/paste.h"
#include "shell/tui/pc_charset.h"
#include "store/state.h"

namespace {

class PasteQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { resetProcessState(); }
  void TearDown() override { resetProcessState(); }
  static void paste(const std::u32string& text) {
    beginPaste();
    for (char32_t c : text) addPastedCharacter(c);
    endPaste();
  }
  // The queued keys as text, a line end shown as "|".
  static std::string keys() {
    std::string out;
    while (pasteWaiting()) {
      int k = nextPastedKey();
      out += k == KeyEnter ? '|' : static_cast<char>(k);
    }
    return out;
  }
};

TEST_F(PasteQueueTest, CharactersBecomeTheKeysTheyWouldBeTyped) {
  paste(U"a\u00D72\tb\r\nc\n\n\rd\u2013\x07\u0085\u03C0");
  std::string want = "a*2 b|c|d";
  want += static_cast<char>(pc::Unknown);  // en dash
  want += static_cast<char>(pc::Unknown);  // a control character
  want += static_cast<char>(pc::Unknown);  // a C1 control
  want += static_cast<char>(0xE3);         // pi is in the set
  EXPECT_EQ(keys(), want);
  EXPECT_EQ(takeLinesNotRun(), 0);
}

TEST_F(PasteQueueTest, AStoppedPasteCountsTheLinesLeft) {
  paste(U"x=1\ry=2\rz=3\rw");
  EXPECT_EQ(nextPastedKey(), 'x');
  stopPaste();
  EXPECT_FALSE(pasteWaiting());
  EXPECT_EQ(takeLinesNotRun(), 4) << "the rest of x=1, y=2, z=3 and the unended w";
  EXPECT_EQ(takeLinesNotRun(), 0) << "told once";
  paste(U"a\r");
  keys();
  stopPaste();
  EXPECT_EQ(takeLinesNotRun(), 0) << "nothing was left";
}

// A paste longer than the queue is cut after its last whole line; no line runs cut short.
TEST_F(PasteQueueTest, AnOverlongPasteKeepsWholeLinesOnly) {
  std::u32string line(99, U'1');
  line += U'\r';
  std::u32string text;
  for (int i = 0; i < 400; ++i) text += line;  // 40,000 keys
  text += U"tail";
  paste(text);
  std::string got = keys();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), '|');
  size_t lines = static_cast<size_t>(std::count(got.begin(), got.end(), '|'));
  EXPECT_EQ(got.size(), lines * 100);
  EXPECT_EQ(takeLinesNotRun(), static_cast<int>(400 - lines + 1));
}

}  // namespace
