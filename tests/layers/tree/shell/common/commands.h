// fixture: common shell code that calls into the terminal front end
#include "files/datafile.h"
#include "shell/tui/keys.h"
