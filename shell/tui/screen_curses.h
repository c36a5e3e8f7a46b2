// The terminal backend: the composed screen presented through curses, keys read through it.
#pragma once
#include <cstdio>

class Screen;

// Starts curses on the terminal; nullptr (with `error` set) when the terminal cannot be used.
Screen* startCursesScreen(const char** error);
// The same on another terminal (the benchmark draws on a pseudo-terminal of its own).
Screen* startCursesScreenOn(std::FILE* out, std::FILE* in, const char** error);
// Makes the next refresh send every cell and define its colours afresh: another part of
// the program (the graph) has drawn on the terminal.
void forgetShownScreen();
// Erases the terminal, ends curses and frees the backend.
void endCursesScreen();
