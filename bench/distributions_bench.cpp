// Time of the distribution inverses and their series at ordinary arguments.
#include <benchmark/benchmark.h>

#include "mathlib/distributions.h"
#include "mathlib/math_error.h"

namespace {

// Each runs the routine with a cleared status every time, as the evaluator calls a row.
void ichiBench(benchmark::State& state, double p, double df) {
  for (auto _ : state) {
    clearMathError();
    benchmark::DoNotOptimize(ichi(p, df));
  }
}
void ifdisBench(benchmark::State& state, double p, double df1, double df2) {
  for (auto _ : state) {
    clearMathError();
    benchmark::DoNotOptimize(ifdis(p, df1, df2));
  }
}
void itdisBench(benchmark::State& state, double p, double df) {
  for (auto _ : state) {
    clearMathError();
    benchmark::DoNotOptimize(itdis(p, df));
  }
}
void chiBench(benchmark::State& state, double x, double df) {
  for (auto _ : state) {
    clearMathError();
    benchmark::DoNotOptimize(chi(x, df));
  }
}
void fdisBench(benchmark::State& state, double x, double df1, double df2) {
  for (auto _ : state) {
    clearMathError();
    benchmark::DoNotOptimize(fdis(x, df1, df2));
  }
}

BENCHMARK_CAPTURE(ichiBench, p0_95_df10, 0.95, 10.0);
BENCHMARK_CAPTURE(ichiBench, p0_95_df100, 0.95, 100.0);
BENCHMARK_CAPTURE(ifdisBench, p0_95_df5_10, 0.95, 5.0, 10.0);
BENCHMARK_CAPTURE(itdisBench, p0_975_df10, 0.975, 10.0);
BENCHMARK_CAPTURE(chiBench, x18_3_df10, 18.3, 10.0);
BENCHMARK_CAPTURE(fdisBench, x3_df5_10, 3.0, 5.0, 10.0);

}  // namespace
