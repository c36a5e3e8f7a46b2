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
    {10, "Press <Esc> to quit horizontal scrolling."},          // F5 scrolling waits for its next key
    {12, "Error: Function not found."},                          // graph: number names no function
    {13, "Error: Function <%s> must have 1 variable."},         // graph: function of 0 or 2+ parameters
    {14, "Error: No functions defined."},                        // graph: no good function chosen
    {15, "ERROR: values must be different."},                    // graph: equal X range ends
    {16, "ERROR: values and their range must be finite."},       // graph: range end or width not finite
    {17, "Graph written to qvn.png, qvn.svg and qvn.pdf."},      // graph: the key p wrote the picture
    {20, "No action: function '%d' is still active."},           // fdel: a formula or function calls it
    {30, "No action: function '%d' not found."},                 // fdel: free slot or bad number
    {40, "No action: '%s' not found."},                          // erase: no such variable
    {50, "No action: '%s' is still active."},                    // erase: a formula mentions it
    {60, "No action: '%s' not found."},                          // clear: no such variable
    {70, "No action: '%s' is a dependent variable."},            // clear: recalculation computes it
    {75, "Error: Demonstration file not found."},                // demo: script cannot be opened
    {78, "Error: IF function missing comma or parenthesis."},    // if call without its second comma or ")"
    {80, "Error: solve a function for one variable only."},     // two solve arguments in one call
    {90, "Error: Function '%s' takes %d variable(s)."},          // custom call with a wrong argument count
    {100, "Error: Function '%s' takes %d variable(s)."},         // internal call with a wrong argument count
    {110, "Halted: custom function '%s' not resolved."},      // a called body did not reduce
    {115, "Error: custom functions nested more than %d deep."},  // runaway recursion stopped
    {116, "Error: stopped after %d custom function calls."},    // runaway work stopped
    {120, "Error: cannot solve internal function directly."},    // solve argument in an internal call
    {120, "Suggestion: solve a custom function which calls it."},  // second line of 120
    {130, "Halted: custom function '%s' error."},             // solve: body failed at the estimate
    {140, "Halted: custom function '%s' error."},             // solve: body failed at the trial point
    {145, "Solve halted: no usable slope for '%s'."},          // solve: no usable Newton step
    {150, "Iteration limit reached for '%s'."},                  // solve: `iterations` steps made
    {160, "Input error: unknown symbol(s)."},                    // character that starts no token
    {170, "Input error: unbalanced parentheses."},               // "(" and ")" counts differ
    {180, "Error: function '%s' not found."},                    // call of an unknown function
    {184, "Error: function name '%s' is reserved."},             // definition of an internal name
    {190, "Function '%s' exists.  Replace (y or n)?"},          // redefinition asks first
    {200, "Error: maximum number of variables exceeded"},        // variable table full
    {205, "Error: maximum number of formulas reached."},         // formula table full
    {210, "Error: out of memory for equation."},                 // no memory, or nothing after "="
    {220, "Error: maximum number of functions reached."},        // function table full
    {230, "Input error: function format error."},                // malformed parameter list
    {240, "Error: function variable '%s' not declared"},         // body name that is no parameter
    {250, "Error: out of memory for function."},                 // no memory for a definition
    {260, "Input error: equal sign placement."},                 // neither formula nor definition
    {500, "%s"},                                                 // status display lines
    {510, "Can't save %s"},                                      // setup save: cannot create
    {511, "Error: Data file open error"},                        // data save: cannot create
    {512, "Not saved: %s"},                                      // data save: write failed, old file kept
    {513, "Not saved: %s"},                                      // setup save: write failed, old file kept
    {514, "Too short: %s"},                                      // setup load: shorter than 49 bytes
    {515, "Can't open %s"},                                      // setup load: cannot open
    {516, "Not a Quorvane PLUS setup file"},                     // setup load: wrong magic
    {517, "Setup file is an incompatible earlier version."},     // setup load: version below 2.01
    {518, "Not found: %s"},                                      // data load: cannot open
    {519, "Damaged: %s"},                                        // data load: failed check, the file
    {519, "Not loaded: %s"},                                     // second line of 519: what was wrong
    {520, "Not data: %s"},                                       // data load: wrong magic
    {525, "Data file is an incompatible earlier version."},      // data load: version below 2.01
    {530, "Error: out of memory for reading input."},            // data load: inputText
    {535, "Error: out of memory for reading output."},           // data load: resultText
    {540, "Error: out of memory for equation."},                 // data load: formula tokens
    {545, "Error: out of memory for function."},                 // data load: function tokens
    {550, "Error: out of memory for reading function."},         // data load: definitionText
    {555, "Error: out of memory for output."},                   // result text allocation
    {560, "Error: QUORVANX.HLP file not found."},                // help viewer: no help file
    {560, "Error: Derivative not found."},                       // der: a body evaluation failed
    {565, "No report: %s"},                                      // F10: printer file failed
    {566, "Picture not %s: %s"},                                 // graph picture: not drawn, created or written
    {570, "Error: Function not found."},                         // der: no such function
    {575, "Error: Differentiate one variable functions only."},  // der: not one parameter
    {580, "Error: Function not found"},                          // intg: no such function
    {585, "Error: Integrate only one variable functions."},      // intg: not one parameter
    {587, "Error: Integrate could not perform calculation."},    // intg: a body evaluation failed
    {595, "Not quitting: save failed; use save NAME or nosave."},  // quit: the worksheet was not saved
    {596, "Rescued: get qvn.dat.rescue; getset qvn.set.rescue"},  // start: a newer rescue file
    {117, "Work limit of the turn reached; the rest not run."},  // turn budget spent
    {118, "Stopped by the keyboard; the work was left undone."},  // Esc or Ctrl-C during long work
}};
// A value of Msg without its row would get an empty one here: no number and no text.
static_assert(std::all_of(messageTable.begin(), messageTable.end(),
                          [](const MessageEntry& e) { return e.number > 0 && e.text != nullptr; }),
              "messageTable needs one row for every value of Msg, in the order of the enum");

// Writes the message like a batch run does and answers "y".
int defaultSink(int number, int formulaNumber, const char* text) {
  std::fprintf(stderr, "[%03d:%02d] %s\n", number, formulaNumber, text);
  return 'y';
}

MessageSink currentSink = defaultSink;

// Part of resetProcessState: messages go to the default sink again.
void resetMessageSink() { currentSink = defaultSink; }
const ProcessStateReset messageSinkReset(resetMessageSink);

}  // namespace

const MessageEntry& messageEntry(Msg id) { return messageTable[static_cast<size_t>(id)]; }

void setMessageSink(MessageSink sink) { currentSink = sink ? sink : defaultSink; }

MessageSink messageSink() { return currentSink; }

namespace {
// Formats message `id` with `args` and hands it to the sink; returns the answering key.
int showMessage(Msg id, va_list args) {
  const MessageEntry& entry = messageEntry(id);
  char text[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::vsnprintf(text, sizeof text, entry.text, args);
#pragma GCC diagnostic pop
  return currentSink(entry.number, shellState.currentFormula + 1, text);
}
}  // namespace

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
