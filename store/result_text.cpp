// Result texts: the assigned name, "=", and what is left of the right-hand side.
#include "store/result_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "store/internal_functions.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
// Appends `piece` to `text`, cutting it where the buffer ends.
void append(char* text, size_t capacity, const char* piece) {
  size_t len = std::strlen(text);
  if (len + 1 >= capacity) return;
  std::snprintf(text + len, capacity - len, "%s", piece);
}
}  // namespace

void formatNumber(char* text, size_t capacity, double number, bool padded) {
  size_t len = std::strlen(text);
  if (len + 1 >= capacity) return;
  char* out = text + len;
  size_t room = capacity - len;
  int d = settings.decimals;
  if (d < 0) {
    std::snprintf(out, room, padded ? "%-22.*E" : "%.*E", -d, number);
    return;
  }
  int precision = d;
  if (number != 0 && std::isfinite(number)) {
    int e = static_cast<int>(std::log10(std::fabs(number)));  // finite, |e| <= 324
    int limit = 14 - e;
    if (limit < 0) {
      std::snprintf(out, room, padded ? "%-22.14E" : "%.14E", number);
      return;
    }
    if (d >= limit) precision = limit;
  }
  std::snprintf(out, room, padded ? "%-22.*f" : "%.*f", precision, number);
}

void formatVariableEntry(char* out, size_t capacity, const Variable& v) {
  if (v.known) {
    char value[96] = "";
    formatNumber(value, sizeof value, v.value, true);
    std::snprintf(out, capacity, "%10s:%s", v.name.data(), value);
  } else {
    std::snprintf(out, capacity, "%10s: --(unknown)--        ", v.name.data());
  }
}

void formatResultTokens(int slot, const Token* tokens, int count, bool stoppedEarly) {
  Formula& f = FormulaTable[slot];
  char text[MaxResultText + 1] = "";
  if (f.targetVariable >= 0 && f.targetVariable < MaxVariables) {
    append(text, sizeof text, VariableTable[f.targetVariable].name.data());
    append(text, sizeof text, "=");
  }
  if (stoppedEarly) {
    // The tokens were left part-way through a step: show the failure, not a stale remainder.
    append(text, sizeof text, "!Error!");
  } else {
    for (int i = 0; i < count && i < MaxTokens; ++i) {
      const Token& t = tokens[i];
      char kind[2] = {t.kind, '\0'};
      switch (t.kind) {
        case TokenVariable:
          if (t.index >= 0 && t.index < MaxVariables) append(text, sizeof text, VariableTable[t.index].name.data());
          break;
        case TokenFunction:
          if (t.index >= 0 && t.index < MaxFunctions)
            append(text, sizeof text, FunctionTable[t.index].name.data());
          else if (t.index < 0 && -t.index <= InternalFunctionCount)
            append(text, sizeof text, internalFunction(-t.index).name);
          break;
        case TokenNumber: formatNumber(text, sizeof text, t.value, false); break;
        case TokenError: append(text, sizeof text, "!Error!"); break;
        case TokenEqual: append(text, sizeof text, "=="); break;
        case TokenGreaterEqual: append(text, sizeof text, ">="); break;
        case TokenLessEqual: append(text, sizeof text, "<="); break;
        case TokenNotEqual: append(text, sizeof text, "!="); break;
        default: append(text, sizeof text, kind); break;
      }
    }
  }
  f.resultText.reset();
  if (!makeHeapText(f.resultText, text)) {
    refuse(KeepText, Msg::OutputMemory);
  }
}
