// der and intg: fixed-rule combinations of body evaluations at a set of points.
#include "eval/calculus.h"

#include "eval/body_replay.h"
#include "eval/evaluator.h"
#include "mathlib/math_error.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
// The slot of function number k when it holds a function, else -1.
int slotOf(int k) {
  if (k < 1 || k > MaxFunctions || FunctionTable[k - 1].name[0] == '\0') return -1;
  return k - 1;
}

// Evaluates the one-parameter body of `slot` at x; false when it does not reduce.
bool valueAt(int slot, double x, double& out) {
  double values[MaxParams] = {x};
  return evaluateFunctionBody(slot, values, out);
}
}  // namespace

double numericDerivative(int functionNumber, double x) {
  int slot = slotOf(functionNumber);
  if (slot < 0) {
    refuse(KeepText, Msg::DerFunctionNotFound);
    return 0.0;
  }
  if (FunctionTable[slot].paramCount != 1) {
    refuse(KeepText, Msg::DerOneVariable);
    return 0.0;
  }
  double d = settings.solvedif;
  if (d == 0) {  // a zero step would divide by zero: an error result, not an infinity
    setMathError();
    return 0.0;
  }
  double p = x - 2.0 * d;
  double y[5] = {};
  for (int i = 0; i < 5; ++i) {
    if (i != 2 && !valueAt(slot, p, y[i])) {
      // Unlike intg's failing body, this leaves inputState as it was.
      if (!evaluationAborted()) reportMessage(Msg::DerivativeNotFound);
      return 0.0;
    }
    p = p + d;
  }
  double t = ((y[3] - y[1]) * 8.0 - y[4]) + y[0];
  return t / (12.0 * d);
}

double numericIntegral(int functionNumber, double a, double b) {
  int slot = slotOf(functionNumber);
  if (slot < 0) {
    refuse(KeepText, Msg::IntgFunctionNotFound);
    return 0.0;
  }
  if (FunctionTable[slot].paramCount != 1) {
    refuse(KeepText, Msg::IntgOneVariable);
    return 0.0;
  }
  if (b < a) {
    double t = a;
    a = b;
    b = t;
  }
  int n = settings.intgnum;
  if (n <= 0) {  // no interval to sum over: an error result rather than 0 or a division by zero
    setMathError();
    return 0.0;
  }
  double h = (b - a) / n;
  PreparedBody body;
  double others[MaxParams] = {};
  prepareBody(body, slot, others);
  double sum = 0.0;
  double x = a;
  double ahead[PreparedRunLength];  // values replayed ahead for the next points
  int ready = 0, next = 0;
  for (int j = 0; j <= n; ++j) {
    double y;
    if (next < ready) {
      y = ahead[next++];
    } else if ((ready = evaluatePreparedRun(body, x, h, n + 1 - j, ahead)) > 0) {
      y = ahead[0];
      next = 1;
    } else if (!evaluatePreparedBody(body, x, y)) {
      if (evaluationAborted()) return 0.0;
      refuse(KeepText, Msg::IntgFailed);
      return 0.0;
    }
    double weight = (j == 0 || j == n) ? 1.0 : (j % 2 == 1 ? 4.0 : 2.0);
    sum += weight * y;
    x = x + h;
  }
  return (h * sum) / 3.0;
}
