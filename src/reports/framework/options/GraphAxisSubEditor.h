// The fields of a graph axis's stored scaling (CGraphAxisOptions) on an option form, from a base
// control id b: the automatic check box on b; the minimum on b + 2 (label b + 1) and the maximum on b + 3
// (label b + 4), enabled only while the axis is not automatic and kept in order; the scale choice on the
// radio buttons b + 5 (linear) and b + 6 (logarithmic) when it is shown.
#pragma once

#include "ui/editors/EditorBase.h"
#include "ui/fields/NumericEditField.h"

class CGraphAxisOptions;
class CHVCheckField;
class CHVRadioField;

class CGraphAxisSubEditor : public CSubEditor {
 public:
  CGraphAxisSubEditor(CHVEditorBase* owner, CGraphAxisOptions& options, int baseId, bool showScale = false);

  CGraphAxisOptions& GetOptions() const { return *m_options; }
  CHVCheckField* GetAutomaticField() const { return m_automatic; }
  CHVNumericEditField<double>* GetMinimumField() const { return m_minimum; }
  CHVNumericEditField<double>* GetMaximumField() const { return m_maximum; }
  CHVRadioField* GetScaleField() const { return m_scale; }
  bool HasOrderCheck() const { return m_ordered; }

 private:
  CGraphAxisOptions* m_options;
  CHVCheckField* m_automatic = nullptr;
  CHVNumericEditField<double>* m_minimum = nullptr;
  CHVNumericEditField<double>* m_maximum = nullptr;
  CHVRadioField* m_scale = nullptr;
  bool m_ordered = false;
};

// The options' sub-editor made in the owner (which owns it), as the options' CreateEditor does.
CGraphAxisSubEditor* CreateGraphAxisEditor(CGraphAxisOptions& options, CHVEditorBase* owner, int baseId,
                                           bool showScale);
