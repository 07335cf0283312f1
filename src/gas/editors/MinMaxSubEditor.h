// A pair of numeric fields that must stay in order: the minimum plus a gap may not exceed the
// maximum. The field just changed shows the inconsistency (code 5) until the pair is in order again.
#pragma once

#include "ui/editors/EditorBase.h"
#include "ui/fields/NumericEditField.h"

struct zEvent;

template <typename T>
class CHVMinMaxSubEditor : public CSubEditor {
 public:
  // The fields belong to the host; the check runs once here and on every value and text change.
  CHVMinMaxSubEditor(CHVEditorBase* host, CHVNumericEditField<T>* minimum, CHVNumericEditField<T>* maximum, T gap);
  ~CHVMinMaxSubEditor() override;

  bool CheckMinimum(zEvent* event);
  bool CheckMaximum(zEvent* event);

  // After attach and refresh: the fields show their values again, so the pair is checked anew.
  void Refresh() override { CheckMinimum(nullptr); }

  T GetGap() const { return m_gap; }

 private:
  enum class EOrder { Unknown, InOrder, OutOfOrder };
  // Compares the fields' texts as typed (the bound values before the fields have windows); a text
  // that does not parse, or a value that is not finite, decides nothing.
  EOrder Compare() const;
  static bool CurrentValue(CHVNumericEditField<T>& field, T& value);
  void ClearInconsistency(CHVNumericEditField<T>* field, bool revalidate);

  CHVNumericEditField<T>* m_minimum;
  CHVNumericEditField<T>* m_maximum;
  T m_gap;
  bool m_inMinimum = false;
  bool m_inMaximum = false;
};

extern template class CHVMinMaxSubEditor<double>;
