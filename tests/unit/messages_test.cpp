// The message channel: refusals that set the input state, and silent evaluations.
#include <iterator>

#include "eval/evaluator.h"
#include "store/messages.h"
#include "test_support.h"

namespace {

// Exercises the message channel from four sides: a refusal that reports and sets the input state,
// an evaluation run under a guard that swaps the sink, the table of numbers and texts, and the
// positions of inserted values. Messages reach a sink, a plain function given number, formula and
// text; shownMessages collects what the usual test sink hears. Two tests put their own sink in
// place, one through a guard and one directly, and these sinks leave their findings in variables
// at file level.
class MessagesTest : public EngineTest {};

// Stands at file level because a sink has no argument through which a test could pass its own
// counter. It outlives a test, so it is zeroed just before the guard is made.
int quietCalls = 0;
// The arguments stay unnamed since the test needs just the number of calls; the texts themselves
// must not reach shownMessages.
int countQuietly(int, int, const char*) {
  ++quietCalls;
  return 'n';
}

TEST_F(MessagesTest, RefuseShowsTheFormattedMessageThenSetsTheGivenState) {
  struct Case {
    InputState state;
    Msg id;
  };
  // Both cases use the same message with different states, so the state found afterwards must come
  // from the argument and not from the message.
  for (Case c : {Case{KeepText, Msg::ParserFunctionNotFound}, Case{DropNewFormula, Msg::ParserFunctionNotFound}}) {
    shownMessages.clear();
    // Starting from Normal, which neither case asks for, shows that refuse itself made the change.
    shellState.inputState = Normal;
    // currentFormula counts from 0 while a message names lines from 1, so 4 here must be reported
    // as formula 5 below.
    shellState.currentFormula = 4;
    EXPECT_EQ(refuse(c.state, c.id, "wobble"), 0) << "the failure result for `return refuse(...)`";
    EXPECT_EQ(shellState.inputState, c.state);
    // An ASSERT, because the next lines index element 0 and would read past an empty vector if
    // nothing had been shown.
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].number, 180);
    EXPECT_EQ(shownMessages[0].formula, 5);
    EXPECT_EQ(shownMessages[0].text, "Error: function 'wobble' not found.");
  }
}

TEST_F(MessagesTest, ASilentEvaluationHidesItsMessagesAndPutsBackSinkAndState) {
  // The definition is accepted although sqrt gets two arguments; the count is checked when the
  // body is evaluated, which makes this a handy way to fail inside the guard.
  enter({"f(x) = sqrt(x, x)"});  // its evaluation stops early, which would keep the text
  int slot = findFunction("f");
  ASSERT_GE(slot, 0);
  // Drops whatever entering the definition may have shown, so that the empty check after the guard
  // speaks for the evaluation alone.
  shownMessages.clear();
  // A state other than the KeepText which the failing evaluation sets. With KeepText here, a guard
  // that forgot to restore the state would still pass.
  shellState.inputState = KeepTextAtEnd;
  quietCalls = 0;
  {
    // The guard's lifetime is the inner block: the checks inside see the evaluation's own effects,
    // and those after the closing brace see what its destructor put back.
    SilentEvaluation silent(countQuietly);
    // Sized for the largest parameter list; x takes the 2 and the remaining elements are zero.
    double values[MaxParams] = {2};
    double y = 0;
    EXPECT_FALSE(evaluateFunctionBody(slot, values, y));
    EXPECT_EQ(quietCalls, 1) << "the early stop reports, but only to the guard's sink";
    // The guard does not stop the state from changing while it lives. The evaluation still moves
    // it to KeepText, and the old state returns when the block ends.
    EXPECT_EQ(shellState.inputState, KeepText);
  }
  EXPECT_TRUE(shownMessages.empty());
  EXPECT_EQ(shellState.inputState, KeepTextAtEnd);
  // The sink in place before the guard, not the default one, hears the next message.
  reportMessage(Msg::GraphNoFunctions);
  // A list of exactly one number proves two things: the usual recording sink is back, and the
  // message from the guarded evaluation was not delivered late.
  EXPECT_EQ(messageNumbers(), std::vector<int>{14});
}

// Every message's number and exact text. Scripts read qvn-batch's messages, so a text is
// changed only together with this table, never to make it fit a screen.
TEST_F(MessagesTest, EveryMessageHasItsNumberAndExactText) {
  // The id is the key of a row, since a number may serve two messages: 120, 519 and 560 each stand
  // in two rows.
  struct Row {
    Msg id;
    int number;
    const char* text;
  };
  // Texts are the raw format strings, with %s and %d still in them. The order of rows is free
  // because each is looked up by its id.
  const Row rows[] = {
      {Msg::HorizontalScroll, 10, "Press <Esc> to quit horizontal scrolling."},
      {Msg::GraphFunctionNotFound, 12, "Error: Function not found."},
      {Msg::GraphTooManyParams, 13, "Error: Function <%s> has more than 1 variable."},
      {Msg::GraphNoFunctions, 14, "Error: No functions defined."},
      {Msg::GraphValuesEqual, 15, "ERROR: values must be different."},
      {Msg::GraphValuesNotFinite, 16, "ERROR: values and their range must be finite."},
      {Msg::GraphPictureWritten, 17, "Graph written to qvn.png, qvn.svg and qvn.pdf."},
      {Msg::FunctionStillActive, 20, "No action: function '%d' is still active."},
      {Msg::FunctionNotFound, 30, "No action: function '%d' not found."},
      {Msg::EraseNotFound, 40, "No action: '%s' not found."},
      {Msg::EraseStillActive, 50, "No action: '%s' is still active."},
      {Msg::ClearNotFound, 60, "No action: '%s' not found."},
      {Msg::ClearDependent, 70, "No action: '%s' is a dependent variable."},
      {Msg::DemoNotFound, 75, "Error: Demonstration file not found."},
      {Msg::IfMissingComma, 78, "Error: IF function missing comma or parenthesis."},
      {Msg::SolveOneVariable, 80, "Error: function may be solved for only one variable."},
      {Msg::CustomArgCount, 90, "Error: Function '%s' requires %d variable(s)."},
      {Msg::InternalArgCount, 100, "Error: Function '%s' requires %d variable(s)."},
      {Msg::CustomNotResolved, 110, "Evaluation halted: custom function '%s' not resolved."},
      {Msg::NestingTooDeep, 115, "Error: custom functions nested more than %d deep."},
      {Msg::EvaluationTooLong, 116, "Error: stopped after %d custom function calls."},
      {Msg::SolveInternal, 120, "Error: cannot solve internal function directly."},
      {Msg::SolveInternalHint, 120, "Suggestion: solve a custom function which calls it."},
      {Msg::SolveEstimateError, 130, "Evaluation halted: custom function '%s' error."},
      {Msg::SolveTrialError, 140, "Evaluation halted: custom function '%s' error."},
      {Msg::SolveZeroSlope, 145, "Solve halted: no usable slope for '%s'."},
      {Msg::IterationLimit, 150, "Iteration limit reached for '%s'."},
      {Msg::UnknownSymbol, 160, "Input error: unknown symbol(s)."},
      {Msg::UnbalancedParens, 170, "Input error: unbalanced parentheses."},
      {Msg::NoOperatorBefore, 165, "Input error: '%s' after a number or ')'."},
      {Msg::ParserFunctionNotFound, 180, "Error: function '%s' not found."},
      {Msg::ReservedName, 184, "Error: function name '%s' is reserved."},
      {Msg::ReplaceFunction, 190, "Function '%s' exists.  Replace (y or n)?"},
      {Msg::TooManyVariables, 200, "Error: maximum number of variables exceeded"},
      {Msg::TooManyFormulas, 205, "Error: maximum number of formulas reached."},
      {Msg::EquationMemory, 210, "Error: out of memory for equation."},
      {Msg::TooManyFunctions, 220, "Error: maximum number of functions reached."},
      {Msg::FunctionFormat, 230, "Input error: function format error."},
      {Msg::UndeclaredParam, 240, "Error: function variable '%s' not declared"},
      {Msg::FunctionMemory, 250, "Error: out of memory for function."},
      {Msg::EqualSignPlacement, 260, "Input error: equal sign placement."},
      {Msg::Status, 500, "%s"},
      {Msg::SetupSaveOpen, 510, "Error: '%s' setup file open error"},
      {Msg::DataSaveOpen, 511, "Error: Data file open error"},
      {Msg::DataWriteFailed, 512, "Not saved: %s"},
      {Msg::SetupWriteFailed, 513, "Not saved: %s"},
      {Msg::SetupTooShort, 514, "Too short: %s"},
      {Msg::SetupLoadOpen, 515, "Error: '%s' setup file open error"},
      {Msg::NotSetupFile, 516, "Not a Quorvane PLUS setup file"},
      {Msg::SetupOldVersion, 517, "Setup file is an incompatible earlier version."},
      {Msg::DataNotFound, 518, "Error: File '%s' not found."},
      {Msg::DataDamaged, 519, "Damaged: %s"},
      {Msg::DataDamagedReason, 519, "Not loaded: %s"},
      {Msg::NotDataFile, 520, "'%s' not a Quorvane PLUS data file"},
      {Msg::DataOldVersion, 525, "Data file is an incompatible earlier version."},
      {Msg::ReadInputMemory, 530, "Error: out of memory for reading input."},
      {Msg::ReadOutputMemory, 535, "Error: out of memory for reading output."},
      {Msg::ReadEquationMemory, 540, "Error: out of memory for equation."},
      {Msg::ReadFunctionTokensMemory, 545, "Error: out of memory for function."},
      {Msg::ReadFunctionMemory, 550, "Error: out of memory for reading function."},
      {Msg::OutputMemory, 555, "Error: out of memory for output."},
      {Msg::HelpNotFound, 560, "Error: QUORVANX.HLP file not found."},
      {Msg::DerivativeNotFound, 560, "Error: Derivative not found."},
      {Msg::ReportWriteFailed, 565, "No report: %s"},
      {Msg::GraphPictureFailed, 566, "Picture not %s: %s"},
      {Msg::DerFunctionNotFound, 570, "Error: Function not found."},
      {Msg::DerOneVariable, 575, "Error: Differentiate one variable functions only."},
      {Msg::IntgFunctionNotFound, 580, "Error: Function not found"},
      {Msg::IntgOneVariable, 585, "Error: Integrate only one variable functions."},
      {Msg::IntgFailed, 587, "Error: Integrate could not perform calculation."},
      {Msg::QuitSaveFailed, 595, "Not quitting: save failed; use save NAME or nosave."},
      {Msg::RescueFound, 596, "Rescued: get qvn.dat.rescue; getset qvn.set.rescue"},
      {Msg::WorkBudgetSpent, 117, "Work limit of the turn reached; the rest not run."},
      {Msg::WorkInterrupted, 118, "Stopped by the keyboard; the work was left undone."},
      {Msg::RescueFoundElsewhere, 597, "Rescued in %s"},
      {Msg::SavedOwnerChanged, 598, "Owner lost: %s"},
      {Msg::PasteNotRun, 590, "Paste stopped: %d line(s) not run."},
      {Msg::GraphPictureNoModule, 567, "No picture files, cairo not loaded: %s"},
  };
  // Msg::Count has to stay behind the last real id in the enum, as it is taken as the number of
  // messages. Adding an id without a row makes the two sizes differ and ends the test here.
  ASSERT_EQ(std::size(rows), static_cast<size_t>(Msg::Count)) << "a message without its row here";
  for (const Row& r : rows) {
    const MessageEntry& e = messageEntry(r.id);
    // Number and text label each other's failures, so a mismatch in one column can be traced to
    // its row by the other.
    EXPECT_EQ(e.number, r.number) << r.text;
    EXPECT_STREQ(e.text, r.text) << r.number;
  }
}

// Holds a copy taken during the sink call, because the spans are gone once the sink has returned,
// as the last check of the test below shows.
MessageValues valuesSeen;
int keepValues(int, int, const char*) {
  valuesSeen = shownMessageValues();
  return 'y';
}

// While the sink runs it can learn where the names and file names stand in the text, which a
// narrow screen may shorten; the status display's whole lines name none.
TEST_F(MessagesTest, TheSinkLearnsWhereTheValuesStand) {
  setMessageSink(keepValues);
  reportMessage(Msg::GraphPictureFailed, "created", "qvn.png");  // "Picture not created: qvn.png"
  ASSERT_EQ(valuesSeen.count, 2);
  // Offsets count from 0 and end is one past the last character. "Picture not " has 12 characters,
  // so "created" covers 12 up to 19; after ": " the file name runs from 21 up to 28.
  EXPECT_EQ(valuesSeen.spans[0].begin, 12);
  EXPECT_EQ(valuesSeen.spans[0].end, 19);
  EXPECT_EQ(valuesSeen.spans[1].begin, 21);
  EXPECT_EQ(valuesSeen.spans[1].end, 28);
  reportMessage(Msg::CustomArgCount, "sq", 1);  // "Error: Function 'sq' requires 1 variable(s)."
  // Two values were passed but one span is recorded: the name counts, the number put in for %d
  // does not. The span starts at 17, just after the opening quote, and leaves both quotes out.
  ASSERT_EQ(valuesSeen.count, 1);
  EXPECT_EQ(valuesSeen.spans[0].begin, 17);
  EXPECT_EQ(valuesSeen.spans[0].end, 19);
  reportMessage(Msg::Status, "  Graphics video mode (graphon) = 0");
  EXPECT_EQ(valuesSeen.count, 0);
  EXPECT_EQ(shownMessageValues().count, 0) << "outside a sink call no message is being shown";
}

}  // namespace
