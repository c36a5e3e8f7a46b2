// The message table and reportMessage, which formats a message and hands it to the front end.
#include "store/messages.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

#include "store/state.h"

namespace {

// In the order of enum Msg. Numbers never move; a new message takes a free number.
constexpr std::array<MessageEntry, static_cast<size_t>(Msg::Count)> messageTable = {{
    {Msg::HorizontalScroll, 10, "Press <Esc> to quit horizontal scrolling."},  // F5 scrolling waits for its next key
    {Msg::GraphFunctionNotFound, 12, "Error: Function not found."},  // graph: number names no function
    // graph: function of 0 or 2+ parameters
    {Msg::GraphTooManyParams, 13, "Error: Function <%s> has more than 1 variable."},
    {Msg::GraphNoFunctions, 14, "Error: No functions defined."},  // graph: no good function chosen
    {Msg::GraphValuesEqual, 15, "ERROR: values must be different."},  // graph: equal X range ends
    // graph: range end or width not finite
    {Msg::GraphValuesNotFinite, 16, "ERROR: values and their range must be finite."},
    // graph: the key p wrote the picture
    {Msg::GraphPictureWritten, 17, "Graph written to qvn.png, qvn.svg and qvn.pdf."},
    // fdel: a formula or function calls it
    {Msg::FunctionStillActive, 20, "No action: function '%d' is still active."},
    {Msg::FunctionNotFound, 30, "No action: function '%d' not found."},  // fdel: free slot or bad number
    {Msg::EraseNotFound, 40, "No action: '%s' not found."},  // erase: no such variable
    {Msg::EraseStillActive, 50, "No action: '%s' is still active."},  // erase: a formula mentions it
    {Msg::ClearNotFound, 60, "No action: '%s' not found."},  // clear: no such variable
    {Msg::ClearDependent, 70, "No action: '%s' is a dependent variable."},  // clear: recalculation computes it
    {Msg::DemoNotFound, 75, "Error: Demonstration file not found."},  // demo: script cannot be opened
    // if call without its second comma or ")"
    {Msg::IfMissingComma, 78, "Error: IF function missing comma or parenthesis."},
    // two solve arguments in one call
    {Msg::SolveOneVariable, 80, "Error: function may be solved for only one variable."},
    // custom call with a wrong argument count
    {Msg::CustomArgCount, 90, "Error: Function '%s' requires %d variable(s)."},
    // internal call with a wrong argument count
    {Msg::InternalArgCount, 100, "Error: Function '%s' requires %d variable(s)."},
    // a called body did not reduce
    {Msg::CustomNotResolved, 110, "Evaluation halted: custom function '%s' not resolved."},
    {Msg::NestingTooDeep, 115, "Error: custom functions nested more than %d deep."},  // runaway recursion stopped
    {Msg::EvaluationTooLong, 116, "Error: stopped after %d custom function calls."},  // runaway work stopped
    {Msg::SolveInternal, 120, "Error: cannot solve internal function directly."},  // solve argument in an internal call
    {Msg::SolveInternalHint, 120, "Suggestion: solve a custom function which calls it."},  // second line of 120
    // solve: body failed at the estimate
    {Msg::SolveEstimateError, 130, "Evaluation halted: custom function '%s' error."},
    // solve: body failed at the trial point
    {Msg::SolveTrialError, 140, "Evaluation halted: custom function '%s' error."},
    {Msg::SolveZeroSlope, 145, "Solve halted: no usable slope for '%s'."},  // solve: no usable Newton step
    {Msg::IterationLimit, 150, "Iteration limit reached for '%s'."},  // solve: `iterations` steps made
    {Msg::UnknownSymbol, 160, "Input error: unknown symbol(s)."},  // character that starts no token
    {Msg::UnbalancedParens, 170, "Input error: unbalanced parentheses."},  // "(" and ")" counts differ
    {Msg::NoOperatorBefore, 165, "Input error: '%s' after a number or ')'."},  // 2(3), PI(2), 2!3
    {Msg::ParserFunctionNotFound, 180, "Error: function '%s' not found."},  // call of an unknown function
    {Msg::ReservedName, 184, "Error: function name '%s' is reserved."},  // definition of an internal name
    {Msg::ReplaceFunction, 190, "Function '%s' exists.  Replace (y or n)?"},  // redefinition asks first
    {Msg::TooManyVariables, 200, "Error: maximum number of variables exceeded"},  // variable table full
    {Msg::TooManyFormulas, 205, "Error: maximum number of formulas reached."},  // formula table full
    {Msg::EquationMemory, 210, "Error: out of memory for equation."},  // no memory, or nothing after "="
    {Msg::TooManyFunctions, 220, "Error: maximum number of functions reached."},  // function table full
    {Msg::FunctionFormat, 230, "Input error: function format error."},  // malformed parameter list
    {Msg::UndeclaredParam, 240, "Error: function variable '%s' not declared"},  // body name that is no parameter
    {Msg::FunctionMemory, 250, "Error: out of memory for function."},  // no memory for a definition
    {Msg::EqualSignPlacement, 260, "Input error: equal sign placement."},  // neither formula nor definition
    {Msg::Status, 500, "%s"},  // status display lines
    {Msg::SetupSaveOpen, 510, "Error: '%s' setup file open error"},  // setup save: cannot create
    {Msg::DataSaveOpen, 511, "Error: Data file open error"},  // data save: cannot create
    {Msg::DataWriteFailed, 512, "Not saved: %s"},  // data save: write failed, old file kept
    {Msg::SetupWriteFailed, 513, "Not saved: %s"},  // setup save: write failed, old file kept
    {Msg::SetupTooShort, 514, "Too short: %s"},  // setup load: shorter than 49 bytes
    {Msg::SetupLoadOpen, 515, "Error: '%s' setup file open error"},  // setup load: cannot open
    {Msg::NotSetupFile, 516, "Not a Quorvane PLUS setup file"},  // setup load: wrong magic
    {Msg::SetupOldVersion, 517, "Setup file is an incompatible earlier version."},  // setup load: version below 2.01
    {Msg::DataNotFound, 518, "Error: File '%s' not found."},  // data load: cannot open
    {Msg::DataDamaged, 519, "Damaged: %s"},  // data load: failed check, the file
    {Msg::DataDamagedReason, 519, "Not loaded: %s"},  // second line of 519: what was wrong
    {Msg::NotDataFile, 520, "'%s' not a Quorvane PLUS data file"},  // data load: wrong magic
    {Msg::DataOldVersion, 525, "Data file is an incompatible earlier version."},  // data load: version below 2.01
    {Msg::ReadInputMemory, 530, "Error: out of memory for reading input."},  // data load: inputText
    {Msg::ReadOutputMemory, 535, "Error: out of memory for reading output."},  // data load: resultText
    {Msg::ReadEquationMemory, 540, "Error: out of memory for equation."},  // data load: formula tokens
    {Msg::ReadFunctionTokensMemory, 545, "Error: out of memory for function."},  // data load: function tokens
    {Msg::ReadFunctionMemory, 550, "Error: out of memory for reading function."},  // data load: definitionText
    {Msg::OutputMemory, 555, "Error: out of memory for output."},  // result text allocation
    {Msg::HelpNotFound, 560, "Error: QUORVANX.HLP file not found."},  // help viewer: no help file
    {Msg::DerivativeNotFound, 560, "Error: Derivative not found."},  // der: a body evaluation failed
    {Msg::ReportWriteFailed, 565, "No report: %s"},  // F10: printer file failed
    {Msg::GraphPictureFailed, 566, "Picture not %s: %s"},  // graph picture: not drawn, created or written
    {Msg::DerFunctionNotFound, 570, "Error: Function not found."},  // der: no such function
    {Msg::DerOneVariable, 575, "Error: Differentiate one variable functions only."},  // der: not one parameter
    {Msg::IntgFunctionNotFound, 580, "Error: Function not found"},  // intg: no such function
    {Msg::IntgOneVariable, 585, "Error: Integrate only one variable functions."},  // intg: not one parameter
    {Msg::IntgFailed, 587, "Error: Integrate could not perform calculation."},  // intg: a body evaluation failed
    // quit: the worksheet was not saved
    {Msg::QuitSaveFailed, 595, "Not quitting: save failed; use save NAME or nosave."},
    {Msg::RescueFound, 596, "Rescued: get qvn.dat.rescue; getset qvn.set.rescue"},  // start: a newer rescue file
    {Msg::WorkBudgetSpent, 117, "Work limit of the turn reached; the rest not run."},  // turn budget spent
    // Esc or Ctrl-C during long work
    {Msg::WorkInterrupted, 118, "Stopped by the keyboard; the work was left undone."},
    {Msg::RescueFoundElsewhere, 597, "Rescued in %s"},  // start: a rescue in the state folder
    {Msg::SavedOwnerChanged, 598, "Owner lost: %s"},    // save: the new file is the saver's
    // a pasted line ended with a message: the lines after it were dropped
    {Msg::PasteNotRun, 590, "Paste stopped: %d line(s) not run."},
    // graph picture: the picture module or a drawing library it needs did not load
    {Msg::GraphPictureNoModule, 567, "No picture files, cairo not loaded: %s"},
}};
// Each row names its Msg, so that a row out of place, or missing, stops the build instead of
// giving every message after it the wrong number and text.
static_assert([] {
  for (size_t i = 0; i < messageTable.size(); ++i)
    if (messageTable[i].id != static_cast<Msg>(i) || messageTable[i].number <= 0 || messageTable[i].text == nullptr)
      return false;
  return true;
}(), "messageTable needs one row for every value of Msg, in the order of the enum");

// The numbers that two rows share on purpose: a message shown in two lines (120, 519), and 560,
// which the help viewer and the derivative have in common. Every other number is one message's.
constexpr std::array<int16_t, 3> SharedNumbers = {120, 519, 560};
static_assert([] {
  for (const MessageEntry& e : messageTable) {
    int rows = 0;
    for (const MessageEntry& other : messageTable) rows += other.number == e.number;
    bool shared = std::find(SharedNumbers.begin(), SharedNumbers.end(), e.number) != SharedNumbers.end();
    if (rows != (shared ? 2 : 1)) return false;
  }
  return true;
}(), "a message number belongs to one row, or to the two rows of a deliberately shared number");

// The texts are written by formatMessage, which knows "%s", "%d" and "%%" only.
static_assert([] {
  for (const MessageEntry& e : messageTable)
    for (const char* p = e.text; *p; ++p)
      if (*p == '%') {
        ++p;
        if (*p != 's' && *p != 'd' && *p != '%') return false;
      }
  return true;
}(), "a message text may hold the conversions %s and %d, and %% for a percent sign");

// Writes the message like a batch run does and answers "y".
int defaultSink(int number, int formulaNumber, const char* text) {
  std::fprintf(stderr, "[%03d:%02d] %s\n", number, formulaNumber, text);
  return 'y';
}

MessageSink currentSink = defaultSink;
uint64_t shownCount = 0;

// Part of resetProcessState: messages go to the default sink again.
void resetMessageSink() { currentSink = defaultSink; }
const ProcessStateReset messageSinkReset(resetMessageSink);

}  // namespace

const MessageEntry& messageEntry(Msg id) { return messageTable[static_cast<size_t>(id)]; }

uint64_t messagesShown() { return shownCount; }

void setMessageSink(MessageSink sink) { currentSink = sink ? sink : defaultSink; }

MessageSink messageSink() { return currentSink; }

namespace {
// The values of the message being shown, for the sink that asks while it runs.
MessageValues shownValues;

// Writes message `id` with `args` into `out` (at most `size` - 1 characters and a NUL),
// noting where each "%s" value stands, unless the row's value is a whole line of its own.
void formatMessage(Msg id, va_list args, char* out, size_t size, MessageValues& values) {
  const MessageEntry& entry = messageEntry(id);
  size_t used = 0;
  values.count = 0;
  auto put = [&](char c) {
    if (used + 1 < size) out[used++] = c;
  };
  for (const char* p = entry.text; *p; ++p) {
    if (*p != '%') {
      put(*p);
      continue;
    }
    ++p;
    if (*p == 'd') {
      char number[16];
      std::snprintf(number, sizeof number, "%d", va_arg(args, int));
      for (const char* d = number; *d; ++d) put(*d);
    } else if (*p == 's') {
      const char* value = va_arg(args, const char*);
      size_t begin = used;
      for (; value && *value; ++value) put(*value);
      if (id != Msg::Status && values.count < static_cast<int>(values.spans.size()))
        values.spans[static_cast<size_t>(values.count++)] = {static_cast<int>(begin), static_cast<int>(used)};
    } else {
      put('%');  // "%%"
    }
  }
  out[used] = '\0';
}

// Formats message `id` with `args` and hands it to the sink; returns the answering key.
int showMessage(Msg id, va_list args) {
  const MessageEntry& entry = messageEntry(id);
  char text[512];
  MessageValues values;
  formatMessage(id, args, text, sizeof text, values);
  ++shownCount;
  // A sink may show a message of its own while it waits; the outer one's values come back after it.
  MessageValues outer = shownValues;
  shownValues = values;
  int key = currentSink(entry.number, shellState.currentFormula + 1, text);
  shownValues = outer;
  return key;
}
}  // namespace

const MessageValues& shownMessageValues() { return shownValues; }

int reportMessage(Msg id, ...) {
  va_list args;
  va_start(args, id);
  int key = showMessage(id, args);
  va_end(args);
  return key;
}

int refuse(InputState state, Msg id, ...) {
  va_list args;
  va_start(args, id);
  showMessage(id, args);
  va_end(args);
  shellState.inputState = state;
  return 0;
}

SilentEvaluation::SilentEvaluation(MessageSink sink)
    : previousSink(currentSink), previousState(shellState.inputState) {
  setMessageSink(sink);
}

SilentEvaluation::~SilentEvaluation() {
  currentSink = previousSink;
  shellState.inputState = previousState;
}
