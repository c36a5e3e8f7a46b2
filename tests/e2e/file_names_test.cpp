// File names typed with accented letters name the files other programs see by that name.
#include <cstdio>
#include <string>

#include "tests/e2e/qvn_session.h"

namespace e2e {
namespace {

class FileNameTest : public QvnScreenTest {};

// The input line holds such names in the PC character set; the files are named in the
// locale's UTF-8, and messages show the name as it was typed.
TEST_F(FileNameTest, AccentedNamesAreUtf8OnDiskForEveryFileCommand) {
  Terminal& t = startEmpty();
  enterAndExpectBottom("a=2*3", " 1| a=2*3 --> a=6.00000000000000");
  enter("save \u00FC.dat");
  ASSERT_TRUE(t.waitUntil([&] { return dir.exists("\u00FC.dat"); })) << t.dump();
  EXPECT_FALSE(dir.exists("\x81.dat")) << "named in the PC character set";
  enter("saveset \u00FC.set");
  ASSERT_TRUE(t.waitUntil([&] { return dir.exists("\u00FC.set"); })) << t.dump();
  EXPECT_FALSE(dir.exists("\x81.set"));

  // A file that another program named é.dat is found by typing its name.
  ASSERT_EQ(std::rename(dir.file("\u00FC.dat").c_str(), dir.file("\u00E9.dat").c_str()), 0);
  enter("restart");
  enter("get \u00E9.dat");
  EXPECT_TRUE(t.waitForText(22, 1, " 1| a=2*3 --> a=6.00000000000000")) << t.dump();

  SetupValues setup;
  setup.colours[0] = 14;  // clrformf
  dir.write("\u00E9.set", setupFileBytes(setup));
  enter("getset \u00E9.set");
  EXPECT_TRUE(t.waitUntil([&] { return t.cell(22, 5).fg == terminalColour(14); })) << t.dump();

  enter("get \u00F6.dat");
  EXPECT_TRUE(waitForMessage("[518:01] Error: File '\u00F6.dat' not found. <Press any key>")) << t.dump();
  t.send(" ");
  t.sendKey(Key::End);  // the refused line stays on the input line
  t.sendKey(Key::Backspace, 20);
  ASSERT_TRUE(t.waitForText(23, 5, std::string(74, ' '))) << t.dump();

  dir.write("d\u00E9mo.scr", "b=7\r" "\xCA");
  enter("demo d\u00E9mo.scr");
  EXPECT_TRUE(t.waitUntil([&] { return t.row(2).find("b:7.00000000000000") != std::string::npos; }))
      << "the script did not play\n" << t.dump();

  endWithNosave();
}

}  // namespace
}  // namespace e2e
