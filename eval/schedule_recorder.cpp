// Records a body's schedule by reducing it with the rewriting loop's rules, on value slots.
//
// The loop's order of reductions depends only on the kinds of the tokens, except where a
// value decides: the branch of an `if`, and a step that fails. So the body is reduced here
// once, at real values, with every number also carrying the slot it will live in at replay
// time. A step whose operands are all constants is folded; a value-dependent `if` leaves a
// guard; anything that would show a message, make an error token or call the solver, der
// or intg ends the recording, and the rewriting loop keeps such bodies.
#include "eval/body_schedule.h"
#include "eval/reduction_rules.h"
#include "eval/work_budget.h"
#include "mathlib/loop_steps.h"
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

using reduction::Rule;

// The recording under way: the schedule, and what the rewriting loop would count.
struct Recorder {
  BodySchedule& out;
  int levels = 1;
  int32_t bodies = 1;
  uint64_t work = 0;  // a unit a body and a rule applied, and its folded library calls, as the loop charges them
  bool variableUnknown = false;  // the recording ended at a variable with no value yet
};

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
  uint64_t before = librarySteps();
  double value = applyScheduleStep(code, row, v[0], v[1], v[2]);
  if (mathErrorPending() || !std::isfinite(value)) return false;
  if (fixed) {
    // A folded library call is never made by a replay, but the loop makes it, and charges it.
    r.work += libraryWork(librarySteps() - before);
    uint16_t slot;
    if (!constantSlot(r, value, slot)) return false;
    result = numberAt(slot, value, true);
    return true;
  }
  if (r.out.stepCount >= MaxScheduleSteps) return false;
  ScheduleStep step{code, static_cast<uint8_t>(row), s[0], s[1], s[2], nullptr};
  if (code == ScheduleCode::Call && (step.unary = InternalFunctionTable[row - 1].unary) != nullptr)
    step.code = ScheduleCode::Unary;
  r.out.steps[r.out.stepCount] = step;
  result = numberAt(static_cast<uint16_t>(FirstStepSlot + r.out.stepCount++), value, false);
  return true;
}

bool reduceBody(Recorder& r, int slot, const SlotToken* params, int level, SlotToken& result);

// The recorder's side of the reduction rules: a step over slots, folded when its operands
// are constants; anything that would show a message, make an error token or call the solver,
// der or intg ends the recording.
struct Recording {
  Recorder& r;
  int level;

  bool binary(ScheduleCode code, SlotToken& left, const SlotToken& right) {
    const SlotToken* operands[2] = {&left, &right};
    return emitStep(r, code, 0, operands, 2, left);
  }
  bool prefix(ScheduleCode code, SlotToken& at, const SlotToken& operand) {
    const SlotToken* operands[1] = {&operand};
    return emitStep(r, code, 0, operands, 1, at);
  }
  // A branch that depends on the parameters is held by a guard.
  bool branch(const SlotToken& condition, bool taken) {
    if (condition.fixed) return true;
    if (r.out.stepCount >= MaxScheduleSteps) return false;
    r.out.steps[r.out.stepCount++] = ScheduleStep{taken ? ScheduleCode::GuardTrue : ScheduleCode::GuardFalse, 0,
                                                  condition.slot, ScheduleZeroSlot, ScheduleZeroSlot, nullptr};
    return true;
  }
  template <class... Args>
  static Rule refuse(Msg, Args...) {
    return Rule::Stop;
  }
  static Rule vanishedCall(SlotToken&) { return Rule::Stop; }
  static Rule solve(int, const reduction::CallArguments<SlotToken>&, SlotToken&) {
    return Rule::Stop;  // the solver's steps depend on values
  }
  Rule custom(int slot, const reduction::CallArguments<SlotToken>& a, SlotToken& result) {
    if (level + 1 >= MaxScheduleLevels) return Rule::Stop;
    SlotToken params[MaxParams];
    for (int i = 0; i < MaxParams; ++i)
      params[i] = i < a.count ? *a.values[i] : numberAt(ScheduleZeroSlot, 0.0, true);
    ++r.bodies;
    if (level + 2 > r.levels) r.levels = level + 2;
    return reduceBody(r, slot, params, level + 1, result) ? Rule::Applied : Rule::Stop;
  }
  Rule internal(int number, const reduction::CallArguments<SlotToken>& a, SlotToken& result) {
    if (number < 1 || number >= InternalDer) return Rule::Stop;
    return emitStep(r, ScheduleCode::Call, number, a.values, a.count, result) ? Rule::Applied : Rule::Stop;
  }
};

// Binds the body of `slot` with its parameters standing for `params`; false when it cannot
// be recorded.
bool bindBody(Recorder& r, int slot, const SlotToken* params, SlotToken* t, int count) {
  const CustomFunction& fn = FunctionTable[slot];
  for (int i = 0; i < count; ++i) {
    const Token& from = fn.tokens[i];
    t[i] = SlotToken{from.value, from.index, from.kind, true, 0};
    if (from.kind == TokenParameter) {
      t[i] = from.index >= 0 && from.index < MaxParams ? params[from.index] : numberAt(ScheduleZeroSlot, 0.0, true);
    } else if (from.kind == TokenNumber) {
      if (!constantSlot(r, from.value, t[i].slot)) return false;
    } else if (from.kind == TokenVariable) {
      if (from.index < 0 || from.index >= MaxVariables) return false;
      const Variable& v = VariableTable[from.index];
      if (!v.known) {
        r.variableUnknown = true;
        return false;
      }
      uint16_t at;
      if (!variableSlot(r, from.index, at) || !std::isfinite(v.value)) return false;
      t[i] = numberAt(at, v.value, false);
    }
  }
  return true;
}

// Binds and reduces the body of `slot` with its parameters standing for `params`; true,
// with the single number left in `result`, when the body reduced.
bool reduceBody(Recorder& r, int slot, const SlotToken* params, int level, SlotToken& result) {
  const CustomFunction& fn = FunctionTable[slot];
  SlotToken t[MaxTokens];
  int count = fn.tokenCount < MaxTokens ? fn.tokenCount : MaxTokens;
  if (!bindBody(r, slot, params, t, count)) return false;
  Recording rules{r, level};
  ++r.work;  // the body's own unit
  if (!reduction::reduceTokens(rules, t, count, r.work)) return false;
  if (count != 1 || t[0].kind != TokenNumber) return false;
  result = t[0];
  return true;
}

}  // namespace

RecordOutcome recordBodySchedule(int slot, const double* values, BodySchedule& out) {
  out = BodySchedule{};
  Recorder r{out};
  SlotToken params[MaxParams];
  for (int i = 0; i < MaxParams; ++i) {
    if (!std::isfinite(values[i])) return RecordOutcome::NotNow;
    params[i] = numberAt(static_cast<uint16_t>(i), values[i], false);
  }
  SlotToken result;
  bool reduced = reduceBody(r, slot, params, 0, result);
  clearMathError();
  if (r.variableUnknown) return RecordOutcome::NotNow;
  if (!reduced || r.work > UINT32_MAX) return RecordOutcome::Failed;
  out.resultSlot = result.slot;
  out.levels = static_cast<uint8_t>(r.levels);
  out.bodies = r.bodies;
  out.work = static_cast<uint32_t>(r.work);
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
