// Records a body's schedule by reducing it the way the rewriting loop does, on value slots.
//
// The loop's order of reductions depends only on the kinds of the tokens, except where a
// value decides: the branch of an `if`, and a step that fails. So the body is reduced here
// once, at real values, with every number also carrying the slot it will live in at replay
// time. A step whose operands are all constants is folded; a value-dependent `if` leaves a
// guard; anything that would show a message, make an error token or call the solver, der
// or intg ends the recording, and the rewriting loop keeps such bodies.
#include <cstring>

#include "eval/body_schedule.h"
#include "eval/token_classes.h"
#include "store/internal_functions.h"

namespace {

// A token being reduced: the number's value now, and where it lives at replay time.
struct SlotToken {
  double value;
  int16_t index;
  char kind;
  bool fixed;  // the value is the same at every point
  uint16_t slot;
};

enum class Rule { Applied, NotApplied, NotReady, Failed, VariableUnknown };

struct Recorder {
  BodySchedule& out;
  int levels = 1;
  int32_t bodies = 1;
};

int precedenceAt(const SlotToken* t, int position, int count) {
  return position < 0 || position >= count ? 0 : kindPrecedence(t[position].kind);
}

ScheduleCode codeOf(char kind) {
  switch (kind) {
    case '+': return ScheduleCode::Add;
    case '-': return ScheduleCode::Sub;
    case '*': return ScheduleCode::Mul;
    case '/': return ScheduleCode::Div;
    case '^': return ScheduleCode::Pow;
    case '%': return ScheduleCode::Mod;
    case '&': return ScheduleCode::And;
    case '|': return ScheduleCode::Or;
    case '#': return ScheduleCode::Xor;
    case TokenEqual: return ScheduleCode::Eq;
    case TokenNotEqual: return ScheduleCode::Ne;
    case '<': return ScheduleCode::Lt;
    case '>': return ScheduleCode::Gt;
    case TokenLessEqual: return ScheduleCode::Le;
  }
  return ScheduleCode::Ge;
}

SlotToken numberAt(uint16_t slot, double value, bool fixed) {
  SlotToken t{};
  t.kind = TokenNumber;
  t.value = value;
  t.fixed = fixed;
  t.slot = slot;
  return t;
}

// A constant slot holding `value`; false when the schedule has no room left.
bool constantSlot(Recorder& r, double value, uint16_t& slot) {
  if (value == 0.0 && !std::signbit(value)) {
    slot = ScheduleZeroSlot;
    return true;
  }
  if (r.out.constantCount >= MaxScheduleConstants) return false;
  r.out.constants[r.out.constantCount] = value;
  slot = static_cast<uint16_t>(FirstConstantSlot + r.out.constantCount++);
  return true;
}

// The slot of variable `index`, taken on first use.
bool variableSlot(Recorder& r, int16_t index, uint16_t& slot) {
  for (int i = 0; i < r.out.variableCount; ++i)
    if (r.out.variables[i] == index) {
      slot = static_cast<uint16_t>(FirstVariableSlot + i);
      return true;
    }
  if (r.out.variableCount >= MaxScheduleVariables) return false;
  r.out.variables[r.out.variableCount] = index;
  slot = static_cast<uint16_t>(FirstVariableSlot + r.out.variableCount++);
  return true;
}

// Computes one step at the recording point and emits it, or folds it when every operand is
// a constant. False when the step fails here, or the schedule is full.
bool emitStep(Recorder& r, ScheduleCode code, int row, const SlotToken* const* operands, int n, SlotToken& result) {
  double v[3] = {0.0, 0.0, 0.0};
  uint16_t s[3] = {ScheduleZeroSlot, ScheduleZeroSlot, ScheduleZeroSlot};
  bool fixed = true;
  for (int i = 0; i < n; ++i) {
    v[i] = operands[i]->value;
    s[i] = operands[i]->slot;
    fixed = fixed && operands[i]->fixed;
  }
  clearMathError();
  double value = applyScheduleStep(code, row, v[0], v[1], v[2]);
  if (mathErrorPending() || !std::isfinite(value)) return false;
  if (fixed) {
    uint16_t slot;
    if (!constantSlot(r, value, slot)) return false;
    result = numberAt(slot, value, true);
    return true;
  }
  if (r.out.stepCount >= MaxScheduleSteps) return false;
  ScheduleStep step{code, static_cast<uint8_t>(row), s[0], s[1], s[2], nullptr};
  if (code == ScheduleCode::Call && (step.library = libraryRow(row)) != nullptr) step.code = ScheduleCode::Library;
  r.out.steps[r.out.stepCount] = step;
  result = numberAt(static_cast<uint16_t>(FirstStepSlot + r.out.stepCount++), value, false);
  return true;
}

void removeTokens(SlotToken* t, int& count, int at, int n) {
  std::memmove(t + at, t + at + n, sizeof(SlotToken) * static_cast<size_t>(count - at - n));
  count -= n;
}

void replaceRange(SlotToken* t, int& count, int first, int last, const SlotToken& with) {
  t[first] = with;
  removeTokens(t, count, first + 1, last - first);
}

Rule reduceBody(Recorder& r, int slot, const SlotToken* params, int level, SlotToken& result);

// The if rule at p: keeps one branch in place of the call; a branch that depends on the
// parameters is held by a guard.
Rule ifRule(Recorder& r, SlotToken* t, int& count, int p) {
  if (!(p + 3 < count && t[p + 2].kind == TokenNumber && t[p + 3].kind == ',')) return Rule::NotApplied;
  int second = -1;
  int level = 0;
  for (int j = p + 4; j < count; ++j) {
    char k = t[j].kind;
    if (k == '(') ++level;
    if (k == ')' && --level < 0) break;
    if (k == ',' && level == 0) {
      second = j;
      break;
    }
  }
  if (second < 0) return Rule::Failed;
  int close = -1;
  level = 0;
  for (int j = second + 1; j < count; ++j) {
    char k = t[j].kind;
    if (k == '(') ++level;
    if (k == ')') {
      if (level == 0) {
        close = j;
        break;
      }
      --level;
    }
  }
  if (close < 0) return Rule::Failed;
  const SlotToken& condition = t[p + 2];
  bool taken = condition.value != 0;
  if (!condition.fixed) {
    if (r.out.stepCount >= MaxScheduleSteps) return Rule::Failed;
    r.out.steps[r.out.stepCount++] =
        ScheduleStep{taken ? ScheduleCode::GuardTrue : ScheduleCode::GuardFalse, 0, condition.slot,
                     ScheduleZeroSlot, ScheduleZeroSlot, nullptr};
  }
  int keepFirst = taken ? p + 4 : second + 1;
  int keepLast = taken ? second - 1 : close - 1;
  int kept = keepLast - keepFirst + 1;
  std::memmove(t + p, t + keepFirst, sizeof(SlotToken) * static_cast<size_t>(kept));
  removeTokens(t, count, p + kept, close + 1 - (p + kept));
  return Rule::Applied;
}

// The call rule at p for a call whose arguments are all numbers.
Rule callRule(Recorder& r, SlotToken* t, int& count, int p, int level) {
  const SlotToken* args[MaxParams] = {};
  int argCount = 0;
  int j = p + 2;
  int close = -1;
  if (j < count && t[j].kind == ')') {
    close = j;
  } else {
    while (true) {
      if (j < count && t[j].kind == TokenNumber) {
        if (argCount < MaxParams) args[argCount] = &t[j];
        ++argCount;
        ++j;
      } else if (j + 4 < count && t[j].kind == '{' && t[j + 1].kind == TokenNumber && t[j + 2].kind == ',' &&
                 t[j + 3].kind == TokenNumber && t[j + 4].kind == '}') {
        return Rule::Failed;  // a solve argument: the solver's steps depend on values
      } else {
        return Rule::NotReady;
      }
      if (j < count && t[j].kind == ',') {
        ++j;
        continue;
      }
      if (j < count && t[j].kind == ')') {
        close = j;
        break;
      }
      return Rule::NotReady;
    }
  }

  int index = t[p].index;
  SlotToken value;
  if (index >= 0) {
    if (index >= MaxFunctions) return Rule::Failed;
    const CustomFunction& fn = FunctionTable[index];
    if (fn.name[0] == '\0' || argCount != fn.paramCount) return Rule::Failed;
    if (level + 1 >= MaxScheduleLevels) return Rule::Failed;
    SlotToken params[MaxParams];
    for (int i = 0; i < MaxParams; ++i) params[i] = i < argCount ? *args[i] : numberAt(ScheduleZeroSlot, 0.0, true);
    ++r.bodies;
    if (level + 2 > r.levels) r.levels = level + 2;
    Rule nested = reduceBody(r, index, params, level + 1, value);
    if (nested != Rule::Applied) return nested;
  } else {
    int number = -index;
    if (number < 1 || number >= InternalDer || argCount != internalArgCount(number)) return Rule::Failed;
    if (!emitStep(r, ScheduleCode::Call, number, args, argCount, value)) return Rule::Failed;
  }
  replaceRange(t, count, p, close, value);
  return Rule::Applied;
}

// Tries the rules in order at p, as the rewriting loop does.
Rule applyRules(Recorder& r, SlotToken* t, int& count, int p, int level) {
  char kind = t[p].kind;
  if (isBinaryOperatorKind(kind) && p > 0 && p + 1 < count && t[p - 1].kind == TokenNumber &&
      t[p + 1].kind == TokenNumber) {
    int q = precedenceAt(t, p, count);
    if (precedenceAt(t, p - 2, count) > q || precedenceAt(t, p + 2, count) > q) return Rule::NotApplied;
    const SlotToken* operands[2] = {&t[p - 1], &t[p + 1]};
    SlotToken value;
    if (!emitStep(r, codeOf(kind), 0, operands, 2, value)) return Rule::Failed;
    t[p - 1] = value;
    removeTokens(t, count, p, 2);
    return Rule::Applied;
  }
  if ((kind == '-' || kind == '!') && p + 1 < count && t[p + 1].kind == TokenNumber &&
      (p == 0 || t[p - 1].kind != TokenNumber)) {
    const SlotToken* operand[1] = {&t[p + 1]};
    SlotToken value;
    if (!emitStep(r, kind == '-' ? ScheduleCode::Neg : ScheduleCode::Not, 0, operand, 1, value)) return Rule::Failed;
    t[p] = value;
    removeTokens(t, count, p + 1, 1);
    return Rule::Applied;
  }
  if (kind == TokenFunction) {
    if (t[p].index == -InternalIf) {
      Rule rule = ifRule(r, t, count, p);
      if (rule != Rule::NotApplied) return rule;
    }
    return callRule(r, t, count, p, level);
  }
  if (kind == '(' && p + 2 < count && t[p + 2].kind == ')' &&
      (t[p + 1].kind == TokenNumber || t[p + 1].kind == TokenVariable)) {
    SlotToken middle = t[p + 1];
    replaceRange(t, count, p, p + 2, middle);
    return Rule::Applied;
  }
  return Rule::NotApplied;
}

// Binds and reduces the body of `slot` with its parameters standing for `params`; Applied,
// with the single number left in `result`, when the body reduced.
Rule reduceBody(Recorder& r, int slot, const SlotToken* params, int level, SlotToken& result) {
  const CustomFunction& fn = FunctionTable[slot];
  SlotToken t[MaxTokens];
  int count = fn.tokenCount < MaxTokens ? fn.tokenCount : MaxTokens;
  for (int i = 0; i < count; ++i) {
    const Token& from = fn.tokens[i];
    t[i] = SlotToken{from.value, from.index, from.kind, true, 0};
    if (from.kind == TokenParameter) {
      t[i] = from.index >= 0 && from.index < MaxParams ? params[from.index] : numberAt(ScheduleZeroSlot, 0.0, true);
    } else if (from.kind == TokenNumber) {
      if (!constantSlot(r, from.value, t[i].slot)) return Rule::Failed;
    } else if (from.kind == TokenVariable) {
      if (from.index < 0 || from.index >= MaxVariables) return Rule::Failed;
      const Variable& v = VariableTable[from.index];
      if (!v.known) return Rule::VariableUnknown;
      uint16_t at;
      if (!variableSlot(r, from.index, at) || !std::isfinite(v.value)) return Rule::Failed;
      t[i] = numberAt(at, v.value, false);
    }
  }
  int p = -1;
  while (true) {
    ++p;
    while (p < count && !isStopKind(t[p].kind)) ++p;
    if (p >= count) break;
    Rule rule = applyRules(r, t, count, p, level);
    if (rule == Rule::Applied) {
      p = -1;
    } else if (rule == Rule::NotReady) {
      ++p;
    } else if (rule != Rule::NotApplied) {
      return rule;
    }
  }
  if (count != 1 || t[0].kind != TokenNumber) return Rule::Failed;
  result = t[0];
  return Rule::Applied;
}

}  // namespace

// The library functions themselves, so that a replay calls them directly.
double (*libraryRow(int row))(double) {
  switch (row) {
    case InternalLog: return ::log10;
    case InternalLn: return ::log;
    case InternalExp: return ::exp;
    case InternalSin: return ::sin;
    case InternalAsin: return ::asin;
    case InternalCos: return ::cos;
    case InternalAcos: return ::acos;
    case InternalTan: return ::tan;
    case InternalAtan: return ::atan;
    case InternalSinh: return ::sinh;
    case InternalCosh: return ::cosh;
    case InternalTanh: return ::tanh;
    case InternalSqrt: return [](double x) { return std::sqrt(x); };  // an instruction, not a call
    case InternalAbs: return [](double x) { return std::fabs(x); };
  }
  return nullptr;
}

RecordOutcome recordBodySchedule(int slot, const double* values, BodySchedule& out) {
  out = BodySchedule{};
  Recorder r{out};
  SlotToken params[MaxParams];
  for (int i = 0; i < MaxParams; ++i) {
    if (!std::isfinite(values[i])) return RecordOutcome::NotNow;
    params[i] = numberAt(static_cast<uint16_t>(i), values[i], false);
  }
  SlotToken result;
  Rule rule = reduceBody(r, slot, params, 0, result);
  clearMathError();
  if (rule == Rule::VariableUnknown) return RecordOutcome::NotNow;
  if (rule != Rule::Applied) return RecordOutcome::Failed;
  out.resultSlot = result.slot;
  out.levels = static_cast<uint8_t>(r.levels);
  out.bodies = r.bodies;
  auto noteParameter = [&out](uint16_t s) {
    if (s < MaxParams) out.paramMask = static_cast<uint16_t>(out.paramMask | (1u << s));
  };
  noteParameter(out.resultSlot);
  for (int i = 0; i < out.stepCount; ++i) {
    noteParameter(out.steps[i].a);
    noteParameter(out.steps[i].b);
    noteParameter(out.steps[i].c);
  }
  return RecordOutcome::Recorded;
}
