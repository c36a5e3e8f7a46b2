// The turn that both front ends run for a finished input line, and the whole turn of qvn-batch.
#pragma once

// Hands an entered line to the parser, then evaluates or drops the new formula.
void enterParsedLine(const char* line);
// True when the turn that just ran must end with the recalculation: it ended normally, or it
// stored a function that a line's result depends on.
bool recalculationDue();

// What a line's turn came to; the front end sets its input state from it.
struct TurnOutcome {
  bool ended = false;         // quit or nosave: the run ends here
  bool recalculated = false;  // the turn ended with the recalculation
  bool stored = false;        // a new formula or a function definition was stored
  bool stopped = false;       // the work was stopped (budget or stop key); already reported
};
// A front end's own step for a line, tried first: true when it took the line (a command, a
// key), so that the line is not stored as a formula.
struct LineCommand {
  bool (*take)(char* line, void* context);
  void* context;
};
// Runs `line` as one turn: the work counted from here, the front end's command or else the
// parsed line, then the recalculation when it is due and the report of a stop.
TurnOutcome runLine(char* line, const LineCommand& command);
// One whole turn of qvn-batch for `text` (at most 200 characters are used).
void runBatchTurn(const char* text);
