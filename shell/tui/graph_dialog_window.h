// The graph set-up dialog on the terminal: its window, its answers, then the plot.
#pragma once

// Where a demonstration's answers come from. The demonstration player installs these; while
// they are null (or no demonstration runs) the answers are typed on the keyboard.
struct GraphScriptSource {
  // Copies the next script line, its line end included, into `out` (room for `capacity`
  // bytes, NUL included); returns 0 when the script has no more lines.
  int (*nextLine)(char* out, int capacity) = nullptr;
  // The next character of the script, or -1 at its end.
  int (*nextChar)() = nullptr;
};
void setGraphScriptSource(const GraphScriptSource& source);

// Runs the dialog on its window and plots. A refused answer is told and asked for again; Esc
// at any question leaves the dialog with no graph and graphSettings as they were.
void runGraphDialog();
