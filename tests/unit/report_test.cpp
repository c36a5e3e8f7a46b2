// The analysis report, byte for byte.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/report.h"
#include "test_support.h"

namespace {

class ReportTest : public EngineTest {
 protected:
  static std::string report() {
    std::string r;
    buildReport(r);
    return r;
  }
  static std::string dashes(int n) { return std::string(static_cast<size_t>(n), '-'); }
  static std::string head() { return "\n" + std::string(23, ' ') + "Quorvane Plus Analysis Report\n\nFormulas" + dashes(72) + "\n"; }
  static std::string tail() { return "\n" + dashes(79) + "\f"; }
};

TEST_F(ReportTest, AnEmptyWorksheetPrintsHeadingsOnly) {
  EXPECT_EQ(report(), head() + "\n\nFunctions" + dashes(71) + "\n\nVariables" + dashes(71) + tail());
}

TEST_F(ReportTest, PrintsFormulasFunctionsAndVariablesTwoToALine) {
  enter({"fix 2", "g(x) = x", "f(x) = x+1", "fdel 1", "a = 2*3", "b+1", "c = 1"});
  std::string expected = head() + "\n 1: a = 2*3 --> a=6.00" + "\n 2: b+1 --> b+1.00" + "\n\nFunctions" + dashes(71) +
                         "\n 2: f(x) = x+1" + "\n\nVariables" + dashes(71) + "\n         a:6.00                  " +
                         "         b: --(unknown)--        " + "\n         c:1.00                  " + tail();
  EXPECT_EQ(report(), expected);
}

// Whatever put a control byte into a text, the report shows it as a question mark (a blank one
// as a blank), so that printing the report can never act on the printer or terminal.
TEST_F(ReportTest, ControlBytesInTextsArePrintedAsVisibleCharacters) {
  enter({"fix 0", "f(x) = x+1", "a = f(2)"});
  ASSERT_EQ(lastFormula, 0);
  makeHeapText(FormulaTable[0].inputText, "a = f(2)\x1b]0;t\x07\t");
  makeHeapText(FormulaTable[0].resultText, "a=3\x1b[31m\x7f");
  makeHeapText(FunctionTable[0].definitionText, "f(x) = x+1\r\x01");
  std::string expected = head() + "\n 1: a = f(2)?]0;t?  --> a=3?[31m?" + "\n\nFunctions" + dashes(71) +
                         "\n 1: f(x) = x+1 ?" + "\n\nVariables" + dashes(71) + "\n         a:3                     " +
                         tail();
  EXPECT_EQ(report(), expected);
}

TEST_F(ReportTest, LongFormulasWrapAt80AndResultsMoveToTheirOwnLine) {
  settings.decimals = 0;
  // "\n 1: " is 5 characters, so a text of 75 fills the first piece of 80 exactly.
  std::string text75 = "x";
  while (text75.size() < 75) text75 += "+x";
  std::string text74 = text75.substr(0, 73) + "x";
  std::string text76 = text75 + "x";
  enter({text74.c_str(), text75.c_str(), text76.c_str(), "1+2"});
  std::string r = report();
  // 74 characters: one piece of 79 with the line end; 75 - 79 < length of the result, so it moves.
  EXPECT_NE(r.find("\n 1: " + text74 + "\n --> " + text74), std::string::npos);
  // 75 characters: still one piece (80 with the line end), the result on its own line.
  EXPECT_NE(r.find("\n 2: " + text75 + "\n --> "), std::string::npos);
  // 76 characters: a piece of 80 and a line end, then the last character alone; the long
  // result still does not fit behind it.
  EXPECT_NE(r.find("\n 3: " + text76.substr(0, 75) + "\nx\n --> "), std::string::npos);
  // A short line keeps its result beside it.
  EXPECT_NE(r.find("\n 4: 1+2 --> 3\n\nFunctions"), std::string::npos);
}

TEST_F(ReportTest, PrinterFileIsWrittenWholeOrReported) {
  enter({"1+1"});
  char path[] = "/tmp/qvn-report-XXXXXX";
  ASSERT_NE(mkdtemp(path), nullptr);
  std::string file = std::string(path) + "/prn";
  ASSERT_EQ(printReport(file.c_str()), 1);
  std::FILE* in = std::fopen(file.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  std::string written;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) written.append(buffer, n);
  std::fclose(in);
  EXPECT_EQ(written, report());
  std::remove(file.c_str());
  std::string missing = std::string(path) + "/no/such/folder/prn";
  EXPECT_EQ(printReport(missing.c_str()), 0);
  ASSERT_EQ(shownMessages.size(), 1u);
  EXPECT_EQ(shownMessages[0].number, 565);
  rmdir(path);
}

}  // namespace
