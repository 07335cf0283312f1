/*
 * Takes an operation from its configuring page through an optional monitor phase to its end, and
 * picks up a stored monitor phase when the controller is made. Opening the frame begins an idle
 * wizard; the wizard passes its buttons to the type and chooses the page by its state. In the
 * monitor phase the operation object reports back, first its completion if it succeeded, then its
 * end. For a script run, the transport's run states drive these reports.
 */
#include "instrument/wizard/WizConfMon.h"

#include <istream>
#include <ostream>

#include "instrument/model/InstConfigBase.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/wizard/WizzardButtonView.h"
#include "persistence/files/HVIHub.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/FormDialog.h"
#include "ui/dialogs/ModelessOwner.h"

namespace win = platform::win;

// The operation knows its wizard before its OnBegin runs, so it can already report to it from
// there.
void CWizConfMonType::OnBegin(CWizConfMonWizard& wizard) {
  m_operation = CreateOperation();
  if (!m_operation) return;
  m_operation->SetWizard(&wizard);
  m_operation->OnBegin();
}

// An operation that can't resume is dropped again, so GetOperation gives null afterwards.
bool CWizConfMonType::ResumeOperation(CWizConfMonWizard& wizard) {
  m_operation = CreateOperation();
  if (!m_operation || !m_operation->CanResume()) {
    m_operation.reset();
    return false;
  }
  m_operation->SetWizard(&wizard);
  m_operation->OnResume();
  return true;
}

void CWizConfMonType::OnEnd() {
  if (m_operation) m_operation->OnEnd();
  m_operation.reset();
}

// ---- the wizard ----

CWizConfMonWizard::CWizConfMonWizard(std::shared_ptr<CWizConfMonType> type, const CFileSpec& settings)
    : m_type(std::move(type)) {
  ShowButton(1, 0);
  ShowButton(2, 0);
  SetButtonText(0, CStr().LoadString(CWizConfMonType::kTextStart));
  SetButtonText(3, CStr().LoadString(CWizConfMonType::kTextClose));
  // Without a monitor phase, a settings file or a readable record there is no m_stored, and the
  // state lives in memory only.
  if (!m_type->HasMonitorPhase() || settings.IsEmpty()) return;
  m_stored = std::make_unique<CWizConfMonState>(*m_type, settings);
  m_stored->InitFromFile();
  if (!m_stored->IsLoaded()) m_stored.reset();
}

CWizConfMonWizard::~CWizConfMonWizard() = default;

// Writable, not editing: the unit's other records hold the settings file at the same time.
CWizConfMonState::CWizConfMonState(CWizConfMonType& type, const CFileSpec& settings)
    : CCoordSubset(settings, kHVIWritable, false), m_type(type) {}

// The state is stored low byte first: monitoring (2) is the bytes 2, 0. Reading and writing must
// keep the same order, with the type's record following.
bool CWizConfMonState::ReadMembers(std::istream& in) {
  uint8_t b[2] = {};
  if (!in.read(reinterpret_cast<char*>(b), 2)) return false;
  state = b[0] | (b[1] << 8);
  return m_type.Read(in);
}

bool CWizConfMonState::WriteMembers(std::ostream& out) {
  const char b[2] = {static_cast<char>(state & 0xFF), static_cast<char>((state >> 8) & 0xFF)};
  out.write(b, 2);
  return out.good() && m_type.Write(out);
}

// A failed save drops the record, so later changes of state are no longer written; the wizard
// itself runs on.
void CWizConfMonWizard::SetState(int32_t state) {
  m_state = state;
  if (!m_stored) return;
  m_stored->state = state;
  if (!m_stored->SaveAsFile(CFileSpec())) m_stored.reset();
}

// If the operation can't resume, idle is written back, so the next start doesn't try the same run
// again.
bool CWizConfMonWizard::ResumeStored() {
  if (!m_stored || m_stored->state != kMonitoring || m_state != kIdle) return false;
  // Monitoring already while the operation takes up the unit's current state.
  m_state = kMonitoring;
  if (!m_type->ResumeOperation(*this)) {
    SetState(kIdle);
    return false;
  }
  CWizzardState::Resume();
  EnableButton(0, 0);
  return true;
}

void CWizConfMonWizard::Begin() {
  CWizzardHandler::Begin();
  // Set directly and not through SetState: a configuring wizard is not stored, so only a monitored
  // run can be resumed.
  m_state = kConfiguring;
  EnableButton(0, 0);
  m_type->OnBegin(*this);
  UpdateViews();
}

// Going idle before the type's OnEnd turns a nested End into a no-op.
void CWizConfMonWizard::End() {
  if (m_state == kIdle) return;
  SetState(kIdle);
  m_type->OnEnd();
  CWizzardHandler::End();
}

// Without a monitor phase a successful start completes and ends the wizard in one go. Otherwise
// monitoring is saved only after the start succeeded, so a refused start leaves no run in the file
// to resume.
void CWizConfMonWizard::OnButton0() {
  if (m_state != kConfiguring) return;
  if (!m_type->HasMonitorPhase()) {
    if (!m_type->OnStartButton()) return;
    m_type->OnCompleted();
    End();
    return;
  }
  // Monitoring from the start: an operation that reports its end at once finds the wizard in its phase.
  m_state = kMonitoring;
  if (!m_type->OnStartButton()) {
    // Goes back to configuring only if the operation hasn't ended the wizard during the call.
    if (m_state == kMonitoring) m_state = kConfiguring;
    return;
  }
  if (m_state != kMonitoring) return;  // ended already
  EnableButton(0, 0);
  SetState(kMonitoring);
  UpdateViews();
}

// The type may refuse the close while configuring, the operation while monitoring. A script that
// is still running refuses even after being told to stop; the wizard then ends through
// OnOperationEnded.
void CWizConfMonWizard::OnButton3() {
  if (m_state == kConfiguring && !m_type->OnCloseButton()) return;
  CWizConfMonOp* op = m_type->GetOperation();
  if (m_state == kMonitoring && op && !op->OnStopRequest()) return;
  End();
}

// Leaves the state at monitoring; the end is reported separately.
void CWizConfMonWizard::OnOperationCompleted() {
  if (m_state == kMonitoring) m_type->OnCompleted();
}

void CWizConfMonWizard::OnOperationEnded() {
  if (m_state != kMonitoring) return;
  m_state = kFinished;
  End();
}

// Idle and finished have no page and give null. If the dialog can't be created, the owner is
// released before its page is deleted.
std::shared_ptr<CModelessOwner> CWizConfMonWizard::CreateStateView(win::Hwnd parent) {
  CHVFormDialog* page = nullptr;
  if (m_state == kConfiguring)
    page = m_type->CreatePage(parent);
  else if (m_state == kMonitoring)
    page = m_type->CreateMonitorView(parent, 0);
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
    : CInstrumentControllerBase(config, type->GetWindow()), m_type(type) {
  // The frame opens at once only for a monitor phase taken up again.
  auto wizard = std::make_unique<CWizConfMonWizard>(std::move(type), config ? config->GetSettingsFile() : CFileSpec());
  const bool resumed = wizard->ResumeStored();
  RegisterWithMenu(resumed, std::move(wizard));
}

CWizConfMon::~CWizConfMon() = default;

// Only an idle wizard is begun; one that is already monitoring just gets its frame back.
CInstrumentSystemFrame* CWizConfMon::CreateOperationFrame() {
  auto* frame = new CWizConfMonFrame(this);
  // The frame deletes itself when its window could not be made.
  if (!frame->CreateFrame({})) return nullptr;
  if (CWizConfMonWizard* wizard = GetConfMonWizard(); wizard && wizard->GetState() == CWizConfMonWizard::kIdle)
    wizard->Begin();
  return frame;
}

// A running wizard keeps the command enabled even if its type could not start now, so its frame
// can be opened again.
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
  // The view must be set before UpdateViews, which is there to fill it.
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
    // A monitoring wizard outlives the frame, so it must let go of the view that was made for this
    // frame.
    wizard->SetWizardView(nullptr);
  }
  CInstrumentSystemFrame::OnDestroying();
}

// ---- the operation of a script run ----

CWizScriptOpBase::CWizScriptOpBase(CScrCommTransport* transport, std::shared_ptr<CInstConfigBase> config, CStr question)
    : CScrStateNotify(transport), m_transport(transport), m_config(std::move(config)), m_question(std::move(question)) {
  if (m_transport) CScrStateNotify::Register();
}

CWizScriptOpBase::~CWizScriptOpBase() {
  // The confirmation goes first because its callback holds a pointer to this object.
  m_confirm.reset();
  EndRun();
}

// The run begins before the script is sent, because OnRunState ignores states while m_running is
// false. The script stays in a member, as the transport is given only a pointer to its data.
bool CWizScriptOpBase::StartScript(std::unique_ptr<CScrScriptBase> script) {
  if (!m_transport || !script || script->HasOverflowed() || m_running) return false;
  m_script = std::move(script);
  m_sawEnd = false;
  BeginRun();
  m_transport->SendScript(m_script->GetData(), m_script->GetSize());
  return true;
}

bool CWizScriptOpBase::CanResume() const { return m_transport && m_transport->GetRunState() != 0; }

void CWizScriptOpBase::OnResume() {
  m_sawEnd = false;
  BeginRun();
  // A script that ended while the program was away reports no new state until its end is acknowledged.
  if (m_transport) OnRunState(m_transport->GetRunState());
}

// The m_running check here and in EndRun pairs the busy and operation calls: one begin and one end
// per run, however often OnEnd, the last state and the destructor call EndRun.
void CWizScriptOpBase::BeginRun() {
  if (m_running) return;
  m_running = true;
  if (m_config) m_config->BeginBusy();
  BeginInstrumentOperation();
}

void CWizScriptOpBase::EndRun() {
  if (!m_running) return;
  m_running = false;
  if (m_config) m_config->EndBusy();
  EndInstrumentOperation();
}

void CWizScriptOpBase::OnEnd() {
  m_confirm.reset();
  EndRun();
}

// True only when no script runs or its end was seen. The confirmation's callback presses Close
// again and so comes back here, where ConfirmCancel decides whether the script is stopped.
bool CWizScriptOpBase::OnStopRequest() {
  if (!m_running || m_sawEnd) return true;
  if (!m_question.IsEmpty()) {
    if (!m_confirm) {
      // No log text: the cancel writes nothing to the unit's log.
      m_confirm = std::make_unique<CCalibConfirmCancel>(
          [this] {
            if (CWizConfMonWizard* wizard = GetWizard()) wizard->OnButton3();
          },
          [](const CStr&) {}, win::System().GetMainWindow(), CStr(), CStr(), CStr(), m_question);
    }
    if (!m_confirm->ConfirmCancel()) return false;
  }
  if (m_transport) m_transport->StopScript();
  return false;
}

// States 3, 0 report completion, acknowledge the end and then finish the wizard; 4, 0 do the same
// without completion. A repeated 3 or 4 is neither reported nor acknowledged again, because
// m_sawEnd is set.
void CWizScriptOpBase::OnRunState(uint8_t state) {
  if (!m_running) return;
  switch (state) {
    case 3:
      if (!m_sawEnd)
        if (CWizConfMonWizard* wizard = GetWizard()) wizard->OnOperationCompleted();
      [[fallthrough]];
    case 4:
      if (!m_sawEnd && m_transport) m_transport->AcknowledgeEnd();
      m_sawEnd = true;
      m_confirm.reset();
      break;
    case 0:
      // A 0 counts as the end only after a 3 or 4.
      if (!m_sawEnd) break;
      // Must come before OnOperationEnded: that ends the wizard, and the type's OnEnd then
      // destroys this operation. No member may be touched after that call.
      EndRun();
      if (CWizConfMonWizard* wizard = GetWizard()) wizard->OnOperationEnded();
      break;
    default: break;
  }
}
