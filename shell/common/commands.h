// The command interpreter: lines that begin with a command word are carried out here.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// What a front end does for the commands that touch its screen; null entries do nothing.
struct ShellHooks {
  void (*deleteFunctionPane)() = nullptr;
  void (*deleteVariablePane)() = nullptr;
  void (*redrawFrame)() = nullptr;
  void (*runGraph)() = nullptr;
  // Opens demonstration script `name`; returns 0 when it cannot be opened.
  int (*startDemo)(const char* name) = nullptr;
  // Whether "copy " and "fcopy " put a text on the input line (only where there is one).
  bool hasInputLine = false;
  // Opens the guided tour, script `name`, played for "demo" without a name; null: startDemo.
  int (*startTour)(const char* name) = nullptr;
  // Spells a file name typed in a line as the path it names on the file system; false when
  // it holds a character the path cannot be spelt with. Null: the name is the path as it is.
  bool (*pathOfTypedName)(const char* name, std::string& path) = nullptr;
};

// Set by "quit" (after both saves succeeded) and "nosave": the front end ends the run.
extern bool programEnding;

// Installs the front end's hooks.
void setShellHooks(const ShellHooks& hooks);

// Carries out `line` when it begins with a command word and returns 1; returns 0 otherwise.
// "copy " and "fcopy " replace `line` (a buffer of `capacity` bytes) with the copied text.
int runCommand(char* line, size_t capacity);

// Whether `text` would be taken as a command: it begins with a command word.
bool beginsWithCommandWord(const char* text);

// The command words in the order they are tried, with their trailing blank where they need
// one; "clr" stands for every colour option's word. For the help file's checks.
int commandWordCount();
std::string_view commandWord(int i);

// Reads a whole number like atoi (blanks, sign, digits; none gives 0), saturating.
long long readWholeNumber(const char* s);
