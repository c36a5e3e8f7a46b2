// Files that are not what they seem: pipes, folders, devices, links, read-only files, size limits.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/datafile.h"
#include "files/rawfile.h"
#include "files/report.h"
#include "files/setupfile.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

class HostileFilesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir = fs::temp_directory_path() / ("qvn_hostile_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    old = fs::current_path();
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(old);
    fs::remove_all(dir);
    EngineTest::TearDown();
  }
  static std::string contents(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void write(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }
  // The names in the working folder, so that a temporary file left behind shows.
  static std::vector<std::string> names() {
    std::vector<std::string> all;
    for (auto& e : fs::directory_iterator(".")) all.push_back(e.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
  }
  // A sheet of 150 lines, whose data file and report are far larger than 4 KiB.
  static void enterLargeSheet() {
    for (int i = 0; i < 150; ++i) runBatchTurn(("v" + std::to_string(i) + " = " + std::to_string(i) + "*2+1").c_str());
  }
  // Runs `write` (a save or a report) under a file-size limit of 4 KiB, with a write beyond it
  // failing instead of ending the test, and the messages before it cleared; what it returned.
  template <typename Write>
  static int underSmallFileSizeLimit(Write write) {
    ignoreFileSizeSignal();
    rlimit before;
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 4096;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    shownMessages.clear();
    int result = write();
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
    return result;
  }
  fs::path dir, old;
};

TEST_F(HostileFilesTest, LoadsRefuseAnythingButARegularFileAtOnce) {
  ASSERT_EQ(mkfifo("pipe", 0644), 0);  // no writer: a blocking open would wait for ever
  ASSERT_EQ(mkdir("folder", 0755), 0);
  enter({"a = 2*3"});
  for (const char* name : {"pipe", "folder", "/dev/null"}) {
    shownMessages.clear();
    EXPECT_EQ(loadDataFile(name), 0) << name;
    EXPECT_EQ(loadSetupFile(name), 0) << name;
    EXPECT_EQ(messageNumbers(), (std::vector<int>{518, 515})) << name;
    EXPECT_EQ(shellState.inputState, KeepText);
  }
  EXPECT_EQ(valueOf("a"), 6.0) << "the worksheet is untouched";
  EXPECT_EQ(openForReading("pipe"), -1);
}

TEST_F(HostileFilesTest, AReportToAPipeNobodyReadsFailsAtOnce) {
  ASSERT_EQ(mkfifo("prn", 0644), 0);
  enter({"a = 2*3"});
  EXPECT_EQ(printReport("prn"), 0);
  EXPECT_EQ(messageNumbers(), std::vector<int>{565});
}

TEST_F(HostileFilesTest, ASaveRefusesTargetsThatAreNotWritableRegularFiles) {
  enter({"a = 2*3"});
  write("locked.dat", "keep me");
  ASSERT_EQ(chmod("locked.dat", 0444), 0);
  ASSERT_EQ(mkfifo("pipe.dat", 0644), 0);
  for (const char* name : {"locked.dat", "pipe.dat", "/dev/null"}) {
    shownMessages.clear();
    EXPECT_EQ(saveDataFile(name), 0) << name;
    EXPECT_EQ(saveSetupFile(name), 0) << name;
    EXPECT_EQ(messageNumbers(), (std::vector<int>{512, 513})) << name;
  }
  EXPECT_EQ(contents("locked.dat"), "keep me");
  struct stat st;
  ASSERT_EQ(stat("pipe.dat", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is still a device";
  EXPECT_EQ(names(), (std::vector<std::string>{"locked.dat", "pipe.dat"})) << "no temporary file left";
}

TEST_F(HostileFilesTest, ASaveThroughALinkReplacesTheFileItPointsTo) {
  enter({"a = 2*3"});
  ASSERT_EQ(mkdir("real", 0755), 0);
  write("real/sheet.dat", "old");
  ASSERT_EQ(symlink("real/sheet.dat", "link.dat"), 0);
  ASSERT_EQ(symlink("link.dat", "link2.dat"), 0);  // a chain of links
  ASSERT_EQ(symlink("real/new.dat", "dangling.dat"), 0);
  ASSERT_EQ(symlink("loop.dat", "loop.dat"), 0);
  EXPECT_EQ(saveDataFile("link2.dat"), 1);
  EXPECT_EQ(saveDataFile("dangling.dat"), 1);
  EXPECT_TRUE(shownMessages.empty());
  EXPECT_TRUE(fs::is_symlink("link.dat"));
  EXPECT_TRUE(fs::is_symlink("link2.dat"));
  EXPECT_TRUE(fs::is_symlink("dangling.dat"));
  EXPECT_EQ(contents("real/sheet.dat").substr(0, 4), "QVNd");
  EXPECT_EQ(contents("real/new.dat"), contents("real/sheet.dat"));
  // A loop of links has no file at its end.
  EXPECT_EQ(saveDataFile("loop.dat"), 0);
  EXPECT_EQ(messageNumbers(), std::vector<int>{512});
  EXPECT_EQ(names(), (std::vector<std::string>{"dangling.dat", "link.dat", "link2.dat", "loop.dat", "real"}));
  clearAll();
  EXPECT_EQ(loadDataFile("link.dat"), 1);
  EXPECT_EQ(valueOf("a"), 6.0);
}

// In a sticky folder that everyone may write to, a link is followed only when it belongs to the
// one who saves or to the folder's owner; anyone else's link there may have been planted to
// make the save overwrite a file of the saver's. Setting a link's owner needs root.
TEST_F(HostileFilesTest, ALinkInASharedStickyFolderIsFollowedOnlyWhenItsOwnerMayBeTrusted) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a link another owner needs root";
  enter({"a = 2*3"});
  const struct {
    const char* folder;
    mode_t mode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  } cases[] = {
      {"shared", 01777, 0, 1234, false},   // someone else's link in /tmp-like folder
      {"shared2", 01777, 0, 0, true},      // the saver's own link there
      {"theirs", 01777, 1234, 1234, true}, // the folder owner's link
      {"open", 0777, 0, 1234, true},       // not sticky: the usual rule
  };
  for (const auto& c : cases) {
    std::string folder = c.folder;
    ASSERT_EQ(mkdir(c.folder, 0755), 0);
    ASSERT_EQ(chmod(c.folder, c.mode), 0);
    ASSERT_EQ(chown(c.folder, c.folderOwner, c.folderOwner), 0);
    std::string target = folder + ".target";
    write(target.c_str(), "the saver's file");
    std::string linkName = folder + "/sheet.dat";
    ASSERT_EQ(symlink(("../" + target).c_str(), linkName.c_str()), 0);
    ASSERT_EQ(lchown(linkName.c_str(), c.linkOwner, c.linkOwner), 0);
    shownMessages.clear();
    EXPECT_EQ(saveDataFile(linkName.c_str()), c.followed ? 1 : 0) << c.folder;
    EXPECT_EQ(messageNumbers(), c.followed ? std::vector<int>{} : std::vector<int>{512}) << c.folder;
    EXPECT_EQ(contents(target.c_str()).substr(0, 4), c.followed ? "QVNd" : "the ") << c.folder;
    EXPECT_TRUE(fs::is_symlink(linkName)) << c.folder;
  }
}

// A save replaces the file by a new one: it takes the old one's owner and group when the
// process may set them, and says so when it may not.
TEST_F(HostileFilesTest, ASaveKeepsTheOwnerAndGroupOfTheFileItReplaces) {
  if (geteuid() != 0) GTEST_SKIP() << "files of other owners need root to set up";
  enter({"a = 2*3"});
  write("theirs.dat", "old");
  ASSERT_EQ(chown("theirs.dat", 1234, 1234), 0);
  ASSERT_EQ(chmod("theirs.dat", 0640), 0);
  EXPECT_EQ(saveDataFile("theirs.dat"), 1);
  EXPECT_EQ(saveSetupFile("theirs.set"), 1);
  EXPECT_TRUE(shownMessages.empty());
  struct stat st;
  ASSERT_EQ(stat("theirs.dat", &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 1234u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // Another user, who may write the file but not give it away, saves it as their own and is told.
  write("shared.dat", "old");
  ASSERT_EQ(chown("shared.dat", 4321, 4321), 0);
  ASSERT_EQ(chmod("shared.dat", 0666), 0);
  ASSERT_EQ(chmod(".", 0777), 0);
  pid_t child = fork();
  if (child == 0) {
    bool ok = setgid(1234) == 0 && setuid(1234) == 0;
    shownMessages.clear();
    ok = ok && saveDataFile("shared.dat") == 1 && messageNumbers() == std::vector<int>{598} &&
         shownMessages[0].text == "Owner lost: shared.dat";
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(stat("shared.dat", &st), 0);
  EXPECT_EQ(st.st_uid, 1234u) << "the new file is the saver's";
  EXPECT_EQ(contents("shared.dat").substr(0, 4), "QVNd");
}

TEST_F(HostileFilesTest, AHardLinkIsSplitByASave) {
  enter({"a = 2*3"});
  write("sheet.dat", "old");
  ASSERT_EQ(link("sheet.dat", "other.dat"), 0);
  EXPECT_EQ(saveDataFile("sheet.dat"), 1);
  EXPECT_EQ(contents("other.dat"), "old") << "the other name keeps the old file";
  EXPECT_EQ(contents("sheet.dat").substr(0, 4), "QVNd");
}

TEST_F(HostileFilesTest, ASaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile) {
  enterLargeSheet();
  write("sheet.dat", "old contents");
  EXPECT_EQ(underSmallFileSizeLimit([] { return saveDataFile("sheet.dat"); }), 0);
  EXPECT_EQ(messageNumbers(), std::vector<int>{512});
  EXPECT_EQ(contents("sheet.dat"), "old contents");
  EXPECT_EQ(names(), std::vector<std::string>{"sheet.dat"}) << "the temporary file is removed";
  EXPECT_EQ(saveDataFile("sheet.dat"), 1) << "without the limit the same save works";
}

// F10 replaces a plain prn whole, as saves replace their files: a report cut by the file-size
// limit leaves the old one, and no temporary file.
TEST_F(HostileFilesTest, AReportBeyondTheFileSizeLimitKeepsTheOldReport) {
  enterLargeSheet();
  write("prn", "the old report");
  EXPECT_EQ(underSmallFileSizeLimit([] { return printReport("prn"); }), 0);
  EXPECT_EQ(messageNumbers(), std::vector<int>{565});
  EXPECT_EQ(contents("prn"), "the old report");
  EXPECT_EQ(names(), std::vector<std::string>{"prn"}) << "the temporary file is removed";
  EXPECT_EQ(printReport("prn"), 1) << "without the limit the same report is written";
  EXPECT_EQ(contents("prn").substr(0, 4), "\n   ");
}

}  // namespace
