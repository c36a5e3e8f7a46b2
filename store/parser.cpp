// The input-line parser: tokens, balance, function names, kind of line, then storing it.
#include "store/parser.h"

#include <cstdlib>
#include <cstring>

#include "store/internal_functions.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {

constexpr std::string_view NumberChars = "0123456789.";
constexpr std::string_view NameStartChars = "abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view NameChars = "0123456789abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view OperatorChars = ",%&|!#+-*=/^()[]{}<>";
constexpr double Pi = 3.141592653589793;

bool isIn(std::string_view set, char c) { return c != '\0' && set.find(c) != std::string_view::npos; }

// Value of the longest valid decimal prefix of `text`, as the usual conversion reads it.
double decimalValue(std::string_view text) {
  char buffer[MaxLineLen + 1];
  size_t n = text.size() < MaxLineLen ? text.size() : MaxLineLen;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return std::strtod(buffer, nullptr);
}

Token makeToken(char kind, double value = 0.0) {
  Token t{};
  t.kind = kind;
  t.value = value;
  return t;
}

// Stores the formula line whose tokens are in workTokens; eq is the last "=" position.
void storeFormula(std::string_view line, int n, int eq) {
  if (lastFormula >= MaxFormulas - 1) {
    refuse(KeepText, Msg::TooManyFormulas);
    return;
  }
  int slot = appendFormula();
  Formula& f = FormulaTable[slot];
  int refs = 0;
  for (int j = 0; j < n; ++j) {
    if (workTokens[j].kind != TokenVariable) continue;
    ++refs;
    int v = useVariable(nameOf(workNames[j]));
    if (v < 0) {
      refuse(DropNewFormula, Msg::TooManyVariables);
      return;
    }
    workTokens[j].index = static_cast<int16_t>(v);
  }
  f.targetVariable = -1;
  if (eq == 1 && workTokens[0].kind == TokenVariable) {
    f.targetVariable = workTokens[0].index;
    --refs;
  } else {
    refs = refs == 0 ? ConstantExpression : ExpressionWithVariables;
  }
  f.refCount = static_cast<int16_t>(refs);
  int count = n - eq - 1;
  f.tokenCount = static_cast<int16_t>(count);
  if (count == 0 || !makeHeapText(f.inputText, line) ||
      !makeHeapTokens(f.tokens, workTokens.data() + eq + 1, count)) {
    refuse(DropNewFormula, Msg::EquationMemory);
  }
}

// Stores the definition whose tokens are in workTokens into `replaceSlot` or a free slot.
void storeFunction(std::string_view line, int n, int eq, int replaceSlot) {
  shellState.functionsDirty = 1;
  int slot = replaceSlot >= 0 ? replaceSlot : firstFreeFunction();
  if (slot < 0) {
    refuse(KeepText, Msg::TooManyFunctions);
    return;
  }
  std::array<NameField, MaxParams> params{};
  int paramCount = 0;
  int j = 2;
  while (j < n && workTokens[j].kind == TokenVariable) {
    if (paramCount < MaxParams) params[paramCount] = workNames[j];
    ++paramCount;
    ++j;
    if (j < n && workTokens[j].kind == ',') {
      ++j;
      continue;
    }
    break;
  }
  if (paramCount > MaxParams) {
    refuse(KeepText, Msg::FunctionFormat);
    return;
  }
  bool closed = j < n && workTokens[j].kind == ')';
  if (!closed && !(j + 1 < n && workTokens[j + 1].kind == '=')) {
    refuse(KeepText, Msg::FunctionFormat);
    return;
  }
  for (int k = j + 1; k < n; ++k) {
    if (workTokens[k].kind != TokenVariable) continue;
    int found = -1;
    for (int p = 0; p < paramCount && found < 0; ++p)
      if (nameOf(params[p]) == nameOf(workNames[k])) found = p;
    if (found < 0) {
      refuse(KeepText, Msg::UndeclaredParam, workNames[k].data());
      return;
    }
    workTokens[k].kind = TokenParameter;
    workTokens[k].index = static_cast<int16_t>(found);
  }
  int count = n - eq - 1;
  HeapTokens body;
  HeapText text;
  if (!makeHeapTokens(body, workTokens.data() + eq + 1, count) || !makeHeapText(text, line)) {
    refuse(KeepText, Msg::FunctionMemory);
    return;
  }
  CustomFunction& f = FunctionTable[slot];
  if (replaceSlot >= 0)
    releaseFunction(f);
  else
    ++functionCount;
  f.name = workNames[0];
  f.params = params;
  f.paramCount = static_cast<int16_t>(paramCount);
  f.tokenCount = static_cast<int16_t>(count);
  f.tokens = std::move(body);
  f.definitionText = std::move(text);
  noteFunctionChanged(slot);
  shellState.inputState = NoRecalc;
}

// The kind of the first '(' or '!' that stands straight after a number or a ')', or 0. Such a
// token joins two values with no operator between them (2(3), PI(2), (1)(2), 2!3, 3!), which
// no rule of the evaluator reduces: the line could never be worked out.
char valueWithoutOperator(int n) {
  for (int i = 1; i < n; ++i) {
    char kind = workTokens[i].kind;
    char before = workTokens[i - 1].kind;
    if ((kind == '(' || kind == '!') && (before == TokenNumber || before == ')')) return kind;
  }
  return 0;
}

// The end of the number that begins at `i`: its digits and points, then an exponent.
size_t numberEnd(std::string_view line, size_t i) {
  while (i < line.size() && isIn(NumberChars, line[i])) ++i;
  if (i < line.size() && (line[i] == 'E' || line[i] == 'e')) {
    ++i;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
    while (i < line.size() && isIn(NumberChars, line[i])) ++i;
  }
  return i;
}

// Reads the name that begins at `i` as token `n`: PI is the number, any other name a
// variable. Returns the position after the name.
size_t takeName(std::string_view line, size_t i, int n) {
  size_t start = i;
  while (i < line.size() && isIn(NameChars, line[i])) ++i;
  setName(workNames[n], line.substr(start, i - start));
  if (nameOf(workNames[n]) == "PI")
    workTokens[n] = makeToken(TokenNumber, Pi);
  else
    workTokens[n] = makeToken(TokenVariable);
  return i;
}

// The kind of the operator at `i` and in `length` the characters it takes: two for ==, !=, >=
// and <=. Square brackets are parentheses.
char operatorKind(std::string_view line, size_t i, size_t& length) {
  char a = line[i];
  char b = i + 1 < line.size() ? line[i + 1] : '\0';
  length = 1;
  if (b == '=' && (a == '=' || a == '!' || a == '>' || a == '<')) {
    length = 2;
    return a == '=' ? TokenEqual : a == '!' ? TokenNotEqual : a == '>' ? TokenGreaterEqual : TokenLessEqual;
  }
  if (a == '[') return '(';
  if (a == ']') return ')';
  return a;
}

// Reads the run of operator characters at `i` as tokens from `n` on while there is room for
// them, counting open parentheses in `depth`. Returns the position after what was read.
size_t takeOperators(std::string_view line, size_t i, int& n, int& depth) {
  while (i < line.size() && isIn(OperatorChars, line[i]) && n < MaxTokens) {
    size_t length = 1;
    char kind = operatorKind(line, i, length);
    i += length;
    if (kind == '(') ++depth;
    if (kind == ')') --depth;
    workTokens[n++] = makeToken(kind);
  }
  return i;
}

}  // namespace

int tokenizeLine(std::string_view line, int& depth) {
  int n = 0;
  size_t i = 0;
  depth = 0;
  while (n < MaxTokens) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size()) {
      if (n == 0) {
        refuse(KeepText, Msg::UnknownSymbol);
        return -1;
      }
      return n;
    }
    char c = line[i];
    if (isIn(NumberChars, c)) {
      size_t start = i;
      i = numberEnd(line, i);
      workTokens[n++] = makeToken(TokenNumber, decimalValue(line.substr(start, i - start)));
    } else if (isIn(NameStartChars, c)) {
      i = takeName(line, i, n++);
    } else if (isIn(OperatorChars, c)) {
      i = takeOperators(line, i, n, depth);
    } else {
      refuse(KeepText, Msg::UnknownSymbol);
      return -1;
    }
  }
  return n;
}

void parseInputLine(std::string_view line) {
  if (line.size() > MaxLineLen) line = line.substr(0, MaxLineLen);
  int depth = 0;
  int n = tokenizeLine(line, depth);
  if (n < 0) return;
  if (depth != 0) {
    refuse(KeepText, Msg::UnbalancedParens);
    return;
  }
  if (char kind = valueWithoutOperator(n); kind != 0) {
    const char text[2] = {kind, '\0'};
    refuse(KeepText, Msg::NoOperatorBefore, text);
    return;
  }
  int eq = -1;
  for (int i = 0; i < n; ++i)
    if (workTokens[i].kind == '=') eq = i;

  int replaceSlot = -1;
  for (int i = 0; i < n - 2; ++i) {
    if (workTokens[i].kind != TokenVariable || workTokens[i + 1].kind != '(') continue;
    workTokens[i].kind = TokenFunction;
    bool head = i == 0 && eq >= 3;
    std::string_view name = nameOf(workNames[i]);
    int k = findFunction(name);
    if (k >= 0) {
      if (!head) {
        workTokens[i].index = static_cast<int16_t>(k);
        continue;
      }
      if (reportMessage(Msg::ReplaceFunction, workNames[i].data()) != 'y') {  // a question
        shellState.inputState = KeepText;
        return;
      }
      replaceSlot = k;
    } else if (int m = findInternalFunction(name); m > 0) {
      if (head) {
        refuse(KeepText, Msg::ReservedName, workNames[i].data());
        return;
      }
      workTokens[i].index = static_cast<int16_t>(-m);
    } else if (!head) {
      refuse(KeepText, Msg::ParserFunctionNotFound, workNames[i].data());
      return;
    }
  }

  if (eq == -1 || eq == 1)
    storeFormula(line, n, eq);
  else if (workTokens[0].kind == TokenFunction && eq > 2)
    storeFunction(line, n, eq, replaceSlot);
  else
    refuse(KeepText, Msg::EqualSignPlacement);
}
