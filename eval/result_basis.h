// Whether a formula's result still holds: what it was worked out with, against what is there now.
#pragma once

// Records in formula `slot` that its result is being worked out with today's functions and options.
void noteResultBasis(int slot);
// True when formula `slot` has a result that evaluating it now could change: it was never
// worked out in this run, the number format changed, a function it calls (directly, through
// other functions, or through der and intg) changed, or an option that der, intg or a solve
// call in it depends on changed. A result found to hold has its basis brought up to date.
bool resultOutOfDate(int slot);
// True when any formula's result is out of date.
bool anyResultOutOfDate();
