// The amount of memory the system can still give to programs.
#include "files/memory.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// MemAvailable of /proc/meminfo in bytes, or -1 when the line cannot be had.
int64_t memAvailableFromProc() {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return -1;
  char line[256];
  int64_t bytes = -1;
  while (std::fgets(line, sizeof line, f)) {
    long long kb = 0;
    if (std::strncmp(line, "MemAvailable:", 13) == 0 && std::sscanf(line + 13, "%lld", &kb) == 1) {
      if (kb >= 0) bytes = static_cast<int64_t>(kb) * 1024;
      break;
    }
  }
  std::fclose(f);
  return bytes;
}

}  // namespace

int64_t availableMemoryBytes() {
  // MemAvailable counts the caches the kernel would give back, which is what a program
  // can really still get; free physical pages alone understate it badly.
  int64_t bytes = memAvailableFromProc();
  if (bytes >= 0) return bytes;
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages < 0 || pageSize < 0) return 0;
  return static_cast<int64_t>(pages) * pageSize;
}
