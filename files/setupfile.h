// Saving and loading the options in the setup file.
#pragma once

#include "files/rawfile.h"

// Writes the persisted options to `name`; 1 on success, else 0 after its message. A link at
// `name` is followed or replaced as `links` says. Messages show the name as `shown` when
// given, else as `name`.
int saveSetupFile(const char* name, LinkRule links = LinkRule::Follow, const char* shown = nullptr);
// Reads the options from `name`, or restores the defaults when `name` is empty; 1 on success.
// Messages show the name as `shown` when given, else as `name`.
int loadSetupFile(const char* name, const char* shown = nullptr);
