// The math error status of a computation: errno, cleared before it runs and tested after it.
#pragma once
#include <cerrno>

// Clears the status before a computation whose failure is to be seen.
inline void clearMathError() { errno = 0; }
// True when a library call (EDOM, ERANGE) or one of our own checks has failed since the last clear.
inline bool mathErrorPending() { return errno != 0; }
// Marks the running computation as failed by one of our own checks.
inline void setMathError() { errno = 1; }
