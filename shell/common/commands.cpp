// The command words: recognised by their beginning, in table order, case-sensitively.
#include "shell/common/commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "files/datafile.h"
#include "files/setupfile.h"
#include "store/messages.h"
#include "store/parser.h"
#include "store/state.h"
#include "store/tables.h"

bool programEnding = false;

namespace {

ShellHooks hooks;

// Part of resetProcessState: no front end hooks, and the run not ending.
void resetCommands() {
  hooks = ShellHooks{};
  programEnding = false;
}
const ProcessStateReset commandsReset(resetCommands);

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

// The pieces of a list argument, split at the parser's blanks and at commas; piece 0 is the
// command word.
struct Pieces {
  static constexpr int Max = MaxLineLen;
  std::string_view piece[Max];
  int count = 0;
};

void splitPieces(std::string_view line, Pieces& out) {
  size_t i = 0;
  out.count = 0;
  while (i < line.size() && out.count < Pieces::Max) {
    while (i < line.size() && (isBlank(line[i]) || line[i] == ',')) ++i;
    size_t start = i;
    while (i < line.size() && !isBlank(line[i]) && line[i] != ',') ++i;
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
      if (t[i].kind == TokenFunction && t[i].index >= 0 && t[i].index < MaxFunctions)
        FunctionTable[t[i].index].inUse = 1;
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
      // Refused numbers, like the names of erase and clear, leave inputState Normal: the
      // rest of the list is still carried out and the worksheet recalculated.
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
    if (f.targetVariable >= 0 && (!dependentOnly || isDependentAssignment(f.refCount)))
      VariableTable[f.targetVariable].inUse = 1;
    if (dependentOnly) continue;
    for (int j = 0; j < f.tokenCount; ++j)
      if (f.tokens[j].kind == TokenVariable && f.tokens[j].index >= 0) VariableTable[f.tokens[j].index].inUse = 1;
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
  int16_t value = 0;
  if (line.size() >= 10) {
    PieceText rest(line.substr(9));
    value = clampToInt16(readWholeNumber(rest.text));
  }
  for (const ColourOption& c : ColourOptions) {
    if (line.substr(0, 8) == c.word) {
      settings.*c.field = value;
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
  while (isBlank(*s)) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  long long v = 0;
  for (; *s >= '0' && *s <= '9'; ++s)
    if (v < 4000000000LL) v = v * 10 + (*s - '0');
  return negative ? -v : v;
}

namespace {

// What a command's handler is given: the whole line, the size of its buffer, and the text
// that follows the command word.
struct CommandLine {
  char* line;
  size_t capacity;
  const char* argument;
};

struct Command {
  std::string_view word;
  void (*run)(const CommandLine& c);
};

// "copy ": the input text of formula n onto the input line.
void copyFormula(const CommandLine& c) {
  if (!hooks.hasInputLine) return;
  long long n = readWholeNumber(c.argument);
  bool used = n >= 1 && n <= lastFormula + 1;
  copyToInputLine(c.line, c.capacity, used ? FormulaTable[n - 1].inputText.get() : "");
}

// "fcopy ": the definition of function n onto the input line.
void copyFunction(const CommandLine& c) {
  if (!hooks.hasInputLine) return;
  long long n = readWholeNumber(c.argument);
  bool used = n >= 1 && n <= MaxFunctions && FunctionTable[n - 1].name[0] != '\0';
  copyToInputLine(c.line, c.capacity, used ? FunctionTable[n - 1].definitionText.get() : "");
}

// The path that the file name `name` of a command names, in `path`; false, after the
// message, when the front end cannot spell it as a path.
bool pathOfName(const char* name, std::string& path) {
  if (!hooks.pathOfTypedName) {
    path = name;
    return true;
  }
  if (hooks.pathOfTypedName(name, path)) return true;
  refuse(KeepText, Msg::UnknownSymbol);
  return false;
}

// "demo": plays a demonstration script where the front end has a player.
void startDemo(const CommandLine& c) {
  // "demo" alone plays the guided tour, the default script; otherwise the name starts after
  // one blank.
  bool tour = c.argument[0] == '\0';
  const char* name = tour ? "demo.scr" : c.argument + 1;
  int (*start)(const char*) = tour && hooks.startTour ? hooks.startTour : hooks.startDemo;
  if (!start) return;
  std::string path;
  if (!pathOfName(name, path)) return;
  if (!start(path.c_str())) refuse(KeepText, Msg::DemoNotFound);
}

// "save ": the worksheet to the named file.
void saveNamed(const CommandLine& c) {
  std::string path;
  if (pathOfName(c.argument, path)) saveDataFile(path.c_str(), LinkRule::Follow, c.argument);
}

// "get ": the worksheet from the named file.
void getNamed(const CommandLine& c) {
  std::string path;
  if (!pathOfName(c.argument, path)) return;
  loadDataFile(path.c_str(), c.argument);
  afterSettingsLoad();
}

// "saveset ": the options to the named file.
void saveSettingsNamed(const CommandLine& c) {
  std::string path;
  if (pathOfName(c.argument, path)) saveSetupFile(path.c_str(), LinkRule::Follow, c.argument);
}

// "getset ": the options from the named file.
void getSettingsNamed(const CommandLine& c) {
  std::string path;
  if (!pathOfName(c.argument, path)) return;
  loadSetupFile(path.c_str(), c.argument);
  afterSettingsLoad();
}

// "quit": saves both files, and ends the run only when both were written.
void quit(const CommandLine&) {
  bool saved = saveDataFile("qvn.dat");
  saved = saveSetupFile("qvn.set") && saved;
  if (saved)
    programEnding = true;
  else
    refuse(KeepText, Msg::QuitSaveFailed);
}

// "restart": an empty worksheet with both side panes.
void restart(const CommandLine&) {
  clearAll();
  call(hooks.deleteFunctionPane);
  call(hooks.deleteVariablePane);
  markBothDirty();
  shellState.paneMode = PaneBoth;
}

// "graph": the front end's graph dialog and plot.
void runGraph(const CommandLine&) {
  if (!hooks.runGraph) return;
  hooks.runGraph();
  markBothDirty();
}

// The command words in the order they are tried; the first whose text begins the line wins.
// A word that begins another must come after it: "getset " before "getset", and "graphon "
// and "graphoff " before "graph", or the shorter word would take their lines.
constexpr Command Commands[] = {
    {"del ", [](const CommandLine& c) { deleteFormulas(c.line); }},
    {"fdel ", [](const CommandLine& c) { deleteFunctions(c.line); }},
    {"erase", [](const CommandLine& c) { eraseVariables(c.line); }},
    {"clear", [](const CommandLine& c) { clearVariables(c.line); }},
    {"copy ", copyFormula},
    {"demo", startDemo},
    {"fix ",
     [](const CommandLine& c) {
       long long n = readWholeNumber(c.argument);
       settings.decimals = clampToInt16(n > 15 ? 15 : n);
       markBothDirty();
     }},
    {"sci ",
     [](const CommandLine& c) {
       long long n = -readWholeNumber(c.argument);
       settings.decimals = clampToInt16(n < -15 ? -15 : n);
       markBothDirty();
     }},
    {"intgnum ", [](const CommandLine& c) { settings.intgnum = clampToInt16(readWholeNumber(c.argument)); }},  // made even by holdOptionsInRange
    {"fcopy ", copyFunction},
    {"quit", quit},
    {"nosave", [](const CommandLine&) { programEnding = true; }},
    {"restart", restart},
    {"save ", saveNamed},
    {"get ", getNamed},
    {"saveset ", saveSettingsNamed},
    {"getset ", getSettingsNamed},
    {"getset",
     [](const CommandLine&) {
       loadSetupFile("");
       afterSettingsLoad();
     }},
    {"solvedif ", [](const CommandLine& c) { settings.solvedif = std::strtod(c.argument, nullptr); }},
    {"graphon ", [](const CommandLine& c) { settings.graphon = clampToInt16(readWholeNumber(c.argument)); }},
    {"graphoff ", [](const CommandLine& c) { settings.graphoff = clampToInt16(readWholeNumber(c.argument)); }},
    {"graph", runGraph},
    {"iterations ", [](const CommandLine& c) { settings.iterations = clampToInt16(readWholeNumber(c.argument)); }},
    {"clr", [](const CommandLine& c) { setColour(c.line); }},
};

// No word begins a word listed after it: that later word's lines would never reach it.
static_assert([] {
  for (size_t i = 0; i < std::size(Commands); ++i)
    for (size_t j = i + 1; j < std::size(Commands); ++j)
      if (Commands[j].word.substr(0, Commands[i].word.size()) == Commands[i].word) return false;
  return true;
}());

}  // namespace

int commandWordCount() { return static_cast<int>(std::size(Commands)); }

std::string_view commandWord(int i) { return Commands[i].word; }

bool beginsWithCommandWord(const char* text) {
  std::string_view t(text);
  for (const Command& command : Commands)
    if (t.substr(0, command.word.size()) == command.word) return true;
  return false;
}

int runCommand(char* line, size_t capacity) {
  std::string_view text(line);
  for (const Command& command : Commands) {
    if (text.substr(0, command.word.size()) != command.word) continue;
    command.run(CommandLine{line, capacity, line + command.word.size()});
    holdOptionsInRange(settings);
    return 1;
  }
  return 0;
}
