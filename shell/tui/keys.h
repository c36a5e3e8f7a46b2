// The key source, the key handler and horizontal scrolling.
#pragma once

// The next key for the line editor (program key codes): from the demonstration script while
// one runs, else from a paste while one waits, else from the keyboard.
int getKey();
// The key that answers a message or question: from the script during a demonstration, else
// from the keyboard, never from a paste (what is left of one is dropped and counted).
int getAnswerKey();
// Acts on the key that ended an edit; returns 1 when the key or the line (as a command)
// was consumed, 0 when the line is to go to the parser.
int handleKey(int key, char* buffer);
// The horizontal scrolling offset after `key` from `offset` (F5 right, F4 left).
int nextHorizontalOffset(int offset, int key);
// Seconds since local midnight, with hundredths.
double timeOfDaySeconds();
