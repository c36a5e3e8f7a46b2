// Counts the work of the current turn against its budget and polls for a stop key.
#include "eval/work_budget.h"

#include <algorithm>
#include <cerrno>

#include "store/messages.h"
#include "store/state.h"

namespace work_budget_detail {
int64_t left = static_cast<int64_t>(WorkPollInterval);
WorkStop stop = WorkStop::None;
}  // namespace work_budget_detail

namespace {

using work_budget_detail::left;
using work_budget_detail::stop;

uint64_t budget = DefaultTurnWorkBudget;
uint64_t nextPoll = WorkPollInterval;
// The count of units at which `left` reaches 0, so that the units spent are checkAt - left.
uint64_t checkAt = WorkPollInterval;
bool stopReported = false;
bool (*interruptPoll)() = nullptr;

uint64_t spentNow() { return checkAt - static_cast<uint64_t>(left); }

// Sets `left` to what may be charged before the next poll or the end of the budget.
void planNextCheck(uint64_t spent) {
  checkAt = stop != WorkStop::None ? spent : std::min(nextPoll, budget + 1);
  left = static_cast<int64_t>(checkAt - spent);
}

// Part of resetProcessState: the default budget, nothing spent, no stop-key check.
void resetWorkBudget() {
  budget = DefaultTurnWorkBudget;
  interruptPoll = nullptr;
  beginTurnWork();
}
const ProcessStateReset workBudgetReset(resetWorkBudget);

}  // namespace

bool work_budget_detail::chargeSlowly() {
  uint64_t spent = spentNow();
  if (stop != WorkStop::None) {
    left = 0;  // what a stopped turn is still asked to do is not counted
    return false;
  }
  if (spent > budget) {
    stop = WorkStop::BudgetSpent;
    planNextCheck(spent);
    return false;
  }
  if (spent >= nextPoll) {
    nextPoll = spent + WorkPollInterval;
    // The math error status lives in errno, which the front end's keyboard read may set.
    int mathStatus = errno;
    if (interruptPoll != nullptr && interruptPoll()) stop = WorkStop::Interrupted;
    errno = mathStatus;
  }
  planNextCheck(spent);
  return stop == WorkStop::None;
}

bool work_budget_detail::chargeWithinSlowly(uint64_t units) {
  if (stop != WorkStop::None || spentNow() + units > budget) return false;
  return chargeWork(units);
}

void beginTurnWork() {
  nextPoll = WorkPollInterval;
  stop = WorkStop::None;
  stopReported = false;
  planNextCheck(0);
}

uint64_t turnWorkSpent() { return spentNow(); }

uint64_t turnWorkRoom() {
  uint64_t spent = spentNow();
  return stop != WorkStop::None || spent >= budget ? 0 : budget - spent;
}

void setTurnWorkBudget(uint64_t units) {
  uint64_t spent = spentNow();
  budget = units;
  planNextCheck(spent);
}

void setInterruptPoll(bool (*poll)()) { interruptPoll = poll; }

bool reportWorkStop() {
  if (stop == WorkStop::None) return false;
  if (!stopReported) reportMessage(stop == WorkStop::BudgetSpent ? Msg::WorkBudgetSpent : Msg::WorkInterrupted);
  stopReported = true;
  shellState.inputState = KeepText;
  return true;
}
