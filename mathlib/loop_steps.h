// A running count of the loop steps the library routines take, so that a caller can charge them.
#pragma once
#include <cstdint>

namespace loop_steps_detail {
extern uint64_t count;
}  // namespace loop_steps_detail

// Steps taken since the program started; a caller takes the difference across one call.
inline uint64_t librarySteps() { return loop_steps_detail::count; }
// Counts `n` steps of the routine running now: a term of a series, or a fixed amount for a
// Newton step or a call's own logarithms and powers.
inline void countLibrarySteps(uint64_t n) { loop_steps_detail::count += n; }

// The steps that stand for one call's or one Newton step's transcendental functions (about
// as long as 64 terms of a series).
inline constexpr uint64_t LibraryCallSteps = 64;
