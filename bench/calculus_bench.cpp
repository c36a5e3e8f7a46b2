// Time of the numeric integral over 10000 intervals and of the derivative.
#include <benchmark/benchmark.h>

#include "eval/calculus.h"
#include "eval/work_budget.h"
#include "mathlib/math_error.h"
#include "store/messages.h"
#include "store/parser.h"
#include "store/state.h"
#include "store/tables.h"

namespace {

// A fresh worksheet holding function 1, f(x) = x*x+x-1, a body of three operators.
void defineFunction() {
  resetProcessState();
  clearAll();
  parseInputLine("f(x) = x*x+x-1");
}

void integral10000(benchmark::State& state) {
  defineFunction();
  settings.intgnum = 10000;
  for (auto _ : state) {
    beginTurnWork();
    clearMathError();
    benchmark::DoNotOptimize(numericIntegral(1, 0.0, 3.0));
  }
  // The integral of x*x+x-1 from 0 to 3 is 10.5; a wrong set-up shows here, not as a fast time.
  if (numericIntegral(1, 0.0, 3.0) < 10.49 || numericIntegral(1, 0.0, 3.0) > 10.51)
    state.SkipWithError("function not defined or integral wrong");
  clearAll();
}
BENCHMARK(integral10000)->Unit(benchmark::kMillisecond);

void derivative(benchmark::State& state) {
  defineFunction();
  for (auto _ : state) {
    beginTurnWork();
    clearMathError();
    benchmark::DoNotOptimize(numericDerivative(1, 2.0));
  }
  clearAll();
}
BENCHMARK(derivative)->Unit(benchmark::kMicrosecond);

}  // namespace
