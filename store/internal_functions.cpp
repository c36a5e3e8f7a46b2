// The built-in function rows: name, argument hint and argument count.
#include "store/internal_functions.h"

const InternalFunction InternalFunctionTable[InternalFunctionCount] = {
    {"log", "(x)          x>0  base 10", "1"},
    {"ln", "(x)             x>0  base e", "1"},
    {"exp", "(x)", "1"},
    {"pmt", "(amt,int,# of pmts)", "3"},
    {"pv", "(pmt,int,# of pmts)", "3"},
    {"fv", "(pmt,int,# of pmts)", "3"},
    {"sin", "(x)          x in radians", "1"},
    {"asin", "(x)                |x|<=1", "1"},
    {"cos", "(x)          x in radians", "1"},
    {"acos", "(x)                |x|<=1", "1"},
    {"tan", "(x)          x in radians", "1"},
    {"atan", "(x)", "1"},
    {"rad", "(x)          x in degrees", "1"},
    {"deg", "(x)           x in radians", "1"},
    {"sinh", "(x)", "1"},
    {"asinh", "(x)", "1"},
    {"cosh", "(x)", "1"},
    {"acosh", "(x)                  x>1", "1"},
    {"tanh", "(x)", "1"},
    {"atanh", "(x)                |x|<1", "1"},
    {"sqrt", "(x)                  x>0", "1"},
    {"fact", "(x)                  x>=0", "1"},
    {"perm", "(n,r)              n,r>0", "2"},
    {"comb", "(n,r)               n,r>0", "2"},
    {"erf", "(x),                 x>=0", "1"},
    {"gamma", "(x)", "1"},
    {"norm", "(x,mean,st dev)", "3"},
    {"inorm", "(p,mn,sd)        0<=p<=1", "3"},
    {"chi", "(x,df),            x,df>0", "2"},
    {"ichi", "(p,df)            0<=p<=1", "2"},
    {"fdis", "(x,df1,df2)       x,df>0", "3"},
    {"ifdis", "(p,df1,df2)      0<=p<=1", "3"},
    {"tdis", "(x,df),           x,df>0", "2"},
    {"itdis", "(p,df),          0<=p<=1", "2"},
    {"abs", "(x)", "1"},
    {"int", "(x)", "1"},
    {"der", "(fn#,x)", "2"},
    {"intg", "(fn#,begx,endx)", "3"},
    {"if", "(cond,true,false)", "3"},
};

int findInternalFunction(std::string_view name) {
  for (int i = 0; i < InternalFunctionCount; ++i)
    if (name == InternalFunctionTable[i].name) return i + 1;
  return 0;
}
