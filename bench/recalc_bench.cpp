// How the recalculation scales with the number of lines and their order, and a sheet of results.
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

// An empty worksheet with the constant c = 2, whose messages go nowhere.
void startSheet() {
  quiet_sheet::start();
  runBatchTurn("c = 2");
}

// Line k assigns v_k from v_{k+1}, the last one from c: each pass can value only one more
// line, the worst order there is.
void enterReverseChain(int lines) {
  char line[64];
  for (int k = 0; k < lines; ++k) {
    if (k + 1 < lines)
      std::snprintf(line, sizeof line, "v%d = v%d+1", k, k + 1);
    else
      std::snprintf(line, sizeof line, "v%d = c+1", k);
    runBatchTurn(line);
  }
}

// The same chain in dependency order: the first pass values every line.
void enterForwardChain(int lines) {
  char line[64];
  for (int k = 0; k < lines; ++k) {
    if (k > 0)
      std::snprintf(line, sizeof line, "v%d = v%d+1", k, k - 1);
    else
      std::snprintf(line, sizeof line, "v%d = c+1", k);
    runBatchTurn(line);
  }
}

// One recalculation, as a turn does it, of the sheet in place.
void measureRecalculation(benchmark::State& state, const char* checked, double expected) {
  for (auto _ : state) {
    beginTurnWork();
    recalculate();
  }
  state.counters["formulas"] = lastFormula + 1;
  int v = findVariable(checked);
  if (v < 0 || !VariableTable[v].known || VariableTable[v].value != expected)
    state.SkipWithError("the sheet did not come out as expected");
}

void BM_ReverseChain(benchmark::State& state) {
  int lines = static_cast<int>(state.range(0));
  startSheet();
  enterReverseChain(lines);
  measureRecalculation(state, "v0", 2 + lines);
}
BENCHMARK(BM_ReverseChain)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Arg(199)->Unit(benchmark::kMicrosecond);

void BM_ForwardChain(benchmark::State& state) {
  int lines = static_cast<int>(state.range(0));
  startSheet();
  enterForwardChain(lines);
  char last[16];
  std::snprintf(last, sizeof last, "v%d", lines - 1);
  measureRecalculation(state, last, 2 + lines);
}
BENCHMARK(BM_ForwardChain)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Arg(199)->Unit(benchmark::kMicrosecond);

// 199 lines y_k = c*k+1 that all read one constant: one pass, and 199 result texts to print.
void BM_FanOut(benchmark::State& state) {
  startSheet();
  char line[64];
  for (int k = 1; k <= 199; ++k) {
    std::snprintf(line, sizeof line, "y%d = c*%d+1", k, k);
    runBatchTurn(line);
  }
  measureRecalculation(state, "y199", 2 * 199 + 1);
}
BENCHMARK(BM_FanOut)->Unit(benchmark::kMicrosecond);

}  // namespace
