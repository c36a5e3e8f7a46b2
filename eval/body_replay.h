// The fast path of custom-function bodies: replays of recorded schedules, kept per function.
#pragma once
#include <cstdint>

#include "eval/body_schedule.h"

// Evaluates the body of custom function `slot` at `values` by replaying its schedule, which
// is recorded on first use and dropped whenever any function changes. True, with the same
// value, the same published results and the same bookkeeping as the rewriting loop, when the
// replay ran clean; false, with nothing changed, when the rewriting loop must evaluate it.
bool replayFunctionBody(int slot, const double* values, double& out);
// Turns replays on (the default) or off; off, every body goes to the rewriting loop.
void setBodyReplay(bool on);
// Bodies evaluated by a replay since the program started.
uint64_t bodyReplayCount();

// A body made ready for a run of evaluations in which only parameter 0 changes, as an
// integral makes them: the schedule is looked up and its inputs loaded once for the run.
// Valid while no function, variable or setting changes, which holds within one evaluation.
struct PreparedBody {
  int slot = -1;
  bool looked = false;
  int pause = 0;  // points to go before the next run is tried
  const BodySchedule* schedule = nullptr;  // null: every point goes to evaluateFunctionBody
  double values[MaxParams] = {};
  double slots[ScheduleSlots];
};

// Readies `body` for custom function `slot`; `values` gives the parameters other than 0.
void prepareBody(PreparedBody& body, int slot, const double* values);
// The body at parameter 0 = x: a replay when it holds, else evaluateFunctionBody's result.
bool evaluatePreparedBody(PreparedBody& body, double x, double& out);

// Points one run replays together at most.
inline constexpr int PreparedRunLength = 32;
// Replays the body at up to `count` points x, x + h, (x + h) + h, ... (each point the sum of
// the one before and h, as an integral forms them), step by step across all the points, and
// books them in order as single evaluations would. Returns how many points it booked, with
// their values in `y`; 0 when the run left the recorded path anywhere, so that the caller
// takes this point one at a time (after such a miss, the next calls return 0 at once for a
// run's length of points).
int evaluatePreparedRun(PreparedBody& body, double x, double h, int count, double* y);
