// The fast path of custom-function bodies: replays of recorded schedules, kept per function.
#pragma once
#include <cstdint>

// Evaluates the body of custom function `slot` at `values` by replaying its schedule, which
// is recorded on first use and dropped whenever any function changes. True, with the same
// value, the same published results and the same bookkeeping as the rewriting loop, when the
// replay ran clean; false, with nothing changed, when the rewriting loop must evaluate it.
bool replayFunctionBody(int slot, const double* values, double& out);
// Turns replays on (the default) or off; off, every body goes to the rewriting loop.
void setBodyReplay(bool on);
// Bodies evaluated by a replay since the program started.
uint64_t bodyReplayCount();
