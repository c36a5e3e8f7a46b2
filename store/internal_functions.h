// The constant table of the 39 built-in functions; a row's number is its position from 1.
#pragma once
#include <string_view>

#include "mathlib/internal_rows.h"

inline constexpr int InternalFunctionCount = InternalEnd - 1;

struct InternalFunction {
  InternalNumber number;  // its position from 1
  const char* name;
  const char* hint;   // argument hint shown on the list screen, blanks included
  const char* count;  // number of arguments as one decimal digit
};

extern const InternalFunction InternalFunctionTable[InternalFunctionCount];

// Number 1..39 of the first row named `name`, or 0 when none is.
int findInternalFunction(std::string_view name);
// The row of internal function `number` (1..39).
inline const InternalFunction& internalFunction(int number) { return InternalFunctionTable[number - 1]; }
// The number of arguments that internal function `number` takes.
inline int internalArgCount(int number) { return internalFunction(number).count[0] - '0'; }
