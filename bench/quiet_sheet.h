// The fresh worksheet with no one to read its messages that the engine benchmarks start from.
#pragma once

#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace quiet_sheet {

// Takes every message without showing it and answers every question with y.
inline int silentSink(int, int, const char*) { return 'y'; }

// Puts the process back as at start, sends the messages to silentSink and empties the sheet.
inline void start() {
  resetProcessState();
  setMessageSink(silentSink);
  clearAll();
}

}  // namespace quiet_sheet
