// Fuzz target: any file given to the setup loader either leaves every option as it was, or
// sets options that save and load back bit for bit, and never touches intgnum.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/setupfile.h"
#include "store/messages.h"
#include "store/state.h"
#include "tests/fuzz/scratch_files.h"

namespace {

int silentSink(int, int, const char*) { return 'y'; }

// A folder of the run's own for its input files.
const std::string& folder() { return scratch::folder("setupfile-fuzz", {"input.set", "copy.set"}); }

// The options field by field; memcmp would also compare the record's padding.
bool sameSettings(const Settings& a, const Settings& b) {
  return a.decimals == b.decimals && a.graphon == b.graphon && a.graphoff == b.graphoff &&
         a.iterations == b.iterations && std::memcmp(&a.solvedif, &b.solvedif, sizeof a.solvedif) == 0 &&
         a.intgnum == b.intgnum && a.clrformf == b.clrformf && a.clrformb == b.clrformb &&
         a.clrfuncf == b.clrfuncf && a.clrfuncb == b.clrfuncb && a.clrvarif == b.clrvarif &&
         a.clrvarib == b.clrvarib && a.clrmessf == b.clrmessf && a.clrmessb == b.clrmessb &&
         a.clrinpuf == b.clrinpuf && a.clrinpub == b.clrinpub && a.clrboard == b.clrboard;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetProcessState();
  setMessageSink(silentSink);
  std::string file = folder() + "/input.set";
  if (!scratch::writeInput(file, data, size)) abort();

  settings.intgnum = 321;
  Settings before = settings;
  if (loadSetupFile(file.c_str()) == 0) {
    if (!sameSettings(settings, before)) abort();
  } else {
    if (settings.intgnum != 321) abort();
    Settings loaded = settings;
    std::string copy = folder() + "/copy.set";
    if (saveSetupFile(copy.c_str()) != 1) abort();
    resetProcessState();
    setMessageSink(silentSink);
    settings.intgnum = 321;
    if (loadSetupFile(copy.c_str()) != 1) abort();
    if (!sameSettings(settings, loaded)) abort();
  }
  return 0;
}
