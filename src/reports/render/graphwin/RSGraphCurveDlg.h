// The curve appearance dialog: draw style, line option, marker shape, pen style, line colour and fill
// colour of one curve; OK writes them through the curve's setters, which restyle its twins too.
#pragma once

#include <functional>

#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graphwin/TemplateDialog.h"

class CModalDlgManager;

class CRSGraphCurveDlg : public CTemplateDialog {
 public:
  static constexpr uint32_t kTemplateId = 1051;
  static constexpr int kDrawStyle = 1510;
  static constexpr int kMarkerShape = 1511;
  static constexpr int kLineOption = 1512;
  static constexpr int kPenStyle = 1522;
  static constexpr int kLineColor = 1515;
  static constexpr int kFillColor = 1519;
  static constexpr int kLineLabel = 1543;
  static constexpr int kMarkerLabel = 1540;
  static constexpr int kPenLabel = 1541;

  struct SValues {
    int drawStyle = 0;
    int markerShape = 0;
    int lineOption = 0;
    int penStyle = 0;
    platform::win::ColorRef lineColor = 0;
    platform::win::ColorRef fillColor = 0;
  };

  // The colour chooser the colour buttons open (solid colours): true when the colour was changed. The
  // desktop installs its own; without one the buttons change nothing.
  using TColorChooser = std::function<bool(platform::win::Hwnd owner, platform::win::ColorRef& color)>;
  static void SetColorChooser(TColorChooser chooser);

  CRSGraphCurveDlg(platform::win::Hwnd parent, const SReportCurve& curve);

  const SValues& GetValues() const { return m_values; }
  // Writes the values into the curve in the dialog's order; the markers become filled.
  void WriteBack(SReportCurve& curve) const;

 protected:
  void OnInit() override;
  bool OnControl(int id, unsigned code) override;
  bool OnOk() override;

 private:
  void Fill(int id, uint32_t firstString, int count, int current);
  void ReadSelections();
  void ApplyRules();

  SValues m_values;
};

// Runs the dialog for the curve with the main window as parent, registered as the window's modal
// dialog while it is open; on OK the curve takes the values. True for OK.
bool RunCurveDialog(CModalDlgManager& owner, SReportCurve& curve);
