// The enable rules that check boxes and radio groups apply to other fields.
#pragma once

#include <memory>

class CHVField;

namespace NHVActionField {

// A rule that decides whether a target field is enabled. Answers: 0 the condition holds (enabled),
// 1 it does not (disabled), 2 the opposite condition holds (disabled), 3 the opposite condition does
// not hold (enabled).
struct SEnableIf {
  virtual ~SEnableIf() = default;
  virtual int Evaluate() const = 0;
};

}  // namespace NHVActionField

// One rule that a field controls: the target, the rule (held weakly) and whether disabling the
// controlling field disables the target.
struct SEnableRuleEntry {
  CHVField* target = nullptr;
  std::weak_ptr<NHVActionField::SEnableIf> rule;
  bool cascade = false;
};
