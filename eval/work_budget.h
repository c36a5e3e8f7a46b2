// The work one turn may do, counted in evaluation steps, and the keyboard's way to stop it.
#pragma once
#include <cstdint>

// Why the turn's remaining work is being skipped.
enum class WorkStop : uint8_t { None, BudgetSpent, Interrupted };

// Clears the count and the stop; called once at the start of every turn (and by tests).
void beginTurnWork();
// Adds `steps` units of work (a reduction step, a body evaluation, a replayed operation);
// false once the turn's budget is spent or the user asked to stop: the caller then gives up.
bool chargeWork(uint64_t steps);
// The stop in force for the current turn, if any.
WorkStop turnWorkStop();
// Units spent in the current turn so far.
uint64_t turnWorkSpent();
// Sets the budget of every later turn; the default is DefaultTurnWorkBudget.
void setTurnWorkBudget(uint64_t units);
// Installs the front end's check for a stop key; it is called now and then while work is
// charged (never more often than every WorkPollInterval units). nullptr: no check.
void setInterruptPoll(bool (*poll)());

// Units a turn may spend unless set otherwise.
inline constexpr uint64_t DefaultTurnWorkBudget = 400000000;
// Units between two calls of the interrupt check.
inline constexpr uint64_t WorkPollInterval = 4096;
