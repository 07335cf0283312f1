// libFuzzer target: arbitrary text as a formula with a variable; a formula that parses is evaluated.
#include <cstdint>
#include <string>

#include "foundation/numbers/SymExpression.h"
#include "FuzzSupport.h"

namespace {

class CVariable : public CSymExpressionImp {
 public:
  // The argument is the address of the double that the evaluation loop below passes in, so callers
  // must hand over a double and nothing else.
  double Evaluate(void* argument, bool&) const override { return *static_cast<const double*>(argument); }
};

class CContext : public CSymExpressionContext {
 public:
  // The name x is claimed before the base class is asked; both overrides must agree on it, since
  // GetConstant supplies the variable for it.
  bool IsConstant(const std::string& name) override { return name == "x" || CSymExpressionContext::IsConstant(name); }
  CSymExpression GetConstant(const std::string& name) override {
    return name == "x" ? CSymExpression(new CVariable()) : CSymExpressionContext::GetConstant(name);
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NFuzz::AddSeed("calls", "exp(-x^2/2)*log(pi+x) - 2^3^2 + .5e1");
  NFuzz::AddSeed("groups", "((1+2)*(3-x))/(x+1e-3)");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CContext context;
  bool error = false;
  CStr errorText;
  CSymExpression e = ParseSymExpression(text.c_str(), context, error, errorText);
  if (error) return 0;
  // Zero reaches divisions by x, -1.5 gives negative operands, and 1e300 overflows a double as
  // soon as it is squared. A failed evaluation is an acceptable outcome, so the flag is not looked
  // at.
  for (double x : {0.0, -1.5, 1e300}) {
    bool failed = false;
    e.Evaluate(&x, failed);
  }
  return 0;
}
