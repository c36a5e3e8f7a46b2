// Which dependent lines a recalculation pass must evaluate again, and which only wait.
#pragma once
#include <array>
#include <bit>
#include <cstdint>

#include "store/tables.h"

// A set of formula slots, one bit each.
struct SlotSet {
  static constexpr int Words = (MaxFormulas + 63) / 64;
  std::array<uint64_t, Words> bits{};

  void add(int slot) { bits[slot >> 6] |= uint64_t{1} << (slot & 63); }
  void remove(int slot) { bits[slot >> 6] &= ~(uint64_t{1} << (slot & 63)); }
  bool has(int slot) const { return (bits[slot >> 6] >> (slot & 63)) & 1; }
  // The first slot from `from` on in the set, or MaxFormulas when there is none.
  int next(int from) const {
    for (int w = from >> 6; w < Words; ++w) {
      uint64_t word = w == from >> 6 ? bits[w] & (~uint64_t{0} << (from & 63)) : bits[w];
      if (word != 0) return w * 64 + std::countr_zero(word);
    }
    return MaxFormulas;
  }
  // The last slot in the set, or -1 when it is empty.
  int last() const {
    for (int w = Words - 1; w >= 0; --w)
      if (bits[w] != 0) return w * 64 + 63 - std::countl_zero(bits[w]);
    return -1;
  }
};

// What one recalculation knows of its dependent lines. A line reads only the variables named
// in its tokens, and a value stays fixed once a pass has given it, so a line whose evaluation
// failed without a message fails again in exactly the same way, charging the same work, until
// one of the variables it reads gets a value. Such a line waits: a pass charges the work its
// evaluation would have done and keeps its result text from that last evaluation.
struct PassPlan {
  SlotSet unknown;  // dependent lines whose variable has no value yet: what a pass visits
  SlotSet due;      // the unknown lines that must be evaluated at their next visit
  // Units the last evaluation of a waiting line charged; 0 for every slot that does not wait.
  std::array<uint64_t, MaxFormulas> waitCost;
  // The same costs summed as a binary indexed tree, so that a pass finds the cost of any run
  // of slots in a few steps however long the worksheet.
  std::array<uint64_t, MaxFormulas + 1> costTree;
};

// Starts the plan of a recalculation: every dependent line unknown and due.
void startPassPlan(PassPlan& plan);
// Records the evaluation of unknown line `slot` that failed and charged `cost` units: it waits
// when `silent` (it showed no message and kept the input state) and calls no function body,
// else it stays due.
void noteFailure(PassPlan& plan, int slot, uint64_t cost, bool silent);
// Variable `v` got a value: the lines that assign it are no longer visited, and every unknown
// line that reads it is due.
void noteAssigned(PassPlan& plan, int v);
// Units the waiting lines in slots [from, to) would charge.
uint64_t waitingCost(const PassPlan& plan, int from, int to);
