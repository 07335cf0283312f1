// Two numeric fields over the bounds of a pressure range, checked as a minimum and a maximum.
#pragma once

#include "ui/editors/EditorBase.h"
#include "ui/fields/NumericEditField.h"

class CPressureRange;

class CPressureRangeSubEditor : public CSubEditor {
 public:
  // The fields bind to the range's bounds, in relative pressure or in absolute pressure as the range is.
  CPressureRangeSubEditor(CPressureRange& range, CHVEditorBase* owner, int startId, int startUnitId, int endId,
                          int endUnitId);

  CHVNumericEditField<double>* GetStartField() const { return m_start; }
  CHVNumericEditField<double>* GetEndField() const { return m_end; }

 private:
  CPressureRange* m_range;
  CHVNumericEditField<double>* m_start = nullptr;
  CHVNumericEditField<double>* m_end = nullptr;
};

// Makes the sub-editor, which the owner's sub-editors own, and answers it.
CPressureRangeSubEditor* AddPressureRangeSubEditor(CPressureRange& range, CHVEditorBase* owner, int startId,
                                                   int startUnitId, int endId, int endUnitId);
