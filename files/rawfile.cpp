// Whole-file reads and all-or-nothing file replacement over POSIX descriptors.
#include "files/rawfile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "files/memory.h"

namespace {

// Writes all `size` bytes, going on after short writes and interrupted calls.
bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The permissions a replacement file gets: the old file's, or those a plain create would give.
mode_t replacementMode(const struct stat* old) {
  if (old) return old->st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The folder part of `path` ("." when it has none), for a link target given relative to it.
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash == 0 ? 1 : slash);
}

// Whether the link `path` (whose own status is `link`) may be followed: not when it stands in
// a sticky folder that everyone may write to and belongs neither to this user nor to the
// folder's owner. Anyone could have planted it there, to make the save overwrite a file of
// the one who saves.
bool mayFollowLink(const std::string& path, const struct stat& link) {
  struct stat folder;
  if (::stat(folderOf(path).c_str(), &folder) != 0) return false;
  bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The file a save to `name` really writes: symbolic links are followed, so that the file
// they point to gets the new contents and the link stays a link. A target that does not
// exist yet (a dangling link) is created. Empty when the chain of links does not end or
// passes a link that may not be followed.
std::string resolveSaveTarget(const char* name) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (!mayFollowLink(path, st)) return std::string();
    char link[4096];
    ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0) return std::string();
    link[n] = '\0';
    path = link[0] == '/' ? std::string(link) : folderOf(path) + "/" + link;
  }
  return std::string();
}

// Makes a finished rename durable; the new file is complete either way, so this is best effort.
void syncFolderOf(const std::string& path) {
  std::string folder = folderOf(path);
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

}  // namespace

WriteOutcome replaceFile(const char* name, const uint8_t* data, size_t size, int64_t& openCost, LinkRule links,
                         bool* ownerKept) {
  openCost = 0;
  if (ownerKept) *ownerKept = true;
  if (!name || !*name) return WriteOutcome::CreateFailed;
  std::string target = links == LinkRule::Follow ? resolveSaveTarget(name) : std::string(name);
  if (target.empty()) return WriteOutcome::Refused;
  // Only a regular file is replaced: a device, a pipe or a folder would be destroyed by the
  // rename, and a file without write permission is the owner's way of saying keep it. A link
  // that is replaced rather than followed counts as no file: its place gets a new one.
  struct stat old;
  bool exists = links == LinkRule::Follow ? ::stat(target.c_str(), &old) == 0 : ::lstat(target.c_str(), &old) == 0;
  if (exists && links == LinkRule::Replace && S_ISLNK(old.st_mode)) exists = false;
  if (exists && (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
    return WriteOutcome::Refused;
  // The temporary file says whose it is, in case a crash leaves it behind.
  std::string temp = target + ".qvn-save-XXXXXX";
  mode_t mode = replacementMode(exists ? &old : nullptr);

  int64_t before = availableMemoryBytes();
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return WriteOutcome::CreateFailed;
  int64_t after = availableMemoryBytes();
  if (before > after) openCost = before - after;

  // The old file's owner and group first: a change of owner clears the set-id bits that the
  // permissions then put back.
  if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    bool kept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    if (!kept && old.st_uid == ::geteuid()) kept = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    if (!kept && ownerKept) *ownerKept = false;
  }
  bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, data, size) && ::fsync(fd) == 0;
  // A failing close can be the first report of a lost write, so it counts as one.
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return WriteOutcome::WriteFailed;
  }
  syncFolderOf(target);
  return WriteOutcome::Written;
}

int openForReading(const char* name) {
  if (!name) return -1;
  // Without O_NONBLOCK the open of a pipe waits for a writer, for ever if none comes.
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

void closeFile(int fd) {
  if (fd >= 0) ::close(fd);
}

// Read from /proc/self/exe whenever asked: the callers keep what they need of it.
std::string programFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof path)) return {};
  std::string folder(path, static_cast<size_t>(n));
  size_t slash = folder.rfind('/');
  return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

long readUpTo(int fd, uint8_t* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, buf + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<long>(got);
}

ReadOutcome readWholeFile(int fd, size_t maxBytes, std::unique_ptr<uint8_t[]>& out, size_t& size) {
  size = 0;
  out.reset();
  // Start at the size the file claims; the loop still copes with files that grow or lie.
  struct stat st;
  size_t capacity = 4096;
  if (::fstat(fd, &st) == 0 && st.st_size > 0)
    capacity = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), maxBytes)) + 1;
  capacity = std::min(capacity, maxBytes + 1);
  for (;;) {
    if (!out || size == capacity) {
      size_t grown = out ? std::min(capacity * 2, maxBytes + 1) : capacity;
      if (out && grown == capacity) return ReadOutcome::TooLarge;
      std::unique_ptr<uint8_t[]> bigger(new (std::nothrow) uint8_t[grown]);
      if (!bigger) return ReadOutcome::NoMemory;
      if (size) std::memcpy(bigger.get(), out.get(), size);
      out = std::move(bigger);
      capacity = grown;
    }
    long r = readUpTo(fd, out.get() + size, capacity - size);
    if (r < 0) return ReadOutcome::ReadFailed;
    if (r == 0) break;
    size += static_cast<size_t>(r);
  }
  if (size > maxBytes) return ReadOutcome::TooLarge;
  return ReadOutcome::Read;
}
