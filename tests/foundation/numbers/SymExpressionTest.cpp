/*
 * Tests ParseSymExpression and the trees it returns, from single formulas to chains of 200,000
 * operators. Parsing takes the text and a context that answers for names, and yields a
 * CSymExpression handle together with an error flag and a message text. Evaluate then computes the
 * value from the tree, handing the caller's argument to the nodes and reporting failures through a
 * flag. Small node and context classes show how variables are added and when shared nodes are
 * deleted.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "foundation/numbers/SymExpression.h"

namespace {

struct SCase {
  const char* formula;
  double value;           // result of the evaluation
  const char* errorText;  // parse messages, each followed by a line feed
  bool evalError;
};

// The operator ^ groups from the right, so 2^3^2 is 2^9 = 512, and unary minus binds tighter, so
// -2^2 is 4. A divisor of 1e-60 counts as zero. An unknown constant becomes 0 and an unknown
// function returns its argument, so x_1+EXP(1) gives 0 + 1.
const SCase kCases[] = {
    {"1+2*3", 7, "", false},
    {"(1+2)*3", 9, "", false},
    {"2^3^2", 512, "", false},
    {"-2^2", 4, "", false},
    {"2*-3", -6, "", false},
    {"2^-1", 0.5, "", false},
    {"10-4-3", 3, "", false},
    {"12/3/2", 2, "", false},
    {"--3", 3, "", false},
    {" \t1 + 2\t* 3 ", 7, "", false},
    {".5e1", 5, "", false},
    {"12.", 12, "", false},
    {"1.5E-3", 0.0015, "", false},
    {"2e+2", 200, "", false},
    {"0.125", 0.125, "", false},
    {"pi", 3.141592653589793, "", false},
    {"log(exp(2))", 2, "", false},
    {"exp (0)", 1, "", false},
    {"log(0)", 0, "", true},
    {"log(-1)", 0, "", true},
    {"1/0", 0, "", true},
    {"1/1e-60", 0, "", true},
    {"2*log(0)+5", 0, "", true},
    {"1/4", 0.25, "", false},
    {"abc", 0, "Unknown constant: 'abc'\n", false},
    {"abc(2)", 2, "Unknown function: 'abc'\n", false},
    {"Pi", 0, "Unknown constant: 'Pi'\n", false},
    {"e", 0, "Unknown constant: 'e'\n", false},
    {"x_1+EXP(1)", 1, "Unknown constant: 'x_1'\nUnknown function: 'EXP'\n", false},
    {"1+", 0, "Unexpected eof\n", false},
    {"", 0, "Unexpected eof\n", false},
    {"1 2", 0, "Unexpected '2'\n", false},
    {";", 0, "Unexpected ';'\n", false},
    {"1;", 0, "Unexpected ';'\n", false},
    {"+1", 0, "Unexpected '+'\n", false},
    {"(1", 0, "Unexpected eof\n", false},
    {"1)", 0, "Unexpected ')'\n", false},
    {"()", 0, "Unexpected ')'\n", false},
    {"2e", 0, "Unexpected eof\n", false},
    {"2e x", 0, "Unexpected ' '\n", false},
    {"1.2.3", 0, "Unexpected '.'\n", false},
    {"2pi", 0, "Unexpected 'p'\n", false},
    {"1\n", 0, "Unexpected input\n", false},
    {"1\\2", 0, "Unexpected input\n", false},
    {"1+\xE9", 0, "Unexpected input\n", false},
    // Parsing goes on after an unknown name and stops at the syntax error.
    {"abc+", 0, "Unknown constant: 'abc'\nUnexpected eof\n", false},
};

TEST(SymExpression, FormulasGiveTheirValuesAndMessages) {
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.formula);
    CSymExpressionContext context;
    // The flag and the text start with the wrong contents for a valid formula, so the parser has
    // to overwrite both.
    bool error = true;
    CStr errorText(u"stale");
    CSymExpression e = ParseSymExpression(c.formula, context, error, errorText);
    EXPECT_EQ(errorText.ToUtf8(), c.errorText);
    EXPECT_EQ(error, *c.errorText != '\0');
    bool evalError = false;
    double value = e.Evaluate(nullptr, evalError);
    EXPECT_DOUBLE_EQ(value, c.value);
    EXPECT_EQ(evalError, c.evalError);
  }
}

std::string Repeat(const std::string& s, int n) {
  std::string r;
  while (n-- > 0) r += s;
  return r;
}

// Brackets and right-grouped powers keep symbols waiting until the innermost part is read. Each
// 1+2*( leaves five pending, 60 for 12 levels, whereas ten plain brackets still fit.
TEST(SymExpression, DeepNestingOverflowsTheParserStack) {
  CSymExpressionContext context;
  bool error = false;
  CStr errorText;
  std::string shallow = std::string(10, '(') + "1" + std::string(10, ')');
  EXPECT_EQ(ParseSymExpression(shallow.c_str(), context, error, errorText).Evaluate(nullptr, error), 1);
  EXPECT_FALSE(error);

  for (std::string deep : {std::string(40, '(') + "1" + std::string(40, ')'), std::string(100, '-') + "1",
                           Repeat("2^", 30) + "2", Repeat("1+2*(", 12) + "1" + std::string(12, ')')}) {
    SCOPED_TRACE(deep);
    ParseSymExpression(deep.c_str(), context, error, errorText);
    EXPECT_TRUE(error);
    EXPECT_EQ(errorText.ToUtf8(), "Parser stack overflow.\n");
  }
}

// Only nesting is bounded: a flat chain of any length parses, evaluates and is released.
TEST(SymExpression, LongFlatChainsEvaluate) {
  CSymExpressionContext context;
  bool error = false;
  CStr errorText;
  // A walk with one nested call per operator would go 200,000 levels deep here.
  std::string sum = Repeat("1+", 200'000) + "1";
  CSymExpression e = ParseSymExpression(sum.c_str(), context, error, errorText);
  ASSERT_FALSE(error);
  EXPECT_EQ(e.Evaluate(nullptr, error), 200'001);
  EXPECT_FALSE(error);

  // 3*2/3-1 is 1, so the repetitions add 100,000 and the last term brings 100,001.
  std::string mixed = Repeat("3*2/3-1+", 100'000) + "1";
  e = ParseSymExpression(mixed.c_str(), context, error, errorText);
  ASSERT_FALSE(error);
  EXPECT_EQ(e.Evaluate(nullptr, error), 100'001);

  // A failure inside the chain fails the whole, as with a short one.
  std::string failing = "log(0)" + Repeat("+1", 200'000);
  e = ParseSymExpression(failing.c_str(), context, error, errorText);
  EXPECT_EQ(e.Evaluate(nullptr, error), 0);
  EXPECT_TRUE(error);

  // A chain shared by two trees stays whole until the second one goes.
  error = false;
  CSymExpression shared = ParseSymExpression(sum.c_str(), context, error, errorText);
  auto one = CSymExpression::CSymExpressionFromValue(1);
  CSymExpression first(new CSymExpressionImpBinary(shared, CSymExpressionImpBinary::Add, one));
  CSymExpression second(new CSymExpressionImpBinary(shared, CSymExpressionImpBinary::Subtract, one));
  shared = CSymExpression();
  // Releasing first may drop only its own hold on the chain; second still needs it for 200,001 -
  // 1.
  first = CSymExpression();
  EXPECT_EQ(second.Evaluate(nullptr, error), 200'000);
  EXPECT_FALSE(error);
}

// A derived context answers its own names; the evaluation argument reaches every node.
class CArgVariable : public CSymExpressionImp {
 public:
  // The argument must point to a double, since it is read without a null check.
  double Evaluate(void* argument, bool&) const override { return *static_cast<double*>(argument); }
};

// IsConstant and GetConstant must agree on a name. A request for x creates a new node, owned by
// the returned handle; other names, such as pi, go to the base class.
class CVariableContext : public CSymExpressionContext {
 public:
  bool IsConstant(const std::string& name) override { return name == "x" || CSymExpressionContext::IsConstant(name); }
  CSymExpression GetConstant(const std::string& name) override {
    if (name == "x") return CSymExpression(new CArgVariable());
    return CSymExpressionContext::GetConstant(name);
  }
};

TEST(SymExpression, ContextVariablesReadTheEvaluationArgument) {
  CVariableContext context;
  bool error = false;
  CStr errorText;
  CSymExpression e = ParseSymExpression("x^2 + 2*x + pi", context, error, errorText);
  ASSERT_FALSE(error);
  double x = 3;
  // 3^2 + 2*3 = 15, and with -1 below 1 - 2 = -1: the same tree reads x afresh.
  EXPECT_DOUBLE_EQ(e.Evaluate(&x, error), 15 + 3.141592653589793);
  x = -1;
  EXPECT_DOUBLE_EQ(e.Evaluate(&x, error), -1 + 3.141592653589793);
}

// Counts deletions in a variable of the test, which must outlive the node because a reference is
// kept.
class CCountedNode : public CSymExpressionImp {
 public:
  explicit CCountedNode(int& deletions) : m_deletions(deletions) {}
  ~CCountedNode() override { ++m_deletions; }
  double Evaluate(void*, bool&) const override { return 1; }

 private:
  int& m_deletions;
};

TEST(SymExpression, HandlesShareTheNodeUntilTheLastReleases) {
  int deletions = 0;
  {
    CSymExpression a(new CCountedNode(deletions));
    {
      CSymExpression b = a;
      CSymExpression c;
      c = b;
      // A miscount in self-assignment would show later: one hold too few deletes the node early,
      // one too many leaves deletions at 0 after a is replaced.
      c = c;
      CSymExpression tree(new CSymExpressionImpUnary(CSymExpressionImpUnary::Negate, c));
    }
    EXPECT_EQ(deletions, 0);
    a = CSymExpression::CSymExpressionFromValue(2);
    EXPECT_EQ(deletions, 1);
  }
  EXPECT_EQ(deletions, 1);
}

}  // namespace
