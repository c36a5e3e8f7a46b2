// Generates custom-function bodies and points from the input, evaluates each on the replay
// path and on the rewriting loop alone, and aborts on the first difference in a value (bit
// for bit, NaN payloads aside), the math error status, a message or the bookkeeping.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "eval/work_budget.h"
#include "shell/common/commands.h"
#include "shell/common/turn.h"
#include "store/messages.h"
#include "store/parser.h"
#include "store/state.h"
#include "store/tables.h"
#include "tests/support/body_generator.h"
#include "tests/support/body_paths.h"

namespace {
int silentSink(int, int, const char*) { return 'y'; }

// Stops the run with both outcomes shown when the paths disagree.
void requireSame(const body_paths::Outcome& fast, const body_paths::Outcome& reference, const std::string& what) {
  std::string d = body_paths::differences(fast, reference);
  if (d.empty()) return;
  std::fprintf(stderr, "replay and rewriting loop differ for %s:\n%s\n", what.c_str(), d.c_str());
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetProcessState();  // first: the reset puts back the default message sink
  setMessageSink(silentSink);
  clearAll();
  programEnding = false;
  beginTurnWork();
  body_generator::Choices choices(data, size);
  // Either a definition as typed, or a raw token list as a damaged file could hold one.
  bool raw = choices.next(3) == 0;
  bool twoParams = choices.next(4) == 0;
  std::string line = raw ? "(raw tokens)" : body_generator::definition(choices, twoParams);
  body_generator::defineHelpers();
  if (raw)
    body_generator::installRawBody(choices);
  else
    runBatchTurn(line.c_str());
  if (FunctionTable[body_generator::GeneratedSlot].name[0] == '\0') {
    clearAll();
    return 0;
  }
  settings.intgnum = static_cast<int16_t>(2 * (1 + choices.next(40)));
  for (int i = 0; i < 8 && !choices.exhausted(); ++i) {
    double values[MaxParams] = {body_generator::point(choices), body_generator::point(choices)};
    auto fast = body_paths::evaluateBody(body_generator::GeneratedSlot, values, true);
    auto reference = body_paths::evaluateBody(body_generator::GeneratedSlot, values, false);
    char at[80];
    std::snprintf(at, sizeof at, " at %.17g, %.17g", values[0], values[1]);
    requireSame(fast, reference, line + at);
  }
  // The same body under the integral's runs, the derivative and a nested call.
  const char* calls = twoParams ? "f(1.5, 0.25)+f(-2, 3)" : "intg(4, -1, 2)+der(4, 0.5)+g(f(0.75))";
  parseInputLine(calls);
  if (lastFormula >= 0) {
    const Formula& f = FormulaTable[lastFormula];
    auto fast = body_paths::evaluateTokens(f.tokens.get(), f.tokenCount, true);
    auto reference = body_paths::evaluateTokens(f.tokens.get(), f.tokenCount, false);
    requireSame(fast, reference, line + " in " + calls);
  }
  clearAll();
  return 0;
}
