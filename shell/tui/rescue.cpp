// Saving the worksheet to rescue files when the terminal goes away or the program is told to end.
#include "shell/tui/rescue.h"

#include <errno.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/datafile.h"
#include "files/setupfile.h"
#include "shell/tui/guided_tour.h"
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

// When the rescue file `name` was written, or -1 when there is none. Only a regular file
// under that name is a rescue; a link or a folder there is not one the program wrote.
long long rescueWrittenAt(const char* name) {
  struct stat st {};
  if (lstat(name, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// Creates the folders of `path` (which ends in a slash) that are missing, private to the user.
bool makeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Writes both rescue files with names that start with `prefix` (a folder with its slash, or
// nothing for the working folder). A link already at their names is replaced, never followed.
bool writeRescueFiles(const std::string& prefix) {
  std::string data = prefix + RescueDataFile;
  std::string setup = prefix + RescueSetupFile;
  bool saved = saveDataFile(data.c_str(), LinkRule::Replace);
  saved = saveSetupFile(setup.c_str(), LinkRule::Replace) && saved;
  if (saved) std::fprintf(stderr, "qvn: the worksheet was saved in %s\n", data.c_str());
  return saved;
}
}  // namespace

std::string rescueStateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/qvn/";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/qvn/";
  return std::string();
}

void rescueAndExit(int sig) {
  endGuidedTourNow();  // the user's worksheet is rescued, not the tour's
  endCursesScreen();
  setScreen(nullptr);
  setMessageSink(errorOutput);
  // When the working folder cannot take the rescue (read-only, removed, full, or its names
  // taken by something that is no file), the user's own state folder gets it.
  if (worksheetChangedSinceSaved() && !writeRescueFiles("")) {
    std::string folder = rescueStateFolder();
    if (!folder.empty() && makeFolders(folder)) writeRescueFiles(folder);
  }
  std::exit(128 + sig);
}

void announceRescueFile() {
  long long here = modifiedAt("qvn.dat");
  long long rescue = rescueWrittenAt(RescueDataFile);
  // A notice at start-up, before anything is typed: no input state to set.
  if (rescue >= 0 && rescue > here) reportMessage(Msg::RescueFound);
  // A rescue that had to go to the state folder is pointed to from wherever the program starts.
  std::string folder = rescueStateFolder();
  if (folder.empty()) return;
  long long elsewhere = rescueWrittenAt((folder + RescueDataFile).c_str());
  if (elsewhere >= 0 && elsewhere > here) reportMessage(Msg::RescueFoundElsewhere, folder.c_str());
}
