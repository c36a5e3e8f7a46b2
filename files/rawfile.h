// Whole-file reads and all-or-nothing file replacement for the data and setup files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

enum class WriteOutcome { Written, CreateFailed, WriteFailed };

// Replaces the file `name` by `size` bytes at `data`: they go to a new file beside it, reach
// the disk, and only then take the old name, so a failure at any step leaves the old file as
// it was and no temporary file behind. `openCost` receives how much available memory the
// creation of the new file took (0 when it took none or failed).
WriteOutcome replaceFile(const char* name, const uint8_t* data, size_t size, int64_t& openCost);

// Opens `name` for reading; -1 when it cannot be opened or is a directory.
int openForReading(const char* name);
// Closes a descriptor from openForReading.
void closeFile(int fd);

enum class ReadOutcome { Read, TooLarge, NoMemory, ReadFailed };

// Reads everything left in `fd`, at most `maxBytes`, into a new block in `out`; when the file
// is larger, `out` still holds its first maxBytes + 1 bytes and the outcome is TooLarge.
ReadOutcome readWholeFile(int fd, size_t maxBytes, std::unique_ptr<uint8_t[]>& out, size_t& size);
// Reads up to `n` bytes from `fd` into `buf`; the count read, or -1 on a read error.
long readUpTo(int fd, uint8_t* buf, size_t n);
