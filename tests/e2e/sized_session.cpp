// Start-up and worksheet files for the screen tests at other terminal sizes.
#include "tests/e2e/sized_session.h"

#include <sys/wait.h>

#include <cstdlib>

namespace e2e {

namespace {

// Single quotes keep the shell from interpreting the text; a quote inside closes the string, adds
// an escaped quote and reopens it, so it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

void runBatchIn(const Workdir& work, const std::vector<std::string>& lines) {
  std::string script;
  for (const auto& l : lines) script += l + "\n";
  work.write("script.qvn", script);
  // The cd makes script.qvn, batch.err and relative save names land in the work folder.
  std::string command =
      "cd " + quoted(work.path()) + " && " + quoted(qvnBatchBinary()) + " script.qvn >/dev/null 2>batch.err";
  int status = std::system(command.c_str());
  // ASSERT leaves only this function, so a caller carries on after a failed batch run.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << work.read("batch.err");
}

void SizedScreenTest::runBatchHere(const std::vector<std::string>& lines) { runBatchIn(dir, lines); }

std::string SizedScreenTest::savedBytesOf(const std::vector<std::string>& lines) {
  Workdir work;
  std::vector<std::string> all = lines;
  all.push_back("save saved.dat");
  runBatchIn(work, all);
  return work.read("saved.dat");
}

Terminal& SizedScreenTest::startAt(int cols, int rows, std::vector<std::string> args) {
  // Layout takes rows first, the reverse of this function's parameters.
  at = Layout{rows, cols};
  if (!dir.exists("qvn.set")) dir.write("qvn.set", setupFileBytes(SetupValues()));
  Terminal& t = launch(std::move(args), cols, rows);
  // The prompt moves with the centred 80 x 25 area: at 137 x 41 it is expected at row 31, column
  // 61. EXPECT is used because ASSERT cannot return from a non-void function.
  EXPECT_TRUE(t.waitForText(at.popupTop() + 23, at.popupLeft() + 33, "(Press any key)")) << t.dump();
  t.sendKey(Key::Enter);
  EXPECT_TRUE(waitForMainScreen(at)) << t.dump();
  return t;
}

bool SizedScreenTest::waitForMainScreen(const Layout& l, int timeoutMs) {
  bool shown = term->waitUntil([&] {
    return term->hasText(0, 1, "Quorvane Plus") && term->hasText(l.inputRow(), 1, "??: ") &&
           term->hasText(l.messageRow(), 27, "F1-5: Help");
  }, timeoutMs);
  term->settle(100);
  return shown;
}

void SizedScreenTest::endWithNosaveAt(const Layout& l) {
  // Whatever text is still on the input line is deleted first (a full line has 200 characters).
  std::string blank(static_cast<size_t>(l.cols - 6), ' ');
  // The input field runs from column 5 to cols - 2, which is 74 blanks at 80 columns.
  if (!term->hasText(l.inputRow(), 5, blank)) {
    // Backspace deletes leftwards, so the cursor must first stand behind the text.
    term->sendKey(Key::End);
    term->sendKey(Key::Backspace, 200);
    EXPECT_TRUE(term->waitForText(l.inputRow(), 5, blank)) << term->dump();
  }
  enter("nosave");
  // A loaded machine may still be finishing the last recalculation when nosave arrives.
  EXPECT_EQ(term->waitForExit(20000), 0) << term->dump();
}

}  // namespace e2e
