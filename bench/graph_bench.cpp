// One pass of the plotting stage at the widest sampling: 640 columns of four functions, drawn
// into memory (the recording surface), the sampling of such a pass alone, and the three
// picture files of such a plot.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "eval/evaluator.h"
#include "eval/work_budget.h"
#include "graph/graph_settings.h"
#include "graph/picture_files.h"
#include "graph/plot.h"
#include "shell/common/turn.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/plot_loop.h"
#include "shell/tui/recording_screen.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
int silent(int, int, const char*) { return 'y'; }

// Four one-parameter functions of the size a worksheet has, one of them calling another.
void defineFunctions() {
  resetProcessState();
  clearAll();
  setMessageSink(silent);
  runBatchTurn("a(x)=sin(x)*exp(-x*x/10)");
  runBatchTurn("b(x)=x^3-2*x^2+x-1");
  runBatchTurn("c(x)=if(x<0,-x,sqrt(x))");
  runBatchTurn("d(x)=a(x)+b(x)/100");
  resetGraphSettings();
  for (int k = 0; k < 4; ++k) graphSettings.functions[k] = static_cast<int16_t>(k + 1);
  graphSettings.xMin = -5;
  graphSettings.xMax = 5;
}

void BM_PlotPass640x4(benchmark::State& state) {
  defineFunctions();
  RecordingScreen surface;
  setGraphScreen(&surface, &surface);
  for (auto _ : state) {
    beginTurnWork();  // each pass is a turn's work, within the turn's budget
    surface.calls.clear();
    surface.keys = {' ', KeyEnter};
    plotGraph('y', 'n', 'y', 'n', 4);
  }
  setGraphScreen(nullptr, nullptr);
  setMessageSink(nullptr);
}
BENCHMARK(BM_PlotPass640x4)->Unit(benchmark::kMillisecond);

void BM_Sample640x4(benchmark::State& state) {
  defineFunctions();
  Token body[MaxTokens];
  for (auto _ : state) {
    beginTurnWork();
    double sum = 0;
    for (int i = 0; i < 640; ++i)
      for (int slot = 0; slot < 4; ++slot) {
        double values[MaxParams] = {-5 + i * 10.0 / 639};
        bindFunctionBody(slot, values, body);
        if (evaluateExpression(body, FunctionTable[slot].tokenCount)) sum += lastResult;
      }
    benchmark::DoNotOptimize(sum);
  }
  setMessageSink(nullptr);
}
BENCHMARK(BM_Sample640x4)->Unit(benchmark::kMillisecond);

// Sampling once more, then drawing, encoding and safely writing qvn.png, qvn.svg and qvn.pdf,
// in a folder of its own.
void BM_WritePictureFiles(benchmark::State& state) {
  defineFunctions();
  char folder[] = "/tmp/qvn-bench-XXXXXX";
  char previous[4096];
  if (!mkdtemp(folder) || !getcwd(previous, sizeof previous) || chdir(folder) != 0) {
    state.SkipWithError("no scratch folder");
    return;
  }
  for (auto _ : state) {
    plotGraphToFiles('y', 'n', 'y', 'b', 4);
    if (!pictureFilesToReport()) state.SkipWithError("nothing written");
    reportPictureFiles();
  }
  if (chdir(previous) != 0) state.SkipWithError("cannot go back");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  setMessageSink(nullptr);
}
BENCHMARK(BM_WritePictureFiles)->Unit(benchmark::kMillisecond);
}  // namespace
