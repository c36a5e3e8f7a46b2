// What each built-in function row computes.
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

// Computes internal function `number` (1..36) of `args` in written order; a failure is left
// in the math error status. der (37) and intg (38) evaluate custom functions and `if` (39)
// chooses a branch, so the evaluator decides those and they never arrive here.
double computeInternalFunction(int number, const double* args);
