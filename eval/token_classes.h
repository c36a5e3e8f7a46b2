// How the reduction loop classes token kinds: where a scan stops, which operators take two
// operands, and their precedence. The evaluator and the schedule recorder read the same table,
// so a recorded schedule follows the loop's order exactly.
#pragma once
#include <array>
#include <cstddef>

#include "store/tables.h"

namespace token_classes_detail {
inline constexpr char StopKindList[] = {'+', '-', '*', '/', '^', TokenFunction, '(', '%', TokenEqual,
                                        TokenGreaterEqual, TokenNotEqual, TokenLessEqual, '<', '>', '&', '|', '!', '#'};
inline constexpr char BinaryKindList[] = {'^', '*', '/', '%', '+', '-', TokenLessEqual, TokenGreaterEqual, '<', '>',
                                          TokenNotEqual, TokenEqual, '&', '|', '#'};

// A table over all 256 kinds with `true` at the kinds of `list`, so that a test is one load.
template <size_t N>
constexpr std::array<bool, 256> kindTable(const char (&list)[N]) {
  std::array<bool, 256> table{};
  for (char kind : list) table[static_cast<unsigned char>(kind)] = true;
  return table;
}
inline constexpr std::array<bool, 256> StopKindTable = kindTable(StopKindList);
inline constexpr std::array<bool, 256> BinaryKindTable = kindTable(BinaryKindList);
static_assert(!StopKindTable[0] && !BinaryKindTable[0] && !BinaryKindTable['!'],
              "no kind list may hold the empty kind, and ! takes one operand");
}  // namespace token_classes_detail

// True for a kind at which the scan stops: operators, calls and "(".
inline bool isStopKind(char kind) { return token_classes_detail::StopKindTable[static_cast<unsigned char>(kind)]; }

// True for an operator with two operands.
inline bool isBinaryOperatorKind(char kind) {
  return token_classes_detail::BinaryKindTable[static_cast<unsigned char>(kind)];
}

// The precedence 1..8 of an operator kind (! binds tightest), 0 for every other kind.
inline int kindPrecedence(char kind) {
  switch (kind) {
    case '!': return 8;
    case '^': return 7;
    case '*': case '/': case '%': return 6;
    case '+': case '-': return 5;
    case TokenLessEqual: case '<': case '>': case TokenGreaterEqual: return 4;
    case TokenNotEqual: case TokenEqual: return 3;
    case '&': return 2;
    case '|': case '#': return 1;
  }
  return 0;
}
