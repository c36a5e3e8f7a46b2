// The text form of numbers and of evaluated formulas.
#pragma once
#include <cstddef>

inline constexpr size_t MaxResultText = 200;

// Appends `number` in the current number format to the NUL-terminated `text` of `capacity`
// bytes; the padded form is left-aligned in 22 columns. Never writes past `capacity`.
void formatNumber(char* text, size_t capacity, double number, bool padded);
// Writes the entry of variable `v` as the variable pane and the report list it: the name
// right-aligned in 10 columns, a colon, then the padded value or "--(unknown)--".
struct Variable;
void formatVariableEntry(char* out, size_t capacity, const Variable& v);
// Makes the resultText of formula `slot` from `count` reduced tokens kept from its evaluation;
// `stoppedEarly` says the evaluation ended in an early stop.
struct Token;
void formatResultTokens(int slot, const Token* tokens, int count, bool stoppedEarly);
