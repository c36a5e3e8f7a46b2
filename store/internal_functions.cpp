// The built-in function rows: number, name, argument hint and argument count.
#include "store/internal_functions.h"

constexpr InternalFunction InternalFunctionTable[InternalFunctionCount] = {
    {InternalLog, "log", "(x)          x>0  base 10", "1"},
    {InternalLn, "ln", "(x)             x>0  base e", "1"},
    {InternalExp, "exp", "(x)", "1"},
    {InternalPmt, "pmt", "(amt,int,# of pmts)", "3"},
    {InternalPv, "pv", "(pmt,int,# of pmts)", "3"},
    {InternalFv, "fv", "(pmt,int,# of pmts)", "3"},
    {InternalSin, "sin", "(x)          x in radians", "1"},
    {InternalAsin, "asin", "(x)                |x|<=1", "1"},
    {InternalCos, "cos", "(x)          x in radians", "1"},
    {InternalAcos, "acos", "(x)                |x|<=1", "1"},
    {InternalTan, "tan", "(x)          x in radians", "1"},
    {InternalAtan, "atan", "(x)", "1"},
    {InternalRad, "rad", "(x)          x in degrees", "1"},
    {InternalDeg, "deg", "(x)           x in radians", "1"},
    {InternalSinh, "sinh", "(x)", "1"},
    {InternalAsinh, "asinh", "(x)", "1"},
    {InternalCosh, "cosh", "(x)", "1"},
    {InternalAcosh, "acosh", "(x)                  x>1", "1"},
    {InternalTanh, "tanh", "(x)", "1"},
    {InternalAtanh, "atanh", "(x)                |x|<1", "1"},
    {InternalSqrt, "sqrt", "(x)                  x>0", "1"},
    {InternalFact, "fact", "(x)                  x>=0", "1"},
    {InternalPerm, "perm", "(n,r)              n,r>0", "2"},
    {InternalComb, "comb", "(n,r)               n,r>0", "2"},
    {InternalErf, "erf", "(x),                 x>=0", "1"},
    {InternalGamma, "gamma", "(x)", "1"},
    {InternalNorm, "norm", "(x,mean,st dev)", "3"},
    {InternalInorm, "inorm", "(p,mn,sd)        0<=p<=1", "3"},
    {InternalChi, "chi", "(x,df),            x,df>0", "2"},
    {InternalIchi, "ichi", "(p,df)            0<=p<=1", "2"},
    {InternalFdis, "fdis", "(x,df1,df2)       x,df>0", "3"},
    {InternalIfdis, "ifdis", "(p,df1,df2)      0<=p<=1", "3"},
    {InternalTdis, "tdis", "(x,df),           x,df>0", "2"},
    {InternalItdis, "itdis", "(p,df),          0<=p<=1", "2"},
    {InternalAbs, "abs", "(x)", "1"},
    {InternalInt, "int", "(x)", "1"},
    {InternalDer, "der", "(fn#,x)", "2"},
    {InternalIntg, "intg", "(fn#,begx,endx)", "3"},
    {InternalIf, "if", "(cond,true,false)", "3"},
};

// A row out of place would make every number after it name the wrong function.
static_assert([] {
  for (int i = 0; i < InternalFunctionCount; ++i)
    if (InternalFunctionTable[i].number != i + 1) return false;
  return true;
}(), "InternalFunctionTable rows must stand in the order of their InternalNumber");

int findInternalFunction(std::string_view name) {
  for (int i = 0; i < InternalFunctionCount; ++i)
    if (name == InternalFunctionTable[i].name) return i + 1;
  return 0;
}
