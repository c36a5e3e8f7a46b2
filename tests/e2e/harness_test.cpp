// Checks the terminal harness itself against small shell programs before it judges qvn.
#include <signal.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/harness/terminal.h"
#include "tests/e2e/harness/workdir.h"

namespace e2e {
namespace {

// Runs short /bin/sh scripts in a Terminal and compares the emulated screen, the key bytes, the
// exit status and the child's lifetime with what each script must produce. Every test creates its
// Workdir before its Terminal, so the Terminal is destroyed first and the child's folder outlives
// it. Scripts that end in `read` stay alive while the screen is examined, and a "\r" lets them
// finish.
std::vector<std::string> shell(const std::string& script) { return {"/bin/sh", "-c", script}; }

TEST(HarnessTest, PlacesTextAndCursorWhereTheProgramWroteThem) {
  Workdir dir;
  Terminal t(80, 25, shell("printf 'hello\\033[3;5Hworld'; read x"), dir.path());
  // The escape sequence counts from 1 and the harness from 0, so 3;5 becomes row 2, column 4; the
  // five letters fill columns 4 to 8 and leave the cursor at 9.
  ASSERT_TRUE(t.waitForText(2, 4, "world")) << t.dump();
  EXPECT_EQ(t.text(0, 0, 6), "hello ");
  EXPECT_EQ(t.row(1), std::string(80, ' '));
  EXPECT_EQ(t.cursor().row, 2);
  EXPECT_EQ(t.cursor().col, 9);
  t.send("\r");
  EXPECT_EQ(t.waitForExit(), 0);
}

TEST(HarnessTest, ReadsColoursBoldAndReverseAsShown) {
  Workdir dir;
  Terminal t(80, 25,
             shell("printf '\\033[1;94;41mA\\033[0m\\033[7;32;44mB\\033[0m\\033[38;5;200;48;5;17mC"
                   "\\033[0mD'; read x"),
             dir.path());
  ASSERT_TRUE(t.waitForText(0, 0, "ABCD")) << t.dump();
  Cell a = t.cell(0, 0), b = t.cell(0, 1), c = t.cell(0, 2), d = t.cell(0, 3);
  // Code 94 is bright blue, index 8 + 4 = 12; code 41 is red as background, index 1.
  EXPECT_EQ(a.fg, 12);
  EXPECT_EQ(a.bg, 1);
  EXPECT_TRUE(a.bold);
  EXPECT_EQ(b.fg, 4) << "reverse video shows the background colour as the foreground";
  EXPECT_EQ(b.bg, 2);
  EXPECT_FALSE(b.bold);
  EXPECT_EQ(c.fg, 200);
  EXPECT_EQ(c.bg, 17);
  EXPECT_EQ(d.fg, -1);
  EXPECT_EQ(d.bg, -1);
}

TEST(HarnessTest, ShowsLineDrawingAndUtf8Characters) {
  Workdir dir;
  Terminal t(80, 25, shell("printf '\\033(0lqk\\033(B \\342\\225\\221\\342\\226\\266x'; read x"),
             dir.path());
  // ESC ( 0 selects the line-drawing set, in which l, q and k appear as corner, line and corner.
  // ESC ( B returns to ASCII, so the final x must stay a letter; the octal bytes are the UTF-8
  // forms of the other two symbols.
  ASSERT_TRUE(t.waitForText(0, 0, "┌─┐ ║▶x")) << t.dump();
  EXPECT_EQ(t.cell(0, 4).ch, U'║');
  EXPECT_EQ(t.cell(0, 6).text, "x");
}

// Each key as the bytes a program in raw mode receives, in normal and in application mode.
TEST(HarnessTest, EncodesKeysAsXtermDoes) {
  // Expected bytes are written as od prints them, two hex digits each. Only the cursor keys differ
  // between the modes: Up, Left, Home and End change their second byte from 5b to 4f.
  struct Case {
    Key key;
    const char* normal;
    const char* application;
  };
  const Case cases[] = {
      {Key::F1, "1b 4f 50", "1b 4f 50"},         {Key::F3, "1b 4f 52", "1b 4f 52"},
      {Key::F4, "1b 4f 53", "1b 4f 53"},         {Key::F5, "1b 5b 31 35 7e", "1b 5b 31 35 7e"},
      {Key::F10, "1b 5b 32 31 7e", "1b 5b 32 31 7e"}, {Key::Up, "1b 5b 41", "1b 4f 41"},
      {Key::Left, "1b 5b 44", "1b 4f 44"},       {Key::Home, "1b 5b 48", "1b 4f 48"},
      {Key::End, "1b 5b 46", "1b 4f 46"},        {Key::PgUp, "1b 5b 35 7e", "1b 5b 35 7e"},
      {Key::PgDn, "1b 5b 36 7e", "1b 5b 36 7e"}, {Key::Del, "1b 5b 33 7e", "1b 5b 33 7e"},
      {Key::Esc, "1b", "1b"},                    {Key::Enter, "0d", "0d"},
      {Key::Backspace, "7f", "7f"},              {Key::Tab, "09", "09"},
  };
  for (const Case& c : cases) {
    for (bool application : {false, true}) {
      SCOPED_TRACE(std::string(application ? "application " : "normal ") + c.normal);
      Workdir dir;
      // The program reads raw bytes up to a full stop and shows them in hex.
      std::string reader = std::string("stty raw -echo; printf '") + (application ? "\\033[?1h" : "") +
                           "ready'; out=''; while :; do b=$(dd bs=1 count=1 2>/dev/null | od -An -tx1 | tr -d ' '); "
                           "[ \"$b\" = 2e ] && break; out=\"$out $b\"; done; printf '\\033[2;1H[%s]' \"$out\"; "
                           "dd bs=1 count=1 >/dev/null 2>&1";
      Terminal t(80, 25, shell(reader), dir.path());
      ASSERT_TRUE(t.waitForText(0, 0, "ready")) << t.dump();
      t.sendKey(c.key);
      t.send(".");
      // The script puts a space before each byte, hence the one after the bracket: Up in normal
      // mode gives "[ 1b 5b 41]".
      std::string want = std::string("[ ") + (application ? c.application : c.normal) + "]";
      EXPECT_TRUE(t.waitForText(1, 0, want)) << t.dump();
    }
  }
}

TEST(HarnessTest, ReportsTheExitStatus) {
  Workdir dir;
  Terminal t(80, 25, shell("exit 3"), dir.path());
  EXPECT_EQ(t.waitForExit(), 3);
}

TEST(HarnessTest, RunsInTheWorkdirWithTheTerminalTypeAndLocale) {
  Workdir dir;
  dir.write("fixture.txt", "from the fixture\n");
  Terminal t(80, 25, shell("printf '%s %s %s|' \"$TERM\" \"$LC_ALL\" \"$(cat fixture.txt)\"; "
                           "printf x > made.txt; read x"),
             dir.path());
  ASSERT_TRUE(t.waitForText(0, 0, "xterm-256color C.UTF-8 from the fixture|")) << t.dump();
  t.send("\r");
  // Waiting for the exit first means made.txt is complete before it is read.
  EXPECT_EQ(t.waitForExit(), 0);
  EXPECT_EQ(dir.read("made.txt"), "x");
}

TEST(HarnessTest, TellsTheChildOfANewSize) {
  Workdir dir;
  Terminal t(80, 25, shell("stty size; read x; stty size; read y"), dir.path());
  ASSERT_TRUE(t.waitForText(0, 0, "25 80")) << t.dump();
  t.resize(100, 30);
  t.send("\r");
  // stty prints rows before columns. The first answer is on row 0, the echoed Enter moves the
  // cursor from row 1 to row 2, and the second answer lands there.
  EXPECT_TRUE(t.waitForText(2, 0, "30 100")) << t.dump();
  EXPECT_EQ(t.cols(), 100);
  EXPECT_EQ(t.row(2).size(), 100u);
}

TEST(HarnessTest, EndsTheChildWhenItGoesAway) {
  Workdir dir;
  int pid = 0;
  {
    // exec keeps the shell's process id, so the number in the file is also that of sleep. It is
    // written before "started" appears, so the read below finds it.
    Terminal t(80, 25, shell("echo $$ > pid; printf started; exec sleep 100"), dir.path());
    ASSERT_TRUE(t.waitForText(0, 0, "started")) << t.dump();
    pid = std::stoi(dir.read("pid"));
    // Signal 0 delivers nothing and only tests whether the process exists.
    ASSERT_EQ(kill(pid, 0), 0);
  }
  // ESRCH requires the child to be reaped as well as killed, since a zombie would still be found.
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(HarnessTest, WaitingForTextThatNeverComesTimesOut) {
  Workdir dir;
  Terminal t(80, 25, shell("printf abc; read x"), dir.path());
  EXPECT_FALSE(t.waitForText(0, 0, "abd", 300));
  EXPECT_TRUE(t.hasText(0, 0, "abc"));
  // The child is still blocked in `read`, so the wait must return no status at all.
  EXPECT_FALSE(t.waitForExit(200).has_value());
}

}  // namespace
}  // namespace e2e
