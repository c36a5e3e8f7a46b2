// How much memory the system has available, for the memory display.
#pragma once
#include <cstdint>

// Bytes of memory available to programs now (never negative).
int64_t availableMemoryBytes();
