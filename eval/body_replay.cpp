// Replays recorded body schedules and keeps one schedule per function slot.
#include "eval/body_replay.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "eval/evaluator.h"
#include "eval/work_budget.h"
#include "mathlib/loop_steps.h"
#include "store/state.h"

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

// Part of resetProcessState: no schedule kept from an earlier sheet, the replay on. The count
// of replays only grows, so that a test can take the difference across sheets.
void resetBodyReplay() {
  for (CachedSchedule& c : cache) c.state = CacheState::Empty, c.failures = 0;
  enabled = true;
}
const ProcessStateReset bodyReplayReset(resetBodyReplay);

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

// Fills the input slots of `s`: the parameters it reads, 0.0, the variables and constants.
// False when a parameter or a variable is not a finite known value.
bool loadInputs(const BodySchedule& s, const double* values, double* slot) {
  for (unsigned mask = s.paramMask, i = 0; mask != 0; mask >>= 1, ++i) {
    if ((mask & 1u) == 0) continue;
    if (!std::isfinite(values[i])) return false;
    slot[i] = values[i];
  }
  slot[ScheduleZeroSlot] = 0.0;
  for (int i = 0; i < s.variableCount; ++i) {
    const Variable& v = VariableTable[s.variables[i]];
    if (!v.known || !std::isfinite(v.value)) return false;
    slot[FirstVariableSlot + i] = v.value;
  }
  std::memcpy(slot + FirstConstantSlot, s.constants.data(), sizeof(double) * s.constantCount);
  return true;
}

// Runs the steps of `s` over loaded slots; false as soon as a guard, a step's status or a
// value leaves the recorded path. `libraryUnits` gets the work of its library calls, each
// charged on its own as the rewriting loop charges it.
bool runSteps(const BodySchedule& s, double* slot, double& out, uint64_t& libraryUnits) {
  libraryUnits = 0;
  int& status = errno;
  status = 0;
  double* result = slot + FirstStepSlot;
  const ScheduleStep* step = s.steps.data();
  for (int i = 0, n = s.stepCount; i < n; ++i, ++step) {
    double v;
    switch (step->code) {
      case ScheduleCode::Unary: {
        uint64_t before = librarySteps();
        v = step->unary(slot[step->a]);
        libraryUnits += libraryWork(librarySteps() - before);
        break;
      }
      case ScheduleCode::Add: v = slot[step->a] + slot[step->b]; break;
      case ScheduleCode::Sub: v = slot[step->a] - slot[step->b]; break;
      case ScheduleCode::Mul: v = slot[step->a] * slot[step->b]; break;
      case ScheduleCode::GuardTrue:
        if (slot[step->a] == 0) return false;
        continue;
      case ScheduleCode::GuardFalse:
        if (slot[step->a] != 0) return false;
        continue;
      default: {
        uint64_t before = librarySteps();
        v = applyScheduleStep(step->code, step->row, slot[step->a], slot[step->b], slot[step->c]);
        libraryUnits += libraryWork(librarySteps() - before);
        break;
      }
    }
    if (status != 0 || !std::isfinite(v)) return false;
    result[i] = v;
  }
  out = slot[s.resultSlot];
  return true;
}

// Books a clean replay, its work included, as the rewriting loop would have left things;
// false when it would have met a limit, so that it meets it itself.
bool finishReplay(const BodySchedule& s, double value, double& out, uint64_t libraryUnits) {
  if (!admitReplayedBodies(s.levels, s.bodies, s.work + libraryUnits)) return false;
  lastTokenCount = 1;
  lastResult = value;
  out = value;
  ++replays;
  return true;
}

// Looks up the schedule of a prepared body once, at its first point.
void lookUp(PreparedBody& body) {
  if (body.looked || !enabled || body.slot < 0 || body.slot >= MaxFunctions) return;
  body.looked = true;
  int status = errno;
  const BodySchedule* s = scheduleFor(body.slot, body.values);
  if (s != nullptr && loadInputs(*s, body.values, body.slots)) body.schedule = s;
  errno = status;
}

// The values of every step at every point of a run, one row per step. Only a run uses them
// and nothing a run calls can start another, so one set serves.
double runLanes[MaxScheduleSteps][PreparedRunLength];
uint64_t runLibraryUnits[PreparedRunLength];  // the work of each point's library calls
double runPoints[PreparedRunLength + 1];

// Where the values of slot `k` are in a run: a row of runLanes or runPoints (stride 1), or
// the one loaded input value (stride 0).
const double* runOperand(PreparedBody& body, uint16_t k, int& stride) {
  stride = 1;
  if (k == 0) return runPoints;
  if (k >= FirstStepSlot) return runLanes[k - FirstStepSlot];
  stride = 0;
  return &body.slots[k];
}

// r = op(a, b) at every point of a run, with the operands' strides taken apart so that the
// loops are plain.
template <class Op>
void across(const double* a, int sa, const double* b, int sb, double* r, int m, Op op) {
  if (sa != 0 && sb != 0) {
    for (int j = 0; j < m; ++j) r[j] = op(a[j], b[j]);
  } else if (sa != 0) {
    double bv = *b;
    for (int j = 0; j < m; ++j) r[j] = op(a[j], bv);
  } else if (sb != 0) {
    double av = *a;
    for (int j = 0; j < m; ++j) r[j] = op(av, b[j]);
  } else {
    double v = op(*a, *b);
    for (int j = 0; j < m; ++j) r[j] = v;
  }
}

// True when no value of r[0..m) is infinite or not a number, whose exponent bits are all
// ones. Their complement is then 0, and 0 - 1 sets the top bit that no finite value's does;
// the loop has no branch and no comparison, so it vectorises.
bool allFinite(const double* r, int m) {
  constexpr uint64_t Exponent = 0x7ff0000000000000u;
  uint64_t flags = 0;
  for (int j = 0; j < m; ++j) flags |= (~std::bit_cast<uint64_t>(r[j]) & Exponent) - 1;
  return (flags >> 63) == 0;
}

// Runs the steps of `s` across `m` points; false when any point leaves the recorded path.
bool runAcross(PreparedBody& body, const BodySchedule& s, int m) {
  int& status = errno;
  status = 0;
  for (int j = 0; j < m; ++j) runLibraryUnits[j] = 0;
  for (int i = 0; i < s.stepCount; ++i) {
    const ScheduleStep& step = s.steps[i];
    int sa, sb, sc;
    const double* a = runOperand(body, step.a, sa);
    const double* b = runOperand(body, step.b, sb);
    const double* c = runOperand(body, step.c, sc);
    double* r = runLanes[i];
    switch (step.code) {
      case ScheduleCode::GuardTrue:
      case ScheduleCode::GuardFalse: {
        bool expected = step.code == ScheduleCode::GuardTrue;
        for (int j = 0; j < m; ++j)
          if ((a[j * sa] != 0) != expected) return false;
        continue;
      }
      case ScheduleCode::Unary:
        for (int j = 0; j < m; ++j) {
          uint64_t before = librarySteps();
          r[j] = step.unary(a[j * sa]);
          runLibraryUnits[j] += libraryWork(librarySteps() - before);
        }
        break;
      case ScheduleCode::Add: across(a, sa, b, sb, r, m, [](double x, double y) { return x + y; }); break;
      case ScheduleCode::Sub: across(a, sa, b, sb, r, m, [](double x, double y) { return x - y; }); break;
      case ScheduleCode::Mul: across(a, sa, b, sb, r, m, [](double x, double y) { return x * y; }); break;
      default:
        for (int j = 0; j < m; ++j) {
          uint64_t before = librarySteps();
          r[j] = applyScheduleStep(step.code, step.row, a[j * sa], b[j * sb], c[j * sc]);
          runLibraryUnits[j] += libraryWork(librarySteps() - before);
        }
        break;
    }
    if (status != 0 || !allFinite(r, m)) return false;
  }
  return true;
}

}  // namespace

bool replayFunctionBody(int slot, const double* values, double& out) {
  if (!enabled || slot < 0 || slot >= MaxFunctions) return false;
  int status = errno;
  const BodySchedule* s = scheduleFor(slot, values);
  double slots[ScheduleSlots];
  double value;
  uint64_t units;
  if (s == nullptr || !loadInputs(*s, values, slots) || !runSteps(*s, slots, value, units) ||
      !finishReplay(*s, value, out, units)) {
    errno = status;
    return false;
  }
  return true;
}

void setBodyReplay(bool on) { enabled = on; }
uint64_t bodyReplayCount() { return replays; }

void prepareBody(PreparedBody& body, int slot, const double* values) {
  body.slot = slot;
  body.looked = false;
  body.pause = 0;
  body.schedule = nullptr;
  std::memcpy(body.values, values, sizeof body.values);
}

int evaluatePreparedRun(PreparedBody& body, double x, double h, int count, double* y) {
  if (body.pause > 0) {
    --body.pause;
    return 0;
  }
  body.values[0] = x;
  lookUp(body);
  if (body.schedule == nullptr || count <= 0) return 0;
  body.pause = PreparedRunLength;  // until this run has proved clean
  const BodySchedule& s = *body.schedule;
  int m = count < PreparedRunLength ? count : PreparedRunLength;
  runPoints[0] = x;
  for (int j = 0; j < m; ++j) runPoints[j + 1] = runPoints[j] + h;
  if ((s.paramMask & 1u) != 0 && !allFinite(runPoints, m)) return 0;
  int status = errno;
  if (!runAcross(body, s, m)) {
    errno = status;
    return 0;
  }
  int k = s.resultSlot;
  int stride;
  const double* result = runOperand(body, static_cast<uint16_t>(k), stride);
  uint64_t libraryUnits = 0;
  for (int j = 0; j < m; ++j) libraryUnits += runLibraryUnits[j];
  if (admitReplayedRun(s.levels, s.bodies, s.work, m, libraryUnits)) {  // the whole run in one booking
    for (int j = 0; j < m; ++j) y[j] = result[j * stride];
    lastTokenCount = 1;
    lastResult = y[m - 1];
    replays += static_cast<uint64_t>(m);
    body.pause = 0;
    return m;
  }
  int booked = 0;
  for (; booked < m; ++booked) {
    double v = result[booked * stride];
    if (!finishReplay(s, v, y[booked], runLibraryUnits[booked])) break;
  }
  if (booked == 0) errno = status;
  if (booked == m) body.pause = 0;
  return booked;
}

bool evaluatePreparedBody(PreparedBody& body, double x, double& out) {
  body.values[0] = x;
  lookUp(body);
  if (body.schedule != nullptr && std::isfinite(x)) {
    int status = errno;
    body.slots[0] = x;
    double value;
    uint64_t units;
    if (runSteps(*body.schedule, body.slots, value, units) && finishReplay(*body.schedule, value, out, units))
      return true;
    errno = status;
  }
  return evaluateFunctionBody(body.slot, body.values, out);
}
