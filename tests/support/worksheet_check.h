// Test helpers: a complete text picture of the worksheet, and the invariants the tables keep.
#pragma once
#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/internal_functions.h"
#include "store/state.h"
#include "store/tables.h"

namespace worksheet_check {

// The bits of a double, so that NaNs and signed zeros compare exactly.
inline std::string bitsOf(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, u);
  return buf;
}

inline std::string textOf(const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }

inline std::string tokensOf(const Token* tokens, int count) {
  std::string out;
  if (!tokens) return "none";
  for (int i = 0; i < count && i < MaxTokens; ++i) {
    const Token& t = tokens[i];
    out += std::string(1, t.kind) + ":" + std::to_string(t.index) + ":" + bitsOf(t.value) + " ";
  }
  return out;
}

inline std::string nameText(const NameField& name) {
  // The text before the NUL, and a mark when any byte after it is not zero, so that every
  // byte of the field counts without printing eleven of them for each of 2,400 names.
  size_t length = strnlen(name.data(), name.size());
  bool tail = false;
  for (size_t i = length; i < name.size(); ++i) tail |= name[i] != '\0';
  std::string out(name.data(), length);
  if (length == name.size() || tail) out += "<unterminated or junk>";
  return out;
}

// Appends formatted text; the formats are the helpers' own constants.
__attribute__((format(printf, 2, 3))) inline void appendf(std::string& out, const char* format, ...) {
  char buf[640];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  if (n > 0) out.append(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

inline void appendTokens(std::string& out, const Token* tokens, int count, bool withAddresses) {
  if (!tokens) {
    out += " none";
    return;
  }
  if (withAddresses) appendf(out, " @%p", static_cast<const void*>(tokens));
  for (int i = 0; i < count && i < MaxTokens; ++i)
    appendf(out, " %c:%d:%s", tokens[i].kind, tokens[i].index, bitsOf(tokens[i].value).c_str());
}

inline void appendText(std::string& out, const char* label, const char* text, bool withAddresses) {
  if (!text) {
    appendf(out, " %s null", label);
    return;
  }
  appendf(out, " %s \"%s\"", label, text);
  if (withAddresses) appendf(out, "@%p", static_cast<const void*>(text));
}

// Every field of every slot of the three tables, the counters, the shell record apart from the
// memory baseline and input state, and the settings; with `withAddresses`, the heap block
// addresses too, so that "unchanged" also means "no block was replaced".
inline std::string fullState(bool withAddresses = true) {
  std::string out;
  out.reserve(64 * 1024);
  appendf(out, "last %d functions %d variables %d\n", lastFormula, functionCount, variableCount);
  for (int i = 0; i < MaxFormulas; ++i) {
    const Formula& f = FormulaTable[i];
    appendf(out, "F%d n%d t%d r%d a%d", i, f.tokenCount, f.targetVariable, f.refCount, f.active);
    appendText(out, "in", f.inputText.get(), withAddresses);
    appendText(out, "out", f.resultText.get(), withAddresses);
    appendTokens(out, f.tokens.get(), f.tokenCount, withAddresses);
    out += '\n';
  }
  for (int i = 0; i < MaxFunctions; ++i) {
    const CustomFunction& f = FunctionTable[i];
    appendf(out, "G%d %s n%d p%d u%d (", i, nameText(f.name).c_str(), f.tokenCount, f.paramCount,
            f.inUse);
    for (const NameField& p : f.params) appendf(out, "%s,", nameText(p).c_str());
    out += ')';
    appendText(out, "def", f.definitionText.get(), withAddresses);
    appendTokens(out, f.tokens.get(), f.tokenCount, withAddresses);
    out += '\n';
  }
  for (int i = 0; i < MaxVariables; ++i) {
    const Variable& v = VariableTable[i];
    appendf(out, "V%d %s k%d u%d %s\n", i, nameText(v.name).c_str(), v.known, v.inUse,
            bitsOf(v.value).c_str());
  }
  const ShellState& s = shellState;
  appendf(out, "shell %d %d %d %d %d %d %d %d\n", s.paneMode, s.formulaBottom, s.functionTop,
          s.variableTop, s.functionsDirty, s.variablesDirty, s.currentFormula, s.demoRunning);
  const Settings& o = settings;
  appendf(out, "settings %d %d %d %d %s %d", o.decimals, o.graphon, o.graphoff, o.iterations,
          bitsOf(o.solvedif).c_str(), o.intgnum);
  for (int16_t c : {o.clrformf, o.clrformb, o.clrfuncf, o.clrfuncb, o.clrvarif, o.clrvarib,
                    o.clrmessf, o.clrmessb, o.clrinpuf, o.clrinpub, o.clrboard})
    appendf(out, " %d", c);
  out += '\n';
  return out;
}

// The same state as fullState as raw bytes: the three tables as they lie in memory (padding
// included, which nothing writes when nothing is assigned), the counters, the shell record and
// the settings, then the contents of every heap block. Fast enough to take for every fuzz input.
inline std::string rawState() {
  std::string out;
  auto raw = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
  raw(FormulaTable.data(), sizeof FormulaTable);
  raw(FunctionTable.data(), sizeof FunctionTable);
  raw(VariableTable.data(), sizeof VariableTable);
  raw(&lastFormula, sizeof lastFormula);
  raw(&functionCount, sizeof functionCount);
  raw(&variableCount, sizeof variableCount);
  ShellState shell = shellState;
  shell.memoryBaseline = 0;
  shell.inputState = 0;
  raw(&shell, sizeof shell);
  raw(&settings, sizeof settings);
  auto text = [&](const HeapText& t) {
    if (t) raw(t.get(), std::strlen(t.get()) + 1);
  };
  for (const Formula& f : FormulaTable) {
    text(f.inputText);
    text(f.resultText);
    if (f.tokens && f.tokenCount > 0) raw(f.tokens.get(), sizeof(Token) * static_cast<size_t>(f.tokenCount));
  }
  for (const CustomFunction& f : FunctionTable) {
    text(f.definitionText);
    if (f.tokens && f.tokenCount > 0) raw(f.tokens.get(), sizeof(Token) * static_cast<size_t>(f.tokenCount));
  }
  return out;
}

// What a user can see of the worksheet: the formulas in use, the used function and variable
// slots with their numbers, and nothing of free slots or block addresses.
inline std::string content() {
  std::string out = "last " + std::to_string(lastFormula) + " functions " +
                    std::to_string(functionCount) + " variables " + std::to_string(variableCount) +
                    "\n";
  for (int i = 0; i <= lastFormula && i < MaxFormulas; ++i) {
    const Formula& f = FormulaTable[i];
    out += "F" + std::to_string(i) + " t" + std::to_string(f.targetVariable) + " r" +
           std::to_string(f.refCount) + " in " + textOf(f.inputText.get()) + " out " +
           textOf(f.resultText.get()) + " tokens " + tokensOf(f.tokens.get(), f.tokenCount) + "\n";
  }
  for (int i = 0; i < MaxFunctions; ++i) {
    const CustomFunction& f = FunctionTable[i];
    if (f.name[0] == '\0') continue;
    out += "G" + std::to_string(i) + " " + std::string(nameOf(f.name)) + " p" +
           std::to_string(f.paramCount) + " (";
    for (int p = 0; p < f.paramCount && p < MaxParams; ++p) out += std::string(nameOf(f.params[p])) + ",";
    out += ") def " + textOf(f.definitionText.get()) + " tokens " +
           tokensOf(f.tokens.get(), f.tokenCount) + "\n";
  }
  for (int i = 0; i < MaxVariables; ++i) {
    const Variable& v = VariableTable[i];
    if (v.name[0] == '\0') continue;
    out += "V" + std::to_string(i) + " " + std::string(nameOf(v.name)) + " k" +
           std::to_string(v.known) + (v.known ? " " + bitsOf(v.value) : std::string()) + "\n";
  }
  return out;
}

// True when `field` ends with a NUL inside its 11 bytes.
inline bool terminated(const NameField& field) { return std::memchr(field.data(), '\0', field.size()); }

// True when a text exists and holds at most 200 characters.
inline bool shortText(const char* text) { return text && std::strlen(text) <= MaxLineLen; }

// Empty when the token list refers only to things that exist; `paramCount` -1 for a formula.
inline std::string badToken(const Token* tokens, int count, int paramCount) {
  for (int i = 0; i < count; ++i) {
    const Token& t = tokens[i];
    if (!t.kind || !std::strchr("nvfs+-*/^%&|!#<>=,(){}ENGLe", t.kind)) return "unknown kind";
    if (t.kind == TokenVariable && (t.index < 0 || t.index >= MaxVariables || !VariableTable[t.index].name[0]))
      return "v token to a free slot";
    if (t.kind == TokenFunction && (t.index < -InternalFunctionCount || t.index >= MaxFunctions ||
                                  (t.index >= 0 && !FunctionTable[t.index].name[0])))
      return "f token to nothing";
    if (t.kind == TokenParameter && (t.index < 0 || t.index >= paramCount)) return "s token out of place";
  }
  return "";
}

// Empty when the tables keep every invariant the rest of the program relies on, else what broke.
inline std::string invariantViolation() {
  if (lastFormula < -1 || lastFormula >= MaxFormulas) return "lastFormula out of range";
  for (int i = 0; i <= lastFormula; ++i) {
    const Formula& f = FormulaTable[i];
    std::string where = "formula " + std::to_string(i) + ": ";
    if (f.active != 1) return where + "not active";
    if (f.tokenCount < 0 || f.tokenCount > MaxTokens) return where + "token count";
    if ((f.tokenCount > 0) != (f.tokens != nullptr)) return where + "token array";
    if (!shortText(f.inputText.get())) return where + "input text";
    if (f.resultText && std::strlen(f.resultText.get()) > MaxLineLen) return where + "result text";
    if (f.targetVariable != -1 && (f.targetVariable < 0 || f.targetVariable >= MaxVariables ||
                                   !VariableTable[f.targetVariable].name[0]))
      return where + "target";
    if (f.refCount < -2) return where + "refCount";
    std::string bad = badToken(f.tokens.get(), f.tokenCount, -1);
    if (!bad.empty()) return where + bad;
  }
  int functions = 0, variables = 0;
  for (int i = 0; i < MaxFunctions; ++i) {
    const CustomFunction& f = FunctionTable[i];
    std::string where = "function " + std::to_string(i) + ": ";
    if (!terminated(f.name)) return where + "name";
    if (!f.name[0]) {
      if (f.tokens || f.definitionText) return where + "free slot holds blocks";
      continue;
    }
    ++functions;
    if (f.paramCount < 0 || f.paramCount > MaxParams) return where + "param count";
    for (int p = 0; p < MaxParams; ++p) {
      if (!terminated(f.params[p])) return where + "param name";
      if (p >= f.paramCount && f.params[p][0]) return where + "param past the list";
    }
    if (f.tokenCount < 0 || f.tokenCount > MaxTokens) return where + "token count";
    if ((f.tokenCount > 0) != (f.tokens != nullptr)) return where + "token array";
    if (!shortText(f.definitionText.get())) return where + "definition text";
    std::string bad = badToken(f.tokens.get(), f.tokenCount, f.paramCount);
    if (!bad.empty()) return where + bad;
  }
  for (const Variable& v : VariableTable) {
    if (!terminated(v.name)) return "variable name";
    if (v.name[0]) {
      ++variables;
      if (v.known > 1) return "variable known flag";
    }
  }
  if (functions != functionCount) return "functionCount";
  if (variables != variableCount) return "variableCount";
  return "";
}

}  // namespace worksheet_check
