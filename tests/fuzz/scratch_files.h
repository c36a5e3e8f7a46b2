// Scratch files of the fuzzers: a folder of the run's own and the input written into it.
#pragma once
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace scratch {

inline std::string folderPath;
inline std::vector<std::string> fileNames;

// Removes every file in the scratch folder, whatever its name: an input that saves files
// must not leave them for the next input to load.
inline void emptyFolder() {
  DIR* d = opendir(folderPath.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") unlinkat(dirfd(d), name.c_str(), 0);
  }
  closedir(d);
}

// Removes the run's scratch files when the fuzzer ends normally.
inline void removeAll() {
  for (const std::string& name : fileNames) unlink((folderPath + "/" + name).c_str());
  emptyFolder();
  rmdir(folderPath.c_str());
}

// The folder /tmp/qvn-<tag>-XXXXXX, made on first use; `names` are the files it will hold.
inline const std::string& folder(const char* tag, std::initializer_list<const char*> names) {
  if (folderPath.empty()) {
    std::string pattern = std::string("/tmp/qvn-") + tag + "-XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    folderPath = pattern;
    fileNames.assign(names.begin(), names.end());
    std::atexit(removeAll);
  }
  return folderPath;
}

// Writes the fuzzer's input to `file`; false when it could not be written whole.
inline bool writeInput(const std::string& file, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace scratch
