// The command words that need no screen: recognition, deletion, options and their messages.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "eval/evaluator.h"
#include "test_support.h"

namespace {

// Feeds command lines to the shell and checks what they leave behind in the global tables, the
// settings, the shell state and the log of shown messages. Lines go in through enter or
// runBatchTurn, except where a test calls runCommand itself to see the line buffer it rewrites.
// The state is shared, so within a test each step builds on the ones before it. Typed formula and
// function numbers count from 1, table slots from 0. The quit tests use a second fixture that
// works in a temporary folder, because quitting writes its files to the current one.
class CommandsTest : public EngineTest {
 protected:
  // The input texts of the formulas in slot order.
  static std::vector<std::string> formulaTexts() {
    std::vector<std::string> t;
    // With no formulas lastFormula is -1 and the list comes back empty. Slots up to lastFormula
    // must hold a text, since a string cannot be built from a null pointer.
    for (int i = 0; i <= lastFormula; ++i) t.emplace_back(FormulaTable[i].inputText.get());
    return t;
  }
};

TEST_F(CommandsTest, DeleteNumbersReferToTheNumberingBeforeTheCommand) {
  enter({"1+1", "2+2", "3+3", "4+4", "5+5", "6+6", "7+7"});
  enter({"del 2-4, 6"});
  EXPECT_EQ(formulaTexts(), (std::vector<std::string>{"1+1", "5+5", "7+7"}));
  EXPECT_EQ(shellState.formulaBottom, 2);
  // Numbers outside 1 to 3 are ignored, even as a huge range.
  enter({"del 0", "del 99", "del 9-1000000000"});
  EXPECT_EQ(lastFormula, 2);
  enter({"del 1,1,3"});
  EXPECT_EQ(formulaTexts(), (std::vector<std::string>{"5+5"}));
  EXPECT_FALSE(FormulaTable[1].active);
}

TEST_F(CommandsTest, FunctionDeletionRefusesFunctionsInUse) {
  enter({"f(x) = x+1", "g(x) = f(x)*2", "h(x) = 3", "r = g(1)"});
  // g (2) is used by r and f (1) by g, so both are refused with message 20. h (3) goes, and 7 and
  // 0 name no function.
  enter({"fdel 2, 1, 3, 7, 0"});
  EXPECT_EQ(messageNumbers(), (std::vector<int>{20, 20, 30, 30}));
  EXPECT_EQ(shownMessages[0].text, "No action: function '2' is still active.");
  EXPECT_EQ(shownMessages[2].text, "No action: function '7' not found.");
  EXPECT_EQ(shownMessages[3].text, "No action: function '0' not found.");
  EXPECT_EQ(functionCount, 2);
  EXPECT_EQ(FunctionTable[2].name[0], '\0');
  EXPECT_EQ(FunctionTable[2].definitionText, nullptr);
}

TEST_F(CommandsTest, EraseRemovesOnlyVariablesNoFormulaMentions) {
  enter({"a = 1", "b = a+c", "d = 2", "e = 3"});
  // Five, because c gets an entry just by being mentioned in b = a+c.
  EXPECT_EQ(variableCount, 5);
  enter({"erase d, b, zz"});
  EXPECT_EQ(messageNumbers(), (std::vector<int>{50, 40}));
  EXPECT_EQ(shownMessages[0].text, "No action: 'b' is still active.");
  EXPECT_EQ(shownMessages[1].text, "No action: 'zz' not found.");
  EXPECT_EQ(findVariable("d"), -1);
  // Without names, erase tries the whole table: e goes, while a, b and c stay because a formula
  // mentions them.
  enter({"erase"});
  EXPECT_EQ(findVariable("a"), 0) << "mentioned by b = a+c";
  EXPECT_EQ(findVariable("e"), -1);
  EXPECT_EQ(variableCount, 3);
}

// The lists of del, fdel, erase and clear split at every blank the parser knows, and at commas.
TEST_F(CommandsTest, ListsSplitAtEveryBlankAndAtCommas) {
  for (char separator : {' ', '\t', '\n', '\v', '\f', '\r', ','}) {
    SCOPED_TRACE(static_cast<int>(separator));
    // The lists below use numbers, so functions and formulas must be numbered from 1 again for
    // each separator.
    resetProcessState();
    shownMessages.clear();
    enter({"a = 5", "b = 6", "c = 7", "f(x) = x", "g(x) = 2*x", "h(x) = 3*x", "1+1", "2+2", "3+3"});
    auto list = [&](const char* word, const char* first, const char* second) {
      std::string line = std::string(word) + " " + first + separator + second;
      runBatchTurn(line.c_str());
    };
    list("erase", "a", "b");
    EXPECT_EQ(findVariable("a"), -1);
    EXPECT_EQ(findVariable("b"), -1);
    list("clear", "c", "c");
    EXPECT_FALSE(isKnown("c"));
    list("fdel", "1", "3");
    EXPECT_EQ(functionCount, 1);
    // Function slots do not close up as formula lines do: g keeps slot 1 after f in slot 0 is
    // deleted.
    EXPECT_EQ(findFunction("g"), 1);
    list("del", "1", "3");
    EXPECT_EQ(formulaTexts(), std::vector<std::string>{"2+2"});
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(shownMessages.empty()) << shownMessages.front().text;
  }
}

TEST_F(CommandsTest, ClearForgetsIndependentValuesAndRefusesDependentOnes) {
  enter({"a = 1", "b = a*2", "c = 2*3"});
  // b is computed from a and gets message 70; q is unknown and gets 60.
  enter({"clear b, q"});
  EXPECT_EQ(messageNumbers(), (std::vector<int>{70, 60}));
  EXPECT_EQ(shownMessages[0].text, "No action: 'b' is a dependent variable.");
  enter({"clear"});
  EXPECT_FALSE(isKnown("a"));
  EXPECT_FALSE(isKnown("c"));
  EXPECT_FALSE(isKnown("b")) << "recomputed, but its input is gone";
  // The formula of b survived the clear, so a new a brings it back as 4*2 = 8.
  enter({"a = 4"});
  EXPECT_EQ(valueOf("b"), 8);
}

TEST_F(CommandsTest, OptionsAreStoredAsTheirTableSays) {
  // In decimals a positive count means fixed and a negative one scientific, so sci stores its
  // argument negated: sci -99 becomes 99, then 15. An odd intgnum moves to the even number nearer
  // zero. The limit must apply before the value is narrowed to 16 bits: -99999999 would wrap to
  // 7937 and end as 15, not -15.
  const struct {
    const char* line;
    int16_t Settings::*field;
    int value;
  } cases[] = {
      {"fix 4", &Settings::decimals, 4},        {"fix 99", &Settings::decimals, 15},
      {"fix -3", &Settings::decimals, -3},      {"sci 6", &Settings::decimals, -6},
      {"sci 40", &Settings::decimals, -15},     {"sci 0", &Settings::decimals, 0},
      {"intgnum 7", &Settings::intgnum, 6},     {"intgnum -3", &Settings::intgnum, -2},
      {"intgnum x", &Settings::intgnum, 0},     {"iterations 12", &Settings::iterations, 12},
      {"graphon 18", &Settings::graphon, 18},   {"graphoff 3", &Settings::graphoff, 3},
      {"clrformf 14", &Settings::clrformf, 14}, {"clrboard 2x", &Settings::clrboard, 2},
      {"iterations 99999", &Settings::iterations, 32767},
      // Both ways of giving decimals stop at 15, fixed or scientific; colours at 0..15.
      {"fix -20", &Settings::decimals, -15},    {"sci -99", &Settings::decimals, 15},
      {"fix -99999999", &Settings::decimals, -15},
      {"clrformf 99", &Settings::clrformf, 15}, {"clrinpub -3", &Settings::clrinpub, 0},
      {"clrformf 14", &Settings::clrformf, 14},
  };
  for (const auto& c : cases) {
    runBatchTurn(c.line);
    EXPECT_EQ(settings.*c.field, c.value) << c.line;
  }
  runBatchTurn("solvedif 1e-5");
  EXPECT_EQ(settings.solvedif, 1e-5);
  // Relies on the last case setting clrformf back to 14; the other colour, times 16, is 1.
  EXPECT_EQ(formulaAttribute, 14 + 16 * 1);
  Settings before = settings;
  runBatchTurn("clrxyzab 3");
  EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0);
  EXPECT_EQ(lastFormula, -1) << "commands never reach the parser";
}

TEST_F(CommandsTest, GetsetWithoutANameRestoresDefaultsButNotIntgnum) {
  // The trailing blank after getset must not count as a file name; the second round tries the bare
  // word.
  enter({"fix 3", "clrvarif 9", "iterations 5", "solvedif 0.5", "intgnum 100", "getset "});
  EXPECT_EQ(settings.decimals, 15);
  EXPECT_EQ(settings.clrvarif, 4);
  EXPECT_EQ(settings.iterations, 50);
  EXPECT_EQ(settings.solvedif, 1e-07);
  EXPECT_EQ(settings.intgnum, 100);
  enter({"fix 3", "getset"});
  EXPECT_EQ(settings.decimals, 15);
}

TEST_F(CommandsTest, LinesThatBeginWithACommandWordAreCommands) {
  enter({"erased = 4", "graphic = 2", "demonstration = 1", "clrs = 5"});
  EXPECT_EQ(lastFormula, -1);
  EXPECT_EQ(variableCount, 0);
  // Matches as nosave, so it ends the program instead of defining a variable.
  runBatchTurn("nosaved = 1");
  EXPECT_TRUE(programEnding);
}

TEST_F(CommandsTest, RestartEmptiesTheWorksheet) {
  enter({"f(x) = x", "a = f(2)+1", "b = 3"});
  shellState.paneMode = 1;
  enter({"restart"});
  EXPECT_EQ(lastFormula, -1);
  EXPECT_EQ(functionCount, 0);
  EXPECT_EQ(variableCount, 0);
  EXPECT_EQ(shellState.paneMode, 3);
}

TEST_F(CommandsTest, CopyPutsTheTextOnTheInputLineWhereThereIsOne) {
  ShellHooks hooks;
  hooks.hasInputLine = true;
  setShellHooks(hooks);
  enter({"f(x) = x*2", "a = 1+2"});
  char line[MaxLineLen + 1] = "copy 1";
  // Set beforehand so that KeepTextAtEnd can only come from the command.
  shellState.inputState = Normal;
  EXPECT_EQ(runCommand(line, sizeof line), 1);
  EXPECT_STREQ(line, "a = 1+2");
  EXPECT_EQ(shellState.inputState, KeepTextAtEnd);
  std::snprintf(line, sizeof line, "fcopy 1");
  runCommand(line, sizeof line);
  EXPECT_STREQ(line, "f(x) = x*2");
  // A number without a function or formula empties the line, so the command text does not stay
  // behind.
  std::snprintf(line, sizeof line, "fcopy 9");
  runCommand(line, sizeof line);
  EXPECT_STREQ(line, "");
  std::snprintf(line, sizeof line, "copy 0");
  runCommand(line, sizeof line);
  EXPECT_STREQ(line, "");
}

TEST_F(CommandsTest, ReadsWholeNumbersLikeAtoi) {
  EXPECT_EQ(readWholeNumber("  42abc"), 42);
  EXPECT_EQ(readWholeNumber("-7"), -7);
  EXPECT_EQ(readWholeNumber("+3"), 3);
  EXPECT_EQ(readWholeNumber("x1"), 0);
  EXPECT_EQ(readWholeNumber(""), 0);
  // Too many digits must not wrap round to a small or negative number.
  EXPECT_GT(readWholeNumber("99999999999999999999999"), 2147483647LL);
}

}  // namespace

namespace {

// Runs a test body inside a fresh temporary working folder.
class QuitTest : public EngineTest {
 protected:
  // The old folder is noted before the move so that TearDown can return to it.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_EQ(chdir(dir), 0);
  }
  void TearDown() override {
    // Leaves the folder before deleting it.
    ASSERT_EQ(chdir(oldDir), 0);
    std::string cleanup = std::string("rm -rf ") + dir;
    ASSERT_EQ(std::system(cleanup.c_str()), 0);
    EngineTest::TearDown();
  }
  static bool exists(const char* name) { return access(name, F_OK) == 0; }
  char oldDir[4096];
  // A writable array, because mkdtemp replaces the X's in place.
  char dir[32] = "/tmp/qvn-quit-XXXXXX";
};

TEST_F(QuitTest, QuitSavesBothFilesThenEnds) {
  enter({"a = 2*3", "quit"});
  EXPECT_TRUE(programEnding);
  EXPECT_TRUE(exists("qvn.dat"));
  EXPECT_TRUE(exists("qvn.set"));
  EXPECT_TRUE(shownMessages.empty());
}

TEST_F(QuitTest, AFailedSaveKeepsTheProgramRunning) {
  ASSERT_EQ(mkdir("qvn.dat", 0755), 0);  // a folder in the way: the data file cannot be written
  enter({"a = 2*3", "quit"});
  EXPECT_FALSE(programEnding);
  EXPECT_EQ(messageNumbers(), (std::vector<int>{512, 595}));
  EXPECT_EQ(shellState.inputState, KeepText);
  EXPECT_EQ(lastFormula, 0) << "the worksheet is still there to be saved elsewhere";
  // The settings are still written although the data file failed.
  EXPECT_TRUE(exists("qvn.set"));
}

TEST_F(QuitTest, NosaveWritesNothing) {
  enter({"a = 2*3", "nosave"});
  EXPECT_TRUE(programEnding);
  EXPECT_FALSE(exists("qvn.dat"));
  EXPECT_FALSE(exists("qvn.set"));
}

}  // namespace
