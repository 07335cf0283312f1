/*
 * Parses an arithmetic expression into a tree of reference-counted nodes and evaluates such trees.
 * CParser holds one token of lookahead and descends from sums through products and powers to
 * factors, asking the context about names. A syntax error ends the parse with the constant 0,
 * while an unknown name leaves a message and parsing goes on. Evaluation reports trouble through
 * the caller's flag, which the code here sets but does not clear, so it must be false at the
 * start.
 */
#include "foundation/numbers/SymExpression.h"

#include <cmath>
#include <utility>
#include <vector>

CSymExpression& CSymExpression::operator=(const CSymExpression& other) {
  // The new node is counted before the old one is released, so assigning an expression to itself,
  // or one of its own parts to it, does not delete the node being assigned.
  if (other.m_imp) other.m_imp->AddRef();
  if (m_imp) m_imp->Release();
  m_imp = other.m_imp;
  return *this;
}

CSymExpression& CSymExpression::operator=(CSymExpression&& other) noexcept {
  if (this != &other) {
    if (m_imp) m_imp->Release();
    // Takes over the reference without touching the count and leaves the source empty.
    m_imp = std::exchange(other.m_imp, nullptr);
  }
  return *this;
}

CSymExpression CSymExpression::CSymExpressionFromValue(double value) {
  return CSymExpression(new CSymExpressionImpConst(value));
}

double CSymExpressionImpConst::Evaluate(void*, bool&) const { return m_value; }

double CSymExpressionImpUnary::Evaluate(void* argument, bool& error) const {
  double x = m_operand.Evaluate(argument, error);
  if (error) return 0.0;
  switch (m_operation) {
    case Negate: return -x;
    case Logarithm:
      // Zero, negative values and NaN all fail this test and count as errors.
      if (x > 0.0) return std::log(x);
      error = true;
      return 0.0;
    case Exponential: return std::exp(x);
  }
  return 0.0;
}

// Walks down the left operands in a loop, since a long sum nests on that side and recursion would
// go as deep as the sum is long. For 1-2-3 the chain holds the outer and the inner subtraction;
// the value starts at 1, becomes -1 and then -4.
double CSymExpressionImpBinary::Evaluate(void* argument, bool& error) const {
  const auto* next = dynamic_cast<const CSymExpressionImpBinary*>(m_left.GetImp());
  if (next == nullptr) return Apply(m_left.Evaluate(argument, error), argument, error);
  std::vector<const CSymExpressionImpBinary*> chain{this};
  for (; next != nullptr; next = dynamic_cast<const CSymExpressionImpBinary*>(next->m_left.GetImp()))
    chain.push_back(next);
  double value = chain.back()->m_left.Evaluate(argument, error);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) value = (*it)->Apply(value, argument, error);
  return value;
}

double CSymExpressionImpBinary::Apply(double a, void* argument, bool& error) const {
  double b = m_right.Evaluate(argument, error);
  // Also catches an error from the left operand, as the flag is shared along the chain.
  if (error) return 0.0;
  switch (m_operation) {
    case Multiply: return a * b;
    case Divide:
      // A divisor too close to zero is an error, the limit itself included.
      if (std::fabs(b) <= kSmallestDivisor) {
        error = true;
        return 0.0;
      }
      return a / b;
    case Add: return a + b;
    case Subtract: return a - b;
    case Power: return std::pow(a, b);
  }
  return 0.0;
}

CSymExpressionImpBinary::~CSymExpressionImpBinary() {
  // Each left operand held by nothing else is emptied of its own left operand before it goes, so its
  // destructor does not descend the chain.
  CSymExpression left = std::move(m_left);
  while (const auto* node = dynamic_cast<const CSymExpressionImpBinary*>(left.GetImp())) {
    // A node shared with another expression must keep its left operand, so the walk stops there
    // and just this reference is dropped.
    if (!node->IsSoleReference()) break;
    // Goes through a separate variable because assigning to left releases the node, and its m_left
    // with it, before the move would read it.
    CSymExpression next = std::move(const_cast<CSymExpressionImpBinary*>(node)->m_left);
    left = std::move(next);
  }
}

bool CSymExpressionContext::IsConstant(const std::string& name) { return name == "pi"; }

CSymExpression CSymExpressionContext::GetConstant(const std::string& name) {
  // Other names answer 0, so callers ask IsConstant first; CallFunction relies on IsFunction in
  // the same way.
  return CSymExpression::CSymExpressionFromValue(name == "pi" ? 3.141592653589793 : 0.0);
}

bool CSymExpressionContext::IsFunction(const std::string& name) { return name == "exp" || name == "log"; }

CSymExpression CSymExpressionContext::CallFunction(const std::string& name, const CSymExpression& argument) {
  if (name == "exp") return CSymExpression(new CSymExpressionImpUnary(CSymExpressionImpUnary::Exponential, argument));
  // The natural logarithm; its argument is checked at evaluation, not here.
  if (name == "log") return CSymExpression(new CSymExpressionImpUnary(CSymExpressionImpUnary::Logarithm, argument));
  return CSymExpression::CSymExpressionFromValue(0.0);
}

namespace {

// BadNumber is a number that broke off, such as "1e"; Invalid is a character that starts no token.
enum class ETok { Number, BadNumber, Name, Plus, Minus, Star, Slash, Caret, Open, Close, End, Invalid };

struct SToken {
  ETok kind = ETok::End;
  const char* start = nullptr;  // first character
  const char* fault = nullptr;  // for a malformed number: the character that broke it
  double value = 0.0;
  std::string name;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Thrown once the message is stored, to leave the whole descent at once; Parse catches it.
struct SStop {};

// Recursive descent over the grammar of the header. The depth arguments count the entries that an
// equivalent shift-reduce parse keeps on its stack (the start state is entry 1); a parse that would
// need more than kStackSize entries stops with the overflow message.
class CParser {
 public:
  static constexpr int kStackSize = 32;

  CParser(const char* text, CSymExpressionContext& context, bool& error, CStr& errorText)
      : m_pos(text), m_context(context), m_error(error), m_errorText(errorText) {}

  CSymExpression Parse() {
    try {
      // Next skips the blanks after a token, so those before the first one are skipped here.
      SkipBlanks();
      Next();
      CSymExpression result = ParseExpression(1);
      // Catches what is left after a complete expression, such as the closing parenthesis in "1)".
      if (m_tok.kind != ETok::End) Unexpected(m_tok, false);
      return result;
    } catch (const SStop&) {
      // Unwinding has released the partly built tree; the caller gets an expression that can still
      // be evaluated.
      return CSymExpression::CSymExpressionFromValue(0.0);
    }
  }

 private:
  void SkipBlanks() {
    while (IsBlank(*m_pos)) ++m_pos;
  }

  // Reads the next token; white space after it is skipped.
  void Next() {
    SToken t;
    t.start = m_pos;
    char c = *m_pos;
    if (c == '\0') {
      // The position does not move at the end of the text, so reading again gives End again.
      t.kind = ETok::End;
    } else if (IsDigit(c) || c == '.') {
      ReadNumber(t);
    } else if (IsNameStart(c)) {
      t.kind = ETok::Name;
      while (IsNameChar(*m_pos)) t.name.push_back(*m_pos++);
    } else {
      ++m_pos;
      switch (c) {
        case '+': t.kind = ETok::Plus; break;
        case '-': t.kind = ETok::Minus; break;
        case '*': t.kind = ETok::Star; break;
        case '/': t.kind = ETok::Slash; break;
        case '^': t.kind = ETok::Caret; break;
        case '(': t.kind = ETok::Open; break;
        case ')': t.kind = ETok::Close; break;
        default: t.kind = ETok::Invalid; break;
      }
    }
    if (t.kind != ETok::BadNumber) SkipBlanks();
    m_tok = std::move(t);
  }

  void ReadNumber(SToken& t) {
    t.kind = ETok::Number;
    double whole = 0.0;
    bool digits = false;
    while (IsDigit(*m_pos)) {
      whole = whole * 10.0 + (*m_pos++ - '0');
      digits = true;
    }
    double fraction = 0.0;
    if (*m_pos == '.') {
      const char* first = ++m_pos;
      while (IsDigit(*m_pos)) ++m_pos;
      // ".5" and "5." are numbers, but a dot without a digit on either side is not.
      if (!digits && m_pos == first) {
        t.kind = ETok::BadNumber;
        t.fault = m_pos;
        return;
      }
      // Works from the last digit back to the first: for .25, 5/10 = 0.5 and then (2 + 0.5)/10 =
      // 0.25.
      for (const char* p = m_pos; p != first;) fraction = ((*--p - '0') + fraction) / 10.0;
    }
    double value = whole + fraction;
    if (*m_pos == 'e' || *m_pos == 'E') {
      ++m_pos;
      bool negative = false;
      if (*m_pos == '+' || *m_pos == '-') negative = *m_pos++ == '-';
      // An "e" right after a number is taken as its exponent, so "2e" is malformed and not 2
      // followed by a name.
      if (!IsDigit(*m_pos)) {
        t.kind = ETok::BadNumber;
        t.fault = m_pos;
        return;
      }
      int exponent = 0;
      while (IsDigit(*m_pos)) {
        // The value stops growing at six digits while the remaining ones are still consumed, so a
        // long exponent cannot overflow the int.
        if (exponent < 100000) exponent = exponent * 10 + (*m_pos - '0');
        ++m_pos;
      }
      value *= std::pow(10.0, negative ? -exponent : exponent);
    }
    t.value = value;
  }

  void Message(const CStr& text) {
    // Messages collect one per line, so two unknown names in a text are both reported.
    m_errorText.Append(text).AppendChar(u'\n');
    m_error = true;
  }

  [[noreturn]] void Stop(const char16_t* text) {
    Message(CStr(text));
    throw SStop();
  }

  // A syntax error at the token: the character shown is the one where the token failed when a
  // number was due there, else the token's first character.
  [[noreturn]] void Unexpected(const SToken& t, bool atFault) {
    // For "1ex" this shows 'x', where the exponent failed. In "2 1e" no number was due after 2, so
    // it shows '1'.
    const char* at = (atFault && t.kind == ETok::BadNumber) ? t.fault : t.start;
    CStr what;
    if (*at == '\0') {
      what = u"eof";
    } else if (*at >= 0x20 && *at < 0x7F && *at != '\\') {
      what.AppendChar(u'\'').AppendChar(static_cast<char16_t>(*at)).AppendChar(u'\'');
    } else {
      // Backslashes, control characters and non-ASCII bytes are not quoted.
      what = u"input";
    }
    Message(CStr(u"Unexpected ") + what);
    throw SStop();
  }

  void Shift(int entries) {
    // Callers check before reading on, so an overflow is reported ahead of a fault in the token
    // after it.
    if (entries > kStackSize) Stop(u"Parser stack overflow.");
  }

  // Whether the token may follow a complete factor.
  static bool FollowsFactor(ETok k) {
    return k == ETok::Plus || k == ETok::Minus || k == ETok::Star || k == ETok::Slash || k == ETok::Caret ||
           k == ETok::Close || k == ETok::End;
  }

  void ExpectFollower() {
    if (!FollowsFactor(m_tok.kind)) Unexpected(m_tok, false);
  }

  CSymExpression ParseExpression(int depth) {
    CSymExpression left = ParseTerm(depth);
    while (m_tok.kind == ETok::Plus || m_tok.kind == ETok::Minus) {
      auto op = m_tok.kind == ETok::Plus ? CSymExpressionImpBinary::Add : CSymExpressionImpBinary::Subtract;
      // The left operand and the operator stay on the stack while the right operand is parsed,
      // hence two entries more.
      Shift(depth + 2);
      Next();
      CSymExpression right = ParseTerm(depth + 2);
      left = CSymExpression(new CSymExpressionImpBinary(std::move(left), op, std::move(right)));
    }
    return left;
  }

  CSymExpression ParseTerm(int depth) {
    CSymExpression left = ParsePower(depth);
    while (m_tok.kind == ETok::Star || m_tok.kind == ETok::Slash) {
      auto op = m_tok.kind == ETok::Star ? CSymExpressionImpBinary::Multiply : CSymExpressionImpBinary::Divide;
      Shift(depth + 2);
      Next();
      CSymExpression right = ParsePower(depth + 2);
      left = CSymExpression(new CSymExpressionImpBinary(std::move(left), op, std::move(right)));
    }
    return left;
  }

  CSymExpression ParsePower(int depth) {
    CSymExpression base = ParseFactor(depth);
    if (m_tok.kind != ETok::Caret) return base;
    Shift(depth + 2);
    Next();
    // Recursion makes powers group from the right: 2^3^2 is 2^9 = 512. A sign belongs to the
    // factor, so -2^2 is (-2)^2 = 4.
    CSymExpression exponent = ParsePower(depth + 2);
    return CSymExpression(
        new CSymExpressionImpBinary(std::move(base), CSymExpressionImpBinary::Power, std::move(exponent)));
  }

  // The parenthesised argument after a name or an opening parenthesis; the current token is "(".
  CSymExpression ParseGroup(int depth) {
    Shift(depth + 1);
    Next();
    CSymExpression inner = ParseExpression(depth + 1);
    if (m_tok.kind != ETok::Close) Unexpected(m_tok, false);
    // Parenthesis, inner expression and closing parenthesis make three entries. A plain number may
    // stand in 29 nested pairs; a 30th gives 33 entries and stops.
    Shift(depth + 3);
    Next();
    ExpectFollower();
    return inner;
  }

  CSymExpression ParseFactor(int depth) {
    switch (m_tok.kind) {
      case ETok::Number: {
        Shift(depth + 1);
        double value = m_tok.value;
        Next();
        ExpectFollower();
        return CSymExpression::CSymExpressionFromValue(value);
      }
      case ETok::Minus: {
        Shift(depth + 1);
        Next();
        // Each sign adds an entry, so 30 signs before a number still fit and 31 do not.
        CSymExpression operand = ParseFactor(depth + 1);
        return CSymExpression(new CSymExpressionImpUnary(CSymExpressionImpUnary::Negate, std::move(operand)));
      }
      case ETok::Open: return ParseGroup(depth);
      case ETok::Name: {
        Shift(depth + 1);
        // Taken out before Next replaces the token.
        std::string name = std::move(m_tok.name);
        Next();
        if (m_tok.kind == ETok::Open) {
          CSymExpression argument = ParseGroup(depth + 1);
          if (m_context.IsFunction(name)) return m_context.CallFunction(name, argument);
          // Comes after the argument is parsed, so an unknown name inside it is reported first.
          // The argument stands in for the call.
          Message(CStr(u"Unknown function: '") + CStr::FromAnsi(name) + CStr(u"'"));
          return argument;
        }
        // Tested before the name is looked up, so a syntax error after an unknown name gives just
        // the syntax message.
        ExpectFollower();
        if (m_context.IsConstant(name)) return m_context.GetConstant(name);
        Message(CStr(u"Unknown constant: '") + CStr::FromAnsi(name) + CStr(u"'"));
        return CSymExpression::CSymExpressionFromValue(0.0);
      }
      default: Unexpected(m_tok, true);
    }
  }

  const char* m_pos;
  SToken m_tok;
  CSymExpressionContext& m_context;
  // Refers to the caller's flag, as m_errorText does to the caller's text, so reports outlive the
  // unwinding.
  bool& m_error;
  CStr& m_errorText;
};

}  // namespace

CSymExpression ParseSymExpression(const char* text, CSymExpressionContext& context, bool& error, CStr& errorText) {
  error = false;
  errorText.Empty();
  // Null is treated as an empty text, which ends in "Unexpected eof".
  if (text == nullptr) text = "";
  return CParser(text, context, error, errorText).Parse();
}
