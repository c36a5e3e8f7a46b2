// Finding the files that come with the program: the working folder, then the installed data folder.
#include "shell/tui/data_folder.h"

#include <cstring>
#include <string>

namespace {
std::string& installedFolder() {
  static std::string folder = QVN_DATA_DIR;
  return folder;
}
}  // namespace

std::FILE* openShippedFile(const char* name) {
  if (std::FILE* f = std::fopen(name, "rb")) return f;
  // A name with a folder in it means that file and no other.
  if (name[0] == '\0' || std::strchr(name, '/')) return nullptr;
  std::string installed = installedFolder() + "/" + name;
  return std::fopen(installed.c_str(), "rb");
}

void setInstalledDataFolder(const char* folder) { installedFolder() = folder ? folder : QVN_DATA_DIR; }
