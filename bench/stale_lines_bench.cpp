// The cost of keeping results current: an ordinary turn on a sheet of lines evaluated only
// when entered (their results are checked, not worked out again), and the turn after a
// redefinition that every one of them reaches (all of them worked out again).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/quiet_sheet.h"
#include "shell/common/turn.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {

// 20 functions, each calling the one before; 100 constant lines over them and their der and
// intg, and 100 dependent lines over the constants' variables.
void fillSheet() {
  quiet_sheet::start();
  runBatchTurn("g1(x)=x*2+1");
  for (int i = 2; i <= 20; ++i) {
    std::string n = std::to_string(i), p = std::to_string(i - 1);
    runBatchTurn(("g" + n + "(x)=g" + p + "(x)+" + n).c_str());
  }
  for (int i = 1; i <= 100; ++i) {
    std::string n = std::to_string(i), f = std::to_string(i % 20 + 1);
    std::string rhs = i % 3 == 0 ? "der(" + f + ", " + n + ")" : i % 3 == 1 ? "g" + f + "(" + n + ")" : "intg(" + f + ", 0, " + n + ")";
    runBatchTurn(("k" + n + "=" + rhs).c_str());
  }
  for (int i = 1; i <= 100; ++i) {
    std::string n = std::to_string(i);
    runBatchTurn(("d" + n + "=k" + n + "*2").c_str());
  }
}

// Enter on an empty line: nothing changed, so no constant line is evaluated again.
void BM_OrdinaryTurn(benchmark::State& state) {
  fillSheet();
  for (auto _ : state) runBatchTurn("");
  state.counters["formulas"] = lastFormula + 1;
}
BENCHMARK(BM_OrdinaryTurn)->Unit(benchmark::kMicrosecond);

// The first function is redefined (alternately two bodies): every line reaches it.
void BM_RedefinitionTurn(benchmark::State& state) {
  fillSheet();
  bool other = false;
  for (auto _ : state) {
    runBatchTurn(other ? "g1(x)=x*2+1" : "g1(x)=x*3+1");
    other = !other;
  }
  state.counters["formulas"] = lastFormula + 1;
}
BENCHMARK(BM_RedefinitionTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
