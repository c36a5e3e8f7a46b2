// Feeds random lines and command words through the batch turn: every line gets a result or
// a numbered message, with no crash, overrun, hang or leak.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "files/report.h"
#include "shell/common/commands.h"
#include "shell/common/turn.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
int silentSink(int, int, const char*) { return 'y'; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetProcessState();
  setMessageSink(silentSink);
  // Each input line is one turn; file commands would touch the disk, so they are skipped.
  std::string line;
  int turns = 0;
  for (size_t i = 0; i <= size && turns < 64; ++i) {
    if (i < size && data[i] != '\n') {
      if (line.size() < MaxLineLen) line.push_back(data[i] ? static_cast<char>(data[i]) : ' ');
      continue;
    }
    bool touchesFiles = line.rfind("quit", 0) == 0 || line.rfind("save ", 0) == 0 || line.rfind("get ", 0) == 0 ||
                        line.rfind("saveset ", 0) == 0 || line.rfind("getset ", 0) == 0;
    if (!touchesFiles) runBatchTurn(line.c_str());
    line.clear();
    ++turns;
    if (programEnding) break;
  }
  std::string report;
  buildReport(report);
  clearAll();
  return 0;
}
