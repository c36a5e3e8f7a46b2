// Evaluations must not touch the heap: a counting allocator watches them.
#include <cstdlib>
#include <new>

#include "eval/body_replay.h"
#include "eval/evaluator.h"
#include "eval/recalc.h"
#include "store/parser.h"
#include "tests/unit/test_support.h"

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

class AllocationTest : public EngineTest {
 protected:
  // Stores `line` as a formula, then evaluates a copy of its tokens with the allocator
  // counting; true when it reduced to one number.
  static bool evaluateCounted(const char* line) {
    parseInputLine(line);
    const Formula& f = FormulaTable[lastFormula];
    std::copy(f.tokens.get(), f.tokens.get() + f.tokenCount, workTokens.begin());
    allocations = 0;
    counting = true;
    int16_t ok = evaluateExpression(workTokens.data(), f.tokenCount);
    counting = false;
    return ok == 1;
  }
};

TEST_F(AllocationTest, EvaluationsAllocateNothing) {
  enter({"sq(x) = x*x", "g(a,b) = if(a>b, sq(a), der(1, b))", "a = 3", "intgnum 10"});
  const char* lines[] = {"r = sq({2,1}) + g(a, 2) + g(1, a) + intg(1, 0, a)", "s = pmt(1000, 0.01, 12)*ichi(0.95, 10)",
                         "t = (a+1)^2 % 7 - !0 + fact(6)"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(evaluateCounted(line));
    EXPECT_EQ(allocations, 0);
  }
  EXPECT_TRUE(shownMessages.empty());
}

// Recording a schedule, replaying it point by point and in the integral's runs, and falling
// back to the rewriting loop from a replay all stay off the heap.
TEST_F(AllocationTest, ReplayedBodiesAllocateNothing) {
  enter({"f(x) = x*x*sin(x)", "g(x) = if(x>0, f(x)/x, -x)", "intgnum 1000"});
  const char* lines[] = {"r = intg(1, 0, 3) + intg(2, -1, 1) + der(2, 0.5) + g(2) + g(-2) + f(3)",
                         "s = intg(2, 0, 0)"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    uint64_t before = bodyReplayCount();
    EXPECT_TRUE(evaluateCounted(line));
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(bodyReplayCount(), before);
  }
  EXPECT_TRUE(shownMessages.empty());
}

}  // namespace
