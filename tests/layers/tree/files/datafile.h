// fixture: a file module that names a test header
#include "store/tables.h"
#include "tests/support/helper.h"
