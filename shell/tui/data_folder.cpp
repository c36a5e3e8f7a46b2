// Finding the files that come with the program: the working folder, then the installed data folder.
#include "shell/tui/data_folder.h"

#include <cstring>
#include <string>

#include "files/rawfile.h"

namespace {
std::string& installedFolder() {
  static std::string folder = QVN_DATA_DIR;
  return folder;
}

// Opens `name` as a stream when it is a regular file, without waiting on a pipe or a device.
std::FILE* openRegularFile(const char* name) {
  int fd = openForReading(name);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "rb");
  if (!f) closeFile(fd);
  return f;
}
}  // namespace

std::FILE* openShippedFile(const char* name) {
  if (std::FILE* f = openRegularFile(name)) return f;
  // A name with a folder in it means that file and no other.
  if (name[0] == '\0' || std::strchr(name, '/')) return nullptr;
  std::string installed = installedFolder() + "/" + name;
  return openRegularFile(installed.c_str());
}

void setInstalledDataFolder(const char* folder) { installedFolder() = folder ? folder : QVN_DATA_DIR; }
