// Loading the data file: the whole file is read and checked into a staging worksheet, and the
// live tables are replaced only when every record checked out.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>

#include "files/datafile.h"
#include "files/datafile_layout.h"
#include "files/memory.h"
#include "files/rawfile.h"
#include "store/internal_functions.h"
#include "store/messages.h"
#include "store/state.h"

namespace {

// A worksheet being read; it holds the blocks of the file until they move into the tables.
struct StagedWorksheet {
  std::array<Formula, MaxFormulas> formulas;
  std::array<CustomFunction, MaxFunctions> functions;
  std::array<Variable, MaxVariables> variables;
  std::array<bool, MaxFunctions> functionRead{};
  std::array<bool, MaxVariables> variableRead{};
  int16_t lastFormula = -1;
  int16_t functionCount = 0;
  int16_t variableCount = 0;
};

// Kept in static storage: it is some 40 KB, and a load must not fail for want of it.
StagedWorksheet staged;

// Why a load was refused: a damaged file with its reason, or a block that could not be had.
struct Refusal {
  bool outOfMemory = false;
  Msg memoryMessage = Msg::ReadInputMemory;
  const char* reason = nullptr;
};

// Frees every block the staging worksheet holds and empties it for the next load. Only the
// slots a load can have touched are visited: formulas up to the last one it announced, and the
// function and variable slots it marked as read before filling them.
void releaseStaged() {
  for (int i = 0; i <= staged.lastFormula; ++i) {
    Formula& f = staged.formulas[i];
    releaseFormula(f);
    f.targetVariable = -1;
    f.refCount = 0;
  }
  for (int slot = 0; slot < MaxFunctions; ++slot)
    if (staged.functionRead[slot]) releaseFunction(staged.functions[slot]);
  for (int slot = 0; slot < MaxVariables; ++slot)
    if (staged.variableRead[slot]) staged.variables[slot] = Variable{};
  staged.functionRead.fill(false);
  staged.variableRead.fill(false);
  staged.lastFormula = -1;
  staged.functionCount = 0;
  staged.variableCount = 0;
}
const ProcessStateReset stagedReset(releaseStaged);

// Reads the parts of the file after its header into `staged`; false with `why` filled in.
class WorksheetParser {
 public:
  WorksheetParser(const uint8_t* data, size_t size, Refusal& why) : r_(data, size), why_(why) {}

  // Parses everything after the magic and version; true when the file is complete and sound.
  bool parse() {
    r_.take(sizeof DataMagic + VersionTextLen);
    int16_t last = r_.i16();
    int16_t variables = r_.i16();
    int16_t functions = r_.i16();
    if (r_.truncated()) return damaged("truncated");
    if (last < -1 || last >= MaxFormulas) return damaged("last formula index out of range");
    if (variables < 0 || variables > MaxVariables) return damaged("variable count out of range");
    if (functions < 0 || functions > MaxFunctions) return damaged("function count out of range");
    staged.lastFormula = last;
    staged.variableCount = variables;
    staged.functionCount = functions;

    for (int i = 0; i <= last; ++i)
      if (!readFormulaRecord(staged.formulas[i])) return false;
    for (int i = 0; i <= last; ++i)
      if (!readFormulaBody(staged.formulas[i])) return false;
    for (int i = 0; i < functions; ++i)
      if (!readFunction()) return false;
    for (int i = 0; i < variables; ++i)
      if (!readVariable()) return false;
    if (r_.remaining() != 0) return damaged("bytes after the last variable");
    return checkReferences();
  }

 private:
  // Records why the file is refused; always false, to return at once.
  bool damaged(const char* reason) {
    why_.reason = reason;
    return false;
  }
  // Records the out-of-memory message for the block that could not be had; always false.
  bool outOfMemory(Msg message) {
    why_.outOfMemory = true;
    why_.memoryMessage = message;
    return false;
  }

  // Takes a whole record, or fails as a truncated file.
  const uint8_t* takeRecord(size_t size) {
    const uint8_t* p = r_.take(size);
    if (!p) damaged("truncated");
    return p;
  }

  // Reads a text line of at most 200 characters into `out`; an empty line gives no block when
  // `emptyIsNone`, which is how a formula without a result text is written.
  bool readLine(HeapText& out, Msg memoryMessage, bool emptyIsNone) {
    size_t limit = std::min<size_t>(r_.remaining(), MaxLineLen + 1);
    const uint8_t* p = r_.peek();
    size_t length = 0;
    while (length < limit && p[length] != '\n') ++length;
    if (length == limit) {
      return damaged(limit > static_cast<size_t>(MaxLineLen) ? "text line longer than 200 characters"
                                                             : "text line without its line feed");
    }
    if (std::memchr(p, '\0', length)) return damaged("text line holding a NUL byte");
    // The line editor never puts a control byte into a text: one here was put in by something
    // else, and printed it would act on the reader's terminal.
    if (holdsControlByte(p, length)) return damaged("text line holding a control byte");
    r_.take(length + 1);
    if (length == 0 && emptyIsNone) {
      out.reset();
      return true;
    }
    if (!makeHeapText(out, std::string_view(reinterpret_cast<const char*>(p), length)))
      return outOfMemory(memoryMessage);
    return true;
  }

  // Reads `count` tokens into a new array; a count of 0 needs no array.
  bool readTokens(HeapTokens& out, int count, Msg memoryMessage) {
    const uint8_t* p = takeRecord(TokenRecordSize * static_cast<size_t>(count));
    if (!p) return false;
    std::array<Token, MaxTokens> tokens;
    for (int i = 0; i < count; ++i) {
      tokens[i] = readToken(p + TokenRecordSize * static_cast<size_t>(i));
      if (!isStoredKind(tokens[i].kind)) return damaged("unknown token kind");
    }
    if (!makeHeapTokens(out, tokens.data(), count)) return outOfMemory(memoryMessage);
    return true;
  }

  // Copies an 11-byte name field that must end with a NUL inside it.
  static bool holdsControlByte(const uint8_t* p, size_t length) {
    for (size_t i = 0; i < length; ++i)
      if (p[i] < 32 || p[i] == 127) return true;
    return false;
  }

  // Reads a name field into `out`; nullptr, or why the field is damaged. No name the program
  // writes holds a control byte.
  static const char* readName(const uint8_t* p, NameField& out) {
    const void* nul = std::memchr(p, '\0', NameFieldSize);
    if (!nul) return "name not terminated";
    if (holdsControlByte(p, static_cast<size_t>(static_cast<const uint8_t*>(nul) - p))) return "name holding a control byte";
    out.fill('\0');
    std::memcpy(out.data(), p, static_cast<size_t>(static_cast<const uint8_t*>(nul) - p));
    return nullptr;
  }

  // Reads one 19-byte formula record; its texts and tokens come later in the file.
  bool readFormulaRecord(Formula& f) {
    const uint8_t* p = takeRecord(FormulaRecordSize);
    if (!p) return false;
    f.tokenCount = ByteReader::decodeI16(p + FormulaTokenCountAt);
    f.targetVariable = ByteReader::decodeI16(p + FormulaTargetAt);
    f.refCount = ByteReader::decodeI16(p + FormulaRefCountAt);
    // Every formula up to the last one is in use, whatever the byte says.
    f.active = 1;
    if (f.tokenCount < 0 || f.tokenCount > MaxTokens) return damaged("token count out of range");
    if (f.refCount < ConstantExpression || f.refCount > MaxTokens) return damaged("formula class out of range");
    return true;
  }

  // Reads a formula's input line, result line and tokens.
  bool readFormulaBody(Formula& f) {
    return readLine(f.inputText, Msg::ReadInputMemory, false) &&
           readLine(f.resultText, Msg::ReadOutputMemory, true) &&
           readTokens(f.tokens, f.tokenCount, Msg::ReadEquationMemory);
  }

  // Reads a slot number, a 134-byte function record, its body tokens and its definition line.
  bool readFunction() {
    int16_t slot = r_.i16();
    const uint8_t* p = takeRecord(FunctionRecordSize);
    if (!p) return false;
    if (slot < 0 || slot >= MaxFunctions) return damaged("slot number out of range");
    if (staged.functionRead[slot]) return damaged("slot number used twice");
    staged.functionRead[slot] = true;
    CustomFunction& f = staged.functions[slot];
    f.tokenCount = ByteReader::decodeI16(p + FunctionTokenCountAt);
    f.paramCount = ByteReader::decodeI16(p + FunctionParamCountAt);
    f.inUse = 0;
    if (f.tokenCount < 0 || f.tokenCount > MaxTokens) return damaged("token count out of range");
    if (f.paramCount < 0 || f.paramCount > MaxParams) return damaged("parameter count out of range");
    if (const char* fault = readName(p + FunctionNameAt, f.name)) return damaged(fault);
    if (f.name[0] == '\0') return damaged("empty name");
    for (int i = 0; i < MaxParams; ++i) {
      if (const char* fault = readName(p + FunctionParamsAt + NameFieldSize * i, f.params[i])) return damaged(fault);
      if (i >= f.paramCount) f.params[i].fill('\0');
    }
    return readTokens(f.tokens, f.tokenCount, Msg::ReadFunctionTokensMemory) &&
           readLine(f.definitionText, Msg::ReadFunctionMemory, false);
  }

  // Reads a slot number and a 21-byte variable record.
  bool readVariable() {
    int16_t slot = r_.i16();
    const uint8_t* p = takeRecord(VariableRecordSize);
    if (!p) return false;
    if (slot < 0 || slot >= MaxVariables) return damaged("slot number out of range");
    if (staged.variableRead[slot]) return damaged("slot number used twice");
    staged.variableRead[slot] = true;
    Variable& v = staged.variables[slot];
    v.known = p[VariableKnownAt] != 0;
    v.inUse = 0;
    v.value = ByteReader::decodeF64(p + VariableValueAt);
    if (const char* fault = readName(p + VariableNameAt, v.name)) return damaged(fault);
    if (v.name[0] == '\0') return damaged("empty name");
    return true;
  }

  // Checks that every token names a variable, function or parameter that exists;
  // `paramCount` is -1 for a formula, where parameter tokens cannot occur.
  bool checkTokens(const Token* tokens, int count, int paramCount) {
    for (int i = 0; i < count; ++i) {
      const Token& t = tokens[i];
      if (t.kind == TokenVariable &&
          (t.index < 0 || t.index >= MaxVariables || !staged.variableRead[t.index]))
        return damaged("variable token naming no variable");
      if (t.kind == TokenFunction && t.index >= 0 &&
          (t.index >= MaxFunctions || !staged.functionRead[t.index]))
        return damaged("function token naming no function");
      if (t.kind == TokenFunction && t.index < -InternalFunctionCount)
        return damaged("function token naming no function");
      if (t.kind == TokenParameter && paramCount < 0) return damaged("parameter token outside a function");
      if (t.kind == TokenParameter && (t.index < 0 || t.index >= paramCount))
        return damaged("parameter token past the parameters");
    }
    return true;
  }

  // The references can only be checked once the variables, which come last, are known.
  bool checkReferences() {
    for (int i = 0; i <= staged.lastFormula; ++i) {
      const Formula& f = staged.formulas[i];
      if (f.targetVariable != -1 && (f.targetVariable < 0 || f.targetVariable >= MaxVariables ||
                                     !staged.variableRead[f.targetVariable]))
        return damaged("target naming no variable");
      if (!checkTokens(f.tokens.get(), f.tokenCount, -1)) return false;
    }
    for (int slot = 0; slot < MaxFunctions; ++slot) {
      const CustomFunction& f = staged.functions[slot];
      if (staged.functionRead[slot] && !checkTokens(f.tokens.get(), f.tokenCount, f.paramCount))
        return false;
    }
    return true;
  }

  ByteReader r_;
  Refusal& why_;
};

// Replaces the live worksheet by the staged one; slots keep their numbers.
void commitStaged() {
  clearAll();
  for (int i = 0; i <= staged.lastFormula; ++i) FormulaTable[i] = std::move(staged.formulas[i]);
  for (int slot = 0; slot < MaxFunctions; ++slot)
    if (staged.functionRead[slot]) FunctionTable[slot] = std::move(staged.functions[slot]);
  for (int slot = 0; slot < MaxFunctions; ++slot) noteFunctionChanged(slot);
  for (int slot = 0; slot < MaxVariables; ++slot)
    if (staged.variableRead[slot]) VariableTable[slot] = staged.variables[slot];
  lastFormula = staged.lastFormula;
  functionCount = staged.functionCount;
  variableCount = staged.variableCount;
}

// Reports a damaged file: the name and the reason each need most of the message line, so
// each has a line of its own.
int refuseDamaged(const char* name, const char* reason) {
  reportMessage(Msg::DataDamaged, name);
  return refuse(KeepText, Msg::DataDamagedReason, reason);
}

}  // namespace

int loadDataFile(const char* name, const char* shownName) {
  const char* shown = shownName ? shownName : name ? name : "";
  int fd = openForReading(name);
  // The display's 100 % is what is free once the file is open, whether it opened or not.
  shellState.memoryBaseline = availableMemoryBytes();
  if (fd < 0) return refuse(KeepText, Msg::DataNotFound, shown);

  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  ReadOutcome outcome = readWholeFile(fd, MaxDataFileSize, data, size);
  closeFile(fd);
  if (outcome == ReadOutcome::NoMemory) return refuse(KeepText, Msg::ReadInputMemory);
  if (outcome == ReadOutcome::ReadFailed) return refuseDamaged(shown, "unreadable");
  // The magic comes first so that any other kind of file, large ones too, is named as such.
  // A foreign or old file leaves inputState as it was.
  if (size < sizeof DataMagic || std::memcmp(data.get(), DataMagic, sizeof DataMagic) != 0) {
    reportMessage(Msg::NotDataFile, shown);
    return 0;
  }
  if (outcome == ReadOutcome::TooLarge) return refuseDamaged(shown, "far too large");
  if (size < sizeof DataMagic + VersionTextLen) return refuseDamaged(shown, "truncated");
  if (parseVersionText(data.get() + sizeof DataMagic) < OldestReadableVersion) {
    reportMessage(Msg::DataOldVersion);
    return 0;
  }

  // The staging worksheet is empty here: every load empties it again before it returns.
  Refusal why;
  bool sound = WorksheetParser(data.get(), size, why).parse();
  if (!sound) {
    releaseStaged();
    if (why.outOfMemory) return refuse(KeepText, why.memoryMessage);
    return refuseDamaged(shown, why.reason);
  }
  commitStaged();
  releaseStaged();
  markWorksheetSaved();
  return 1;
}
