// Saving the worksheet to rescue files when the terminal goes away or the program is told to end.
#include "shell/tui/rescue.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "files/datafile.h"
#include "files/setupfile.h"
#include "shell/tui/screen.h"
#include "shell/tui/screen_curses.h"
#include "store/messages.h"

namespace {
// With the terminal given back, a message of the save goes to standard error without a key wait.
int errorOutput(int number, int formulaNumber, const char* text) {
  std::fprintf(stderr, "qvn: [%03d:%02d] %s\n", number, formulaNumber, text);
  return 'y';
}

// The modification time of `name` in nanoseconds, or -1 when it does not exist.
long long modifiedAt(const char* name) {
  struct stat st {};
  if (stat(name, &st) != 0) return -1;
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}
}  // namespace

void rescueAndExit(int sig) {
  endCursesScreen();
  setScreen(nullptr);
  setMessageSink(errorOutput);
  if (worksheetChangedSinceSaved()) {
    bool saved = saveDataFile(RescueDataFile);
    saved = saveSetupFile(RescueSetupFile) && saved;
    if (saved) std::fprintf(stderr, "qvn: the worksheet was saved in %s\n", RescueDataFile);
  }
  std::exit(128 + sig);
}

void announceRescueFile() {
  long long rescue = modifiedAt(RescueDataFile);
  // A notice at start-up, before anything is typed: no input state to set.
  if (rescue >= 0 && rescue > modifiedAt("qvn.dat")) reportMessage(Msg::RescueFound);
}
