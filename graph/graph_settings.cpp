// The remembered graph answers of the run.
#include "graph/graph_settings.h"

GraphSettings graphSettings = {};

void resetGraphSettings() { graphSettings = GraphSettings{}; }
