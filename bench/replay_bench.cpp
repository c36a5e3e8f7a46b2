// Body evaluations on the replay path against the rewriting loop and a plain C loop: the
// Simpson rule, a worksheet of integrals, and the sampling of a plot pass.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "eval/body_replay.h"
#include "eval/calculus.h"
#include "eval/evaluator.h"
#include "eval/recalc.h"
#include "eval/work_budget.h"
#include "graph/graph_settings.h"
#include "graph/plot.h"
#include "mathlib/math_error.h"
#include "shell/common/turn.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/plot_loop.h"
#include "shell/tui/recording_screen.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {

int silent(int, int, const char*) { return 'y'; }

void startEmpty() {
  resetProcessState();  // first: the reset puts back the default message sink
  setMessageSink(silent);
  clearAll();
  beginTurnWork();
}

// The Simpson rule of the integral routine written out in C for x*x*sin(x): the yardstick.
__attribute__((noinline)) double simpsonInC(double a, double b, int n) {
  double h = (b - a) / n;
  double sum = 0.0;
  double x = a;
  for (int j = 0; j <= n; ++j) {
    double y = x * x * std::sin(x);
    double weight = (j == 0 || j == n) ? 1.0 : (j % 2 == 1 ? 4.0 : 2.0);
    sum += weight * y;
    x = x + h;
  }
  return (h * sum) / 3.0;
}

void BM_SimpsonPlainC(benchmark::State& state) {
  double a = 0.0, b = 3.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(simpsonInC(a, b, 10000));
  }
}
BENCHMARK(BM_SimpsonPlainC)->Unit(benchmark::kMicrosecond);

// intg of f(x) = x*x*sin(x) over [0, 3] with 10000 intervals; argument 1 replays, 0 rewrites.
void BM_SimpsonInside(benchmark::State& state) {
  startEmpty();
  runBatchTurn("f(x) = x*x*sin(x)");
  settings.intgnum = 10000;
  setBodyReplay(state.range(0) != 0);
  double expected = simpsonInC(0.0, 3.0, 10000);
  double value = 0.0;
  for (auto _ : state) {
    beginTurnWork();
    clearMathError();
    value = numericIntegral(1, 0.0, 3.0);
    benchmark::DoNotOptimize(value);
  }
  setBodyReplay(true);
  if (value != expected) state.SkipWithError("the integral differs from the C loop's");
}
BENCHMARK(BM_SimpsonInside)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// 197 lines v_k = intg(1, 0, c+k%7) over f(x) = x*x*sin(x) at intgnum 10000, recalculated.
void BM_IntegralSheet(benchmark::State& state) {
  startEmpty();
  runBatchTurn("f(x) = x*x*sin(x)");
  runBatchTurn("c = 1");
  runBatchTurn("intgnum 10000");
  char line[64];
  for (int k = 0; k < 197; ++k) {
    std::snprintf(line, sizeof line, "v%d = intg(1, 0, c+%d%%7)", k, k);
    beginTurnWork();  // every line is a turn of its own, with a budget of its own
    runBatchTurn(line);
  }
  setBodyReplay(state.range(0) != 0);
  for (auto _ : state) {
    beginTurnWork();
    recalculate();
  }
  setBodyReplay(true);
  state.counters["formulas"] = lastFormula + 1;
  int v5 = findVariable("v5");
  if (lastFormula + 1 != 197 || v5 < 0 || !VariableTable[v5].known) state.SkipWithError("sheet not set up");
}
BENCHMARK(BM_IntegralSheet)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The 20-token body of the plot benchmarks.
constexpr const char* PlotBody = "p(x) = -x*sin(x)+cos(x)/(1+x^2)";

// The sampling of one plot pass: 640 columns of four functions with a 20-token body.
void BM_PlotSampling640x4(benchmark::State& state) {
  startEmpty();
  runBatchTurn(PlotBody);
  state.counters["tokens"] = FunctionTable[0].tokenCount;
  setBodyReplay(state.range(0) != 0);
  for (auto _ : state) {
    beginTurnWork();
    double sum = 0;
    for (int i = 0; i < 640; ++i)
      for (int plot = 0; plot < 4; ++plot) {
        double values[MaxParams] = {-5 + i * 10.0 / 639 + plot};
        double y;
        if (evaluateFunctionBody(0, values, y)) sum += y;
      }
    benchmark::DoNotOptimize(sum);
  }
  setBodyReplay(true);
}
BENCHMARK(BM_PlotSampling640x4)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A whole plot pass drawn into memory: four functions with 20-token bodies, 640 columns.
void BM_PlotPass20Tokens(benchmark::State& state) {
  startEmpty();
  runBatchTurn(PlotBody);
  runBatchTurn("q(x) = -x*cos(x)+sin(x)/(2+x^2)");
  runBatchTurn("r(x) = -x*exp(x)-cos(x)/(1+x^4)");
  runBatchTurn("s(x) = -x*atan(x)+sin(x)/(3+x^2)");
  resetGraphSettings();
  for (int k = 0; k < 4; ++k) graphSettings.functions[k] = static_cast<int16_t>(k + 1);
  graphSettings.xMin = -5;
  graphSettings.xMax = 5;
  state.counters["tokens"] = FunctionTable[0].tokenCount + FunctionTable[1].tokenCount + FunctionTable[2].tokenCount +
                             FunctionTable[3].tokenCount;
  RecordingScreen surface;
  setGraphScreen(&surface, &surface);
  setBodyReplay(state.range(0) != 0);
  for (auto _ : state) {
    beginTurnWork();
    surface.calls.clear();
    surface.keys = {' ', KeyEnter};
    plotGraph('y', 'n', 'y', 'n', 4);
  }
  setBodyReplay(true);
  setGraphScreen(nullptr, nullptr);
}
BENCHMARK(BM_PlotPass20Tokens)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
