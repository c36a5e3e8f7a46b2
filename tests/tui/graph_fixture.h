// Shared set-up of the graph tests: the headless screen, a recording graphics surface and fresh graph settings.
#pragma once
#include <string>
#include <vector>

#include "graph/graph_settings.h"
#include "graph/plot.h"
#include "shell/tui/plot_loop.h"
#include "shell/tui/recording_screen.h"
#include "tui_fixture.h"

class GraphTest : public TuiTest {
 protected:
  void SetUp() override {
    TuiTest::SetUp();
    setGraphScreen(&surface, &surface);
  }
  // Types "graph" and then `answers` (a '\r' ends a line answer) in one turn of the main loop.
  void graph(const char* answers) {
    term->pushText("graph\r");
    term->pushText(answers);
    runTurn(buffer);
  }
  // The world windows set for pictures (every second one; the others are the 400 x 300 text pages).
  std::vector<std::vector<double>> pictureWindows() const {
    std::vector<std::vector<double>> out;
    for (const SurfaceCall& c : surface.callsOf(SurfaceOp::SetWorldWindow))
      if (!(c.args[0] == 400 && c.args[1] == 300 && c.args[2] == 0 && c.args[3] == 0)) out.push_back(c.args);
    return out;
  }
  std::vector<int> messageNumbers() const {
    std::vector<int> out;
    for (const SeenMessage& m : seenMessages) out.push_back(m.number);
    return out;
  }
  void setRanges(double x0, double x1, double y0 = 0, double y1 = 0) {
    graphSettings.xMin = x0, graphSettings.xMax = x1, graphSettings.yMin = y0, graphSettings.yMax = y1;
  }
  void setFunctions(int a, int b = 0, int c = 0, int d = 0) {
    graphSettings.functions[0] = static_cast<int16_t>(a);
    graphSettings.functions[1] = static_cast<int16_t>(b);
    graphSettings.functions[2] = static_cast<int16_t>(c);
    graphSettings.functions[3] = static_cast<int16_t>(d);
  }

  RecordingScreen surface;
};
