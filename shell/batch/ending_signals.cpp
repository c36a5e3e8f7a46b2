// Ending signals in qvn-batch: a flag set by the handler, the exit made by the program itself.
#include "shell/batch/ending_signals.h"

#include <signal.h>

#include <cstdlib>
#include <initializer_list>

#include "eval/work_budget.h"

namespace {
volatile sig_atomic_t endSignal = 0;

void onEnd(int sig) {
  if (endSignal == 0) endSignal = sig;
}

// Long work looks here now and then: a signal ends the run at once, between two steps of
// evaluation, where no file is being written.
bool stopForSignal() {
  endIfSignalled();
  return false;
}
}  // namespace

void installBatchSignals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    // No SA_RESTART: a read of the script that waits for a pipe returns, and the loop looks.
    struct sigaction action {};
    action.sa_handler = onEnd;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    sigaddset(&ending, sig);
  }
  sigprocmask(SIG_UNBLOCK, &ending, nullptr);
  signal(SIGPIPE, SIG_IGN);
  setInterruptPoll(stopForSignal);
}

int pendingBatchSignal() { return endSignal; }

void endIfSignalled() {
  if (int sig = endSignal) std::exit(128 + sig);
}
