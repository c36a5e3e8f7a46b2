// Fuzz target: any file given to the data file loader either leaves the worksheet exactly as it
// was or yields a worksheet that keeps every table invariant, survives a save and reload, and
// recalculates (within a small work budget) without a fault and with the invariants kept.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "eval/recalc.h"
#include "eval/work_budget.h"
#include "files/datafile.h"
#include "store/messages.h"
#include "store/state.h"
#include "tests/fuzz/scratch_files.h"
#include "store/tables.h"
#include "tests/support/worksheet_check.h"

namespace {

int silentSink(int, int, const char*) { return 'y'; }

// A folder of the run's own for its input files.
const std::string& folder() { return scratch::folder("datafile-fuzz", {"input.dat", "copy.dat"}); }

// A small worksheet with a formula, a function and two variables, for the load to replace.
void buildWorksheet() {
  clearAll();
  int slot = appendFormula();
  Formula& f = FormulaTable[slot];
  Token tokens[] = {{0.0, 1, 'f'}, {0.0, 0, '('}, {0.0, 0, 'v'}, {0.0, 0, ')'}};
  makeHeapTokens(f.tokens, tokens, 4);
  f.tokenCount = 4;
  f.targetVariable = 3;
  f.refCount = 1;
  makeHeapText(f.inputText, "y = sq(a)");
  makeHeapText(f.resultText, "y=4");
  CustomFunction& g = FunctionTable[1];
  setName(g.name, "sq");
  setName(g.params[0], "t");
  g.paramCount = 1;
  Token body[] = {{0.0, 0, 's'}, {0.0, 0, '*'}, {0.0, 0, 's'}};
  makeHeapTokens(g.tokens, body, 3);
  g.tokenCount = 3;
  makeHeapText(g.definitionText, "sq(t) = t*t");
  functionCount = 1;
  setName(VariableTable[0].name, "a");
  VariableTable[0].known = 1;
  VariableTable[0].value = 2;
  setName(VariableTable[3].name, "y");
  VariableTable[3].known = 1;
  VariableTable[3].value = 4;
  variableCount = 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetProcessState();
  setMessageSink(silentSink);
  std::string file = folder() + "/input.dat";
  if (!scratch::writeInput(file, data, size)) abort();

  buildWorksheet();
  std::string before = worksheet_check::rawState();
  if (loadDataFile(file.c_str()) == 0) {
    if (worksheet_check::rawState() != before) abort();
  } else {
    if (!worksheet_check::invariantViolation().empty()) abort();
    // What was accepted must save, and the saved file must load to the same worksheet.
    std::string loaded = worksheet_check::content();
    std::string copy = folder() + "/copy.dat";
    if (saveDataFile(copy.c_str()) != 1) abort();
    clearAll();
    if (loadDataFile(copy.c_str()) != 1) abort();
    if (worksheet_check::content() != loaded) abort();
    // A loaded sheet is worked out again as the next turn would; the budget keeps a runaway
    // sheet from the fuzzer's time-out while every path of the evaluator stays reachable.
    setTurnWorkBudget(200000);
    beginTurnWork();
    recalculate();
    if (!worksheet_check::invariantViolation().empty()) abort();
  }
  clearAll();
  return 0;
}
