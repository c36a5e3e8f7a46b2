// Loan payment, present value and future value of a series of payments.
#pragma once

// Payment per period that repays `amount` at `rate` per period over `n` payments.
double loanPayment(double amount, double rate, double n);
// Present value of `n` payments of `payment` at `rate` per period.
double presentValue(double payment, double rate, double n);
// Future value of `n` payments of `payment` at `rate` per period.
double futureValue(double payment, double rate, double n);
