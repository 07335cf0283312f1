/*
 * Draws the quantity adsorbed against pressure for the samples of an analysis, one curve per port,
 * and lets the user choose how. The view listens to the samples' collected data, and RebuildCurves
 * renews the listeners, the axis titles and the curves together. The options command travels from
 * the graph's menu as a posted message to a modal dialog, whose result is applied, drawn and saved
 * in the profile. The view does not own the review state: ForgetState has to be called before the
 * state goes if the view outlives it.
 */
#include "instrument/analysis/AnalysisStateGraphView.h"

#include <vector>

#include "app/settings/Defaults.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/GasReviewState.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/menus/Menus.h"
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
  // Clamping is done on the stored value, before the conversion to display units.
  const auto& definition = D().GetDefinition();
  return definition.units.ToDisplay(definition.ClampAsDisplayed(value));
}

CFileSpec Profile() {
  const CDefaults* defaults = GetDefaults();
  // Without application defaults the settings calls run on a default file specification.
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}
}  // namespace

// The graph options: thermal transpiration (12801), absolute or relative pressure (12802, 12803), linear
// or logarithmic scale (12804, 12805), on copies of the graph's settings.
class CGasAnalysisStateGraphView::COptionsDialog : public CHVFormDialog {
 public:
  // The dialog edits its own members, so cancelling leaves the graph as it was. The fields are
  // given the addresses of these members, which must therefore stay in place while the dialog
  // runs. A pressure mode other than 1 is shown as absolute.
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
  bool OnInitDialog(const platform::win::MessageCall& call) override {
    const bool focus = CHVFormDialog::OnInitDialog(call);
    // Comes after the base's handling, since the check box has to exist before it can be hidden.
    if (!supported)
      platform::win::System().ShowWindow(platform::win::System().GetDlgItem(GetEditorWindow(), kThermTransCheck),
                                         platform::win::SW_HIDE);
    return focus;
  }
  uint16_t thermTrans;
  uint16_t pressure;
  uint16_t scale;
  bool supported;
};

// Without samples the graph is set up for 3 ports.
CGasAnalysisStateGraphView::CGasAnalysisStateGraphView(CHVViewFrame* parent, CGasReviewState* state,
                                                       const platform::win::Rect& rect)
    : CLiveGraphBase(parent,
                     state && state->GetSamplesData() ? static_cast<int>(state->GetSamplesData()->GetPortCount()) : 3,
                     rect),
      m_state(state) {
  SetInteractive();
  if (CReportGraphWin* window = GetGraphWindow()) window->AddCommandExtension(this);
  if (m_state && m_state->GetSamplesData()) {
    const auto& samples = m_state->GetSamplesData();
    // Each port with collected data overwrites the flag, so the last such port decides whether the
    // option is offered.
    for (uint32_t port = 0; port < samples->GetPortCount(); ++port)
      if (CGasAdsSample* sample = samples->GetGasSamplePtr(port); sample && sample->GetCollectedData())
        m_thermSupported = sample->GetCollectedData()->HasCapability(kThermTransCapability) ? 1 : 0;
  }
  SetAxisTitles();
  RebuildCurves();
}

// The view can be destroyed while its modal dialog is still running. The flag is set before the
// dialog is ended, so that ShowOptionsDialog, once its modal loop returns, leaves without reading
// a member. Detaching needs the state, which must still be valid here unless ForgetState was
// called.
CGasAnalysisStateGraphView::~CGasAnalysisStateGraphView() {
  if (m_dialog) {
    if (m_gone) *m_gone = true;
    platform::win::EndDialog(m_dialog->GetEditorWindow(), kClosedCode);
  }
  DetachFromCollectedData();
}

void CGasAnalysisStateGraphView::AttachToCollectedData() {
  if (!m_state || !m_state->GetSamplesData()) return;
  const auto& samples = m_state->GetSamplesData();
  for (uint32_t port = 0; port < samples->GetPortCount(); ++port)
    if (CGasAdsSample* sample = samples->GetGasSamplePtr(port); sample && sample->GetCollectedData()) {
      // Removing first keeps a single registration, because each RebuildCurves comes through here
      // again.
      sample->GetCollectedData()->RemoveListener(this);
      sample->GetCollectedData()->AddListener(this);
    }
}

void CGasAnalysisStateGraphView::DetachFromCollectedData() {
  if (!m_state || !m_state->GetSamplesData()) return;
  const auto& samples = m_state->GetSamplesData();
  for (uint32_t port = 0; port < samples->GetPortCount(); ++port)
    if (CGasAdsSample* sample = samples->GetGasSamplePtr(port); sample && sample->GetCollectedData())
      sample->GetCollectedData()->RemoveListener(this);
}

void CGasAnalysisStateGraphView::ForgetState() {
  // Detaching finds the collected data through m_state, so it must happen before the pointer is
  // cleared.
  DetachFromCollectedData();
  m_state = nullptr;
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
  // Repeated on each rebuild, so that collected data present only since the last one is listened
  // to as well.
  AttachToCollectedData();
  if (m_state && m_state->GetSamplesData()) {
    const auto& samples = m_state->GetSamplesData();
    for (uint32_t port = 0; port < samples->GetPortCount(); ++port)
      if (CGasAdsSample* sample = samples->GetGasSamplePtr(port)) BuildPortCurve(*sample);
  }
  Refresh();
}

// Reads m_state without a test, so it may be called only while the state and its samples exist, as
// RebuildCurves ensures.
void CGasAnalysisStateGraphView::BuildPortCurve(CGasAdsSample& sample) {
  CGasAdsCollectedData* data = sample.GetCollectedData();
  if (!data) return;
  std::vector<double> absolute, relative, adsorbed;
  // The correction is requested only when it is both supported and chosen; a stored choice alone
  // has no effect.
  data->CopyColumnsToArrays(absolute, relative, adsorbed, m_thermSupported != 0 && m_thermTrans != 0);
  // With no points the curve is not touched and keeps its former content and name.
  if (absolute.empty()) return;
  std::vector<double> x(absolute.size()), y(absolute.size());
  // The loop runs over the length of the absolute column and relies on the other two being at
  // least as long.
  for (size_t i = 0; i < absolute.size(); ++i) {
    x[i] = m_pressureMode == 1 ? Shown<DPressureRel>(relative[i]) : Shown<DPressureAbs>(absolute[i]);
    y[i] = Shown<DVolumeAds>(adsorbed[i]);
  }
  const uint16_t portNumber = data->GetPortNumber();
  // Port numbers start at 1 and curves at 0: port 3 draws curve 2. A port number of 0 uses curve 0
  // and is labelled with the file name below.
  const int curve = portNumber == 0 ? 0 : portNumber - 1;
  SetCurvePoints(curve, static_cast<int>(x.size()), x.data(), y.data(), false);
  const auto& samples = m_state->GetSamplesData();
  if (data->HasCapability(kPortLegendCapability) && samples->GetPortCount() > 1 && portNumber != 0)
    SetCurveName(curve, FormatStr(CStr(u"%1% %2%"), CStr().LoadString(kTextPortLegend), static_cast<int>(portNumber)));
  else
    SetCurveName(curve, sample.GetFileName().GetName());
  SetXAxisLinear(m_logarithmic == 0);
}

// Missing entries give relative pressure on a linear scale. The comparison ignores case, and other
// text counts as the opposite choice: an unknown mode means absolute, an unknown scale
// logarithmic. Only the axis titles follow at once; the curves need a RebuildCurves afterwards.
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
  // Not written for data without the capability, so a choice stored earlier survives.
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
  // The modal loop still dispatches messages, so a second options command can arrive while the
  // dialog is open; it is ignored.
  if (m_dialog) return;
  const platform::win::Hwnd view = GetSafeHwnd();
  const platform::win::Hwnd parent =
      view != platform::win::kNoWindow ? platform::win::System().GetParent(view) : platform::win::kNoWindow;
  COptionsDialog dialog(parent, *this);
  // Lives on the stack and not in the view, because it has to be readable after the view has been
  // destroyed.
  bool gone = false;
  m_dialog = &dialog;
  m_gone = &gone;
  const bool ok = dialog.RunModal();
  // Ended with code 8: the graph went meanwhile and is not touched.
  if (gone) return;
  // Cleared before the options are applied, since both pointers refer to locals of this call.
  m_dialog = nullptr;
  m_gone = nullptr;
  if (ok) ApplyOptions(dialog.thermTrans != 0, dialog.pressure == 1 ? 1 : 0, dialog.scale == 1 ? 1 : 0);
}

platform::win::Hwnd CGasAnalysisStateGraphView::GetOptionsDialogWindow() const {
  return m_dialog ? m_dialog->GetEditorWindow() : platform::win::kNoWindow;
}

// Returns the position after the last inserted item, so the caller can go on from there. Starting
// at 5, it gives 7 when both insertions succeed, 6 when only the separator fails and 5 when the
// command itself fails.
int CGasAnalysisStateGraphView::AddMenuItems(platform::win::Hmenu menu, int position) {
  const auto at = static_cast<unsigned>(position);
  if (!platform::win::InsertMenu(menu, at, platform::win::MF_BYPOSITION | platform::win::MF_STRING,
                                 static_cast<std::uintptr_t>(kCmdGraphOptions),
                                 CStr().LoadString(kTextGraphOptions).Text()))
    return position;
  if (!platform::win::InsertMenu(menu, at + 1, platform::win::MF_BYPOSITION | platform::win::MF_SEPARATOR))
    return position + 1;
  return position + 2;
}

bool CGasAnalysisStateGraphView::HandleCommand(int command) {
  // False leaves commands of other kinds to be handled elsewhere.
  if (command != kCmdGraphOptions) return false;
  // The dialog runs after the menu's command has returned, outside the graph window's handling.
  platform::win::System().PostMessage(GetSafeHwnd(), platform::win::WM_COMMAND, kCmdGraphOptions, 0);
  return true;
}

platform::win::LResult CGasAnalysisStateGraphView::OnViewMessage(const platform::win::MessageCall& call) {
  // In WM_COMMAND the low 16 bits of wParam carry the command id and the high ones a notification
  // code, hence the mask. This is where the message posted by HandleCommand arrives.
  if (call.msg.msg == platform::win::WM_COMMAND && (call.msg.wParam & 0xFFFF) == kCmdGraphOptions) {
    ShowOptionsDialog();
    return 0;
  }
  return CLiveGraphBase::OnViewMessage(call);
}
