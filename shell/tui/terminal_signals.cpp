// Signal handlers of the terminal program: a flag for the ending signals, a restore for crashes.
#include "shell/tui/terminal_signals.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace {
volatile sig_atomic_t endSignal = 0;
int terminalFd = -1;
termios savedModes{};
bool modesSaved = false;
char resetBytes[256];
size_t resetLength = 0;

// Only async-signal-safe calls: write, tcsetattr, signal, raise.
void onCrash(int sig) {
  if (terminalFd >= 0) {
    if (resetLength > 0) {
      ssize_t ignored = write(terminalFd, resetBytes, resetLength);
      (void)ignored;
    }
    if (modesSaved) tcsetattr(terminalFd, TCSANOW, &savedModes);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void onEnd(int sig) {
  if (endSignal == 0) endSignal = sig;
}

void handle(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}
}  // namespace

void rememberTerminalModes(int fd) {
  terminalFd = fd;
  modesSaved = tcgetattr(fd, &savedModes) == 0;
}

void rememberResetText(const char* resetText) {
  resetLength = 0;
  if (resetText) {
    resetLength = std::strlen(resetText);
    if (resetLength >= sizeof resetBytes) resetLength = sizeof resetBytes - 1;
    std::memcpy(resetBytes, resetText, resetLength);
  }
}

void installSignalHandlers() {
  // No SA_RESTART: a key read that a signal cuts short returns, and the wait looks at the flag.
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) handle(sig, onEnd, 0);
  // A stack overflow leaves no stack for the handler: it runs on a stack of its own.
  static char crashStack[64 * 1024];
  stack_t alternate{};
  alternate.ss_sp = crashStack;
  alternate.ss_size = sizeof crashStack;
  bool haveStack = sigaltstack(&alternate, nullptr) == 0;
  for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE}) handle(sig, onCrash, haveStack ? SA_ONSTACK : 0);
  // A mask inherited from the parent must not hold them back: the program relies on them.
  sigset_t ending;
  sigemptyset(&ending);
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGSEGV, SIGBUS, SIGABRT, SIGFPE}) sigaddset(&ending, sig);
  sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

int pendingEndSignal() { return endSignal; }
