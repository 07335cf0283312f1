// The axis dialog of a graph window: for its bottom x axis, left y axis and right y axis (each possibly
// absent) the automatic and fixed limits in display units, reversed, grid lines and the scale choice.
// OK writes them into the axis records.
#pragma once

#include <array>

#include "reports/render/graph/painters/GraphAxisPainter.h"
#include "reports/render/graphwin/TemplateDialog.h"

class CModalDlgManager;

class CRSGraphAxisDlg : public CTemplateDialog {
 public:
  static constexpr uint32_t kTemplateId = 1052;
  static constexpr int kAxes = 3;
  static constexpr int kScaleLinear = 1600;  // + 2k; logarithmic + 2k + 1
  static constexpr int kGridLines = 1620;
  static constexpr int kReversed = 1630;
  static constexpr int kAutoMaximum = 1640;
  static constexpr int kMaximum = 1650;
  static constexpr int kAutoMinimum = 1660;
  static constexpr int kMinimum = 1670;
  static constexpr int kTitle = 1680;

  struct SValues {
    int autoMaximum = 1;
    double maximum = 0.0;
    int autoMinimum = 1;
    double minimum = 0.0;
    int reversed = 0;
    int gridLines = 0;
    int scale = 0;  // 0 linear, 1 logarithmic
  };

  CRSGraphAxisDlg(platform::win::Hwnd parent, CGraphAxisPainter* x, CGraphAxisPainter* y, CGraphAxisPainter* y2);

  const SValues& GetValues(int k) const { return m_values[static_cast<size_t>(k)]; }

 protected:
  void OnInit() override;
  bool OnControl(int id, unsigned code) override;
  bool OnOk() override;

 private:
  void Load();
  void ApplyRules();
  // Takes the controls into the values; false (with the focus on the edit) when a number is invalid.
  bool Save();
  void Store();

  std::array<CGraphAxisPainter*, kAxes> m_axes;
  std::array<SValues, kAxes> m_values;
};

// Runs the dialog owned by the main window, registered with the window's manager while it is open.
// True for OK.
bool RunAxisDialog(CModalDlgManager& owner, CGraphAxisPainter* x, CGraphAxisPainter* y, CGraphAxisPainter* y2);
