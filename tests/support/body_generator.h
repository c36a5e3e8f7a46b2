// Test helper: random custom-function bodies and points, from a seed or from fuzzer bytes,
// over a small worksheet of helper functions and variables, and whole-sheet snapshots.
#pragma once
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/report.h"
#include "shell/common/commands.h"
#include "shell/common/turn.h"
#include "store/internal_functions.h"
#include "store/state.h"
#include "store/tables.h"
#include "tests/support/body_paths.h"

namespace body_generator {

// Choices from fuzzer bytes while they last (then 0), or from a seeded generator.
class Choices {
 public:
  explicit Choices(uint64_t seed) : state_(seed * 2654435761u + 1) {}
  Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // A choice in 0..n-1.
  unsigned next(unsigned n) {
    if (data_ != nullptr) return at_ < size_ ? data_[at_++] % n : 0;
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<unsigned>(state_ % n);
  }
  bool exhausted() const { return data_ != nullptr && at_ >= size_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0, at_ = 0;
  uint64_t state_ = 0;
};

// The helper functions every generated body may call (bodies name only their parameters);
// the generated function goes into slot 4.
inline const char* const HelperLines[] = {"g(x) = x*x+1", "h(x,y) = x-y*2", "k(x) = if(x>0, sqrt(x), -x)"};
inline constexpr int GeneratedSlot = 3;

inline void defineHelpers() {
  for (const char* line : HelperLines) runBatchTurn(line);
}

// A random expression over the parameters x (and y when `twoParams`).
inline void expression(Choices& c, std::string& out, int depth, bool twoParams) {
  static const char* const numbers[] = {"0", "1", "2", "3", "0.5", "10", "7", "0.001", "2.5", "100", "1000", "0.1"};
  static const char* const binary[] = {"+", "-", "*", "/", "^", "%", "<", ">", "<=", ">=", "==", "!=", "&", "|", "#"};
  static const char* const unary[] = {"sin", "cos", "tan", "exp", "ln", "log", "sqrt", "abs", "int", "atan",
                                      "tanh", "sinh", "cosh", "asin", "acos", "fact", "erf", "gamma", "asinh",
                                      "acosh", "atanh", "rad", "deg"};
  static const char* const twoArgs[] = {"perm", "comb", "chi", "ichi", "tdis", "itdis"};
  static const char* const threeArgs[] = {"norm", "inorm", "pmt", "pv", "fv", "fdis", "ifdis"};
  unsigned pick = depth <= 0 ? c.next(4) : c.next(30);
  switch (pick) {
    case 0: case 1: case 3: out += twoParams && c.next(2) ? "y" : "x"; return;
    case 2: out += numbers[c.next(12)]; return;
  }
  auto sub = [&](int d) { expression(c, out, d, twoParams); };
  if (pick < 14) {
    sub(depth - 1);
    out += binary[c.next(15)];
    sub(depth - 1);
  } else if (pick < 16) {
    out += c.next(2) ? "-" : "!";
    sub(depth - 1);
  } else if (pick < 18) {
    out += "(";
    sub(depth - 1);
    out += ")";
  } else if (pick < 22) {
    out += unary[c.next(23)];
    out += "(";
    sub(depth - 1);
    out += ")";
  } else if (pick == 22) {
    out += twoArgs[c.next(6)];
    out += "(";
    sub(depth - 1);
    out += ",";
    sub(depth - 1);
    out += ")";
  } else if (pick == 23) {
    out += threeArgs[c.next(7)];
    out += "(";
    sub(depth - 1);
    out += ",";
    sub(depth - 1);
    out += ",";
    sub(depth - 1);
    out += ")";
  } else if (pick < 26) {
    out += "if(";
    sub(depth - 1);
    out += ",";
    sub(depth - 1);
    out += ",";
    sub(depth - 1);
    out += ")";
  } else if (pick < 29) {
    unsigned which = c.next(3);
    out += which == 0 ? "g(" : which == 1 ? "h(" : "k(";
    sub(depth - 1);
    if (which == 1) {
      out += ",";
      sub(depth - 1);
    }
    out += ")";
  } else {
    unsigned which = c.next(4);
    if (which == 0) {
      out += "der(1,";
      sub(depth - 1);
      out += ")";
    } else if (which == 1) {
      out += "intg(3,0,";
      sub(depth - 1);
      out += ")";
    } else if (which == 2) {
      out += "g({";
      sub(depth - 1);
      out += ",1})";
    } else {
      out += "if(1,2)";
    }
  }
}

// The definition line of a generated function f in one or two parameters.
inline std::string definition(Choices& c, bool twoParams) {
  std::string line = twoParams ? "f(x,y) = " : "f(x) = ";
  expression(c, line, 1 + static_cast<int>(c.next(4)), twoParams);
  return line;
}

// Variables that raw bodies may name: a and b known, w and u unknown.
inline const char* const VariableLines[] = {"a = 3", "b = 0.25", "w = u+1"};
inline constexpr int VariableSlots = 4;

// One token of a random kind; indices stay inside the tables, as the loader sees to.
inline Token rawToken(Choices& c) {
  static const char kinds[] = "nnnsssv()(),,{}+-*/^%EGNL<>&|!#ffffe";
  Token t{};
  t.kind = kinds[c.next(sizeof kinds - 1)];
  if (t.kind == 'n') t.value = static_cast<double>(c.next(9)) - 2.0 + (c.next(4) == 0 ? 0.5 : 0.0);
  if (t.kind == 's') t.index = static_cast<int16_t>(c.next(3));
  if (t.kind == 'v') t.index = static_cast<int16_t>(c.next(VariableSlots));
  if (t.kind == 'f')
    t.index = c.next(3) == 0 ? static_cast<int16_t>(c.next(GeneratedSlot + 1))
                             : static_cast<int16_t>(-1 - static_cast<int>(c.next(InternalFunctionCount)));
  return t;
}

// A token list no parser would make, stored as the body of function slot GeneratedSlot as a
// damaged or hand-made data file could hold it: random tokens, or a generated body with a
// few of its tokens replaced, removed or added (variables inside bodies among them).
inline void installRawBody(Choices& c) {
  Token tokens[MaxTokens];
  int count = 0;
  for (const char* line : VariableLines) runBatchTurn(line);
  if (c.next(2) == 0) {
    count = 1 + static_cast<int>(c.next(40));
    for (int i = 0; i < count; ++i) {
      tokens[i] = rawToken(c);
      if (tokens[i].kind == 'f' && i + 1 < count && c.next(4) != 0) tokens[++i] = Token{0.0, 0, '('};
    }
    runBatchTurn("f(x,y) = x");
  } else {
    runBatchTurn(definition(c, true).c_str());
    const CustomFunction& typed = FunctionTable[GeneratedSlot];
    if (typed.name[0] == '\0') return;
    count = typed.tokenCount;
    std::copy(typed.tokens.get(), typed.tokens.get() + count, tokens);
    for (int edits = 1 + static_cast<int>(c.next(3)); edits > 0; --edits) {
      int at = static_cast<int>(c.next(static_cast<unsigned>(count)));
      unsigned how = c.next(4);
      if (how == 0 && count > 1) {
        std::copy(tokens + at + 1, tokens + count, tokens + at);
        --count;
      } else if (how == 1 && count < MaxTokens) {
        std::copy_backward(tokens + at, tokens + count, tokens + count + 1);
        tokens[at] = rawToken(c);
        ++count;
      } else if (how == 2) {
        tokens[at] = Token{0.0, static_cast<int16_t>(c.next(VariableSlots)), 'v'};
      } else {
        tokens[at] = rawToken(c);
      }
    }
  }
  CustomFunction& f = FunctionTable[GeneratedSlot];
  if (f.name[0] == '\0') return;
  makeHeapTokens(f.tokens, tokens, count);
  f.tokenCount = static_cast<int16_t>(count);
  f.paramCount = static_cast<int16_t>(1 + c.next(2));
  ++functionsRevision;
}

// A point to evaluate at: mostly ordinary values, now and then an edge.
inline double point(Choices& c) {
  static const double edges[] = {0.0, 1.0, -1.0, 0.5, -0.5, 2.0, -3.0, 1e-9, 1e6, 100.0, 32767.5, -40000.0};
  unsigned pick = c.next(16);
  if (pick < 12) return edges[pick];
  return (static_cast<double>(c.next(20001)) - 10000.0) / 997.0;
}

// Everything a run of lines leaves behind: messages, the report, exact variable values and
// the work of every turn, under a turn budget of `budget` units.
inline std::string runSheet(const std::vector<std::string>& lines, bool replay,
                            uint64_t budget = DefaultTurnWorkBudget) {
  MessageSink previous = messageSink();
  // The reset puts back the message sink and turns the replay on, so it comes first.
  resetProcessState();
  clearAll();
  programEnding = false;
  body_paths::messageLog().clear();
  setMessageSink(body_paths::logMessage);
  setBodyReplay(replay);
  setTurnWorkBudget(budget);
  uint64_t replaysBefore = bodyReplayCount();
  std::string work;  // each turn's units, which both paths must charge alike
  for (const std::string& line : lines) {
    if (programEnding) break;
    runBatchTurn(line.c_str());
    work += std::to_string(turnWorkSpent()) + ' ';
  }
  std::string snapshot = body_paths::messageLog();
  snapshot += "work " + work + '\n';
  // A reference run that replayed would compare the replay with itself.
  if (!replay && bodyReplayCount() != replaysBefore) snapshot += "the reference run replayed\n";
  std::string report;
  buildReport(report);
  snapshot += report;
  for (const Variable& v : VariableTable) {
    if (!v.inUse) continue;
    char text[80];
    std::snprintf(text, sizeof text, "%s %d %a\n", v.name.data(), v.known, v.value);
    snapshot += text;
  }
  setBodyReplay(true);
  setTurnWorkBudget(DefaultTurnWorkBudget);
  setMessageSink(previous);
  return snapshot;
}

}  // namespace body_generator
