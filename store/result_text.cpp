// Result texts: the assigned name, "=", and what is left of the right-hand side.
#include "store/result_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "store/internal_functions.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
// Appends `piece` to `text`, cutting it where the buffer ends.
void append(char* text, size_t capacity, const char* piece) {
  size_t len = std::strlen(text);
  if (len + 1 >= capacity) return;
  size_t n = std::min(std::strlen(piece), capacity - len - 1);
  std::memcpy(text + len, piece, n);
  text[len + n] = '\0';
}

// The text of a number without digits. Fixed and scientific notation write it alike, so a
// value reads the same whatever the setting; a not-a-number has no sign worth showing.
const char* nonFiniteText(double number) {
  if (std::isnan(number)) return "NAN";
  return number < 0 ? "-INF" : "INF";
}

// Room for the text of one token: a name, an operator or a number in any format. A number
// with more digits than a result text holds (a setup file may ask for thousands of decimals)
// is cut here to more than fits, so it is never taken for whole.
constexpr size_t TokenTextRoom = MaxResultText + 2;
// Ends a result text that had to be cut; result texts hold no blanks otherwise.
constexpr std::string_view CutMark = " ...";

// Writes the text of token `t` into `piece`, as the result text shows it; returns its length.
size_t tokenText(char* piece, size_t capacity, const Token& t) {
  piece[0] = '\0';
  char kind[2] = {t.kind, '\0'};
  switch (t.kind) {
    case TokenVariable:
      if (t.index >= 0 && t.index < MaxVariables) append(piece, capacity, VariableTable[t.index].name.data());
      break;
    case TokenFunction:
      if (t.index >= 0 && t.index < MaxFunctions)
        append(piece, capacity, FunctionTable[t.index].name.data());
      else if (t.index < 0 && -t.index <= InternalFunctionCount)
        append(piece, capacity, internalFunction(-t.index).name);
      break;
    case TokenNumber: formatNumber(piece, capacity, t.value, false); break;
    case TokenError: append(piece, capacity, "!Error!"); break;
    case TokenEqual: append(piece, capacity, "=="); break;
    case TokenGreaterEqual: append(piece, capacity, ">="); break;
    case TokenLessEqual: append(piece, capacity, "<="); break;
    case TokenNotEqual: append(piece, capacity, "!="); break;
    default: append(piece, capacity, kind); break;
  }
  return std::strlen(piece);
}
}  // namespace

namespace {
// Longest number text the settings allow (15 decimals, at most 15 digits before the point,
// or a 15-digit mantissa with a three-digit exponent) with room to spare.
inline constexpr size_t NumberTextRoom = 64;
inline constexpr size_t PaddedWidth = 22;

// Writes `number` as printf's %.*f, or %.*E when `scientific`, into `out`; returns the length,
// or 0 when it does not fit. std::to_chars prints the exact, correctly rounded digits as the C
// locale's printf does, without parsing a format or touching locale state on every number.
size_t printNumber(char* out, size_t size, double number, bool scientific, int precision) {
  std::chars_format form = scientific ? std::chars_format::scientific : std::chars_format::fixed;
  std::to_chars_result r = std::to_chars(out, out + size, number, form, precision);
  if (r.ec != std::errc()) return 0;
  size_t len = static_cast<size_t>(r.ptr - out);
  // %E spells the exponent letter and the words for infinity and not-a-number in capitals.
  if (scientific)
    for (size_t i = 0; i < len; ++i)
      if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
  return len;
}

// Puts the `len` bytes of `number` into `out` of `room` bytes as snprintf would: cut where the
// buffer ends, NUL-terminated, padded with blanks to 22 columns when `padded`.
void placeNumber(char* out, size_t room, const char* number, size_t len, bool padded) {
  size_t shown = padded && len < PaddedWidth ? PaddedWidth : len;
  size_t kept = shown < room ? shown : room - 1;
  size_t copied = len < kept ? len : kept;
  std::memcpy(out, number, copied);
  std::memset(out + copied, ' ', kept - copied);
  out[kept] = '\0';
}

// The number in `form` with `precision` digits: printed into a scratch buffer and placed in
// `out`; a precision no setting allows goes through snprintf, which has no length limit.
void writeNumber(char* out, size_t room, double number, bool scientific, int precision, bool padded) {
  char printed[NumberTextRoom];
  size_t len = printNumber(printed, sizeof printed, number, scientific, precision);
  if (len > 0) {
    placeNumber(out, room, printed, len, padded);
    return;
  }
  if (scientific)
    std::snprintf(out, room, padded ? "%-22.*E" : "%.*E", precision, number);
  else
    std::snprintf(out, room, padded ? "%-22.*f" : "%.*f", precision, number);
}
}  // namespace

void formatNumber(char* text, size_t capacity, double number, bool padded) {
  size_t len = std::strlen(text);
  if (len + 1 >= capacity) return;
  char* out = text + len;
  size_t room = capacity - len;
  if (!std::isfinite(number)) {
    const char* word = nonFiniteText(number);
    placeNumber(out, room, word, std::strlen(word), padded);
    return;
  }
  int d = settings.decimals;
  if (d < 0) {
    writeNumber(out, room, number, true, -d, padded);
    return;
  }
  int precision = d;
  if (number != 0) {
    int e = static_cast<int>(std::log10(std::fabs(number)));  // finite, |e| <= 324
    int limit = 14 - e;
    if (limit < 0) {
      writeNumber(out, room, number, true, 14, padded);
      return;
    }
    if (d >= limit) precision = limit;
  }
  writeNumber(out, room, number, false, precision, padded);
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
    size_t len = std::strlen(text);
    size_t lastWhole = len;  // end of the last token after which the cut mark still fits
    for (int i = 0; i < count && i < MaxTokens; ++i) {
      char piece[TokenTextRoom];
      size_t n = tokenText(piece, sizeof piece, tokens[i]);
      if (len + n > MaxResultText) {
        // A part of a token, a number above all, would read as something else: the text
        // ends after the last whole token and says that it goes on.
        std::memcpy(text + lastWhole, CutMark.data(), CutMark.size());
        text[lastWhole + CutMark.size()] = '\0';
        break;
      }
      std::memcpy(text + len, piece, n + 1);
      len += n;
      if (len + CutMark.size() <= MaxResultText) lastWhole = len;
    }
  }
  f.resultIsNumber = !stoppedEarly && count == 1 && tokens[0].kind == TokenNumber;
  f.resultValue = f.resultIsNumber ? tokens[0].value : 0.0;
  f.resultText.reset();
  if (!makeHeapText(f.resultText, text)) {
    refuse(KeepText, Msg::OutputMemory);
  }
}
