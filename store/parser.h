// Turns one input line into tokens and stores it as a formula or a custom function.
#pragma once
#include <string_view>

// The parser's blank: space, tab, line feed, vertical tab, form feed and carriage return.
// Blanks separate tokens, and the command lists split at the same characters.
constexpr bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Parses `line` (at most 200 characters are used): appends a formula, stores a function,
// or refuses the line with its message; the outcome is left in shellState.inputState.
void parseInputLine(std::string_view line);

// Splits `line` into workTokens/workNames only; returns the token count, or -1 after
// message 160. Exposed for the tests of the tokenizer.
int tokenizeLine(std::string_view line, int& depth);
