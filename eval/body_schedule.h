// A custom-function body recorded as a flat list of operations on value slots, and its recorder.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>

#include "eval/evaluator.h"
#include "mathlib/internal_rows.h"
#include "mathlib/math_error.h"
#include "mathlib/whole_numbers.h"
#include "store/tables.h"

// What one recorded step computes. The arithmetic codes are the two-operand operators, each
// valued as its token kind, so that a rule turns a kind into its step without a table; Neg
// and Not are the prefix ones, Call an internal function row and Unary a row of one argument
// called directly; a guard computes nothing but holds the recorded branch of an `if` whose
// condition depends on the parameters.
enum class ScheduleCode : uint8_t {
  Add = '+', Sub = '-', Mul = '*', Div = '/', Pow = '^', Mod = '%', And = '&', Or = '|', Xor = '#',
  Eq = TokenEqual, Ne = TokenNotEqual, Lt = '<', Gt = '>', Le = TokenLessEqual, Ge = TokenGreaterEqual,
  Neg = '~', Not = '!', Call = 'c', Unary = 'u', GuardTrue = 'T', GuardFalse = 'F',
};

// The step of two-operand operator `kind`.
inline constexpr ScheduleCode binaryStep(char kind) { return static_cast<ScheduleCode>(kind); }

// One step: operands are slot numbers; step i writes slot FirstStepSlot + i.
struct ScheduleStep {
  ScheduleCode code;
  uint8_t row;  // internal function number of a Call or a Unary step
  uint16_t a, b, c;
  double (*unary)(double);  // the row's function of its one argument, for a Unary step
};

// Slot layout of a replay: the ten parameters, a slot that always holds 0.0, the variables
// the body reads, the constants, then one slot per step.
inline constexpr int ScheduleZeroSlot = MaxParams;
inline constexpr int MaxScheduleVariables = 32;
inline constexpr int MaxScheduleConstants = 256;
inline constexpr int MaxScheduleSteps = 256;
inline constexpr int FirstVariableSlot = ScheduleZeroSlot + 1;
inline constexpr int FirstConstantSlot = FirstVariableSlot + MaxScheduleVariables;
inline constexpr int FirstStepSlot = FirstConstantSlot + MaxScheduleConstants;
inline constexpr int ScheduleSlots = FirstStepSlot + MaxScheduleSteps;
// A schedule holds as many levels of nested calls as the rewriting loop lets an evaluation
// reach, so that the cost of a deep body grows with its steps alone.
inline constexpr int MaxScheduleLevels = MaxCallDepth;

// The schedule of one body for one set of function definitions. It holds at every point
// where the variables it reads are known and every guard sees its recorded branch.
struct BodySchedule {
  uint16_t stepCount = 0;
  uint16_t constantCount = 0;
  uint16_t variableCount = 0;
  uint16_t resultSlot = 0;
  uint16_t paramMask = 0;  // parameters the body reads, bit i for parameter i
  uint8_t levels = 1;      // nesting of body evaluations, 1 when the body calls no custom function
  int32_t bodies = 1;      // body evaluations the rewriting loop makes, this one included
  uint32_t work = 1;  // units the rewriting loop charges: one a body, one a rule, its constant library calls
  std::array<int16_t, MaxScheduleVariables> variables{};
  std::array<double, MaxScheduleConstants> constants{};
  std::array<ScheduleStep, MaxScheduleSteps> steps{};
};

// How a recording ended: a usable schedule, a body that cannot be recorded at this point, or
// one that reads a variable that is unknown or a parameter that is not finite now (worth
// trying again at another point without counting it as a failure).
enum class RecordOutcome : uint8_t { Recorded, Failed, NotNow };

// Records the body of custom function `slot` as the rewriting loop would reduce it at
// `values`, without messages or any other effect; `out` is only meaningful when Recorded.
RecordOutcome recordBodySchedule(int slot, const double* values, BodySchedule& out);

// The value of one arithmetic or Call step: the arithmetic of the rewriting loop's rules and
// of a replay alike. A failure leaves the math error status set.
inline double applyScheduleStep(ScheduleCode code, int row, double a, double b, double c) {
  switch (code) {
    case ScheduleCode::Add: return a + b;
    case ScheduleCode::Sub: return a - b;
    case ScheduleCode::Mul: return a * b;
    case ScheduleCode::Div:
      if (b == 0) setMathError();
      return a / b;
    case ScheduleCode::Pow:
      if (a < 0) {
        double oddTest = std::fmod(1.0 / b, 2.0);
        clearMathError();  // only the power itself may report an error
        if (oddTest == 1.0) return -std::pow(-a, b);
      }
      return std::pow(a, b);
    case ScheduleCode::Mod: {
      int16_t x, y;
      if (!truncateToInt16(a, x) || !truncateToInt16(b, y) || y == 0) {
        setMathError();
        return 0.0;
      }
      return static_cast<double>(x % y);
    }
    case ScheduleCode::And: return (a != 0 && b != 0) ? 1.0 : 0.0;
    case ScheduleCode::Or: return (a != 0 || b != 0) ? 1.0 : 0.0;
    case ScheduleCode::Xor: return ((a != 0) != (b != 0)) ? 1.0 : 0.0;
    case ScheduleCode::Eq: return a == b ? 1.0 : 0.0;
    case ScheduleCode::Ne: return a != b ? 1.0 : 0.0;
    case ScheduleCode::Lt: return a < b ? 1.0 : 0.0;
    case ScheduleCode::Gt: return a > b ? 1.0 : 0.0;
    case ScheduleCode::Le: return a <= b ? 1.0 : 0.0;
    case ScheduleCode::Ge: return a >= b ? 1.0 : 0.0;
    case ScheduleCode::Neg: return -1.0 * a;
    case ScheduleCode::Not: return a == 0 ? 1.0 : 0.0;
    case ScheduleCode::Call: {
      double args[3] = {a, b, c};
      return computeInternalFunction(row, args);
    }
    case ScheduleCode::Unary:
    case ScheduleCode::GuardTrue:
    case ScheduleCode::GuardFalse: break;
  }
  setMathError();
  return 0.0;
}
