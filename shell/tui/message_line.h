// The message line: every numbered message is shown on the bottom row and answered with a key.
#pragma once
#include <string>
#include <string_view>

#include "store/messages.h"

// Shows "[nnn:ff] text <Press any key>" in the message colours and returns the answering key.
int showMessageLine(int number, int formulaNumber, const char* text);

// Draws the message that waits for its key again, fitted to the message line's width now
// (after a change of the terminal's size); returns the column where its cursor stands.
int redrawMessageLine();

// Stands for the ellipsis in a fitted line: the byte 0, which no message text can hold.
inline constexpr char FittedEllipsis = '\0';

// What the message line shows in `width` columns: "[nnn:ff] " + text + " <Press any key>",
// whole when it fits. Otherwise the values of `values` (names and file names) are shortened in
// their middle, and if that is not enough the text is cut at its end, each time with an
// ellipsis, so that the number and the key prompt always stay whole. Only the showing is
// shortened: the message itself, as the batch program and the files carry it, stays whole.
std::string fitMessageLine(int number, int formulaNumber, std::string_view text, const MessageValues& values,
                           int width);
