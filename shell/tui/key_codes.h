// The program's key codes for the terminal front end; they live with the graph core, which reads keys too.
#pragma once
#include "graph/key_codes.h"
