// Whether a formula's result still holds: the functions and options it reaches, against its basis.
#include "eval/result_basis.h"

#include <array>
#include <bitset>
#include <cstdint>

#include "mathlib/internal_rows.h"
#include "mathlib/whole_numbers.h"
#include "store/state.h"
#include "store/tables.h"

namespace {

// The options a result can depend on: der steps by solvedif, intg sums intgnum intervals, and a
// solve call steps by solvedif for at most iterations steps.
enum OptionUse : uint8_t { UsesSolvedif = 1, UsesIntgnum = 2, UsesIterations = 4 };

// What a token list reaches: the custom functions it calls, whether it calls der or intg on a
// function it names only through a worked-out number (and so could reach any function), and
// the options its der, intg and solve calls use.
struct Reach {
  std::bitset<MaxFunctions> calls;
  bool anyFunction = false;
  uint8_t options = 0;
};

// Adds what `tokens` reach directly to `r`.
void scanTokens(const Token* tokens, int count, Reach& r) {
  for (int i = 0; i < count; ++i) {
    const Token& t = tokens[i];
    if (t.kind == '{') r.options |= UsesSolvedif | UsesIterations;
    if (t.kind != TokenFunction) continue;
    if (t.index >= 0) {
      if (t.index < MaxFunctions) r.calls.set(static_cast<size_t>(t.index));
      continue;
    }
    if (t.index != -InternalDer && t.index != -InternalIntg) continue;
    r.options |= t.index == -InternalDer ? UsesSolvedif : UsesIntgnum;
    // der(3, ...) names function 3 as written; any other first argument could name any one.
    int16_t k;
    if (i + 3 < count && tokens[i + 1].kind == '(' && tokens[i + 2].kind == TokenNumber && tokens[i + 3].kind == ',' &&
        truncateToInt16(tokens[i + 2].value, k)) {
      if (k >= 1 && k <= MaxFunctions) r.calls.set(static_cast<size_t>(k - 1));
    } else {
      r.anyFunction = true;
    }
  }
}

// For each function slot, everything its body reaches through all the calls it makes, and the
// newest change among the slots reached (itself included). Worked out again whenever a
// function changes, so it stays in step with the bodies.
struct FunctionReach {
  Reach reach;
  uint32_t newest = 0;
};
std::array<FunctionReach, MaxFunctions> functionReach;
std::array<Reach, MaxFunctions> directReach;
uint32_t reachRevision = 0;
bool reachValid = false;

// Part of resetProcessState: nothing worked out yet.
void resetReach() { reachValid = false; }
const ProcessStateReset reachReset(resetReach);

void updateFunctionReach() {
  if (reachValid && reachRevision == functionsRevision) return;
  for (int s = 0; s < MaxFunctions; ++s) {
    directReach[s] = Reach{};
    const CustomFunction& fn = FunctionTable[s];
    if (fn.name[0] != '\0') scanTokens(fn.tokens.get(), fn.tokenCount, directReach[s]);
  }
  for (int s = 0; s < MaxFunctions; ++s) {
    FunctionReach& out = functionReach[s];
    out = FunctionReach{};
    std::bitset<MaxFunctions> seen;
    std::array<int16_t, MaxFunctions> stack;
    int top = 0;
    stack[top++] = static_cast<int16_t>(s);
    seen.set(static_cast<size_t>(s));
    while (top > 0) {
      int u = stack[--top];
      const Reach& d = directReach[u];
      out.reach.calls |= d.calls;
      out.reach.anyFunction |= d.anyFunction;
      out.reach.options |= d.options;
      if (functionRevisions[u] > out.newest) out.newest = functionRevisions[u];
      for (int c = 0; c < MaxFunctions; ++c) {
        if (!d.calls.test(static_cast<size_t>(c)) || seen.test(static_cast<size_t>(c))) continue;
        seen.set(static_cast<size_t>(c));
        stack[top++] = static_cast<int16_t>(c);
      }
    }
  }
  reachRevision = functionsRevision;
  reachValid = true;
}

// The options that differ from those `b` was made with.
uint8_t changedOptions(const ResultBasis& b) {
  uint8_t changed = 0;
  if (b.solvedif != settings.solvedif) changed |= UsesSolvedif;
  if (b.intgnum != settings.intgnum) changed |= UsesIntgnum;
  if (b.iterations != settings.iterations) changed |= UsesIterations;
  return changed;
}

}  // namespace

void noteResultBasis(int slot) {
  ResultBasis& b = FormulaTable[slot].basis;
  b.known = 1;
  b.functionsRevision = functionsRevision;
  b.decimals = settings.decimals;
  b.intgnum = settings.intgnum;
  b.iterations = settings.iterations;
  b.solvedif = settings.solvedif;
}

bool resultOutOfDate(int slot) {
  const Formula& f = FormulaTable[slot];
  const ResultBasis& b = f.basis;
  if (!b.known || b.decimals != settings.decimals) return true;
  bool functionsChanged = b.functionsRevision != functionsRevision;
  uint8_t optionsChanged = changedOptions(b);
  if (!functionsChanged && optionsChanged == 0) return false;
  updateFunctionReach();
  Reach r;
  scanTokens(f.tokens.get(), f.tokenCount, r);
  uint32_t newest = 0;
  Reach direct = r;
  for (int c = 0; c < MaxFunctions; ++c) {
    if (!direct.calls.test(static_cast<size_t>(c))) continue;
    const FunctionReach& fr = functionReach[c];
    r.anyFunction |= fr.reach.anyFunction;
    r.options |= fr.reach.options;
    if (fr.newest > newest) newest = fr.newest;
  }
  if ((optionsChanged & r.options) != 0) return true;
  if (functionsChanged && (r.anyFunction || newest > b.functionsRevision)) return true;
  // Nothing the line reaches has changed: its result holds under today's functions and options.
  noteResultBasis(slot);
  return false;
}

bool anyResultOutOfDate() {
  bool stale = false;
  for (int i = 0; i <= lastFormula; ++i)
    if (FormulaTable[i].active && resultOutOfDate(i)) stale = true;
  return stale;
}
