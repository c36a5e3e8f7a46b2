// evaluateNewFormula and recalculate: copy a formula into workTokens, evaluate, make its text.
#include "eval/recalc.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "eval/evaluator.h"
#include "eval/pass_plan.h"
#include "eval/result_basis.h"
#include "eval/work_budget.h"
#include "store/messages.h"
#include "store/result_text.h"
#include "store/state.h"
#include "store/tables.h"

// A formula whose value comes out not a number has no value to show or give its variable: it
// fails as any failed step does, while inside the expression such a value still follows the
// IEEE rules.
int16_t evaluateFormula(int slot) {
  const Formula& f = FormulaTable[slot];
  std::copy(f.tokens.get(), f.tokens.get() + f.tokenCount, workTokens.begin());
  shellState.currentFormula = static_cast<int16_t>(slot);
  noteResultBasis(slot);
  if (!evaluateExpression(workTokens.data(), f.tokenCount)) return 0;
  if (!std::isnan(lastResult)) return 1;
  workTokens[0] = Token{};
  workTokens[0].kind = TokenError;
  return 0;
}

namespace {

// What the last evaluation of a slot left, kept so that its result text is made once, after
// the passes, instead of after every pass that evaluates it again.
struct PassResult {
  std::array<Token, MaxTokens> tokens;
  int16_t count;
  bool stoppedEarly;
  bool pending;
};
std::array<PassResult, MaxFormulas> passResults;

// Part of resetProcessState: no result text waiting to be made.
void resetPassResults() { passResults.fill(PassResult{}); }
const ProcessStateReset passResultsReset(resetPassResults);

void keepPassResult(int slot) {
  PassResult& r = passResults[slot];
  r.stoppedEarly = evaluationStoppedEarly();
  r.count = r.stoppedEarly ? 0 : lastTokenCount;
  std::copy(workTokens.begin(), workTokens.begin() + r.count, r.tokens.begin());
  r.pending = true;
}

// True once the turn's work is spent or interrupted: the passes end where they are.
bool turnStopped() { return turnWorkStop() != WorkStop::None; }

// Shows formula `slot` as not evaluated: its own tokens, as typed, with no value worked out.
void showNotEvaluated(int slot) {
  const Formula& f = FormulaTable[slot];
  formatResultTokens(slot, f.tokens.get(), f.tokenCount, false);
}

// Gives the target variable of formula `slot` the value just computed.
void assignResult(const Formula& f) {
  Variable& v = VariableTable[f.targetVariable];
  v.value = lastResult;
  v.known = 1;
  shellState.variablesDirty = 1;
}

// Makes the resultText of formula `slot` from what the evaluation left in workTokens.
void formatResultText(int slot) {
  formatResultTokens(slot, workTokens.data(), lastTokenCount, evaluationStoppedEarly());
}

// A line evaluated only when it was entered refers to no variable, but its result still
// follows the functions it calls and the options and number format it was made with. Every
// such line whose result no longer holds is worked out again, before the passes, so that the
// lines depending on its variable see the new value. An evaluation that refused (a message
// that keeps the typed text) would have dropped a new line; an existing one stays, showing
// the error, its variable unknown. A line not reached because the turn's work stopped shows
// as not evaluated, its variable unknown, and is tried again next turn.
void refreshConstantLines() {
  for (int i = 0; i <= lastFormula; ++i) {
    const Formula& f = FormulaTable[i];
    if (!f.active || !readsNoVariable(f.refCount) || !resultOutOfDate(i)) continue;
    bool assigns = f.refCount == ConstantAssignment && f.targetVariable >= 0;
    bool reached = !turnStopped();
    bool ok = false, refused = false;
    if (reached) {
      int16_t stateBefore = shellState.inputState;
      shellState.inputState = Normal;
      ok = evaluateFormula(i);
      refused = shellState.inputState != Normal;
      shellState.inputState = refused ? static_cast<int16_t>(KeepText) : stateBefore;
      reached = !turnStopped();
    }
    if (ok && !refused) {
      if (assigns) assignResult(f);
      formatResultText(i);
      continue;
    }
    if (assigns) {
      VariableTable[f.targetVariable].known = 0;
      shellState.variablesDirty = 1;
    }
    if (!reached) {
      FormulaTable[i].basis = ResultBasis{};
      showNotEvaluated(i);
    } else {
      formatResultTokens(i, workTokens.data(), lastTokenCount, evaluationStoppedEarly() || refused);
    }
  }
}
}  // namespace

bool resultsOutOfDate() { return anyResultOutOfDate(); }

void evaluateNewFormula() {
  int k = lastFormula;
  if (k < 0) return;
  Formula& f = FormulaTable[k];
  if (!readsNoVariable(f.refCount)) return;
  int16_t ok = evaluateFormula(k);
  // A line whose evaluation reported an error is dropped below; it must not leave a value.
  if (ok && f.refCount == ConstantAssignment && f.targetVariable >= 0 && shellState.inputState == Normal)
    assignResult(f);
  if ((f.refCount == ConstantAssignment && f.tokenCount == 1) || shellState.inputState != Normal) {
    dropLastFormula();
    return;
  }
  formatResultText(k);
}

namespace {
PassPlan plan;

// Charges the work that the waiting lines in slots [from, to) would have done when a pass
// evaluated them again. False when the turn stopped on the way, with `stoppedAt` the line
// the stop fell on, as it would have fallen inside that line's evaluation.
bool chargeWaiting(int from, int to, int& stoppedAt) {
  uint64_t sum = waitingCost(plan, from, to);
  if (sum == 0) return true;
  if (sum <= turnWorkRoom()) {
    if (chargeWork(sum)) return true;
    stoppedAt = plan.unknown.next(from);  // the stop key: any of these lines is as good
    return false;
  }
  // The budget ends inside this run: line by line, to find the one it ends on.
  for (int s = from; s < to; ++s) {
    if (plan.waitCost[s] != 0 && !chargeWork(plan.waitCost[s])) {
      stoppedAt = s;
      return false;
    }
  }
  return true;
}

// One pass over the unknown dependent lines in slot order: evaluates the due ones, charges
// the waiting ones. Sets `assigned` when a variable got a value and `lastVisited` to the
// last line the pass came to; false when the turn stopped during the pass.
bool runPass(bool& assigned, int& lastVisited) {
  int from = 0;
  while (true) {
    int slot = plan.due.next(from);
    int stoppedAt = -1;
    if (!chargeWaiting(from, slot, stoppedAt)) {
      // That line was not finished: it has no result, messages name it, and the stopped
      // evaluation keeps the typed text, as every evaluation the turn's end stops does.
      passResults[stoppedAt].pending = false;
      shellState.currentFormula = static_cast<int16_t>(stoppedAt);
      shellState.inputState = KeepText;
      lastVisited = -1;
      return false;
    }
    if (slot >= MaxFormulas) break;
    const Formula& f = FormulaTable[slot];
    uint64_t spentBefore = turnWorkSpent();
    uint64_t messagesBefore = messagesShown();
    int16_t stateBefore = shellState.inputState;
    if (evaluateFormula(slot)) {
      assignResult(f);
      noteAssigned(plan, f.targetVariable);
      assigned = true;
    } else if (turnStopped()) [[unlikely]] {
      passResults[slot].pending = false;
      lastVisited = -1;
      return false;
    } else {
      bool silent = messagesShown() == messagesBefore && shellState.inputState == stateBefore;
      noteFailure(plan, slot, turnWorkSpent() - spentBefore, silent);
    }
    keepPassResult(slot);
    lastVisited = std::max(lastVisited, slot);
    from = slot + 1;
  }
  // Lines still unknown at the end were all visited, the last of them last unless a line
  // evaluated after it got its value.
  lastVisited = std::max(lastVisited, plan.unknown.last());
  return true;
}
}  // namespace

void recalculate() {
  refreshConstantLines();
  for (int i = 0; i <= lastFormula; ++i) {
    const Formula& f = FormulaTable[i];
    if (isDependentAssignment(f.refCount) && f.targetVariable >= 0) VariableTable[f.targetVariable].known = 0;
  }
  startPassPlan(plan);
  // Passes until one gives no variable a value. Every evaluation names its line for the
  // messages it shows; a pass that only charges the waiting lines names the last one it came
  // to, as evaluating them would have.
  bool assigned = true;
  while (assigned && !turnStopped()) {
    assigned = false;
    int lastVisited = -1;
    if (!runPass(assigned, lastVisited)) break;
    if (lastVisited >= 0) shellState.currentFormula = static_cast<int16_t>(lastVisited);
  }
  // Only the last evaluation of a slot decides its text, so the texts are made once here.
  // After a stop, every dependent line whose variable did not get a value this turn shows
  // as not evaluated, so that no text is left from an earlier turn.
  bool stopped = turnStopped();
  for (int i = 0; i <= lastFormula; ++i) {
    PassResult& r = passResults[i];
    const Formula& f = FormulaTable[i];
    bool dependent = isDependentAssignment(f.refCount) && f.targetVariable >= 0;
    if (stopped && dependent && !r.pending && !VariableTable[f.targetVariable].known) showNotEvaluated(i);
    if (!r.pending) continue;
    r.pending = false;
    formatResultTokens(i, r.tokens.data(), r.count, r.stoppedEarly);
  }
  for (int i = 0; i <= lastFormula; ++i) {
    if (FormulaTable[i].refCount != ExpressionWithVariables) continue;
    if (turnStopped()) {
      showNotEvaluated(i);
      continue;
    }
    evaluateFormula(i);
    if (turnStopped())
      showNotEvaluated(i);
    else
      formatResultText(i);
  }
  // A line that no pass has taken since it was entered (an earlier line gave its variable a
  // value first) would show nothing: it shows as not evaluated.
  for (int i = 0; i <= lastFormula; ++i)
    if (!FormulaTable[i].resultText) showNotEvaluated(i);
}
