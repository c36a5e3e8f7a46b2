// Counts the work of the current turn against its budget and polls for a stop key.
#include "eval/work_budget.h"

#include <algorithm>

#include "store/messages.h"
#include "store/state.h"

namespace work_budget_detail {
uint64_t spent = 0;
uint64_t nextCheck = WorkPollInterval;
WorkStop stop = WorkStop::None;
}  // namespace work_budget_detail

namespace {

using work_budget_detail::nextCheck;
using work_budget_detail::spent;
using work_budget_detail::stop;

uint64_t budget = DefaultTurnWorkBudget;
uint64_t nextPoll = WorkPollInterval;
bool stopReported = false;
bool (*interruptPoll)() = nullptr;

// The count at which chargeWork next needs the slow path.
void planNextCheck() { nextCheck = stop != WorkStop::None ? 0 : std::min(nextPoll, budget + 1); }

}  // namespace

bool work_budget_detail::chargeSlowly() {
  if (stop != WorkStop::None) return false;
  if (spent > budget) {
    stop = WorkStop::BudgetSpent;
    planNextCheck();
    return false;
  }
  if (spent >= nextPoll) {
    nextPoll = spent + WorkPollInterval;
    if (interruptPoll != nullptr && interruptPoll()) stop = WorkStop::Interrupted;
  }
  planNextCheck();
  return stop == WorkStop::None;
}

void beginTurnWork() {
  spent = 0;
  nextPoll = WorkPollInterval;
  stop = WorkStop::None;
  stopReported = false;
  planNextCheck();
}

uint64_t turnWorkSpent() { return spent; }

void setTurnWorkBudget(uint64_t units) {
  budget = units;
  planNextCheck();
}

void setInterruptPoll(bool (*poll)()) { interruptPoll = poll; }

bool reportWorkStop() {
  if (stop == WorkStop::None) return false;
  if (!stopReported) reportMessage(stop == WorkStop::BudgetSpent ? Msg::WorkBudgetSpent : Msg::WorkInterrupted);
  stopReported = true;
  shellState.inputState = KeepText;
  return true;
}
