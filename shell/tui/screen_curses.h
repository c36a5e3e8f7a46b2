// The terminal backend: the composed screen presented through curses, keys read through it.
#pragma once
#include <cstdio>
#include <cwchar>

class Screen;

// Starts curses on the terminal; nullptr (with `error` set) when the terminal cannot be used.
Screen* startCursesScreen(const char** error);
// The same on another terminal (the benchmark draws on a pseudo-terminal of its own).
Screen* startCursesScreenOn(std::FILE* out, std::FILE* in, const char** error);
// Makes the next refresh send every cell again: another part of the program (the graph) has
// drawn on the terminal.
void forgetShownScreen();
// Erases the terminal, ends curses and frees the backend; nothing when it is not running.
void endCursesScreen();

// What the program does for events the terminal brings while it waits for a key.
struct TerminalEvents {
  // The terminal has a new size (80 x 24 or more) and the screen grid has it: draw everything again.
  void (*resized)() = nullptr;
  // Ctrl-C or q on the notice of a too small terminal: leave as quit does; returns only
  // (false) when the program stays open.
  bool (*quitRequested)() = nullptr;
  // An ending signal (SIGHUP, SIGTERM, SIGINT) was noted; does not return.
  void (*endSignal)(int sig) = nullptr;
};
void setTerminalEvents(const TerminalEvents& events);
// Reads a character or key through curses (wget_wch's result), without blocking past an
// ending signal; for the parts that read the terminal themselves (the graph picture).
int readTerminalKey(wint_t* ch);
