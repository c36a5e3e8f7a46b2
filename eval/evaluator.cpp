// The expression evaluator: substitution, then a reduction loop that restarts after every step.
#include "eval/evaluator.h"

#include <cerrno>
#include <cmath>

#include "eval/body_replay.h"
#include "eval/calculus.h"
#include "eval/reduction_rules.h"
#include "eval/solver.h"
#include "eval/token_classes.h"
#include "eval/work_budget.h"
#include "mathlib/internal_rows.h"
#include "mathlib/loop_steps.h"
#include "mathlib/math_error.h"
#include "mathlib/whole_numbers.h"
#include "store/internal_functions.h"
#include "store/messages.h"
#include "store/state.h"

double lastResult = 0.0;
int16_t lastTokenCount = 0;

namespace {

using reduction::Rule;

int depth = 0;
int32_t bodyEvaluations = 0;
bool aborted = false;
bool stoppedEarly = false;

// Part of resetProcessState: no evaluation under way, no result published.
void resetEvaluator() {
  lastResult = 0.0;
  lastTokenCount = 0;
  depth = 0;
  bodyEvaluations = 0;
  aborted = false;
  stoppedEarly = false;
}
const ProcessStateReset evaluatorReset(resetEvaluator);

Token numberToken(double v) {
  Token t{};
  t.kind = TokenNumber;
  t.value = v;
  return t;
}

Token errorToken() {
  Token t{};
  t.kind = TokenError;
  return t;
}

// Stops the evaluation for runaway nesting or work, once per top-level evaluation.
void abortEvaluation(Msg id, int limit) {
  if (!aborted) {
    refuse(KeepText, id, limit);
  }
  aborted = true;
}

// Stops the evaluation because the turn's work is spent or was interrupted; the message
// comes once, at the end of the turn.
void stopForTurnWork() {
  aborted = true;
  shellState.inputState = KeepText;
}

// Evaluates a call of custom function `slot` with `args`; an error token when its body fails.
Token callCustomFunction(int slot, const double* args) {
  double value;
  bool ok = evaluateFunctionBody(slot, args, value);
  if (aborted) return errorToken();
  if (ok) return numberToken(value);
  // Not an early stop: the call becomes an error token and inputState stays as it was.
  reportMessage(Msg::CustomNotResolved, FunctionTable[slot].name.data());
  return errorToken();
}

// The 1-based function number that der and intg take, truncated like every whole number.
bool functionNumber(double x, int& out) {
  int16_t v;
  if (!truncateToInt16(x, v)) {
    setMathError();
    return false;
  }
  out = v;
  return true;
}

// Computes internal function `number` of `args`: der and intg evaluate custom functions, so
// they run here; the other rows are pure numerics.
double callInternalFunction(int number, const double* a) {
  int k;
  if (number == InternalDer) return functionNumber(a[0], k) ? numericDerivative(k, a[1]) : 0.0;
  if (number == InternalIntg) return functionNumber(a[0], k) ? numericIntegral(k, a[1], a[2]) : 0.0;
  return computeInternalFunction(number, a);
}

// The evaluator's side of the reduction rules: every rule computes its value now, shows its
// messages, and runs the solver, der, intg and custom-function bodies.
struct Evaluation {
  // A step that failed leaves an error token in place of its value.
  static void markFailure(Token& t) {
    if (mathErrorPending()) {
      t = errorToken();
      clearMathError();
    }
  }
  static bool binary(ScheduleCode code, Token& left, const Token& right) {
    left.value = applyScheduleStep(code, 0, left.value, right.value, 0.0);
    markFailure(left);
    return true;
  }
  static bool prefix(ScheduleCode code, Token& at, const Token& operand) {
    at = numberToken(applyScheduleStep(code, 0, operand.value, 0.0, 0.0));
    return true;
  }
  static bool branch(const Token&, bool) { return true; }
  template <class... Args>
  static Rule refuse(Msg id, Args... args) {
    reportMessage(id, args...);
    return Rule::Stop;
  }
  static Rule vanishedCall(Token& result) {
    result = errorToken();
    return Rule::Applied;
  }
  // The arguments' values, 0.0 in the place of a solve argument and past the last one.
  struct Values {
    double v[MaxParams] = {};
    explicit Values(const reduction::CallArguments<Token>& a) {
      int n = a.count < MaxParams ? a.count : MaxParams;
      for (int i = 0; i < n; ++i) v[i] = a.values[i] != nullptr ? a.values[i]->value : 0.0;
    }
  };
  // A call's result: a stopped evaluation ends the reduction.
  static Rule settle(Token& result) {
    if (aborted) return Rule::Stop;
    markFailure(result);
    return Rule::Applied;
  }
  static Rule custom(int slot, const reduction::CallArguments<Token>& a, Token& result) {
    result = callCustomFunction(slot, Values(a).v);
    return settle(result);
  }
  // A library call is charged the loop steps it took; der and intg charge their bodies.
  static Rule internal(int number, const reduction::CallArguments<Token>& a, Token& result) {
    uint64_t before = librarySteps();
    result = numberToken(callInternalFunction(number, Values(a).v));
    if (number != InternalDer && number != InternalIntg) {
      uint64_t units = libraryWork(librarySteps() - before);
      if (units != 0 && !aborted && !chargeWork(units)) stopForTurnWork();
    }
    return settle(result);
  }
  static Rule solve(int index, const reduction::CallArguments<Token>& a, Token& result) {
    Values args(a);
    double value = 0.0;
    if (!solveCall(index, args.v, a.count, a.solvePosition, a.solve[1].value, a.solve[3].value, value)) return Rule::Stop;
    result = numberToken(value);
    return settle(result);
  }
};

// Books replayed bodies evaluated on their own: each starts a count of its own, as a
// top-level evaluation does, and is not in it.
void startOwnCount(int32_t bodies) {
  aborted = false;
  stoppedEarly = false;
  bodyEvaluations = bodies - 1;
}

// Keeps the nesting depth in step with the evaluations under way.
struct DepthGuard {
  DepthGuard() { ++depth; }
  ~DepthGuard() { --depth; }
};

}  // namespace

int operatorPrecedence(const Token* tokens, int position, int count) {
  return position < 0 || position >= count ? 0 : kindPrecedence(tokens[position].kind);
}

bool evaluationAborted() { return aborted; }
bool evaluationStoppedEarly() { return stoppedEarly; }

bool admitReplayedBodies(int levels, int32_t bodies, uint64_t work) {
  if (depth + levels - 1 > MaxCallDepth) return false;
  if (depth == 0) {
    if (bodies - 1 > MaxBodyEvaluations || !chargeWorkWithin(work - 1)) return false;
    startOwnCount(bodies);
    return true;
  }
  if (aborted || bodyEvaluations > MaxBodyEvaluations - bodies || !chargeWorkWithin(work)) return false;
  bodyEvaluations += bodies;
  return true;
}

bool admitReplayedRun(int levels, int32_t bodies, uint32_t work, int points, uint64_t libraryUnits) {
  if (depth + levels - 1 > MaxCallDepth) return false;
  if (depth == 0) {
    if (bodies - 1 > MaxBodyEvaluations ||
        !chargeWorkIfClear(static_cast<uint64_t>(work - 1) * points + libraryUnits))
      return false;
    startOwnCount(bodies);
    return true;
  }
  if (aborted) return false;
  int64_t all = static_cast<int64_t>(bodies) * points;
  if (bodyEvaluations + all > MaxBodyEvaluations) return false;
  if (!chargeWorkIfClear(static_cast<uint64_t>(work) * static_cast<uint64_t>(points) + libraryUnits)) return false;
  bodyEvaluations += static_cast<int32_t>(all);
  return true;
}

void bindFunctionBody(int slot, const double* values, Token* buffer) {
  const CustomFunction& fn = FunctionTable[slot];
  for (int i = 0; i < fn.tokenCount; ++i) {
    buffer[i] = fn.tokens[i];
    if (buffer[i].kind == TokenParameter) {
      int param = buffer[i].index;
      buffer[i] = numberToken(param >= 0 && param < MaxParams ? values[param] : 0.0);
    }
  }
}

bool evaluateFunctionBody(int slot, const double* values, double& out) {
  if (replayFunctionBody(slot, values, out)) return true;
  Token body[MaxTokens];
  bindFunctionBody(slot, values, body);
  if (!evaluateExpression(body, FunctionTable[slot].tokenCount)) return false;
  out = lastResult;
  return true;
}

int16_t evaluateExpression(Token* tokens, int count) {
  if (depth == 0) {
    aborted = false;
    stoppedEarly = false;
    bodyEvaluations = 0;
  } else {
    if (depth > MaxCallDepth) {  // depth counts the calling levels, the formula among them
      abortEvaluation(Msg::NestingTooDeep, MaxCallDepth);
      return 0;
    }
    if (++bodyEvaluations > MaxBodyEvaluations) {
      abortEvaluation(Msg::EvaluationTooLong, MaxBodyEvaluations);
      return 0;
    }
    if (!chargeWork(1)) [[unlikely]] {
      stopForTurnWork();
      return 0;
    }
  }
  DepthGuard guard;
  if (count > MaxTokens) count = MaxTokens;

  for (int i = 0; i < count; ++i) {
    Token& t = tokens[i];
    if (t.kind == TokenVariable && t.index >= 0 && t.index < MaxVariables && VariableTable[t.index].known)
      t = numberToken(VariableTable[t.index].value);
  }

  uint64_t applied = 0;  // reduction steps of this level, each one unit of work
  Evaluation rules;
  if (!reduction::reduceTokens(rules, tokens, count, applied)) {
    // The rule that stopped has shown its message; every early stop keeps the typed text.
    if (applied != 0) chargeWork(applied);
    shellState.inputState = KeepText;
    if (depth == 1) stoppedEarly = true;
    return 0;
  }
  // Every rule shortens the list, so one charge for all of this level's steps comes soon
  // enough; the bodies it called have charged their own.
  if (applied != 0 && !chargeWork(applied)) [[unlikely]] {
    stopForTurnWork();
    if (depth == 1) stoppedEarly = true;
    return 0;
  }
  lastTokenCount = static_cast<int16_t>(count);
  if (count == 1 && tokens[0].kind == TokenNumber) {
    lastResult = tokens[0].value;
    return 1;
  }
  return 0;
}
