// The remembered graph answers of the run.
#include "graph/graph_settings.h"

#include "store/state.h"

GraphSettings graphSettings = {};

void resetGraphSettings() { graphSettings = GraphSettings{}; }

namespace {
const ProcessStateReset graphSettingsReset(resetGraphSettings);
}  // namespace
