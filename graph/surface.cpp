// Which graphics surface the graph command draws on.
#include "graph/surface.h"

#include "graph/recording_surface.h"
#include "store/state.h"

namespace {
GraphSurface* current = nullptr;

// Part of resetProcessState: no surface installed.
void resetGraphSurface() { current = nullptr; }
const ProcessStateReset graphSurfaceReset(resetGraphSurface);
}  // namespace

GraphSurface& graphSurface() {
  if (!current) {
    // Without a terminal (a test, a fuzzer) the plot still runs, into memory.
    static RecordingSurface standIn;
    standIn.calls.clear();
    return standIn;
  }
  return *current;
}

void setGraphSurface(GraphSurface* surface) { current = surface; }
