// Feeds random lines and command words through the batch turn: every line gets a result or
// a numbered message, with no crash, overrun, hang or leak. The file commands run too, on
// names held inside a scratch folder of the run's own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "files/report.h"
#include "shell/common/commands.h"
#include "shell/common/turn.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"
#include "tests/fuzz/scratch_files.h"

namespace {
int silentSink(int, int, const char*) { return 'y'; }

const std::string& folder() { return scratch::folder("batch-turn-fuzz", {}); }

// The command words that name a file after them.
constexpr std::string_view FileWords[] = {"saveset ", "getset ", "save ", "get "};

// `line` with the file name of a file command moved into the scratch folder: a slash becomes
// an underscore, so that no name (an absolute one, "../x") reaches outside it. Any other byte
// of the name is kept, and a name too long for the line is cut. Other lines are unchanged.
std::string keptInScratch(const std::string& line) {
  for (std::string_view word : FileWords) {
    if (line.rfind(word, 0) != 0) continue;
    std::string name = line.substr(word.size());
    for (char& c : name)
      if (c == '/') c = '_';
    std::string held = std::string(word) + folder() + "/" + name;
    if (held.size() > MaxLineLen) held.resize(MaxLineLen);
    return held;
  }
  return line;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetProcessState();
  setMessageSink(silentSink);
  scratch::emptyFolder();  // each input starts with no files, whatever the last one saved
  // Each input line is one turn. "quit" would write qvn.dat and qvn.set in the working folder,
  // so it is skipped; "save qvn.dat" and "saveset qvn.set" do what it does.
  std::string line;
  int turns = 0;
  for (size_t i = 0; i <= size && turns < 64; ++i) {
    if (i < size && data[i] != '\n') {
      if (line.size() < MaxLineLen) line.push_back(data[i] ? static_cast<char>(data[i]) : ' ');
      continue;
    }
    if (line.rfind("quit", 0) != 0) runBatchTurn(keptInScratch(line).c_str());
    line.clear();
    ++turns;
    if (programEnding) break;
  }
  std::string report;
  buildReport(report);
  clearAll();
  return 0;
}
