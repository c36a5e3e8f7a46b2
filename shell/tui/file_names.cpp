// File names typed at the terminal, spelt as paths in the locale's encoding.
#include "shell/tui/file_names.h"

#include <climits>
#include <cwchar>

#include "shell/tui/pc_charset.h"

bool typedNameToPath(const char* name, std::string& path) {
  path.clear();
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    // ASCII is the same in every encoding a file system is used with.
    if (*p < 128) {
      path.push_back(static_cast<char>(*p));
      continue;
    }
    size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(pcToUnicode(*p)), &state);
    if (n == static_cast<size_t>(-1)) return false;
    path.append(bytes, n);
  }
  return true;
}
