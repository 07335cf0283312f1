/*
 * Watches two numeric fields and marks the one just changed when the pair is out of order. Change
 * events reach CheckMinimum or CheckMaximum, both of which ask Compare for the state and then set
 * or clear the inconsistency mark. An undecided comparison leaves the marks as they are.
 */
#include "gas/editors/MinMaxSubEditor.h"

#include <cmath>
#include <type_traits>

#include "ui/fields/EventServer.h"

namespace {

// Sets a flag for the lifetime of the guard.
class CReentryGuard {
 public:
  explicit CReentryGuard(bool& flag) : m_flag(flag) { m_flag = true; }
  ~CReentryGuard() { m_flag = false; }
  CReentryGuard(const CReentryGuard&) = delete;
  CReentryGuard& operator=(const CReentryGuard&) = delete;

 private:
  bool& m_flag;
};

}  // namespace

template <typename T>
CHVMinMaxSubEditor<T>::CHVMinMaxSubEditor(CHVEditorBase* host, CHVNumericEditField<T>* minimum,
                                          CHVNumericEditField<T>* maximum, T gap)
    : CSubEditor(host), m_minimum(minimum), m_maximum(maximum), m_gap(gap) {
  // Listening to text edits as well as value changes lets the mark follow the typing.
  for (int code : {kEventValueChanged, kEventTextEdited}) {
    if (m_minimum) m_minimum->ChangedEvents().Bind(this, code, &CHVMinMaxSubEditor::CheckMinimum);
    if (m_maximum) m_maximum->ChangedEvents().Bind(this, code, &CHVMinMaxSubEditor::CheckMaximum);
  }
  CheckMinimum(nullptr);
}

template <typename T>
CHVMinMaxSubEditor<T>::~CHVMinMaxSubEditor() {
  // The fields belong to the host, so the bindings must go before this object does; the codes have
  // to match those bound in the constructor.
  for (int code : {kEventValueChanged, kEventTextEdited}) {
    if (m_minimum) m_minimum->ChangedEvents().RemoveBindings(this, code);
    if (m_maximum) m_maximum->ChangedEvents().RemoveBindings(this, code);
  }
}

template <typename T>
typename CHVMinMaxSubEditor<T>::EOrder CHVMinMaxSubEditor<T>::Compare() const {
  // Unknown for a missing field also means the checks below dereference the pointers only when
  // both exist.
  if (!m_minimum || !m_maximum) return EOrder::Unknown;
  T low{};
  T high{};
  if (!CurrentValue(*m_minimum, low) || !CurrentValue(*m_maximum, high)) return EOrder::Unknown;
  // Equality is in order: with a gap of 0.5 a minimum of 1 allows a maximum of 1.5 but not 1.4.
  return low + m_gap > high ? EOrder::OutOfOrder : EOrder::InOrder;
}

template <typename T>
bool CHVMinMaxSubEditor<T>::CurrentValue(CHVNumericEditField<T>& field, T& value) {
  if (!field.HasWindow()) {
    value = field.GetBoundValue();
  } else {
    // Out of range still gives a value; an empty or unreadable text does not.
    const int code = field.ParseText(value);
    if (code != kFieldValid && code != kFieldOutOfRange) return false;
  }
  // A NaN would make the comparison in Compare false and so pass for a pair in order.
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(value);
  return true;
}

template <typename T>
void CHVMinMaxSubEditor<T>::ClearInconsistency(CHVNumericEditField<T>* field, bool revalidate) {
  // Removes just the pair's own mark; an error of another kind stays. With revalidate, a field
  // left without error is validated again, so a fault of its own appears once the mark is gone.
  if (field->GetErrorCode() == kFieldInconsistent) field->UpdateValidation(true, kFieldValid, true);
  if (!revalidate || field->HasError()) return;
  if (const int code = field->Validate(); code != kFieldValid) field->UpdateValidation(false, code, true);
}

template <typename T>
bool CHVMinMaxSubEditor<T>::CheckMinimum(zEvent*) {
  // Each direction has its own flag, so a check cannot re-enter itself while it updates the
  // fields.
  if (m_inMinimum) return false;
  CReentryGuard guard(m_inMinimum);
  switch (Compare()) {
    case EOrder::OutOfOrder: m_minimum->UpdateValidation(false, kFieldInconsistent, true); break;
    case EOrder::InOrder:
      ClearInconsistency(m_maximum, true);
      ClearInconsistency(m_minimum, false);
      break;
    case EOrder::Unknown: break;
  }
  return false;
}

template <typename T>
bool CHVMinMaxSubEditor<T>::CheckMaximum(zEvent*) {
  if (m_inMaximum) return false;
  CReentryGuard guard(m_inMaximum);
  switch (Compare()) {
    case EOrder::OutOfOrder: m_maximum->UpdateValidation(false, kFieldInconsistent, true); break;
    case EOrder::InOrder:
      ClearInconsistency(m_maximum, false);
      ClearInconsistency(m_minimum, true);
      break;
    case EOrder::Unknown: break;
  }
  return false;
}

// The member templates are defined in this source file, so another number type needs its own
// instantiation here.
template class CHVMinMaxSubEditor<double>;
