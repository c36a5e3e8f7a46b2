// The built-in function rows: each one's number, name, argument hint, argument count and computation.
#pragma once

// The numbers of the built-in function rows, from 1 in the order of the function table;
// the table carries each row's number beside its name and checks that they agree.
enum InternalNumber : int {
  InternalLog = 1,
  InternalLn,
  InternalExp,
  InternalPmt,
  InternalPv,
  InternalFv,
  InternalSin,
  InternalAsin,
  InternalCos,
  InternalAcos,
  InternalTan,
  InternalAtan,
  InternalRad,
  InternalDeg,
  InternalSinh,
  InternalAsinh,
  InternalCosh,
  InternalAcosh,
  InternalTanh,
  InternalAtanh,
  InternalSqrt,
  InternalFact,
  InternalPerm,
  InternalComb,
  InternalErf,
  InternalGamma,
  InternalNorm,
  InternalInorm,
  InternalChi,
  InternalIchi,
  InternalFdis,
  InternalIfdis,
  InternalTdis,
  InternalItdis,
  InternalAbs,
  InternalInt,
  InternalDer,
  InternalIntg,
  InternalIf,
  // A new row takes the next number here: data files keep these numbers, so none may move.
  InternalEnd  // one past the last row
};

inline constexpr int InternalFunctionCount = InternalEnd - 1;

// One built-in function row.
struct InternalFunction {
  InternalNumber number;  // its position from 1
  const char* name;
  const char* hint;   // argument hint shown on the list screen, blanks included
  const char* count;  // number of arguments as one decimal digit
  // The value of the arguments in written order; a failure is left in the math error status.
  // Null for der and intg, which evaluate custom functions, and `if`, which chooses a
  // branch: the evaluator decides those.
  double (*compute)(const double* args);
  // For a row of one argument, the same computation as a plain function of it, so that a
  // replay calls it directly; null for every other row.
  double (*unary)(double);
};

extern const InternalFunction InternalFunctionTable[InternalFunctionCount];

// Computes internal function `number` (1..36) of `args` in written order; a failure is left
// in the math error status, as it is for a number that names no computed row.
double computeInternalFunction(int number, const double* args);
