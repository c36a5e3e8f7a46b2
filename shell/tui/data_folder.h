// The files that come with the program (help text, demonstration tour): found in the working
// folder first, then in ../share/qvn beside the program, then in the folder where they were
// installed.
#pragma once
#include <array>
#include <cstdio>
#include <string>

// The folders looked in after the working folder, in order, each once.
struct DataFolders {
  std::array<std::string, 2> folder;
  int count = 0;
};
DataFolders dataFolders();

// Opens `name` for reading in binary mode; a plain file name that is not in the working folder
// is looked for in the data folders too. nullptr when none has it.
std::FILE* openShippedFile(const char* name);
// The installed data folder; tests point it elsewhere (nullptr goes back to the built-in one).
void setInstalledDataFolder(const char* folder);
