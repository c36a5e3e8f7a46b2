// The terminal backend: the composed screen presented through curses, keys read through it.
#pragma once

class Screen;

// Starts curses on the terminal; nullptr (with `error` set) when the terminal cannot be used.
Screen* startCursesScreen(const char** error);
// Erases the terminal, ends curses and frees the backend.
void endCursesScreen();
