// The worksheet: formula, function and variable tables, the token record and their limits.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

inline constexpr int MaxFormulas = 200;
inline constexpr int MaxFunctions = 200;
inline constexpr int MaxVariables = 200;
inline constexpr int MaxParams = 10;
inline constexpr int MaxNameLen = 10;
inline constexpr int MaxTokens = 200;
inline constexpr int MaxLineLen = 200;

// A fixed name field: at most 10 characters and a terminating NUL.
using NameField = std::array<char, MaxNameLen + 1>;

// Copies at most MaxNameLen characters of `name` into `field`, NUL-terminated.
void setName(NameField& field, std::string_view name);
// The text of a name field.
inline std::string_view nameOf(const NameField& field) { return std::string_view(field.data()); }

// Token kinds. The byte is written into the data file as it is, so these values never
// change. Every other kind is the character of its operator or mark as typed: + - * / ^ %
// & | # ! < > ( ) , = { }, "[" and "]" being read as "(" and ")".
inline constexpr char TokenNumber = 'n';
inline constexpr char TokenVariable = 'v';
inline constexpr char TokenFunction = 'f';      // a call; index >= 0 custom slot, < 0 internal row
inline constexpr char TokenParameter = 's';     // a parameter in a function body
inline constexpr char TokenError = 'e';         // what a failed step leaves
inline constexpr char TokenEqual = 'E';         // ==
inline constexpr char TokenNotEqual = 'N';      // !=
inline constexpr char TokenGreaterEqual = 'G';  // >=
inline constexpr char TokenLessEqual = 'L';     // <=

// One element of a formula or function body. `index` is used by variable, function and
// parameter tokens, `value` by number tokens; operator tokens carry 0.0.
struct Token {
  double value;
  int16_t index;
  char kind;
};

// A heap text owned by its record; null means no text.
using HeapText = std::unique_ptr<char[]>;
// A heap token array owned by its record; null means no tokens.
using HeapTokens = std::unique_ptr<Token[]>;

// Allocates a copy of `text`; false when no memory could be had.
bool makeHeapText(HeapText& out, std::string_view text);
// Allocates `count` tokens copied from `tokens`; count 0 gives null and succeeds.
bool makeHeapTokens(HeapTokens& out, const Token* tokens, int count);

// What a formula's result was last worked out with: the function revision and the options a
// result can depend on. A result whose basis no longer holds is worked out again.
struct ResultBasis {
  uint8_t known = 0;  // 0: not worked out in this run (new, loaded, or not reached)
  uint32_t functionsRevision = 0;
  int16_t decimals = 0;
  int16_t intgnum = 0;
  int16_t iterations = 0;
  double solvedif = 0.0;
};

// The classes of formula that `Formula::refCount` encodes. An assignment counts the variables
// its right side reads: none makes it a constant assignment, any a dependent one, worked out
// again when they change. A formula that assigns nothing takes one of the negative classes.
inline constexpr int16_t ConstantAssignment = 0;
inline constexpr int16_t ExpressionWithVariables = -1;  // assigns nothing, reads variables
inline constexpr int16_t ConstantExpression = -2;       // assigns nothing, reads none
// Whether a formula of class `refCount` is a dependent assignment.
constexpr bool isDependentAssignment(int16_t refCount) { return refCount > 0; }
// Whether a formula of class `refCount` reads no variable, so that its result stays.
constexpr bool readsNoVariable(int16_t refCount) {
  return refCount == ConstantAssignment || refCount == ConstantExpression;
}

struct Formula {
  HeapTokens tokens;
  int16_t tokenCount = 0;
  int16_t targetVariable = -1;
  int16_t refCount = 0;  // the class of formula: ConstantAssignment and the others above
  uint8_t active = 0;
  HeapText resultText;
  HeapText inputText;
  ResultBasis basis;
  // The number the result text shows when it is one number alone, kept with the text so that
  // a reader who wants the value gets its exact bits rather than the rounded text.
  double resultValue = 0.0;
  uint8_t resultIsNumber = 0;
};

struct CustomFunction {
  HeapTokens tokens;
  int16_t tokenCount = 0;
  int16_t paramCount = 0;
  uint8_t inUse = 0;
  NameField name{};
  std::array<NameField, MaxParams> params{};
  HeapText definitionText;
};

struct Variable {
  uint8_t known = 0;
  uint8_t inUse = 0;
  NameField name{};
  double value = 0.0;
};

extern std::array<Formula, MaxFormulas> FormulaTable;
extern std::array<CustomFunction, MaxFunctions> FunctionTable;
extern std::array<Variable, MaxVariables> VariableTable;
extern int16_t lastFormula;
extern int16_t functionCount;
extern int16_t variableCount;
// Changes whenever a custom function is defined, replaced, deleted or loaded, so that what
// is derived from the bodies can tell it has gone stale.
extern uint32_t functionsRevision;
// The value functionsRevision took when each function slot last changed.
extern std::array<uint32_t, MaxFunctions> functionRevisions;
// Records that function slot `slot` has been defined, replaced, deleted or loaded.
void noteFunctionChanged(int slot);

// The tokens of the line being parsed or the expression being evaluated at top level.
extern std::array<Token, MaxTokens> workTokens;
// Names of the variable and function tokens of the line being parsed, by token position.
extern std::array<NameField, MaxTokens> workNames;

// Empties the worksheet and releases every block it owns.
void clearAll();
// Releases the blocks a formula owns and marks the slot free.
void releaseFormula(Formula& f);
// Releases the blocks a function owns and marks the slot free.
void releaseFunction(CustomFunction& f);
// Slot of the used variable named `name`, or -1.
int findVariable(std::string_view name);
// Slot of variable `name`, created unknown in the first free slot when new; -1 when the table is full.
int useVariable(std::string_view name);
// Slot of the custom function named `name`, or -1.
int findFunction(std::string_view name);
// Lowest free function slot, or -1.
int firstFreeFunction();
// Takes the next formula slot (lastFormula + 1) and marks it active.
int appendFormula();
// Frees slot lastFormula again and releases its blocks.
void dropLastFormula();
