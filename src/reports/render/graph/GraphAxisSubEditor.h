// The fields of one CGraphAxisOptions in an editor or dialog: the automatic check box at the first control
// id, then the minimum and the maximum in the display unit of their typed numbers, enabled while the axis
// is not automatic.
#pragma once

class CGraphAxisOptions;
class CHVFieldContainerBase;

class CGraphAxisSubEditor {
 public:
  CGraphAxisSubEditor(CGraphAxisOptions& options, CHVFieldContainerBase& editor, int firstControlId);
  CGraphAxisOptions& GetOptions() const { return m_options; }

 private:
  CGraphAxisOptions& m_options;
};
