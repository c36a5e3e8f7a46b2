// The analysis report of the whole worksheet, as printed for F10 and by qvn-batch.
#pragma once
#include <string>

// Appends the report of the current worksheet, byte for byte, to `out`.
void buildReport(std::string& out);
// Writes the report to the file `name` whole; 1 on success, 0 after message 565.
int printReport(const char* name);
