// Finds a built-in function row by its name.
#include "store/internal_functions.h"

int findInternalFunction(std::string_view name) {
  for (int i = 0; i < InternalFunctionCount; ++i)
    if (name == InternalFunctionTable[i].name) return i + 1;
  return 0;
}
