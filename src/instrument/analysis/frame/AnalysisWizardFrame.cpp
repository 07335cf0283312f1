/*
 * Builds the window of an analysis and changes what its middle part shows. BuildFrameContents adds
 * the strip, the buttons and the header and then selects the step pane. CreatePane keeps a single
 * wizard view, owned by the wizard, and swaps the view hosted inside it, while LayoutViews fits
 * that hosted window to the free area. The controller can go before the frame, so m_owner may be
 * null.
 */
#include "instrument/analysis/frame/AnalysisWizardFrame.h"

#include <memory>

#include "instrument/analysis/AnalysisController.h"
#include "instrument/analysis/AnalysisFrame.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/frame/WizardHeader.h"
#include "instrument/manual/ManualControlViewK614.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLogConfig.h"
#include "instrument/views/StatusViewSnk.h"
#include "instrument/wizard/WizzardButtonView.h"
#include "security/instlog/InstLogView.h"

namespace win = platform::win;

namespace {

// Null when the wizard has no view yet or has one of another type.
CWizzardView* WizardViewOf(const CWizzardHandler& wizard) { return dynamic_cast<CWizzardView*>(wizard.GetView()); }

}  // namespace

CAnalysisFrame::CAnalysisFrame(CAnalysisUnitController* controller)
    : CWizardFrameBase(controller, false), m_owner(controller) {
  // During construction the virtual GetExtraWidth resolves to this class's 50, even for a
  // CPCPAnalysisFrame. The second placement, in BuildFrameContents, gets the derived 150.
  SetPlacementRect({0, 0, GetDefaultWidth(), GetDefaultHeight()});
}

CAnalysisFrame::~CAnalysisFrame() = default;

int CAnalysisFrame::StripHeight() const { return 4 * CGasAdsStatusView::LineHeight() + 4; }
int CAnalysisFrame::StripWidth() const { return 130 * CGasAdsStatusView::CharWidth(); }
// With a line height of 16 the strip is 4 * 16 + 4 = 68 high, which makes the window 8 * 68 + 170
// = 714 high.
int CAnalysisFrame::GetDefaultHeight() const { return 8 * StripHeight() + 170; }
int CAnalysisFrame::GetDefaultWidth() const { return StripWidth() + GetExtraWidth(); }

bool CAnalysisFrame::BuildFrameContents() {
  // A frame whose controller has gone still counts as built; it just stays empty.
  if (!m_owner) return true;
  CAnalysisController& analysis = m_owner->GetAnalysis();
  CAnalysisWizardNormal& wizard = analysis.GetWizard();
  AddPaneChoice(CStr::CStrFromId(CAnalysisController::kTextStepPane), kPaneStep, true);
  AddPaneChoice(CStr::CStrFromId(CAnalysisController::kTextLogPane), kPaneLog, false);
  AddPaneChoice(CStr::CStrFromId(CAnalysisController::kTextSchematicPane), kPaneSchematic, false);
  if (CStatusSrc* status = analysis.GetStatusSource())
    SetDrawView(
        new CLastPointStatusView(status, this, std::shared_ptr<CInstConfigBase>(analysis.GetModelConfiguration())));
  SetButtonView(new CWizzardButtonView(this, &wizard));
  analysis.CreateHeaderView(this);
  SelectPane(kPaneStep);
  wizard.UpdateViews();
  // The placement made at construction held the default size before the window could be measured.
  SetPlacementRect({0, 0, GetDefaultWidth(), GetDefaultHeight()});
  return true;
}

// Needs a controller: CreatePane tests m_owner before it calls this.
void CAnalysisFrame::ShowPaneButtons() {
  CAnalysisWizardNormal& wizard = m_owner->GetAnalysisWizard();
  wizard.ShowButton(0, 0);
  wizard.ShowButton(1, 0);
  if (wizard.IsRunning())
    wizard.ShowButton(2, 1);
  else
    wizard.ShowButton(3, 1);
}

CWizzardView* CAnalysisFrame::CreatePane(uint32_t paneId) {
  if (!m_owner || paneId > kPaneSchematic) return nullptr;
  CAnalysisController& analysis = m_owner->GetAnalysis();
  CAnalysisWizardNormal& wizard = analysis.GetWizard();
  // Made on the first pane and used again for the later ones, so changing panes only replaces its
  // content.
  if (!WizardViewOf(wizard)) wizard.SetWizardView(std::make_unique<CWizzardView>(this, &wizard));
  CWizzardView* view = WizardViewOf(wizard);
  if (!view) return nullptr;
  const win::Rect layout = GetLayoutRect();
  switch (paneId) {
    case kPaneStep:
      // The log and schematic panes change the wizard's buttons, so the set of the current step is
      // put back here.
      wizard.UpdateButtons(wizard.GetStateId());
      view->Refresh();
      break;
    case kPaneLog:
      ShowPaneButtons();
      view->SetHostedView(
          CreateFactoryView(analysis.GetInstLog(), this, layout.left, layout.top, layout.Width(), layout.Height(), 0));
      break;
    case kPaneSchematic: {
      ShowPaneButtons();
      auto* schematic =
          new CManualControlViewK614(this, layout, analysis.GetManualSource(), analysis.GetModelConfiguration());
      view->SetHostedView(schematic);
      // The new schematic takes over the control on which the controller has its focus.
      schematic->FocusControl(analysis.GetFocusedControl());
      analysis.Attach(schematic);
      break;
    }
    default: break;
  }
  // Done last, because the cases above may have changed which buttons are shown.
  if (CWizzardButtonView* buttons = dynamic_cast<CWizzardButtonView*>(GetButtonView())) buttons->UpdateDefaultButton();
  return view;
}

void CAnalysisFrame::LayoutViews(int sizeType, int width, int height) {
  CInstrumentSystemFrame::LayoutViews(sizeType, width, height);
  // Read only after the base class has laid out its own views. An empty rectangle leaves the
  // hosted window at its former size.
  const win::Rect layout = GetLayoutRect();
  if (layout.Width() <= 0 || layout.Height() <= 0) return;
  const CWizzardView* view = m_owner ? WizardViewOf(m_owner->GetAnalysisWizard()) : nullptr;
  const win::Hwnd hosted = view ? view->GetHostedWindow() : win::kNoWindow;
  if (hosted == win::kNoWindow) return;
  const auto& views = GetViews();
  CHVFrameInterface* pane = views.size() > kOwnerPane ? views[kOwnerPane] : nullptr;
  // A hosted window that belongs to one of the frame's own views is placed through the frame;
  // another window is moved directly.
  if (pane && pane->GetViewWindow() == hosted)
    PlaceView(pane, layout);
  else
    win::System().MoveWindow(hosted, layout, true);
}

void CAnalysisFrame::OnDestroying() {
  // The wizard gives up both views before the base class tears the window down, so it is not left
  // with pointers to destroyed ones.
  if (m_owner) {
    CAnalysisWizardNormal& wizard = m_owner->GetAnalysisWizard();
    // The header and the panes go with the window.
    wizard.SetHeaderView(nullptr);
    wizard.SetWizardView(nullptr);
  }
  CInstrumentSystemFrame::OnDestroying();
}
