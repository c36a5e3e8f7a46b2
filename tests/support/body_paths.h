// Test helper: one body evaluation on the replay path and on the rewriting loop alone, and
// everything either leaves behind, so that the two can be compared bit for bit.
#pragma once
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "eval/body_replay.h"
#include "eval/evaluator.h"
#include "eval/work_budget.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace body_paths {

// What one evaluation produced and left behind.
struct Outcome {
  bool ok = false;
  double value = 0.0;
  int status = 0;  // the math error status afterwards
  int16_t lastTokenCount = 0;
  double lastResult = 0.0;
  int16_t inputState = 0;
  bool aborted = false;
  std::string messages;
  uint64_t replays = 0;  // bodies the replay path evaluated
  uint64_t work = 0;     // units charged to the turn's budget
  bool reference = false;  // the run that must take the rewriting loop alone
};

inline std::string& messageLog() {
  static std::string log;
  return log;
}

inline int logMessage(int number, int, const char* text) {
  char head[16];
  std::snprintf(head, sizeof head, "[%d] ", number);
  messageLog() += head;
  messageLog() += text;
  messageLog() += '\n';
  return 'y';
}

// Equal as doubles bit for bit; any two NaNs count as equal, whatever their payloads.
inline bool sameBits(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Sets the published results to values no evaluation makes, so that a path that forgets
// to set them shows.
inline void scramblePublished() {
  lastResult = -123.456;
  lastTokenCount = -7;
  errno = 77;
}

// Evaluates the body of `slot` at `values` with replays on or off, messages logged.
inline Outcome evaluateBody(int slot, const double* values, bool replay) {
  messageLog().clear();
  SilentEvaluation logged(logMessage);  // puts back the sink and the input state at the end
  setBodyReplay(replay);
  scramblePublished();
  uint64_t before = bodyReplayCount();
  uint64_t spentBefore = turnWorkSpent();
  Outcome o;
  o.reference = !replay;
  o.value = -987.654;
  o.ok = evaluateFunctionBody(slot, values, o.value);
  o.status = errno;
  o.lastTokenCount = lastTokenCount;
  o.lastResult = lastResult;
  o.inputState = shellState.inputState;
  o.aborted = evaluationAborted();
  o.messages = messageLog();
  o.replays = bodyReplayCount() - before;
  o.work = turnWorkSpent() - spentBefore;
  setBodyReplay(true);
  return o;
}

// Evaluates `count` tokens as a top-level expression with replays on or off; the value and
// the reduced tokens' text are what the formula pane would show.
inline Outcome evaluateTokens(const Token* tokens, int count, bool replay) {
  messageLog().clear();
  SilentEvaluation logged(logMessage);  // puts back the sink and the input state at the end
  setBodyReplay(replay);
  scramblePublished();
  uint64_t before = bodyReplayCount();
  uint64_t spentBefore = turnWorkSpent();
  Token work[MaxTokens];
  std::memcpy(work, tokens, sizeof(Token) * static_cast<size_t>(count));
  Outcome o;
  o.reference = !replay;
  o.ok = evaluateExpression(work, count) == 1;
  o.status = errno;
  o.value = o.ok ? lastResult : 0.0;
  o.lastTokenCount = lastTokenCount;
  o.lastResult = lastResult;
  o.inputState = shellState.inputState;
  o.aborted = evaluationAborted();
  o.messages = messageLog();
  // The reduced array, token by token, as the result text is made from it.
  for (int i = 0; i < count; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%c%d:%a ", work[i].kind ? work[i].kind : '0', work[i].index, work[i].value);
    o.messages += text;
  }
  o.replays = bodyReplayCount() - before;
  o.work = turnWorkSpent() - spentBefore;
  setBodyReplay(true);
  return o;
}

// The differences between two outcomes as text, empty when they are the same.
inline std::string differences(const Outcome& replayed, const Outcome& reference) {
  std::string d;
  char line[200];
  // A reference run that replayed would compare the replay with itself.
  if (!reference.reference || reference.replays != 0) d += "the reference run did not take the rewriting loop alone\n";
  if (replayed.ok != reference.ok) d += "success differs\n";
  if (!sameBits(replayed.value, reference.value)) {
    std::snprintf(line, sizeof line, "value %.17g vs %.17g\n", replayed.value, reference.value);
    d += line;
  }
  if (replayed.status != reference.status) {
    std::snprintf(line, sizeof line, "math error status %d vs %d\n", replayed.status, reference.status);
    d += line;
  }
  if (replayed.lastTokenCount != reference.lastTokenCount) d += "lastTokenCount differs\n";
  if (!sameBits(replayed.lastResult, reference.lastResult)) {
    std::snprintf(line, sizeof line, "lastResult %.17g vs %.17g\n", replayed.lastResult, reference.lastResult);
    d += line;
  }
  if (replayed.inputState != reference.inputState) d += "input state differs\n";
  if (replayed.aborted != reference.aborted) d += "abort differs\n";
  if (replayed.work != reference.work) {
    std::snprintf(line, sizeof line, "work %llu vs %llu\n", static_cast<unsigned long long>(replayed.work),
                  static_cast<unsigned long long>(reference.work));
    d += line;
  }
  if (replayed.messages != reference.messages) d += "messages differ:\n" + replayed.messages + "vs\n" + reference.messages;
  return d;
}

}  // namespace body_paths
