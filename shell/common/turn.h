// The part of a main-loop turn that both front ends share: a finished input line.
#pragma once

// Hands an entered line to the parser, then evaluates or drops the new formula.
void enterParsedLine(const char* line);
// True when the turn that just ran must end with the recalculation: it ended normally, or it
// stored a function that a line's result depends on.
bool recalculationDue();
// One whole turn of qvn-batch for `text` (at most 200 characters are used).
void runBatchTurn(const char* text);
