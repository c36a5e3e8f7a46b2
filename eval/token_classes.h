// How the reduction loop classes token kinds: where a scan stops, which operators take two
// operands, and their precedence. The evaluator and the schedule recorder read the same table,
// so a recorded schedule follows the loop's order exactly.
#pragma once
#include <string_view>

#include "store/tables.h"

namespace token_classes_detail {
inline constexpr char StopKindList[] = {'+', '-', '*', '/', '^', TokenFunction, '(', '%', TokenEqual,
                                        TokenGreaterEqual, TokenNotEqual, TokenLessEqual, '<', '>', '&', '|', '!', '#'};
inline constexpr char BinaryKindList[] = {'^', '*', '/', '%', '+', '-', TokenLessEqual, TokenGreaterEqual, '<', '>',
                                          TokenNotEqual, TokenEqual, '&', '|', '#'};
}  // namespace token_classes_detail

// The kinds at which the scan for the next reduction stops: operators, calls and "(".
inline constexpr std::string_view StopKinds(token_classes_detail::StopKindList,
                                            sizeof token_classes_detail::StopKindList);
// The operators that take a number on each side.
inline constexpr std::string_view BinaryKinds(token_classes_detail::BinaryKindList,
                                              sizeof token_classes_detail::BinaryKindList);

// True for a kind at which the scan stops.
inline bool isStopKind(char kind) { return kind != '\0' && StopKinds.find(kind) != std::string_view::npos; }

// True for an operator with two operands.
inline bool isBinaryOperatorKind(char kind) {
  return kind != '!' && kind != '\0' && BinaryKinds.find(kind) != std::string_view::npos;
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
