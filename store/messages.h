// Numbered messages: one table of numbers and texts, and the channel that shows them.
#pragma once
#include <cstdint>

// One entry per message text; messageTable in messages.cpp must stay in step with this enum.
enum class Msg : int {
  HorizontalScroll,
  GraphFunctionNotFound,
  GraphTooManyParams,
  GraphNoFunctions,
  GraphValuesEqual,
  FunctionStillActive,
  FunctionNotFound,
  EraseNotFound,
  EraseStillActive,
  ClearNotFound,
  ClearDependent,
  DemoNotFound,
  IfMissingComma,
  SolveOneVariable,
  CustomArgCount,
  InternalArgCount,
  CustomNotResolved,
  NestingTooDeep,
  EvaluationTooLong,
  SolveInternal,
  SolveInternalHint,
  SolveEstimateError,
  SolveTrialError,
  SolveZeroSlope,
  IterationLimit,
  UnknownSymbol,
  UnbalancedParens,
  ParserFunctionNotFound,
  ReservedName,
  ReplaceFunction,
  TooManyVariables,
  TooManyFormulas,
  EquationMemory,
  TooManyFunctions,
  FunctionFormat,
  UndeclaredParam,
  FunctionMemory,
  EqualSignPlacement,
  Status,
  SetupSaveOpen,
  DataSaveOpen,
  DataWriteFailed,
  SetupWriteFailed,
  SetupTooShort,
  SetupLoadOpen,
  NotSetupFile,
  SetupOldVersion,
  DataNotFound,
  DataDamaged,
  NotDataFile,
  DataOldVersion,
  ReadInputMemory,
  ReadOutputMemory,
  ReadEquationMemory,
  ReadFunctionTokensMemory,
  ReadFunctionMemory,
  OutputMemory,
  HelpNotFound,
  DerivativeNotFound,
  ReportWriteFailed,
  DerFunctionNotFound,
  DerOneVariable,
  IntgFunctionNotFound,
  IntgOneVariable,
  IntgFailed,
  QuitSaveFailed,
  WorkBudgetSpent,
  WorkInterrupted,
  Count
};

struct MessageEntry {
  int16_t number;
  const char* text;  // a printf format; only the program's own constant texts go here
};

// The number and format text of a message.
const MessageEntry& messageEntry(Msg id);

// Receives every message: its number, the formula number shown beside it (currentFormula + 1)
// and the formatted text; returns the key that answered it.
using MessageSink = int (*)(int number, int formulaNumber, const char* text);

// Installs the front end's sink; nullptr restores the default, which writes to stderr and answers "y".
void setMessageSink(MessageSink sink);
// The sink installed now, so that a screen that hides the message line can put it back.
MessageSink messageSink();

// Shows message `id` formatted with the values that its text needs and returns the answering key.
int reportMessage(Msg id, ...);
