// Test helper: a message sink that records every message instead of showing it.
#pragma once
#include <string>
#include <vector>

#include "store/messages.h"

namespace captured_messages {

struct Captured {
  int number;
  std::string text;
};

inline std::vector<Captured>& log() {
  static std::vector<Captured> messages;
  return messages;
}

// Records the message and answers "y", as a user confirming would.
inline int capture(int number, int, const char* text) {
  log().push_back({number, text});
  return 'y';
}

// Starts a fresh record and routes every message into it.
inline void install() {
  log().clear();
  setMessageSink(capture);
}

}  // namespace captured_messages
