// Replayed bodies against the rewriting loop: the same doubles bit for bit, the same math
// error status, messages and bookkeeping, and schedules that follow every function change.
#include <dirent.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "eval/body_replay.h"
#include "eval/evaluator.h"
#include "eval/work_budget.h"
#include "store/parser.h"
#include "test_support.h"
#include "tests/support/body_generator.h"
#include "tests/support/body_paths.h"

namespace {

using body_paths::differences;
using body_paths::evaluateBody;
using body_paths::evaluateTokens;

class BodyReplayTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    beginTurnWork();  // replays charge the turn's budget; each test is a fresh turn
  }
  // Defines the helper worksheet and then `line` as function slot 3; false when refused.
  static bool defineGenerated(const std::string& line) {
    body_generator::defineHelpers();
    runBatchTurn(line.c_str());
    return FunctionTable[body_generator::GeneratedSlot].name[0] != '\0';
  }
  // Runs `sheet` on both paths under each budget and compares what the turns showed; some
  // budgets must stop a line and some must not, so that both outcomes are compared.
  static void expectSameOutcomesUnderBudgets(const std::vector<std::string>& sheet,
                                             const std::vector<uint64_t>& budgets) {
    size_t stopped = 0;
    for (uint64_t budget : budgets) {
      SCOPED_TRACE(budget);
      std::string reference = body_generator::runSheet(sheet, false, budget);
      std::string replayed = body_generator::runSheet(sheet, true, budget);
      EXPECT_EQ(replayed, reference);
      stopped += reference.find("[117]") != std::string::npos;
    }
    EXPECT_GT(stopped, 0u);
    EXPECT_LT(stopped, budgets.size());
  }
  // Compares both paths for the body of `slot` at `x` (every other parameter 0.5).
  static void expectSamePaths(int slot, double x) {
    double values[MaxParams] = {x, 0.5};
    auto replayed = evaluateBody(slot, values, true);
    auto reference = evaluateBody(slot, values, false);
    EXPECT_EQ(differences(replayed, reference), "") << "at x = " << x;
  }
  // Compares both paths for the expression `text`, parsed as a bare formula line.
  static body_paths::Outcome expectSameExpression(const char* text) {
    parseInputLine(text);
    const Formula& f = FormulaTable[lastFormula];
    auto replayed = evaluateTokens(f.tokens.get(), f.tokenCount, true);
    auto reference = evaluateTokens(f.tokens.get(), f.tokenCount, false);
    EXPECT_EQ(differences(replayed, reference), "") << text;
    dropLastFormula();
    return replayed;
  }
};

struct BodyCase {
  const char* definition;
  double recordAt;  // a point where the body reduces cleanly
  bool replays;     // whether the replay path takes it there
};

TEST_F(BodyReplayTest, CommonBodiesReplayAndEveryBodyMatchesTheLoop) {
  const BodyCase cases[] = {
      {"f(x) = x*x*sin(x)", 1.5, true},
      {"f(x) = x^3-2*x^2+x-1", 2, true},
      {"f(x) = (-8)^(1/3)*x+(-x)^(1/3)", 2, true},
      {"f(x) = x%3-x%-2.5", 7.5, true},
      {"f(x) = if(x>0, 1/x, 0)", 2, true},
      {"f(x) = 2*if(x, 3+4, 0)", 1, true},
      {"f(x) = -x^2+!x+(x#1)&(x|0)", 3, true},
      {"f(x) = g(x)+h(x, 2)*k(x-1)", 2, true},
      {"f(x,y) = h(y, x)/(x!=y)", 1, true},
      {"f(x) = sqrt(x)+ln(x)+log(x)+exp(-x)", 4, true},
      {"f(x) = norm(x, 1, 2)+chi(x, 3)+fact(x)+comb(x+4, 2)", 3, true},
      {"f(x) = pmt(1000, 0.01, x)+atanh(1/x)", 12, true},
      {"f(x) = ifdis(0.9, x+3, x+5)+itdis(0.9, x+1)+ichi(0.9, x+1)+gamma(x)+perm(x+9, 4)", 2, true},
      {"f(x) = x+ifdis(0.01, 1e12, 1e11)+ichi(0.9, 3)+comb(30, 15)", 2, true},
      {"f(x) = (((x)))", 5, true},
      {"f(x) = 42", 0, true},
      {"f(x) = der(1, x)", 1, false},
      {"f(x) = intg(1, 0, x)", 1, false},
      {"f(x) = g({x, 1})", 1, false},
      {"f(x) = if(x, 2)", 1, false},
      {"f(x) = sin(x, 1)", 1, false},
      {"f(x) = 2 3+x", 1, false},
  };
  const double points[] = {0, 1, -1, 2.5, 4, -3, 7.5, 1e6, 1e-300, 40000, -0.0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.definition);
    clearAll();
    ASSERT_TRUE(defineGenerated(c.definition));
    double values[MaxParams] = {c.recordAt, 0.5};
    double value;
    EXPECT_EQ(replayFunctionBody(body_generator::GeneratedSlot, values, value), c.replays);
    for (double x : points) expectSamePaths(body_generator::GeneratedSlot, x);
  }
  EXPECT_TRUE(shownMessages.empty());  // every message went to the paths' own logs
}

TEST_F(BodyReplayTest, GeneratedBodiesMatchTheLoopBitForBit) {
  int bodies = 0, replayedBodies = 0;
  for (uint64_t seed = 1; seed <= 3000; ++seed) {
    body_generator::Choices choices(seed);
    bool twoParams = choices.next(4) == 0;
    std::string line = body_generator::definition(choices, twoParams);
    clearAll();
    resetProcessState();
    if (!defineGenerated(line)) continue;
    ++bodies;
    bool replayed = false;
    for (int i = 0; i < 6; ++i) {
      double values[MaxParams] = {body_generator::point(choices), body_generator::point(choices)};
      auto fast = evaluateBody(body_generator::GeneratedSlot, values, true);
      auto reference = evaluateBody(body_generator::GeneratedSlot, values, false);
      ASSERT_EQ(differences(fast, reference), "") << line << " at " << values[0] << ", " << values[1];
      replayed = replayed || fast.replays > 0;
    }
    replayedBodies += replayed;
  }
  // A recorder that gave up on everything would pass the comparisons above unnoticed.
  EXPECT_GT(bodies, 2000);
  EXPECT_GT(replayedBodies, bodies / 4) << replayedBodies << " of " << bodies << " bodies replayed";
}

TEST_F(BodyReplayTest, RawTokenListsMatchTheLoopBitForBit) {
  // Token lists no parser would make: stray punctuation, variables inside bodies, calls
  // without arguments, error tokens. The replay must take the loop's road through all of them.
  int bodies = 0, replayedBodies = 0;
  for (uint64_t seed = 1; seed <= 3000; ++seed) {
    body_generator::Choices choices(seed);
    clearAll();
    resetProcessState();
    body_generator::defineHelpers();
    body_generator::installRawBody(choices);
    if (FunctionTable[body_generator::GeneratedSlot].name[0] == '\0') continue;
    ++bodies;
    bool replayed = false;
    for (int i = 0; i < 4; ++i) {
      double values[MaxParams] = {body_generator::point(choices), body_generator::point(choices)};
      auto fast = evaluateBody(body_generator::GeneratedSlot, values, true);
      auto reference = evaluateBody(body_generator::GeneratedSlot, values, false);
      ASSERT_EQ(differences(fast, reference), "") << "seed " << seed << " at " << values[0] << ", " << values[1];
      replayed = replayed || fast.replays > 0;
    }
    replayedBodies += replayed;
  }
  EXPECT_GT(bodies, 2000);
  EXPECT_GT(replayedBodies, bodies / 20) << replayedBodies << " of " << bodies << " bodies replayed";
}

TEST_F(BodyReplayTest, EveryFunctionTheTestsDefineMatchesTheLoop) {
  // Every definition written as a string in the test sources, each in a sheet of its own
  // with the helper functions and a stand-in of its own name (so that it may call itself).
  const std::regex literal("\"([A-Za-z][A-Za-z0-9]*)\\(([A-Za-z0-9_, ]*)\\) *=[^\"=][^\"]*\"");
  std::set<std::string> definitions;
  std::string root = std::string(QVN_TEST_DATA) + "/..";
  for (const char* folder : {"unit", "tui", "alloc"}) {
    for (const auto& entry : std::filesystem::directory_iterator(root + "/" + folder)) {
      std::ifstream in(entry.path());
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m) {
        std::string found = m->str();
        definitions.insert(found.substr(1, found.size() - 2));
      }
    }
  }
  ASSERT_GT(definitions.size(), 50u);
  int defined = 0;
  for (const std::string& line : definitions) {
    SCOPED_TRACE(line);
    clearAll();
    resetProcessState();
    body_generator::defineHelpers();
    std::string name = line.substr(0, line.find('('));
    runBatchTurn((line.substr(0, line.find(')') + 1) + " = 1").c_str());
    runBatchTurn(line.c_str());
    int slot = findFunction(name);
    if (slot < 0 || FunctionTable[slot].tokenCount == 0) continue;
    ++defined;
    for (double x : {0.0, 1.0, -1.0, 2.5, 7.0, 1e5}) expectSamePaths(slot, x);
  }
  EXPECT_GT(defined, 40);
}

TEST_F(BodyReplayTest, IntegralsDerivativesSolvesAndCallsReplayAndMatchTheLoop) {
  const std::vector<std::string> sheet = {
      "f(x) = x*x*sin(x)",
      "sq(x) = x*x",
      "p(x) = if(x<1, x, 2-x)",
      "q(x) = 1/(x-1)",
      "intgnum 1000",
      "i1 = intg(1, 0, 3)",
      "i2 = intg(3, 0, 2)",
      "i3 = intg(4, 0, 2)",
      "d1 = der(1, 2)",
      "d2 = der(4, 1)",
      "r1 = sq({2, 1})",
      "r2 = sq({-1, 1})",
      "n1 = f(2)+sq(f(1))",
      "c = 2",
      "i4 = intg(1, c, 0)",
  };
  std::string reference = body_generator::runSheet(sheet, false);
  uint64_t before = bodyReplayCount();
  std::string replayed = body_generator::runSheet(sheet, true);
  EXPECT_EQ(replayed, reference);
  // The integrals alone take more than 3000 points of f and p through the replay.
  EXPECT_GT(bodyReplayCount() - before, 3000u);
}

TEST_F(BodyReplayTest, ATurnBudgetStopsTheSameLinesBothWays) {
  // Integrals, nested calls, guards, folded constants and parentheses all cost their units
  // on either path, so a budget that falls anywhere stops the same lines.
  const std::vector<std::string> sheet = {
      "f(x) = x*x*sin(x)",
      "g(x) = (x+1)*2+3*4",
      "p(x) = if(x<1, x, 2-x)+if(1, 2, 3)",
      "n(x) = g(f(x))+(x)",
      "intgnum 1000",
      "i = intg(1, 0, 3)",
      "j = intg(2, 0, 2)+g(1)",
      "k = intg(3, 0, 2)",
      "m = intg(4, -1, 1)+n(2)",
  };
  expectSameOutcomesUnderBudgets(sheet, {1000, 3000, 4000, 4600, 5000, 6000, 7000, 9000, 12000, 20000, 40000});
}

TEST_F(BodyReplayTest, LibraryLoopsCostTheSameBothWaysSoABudgetStopsTheSameLines) {
  // The loops of the library calls are charged call by call, in a body, in a run of an
  // integral's points and in a constant the recording folds, so a budget that falls among
  // them stops the same lines.
  const std::vector<std::string> sheet = {
      "f(x) = ichi(0.9, x+1)+ifdis(0.1, x+30, x+50)",
      "c(x) = x+ifdis(0.01, 1e12, 1e11)",
      "intgnum 20",
      "i = intg(1, 0, 3)",
      "j = c(1)+c(2)",
      "k = intg(2, 0, 1)",
  };
  expectSameOutcomesUnderBudgets(sheet, {3000, 20000, 600000, 1500000, 5000000, 100000000});
}

TEST_F(BodyReplayTest, TheBatchScriptsLeaveTheSameSheetBothWays) {
  std::string folder = std::string(QVN_TEST_DATA) + "/../batch";
  DIR* dir = opendir(folder.c_str());
  ASSERT_NE(dir, nullptr);
  std::vector<std::string> scripts;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name.size() > 4 && name.substr(name.size() - 4) == ".qvn") scripts.push_back(folder + "/" + name);
  }
  closedir(dir);
  ASSERT_GE(scripts.size(), 4u);
  char work[] = "/tmp/qvn-replay-XXXXXX";
  ASSERT_NE(mkdtemp(work), nullptr);
  std::string here = std::filesystem::current_path();
  std::filesystem::current_path(work);  // the scripts save and load files of their own
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    std::ifstream in(script);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string reference = body_generator::runSheet(lines, false);
    std::string replayed = body_generator::runSheet(lines, true);
    EXPECT_EQ(replayed, reference);
    // And every body the script left defined, at a few points, on its own.
    for (int slot = 0; slot < MaxFunctions; ++slot)
      if (FunctionTable[slot].name[0] != '\0')
        for (double x : {0.0, 1.0, -2.0, 0.5}) expectSamePaths(slot, x);
  }
  std::filesystem::current_path(here);
  std::filesystem::remove_all(work);
}

TEST_F(BodyReplayTest, DeepRecursionMeetsTheSameLimitsBothWays) {
  // A function can call itself once it exists: defined first, then replaced.
  enter({"rr(x) = x", "rr(x) = if(x<1, 0, rr(x-1)+1)", "ch(x) = rr(x)+rr(x/2)"});
  ASSERT_EQ(FunctionTable[0].tokenCount, 17);
  for (const char* text : {"rr(5)", "rr(20)", "rr(60)", "rr(98)", "rr(99)", "rr(150)", "ch(120)", "intg(1, 0, 30)"}) {
    SCOPED_TRACE(text);
    expectSameExpression(text);
  }
  auto shallow = expectSameExpression("rr(10)+rr(12)");
  EXPECT_GT(shallow.replays, 0u);
}

TEST_F(BodyReplayTest, ChainsAsDeepAsTheNestingLimitReplayWhole) {
  // f1(x) = x*x+1, fk(x) = f(k-1)(x)+1: a body of k levels. Up to the nesting limit the whole
  // chain is one schedule; one level more stops with the same message both ways.
  runBatchTurn("f1(x) = x*x+1");
  char line[64];
  for (int k = 2; k <= MaxCallDepth; ++k) {
    std::snprintf(line, sizeof line, "f%d(x) = f%d(x)+1", k, k - 1);
    runBatchTurn(line);
  }
  std::snprintf(line, sizeof line, "g(x) = f%d(x)+1", MaxCallDepth);
  runBatchTurn(line);
  for (const char* text : {"f30(2)", "f60(2)+f25(1)", "f100(2)", "intg(60, 0, 1)", "intg(100, -1, 1)"}) {
    SCOPED_TRACE(text);
    auto replayed = expectSameExpression(text);
    EXPECT_TRUE(replayed.ok);
    EXPECT_GT(replayed.replays, 0u);
  }
  for (int slot : {29, 59, MaxCallDepth - 1}) {  // f30, f60 and f100: each one schedule
    double values[MaxParams] = {2};
    double v = 0;
    EXPECT_TRUE(replayFunctionBody(slot, values, v)) << slot;
    EXPECT_EQ(v, 5 + slot);
  }
  auto tooDeep = expectSameExpression("g(2)");
  EXPECT_FALSE(tooDeep.ok);
  EXPECT_NE(tooDeep.messages.find("[115]"), std::string::npos) << tooDeep.messages;
}

TEST_F(BodyReplayTest, SchedulesFollowEveryChangeOfAFunction) {
  enter({"f(x) = x+1", "g(x) = f(x)*2"});
  auto valueOfG = [](double x) {
    double values[MaxParams] = {x};
    double v = 0;
    EXPECT_TRUE(replayFunctionBody(1, values, v));
    return v;
  };
  EXPECT_EQ(valueOfG(3), 8);
  enter({"f(x) = x*10"});  // replaced, confirmed with the fixture's "y"
  EXPECT_EQ(valueOfG(3), 60);
  enter({"e(x) = x-1", "f(x) = e(x)+e(x)"});
  EXPECT_EQ(valueOfG(3), 8);
  enter({"e(x) = x^2"});
  EXPECT_EQ(valueOfG(3), 36);

  // Deleting a function leaves its callers' calls failing, as the rewriting loop has them.
  enter({"s(x) = x", "t(x) = s(x)+1"});
  double values[MaxParams] = {1};
  double v;
  ASSERT_TRUE(replayFunctionBody(4, values, v));
  EXPECT_EQ(v, 2);
  releaseFunction(FunctionTable[3]);
  EXPECT_FALSE(replayFunctionBody(4, values, v));
  expectSamePaths(4, 1);
}

TEST_F(BodyReplayTest, ALoadedSheetReplacesTheRecordedBodies) {
  char work[] = "/tmp/qvn-replay-XXXXXX";
  ASSERT_NE(mkdtemp(work), nullptr);
  std::string file = std::string(work) + "/sheet.dat";
  enter({"f(x) = x+1"});
  enter({("save " + file).c_str()});
  clearAll();
  enter({"f(x) = x*100"});
  double values[MaxParams] = {3};
  double v;
  ASSERT_TRUE(replayFunctionBody(0, values, v));
  EXPECT_EQ(v, 300);
  enter({("get " + file).c_str()});
  ASSERT_TRUE(replayFunctionBody(0, values, v));
  EXPECT_EQ(v, 4);
  std::filesystem::remove_all(work);
}

}  // namespace
