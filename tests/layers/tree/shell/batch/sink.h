// fixture: the batch front end on the shared shell code
#  include "shell/common/commands.h"
#include <cstdio>
