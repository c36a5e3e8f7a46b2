// Newton's iteration with a numeric slope for the solve argument of a custom-function call.
#include "eval/solver.h"

#include <cmath>

#include "eval/evaluator.h"
#include "mathlib/math_error.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
// Evaluates the body of `slot` with parameter `param` set to `x`; false when it does not reduce.
bool evaluateAt(int slot, double* values, int param, double x, double& out) {
  values[param] = x;
  return evaluateFunctionBody(slot, values, out);
}
}  // namespace

int solveCall(int index, const double* args, int argCount, int solvePos, double target, double start,
              double& result) {
  if (index < 0) {
    reportMessage(Msg::SolveInternal);  // the hint that follows sets inputState
    return refuse(KeepText, Msg::SolveInternalHint);
  }
  const CustomFunction& fn = FunctionTable[index];
  double values[MaxParams] = {};
  for (int i = 0; i < argCount && i < MaxParams; ++i) values[i] = args[i];
  int param = solvePos - 1;
  double d = settings.solvedif;
  double x = start;
  double delta = 0.0;
  int n = 0;
  result = 0.0;
  do {
    double f0, f1;
    if (!evaluateAt(index, values, param, x, f0)) {
      if (evaluationAborted()) return 0;
      // This and the solver's other failures below make an error token; inputState stays.
      reportMessage(Msg::SolveEstimateError, fn.name.data());
      setMathError();
      return 1;
    }
    double trial = x != 0 ? (d + 1) * x : d;
    double h = x != 0 ? x * d : d;
    if (!evaluateAt(index, values, param, trial, f1)) {
      if (evaluationAborted()) return 0;
      reportMessage(Msg::SolveTrialError, fn.name.data());
      setMathError();
      return 1;
    }
    // An estimate that meets the target exactly needs no step, so a flat slope there (a
    // constant function, solvedif 0, a root where the function is flat) is no failure.
    double residual = target - f0;
    delta = residual == 0 ? 0.0 : (residual * h) / (f1 - f0);
    if (!std::isfinite(delta)) {  // a flat or broken slope gives no usable step
      reportMessage(Msg::SolveZeroSlope, fn.name.data());
      setMathError();
      return 1;
    }
    x = x + delta;
    ++n;
  } while (std::fabs(delta) > d && n < settings.iterations);
  if (n == settings.iterations) {
    reportMessage(Msg::IterationLimit, fn.name.data());
    setMathError();
    return 1;
  }
  result = x;
  clearMathError();
  return 1;
}
