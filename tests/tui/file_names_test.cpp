// Typed file names spelt as paths in the locale's encoding, and refused when it cannot spell them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/common/commands.h"
#include "shell/tui/file_names.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {

std::vector<int> messages;
int recordMessage(int number, int, const char*) {
  messages.push_back(number);
  return 'y';
}

// Sets the character type of the locale for one test and puts the old one back.
class LocaleFor {
 public:
  explicit LocaleFor(const char* name) : old_(std::setlocale(LC_CTYPE, nullptr)) { std::setlocale(LC_CTYPE, name); }
  ~LocaleFor() { std::setlocale(LC_CTYPE, old_.c_str()); }

 private:
  std::string old_;
};

TEST(TypedFileNames, PcCodesBecomeTheirUtf8Spelling) {
  LocaleFor utf8("C.UTF-8");
  struct Case {
    const char* typed;
    const char* path;
  } cases[] = {
      {"\x81.dat", "\u00FC.dat"},             // a letter with an accent: 2 bytes
      {"\xE3r\xFD.set", "\u03C0r\u00B2.set"},  // Greek and a superscript
      {"\xDB\xB0\xC4", "\u2588\u2591\u2500"},  // blocks and lines: 3 bytes each
      {"dir/plain-1.dat", "dir/plain-1.dat"},  // ASCII is left as it is
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string path = "left over";
    EXPECT_TRUE(typedNameToPath(c.typed, path)) << c.typed;
    EXPECT_EQ(path, c.path) << c.typed;
  }
}

// In a locale without those characters a name holding one is refused with message 160 and
// nothing is written, rather than being written under some other name.
TEST(TypedFileNames, ANameTheLocaleCannotSpellIsRefused) {
  LocaleFor ascii("C");
  std::string path;
  EXPECT_FALSE(typedNameToPath("\x81.dat", path));
  EXPECT_TRUE(typedNameToPath("plain.dat", path));
  EXPECT_EQ(path, "plain.dat");

  char dir[] = "/tmp/qvn-names-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  char* oldDir = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir), 0);
  resetProcessState();
  messages.clear();
  setMessageSink(recordMessage);
  ShellHooks hooks;
  hooks.pathOfTypedName = typedNameToPath;
  setShellHooks(hooks);
  for (const char* command : {"save \x81.dat", "saveset \x81.set"}) {
    std::string line = command;
    line.resize(MaxLineLen + 1);
    EXPECT_EQ(runCommand(line.data(), line.size()), 1);
  }
  EXPECT_EQ(messages, (std::vector<int>{160, 160}));
  EXPECT_EQ(rmdir(dir), 0) << "a file was written";
  resetProcessState();
  ASSERT_EQ(chdir(oldDir), 0);
  std::free(oldDir);
}

}  // namespace
