// A paste the terminal marks as one (bracketed paste): kept apart from typed keys and fed to
// the line editor a key at a time, each line end as Enter, so that it runs line by line.
#pragma once

// Whether a paste that arrives now is for the line editor. A paste that comes while anything
// else waits (a message, a question, another screen) is none of its answers: it is refused.
void setPasteWanted(bool wanted);
bool pasteWanted();

// A paste begins, brings one character (a Unicode code point as the terminal sent it), ends.
// Line ends (CR, LF or CR LF) become Enter, runs of them one; a tab becomes a blank; other
// control characters and characters the PC set lacks become its placeholder. A paste too long
// to keep is cut after its last whole line, the rest counted as lines not run.
void beginPaste();
void addPastedCharacter(char32_t ch);
void endPaste();

// Whether pasted keys wait for the line editor, and the next of them.
bool pasteWaiting();
int nextPastedKey();

// Drops what is left of the paste, counting its lines (a last line without its end too) as
// not run: a pasted line ended with a message, so the rest must not run after it.
void stopPaste();
// The number of pasted lines that did not run since the last call, and resets it.
int takeLinesNotRun();
