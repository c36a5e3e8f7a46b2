// The files that come with the program (help text, demonstration tour): found in the working
// folder first, then in the folder where they were installed.
#pragma once
#include <cstdio>

// Opens `name` for reading in binary mode; a plain file name that is not in the working folder
// is looked for in the installed data folder too. nullptr when neither has it.
std::FILE* openShippedFile(const char* name);
// The installed data folder; tests point it elsewhere (nullptr goes back to the built-in one).
void setInstalledDataFolder(const char* folder);
