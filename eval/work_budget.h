// The work one turn may do, counted in evaluation steps, and the keyboard's way to stop it.
#pragma once
#include <cstdint>

// Why the turn's remaining work is being skipped.
enum class WorkStop : uint8_t { None, BudgetSpent, Interrupted };

// Clears the count and the stop; called once at the start of every turn (and by tests).
void beginTurnWork();
// Adds `steps` units of work (a reduction step, a body evaluation, a replayed operation);
// false once the turn's budget is spent or the user asked to stop: the caller then gives up.
inline bool chargeWork(uint64_t steps);
// Charges `units` when that keeps the turn within its budget; false, with nothing charged,
// when it would pass the budget or the turn is stopped. For work done ahead, such as a
// replay, whose cost must be booked exactly as the rewriting loop would have booked it.
// (A stop key seen while charging also gives false, with the units charged.)
inline bool chargeWorkWithin(uint64_t units);
// Charges `units` when neither a poll nor the end of the budget falls within them; false,
// with nothing charged, otherwise. For booking many replays at once exactly as one at a
// time would have booked them.
inline bool chargeWorkIfClear(uint64_t units);
// The stop in force for the current turn, if any.
inline WorkStop turnWorkStop();
// Units spent in the current turn so far.
uint64_t turnWorkSpent();
// Units that may still be charged in the current turn before its budget is spent; 0 once the
// turn is stopped.
uint64_t turnWorkRoom();
// Sets the budget of every later turn; the default is DefaultTurnWorkBudget.
void setTurnWorkBudget(uint64_t units);
// Installs the front end's check for a stop key; it is called now and then while work is
// charged (never more often than every WorkPollInterval units). nullptr: no check.
void setInterruptPoll(bool (*poll)());
// At the end of a turn: shows the one message of a stop, if the turn was stopped and it has
// not been shown yet, and keeps the input line's text; true when the turn was stopped.
bool reportWorkStop();

// Units a turn may spend unless set otherwise: a few seconds of the slowest work there is
// (a body evaluation with its reduction steps costs about 25 ns a unit), far more than a full
// worksheet of integrals at the finest intgnum needs.
inline constexpr uint64_t DefaultTurnWorkBudget = 100000000;
// Loop steps of the library routines (series terms, factors, Newton steps) a unit stands for:
// a step takes up to about 5 ns, a division in a chain of them.
inline constexpr uint64_t LibraryStepsPerUnit = 4;
// The units a library call that took `steps` loop steps is charged, the same on every path.
inline constexpr uint64_t libraryWork(uint64_t steps) { return steps / LibraryStepsPerUnit; }
// Units between two calls of the interrupt check.
inline constexpr uint64_t WorkPollInterval = 4096;

namespace work_budget_detail {
// Units that may still be charged before the slow path must look: up to the next poll or to
// the end of the budget; 0 once the turn is stopped.
extern int64_t left;
extern WorkStop stop;
// The slow path of chargeWork: polls, notices the end of the budget, keeps a stop.
bool chargeSlowly();
// The slow path of chargeWorkWithin.
bool chargeWithinSlowly(uint64_t units);
}  // namespace work_budget_detail

inline WorkStop turnWorkStop() { return work_budget_detail::stop; }

// Inline, since it runs for every evaluation: one subtraction and one test of the sign.
inline bool chargeWork(uint64_t steps) {
  work_budget_detail::left -= static_cast<int64_t>(steps);
  if (work_budget_detail::left > 0) [[likely]]
    return true;
  return work_budget_detail::chargeSlowly();
}

// Inline for the same reason: while no poll and no end of the budget is near, one test.
inline bool chargeWorkWithin(uint64_t units) {
  if (work_budget_detail::left > static_cast<int64_t>(units)) [[likely]] {
    work_budget_detail::left -= static_cast<int64_t>(units);
    return true;
  }
  return work_budget_detail::chargeWithinSlowly(units);
}

inline bool chargeWorkIfClear(uint64_t units) {
  if (work_budget_detail::left <= static_cast<int64_t>(units)) return false;
  work_budget_detail::left -= static_cast<int64_t>(units);
  return true;
}
