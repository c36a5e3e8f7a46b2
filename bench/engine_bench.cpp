// Timings of the engine paths a user waits for: a whole recalculation, one evaluation, a solve.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/quiet_sheet.h"
#include "eval/evaluator.h"
#include "eval/recalc.h"
#include "eval/work_budget.h"
#include "shell/common/turn.h"
#include "store/messages.h"
#include "store/parser.h"
#include "store/state.h"
#include "store/tables.h"

namespace {

// 200 lines where line k uses the variable of line k + 1, so each pass finds one more value;
// the last line is a constant, valued once when entered.
void BM_RecalculateReverseChain(benchmark::State& state) {
  quiet_sheet::start();
  char line[64];
  for (int k = 0; k < MaxFormulas; ++k) {
    if (k + 1 < MaxFormulas)
      std::snprintf(line, sizeof line, "v%d = v%d+1", k, k + 1);
    else
      std::snprintf(line, sizeof line, "v%d = 2+3", k);
    runBatchTurn(line);
  }
  // Each recalculation is the work of one turn, with the turn's budget.
  for (auto _ : state) {
    beginTurnWork();
    recalculate();
  }
  state.counters["formulas"] = lastFormula + 1;
  state.counters["v0"] = VariableTable[findVariable("v0")].value;
}
BENCHMARK(BM_RecalculateReverseChain)->Unit(benchmark::kMillisecond);

// One evaluation of a 60-token expression with calls, powers and comparisons.
void BM_Evaluate60Tokens(benchmark::State& state) {
  quiet_sheet::start();
  const char* text = "(1+2)*3-4/5+sqrt(16)^2-sin(0.5)*cos(0.5)+if(3>2,7,8)*2-abs(-3)+(((1)))+6%4-2^3^2+1";
  parseInputLine(text);
  const Formula& f = FormulaTable[0];
  state.counters["tokens"] = f.tokenCount;
  for (auto _ : state) {
    beginTurnWork();
    std::copy(f.tokens.get(), f.tokens.get() + f.tokenCount, workTokens.begin());
    benchmark::DoNotOptimize(evaluateExpression(workTokens.data(), f.tokenCount));
  }
}
BENCHMARK(BM_Evaluate60Tokens)->Unit(benchmark::kMicrosecond);

// The worked example of the solve call: sq(x) = x*x solved for 2 from 1.
void BM_SolveWorkedExample(benchmark::State& state) {
  quiet_sheet::start();
  parseInputLine("sq(x) = x*x");
  parseInputLine("r = sq({2,1})");
  const Formula& f = FormulaTable[0];
  for (auto _ : state) {
    beginTurnWork();  // each solve is a turn's work, within the turn's budget
    std::copy(f.tokens.get(), f.tokens.get() + f.tokenCount, workTokens.begin());
    benchmark::DoNotOptimize(evaluateExpression(workTokens.data(), f.tokenCount));
  }
  state.counters["root"] = lastResult;
}
BENCHMARK(BM_SolveWorkedExample)->Unit(benchmark::kMicrosecond);

// The worst turn a worksheet can cause: 190 lines whose function became an exponential
// recursion, each line stopped by its own cap until the turn's work budget ends the turn.
void BM_RunawayTurn(benchmark::State& state) {
  quiet_sheet::start();
  runBatchTurn("f(x)=x");
  runBatchTurn("z=0");
  char line[64];
  for (int i = 1; i <= 190; ++i) {
    std::snprintf(line, sizeof line, "a%d=f(40+z)", i);
    runBatchTurn(line);
  }
  runBatchTurn("f(x)=if(x<1,1,f(x-1)+f(x-1))");
  for (auto _ : state) runBatchTurn("z=1");
  state.counters["units"] = static_cast<double>(turnWorkSpent());
  if (turnWorkStop() != WorkStop::BudgetSpent) state.SkipWithError("the budget did not end the turn");
}
BENCHMARK(BM_RunawayTurn)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
