// The running count of library loop steps.
#include "mathlib/loop_steps.h"

// Only differences across one call are ever used, so no sheet needs it put back.
uint64_t loop_steps_detail::count = 0;
