// Saving and loading the options in the setup file.
#pragma once

// Writes the persisted options to `name`; 1 on success, else 0 after its message.
int saveSetupFile(const char* name);
// Reads the options from `name`, or restores the defaults when `name` is empty; 1 on success.
int loadSetupFile(const char* name);
