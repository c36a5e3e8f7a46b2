// Whole-file reads and all-or-nothing file replacement for the data and setup files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Refused: the target is no regular file, is read-only, is a chain of links that never ends,
// or is reached through a link that may not be followed (see replaceFile).
enum class WriteOutcome { Written, CreateFailed, WriteFailed, Refused };

// How a write treats a symbolic link at the name it writes. A save the user asks for goes to
// the file the link points to; a write the user did not ask for (a rescue) replaces the link
// itself, so that a link planted at that name can never make it write anywhere else.
enum class LinkRule { Follow, Replace };

// Replaces the file `name` by `size` bytes at `data`: they go to a new file beside it
// ("NAME.qvn-save-XXXXXX"), reach the disk, and only then take the old name, so a failure at
// any step leaves the old file as it was and no temporary file behind. With LinkRule::Follow
// a symbolic link is followed and the file it points to is replaced the same way, except a
// link in a sticky folder that everyone may write to whose owner is neither this user nor the
// folder's owner: such a link is refused, as the kernel refuses to follow it. The new file
// keeps the old one's permissions, and its owner and group where the process may set them;
// `ownerKept` (when given) says whether it could. A file with several hard links is split:
// the name saved to gets the new file, the other names keep the old contents; that is the
// price of never having a half-written file. `openCost` receives how much available memory
// the creation of the new file took (0 when it took none or failed).
WriteOutcome replaceFile(const char* name, const uint8_t* data, size_t size, int64_t& openCost,
                         LinkRule links = LinkRule::Follow, bool* ownerKept = nullptr);

// Opens `name` for reading; -1 when it cannot be opened or is no regular file (a folder, a
// pipe, a device or a socket), so that no open or read can wait for ever.
int openForReading(const char* name);
// Makes a write beyond the file-size limit fail with an error instead of ending the program.
void ignoreFileSizeSignal();
// Closes a descriptor from openForReading.
void closeFile(int fd);
// The folder that holds the running program, its symbolic links resolved (the kernel's link to
// the program gives its real path); empty when that path cannot be read.
std::string programFolder();

enum class ReadOutcome { Read, TooLarge, NoMemory, ReadFailed };

// Reads everything left in `fd`, at most `maxBytes`, into a new block in `out`; when the file
// is larger, `out` still holds its first maxBytes + 1 bytes and the outcome is TooLarge.
ReadOutcome readWholeFile(int fd, size_t maxBytes, std::unique_ptr<uint8_t[]>& out, size_t& size);
// Reads up to `n` bytes from `fd` into `buf`; the count read, or -1 on a read error.
long readUpTo(int fd, uint8_t* buf, size_t n);
