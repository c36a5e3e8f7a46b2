// Numbered messages: one table of numbers and texts, and the channel that shows them.
#pragma once
#include <array>
#include <cstdint>

#include "store/state.h"

// One entry per message text; messageTable in messages.cpp must stay in step with this enum.
enum class Msg : int {
  HorizontalScroll,
  GraphFunctionNotFound,
  GraphTooManyParams,
  GraphNoFunctions,
  GraphValuesEqual,
  GraphValuesNotFinite,
  GraphPictureWritten,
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
  NoOperatorBefore,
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
  DataDamagedReason,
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
  GraphPictureFailed,
  DerFunctionNotFound,
  DerOneVariable,
  IntgFunctionNotFound,
  IntgOneVariable,
  IntgFailed,
  QuitSaveFailed,
  RescueFound,
  WorkBudgetSpent,
  WorkInterrupted,
  RescueFoundElsewhere,
  SavedOwnerChanged,
  PasteNotRun,
  GraphPictureNoModule,
  Count
};

struct MessageEntry {
  Msg id;  // the row's own key, checked against its place in the table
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

// Where the values given for a message's "%s" stand in its formatted text, as [begin, end):
// the names and file names that a narrow message line may shorten in their middle. The status
// display's lines are whole lines, not values, and have none.
struct ValueSpan {
  int begin;
  int end;
};
struct MessageValues {
  std::array<ValueSpan, 2> spans{};
  int count = 0;
};
// The values of the message that the sink is showing now (none outside a sink call).
const MessageValues& shownMessageValues();

// Shows message `id` formatted with the values that its text needs and returns the answering key.
// Messages that leave inputState as it was go out through this call, each with a word on why.
int reportMessage(Msg id, ...);

// How many messages have been shown since the program started: an operation that showed none
// can tell so from two readings.
uint64_t messagesShown();

// Shows message `id` like reportMessage, then sets inputState to `state`. Returns 0, the
// failure result, so that an operation answering 1/0 can end with `return refuse(...)`.
int refuse(InputState state, Msg id, ...);

// While it lives, every message goes to `sink` instead of the front end, and at its end
// inputState is what it was at its start: for evaluations whose failures the caller counts
// itself, where an early stop must neither show nor keep the typed text.
class SilentEvaluation {
 public:
  explicit SilentEvaluation(MessageSink sink);
  ~SilentEvaluation();
  SilentEvaluation(const SilentEvaluation&) = delete;
  SilentEvaluation& operator=(const SilentEvaluation&) = delete;

 private:
  MessageSink previousSink;
  int16_t previousState;
};
