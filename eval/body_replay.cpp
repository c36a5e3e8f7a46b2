// Replays recorded body schedules and keeps one schedule per function slot.
#include "eval/body_replay.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "eval/body_schedule.h"
#include "eval/evaluator.h"
#include "eval/work_budget.h"

namespace {

// Recordings that fail before a function is given up on, until the functions change again.
constexpr int MaxRecordFailures = 8;

enum class CacheState : uint8_t { Empty, Ready, Refused };

struct CachedSchedule {
  uint32_t revision = 0;
  CacheState state = CacheState::Empty;
  uint8_t failures = 0;
  BodySchedule schedule;
};

std::array<CachedSchedule, MaxFunctions> cache;
bool enabled = true;
uint64_t replays = 0;

// Runs `s` at `values`; false as soon as a guard, a step or an input leaves the recorded path.
bool runSchedule(const BodySchedule& s, const double* values, double& out) {
  for (int i = 0; i < MaxParams; ++i)
    if ((s.paramMask >> i & 1u) != 0 && !std::isfinite(values[i])) return false;
  double slot[ScheduleSlots];
  std::memcpy(slot, values, sizeof(double) * MaxParams);
  slot[ScheduleZeroSlot] = 0.0;
  for (int i = 0; i < s.variableCount; ++i) {
    const Variable& v = VariableTable[s.variables[i]];
    if (!v.known || !std::isfinite(v.value)) return false;
    slot[FirstVariableSlot + i] = v.value;
  }
  std::memcpy(slot + FirstConstantSlot, s.constants.data(), sizeof(double) * s.constantCount);
  if (!chargeWork(static_cast<uint64_t>(s.bodies) + s.stepCount)) return false;
  int& status = errno;
  status = 0;
  double* result = slot + FirstStepSlot;
  for (int i = 0; i < s.stepCount; ++i) {
    const ScheduleStep& step = s.steps[i];
    if (step.code == ScheduleCode::GuardTrue || step.code == ScheduleCode::GuardFalse) {
      if ((slot[step.a] != 0) != (step.code == ScheduleCode::GuardTrue)) return false;
      continue;
    }
    double v = applyScheduleStep(step.code, step.row, slot[step.a], slot[step.b], slot[step.c]);
    if (status != 0 || !std::isfinite(v)) return false;
    result[i] = v;
  }
  out = slot[s.resultSlot];
  return true;
}

// The schedule of `slot` for the current function definitions, recorded at `values` when
// there is none yet; null when the body is left to the rewriting loop.
const BodySchedule* scheduleFor(int slot, const double* values) {
  CachedSchedule& c = cache[slot];
  if (c.revision != functionsRevision) {
    c.revision = functionsRevision;
    c.state = CacheState::Empty;
    c.failures = 0;
  }
  if (c.state == CacheState::Ready) return &c.schedule;
  if (c.state == CacheState::Refused) return nullptr;
  RecordOutcome outcome = recordBodySchedule(slot, values, c.schedule);
  if (outcome == RecordOutcome::Recorded) {
    c.state = CacheState::Ready;
    return &c.schedule;
  }
  if (outcome == RecordOutcome::Failed && ++c.failures >= MaxRecordFailures) c.state = CacheState::Refused;
  return nullptr;
}

}  // namespace

bool replayFunctionBody(int slot, const double* values, double& out) {
  if (!enabled || slot < 0 || slot >= MaxFunctions) return false;
  int status = errno;
  const BodySchedule* s = scheduleFor(slot, values);
  double value;
  if (s == nullptr || !runSchedule(*s, values, value) || !admitReplayedBodies(s->levels, s->bodies)) {
    errno = status;
    return false;
  }
  lastTokenCount = 1;
  lastResult = value;
  out = value;
  ++replays;
  return true;
}

void setBodyReplay(bool on) { enabled = on; }
uint64_t bodyReplayCount() { return replays; }
