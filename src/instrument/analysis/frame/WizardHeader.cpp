/*
 * Fills the bar above an analysis step with action, port, graph options and status buttons and
 * answers their clicks. ShowState and SetSamplesData bring in the current step and its samples,
 * and ClearState hides what belonged to the step. Buttons are made once and then only shown,
 * hidden or enabled, which is why their pointers are kept. The state and the graph view are held
 * as plain pointers, so their owners must have them cleared here before they go.
 */
#include "instrument/analysis/frame/WizardHeader.h"

#include <utility>

#include "foundation/text/Format.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/PortActionPrompt.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "persistence/subsets/ReportDest.h"
#include "sample/SampleReportOpener.h"
#include "scripts/reports/LiveGraphBase.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/dialogs/ModelessOwner.h"
#include "ui/fields/ButtonField.h"

namespace win = platform::win;

namespace {

struct SActionButton {
  int controlId;
  int mode;
  uint32_t text;
  uint32_t icon;
};
// In the order they are made: 501, 502, 500.
constexpr SActionButton kActionButtons[3] = {{CWizardHeader::kButtonFail, 1, 2176, 2051},
                                             {CWizardHeader::kButtonClear, 2, 2177, 2052},
                                             {CWizardHeader::kButtonSeal, 3, 2175, 2053}};

// Maps the control ids 500, 501 and 502 to the slots 0, 1 and 2. The id must lie in that range;
// EnableActionButton checks it first.
size_t ActionSlot(int controlId) { return static_cast<size_t>(controlId - CWizardHeader::kButtonSeal); }

win::Size TextExtent(win::Hwnd window, const CStr& text) {
  std::unique_ptr<win::DeviceContext> dc = window != win::kNoWindow ? win::System().GetDC(window) : nullptr;
  if (!dc) return {0, 0};
  // The font must be selected before measuring, or the size would be that of the context's default
  // font.
  dc->SelectFont(CreateDialogFont());
  return dc->GetTextExtent(text.Text());
}

}  // namespace

CWizardHeader::CWizardHeader(CWizardFrameBase* frame, std::shared_ptr<CInstConfigK614> config,
                             std::shared_ptr<CInstLog> log)
    : CWizardHeaderViewBase(frame), m_config(std::move(config)), m_log(std::move(log)) {}

// The prompt goes first, while the state, samples and log it was given are still held here.
CWizardHeader::~CWizardHeader() { m_prompt.reset(); }

CReportDest& CWizardHeader::PreviewDestination() {
  // One destination serves all headers; each preview overwrites its file.
  static CPreviewDest dest;
  return dest;
}

CHVButtonField* CWizardHeader::AddIconButton(const CStr& text, int controlId, std::function<void()> onClick,
                                             uint32_t iconId, double widthFactor) {
  win::Size size;
  if (iconId != 0) {
    size.cy = kIconHeight + 3;
    // The fraction is cut off: a height of 35 with factor 1.5 gives a width of 52.
    size.cx = static_cast<int>(size.cy * widthFactor);
  } else {
    size = TextExtent(GetViewWindow(), text);
    size.cx += 8;
    size.cy += 8;
  }
  auto field = CHVButtonField::CreateWithTooltip(this, win::Rect{0, 0, size.cx, size.cy}, 0, controlId, text,
                                                 static_cast<int>(iconId));
  // Spacers pass no action and get no binding. Otherwise the action moves into the binding and
  // lives as long as it does.
  if (onClick)
    field->ClickedEvents().AddBinding(this, kEventClicked, 0, 0, [action = std::move(onClick)](zEvent*) {
      action();
      return 1;
    });
  // The bar takes the field over; the pointer returned is only for showing, hiding and enabling
  // it.
  return static_cast<CHVButtonField*>(AddBarField(std::move(field), kBarRight));
}

// Null samples leave the former ones in place; only a direct call of SetSamplesData can remove
// them.
void CWizardHeader::ShowState(CAnalysisStateInterface* state, std::shared_ptr<CGasAnalysisSamplesData> samples) {
  m_state = state;
  if (m_state) CreateActionButtons();
  if (samples) SetSamplesData(std::move(samples));
  // The status button belongs to the sample selection.
  ShowStatusButton(false);
  LayoutBar();
}

void CWizardHeader::CreateActionButtons() {
  for (const SActionButton& b : kActionButtons) {
    CHVButtonField*& slot = m_actions[ActionSlot(b.controlId)];
    // A button made for an earlier step is used again, so repeated calls add no duplicates.
    if (slot) continue;
    const int mode = b.mode;
    slot = AddIconButton(
        CStr::CStrFromId(b.text), b.controlId, [this, mode] { OpenPrompt(mode); }, b.icon, 1.0);
  }
  for (CHVButtonField* button : m_actions) {
    if (!button) continue;
    button->Show(true);
    // Each step starts with its actions disabled, and EnableActionButton opens them one by one.
    button->Enable(false);
  }
  // The spacer is a hidden button as wide as eight letters H. Looking it up by id keeps it from
  // being added twice.
  if (!FindFieldById(kSpacerActions))
    if (CHVField* spacer = AddIconButton(CStr(u"HHHHHHHH"), kSpacerActions, nullptr, 0, 1.0)) spacer->Hide();
  LayoutBar();
}

void CWizardHeader::HideActionButtons() {
  // An open prompt works on the state, so it must close when the actions go.
  m_prompt.reset();
  for (CHVButtonField* button : m_actions)
    if (button) button->Hide();
}

void CWizardHeader::ClearState() {
  // From here on OpenPrompt does nothing. The samples stay until SetSamplesData replaces them.
  m_state = nullptr;
  HideActionButtons();
  for (CHVButtonField* button : m_ports)
    if (button) button->Hide();
  if (m_graphOptions) {
    m_graphOptions->Hide();
    m_graphOptions->Enable(false);
  }
}

void CWizardHeader::SetSamplesData(std::shared_ptr<CGasAnalysisSamplesData> samples) {
  m_samples = std::move(samples);
  if (m_samples) {
    SetPortButtons();
  } else {
    // The step has ended: the next one is the sample selection.
    ShowStatusButton(true);
  }
  LayoutBar();
}

// Needs m_samples to be set. The port buttons are made on the first call only; later calls just
// update them.
void CWizardHeader::SetPortButtons() {
  const bool single = m_samples->IsSinglePortMode();
  const uint32_t count = m_samples->GetPortCount();
  if (m_ports.empty()) {
    for (uint32_t port = 0; port < count; ++port) {
      if (single && port != m_samples->GetSelectedPort()) {
        // The null entry keeps the index equal to the port number: in single-port mode with port 1
        // of 3 selected, the list is null, button, null.
        m_ports.push_back(nullptr);
        continue;
      }
      const bool one = single || count == 1;
      const CStr text = one ? CStr::CStrFromId(kTextOnePort) : FormatId(kTextPort, static_cast<int>(port + 1));
      const uint32_t icon = single ? kIconSinglePort : kIconFirstPort + port;
      m_ports.push_back(AddIconButton(
          text, kFirstPortButton + static_cast<int>(port), [this, port] { PreviewPortReport(port); }, icon, 1.5));
    }
  } else if (m_graphOptions) {
    // ClearState hid and disabled this button. It comes back here still disabled, until a graph
    // view is set or it is enabled directly.
    m_graphOptions->Show(true);
  }
  for (uint32_t port = 0; port < m_ports.size(); ++port) {
    if (!m_ports[port]) continue;
    m_ports[port]->Show(true);
    // The buttons may come from samples data with more ports than now, so the index is checked
    // before the sample is asked for.
    m_ports[port]->Enable(port < count && m_samples->GetSamplePtr(port) != nullptr);
  }
  if (!FindFieldById(kSpacerPorts))
    if (CHVField* spacer = AddIconButton(CStr(u"HHHHHHHH"), kSpacerPorts, nullptr, 0, 1.0)) spacer->Hide();
  if (!m_graphOptions && m_showGraphOptionsButton) {
    m_graphOptions = AddIconButton(
        CStr::CStrFromId(kTextGraphOptions), kButtonGraphOptions, [this] { OnGraphOptionsButton(); }, kIconGraphOptions,
        1.5);
    // A graph view may have been set before this button existed, in which case it is enabled at
    // once.
    if (m_graphOptions) m_graphOptions->Enable(m_graphView != nullptr);
  }
}

void CWizardHeader::EnableActionButton(int controlId, bool enable) {
  // An id below 500 would wrap to a huge slot index, and one above 502 would run past the array.
  if (controlId < kButtonSeal || controlId > kButtonClear) return;
  if (CHVButtonField* button = m_actions[ActionSlot(controlId)]) button->Enable(enable);
}

void CWizardHeader::OpenPrompt(int mode) {
  if (!m_state) return;
  const CStr title =
      FormatId(CAnalysisStatePromptBase::TitleOfMode(mode), m_config ? m_config->GetDisplayName() : CStr());
  // The former prompt closes before the new one is made, so a header has one prompt at most. If
  // the new window cannot be made, none is left.
  m_prompt.reset();
  auto* prompt = new CAnalysisStatePromptBase(GetViewWindow(), mode, title, m_state, m_samples, m_log);
  auto owner = MakeModelessOwner(prompt);
  if (!owner->CreateDialog(GetViewWindow())) {
    // A dialog whose window was not made stays the caller's.
    owner.reset();
    delete prompt;
    return;
  }
  win::System().SetWindowText(prompt->GetEditorWindow(), title.Text());
  // Kept only once the window exists, so GetPromptWindow does not see a half-made prompt.
  m_prompt = std::move(owner);
  prompt->ShowOverDocumentOf(GetViewWindow());
}

win::Hwnd CWizardHeader::GetPromptWindow() const {
  CHVFormDialog* dialog = m_prompt ? m_prompt->GetDialog() : nullptr;
  return dialog ? dialog->GetEditorWindow() : win::kNoWindow;
}

void CWizardHeader::PreviewPortReport(uint32_t port) {
  // A sample may have been released since its button was last enabled; the click is then ignored.
  if (!m_samples || port >= m_samples->GetPortCount() || !m_samples->GetSamplePtr(port)) return;
  const CFileSpec file = m_samples->GetSampleFile(port);
  CReportDest& dest = PreviewDestination();
  dest.SetFileSpec(file);
  OpenSampleForReport(file, dest, 0);
}

void CWizardHeader::SetGraphView(CLiveGraphBase* view) {
  m_graphView = view;
  // The view learns its unit before the options button is enabled. A null view disables the button
  // again.
  if (view && m_config) view->SetUnit(m_config->GetUnitNumber());
  EnableGraphOptionsButton(view != nullptr);
}

void CWizardHeader::EnableGraphOptionsButton(bool enable) {
  if (m_graphOptions) m_graphOptions->Enable(enable);
}

void CWizardHeader::OnGraphOptionsButton() {
  if (m_graphView) m_graphView->ShowOptionsDialog();
}

void CWizardHeader::AddStatusButton(std::function<void()> onClick) {
  // A second call is ignored, so the action given first stays in force.
  if (m_status) return;
  const CStr text = CStr::CStrFromId(kTextStatus);
  win::Size size = TextExtent(GetViewWindow(), text);
  auto field =
      CHVButtonField::CreateWithTooltip(this, win::Rect{0, 0, size.cx + 8, size.cy + 8}, 0, kButtonStatus, text, 0);
  if (onClick)
    field->ClickedEvents().AddBinding(this, kEventClicked, 0, 0, [action = std::move(onClick)](zEvent*) {
      action();
      return 1;
    });
  m_status = static_cast<CHVButtonField*>(AddBarField(std::move(field), kBarRight2));
  LayoutBar();
}

void CWizardHeader::ShowStatusButton(bool show) {
  // Does nothing until AddStatusButton has made the button, so steps can call it on headers
  // without one.
  if (m_status) m_status->Show(show);
}
