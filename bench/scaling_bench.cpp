// How a line's cost grows with intgnum, and with the depth of the custom functions it reaches.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/quiet_sheet.h"
#include "eval/recalc.h"
#include "eval/work_budget.h"
#include "shell/common/turn.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {

// Evaluates the sheet's only line as a recalculation does, once per iteration, and checks
// that it came to a value.
void measureLine(benchmark::State& state, const char* variable) {
  for (auto _ : state) {
    beginTurnWork();
    recalculate();
  }
  int v = findVariable(variable);
  if (v < 0 || !VariableTable[v].known) state.SkipWithError("the line did not come to a value");
}

// One integral of x*x*sin(x) over [0, 3] at intgnum intervals, from the worksheet.
void BM_IntegralByIntervals(benchmark::State& state) {
  quiet_sheet::start();
  runBatchTurn("f(x) = x*x*sin(x)");
  runBatchTurn("a = 0");
  char option[32];
  std::snprintf(option, sizeof option, "intgnum %d", static_cast<int>(state.range(0)));
  runBatchTurn(option);
  runBatchTurn("y = intg(1, a, 3)");
  measureLine(state, "y");
  state.counters["intervals"] = settings.intgnum;
}
BENCHMARK(BM_IntegralByIntervals)->Arg(100)->Arg(1000)->Arg(10000)->Arg(32766)->Unit(benchmark::kMicrosecond);

// The integral at intgnum 1000 of a function that reaches the body x*x+1 through `depth`
// custom functions, each calling the one before: f1(x) = x*x+1, fk(x) = f(k-1)(x)+1.
void BM_IntegralByNesting(benchmark::State& state) {
  int depth = static_cast<int>(state.range(0));
  quiet_sheet::start();
  char line[64];
  for (int k = 1; k <= depth; ++k) {
    if (k == 1)
      std::snprintf(line, sizeof line, "f1(x) = x*x+1");
    else
      std::snprintf(line, sizeof line, "f%d(x) = f%d(x)+1", k, k - 1);
    runBatchTurn(line);
  }
  runBatchTurn("intgnum 1000");
  runBatchTurn("a = 0");
  std::snprintf(line, sizeof line, "y = intg(%d, a, 1)", depth);
  runBatchTurn(line);
  measureLine(state, "y");
}
BENCHMARK(BM_IntegralByNesting)
    ->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Arg(24)->Arg(25)->Arg(50)->Arg(99)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
