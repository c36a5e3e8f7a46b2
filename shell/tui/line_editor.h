// The input line editor: edits the 200-character input buffer in place on the input line.
#pragma once

// The first buffer column shown for cursor position `cursor`.
int inputViewOffset(int cursor);
// Shows the input line and the cursor as the editor shows them (after a change of size).
void redrawInputLine();
// The view offset the input line was last shown from.
int lastInputViewOffset();
// Edits `buffer` (room for 200 characters and a NUL) and returns 0 when Enter ended the
// edit, else the control or extended key that did. With `cursorAtEnd` the cursor starts
// after the last character, otherwise where the previous edit left it.
int editInputLine(char* buffer, bool cursorAtEnd);
// The editor's cursor position in the buffer.
int inputCursor();
// Puts the cursor at the start of the line (a new worksheet, a test).
void resetInputCursor();
