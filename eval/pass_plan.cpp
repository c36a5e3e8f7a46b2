// The readers and assigners of every variable, and the due and waiting lines of the passes.
#include "eval/pass_plan.h"

#include "mathlib/internal_rows.h"
#include "store/state.h"

namespace {
// For every variable, the dependent lines that read it and the ones that assign it, as lists
// linked through `entries`; -1 ends a list.
struct VariableLines {
  std::array<int32_t, MaxVariables> firstReader;
  std::array<int16_t, MaxVariables> firstAssigner;
  std::array<int16_t, MaxFormulas> nextAssigner;
  struct Entry {
    int16_t slot;
    int32_t next;
  };
  std::array<Entry, MaxFormulas * MaxTokens> entries;
  SlotSet callsBodies;  // lines that call a custom function, der or intg
};
VariableLines lines;

// Part of resetProcessState: no line listed as reader or assigner of any variable. The
// entries are reached only through these heads.
void resetVariableLines() {
  lines.firstReader.fill(-1);
  lines.firstAssigner.fill(-1);
  lines.callsBodies = SlotSet{};
}
const ProcessStateReset variableLinesReset(resetVariableLines);

bool isDependent(const Formula& f) {
  return isDependentAssignment(f.refCount) && f.targetVariable >= 0 && f.targetVariable < MaxVariables;
}

// True for a call whose evaluation runs the body of a custom function. Such a body may be
// replayed from a schedule or rewritten step by step, and its evaluations are bounded per
// line, so a line with one is never taken to repeat itself.
bool callsBody(const Token& t) {
  return t.kind == TokenFunction && (t.index >= 0 || t.index == -InternalDer || t.index == -InternalIntg);
}
// Makes `cost` the waiting cost of `slot`, in the list and in the tree of sums. The tree
// adds modulo 2^64, so a smaller cost goes in as the wrapped difference.
void setWaitCost(PassPlan& plan, int slot, uint64_t cost) {
  uint64_t change = cost - plan.waitCost[slot];
  if (change == 0) return;
  plan.waitCost[slot] = cost;
  for (int i = slot + 1; i <= MaxFormulas; i += i & -i) plan.costTree[i] += change;
}

// The waiting cost of slots [0, end).
uint64_t costBefore(const PassPlan& plan, int end) {
  uint64_t sum = 0;
  for (int i = end; i > 0; i -= i & -i) sum += plan.costTree[i];
  return sum;
}
}  // namespace

void startPassPlan(PassPlan& plan) {
  plan.unknown = SlotSet{};
  plan.waitCost.fill(0);
  plan.costTree.fill(0);
  resetVariableLines();
  std::array<int16_t, MaxVariables> readBy;  // the last line listed as a reader of each variable
  readBy.fill(-1);
  int32_t used = 0;
  for (int i = 0; i <= lastFormula && i < MaxFormulas; ++i) {
    const Formula& f = FormulaTable[i];
    if (!isDependent(f)) continue;
    plan.unknown.add(i);
    lines.nextAssigner[i] = lines.firstAssigner[f.targetVariable];
    lines.firstAssigner[f.targetVariable] = static_cast<int16_t>(i);
    for (int k = 0; k < f.tokenCount && k < MaxTokens; ++k) {
      const Token& t = f.tokens[k];
      if (callsBody(t)) lines.callsBodies.add(i);
      if (t.kind != TokenVariable || t.index < 0 || t.index >= MaxVariables || readBy[t.index] == i) continue;
      readBy[t.index] = static_cast<int16_t>(i);
      lines.entries[used] = {static_cast<int16_t>(i), lines.firstReader[t.index]};
      lines.firstReader[t.index] = used++;
    }
  }
  plan.due = plan.unknown;
}

void noteFailure(PassPlan& plan, int slot, uint64_t cost, bool silent) {
  if (!silent || lines.callsBodies.has(slot)) return;
  plan.due.remove(slot);
  setWaitCost(plan, slot, cost);
}

void noteAssigned(PassPlan& plan, int v) {
  for (int s = lines.firstAssigner[v]; s >= 0; s = lines.nextAssigner[s]) {
    plan.unknown.remove(s);
    plan.due.remove(s);
    setWaitCost(plan, s, 0);
  }
  for (int32_t e = lines.firstReader[v]; e >= 0; e = lines.entries[e].next) {
    int s = lines.entries[e].slot;
    if (!plan.unknown.has(s)) continue;
    plan.due.add(s);
    setWaitCost(plan, s, 0);
  }
}

uint64_t waitingCost(const PassPlan& plan, int from, int to) {
  return costBefore(plan, to) - costBefore(plan, from);
}
