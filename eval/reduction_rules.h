// The rules of the reduction loop, written once for the evaluator and the schedule recorder.
//
// Both reduce a token list alike: scan from the left to the first token where a rule may
// apply, apply the first rule that does, and scan again from the start. Where the two differ
// is what a rule does with the numbers it matched: the evaluator computes them now, with its
// messages, the solver, der and intg; the recorder records a step over value slots, or gives
// up. That part is a policy's; the patterns, their order, the scan and the count of rules
// applied are here, so a recorded schedule takes the loop's road and costs the loop's work.
//
// A policy P over token type T (with kind, index and value as Token has them) provides:
//   bool binary(ScheduleCode, T& left, const T& right)  left op right into `left`
//   bool prefix(ScheduleCode, T& at, const T& operand)  -operand or !operand into `at`
//   bool branch(const T& condition, bool taken)         an `if` keeps one branch
//   Rule refuse(Msg, args...)                           a malformed call ends the reduction
//   Rule vanishedCall(T& result)                        a call of a function that is gone
//   Rule custom(int slot, const CallArguments<T>&, T& result)
//   Rule internal(int number, const CallArguments<T>&, T& result)
//   Rule solve(int index, const CallArguments<T>&, T& result)
// A false or a Stop ends the reduction.
#pragma once
#include <cstdint>
#include <cstring>

#include "eval/body_schedule.h"
#include "eval/token_classes.h"
#include "store/internal_functions.h"
#include "store/messages.h"
#include "store/tables.h"

namespace reduction {

// What a rule did at a position: changed the list, did not match, matched a call whose
// arguments are not numbers yet (the scan goes on inside it), or ended the reduction.
enum class Rule : uint8_t { Applied, NotApplied, NotReady, Stop };

// Removes `n` tokens from position `at`, closing the gap.
template <class T>
void removeTokens(T* t, int& count, int at, int n) {
  std::memmove(t + at, t + at + n, sizeof(T) * static_cast<size_t>(count - at - n));
  count -= n;
}

// Replaces tokens first..last (inclusive) by one token.
template <class T>
void replaceRange(T* t, int& count, int first, int last, const T& with) {
  t[first] = with;
  removeTokens(t, count, first + 1, last - first);
}

// The precedence of the token at `position`, 0 outside the list.
template <class T>
int precedenceAt(const T* t, int position, int count) {
  return position < 0 || position >= count ? 0 : kindPrecedence(t[position].kind);
}

// The arguments of a call that is ready: every one a number, or at most one of them the
// solve argument {target, start}.
template <class T>
struct CallArguments {
  const T* values[MaxParams];  // the first MaxParams arguments (null for the solve argument)
  int count = 0;
  int solvePosition = 0;   // 1-based position of the solve argument, 0 when there is none
  const T* solve = nullptr;  // its "{"
  int close = -1;          // position of the call's ")"
};

// True when a solve argument {number, number} starts at j.
template <class T>
bool isSolveArgument(const T* t, int count, int j) {
  return j + 4 < count && t[j].kind == '{' && t[j + 1].kind == TokenNumber && t[j + 2].kind == ',' &&
         t[j + 3].kind == TokenNumber && t[j + 4].kind == '}';
}

// Reads the arguments of the call at p; Applied when the call is ready, NotReady when an
// argument is still to be reduced.
template <class P, class T>
Rule scanArguments(P& policy, const T* t, int count, int p, CallArguments<T>& a) {
  int j = p + 2;
  if (j < count && t[j].kind == ')') {
    a.close = j;
    return Rule::Applied;
  }
  while (true) {
    if (j < count && t[j].kind == TokenNumber) {
      if (a.count < MaxParams) a.values[a.count] = &t[j];
      ++a.count;
      ++j;
    } else if (isSolveArgument(t, count, j)) {
      if (a.solvePosition != 0) return policy.refuse(Msg::SolveOneVariable);
      if (a.count < MaxParams) a.values[a.count] = nullptr;
      a.solve = &t[j];
      a.solvePosition = ++a.count;
      j += 5;
    } else {
      return Rule::NotReady;
    }
    if (j < count && t[j].kind == ',') {
      ++j;
      continue;
    }
    if (j < count && t[j].kind == ')') {
      a.close = j;
      return Rule::Applied;
    }
    return Rule::NotReady;
  }
}

// The position from `from` of the first `wanted` ("," or ")") at nesting level 0, or -1
// when a ")" closes the call before a wanted "," comes.
template <class T>
int findAtLevel(const T* t, int count, int from, char wanted) {
  int level = 0;
  for (int j = from; j < count; ++j) {
    char k = t[j].kind;
    if (k == '(') {
      ++level;
    } else if (k == ')') {
      if (level == 0) return wanted == ')' ? j : -1;
      --level;
    } else if (k == wanted && level == 0) {
      return j;
    }
  }
  return -1;
}

// The if rule at p: once the condition is a number, one branch, unreduced, takes the place
// of the whole call.
template <class P, class T>
Rule ifRule(P& policy, T* t, int& count, int p) {
  if (!(p + 3 < count && t[p + 2].kind == TokenNumber && t[p + 3].kind == ',')) return Rule::NotApplied;
  int second = findAtLevel(t, count, p + 4, ',');
  int close = second < 0 ? -1 : findAtLevel(t, count, second + 1, ')');
  if (close < 0) return policy.refuse(Msg::IfMissingComma);
  bool taken = t[p + 2].value != 0;
  if (!policy.branch(t[p + 2], taken)) return Rule::Stop;
  int keepFirst = taken ? p + 4 : second + 1;
  int keepLast = taken ? second - 1 : close - 1;
  int kept = keepLast - keepFirst + 1;
  std::memmove(t + p, t + keepFirst, sizeof(T) * static_cast<size_t>(kept));
  removeTokens(t, count, p + kept, close + 1 - (p + kept));
  return Rule::Applied;
}

// The call rule at p: a call whose arguments are all numbers becomes its value.
template <class P, class T>
Rule callRule(P& policy, T* t, int& count, int p) {
  CallArguments<T> a;
  Rule scanned = scanArguments(policy, t, count, p, a);
  if (scanned != Rule::Applied) return scanned;
  int index = t[p].index;
  T result;
  Rule computed;
  if (index >= 0) {
    if (index >= MaxFunctions || FunctionTable[index].name[0] == '\0') {
      computed = policy.vanishedCall(result);  // a call that outlived its function
    } else {
      const CustomFunction& fn = FunctionTable[index];
      if (a.count != fn.paramCount)
        return policy.refuse(Msg::CustomArgCount, fn.name.data(), static_cast<int>(fn.paramCount));
      computed = a.solvePosition != 0 ? policy.solve(index, a, result) : policy.custom(index, a, result);
    }
  } else {
    int number = -index;
    if (a.count != internalArgCount(number))
      return policy.refuse(Msg::InternalArgCount, internalFunction(number).name, internalArgCount(number));
    computed = a.solvePosition != 0 ? policy.solve(index, a, result) : policy.internal(number, a, result);
  }
  if (computed != Rule::Applied) return computed;
  replaceRange(t, count, p, a.close, result);
  return Rule::Applied;
}

// Tries the rules in their order at p.
template <class P, class T>
Rule applyRules(P& policy, T* t, int& count, int p) {
  char kind = t[p].kind;
  if (isBinaryOperatorKind(kind) && p > 0 && p + 1 < count && t[p - 1].kind == TokenNumber &&
      t[p + 1].kind == TokenNumber) {
    int q = precedenceAt(t, p, count);
    if (precedenceAt(t, p - 2, count) > q || precedenceAt(t, p + 2, count) > q) return Rule::NotApplied;
    if (!policy.binary(binaryStep(kind), t[p - 1], t[p + 1])) return Rule::Stop;
    removeTokens(t, count, p, 2);
    return Rule::Applied;
  }
  if ((kind == '-' || kind == '!') && p + 1 < count && t[p + 1].kind == TokenNumber &&
      (p == 0 || t[p - 1].kind != TokenNumber)) {
    if (!policy.prefix(kind == '-' ? ScheduleCode::Neg : ScheduleCode::Not, t[p], t[p + 1])) return Rule::Stop;
    removeTokens(t, count, p + 1, 1);
    return Rule::Applied;
  }
  if (kind == TokenFunction) {
    if (t[p].index == -InternalIf) {
      Rule r = ifRule(policy, t, count, p);
      if (r != Rule::NotApplied) return r;
    }
    return callRule(policy, t, count, p);
  }
  if (kind == '(' && p + 2 < count && t[p + 2].kind == ')' &&
      (t[p + 1].kind == TokenNumber || t[p + 1].kind == TokenVariable)) {
    T middle = t[p + 1];
    replaceRange(t, count, p, p + 2, middle);
    return Rule::Applied;
  }
  return Rule::NotApplied;
}

// Reduces the list until no rule applies (true) or a rule ends the reduction (false);
// `applied` grows by one for every rule applied, which is the work the loop charges.
template <class P, class T>
bool reduceTokens(P& policy, T* t, int& count, uint64_t& applied) {
  int p = -1;
  while (true) {
    clearMathError();
    ++p;
    while (p < count && !isStopKind(t[p].kind)) ++p;
    if (p >= count) return true;
    Rule r = applyRules(policy, t, count, p);
    if (r == Rule::Applied) {
      p = -1;
      ++applied;
    } else if (r == Rule::NotReady) {
      ++p;  // the scan goes on after the call's "("
    } else if (r == Rule::Stop) {
      return false;
    }
  }
}

}  // namespace reduction
