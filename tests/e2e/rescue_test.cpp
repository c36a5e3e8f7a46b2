// Where a rescue goes: never through a planted link, and to the state folder when the working folder cannot take it.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/sized_session.h"

namespace e2e {
namespace {

class RescueTest : public SizedScreenTest {
 protected:
  // Starts on an empty worksheet, changes it and ends the run with SIGTERM.
  void changeAndTerminate() {
    Terminal& t = startAt(80, 25);
    enterAndExpectBottom("r=6*7", " 1| r=6*7 --> r=42.0000000000000");
    t.sendSignal(SIGTERM);
    ASSERT_EQ(t.waitForExit(5000), 128 + SIGTERM) << t.dump();
  }
  bool isLink(const std::string& path) const {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
  // The bytes of the file at `path`; empty when it cannot be read.
  static std::string readAt(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
      std::fclose(f);
    }
    return bytes;
  }
  static void writeAt(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
};

// A link planted at a rescue file's name is replaced by the rescue: the file it points to is
// never written, and a dangling one creates nothing at its target.
TEST_F(RescueTest, ARescueNeverWritesThroughALink) {
  const std::string rescued = savedBytesOf({"r=6*7"});
  const std::string important = "the user's own notes\n";
  for (bool dangling : {false, true}) {
    const char* target = dangling ? "missing.txt" : "important.txt";
    std::remove(dir.file("important.txt").c_str());
    for (const char* name : {"qvn.dat.rescue", "qvn.set.rescue"}) {
      std::remove(dir.file(name).c_str());
      ASSERT_EQ(symlink(dir.file(target).c_str(), dir.file(name).c_str()), 0);
    }
    if (!dangling) dir.write("important.txt", important);
    changeAndTerminate();
    EXPECT_FALSE(isLink(dir.file("qvn.dat.rescue"))) << target;
    EXPECT_FALSE(isLink(dir.file("qvn.set.rescue"))) << target;
    EXPECT_EQ(dir.read("qvn.dat.rescue"), rescued) << target;
    EXPECT_EQ(dir.read("qvn.set.rescue"), setupFileBytes(SetupValues())) << target;
    if (dangling) {
      EXPECT_FALSE(dir.exists("missing.txt"));
    } else {
      EXPECT_EQ(dir.read("important.txt"), important);
    }
    std::remove(dir.file("qvn.dat.rescue").c_str());
  }
}

// When the working folder cannot take the rescue (something that is no file holds its name, or
// the folder itself is gone), it goes to the state folder: $XDG_STATE_HOME/qvn, else
// ~/.local/state/qvn. The next start, in any folder, says where it is, and it loads.
TEST_F(RescueTest, AWorkingFolderThatCannotTakeTheRescueSendsItToTheStateFolder) {
  const std::string rescued = savedBytesOf({"r=6*7"});
  struct Way {
    const char* name;
    bool folderRemoved;
    bool viaHome;
  };
  const Way ways[] = {{"rescue name taken by a folder", false, false},
                      {"working folder removed", true, false},
                      {"no XDG_STATE_HOME: the home folder's", false, true}};
  int n = 0;
  for (const Way& way : ways) {
    std::string work = dir.file("work" + std::to_string(++n));
    ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
    std::string state = way.viaHome ? dir.file("home" + std::to_string(n)) + "/.local/state/qvn/"
                                    : dir.file("state" + std::to_string(n)) + "/qvn/";
    childSetup.workdir = work;
    childSetup.environment = {"XDG_STATE_HOME=" + dir.file("state" + std::to_string(n))};
    if (way.viaHome) childSetup.environment = {"XDG_STATE_HOME=", "HOME=" + dir.file("home" + std::to_string(n))};
    if (!way.folderRemoved) {
      ASSERT_EQ(mkdir((work + "/qvn.dat.rescue").c_str(), 0755), 0);
    }
    writeAt(work + "/qvn.set", setupFileBytes(SetupValues()));

    Terminal& t = startAt(80, 25);
    enterAndExpectBottom("r=6*7", " 1| r=6*7 --> r=42.0000000000000");
    if (way.folderRemoved) {
      std::remove((work + "/qvn.set").c_str());  // read at start only
      ASSERT_EQ(rmdir(work.c_str()), 0) << way.name;
    }
    t.sendSignal(SIGTERM);
    ASSERT_EQ(t.waitForExit(5000), 128 + SIGTERM) << way.name << "\n" << t.dump();
    EXPECT_EQ(readAt(state + "qvn.dat.rescue"), rescued) << way.name;
    EXPECT_EQ(readAt(state + "qvn.set.rescue"), setupFileBytes(SetupValues())) << way.name;
    struct stat st {};
    ASSERT_EQ(stat(state.c_str(), &st), 0) << way.name;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the state folder is private: " << way.name;

    // The next start in another folder points to it; the rescue file there loads. The
    // terminal is wide enough for the whole message with the test's long folder names.
    childSetup.workdir = dir.file("elsewhere" + std::to_string(n));
    ASSERT_EQ(mkdir(childSetup.workdir.c_str(), 0755), 0);
    writeAt(childSetup.workdir + "/qvn.set", setupFileBytes(SetupValues()));
    at = Layout{25, 200};
    launch({"0"}, at.cols, at.rows);
    ASSERT_TRUE(waitForMessage("[597:01] Rescued in " + state + " <Press any key>"))
        << way.name << "\n" << term->dump();
    term->send(" ");
    ASSERT_TRUE(term->waitForText(at.popupTop() + 23, at.popupLeft() + 33, "(Press any key)")) << term->dump();
    term->sendKey(Key::Enter);
    ASSERT_TRUE(waitForMainScreen(at)) << term->dump();
    enter("get " + state + "qvn.dat.rescue");
    EXPECT_TRUE(waitShows(22, 1, " 1| r=6*7 --> r=42.0000000000000")) << way.name << "\n" << term->dump();
    endWithNosave();
  }
}

}  // namespace
}  // namespace e2e
