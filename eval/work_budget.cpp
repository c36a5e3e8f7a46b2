// Counts the work of the current turn against its budget and polls for a stop key.
#include "eval/work_budget.h"

#include "store/state.h"

namespace {

uint64_t budget = DefaultTurnWorkBudget;
uint64_t spent = 0;
uint64_t nextPoll = WorkPollInterval;
WorkStop stop = WorkStop::None;
bool (*interruptPoll)() = nullptr;

// Part of resetProcessState: the default budget, nothing spent, no stop-key check.
void resetWorkBudget() {
  budget = DefaultTurnWorkBudget;
  interruptPoll = nullptr;
  beginTurnWork();
}
const ProcessStateReset workBudgetReset(resetWorkBudget);

}  // namespace

void beginTurnWork() {
  spent = 0;
  nextPoll = WorkPollInterval;
  stop = WorkStop::None;
}

bool chargeWork(uint64_t steps) {
  if (stop != WorkStop::None) return false;
  spent += steps;
  if (spent > budget) {
    stop = WorkStop::BudgetSpent;
    return false;
  }
  if (spent >= nextPoll) {
    nextPoll = spent + WorkPollInterval;
    if (interruptPoll != nullptr && interruptPoll()) {
      stop = WorkStop::Interrupted;
      return false;
    }
  }
  return true;
}

WorkStop turnWorkStop() { return stop; }
uint64_t turnWorkSpent() { return spent; }
void setTurnWorkBudget(uint64_t units) { budget = units; }
void setInterruptPoll(bool (*poll)()) { interruptPoll = poll; }
