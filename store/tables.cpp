// The worksheet tables and the operations that add, find and release their records.
#include "store/tables.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "store/state.h"

// Keeps the worksheet in fixed arrays whose indices serve as slot numbers. A function or variable
// slot is free while its name is empty, so lookups and searches for a free slot scan names.
// Formulas instead grow and shrink at the end marked by lastFormula, which is -1 when there are
// none. Releasing a function also advances functionsRevision, by which results worked out earlier
// can be seen to be stale.
std::array<Formula, MaxFormulas> FormulaTable;
std::array<CustomFunction, MaxFunctions> FunctionTable;
std::array<Variable, MaxVariables> VariableTable;
int16_t lastFormula = -1;
int16_t functionCount = 0;
int16_t variableCount = 0;
uint32_t functionsRevision = 0;
std::array<uint32_t, MaxFunctions> functionRevisions{};
std::array<Token, MaxTokens> workTokens;
std::array<NameField, MaxTokens> workNames;

namespace {
// Part of resetProcessState: every record empty as at start, its blocks released.
void resetTables() {
  for (auto& f : FormulaTable) f = Formula{};
  for (auto& f : FunctionTable) f = CustomFunction{};
  for (auto& v : VariableTable) v = Variable{};
  lastFormula = -1;
  functionCount = 0;
  variableCount = 0;
  workTokens.fill(Token{});
  workNames.fill(NameField{});
}
const ProcessStateReset tablesReset(resetTables);
}  // namespace

void setName(NameField& field, std::string_view name) {
  field.fill('\0');
  // At most 10 characters are copied into the 11 bytes just zeroed, so a NUL always follows the
  // name.
  size_t n = std::min<size_t>(name.size(), MaxNameLen);
  std::memcpy(field.data(), name.data(), n);
}

bool makeHeapText(HeapText& out, std::string_view text) {
  // The old text is freed here, before the copy, so `text` must not view it; on failure `out` is
  // left null.
  out.reset(new (std::nothrow) char[text.size() + 1]);
  if (!out) return false;
  std::memcpy(out.get(), text.data(), text.size());
  out[text.size()] = '\0';
  return true;
}

bool makeHeapTokens(HeapTokens& out, const Token* tokens, int count) {
  out.reset();
  if (count <= 0) return true;
  out.reset(new (std::nothrow) Token[static_cast<size_t>(count)]);
  if (!out) return false;
  std::copy(tokens, tokens + count, out.get());
  return true;
}

void noteFunctionChanged(int slot) {
  // Slot -1 advances only the shared counter. If the counter goes from 7 to 8 for slot 3, that
  // slot records 8 and the others keep their older numbers.
  ++functionsRevision;
  if (slot >= 0 && slot < MaxFunctions) functionRevisions[slot] = functionsRevision;
}

void releaseFormula(Formula& f) {
  f.basis = ResultBasis{};
  f.tokens.reset();
  f.resultText.reset();
  f.inputText.reset();
  f.resultValue = 0.0;
  f.resultIsNumber = 0;
  f.tokenCount = 0;
  f.active = 0;
}

void releaseFunction(CustomFunction& f) {
  // Staged functions of a data file being read lie outside the table and have no slot yet.
  const CustomFunction* first = FunctionTable.data();
  // std::less gives a total order even for pointers into different arrays, where a plain < would
  // be unspecified.
  bool inTable = !std::less<const CustomFunction*>()(&f, first) &&
                 std::less<const CustomFunction*>()(&f, first + MaxFunctions);
  noteFunctionChanged(inTable ? static_cast<int>(&f - first) : -1);
  f.tokens.reset();
  f.definitionText.reset();
  f.name.fill('\0');
  for (auto& p : f.params) p.fill('\0');
  f.tokenCount = 0;
  f.paramCount = 0;
}

void clearAll() {
  for (auto& f : FunctionTable) releaseFunction(f);
  for (auto& v : VariableTable) v.name.fill('\0');
  for (auto& f : FormulaTable) {
    // The other formula fields stay as they are, because appendFormula runs releaseFormula on a
    // slot before reusing it.
    f.tokens.reset();
    f.resultText.reset();
    f.inputText.reset();
  }
  variableCount = 0;
  functionCount = 0;
  shellState.variableTop = 1;
  shellState.functionTop = 1;
  lastFormula = -1;
}

int findVariable(std::string_view name) {
  // Free slots have empty names, so an empty search would otherwise match one.
  if (name.empty()) return -1;
  for (int i = 0; i < MaxVariables; ++i)
    if (nameOf(VariableTable[i].name) == name) return i;
  return -1;
}

int useVariable(std::string_view name) {
  int slot = findVariable(name);
  if (slot >= 0) return slot;
  for (int i = 0; i < MaxVariables; ++i) {
    Variable& v = VariableTable[i];
    if (v.name[0] != '\0') continue;
    setName(v.name, name);
    v.known = 0;
    ++variableCount;
    shellState.variablesDirty = 1;
    return i;
  }
  return -1;
}

int findFunction(std::string_view name) {
  if (name.empty()) return -1;
  // Scans past functionCount because released slots leave gaps: two functions may occupy slots 0
  // and 2.
  for (int i = 0; i < MaxFunctions; ++i)
    if (nameOf(FunctionTable[i].name) == name) return i;
  return -1;
}

int firstFreeFunction() {
  for (int i = 0; i < MaxFunctions; ++i)
    if (FunctionTable[i].name[0] == '\0') return i;
  return -1;
}

int appendFormula() {
  // Needs lastFormula below MaxFormulas - 1 on entry, as the new index is used unchecked.
  ++lastFormula;
  Formula& f = FormulaTable[lastFormula];
  releaseFormula(f);
  f.active = 1;
  f.refCount = 0;
  f.targetVariable = -1;
  return lastFormula;
}

void dropLastFormula() {
  if (lastFormula < 0) return;
  releaseFormula(FormulaTable[lastFormula]);
  --lastFormula;
}
