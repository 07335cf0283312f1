#include "instrument/analysis/AnalysisStateGraphView.h"

#include <vector>

#include "app/settings/Defaults.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/GasReviewState.h"
#include "sample/document/GasAdsSample.h"
#include "ui/dialogs/FormDialog.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/RadioField.h"

namespace {
constexpr int kSettingChars = 16;
const CStr kModeKey(u"LiveGraphPressMode");
const CStr kScaleKey(u"LiveGraphPressScale");
const CStr kThermKey(u"LiveGraphThermTrans");

// The value in its display unit, snapped to its typed number's limits when it shows as one of them.
template <typename D>
double Shown(double value) {
  const auto& definition = D().GetDefinition();
  return definition.units.ToDisplay(definition.ClampAsDisplayed(value));
}

CFileSpec Profile() {
  const CDefaults* defaults = GetDefaults();
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}
}  // namespace

// The graph options: thermal transpiration (12801), absolute or relative pressure (12802, 12803), linear
// or logarithmic scale (12804, 12805), on copies of the graph's settings.
class CGasAnalysisStateGraphView::COptionsDialog : public CHVFormDialog {
 public:
  COptionsDialog(platform::win::Hwnd parent, const CGasAnalysisStateGraphView& view)
      : CHVFormDialog(parent, kOptionsTemplate),
        thermTrans(view.m_thermTrans),
        pressure(view.m_pressureMode == 1 ? 1 : 0),
        scale(view.m_logarithmic != 0 ? 1 : 0),
        supported(view.m_thermSupported != 0) {
    AddField(std::make_unique<CHVCheckField>(kThermTransCheck, &thermTrans));
    AddField(std::make_unique<CHVRadioField>(kAbsoluteRadio, kRelativeRadio, &pressure));
    AddField(std::make_unique<CHVRadioField>(kLinearRadio, kLogarithmicRadio, &scale));
  }
  uint16_t thermTrans;
  uint16_t pressure;
  uint16_t scale;
  bool supported;
};

CGasAnalysisStateGraphView::CGasAnalysisStateGraphView(CHVViewFrame* parent, CGasReviewState* state,
                                                       const platform::win::Rect& rect)
    : CLiveGraphBase(parent,
                     state && state->GetSamplesData() ? static_cast<int>(state->GetSamplesData()->GetPortCount()) : 3,
                     rect),
      m_state(state) {
  if (m_state && m_state->GetSamplesData()) {
    const auto& samples = m_state->GetSamplesData();
    for (uint32_t port = 0; port < samples->GetPortCount(); ++port)
      if (CGasAdsSample* sample = samples->GetGasSamplePtr(port); sample && sample->GetCollectedData()) {
        sample->GetCollectedData()->AddListener(this);
        m_thermSupported = sample->GetCollectedData()->HasCapability(kThermTransCapability) ? 1 : 0;
      }
  }
  SetAxisTitles();
  RebuildCurves();
}

CGasAnalysisStateGraphView::~CGasAnalysisStateGraphView() { DetachFromCollectedData(); }

void CGasAnalysisStateGraphView::DetachFromCollectedData() {
  if (!m_state || !m_state->GetSamplesData()) return;
  const auto& samples = m_state->GetSamplesData();
  for (uint32_t port = 0; port < samples->GetPortCount(); ++port)
    if (CGasAdsSample* sample = samples->GetGasSamplePtr(port); sample && sample->GetCollectedData())
      sample->GetCollectedData()->RemoveListener(this);
}

void CGasAnalysisStateGraphView::SetAxisTitles() {
  if (m_pressureMode == 1)
    SetXAxisTitle(FormatId(kTextRelativeAxis, DPressureRel().GetUnitLabel()));
  else
    SetXAxisTitle(FormatId(kTextAbsoluteAxis, DPressureAbs().GetUnitLabel()));
  SetYAxisTitle(FormatId(kTextQuantityAxis, DVolumeAds().GetUnitLabel()));
}

void CGasAnalysisStateGraphView::RebuildCurves() {
  SetAxisTitles();
  if (m_state && m_state->GetSamplesData()) {
    const auto& samples = m_state->GetSamplesData();
    for (uint32_t port = 0; port < samples->GetPortCount(); ++port)
      if (CGasAdsSample* sample = samples->GetGasSamplePtr(port)) BuildPortCurve(*sample);
  }
  Refresh();
}

void CGasAnalysisStateGraphView::BuildPortCurve(CGasAdsSample& sample) {
  CGasAdsCollectedData* data = sample.GetCollectedData();
  if (!data) return;
  std::vector<double> absolute, relative, adsorbed;
  data->CopyColumnsToArrays(absolute, relative, adsorbed, m_thermSupported != 0 && m_thermTrans != 0);
  if (absolute.empty()) return;
  std::vector<double> x(absolute.size()), y(absolute.size());
  for (size_t i = 0; i < absolute.size(); ++i) {
    x[i] = m_pressureMode == 1 ? Shown<DPressureRel>(relative[i]) : Shown<DPressureAbs>(absolute[i]);
    y[i] = Shown<DVolumeAds>(adsorbed[i]);
  }
  const uint16_t portNumber = data->GetPortNumber();
  const int curve = portNumber == 0 ? 0 : portNumber - 1;
  SetCurvePoints(curve, static_cast<int>(x.size()), x.data(), y.data(), false);
  const auto& samples = m_state->GetSamplesData();
  if (data->HasCapability(kPortLegendCapability) && samples->GetPortCount() > 1 && portNumber != 0)
    SetCurveName(curve, FormatStr(CStr(u"%1% %2%"), CStr().LoadString(kTextPortLegend), static_cast<int>(portNumber)));
  else
    SetCurveName(curve, sample.GetFileName().GetName());
  SetXAxisLinear(m_logarithmic == 0);
}

void CGasAnalysisStateGraphView::LoadSettings() {
  const CFileSpec profile = Profile();
  const CStr section = GetSettingsSection();
  if (m_thermSupported) {
    int32_t therm = 0;
    profile.GetProfileInt(section, kThermKey, therm, 0);
    m_thermTrans = therm != 0 ? 1 : 0;
  }
  CStr mode, scale;
  profile.GetProfileString(section, kModeKey, mode, kSettingChars, CStr(u"Relative"));
  profile.GetProfileString(section, kScaleKey, scale, kSettingChars, CStr(u"Linear"));
  m_pressureMode = mode.CompareNoCase(CStr(u"Relative")) == 0 ? 1 : 0;
  m_logarithmic = scale.CompareNoCase(CStr(u"Linear")) == 0 ? 0 : 1;
  SetAxisTitles();
}

void CGasAnalysisStateGraphView::SaveSettings() {
  const CFileSpec profile = Profile();
  const CStr section = GetSettingsSection();
  profile.WriteProfileString(section, kModeKey, CStr(m_pressureMode == 1 ? u"Relative" : u"Absolute"));
  profile.WriteProfileString(section, kScaleKey, CStr(m_logarithmic == 0 ? u"Linear" : u"Logarithmic"));
  if (m_thermSupported) profile.WriteProfileInt(section, kThermKey, m_thermTrans);
}

void CGasAnalysisStateGraphView::ApplyOptions(bool thermTrans, int32_t pressureMode, int32_t logarithmic) {
  if (m_thermSupported) m_thermTrans = thermTrans ? 1 : 0;
  const bool modeChanged = pressureMode != m_pressureMode;
  m_pressureMode = pressureMode;
  m_logarithmic = logarithmic;
  if (modeChanged) SetAxisTitles();
  RebuildCurves();
  SaveSettings();
}

void CGasAnalysisStateGraphView::ShowOptionsDialog() {
  if (m_dialog) return;
  COptionsDialog dialog(GetSafeHwnd(), *this);
  m_dialog = &dialog;
  const bool ok = dialog.RunModal();
  m_dialog = nullptr;
  if (ok) ApplyOptions(dialog.thermTrans != 0, dialog.pressure == 1 ? 1 : 0, dialog.scale == 1 ? 1 : 0);
}
