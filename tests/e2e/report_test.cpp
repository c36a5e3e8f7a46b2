// F10: the analysis report written to "prn", byte for byte.
#include "tests/e2e/qvn_session.h"

namespace e2e {
namespace {

class ReportTest : public QvnScreenTest {
 protected:
  // Presses F10 with "abc" typed and waits until the report file stops growing.
  std::string printWithTypedText() {
    Terminal& t = *term;
    t.send("abc");
    EXPECT_TRUE(t.waitForText(23, 5, "abc")) << t.dump();
    t.sendKey(Key::F10);
    std::string last;
    t.waitUntil([&] {
      std::string now = dir.read("prn");
      bool done = !now.empty() && now.back() == '\f' && now == last;
      last = now;
      return done;
    }, 5000);
    // The typed text survives the report.
    EXPECT_TRUE(t.waitUntil([&] { return t.hasText(23, 5, padded("abc", 74)) && t.cursor().col == 8; }))
        << t.dump();
    t.sendKey(Key::Backspace, 3);
    EXPECT_TRUE(t.waitForText(23, 5, std::string(10, ' '))) << t.dump();
    return last;
  }
};

TEST_F(ReportTest, EmptyWorksheetPrintsTitleHeadingsAndClosingLine) {
  startEmpty();
  std::string expected = "\n" + std::string(23, ' ') + "Quorvane Plus Analysis Report\n\n" + "Formulas" +
                         std::string(72, '-') + "\n" + "\n\nFunctions" + std::string(71, '-') +
                         "\n\nVariables" + std::string(71, '-') + "\n" + std::string(79, '-') + "\f";
  EXPECT_EQ(printWithTypedText(), expected);
  endWithNosave();
}

TEST_F(ReportTest, F10WritesTheSameReportAsTheBatchProgram) {
  std::string longSum = "1";
  for (int i = 0; i < 44; ++i) longSum += "+1";  // 89 characters: the printed line is cut at 80
  std::string nearEdge = "2";
  for (int i = 0; i < 33; ++i) nearEdge += "*1";  // its result goes on a line of its own
  const std::vector<std::string> lines = {
      "a=2*3", "b=a*2", "2+3", "f(x)=x^2+1", "g(x,y)=x*y", "c=u+1", "f(b)", longSum, nearEdge, "fix 3",
      "sci 4", "d=250",
  };
  startEmpty();
  for (const auto& l : lines) enter(l);
  ASSERT_TRUE(term->waitForText(2, 2, " 1:f(x)=x^2+1")) << term->dump();
  ASSERT_TRUE(term->waitUntil([&] { return term->row(24).find("Memory") != std::string::npos; }));
  // All lines are through once the last variable is listed.
  ASSERT_TRUE(term->waitUntil([&] { return term->row(5).find("d:") != std::string::npos ||
                                           term->row(6).find("d:") != std::string::npos; }))
      << term->dump();
  std::string printed = printWithTypedText();
  std::string expected = batchReport(lines);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(printed, expected);
  EXPECT_NE(printed.find("Quorvane Plus Analysis Report"), std::string::npos);

  // A second report replaces the first.
  std::string again = printWithTypedText();
  EXPECT_EQ(again, expected);
  endWithNosave();
}

}  // namespace
}  // namespace e2e
