// The message channel: refusals that set the input state, and silent evaluations.
#include "eval/evaluator.h"
#include "store/messages.h"
#include "test_support.h"

namespace {

class MessagesTest : public EngineTest {};

int quietCalls = 0;
int countQuietly(int, int, const char*) {
  ++quietCalls;
  return 'n';
}

TEST_F(MessagesTest, RefuseShowsTheFormattedMessageThenSetsTheGivenState) {
  struct Case {
    InputState state;
    Msg id;
  };
  for (Case c : {Case{KeepText, Msg::ParserFunctionNotFound}, Case{DropNewFormula, Msg::ParserFunctionNotFound}}) {
    shownMessages.clear();
    shellState.inputState = Normal;
    shellState.currentFormula = 4;
    EXPECT_EQ(refuse(c.state, c.id, "wobble"), 0) << "the failure result for `return refuse(...)`";
    EXPECT_EQ(shellState.inputState, c.state);
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].number, 180);
    EXPECT_EQ(shownMessages[0].formula, 5);
    EXPECT_EQ(shownMessages[0].text, "Error: function 'wobble' not found.");
  }
}

TEST_F(MessagesTest, ASilentEvaluationHidesItsMessagesAndPutsBackSinkAndState) {
  enter({"f(x) = sqrt(x, x)"});  // its evaluation stops early, which would keep the text
  int slot = findFunction("f");
  ASSERT_GE(slot, 0);
  shownMessages.clear();
  shellState.inputState = KeepTextAtEnd;
  quietCalls = 0;
  {
    SilentEvaluation silent(countQuietly);
    double values[MaxParams] = {2};
    double y = 0;
    EXPECT_FALSE(evaluateFunctionBody(slot, values, y));
    EXPECT_EQ(quietCalls, 1) << "the early stop reports, but only to the guard's sink";
    EXPECT_EQ(shellState.inputState, KeepText);
  }
  EXPECT_TRUE(shownMessages.empty());
  EXPECT_EQ(shellState.inputState, KeepTextAtEnd);
  // The sink in place before the guard, not the default one, hears the next message.
  reportMessage(Msg::GraphNoFunctions);
  EXPECT_EQ(messageNumbers(), std::vector<int>{14});
}

}  // namespace
