#include "instrument/wizard/WizConfMon.h"

#include "instrument/wizard/WizzardButtonView.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/FormDialog.h"
#include "ui/dialogs/ModelessOwner.h"

namespace win = platform::win;

void CWizConfMonType::OnBegin(CWizConfMonWizard&) {
  m_operation = CreateOperation();
  if (m_operation) m_operation->OnBegin();
}

void CWizConfMonType::OnEnd() {
  if (m_operation) m_operation->OnEnd();
  m_operation.reset();
}

// ---- the wizard ----

CWizConfMonWizard::CWizConfMonWizard(std::shared_ptr<CWizConfMonType> type) : m_type(std::move(type)) {
  ShowButton(1, 0);
  ShowButton(2, 0);
  SetButtonText(0, CStr().LoadString(CWizConfMonType::kTextStart));
  SetButtonText(3, CStr().LoadString(CWizConfMonType::kTextClose));
}

CWizConfMonWizard::~CWizConfMonWizard() = default;

void CWizConfMonWizard::Begin() {
  CWizzardHandler::Begin();
  m_state = kConfiguring;
  EnableButton(0, 0);
  m_type->OnBegin(*this);
  UpdateViews();
}

void CWizConfMonWizard::End() {
  if (m_state == kIdle) return;
  m_state = kIdle;
  m_type->OnEnd();
  CWizzardHandler::End();
}

void CWizConfMonWizard::OnButton0() {
  if (m_state != kConfiguring || !m_type->OnStartButton()) return;
  if (m_type->HasMonitorPhase()) {
    m_state = kMonitoring;
    UpdateViews();
    return;
  }
  m_type->OnCompleted();
  End();
}

void CWizConfMonWizard::OnButton3() {
  if (m_state == kConfiguring && !m_type->OnCloseButton()) return;
  End();
}

std::shared_ptr<CModelessOwner> CWizConfMonWizard::CreateStateView(win::Hwnd parent) {
  if (m_state != kConfiguring) return nullptr;
  CHVFormDialog* page = m_type->CreatePage(parent);
  if (!page) return nullptr;
  page->SetModeless(true);
  auto owner = MakeModelessOwner(page);
  if (!owner->CreateDialog(parent)) {
    owner.reset();
    delete page;
    return nullptr;
  }
  return owner;
}

// ---- the controller ----

CWizConfMon::CWizConfMon(std::shared_ptr<CInstConfigBase> config, std::shared_ptr<CWizConfMonType> type)
    : CInstrumentControllerBase(std::move(config), type->GetWindow()), m_type(type) {
  // A wizard of these types never resumes: the frame opens on the command only.
  RegisterWithMenu(false, std::make_unique<CWizConfMonWizard>(std::move(type)));
}

CWizConfMon::~CWizConfMon() = default;

CInstrumentSystemFrame* CWizConfMon::CreateOperationFrame() {
  auto* frame = new CWizConfMonFrame(this);
  // The frame deletes itself when its window could not be made.
  if (!frame->CreateFrame({})) return nullptr;
  if (CWizConfMonWizard* wizard = GetConfMonWizard(); wizard && wizard->GetState() == CWizConfMonWizard::kIdle)
    wizard->Begin();
  return frame;
}

bool CWizConfMon::IsCommandEnabled() const {
  const CWizConfMonWizard* wizard = GetConfMonWizard();
  return (wizard && wizard->GetState() != CWizConfMonWizard::kIdle) || m_type->CanStart();
}

void CWizConfMon::UpdateCommandState(uint32_t commandId) {
  win::WindowSystem& s = win::System();
  const win::Hwnd main = s.GetMainWindow();
  const win::Hmenu menu = main != win::kNoWindow ? s.GetMenu(main) : win::kNoMenu;
  if (menu == win::kNoMenu) return;
  win::EnableMenuItem(menu, commandId, win::MF_BYCOMMAND | (IsCommandEnabled() ? win::MF_ENABLED : win::MF_GRAYED));
}

// ---- the frame ----

namespace {
CWizzardView* StepViewOf(const CWizzardHandler* wizard) {
  return wizard ? dynamic_cast<CWizzardView*>(wizard->GetView()) : nullptr;
}
}  // namespace

CWizConfMonFrame::CWizConfMonFrame(CWizConfMon* controller)
    : CInstrumentSystemFrame(controller, false), m_owner(controller) {}

CWizConfMonFrame::~CWizConfMonFrame() = default;

int CWizConfMonFrame::GetDefaultHeight() const { return m_owner ? m_owner->GetType().GetDefaultHeight() : 0; }
int CWizConfMonFrame::GetDefaultWidth() const { return m_owner ? m_owner->GetType().GetDefaultWidth() : 0; }

bool CWizConfMonFrame::BuildFrameContents() {
  CWizConfMonWizard* wizard = m_owner ? m_owner->GetConfMonWizard() : nullptr;
  if (!wizard) return true;
  SetButtonView(new CWizzardButtonView(this, wizard));
  wizard->SetWizardView(std::make_unique<CWizzardView>(this, wizard));
  wizard->UpdateViews();
  return true;
}

void CWizConfMonFrame::LayoutViews(int sizeType, int width, int height) {
  CInstrumentSystemFrame::LayoutViews(sizeType, width, height);
  const CWizzardView* view = StepViewOf(m_owner ? m_owner->GetConfMonWizard() : nullptr);
  const win::Rect layout = GetLayoutRect();
  if (view && view->GetHostedWindow() != win::kNoWindow && layout.Width() > 0 && layout.Height() > 0)
    win::System().MoveWindow(view->GetHostedWindow(), layout, true);
}

void CWizConfMonFrame::OnDestroying() {
  if (CWizConfMonWizard* wizard = m_owner ? m_owner->GetConfMonWizard() : nullptr) {
    // A frame closed while configuring ends the run.
    if (wizard->GetState() == CWizConfMonWizard::kConfiguring) wizard->End();
    wizard->SetWizardView(nullptr);
  }
  CInstrumentSystemFrame::OnDestroying();
}
