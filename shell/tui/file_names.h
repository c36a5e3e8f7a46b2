// File names typed at the terminal, spelt as paths in the locale's encoding.
#pragma once
#include <string>

// Spells `name`, a text in the PC character set as typed on the input line, in the locale's
// multibyte encoding in `path` (UTF-8 on most systems), so that "save ü.dat" names the same
// file that other programs call ü.dat. False when the locale has no spelling for one of its
// characters; `path` then holds what was spelt before it.
bool typedNameToPath(const char* name, std::string& path);
