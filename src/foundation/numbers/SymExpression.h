// The formula language: a formula text is parsed once into a reference-counted expression tree,
// names resolved through a context, and then evaluated as often as needed.
//
//   formula    := expression end
//   expression := term { ("+" | "-") term }
//   term       := power { ("*" | "/") power }
//   power      := factor [ "^" power ]                        (right-associative)
//   factor     := number | name | name "(" expression ")" | "(" expression ")" | "-" factor
#pragma once

#include <atomic>
#include <string>

#include "foundation/text/Str.h"

// A node of an expression tree. The reference count starts at 1 (the creator's reference).
class CSymExpressionImp {
 public:
  CSymExpressionImp() = default;
  CSymExpressionImp(const CSymExpressionImp&) = delete;
  CSymExpressionImp& operator=(const CSymExpressionImp&) = delete;

  // The argument is handed unchanged to every node; variable nodes read their data through it.
  // Sets the error flag on failure (and then answers 0); a set flag is never cleared.
  virtual double Evaluate(void* argument, bool& error) const = 0;
  virtual ~CSymExpressionImp() = default;

  void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
  void Release() {
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

 protected:
  // Whether the creator's or one handle's reference is the only one.
  bool IsSoleReference() const { return m_refCount.load(std::memory_order_acquire) == 1; }

 private:
  std::atomic<int> m_refCount{1};
};

// A handle holding one counted reference to a node. An empty handle evaluates as 0.
class CSymExpression {
 public:
  CSymExpression() = default;
  // Takes over the creator's reference of a newly made node.
  explicit CSymExpression(CSymExpressionImp* adopted) : m_imp(adopted) {}
  CSymExpression(const CSymExpression& other) : m_imp(other.m_imp) {
    if (m_imp) m_imp->AddRef();
  }
  CSymExpression(CSymExpression&& other) noexcept : m_imp(other.m_imp) { other.m_imp = nullptr; }
  CSymExpression& operator=(const CSymExpression& other);
  CSymExpression& operator=(CSymExpression&& other) noexcept;
  ~CSymExpression() {
    if (m_imp) m_imp->Release();
  }

  static CSymExpression CSymExpressionFromValue(double value);

  double Evaluate(void* argument, bool& error) const { return m_imp ? m_imp->Evaluate(argument, error) : 0.0; }
  const CSymExpressionImp* GetImp() const { return m_imp; }

 private:
  CSymExpressionImp* m_imp = nullptr;
};

class CSymExpressionImpConst : public CSymExpressionImp {
 public:
  explicit CSymExpressionImpConst(double value) : m_value(value) {}
  double Evaluate(void* argument, bool& error) const override;

 private:
  double m_value;
};

class CSymExpressionImpUnary : public CSymExpressionImp {
 public:
  enum EOperation { Negate = 0, Logarithm = 1, Exponential = 2 };
  CSymExpressionImpUnary(EOperation operation, CSymExpression operand)
      : m_operation(operation), m_operand(std::move(operand)) {}
  double Evaluate(void* argument, bool& error) const override;

 private:
  EOperation m_operation;
  CSymExpression m_operand;
};

class CSymExpressionImpBinary : public CSymExpressionImp {
 public:
  enum EOperation { Multiply = 0, Divide = 1, Add = 2, Subtract = 3, Power = 4 };
  // A divisor whose magnitude is at most this fails the evaluation.
  static constexpr double kSmallestDivisor = 2e-52;
  CSymExpressionImpBinary(CSymExpression left, EOperation operation, CSymExpression right)
      : m_left(std::move(left)), m_operation(operation), m_right(std::move(right)) {}
  // A chain of left operands ("1+1+...+1" has one per term) is evaluated and released in a loop,
  // so its length does not use up the stack.
  double Evaluate(void* argument, bool& error) const override;
  ~CSymExpressionImpBinary() override;

 private:
  // The operation over the left operand's value and the right operand.
  double Apply(double left, void* argument, bool& error) const;

  CSymExpression m_left;
  EOperation m_operation;
  CSymExpression m_right;
};

// Resolves names while parsing. The base context knows the constant "pi" and the functions "exp"
// and "log"; derived contexts add constants and variables. Names compare case-sensitively.
class CSymExpressionContext {
 public:
  virtual ~CSymExpressionContext() = default;
  virtual bool IsConstant(const std::string& name);
  // The constant's node; a constant 0 for an unknown name.
  virtual CSymExpression GetConstant(const std::string& name);
  virtual bool IsFunction(const std::string& name);
  // The call's node over the argument; a constant 0 for an unknown name.
  virtual CSymExpression CallFunction(const std::string& name, const CSymExpression& argument);
};

// Parses a narrow (ANSI) formula text. The error flag and text are cleared first; every message is
// appended to the text as one line and sets the flag. Unknown names are reported and parsing goes
// on (an unknown constant stands for 0, an unknown function for its argument); a syntax error stops
// the parse and the result is then the constant 0.
CSymExpression ParseSymExpression(const char* text, CSymExpressionContext& context, bool& error, CStr& errorText);
