// The guided tour ("demo" without a script name): it plays on an empty worksheet of its own,
// and the user's worksheet, options, pane mode and screen come back when it ends.
#pragma once

// Opens the tour script `name` and, when it opened, puts the user's worksheet aside for the
// tour's own; returns 0 when the script cannot be opened (nothing is touched then).
int startGuidedTour(const char* name);
// Whether the tour's worksheet stands in for the user's now.
bool tourSheetInUse();
// Ends a tour that is still playing and gives the user's worksheet, options and pane state
// back at once, without drawing: for the ways out of the program (a quit, a rescue), which
// must save the user's worksheet and not the tour's. Does nothing when no tour sheet is in use.
void endGuidedTourNow();
// At the start of a main-loop turn: once the tour has ended, gives the user's worksheet and
// options back (if not done yet), and draws the screen as it was; true when it did, and the
// turn then starts afresh with an empty input line.
bool finishEndedTour();
