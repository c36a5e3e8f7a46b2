// fixture: bottom layers side by side
#include "mathlib/rows.h"
#include "tables.h"
