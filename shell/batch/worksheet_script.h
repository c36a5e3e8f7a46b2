// qvn-batch --script: a data file turned back into the lines that rebuild its worksheet.
#pragma once
#include <cstdio>

// Loads the worksheet of data file `dataFile` (and the options of setup file `setupFile`, when
// not null) and writes to `out` the script that rebuilds it in a fresh qvn-batch run. False,
// after the load's message, when a file cannot be read, or when the writing failed.
bool printWorksheetScript(const char* dataFile, const char* setupFile, std::FILE* out);
