// qvn-batch and the signals that end it: noted by a flag, acted on where nothing is half done.
#pragma once

// Installs the handlers of SIGHUP, SIGTERM and SIGINT (unblocking them first), which only
// note the signal, and ignores SIGPIPE, so that a report nobody reads any more fails as a
// write error instead of killing the run.
void installBatchSignals();
// The ending signal that came, or 0.
int pendingBatchSignal();
// Ends the run with status 128 + the signal's number when one came; the work of a turn and
// every file write stop only at the points that call this, so no temporary file is left.
void endIfSignalled();
