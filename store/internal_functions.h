// Looking up the built-in function rows by name and by number.
#pragma once
#include <string_view>

#include "mathlib/internal_rows.h"

// Number 1..39 of the first row named `name`, or 0 when none is.
int findInternalFunction(std::string_view name);
// The row of internal function `number` (1..39).
inline const InternalFunction& internalFunction(int number) { return InternalFunctionTable[number - 1]; }
// The number of arguments that internal function `number` takes.
inline int internalArgCount(int number) { return internalFunction(number).count[0] - '0'; }
