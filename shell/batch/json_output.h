// qvn-batch's JSON form: the worksheet as one document, each message as one line of its own.
#pragma once
#include <cstdio>

// The message sink of --json: one object a line on standard error; prompts are answered "y".
int jsonMessageSink(int number, int formulaNumber, const char* text);
// Writes the worksheet (formulas, functions, variables, options) to `out` as one JSON document
// ended by a line feed; false when the writing failed.
bool writeJsonWorksheet(std::FILE* out);
