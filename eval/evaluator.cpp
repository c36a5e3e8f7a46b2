// The expression evaluator: substitution, then a reduction loop that restarts after every step.
#include "eval/evaluator.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "eval/body_replay.h"
#include "eval/calculus.h"
#include "eval/solver.h"
#include "eval/token_classes.h"
#include "eval/work_budget.h"
#include "mathlib/internal_rows.h"
#include "mathlib/math_error.h"
#include "mathlib/whole_numbers.h"
#include "store/internal_functions.h"
#include "store/messages.h"
#include "store/state.h"

double lastResult = 0.0;
int16_t lastTokenCount = 0;

namespace {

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

// Removes `n` tokens from position `at`, closing the gap.
void removeTokens(Token* t, int& count, int at, int n) {
  std::memmove(t + at, t + at + n, sizeof(Token) * static_cast<size_t>(count - at - n));
  count -= n;
}

// Replaces tokens first..last (inclusive) by one token.
void replaceRange(Token* t, int& count, int first, int last, const Token& with) {
  t[first] = with;
  removeTokens(t, count, first + 1, last - first);
}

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

// The result of `left op right`; failures leave the math error status set.
double applyOperator(char op, double left, double right) {
  switch (op) {
    case '^': {
      if (left < 0) {
        double oddTest = std::fmod(1.0 / right, 2.0);
        clearMathError();  // only the power itself may report an error
        if (oddTest == 1.0) return -std::pow(-left, right);
      }
      return std::pow(left, right);
    }
    case '*': return left * right;
    case '+': return left + right;
    case '-': return left - right;
    case '/':
      if (right == 0) setMathError();
      return left / right;
    case '%': {
      int16_t a, b;
      if (!truncateToInt16(left, a) || !truncateToInt16(right, b) || b == 0) {
        setMathError();
        return 0.0;
      }
      return static_cast<double>(a % b);
    }
    case '&': return (left != 0 && right != 0) ? 1.0 : 0.0;
    case '|': return (left != 0 || right != 0) ? 1.0 : 0.0;
    case '#': return ((left != 0) != (right != 0)) ? 1.0 : 0.0;
    case TokenEqual: return left == right ? 1.0 : 0.0;
    case TokenNotEqual: return left != right ? 1.0 : 0.0;
    case '<': return left < right ? 1.0 : 0.0;
    case '>': return left > right ? 1.0 : 0.0;
    case TokenLessEqual: return left <= right ? 1.0 : 0.0;
    case TokenGreaterEqual: return left >= right ? 1.0 : 0.0;
  }
  setMathError();
  return 0.0;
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

enum class Rule { Applied, NotApplied, NotReady, Stop };

// The if rule at p: keeps one branch unevaluated in place of the whole call.
Rule applyIfRule(Token* t, int& count, int p) {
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
  if (second < 0) {
    reportMessage(Msg::IfMissingComma);
    return Rule::Stop;
  }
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
  if (close < 0) {
    reportMessage(Msg::IfMissingComma);
    return Rule::Stop;
  }
  int keepFirst = t[p + 2].value != 0 ? p + 4 : second + 1;
  int keepLast = t[p + 2].value != 0 ? second - 1 : close - 1;
  int kept = keepLast - keepFirst + 1;
  std::memmove(t + p, t + keepFirst, sizeof(Token) * static_cast<size_t>(kept));
  removeTokens(t, count, p + kept, close + 1 - (p + kept));
  return Rule::Applied;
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

// The function call rule at p: computes a call whose arguments are all numbers.
Rule applyCallRule(Token* t, int& count, int p) {
  double args[MaxParams] = {};
  int argCount = 0;
  int solvePos = 0;
  double target = 0.0, start = 0.0;
  int j = p + 2;
  int close = -1;
  if (j < count && t[j].kind == ')') {
    close = j;
  } else {
    while (true) {
      if (j < count && t[j].kind == TokenNumber) {
        if (argCount < MaxParams) args[argCount] = t[j].value;
        ++argCount;
        ++j;
      } else if (j + 4 < count && t[j].kind == '{' && t[j + 1].kind == TokenNumber && t[j + 2].kind == ',' &&
                 t[j + 3].kind == TokenNumber && t[j + 4].kind == '}') {
        if (solvePos != 0) {
          reportMessage(Msg::SolveOneVariable);
          return Rule::Stop;
        }
        ++argCount;
        solvePos = argCount;
        target = t[j + 1].value;
        start = t[j + 3].value;
        j += 5;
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
  if (index >= 0) {
    const CustomFunction& fn = FunctionTable[index];
    if (fn.name[0] == '\0') {  // a call that outlived its function
      replaceRange(t, count, p, close, errorToken());
      return Rule::Applied;
    }
    if (argCount != fn.paramCount) {
      reportMessage(Msg::CustomArgCount, fn.name.data(), static_cast<int>(fn.paramCount));
      return Rule::Stop;
    }
  } else if (argCount != internalArgCount(-index)) {
    reportMessage(Msg::InternalArgCount, internalFunction(-index).name, internalArgCount(-index));
    return Rule::Stop;
  }

  Token result;
  if (solvePos != 0) {
    double value = 0.0;
    if (!solveCall(index, args, argCount, solvePos, target, start, value)) return Rule::Stop;
    if (aborted) return Rule::Stop;
    result = numberToken(value);
  } else if (index < 0) {
    result = numberToken(callInternalFunction(-index, args));
    if (aborted) return Rule::Stop;
  } else {
    result = callCustomFunction(index, args);
    if (aborted) return Rule::Stop;
  }
  if (mathErrorPending()) {
    result = errorToken();
    clearMathError();
  }
  replaceRange(t, count, p, close, result);
  return Rule::Applied;
}

// Tries the rules in order at p; NotReady asks the scan to go on from p + 2.
Rule applyRules(Token* t, int& count, int p) {
  char kind = t[p].kind;
  if (isBinaryOperatorKind(kind) && p > 0 && p + 1 < count && t[p - 1].kind == TokenNumber &&
      t[p + 1].kind == TokenNumber) {
    int q = operatorPrecedence(t, p, count);
    if (operatorPrecedence(t, p - 2, count) > q || operatorPrecedence(t, p + 2, count) > q)
      return Rule::NotApplied;
    double v = applyOperator(kind, t[p - 1].value, t[p + 1].value);
    t[p - 1].value = v;
    if (mathErrorPending()) {
      t[p - 1] = errorToken();
      clearMathError();
    }
    removeTokens(t, count, p, 2);
    return Rule::Applied;
  }
  if ((kind == '-' || kind == '!') && p + 1 < count && t[p + 1].kind == TokenNumber &&
      (p == 0 || t[p - 1].kind != TokenNumber)) {
    double v = t[p + 1].value;
    t[p] = numberToken(kind == '-' ? -1.0 * v : (v == 0 ? 1.0 : 0.0));
    removeTokens(t, count, p + 1, 1);
    return Rule::Applied;
  }
  if (kind == TokenFunction) {
    if (t[p].index == -InternalIf) {
      Rule r = applyIfRule(t, count, p);
      if (r != Rule::NotApplied) return r;
    }
    return applyCallRule(t, count, p);
  }
  if (kind == '(' && p + 2 < count && t[p + 2].kind == ')' &&
      (t[p + 1].kind == TokenNumber || t[p + 1].kind == TokenVariable)) {
    Token middle = t[p + 1];
    replaceRange(t, count, p, p + 2, middle);
    return Rule::Applied;
  }
  return Rule::NotApplied;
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

bool admitReplayedBodies(int levels, int32_t bodies) {
  if (depth + levels - 1 > MaxCallDepth) return false;
  if (depth == 0) {  // a body evaluated on its own starts a count of its own and is not in it
    if (bodies - 1 > MaxBodyEvaluations) return false;
    aborted = false;
    stoppedEarly = false;
    bodyEvaluations = bodies - 1;
    return true;
  }
  if (aborted || bodyEvaluations > MaxBodyEvaluations - bodies) return false;
  bodyEvaluations += bodies;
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
  int p = -1;
  while (true) {
    clearMathError();
    ++p;
    while (p < count && !isStopKind(tokens[p].kind)) ++p;
    if (p >= count) break;
    Rule r = applyRules(tokens, count, p);
    if (r == Rule::Applied) {
      p = -1;
      ++applied;
    } else if (r == Rule::NotReady) {
      ++p;  // the scan goes on after the call's "("
    } else if (r == Rule::Stop) {
      // The rule that stopped has shown its message; every early stop keeps the typed text.
      if (applied != 0) chargeWork(applied);
      shellState.inputState = KeepText;
      if (depth == 1) stoppedEarly = true;
      return 0;
    }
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
