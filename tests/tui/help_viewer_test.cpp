// The help viewer's pages and the message for a missing help file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/tui/info_screens.h"
#include "tui_fixture.h"

namespace {
// Checks how showHelp() pages through a help file, by giving it small files and reading the screen
// back. Each test runs in a scratch folder that is also the current directory, so the help file
// can be written under its bare name. pages() runs the viewer and copies the screen at every key
// wait, one copy per page; the tests for an unusable file call showHelp() directly and look at
// seenMessages instead.
class HelpTest : public TuiTest {
 protected:
  void SetUp() override {
    TuiTest::SetUp();
    dir = std::filesystem::temp_directory_path() / joined({"qvn_help_", num(getpid())});
    std::filesystem::create_directories(dir);
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    // Step out of the folder first, so that the process is not left in a deleted current
    // directory.
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
    TuiTest::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the text is written out before
  // showHelp() opens the file.
  static void writeHelp(const std::string& text) { std::ofstream("quorvanx.hlp", std::ios::binary) << text; }
  // The text rows of each page as it waited for its key.
  std::vector<std::vector<std::string>> pages() {
    std::vector<std::vector<std::string>> seen;
    term->onRead = [&] {
      std::vector<std::string> page;
      // Index k of a stored row is screen column 3 + k, so substr(2, ...) starts at column 5.
      for (int r = 0; r < 24; ++r) page.push_back(row(r, 3, 74));
      seen.push_back(page);
    };
    showHelp();
    // The hook holds references to locals of this call, so it must not outlive it.
    term->onRead = nullptr;
    return seen;
  }
  static std::string lines(int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i) text += joined({"line ", num(i), "\n"});
    return text;
  }
  std::filesystem::path dir, old;
};

TEST_F(HelpTest, TwentyTwoLinesGiveAFullPageThenAnEmptyOne) {
  writeHelp(lines(1, 22));
  auto seen = pages();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0][1].substr(2, 7), "line 1 ");
  EXPECT_EQ(seen[0][22].substr(2, 8), "line 22 ");
  EXPECT_EQ(seen[0][0].substr(22, 25), "Quorvane Plus Help Screen");
  EXPECT_EQ(seen[0][23].substr(22, 28), "<To continue, press any key>");
  EXPECT_EQ(seen[1][1].substr(1, 72), std::string(72, ' '));
  EXPECT_EQ(seen[1][0].substr(22, 25), "Quorvane Plus Help Screen");
}

TEST_F(HelpTest, TwentyThreeLinesGiveTwentyTwoThenOne) {
  writeHelp(lines(1, 23));
  auto seen = pages();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1][1].substr(2, 8), "line 23 ");
  EXPECT_EQ(seen[1][2].substr(1, 72), std::string(72, ' '));
}

TEST_F(HelpTest, LongLinesAreCutAt70AndSplitAt80) {
  // Of the 85 b's, the first 80 make one row that shows 70 of them, and the other 5 get the next
  // row.
  std::string a(75, 'a'), b(85, 'b');
  writeHelp(a + "\n" + b + "\nlast without end");
  auto seen = pages();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0][1].substr(2, 71), std::string(70, 'a') + " ");
  EXPECT_EQ(seen[0][2].substr(2, 71), std::string(70, 'b') + " ");
  EXPECT_EQ(seen[0][3].substr(2, 6), "bbbbb ");  // the 5 characters after the first 80
  EXPECT_EQ(seen[0][4].substr(2, 17), "last without end ");
}

TEST_F(HelpTest, MissingFileGivesMessage560) {
  std::FILE* installed = std::fopen(QVN_DATA_DIR "/quorvanx.hlp", "r");
  if (installed) {
    std::fclose(installed);
    GTEST_SKIP() << "a help file is installed in " QVN_DATA_DIR;
  }
  term->keys.push_back('x');
  showHelp();
  ASSERT_EQ(seenMessages.size(), 1u);
  EXPECT_EQ(seenMessages[0].number, 560);
  EXPECT_EQ(seenMessages[0].text, "Error: QUORVANX.HLP file not found.");
}
TEST_F(HelpTest, AFolderOrAPipeAsHelpFileIsRefusedAtOnce) {
  std::FILE* installed = std::fopen(QVN_DATA_DIR "/quorvanx.hlp", "r");
  if (installed) {
    std::fclose(installed);
    GTEST_SKIP() << "a help file is installed in " QVN_DATA_DIR;
  }
  std::filesystem::create_directory("quorvanx.hlp");  // read errors, no end of file: pages for ever
  term->keys.push_back('x');
  showHelp();
  EXPECT_EQ(term->dryReads, 0) << "only the message waited for a key";
  // The name must be free again, or mkfifo() fails because it exists.
  std::filesystem::remove("quorvanx.hlp");
  ASSERT_EQ(mkfifo("quorvanx.hlp", 0644), 0);  // no writer: a blocking open waits for ever
  term->keys.push_back('x');
  showHelp();
  EXPECT_EQ(term->dryReads, 0);
  ASSERT_EQ(seenMessages.size(), 2u);
  EXPECT_EQ(seenMessages[0].number, 560);
  EXPECT_EQ(seenMessages[1].number, 560);
}

TEST_F(HelpTest, AnEndlessHelpFileStopsAtThePageCap) {
  // These 5500 empty lines would fill 250 pages at 22 a page, well past the 200 expected.
  writeHelp(std::string(22 * 250, '\n'));
  auto seen = pages();
  EXPECT_EQ(seen.size(), 200u);
}
}  // namespace
