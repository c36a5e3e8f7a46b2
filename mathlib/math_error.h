// The math error status: errno, set by the mathematical library and by our own checks.
#pragma once
#include <cerrno>

// Forgets any pending math error; done before every reduction step and library call.
inline void clearMathError() { errno = 0; }
// True when a domain, pole, range or own-check error is pending.
inline bool mathErrorPending() { return errno != 0; }
// Marks a failure found by our own checks.
inline void setMathError() { errno = 1; }
