// Shared fixture for the engine tests: a fresh worksheet and a record of every message shown.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/common/commands.h"
#include "shell/common/turn.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

struct ShownMessage {
  int number;
  int formula;
  std::string text;
};

// Messages shown since the fixture started, and the key the next prompt is answered with.
inline std::vector<ShownMessage> shownMessages;
inline int answerKey = 'y';

inline int recordingSink(int number, int formula, const char* text) {
  shownMessages.push_back({number, formula, text});
  return answerKey;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessState();
    shownMessages.clear();
    answerKey = 'y';
    setMessageSink(recordingSink);
  }
  void TearDown() override { resetProcessState(); }
  // Runs `lines` as batch turns, one each.
  static void enter(std::initializer_list<const char*> lines) {
    for (const char* l : lines) runBatchTurn(l);
  }
  // The value of variable `name`; fails the test when it is missing or unknown.
  static double valueOf(const char* name) {
    int slot = findVariable(name);
    EXPECT_GE(slot, 0) << name;
    if (slot < 0) return 0.0;
    EXPECT_TRUE(VariableTable[slot].known) << name;
    return VariableTable[slot].value;
  }
  static bool isKnown(const char* name) {
    int slot = findVariable(name);
    return slot >= 0 && VariableTable[slot].known;
  }
  static std::string resultOf(int formula) {
    const Formula& f = FormulaTable[formula];
    return f.resultText ? f.resultText.get() : "(none)";
  }
  static std::vector<int> messageNumbers() {
    std::vector<int> n;
    for (auto& m : shownMessages) n.push_back(m.number);
    return n;
  }
};
