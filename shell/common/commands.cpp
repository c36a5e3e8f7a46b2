// The command words: recognised by their beginning, in table order, case-sensitively.
#include "shell/common/commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "files/datafile.h"
#include "files/setupfile.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

bool programEnding = false;

namespace {

ShellHooks hooks;

void call(void (*hook)()) {
  if (hook) hook();
}

void markBothDirty() {
  shellState.functionsDirty = 1;
  shellState.variablesDirty = 1;
}

// A whole number stored in a 16-bit option: values beyond its range are held at its ends.
int16_t clampToInt16(long long v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<int16_t>(v);
}

// Numbers in messages are shown as ints; keep them in range.
int clampToInt(long long v) {
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483647LL) return -2147483647;
  return static_cast<int>(v);
}

// The pieces of a list argument, split at blanks and commas; piece 0 is the command word.
struct Pieces {
  static constexpr int Max = MaxLineLen;
  std::string_view piece[Max];
  int count = 0;
};

void splitPieces(std::string_view line, Pieces& out) {
  size_t i = 0;
  out.count = 0;
  while (i < line.size() && out.count < Pieces::Max) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',') ++i;
    if (i > start) out.piece[out.count++] = line.substr(start, i - start);
  }
}

// A NUL-terminated copy of a piece, for number reading and messages.
struct PieceText {
  char text[MaxLineLen + 1];
  explicit PieceText(std::string_view p) {
    size_t n = p.size() < MaxLineLen ? p.size() : MaxLineLen;
    std::memcpy(text, p.data(), n);
    text[n] = '\0';
  }
};

void deleteFormulas(std::string_view line) {
  Pieces pieces;
  splitPieces(line, pieces);
  for (int k = 1; k < pieces.count; ++k) {
    PieceText piece(pieces.piece[k]);
    long long a = readWholeNumber(piece.text) - 1;
    long long b = a;
    if (const char* dash = std::strchr(piece.text, '-')) b = readWholeNumber(dash + 1) - 1;
    long long from = a < 0 ? 0 : a;
    long long to = b > lastFormula ? lastFormula : b;
    for (long long i = from; i <= to; ++i) {
      Formula& f = FormulaTable[i];
      if (f.active) releaseFormula(f);
    }
  }
  int kept = 0;
  for (int i = 0; i <= lastFormula; ++i) {
    if (!FormulaTable[i].active) continue;
    if (i != kept) {
      FormulaTable[kept] = std::move(FormulaTable[i]);
      releaseFormula(FormulaTable[i]);
    }
    ++kept;
  }
  lastFormula = static_cast<int16_t>(kept - 1);
  shellState.formulaBottom = lastFormula;
}

// Marks every custom function that a formula or a function body in use calls.
void markCalledFunctions() {
  for (auto& fn : FunctionTable) fn.inUse = 0;
  auto markTokens = [](const Token* t, int n) {
    for (int i = 0; i < n; ++i)
      if (t[i].kind == 'f' && t[i].index >= 0 && t[i].index < MaxFunctions) FunctionTable[t[i].index].inUse = 1;
  };
  for (int i = 0; i <= lastFormula; ++i)
    if (FormulaTable[i].active) markTokens(FormulaTable[i].tokens.get(), FormulaTable[i].tokenCount);
  for (const auto& fn : FunctionTable)
    if (fn.name[0] != '\0') markTokens(fn.tokens.get(), fn.tokenCount);
}

void deleteFunctions(std::string_view line) {
  shellState.functionsDirty = 1;
  call(hooks.deleteFunctionPane);
  markCalledFunctions();
  Pieces pieces;
  splitPieces(line, pieces);
  for (int k = 1; k < pieces.count; ++k) {
    PieceText piece(pieces.piece[k]);
    long long n = readWholeNumber(piece.text) - 1;
    bool used = n >= 0 && n < MaxFunctions && FunctionTable[n].name[0] != '\0';
    if (used && !FunctionTable[n].inUse) {
      releaseFunction(FunctionTable[n]);
      --functionCount;
    } else if (used) {
      reportMessage(Msg::FunctionStillActive, clampToInt(n + 1));
    } else {
      reportMessage(Msg::FunctionNotFound, clampToInt(n + 1));
    }
  }
}

// Marks variables that formulas assign or mention (erase), or only dependent targets (clear).
void markVariables(bool dependentOnly) {
  for (auto& v : VariableTable) v.inUse = 0;
  for (int i = 0; i <= lastFormula; ++i) {
    const Formula& f = FormulaTable[i];
    if (!f.active) continue;
    if (f.targetVariable >= 0 && (!dependentOnly || f.refCount > 0)) VariableTable[f.targetVariable].inUse = 1;
    if (dependentOnly) continue;
    for (int j = 0; j < f.tokenCount; ++j)
      if (f.tokens[j].kind == 'v' && f.tokens[j].index >= 0) VariableTable[f.tokens[j].index].inUse = 1;
  }
}

void eraseOne(Variable& v) {
  v.name.fill('\0');
  v.known = 0;
  --variableCount;
}

void eraseVariables(std::string_view line) {
  shellState.variablesDirty = 1;
  call(hooks.deleteVariablePane);
  markVariables(false);
  Pieces pieces;
  splitPieces(line, pieces);
  if (pieces.count <= 1) {
    for (auto& v : VariableTable)
      if (v.name[0] != '\0' && !v.inUse) eraseOne(v);
    return;
  }
  for (int k = 1; k < pieces.count; ++k) {
    PieceText name(pieces.piece[k]);
    int slot = findVariable(name.text);
    if (slot < 0)
      reportMessage(Msg::EraseNotFound, name.text);
    else if (VariableTable[slot].inUse)
      reportMessage(Msg::EraseStillActive, name.text);
    else
      eraseOne(VariableTable[slot]);
  }
}

void clearVariables(std::string_view line) {
  shellState.variablesDirty = 1;
  markVariables(true);
  Pieces pieces;
  splitPieces(line, pieces);
  if (pieces.count <= 1) {
    for (auto& v : VariableTable)
      if (!v.inUse) v.known = 0;
    return;
  }
  for (int k = 1; k < pieces.count; ++k) {
    PieceText name(pieces.piece[k]);
    int slot = findVariable(name.text);
    if (slot < 0)
      reportMessage(Msg::ClearNotFound, name.text);
    else if (VariableTable[slot].inUse)
      reportMessage(Msg::ClearDependent, VariableTable[slot].name.data());
    else
      VariableTable[slot].known = 0;
  }
}

// Puts `text` on the input line for editing, cursor at its end.
void copyToInputLine(char* line, size_t capacity, const char* text) {
  shellState.inputState = KeepTextAtEnd;
  std::snprintf(line, capacity, "%s", text ? text : "");
}

void afterSettingsLoad() {
  updateFormulaAttribute();
  call(hooks.redrawFrame);
  markBothDirty();
}

void setColour(std::string_view line) {
  static constexpr const char* words[] = {"clrformf", "clrformb", "clrfuncf", "clrfuncb", "clrvarif", "clrvarib",
                                          "clrmessf", "clrmessb", "clrinpuf", "clrinpub", "clrboard"};
  int16_t* fields[] = {&settings.clrformf, &settings.clrformb, &settings.clrfuncf, &settings.clrfuncb,
                       &settings.clrvarif, &settings.clrvarib, &settings.clrmessf, &settings.clrmessb,
                       &settings.clrinpuf, &settings.clrinpub, &settings.clrboard};
  int16_t value = 0;
  if (line.size() >= 10) {
    PieceText rest(line.substr(9));
    value = clampToInt16(readWholeNumber(rest.text));
  }
  for (size_t i = 0; i < std::size(words); ++i) {
    if (line.substr(0, 8) == words[i]) {
      *fields[i] = value;
      break;
    }
  }
  markBothDirty();
  updateFormulaAttribute();
  call(hooks.redrawFrame);
}

}  // namespace

void setShellHooks(const ShellHooks& h) { hooks = h; }

long long readWholeNumber(const char* s) {
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\v' || *s == '\f' || *s == '\r') ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  long long v = 0;
  for (; *s >= '0' && *s <= '9'; ++s)
    if (v < 4000000000LL) v = v * 10 + (*s - '0');
  return negative ? -v : v;
}

int runCommand(char* line, size_t capacity) {
  std::string_view text(line);
  auto is = [&](std::string_view word) { return text.substr(0, word.size()) == word; };
  auto argument = [&](std::string_view word) { return line + word.size(); };

  if (is("del ")) {
    deleteFormulas(text);
  } else if (is("fdel ")) {
    deleteFunctions(text);
  } else if (is("erase")) {
    eraseVariables(text);
  } else if (is("clear")) {
    clearVariables(text);
  } else if (is("copy ")) {
    if (hooks.hasInputLine) {
      long long n = readWholeNumber(argument("copy "));
      bool used = n >= 1 && n <= lastFormula + 1;
      copyToInputLine(line, capacity, used ? FormulaTable[n - 1].inputText.get() : "");
    }
  } else if (is("demo")) {
    if (hooks.startDemo) {
      const char* name = text.size() > 4 ? line + 5 : "demo.scr";
      if (!hooks.startDemo(name)) {
        reportMessage(Msg::DemoNotFound);
        shellState.inputState = KeepText;
      }
    }
  } else if (is("fix ")) {
    long long n = readWholeNumber(argument("fix "));
    settings.decimals = clampToInt16(n > 15 ? 15 : n);
    markBothDirty();
  } else if (is("sci ")) {
    long long n = -readWholeNumber(argument("sci "));
    settings.decimals = clampToInt16(n < -15 ? -15 : n);
    markBothDirty();
  } else if (is("intgnum ")) {
    long long n = readWholeNumber(argument("intgnum "));
    settings.intgnum = clampToInt16(n > 32766 ? 32766 : (n < -32766 ? -32766 : n));
  } else if (is("fcopy ")) {
    if (hooks.hasInputLine) {
      long long n = readWholeNumber(argument("fcopy "));
      bool used = n >= 1 && n <= MaxFunctions && FunctionTable[n - 1].name[0] != '\0';
      copyToInputLine(line, capacity, used ? FunctionTable[n - 1].definitionText.get() : "");
    }
  } else if (is("quit")) {
    bool saved = saveDataFile("qvn.dat");
    saved = saveSetupFile("qvn.set") && saved;
    if (saved) {
      programEnding = true;
    } else {
      reportMessage(Msg::QuitSaveFailed);
      shellState.inputState = KeepText;
    }
  } else if (is("nosave")) {
    programEnding = true;
  } else if (is("restart")) {
    clearAll();
    call(hooks.deleteFunctionPane);
    call(hooks.deleteVariablePane);
    markBothDirty();
    shellState.paneMode = 3;
  } else if (is("save ")) {
    saveDataFile(argument("save "));
  } else if (is("get ")) {
    loadDataFile(argument("get "));
    afterSettingsLoad();
  } else if (is("saveset ")) {
    saveSetupFile(argument("saveset "));
  } else if (is("getset ")) {
    loadSetupFile(argument("getset "));
    afterSettingsLoad();
  } else if (is("getset")) {
    loadSetupFile("");
    afterSettingsLoad();
  } else if (is("solvedif ")) {
    settings.solvedif = std::strtod(argument("solvedif "), nullptr);
  } else if (is("graphon ")) {
    settings.graphon = clampToInt16(readWholeNumber(argument("graphon ")));
  } else if (is("graphoff ")) {
    settings.graphoff = clampToInt16(readWholeNumber(argument("graphoff ")));
  } else if (is("graph")) {
    if (hooks.runGraph) {
      hooks.runGraph();
      markBothDirty();
    }
  } else if (is("iterations ")) {
    settings.iterations = clampToInt16(readWholeNumber(argument("iterations ")));
  } else if (is("clr")) {
    setColour(text);
  } else {
    return 0;
  }
  holdOptionsInRange(settings);
  return 1;
}
