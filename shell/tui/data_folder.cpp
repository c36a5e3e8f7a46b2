// Finding the files that come with the program: the working folder, then beside the program, then
// the installed data folder.
#include "shell/tui/data_folder.h"

#include <cstring>
#include <string>

#include "files/rawfile.h"

namespace {
std::string& installedFolder() {
  static std::string folder = QVN_DATA_DIR;
  return folder;
}

// ../share/qvn from the folder that holds the running program, so that an install unpacked or
// moved anywhere finds its own files. Empty when the program's path cannot be read.
std::string folderBesideProgram() {
  std::string folder = programFolder();
  size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return {};
  folder.resize(slash);  // the folder above the program's
  return folder + "/share/qvn";
}

const std::string& besideProgram() {
  static const std::string folder = folderBesideProgram();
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

DataFolders dataFolders() {
  DataFolders list;
  const std::array<const std::string*, 2> candidates = {&besideProgram(), &installedFolder()};
  for (const std::string* folder : candidates) {
    if (folder->empty()) continue;
    if (list.count > 0 && list.folder[0] == *folder) continue;
    list.folder[list.count++] = *folder;
  }
  return list;
}

std::FILE* openShippedFile(const char* name) {
  if (std::FILE* f = openRegularFile(name)) return f;
  // A name with a folder in it means that file and no other.
  if (name[0] == '\0' || std::strchr(name, '/')) return nullptr;
  DataFolders list = dataFolders();
  for (int i = 0; i < list.count; ++i) {
    std::string path = list.folder[i] + "/" + name;
    if (std::FILE* f = openRegularFile(path.c_str())) return f;
  }
  return nullptr;
}

void setInstalledDataFolder(const char* folder) { installedFolder() = folder ? folder : QVN_DATA_DIR; }
