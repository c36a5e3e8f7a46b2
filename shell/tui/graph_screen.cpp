// Which screen the graph command plots on.
#include "shell/tui/graph_screen.h"

#include "shell/tui/recording_screen.h"
#include "store/state.h"

namespace {
GraphScreen current = {nullptr, nullptr};

// Part of resetProcessState: no screen installed.
void resetGraphScreen() { current = {nullptr, nullptr}; }
const ProcessStateReset graphScreenReset(resetGraphScreen);
}  // namespace

GraphScreen graphScreen() {
  if (!current.surface || !current.keys) {
    // Without a terminal (a test, a fuzzer) the plot still runs, into memory.
    static RecordingScreen standIn;
    standIn.calls.clear();
    return {&standIn, &standIn};
  }
  return current;
}

void setGraphScreen(GraphSurface* surface, GraphKeys* keys) { current = {surface, keys}; }
