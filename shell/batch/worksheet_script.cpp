// qvn-batch --script: a data file turned back into the lines that rebuild its worksheet.
//
// The lines are typed into a fresh run in this order, each step leaving what the next needs:
//  1. the options, so that every result text is made in the sheet's number format;
//  2. every variable in slot order ("name = 0"; a free slot gets a stand-in that is erased
//     again), so that each name takes its old slot, then "clear" to forget the zeros;
//  3. every function in slot order, stand-ins for free slots again (removed with fdel); a body
//     that calls a function of the same or a later slot is first defined as "0";
//  4. the formulas in line order;
//  5. the own texts of the functions defined as "0": every slot exists by now, and the lines
//     that reach them are worked out again (a line that now fails stays, as it did before);
//  6. the values of the variables that no dependent line computes, each as it was, known or not.
#include "shell/batch/worksheet_script.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "files/datafile.h"
#include "files/setupfile.h"
#include "shell/common/commands.h"
#include "store/state.h"
#include "store/tables.h"

namespace {

// A typed line is at most this long; lists of names are cut into lines that fit.
constexpr size_t LineRoom = MaxLineLen;

// The shortest decimal text that reads back to exactly `value` (finite, not negative).
std::string numberText(double value) {
  char text[64];
  std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

// A line that starts with the name `name`: a blank first when the name begins with a command
// word, so that the line is read as a formula and not as that command.
std::string startingWith(std::string_view name) {
  std::string line(name);
  return beginsWithCommandWord(line.c_str()) ? " " + line : line;
}

// A stand-in name that no variable (or no function, as `functions` says) of the sheet has.
std::string freeName(int slot, bool functions) {
  for (char extra = 'a';; ++extra) {
    std::string name = "_gap" + std::to_string(slot + 1);
    if (extra > 'a') name += extra;
    bool taken = functions ? findFunction(name) >= 0 : findVariable(name) >= 0;
    if (!taken) return name;
  }
}

// Appends the lines `word name name ...`, as many as the names need within the line length.
void appendNameLists(std::string& script, const char* word, const std::string& names) {
  std::string line = word;
  size_t at = 0;
  while (at < names.size()) {
    size_t end = names.find(' ', at);
    std::string name = names.substr(at, end - at);
    at = end == std::string::npos ? names.size() : end + 1;
    if (line.size() + 1 + name.size() > LineRoom) {
      script += line + "\n";
      line = word;
    }
    line += " " + name;
  }
  if (line != word) script += line + "\n";
}

void appendOptions(std::string& script) {
  const Settings& s = settings;
  script += s.decimals < 0 ? "sci " + std::to_string(-s.decimals) : "fix " + std::to_string(s.decimals);
  script += "\nintgnum " + std::to_string(s.intgnum);
  script += "\nsolvedif " + (std::isfinite(s.solvedif) && s.solvedif >= 0 ? numberText(s.solvedif)
                                                                          : "-" + numberText(-s.solvedif));
  script += "\niterations " + std::to_string(s.iterations);
  script += "\ngraphon " + std::to_string(s.graphon);
  script += "\ngraphoff " + std::to_string(s.graphoff) + "\n";
  for (const ColourOption& c : ColourOptions) script += std::string(c.word) + " " + std::to_string(s.*c.field) + "\n";
}

void appendVariables(std::string& script) {
  int last = -1;
  for (int slot = 0; slot < MaxVariables; ++slot)
    if (VariableTable[slot].name[0] != '\0') last = slot;
  if (last < 0) return;
  std::string gaps;
  for (int slot = 0; slot <= last; ++slot) {
    const Variable& v = VariableTable[slot];
    std::string name = v.name[0] != '\0' ? std::string(nameOf(v.name)) : freeName(slot, false);
    if (v.name[0] == '\0') gaps += (gaps.empty() ? "" : " ") + name;
    script += startingWith(name) + " = 0\n";
  }
  appendNameLists(script, "erase", gaps);
  script += "clear\n";
}

// Whether the body of function `slot` calls only functions of earlier slots.
bool callsOnlyEarlierSlots(int slot) {
  const CustomFunction& f = FunctionTable[slot];
  for (int t = 0; t < f.tokenCount && f.tokens; ++t)
    if (f.tokens[t].kind == TokenFunction && f.tokens[t].index >= slot) return false;
  return true;
}

// "name(a,b) = 0": function `slot` with its parameters and a body that calls nothing.
std::string standInDefinition(std::string_view name, const CustomFunction& f) {
  std::string line = startingWith(name) + "(";
  for (int p = 0; p < f.paramCount && p < MaxParams; ++p) line += (p ? "," : "") + std::string(nameOf(f.params[p]));
  if (f.paramCount <= 0) line += "x";
  return line + ") = 0";
}

// Appends the functions in slot order; the own texts of the stand-ins go to `later`.
void appendFunctions(std::string& script, std::string& later) {
  int last = -1;
  for (int slot = 0; slot < MaxFunctions; ++slot)
    if (FunctionTable[slot].name[0] != '\0') last = slot;
  std::string gaps;
  for (int slot = 0; slot <= last; ++slot) {
    const CustomFunction& f = FunctionTable[slot];
    std::string text = f.definitionText ? f.definitionText.get() : "";
    if (f.name[0] == '\0') {
      gaps += (gaps.empty() ? "" : " ") + std::to_string(slot + 1);
      script += freeName(slot, true) + "(x) = 0\n";
    } else if (callsOnlyEarlierSlots(slot)) {
      script += text + "\n";
    } else {
      script += standInDefinition(nameOf(f.name), f) + "\n";
      later += text + "\n";
    }
  }
  appendNameLists(script, "fdel", gaps);
}

void appendFormulas(std::string& script) {
  for (int i = 0; i <= lastFormula; ++i)
    script += std::string(FormulaTable[i].inputText ? FormulaTable[i].inputText.get() : "") + "\n";
}

// The values no line works out again: a plain number where one can be typed, else a line
// that gives the value and is deleted again (a negative number, an infinity); then the
// variables that are unknown, unless a dependent line makes them so.
void appendValues(std::string& script) {
  std::array<bool, MaxVariables> computed{};
  for (int i = 0; i <= lastFormula; ++i) {
    const Formula& f = FormulaTable[i];
    if (isDependentAssignment(f.refCount) && f.targetVariable >= 0 && f.targetVariable < MaxVariables)
      computed[f.targetVariable] = true;
  }
  int formulas = lastFormula + 1;
  std::string unknown;
  for (int slot = 0; slot < MaxVariables; ++slot) {
    const Variable& v = VariableTable[slot];
    if (v.name[0] == '\0' || computed[slot]) continue;
    // A line that gave it a value when typed may stand, yet the value was cleared since.
    if (!v.known) unknown += (unknown.empty() ? "" : " ") + std::string(nameOf(v.name));
    if (!v.known || std::isnan(v.value)) continue;
    std::string start = startingWith(nameOf(v.name)) + " = ";
    double magnitude = std::fabs(v.value);
    std::string digits = std::isinf(magnitude) ? "1e308*10" : numberText(magnitude);
    if (!std::signbit(v.value) && !std::isinf(magnitude)) {
      script += start + digits + "\n";
      continue;
    }
    script += start + (std::signbit(v.value) ? "-" : "") + digits + "\n";
    script += "del " + std::to_string(formulas + 1) + "\n";
  }
  appendNameLists(script, "clear", unknown);
}

}  // namespace

bool printWorksheetScript(const char* dataFile, const char* setupFile, std::FILE* out) {
  clearAll();
  if (!loadDataFile(dataFile)) return false;
  if (setupFile && !loadSetupFile(setupFile)) return false;
  std::string script;
  appendOptions(script);
  appendVariables(script);
  std::string later;
  appendFunctions(script, later);
  appendFormulas(script);
  script += later;
  appendValues(script);
  return std::fwrite(script.data(), 1, script.size(), out) == script.size();
}
