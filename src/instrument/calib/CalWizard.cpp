/*
 * Runs a calibration as a sequence of phases: 0 idle, 1 settings, then a running phase named by
 * the wizard's description, with measuring wizards adding a results phase. The phase word decides
 * which view is created, what the buttons do and which notifications count, so it is set before
 * the views are updated and saved after each change. Opening the frame begins an idle wizard; its
 * first button builds and sends the script, and from then on the analyzer's run states drive it to
 * the end. The unit's busy mark is held from Begin to End, while the instrument operation is
 * counted just for the run. The controller, frame and views give the wizard its menu command,
 * window and live status line.
 */
#include "instrument/calib/CalWizard.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <utility>

#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumber.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/wizard/WizzardButtonView.h"
#include "persistence/files/HVIHub.h"
#include "platform/os/Clock.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowSystem.h"
#include "scripts/ScrScriptK614.h"
#include "security/UserSecurity.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/dialogs/ModelessOwner.h"

namespace win = platform::win;

namespace {
// Null for a missing wizard, a wizard without a view, or a view of another class, so callers test
// the result once.
CWizzardView* StepViewOf(const CWizzardHandler* wizard) {
  return wizard ? dynamic_cast<CWizzardView*>(wizard->GetView()) : nullptr;
}
}  // namespace

// ---- the wizard ----

// Writable, not editing: the unit's diagnostics data and the other calibrations' records hold the settings
// file at the same time, and an editing join would be refused beside them.
CCalWizardBase::CCalWizardBase(CInstrumentControllerBase* controller, SCalWizardRefs refs, const SCalWizardDesc& desc)
    : CCoordSubset(refs.config ? refs.config->GetSettingsFile() : CFileSpec(), kHVIWritable, false),
      CScrStateNotify(refs.transport),
      m_controller(controller),
      m_refs(std::move(refs)),
      m_desc(desc) {}

// The question's callback captures this wizard, so it is dropped before any other member goes.
CCalWizardBase::~CCalWizardBase() { m_confirm.reset(); }

// Called from the concrete constructor, because virtual calls made in the base's constructor would
// not reach the concrete wizard's overrides.
void CCalWizardBase::Init() {
  InitFromFile();
  // A record that can be read but not written back counts as not loaded; SaveRecord then returns
  // false without trying.
  if (IsLoaded() && !SaveAsFile(CFileSpec())) SetLoaded(false);
  // The saved phase alone does not prove a run: the analyzer must also report a state other than
  // 0.
  if (IsRunning() && m_refs.transport && m_refs.transport->GetRunState() != 0) {
    // The analyzer still runs the calibration's script: pick it up again.
    if (m_refs.config) m_refs.config->BeginBusy();
    // Takes the same busy mark and operation count that Begin and StartRun would have taken, so
    // that End can give both back.
    BeginInstrumentOperation();
    EnableButton(0, 0);
    MakeCancelConfirmation();
  } else {
    // A saved settings step, or a run that finished in the meantime, starts again as idle. No busy
    // mark was taken here, and phase 0 tells End so.
    m_phase = 0;
  }
  ShowButton(1, 0);
  ShowButton(2, 0);
  SetButtonText(0, CStr().LoadString(kTextStart));
  SetButtonText(3, CStr().LoadString(kTextCancel));
  // Comes last, so that a run state reported from now on meets a settled phase and the cancel
  // question already in place.
  CScrStateNotify::Register();
}

// Low byte first, in two or four bytes. The array starts as zeros, so the narrow form goes through
// the same expression: bytes 3, 0 give phase 3. A short read returns false and leaves the phase as
// it was.
bool CCalWizardBase::ReadPhase(std::istream& in) {
  uint8_t b[4] = {};
  const size_t width = m_desc.wideEnd ? 4 : 2;
  if (!in.read(reinterpret_cast<char*>(b), static_cast<std::streamsize>(width))) return false;
  // The top byte is made unsigned before its shift; as an int, a value of 0x80 or more would run
  // into the sign bit.
  m_phase = static_cast<uint32_t>(b[0] | (b[1] << 8) | (b[2] << 16)) | (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

// The narrow form drops the upper 16 bits, so phases of such a wizard must stay below 65536.
bool CCalWizardBase::WritePhase(std::ostream& out) const {
  const char b[4] = {static_cast<char>(m_phase & 0xFF), static_cast<char>((m_phase >> 8) & 0xFF),
                     static_cast<char>((m_phase >> 16) & 0xFF), static_cast<char>(m_phase >> 24)};
  out.write(b, m_desc.wideEnd ? 4 : 2);
  return out.good();
}

bool CCalWizardBase::SaveRecord() { return IsLoaded() && SaveAsFile(CFileSpec()); }

uint32_t CCalWizardBase::StartTime() { return static_cast<uint32_t>(platform::clock::WallTime()); }

win::Hwnd CCalWizardBase::GetViewWindow() const {
  if (const CWizzardView* view = StepViewOf(this); view && view->GetHostedWindow() != win::kNoWindow)
    return view->GetHostedWindow();
  if (m_controller && m_controller->GetFrame()) return m_controller->GetFrame()->GetSafeHwnd();
  return win::System().GetMainWindow();
}

// The first button stays disabled while Prepare fills the settings, and works again once the phase
// is 1.
void CCalWizardBase::Begin() {
  CWizzardHandler::Begin();
  EnableButton(0, 0);
  if (m_refs.config) m_refs.config->BeginBusy();
  Prepare();
  m_phase = 1;
  EnableButton(0, 1);
  // CreateStateView picks the dialog by phase, so the views are updated after the phase is set.
  UpdateViews();
  SaveRecord();
}

void CCalWizardBase::OnButton0() {
  if (m_phase != 1) return;
  // A missing configuration counts as no nitrogen. The phase stays 1, so the user can connect the
  // gas and press again.
  if (NeedsNitrogen() && !(m_refs.config && m_refs.config->IsGasConnected(CStr(u"N2")))) {
    ShowMessageBoxId(kTextNoNitrogen, nullptr, 2);
    return;
  }
  StartRun();
}

void CCalWizardBase::StartRun() {
  m_script = std::make_unique<CScrScriptK614>(kScriptCapacity);
  BuildScript(*m_script);
  if (m_refs.transport) m_refs.transport->SendScript(m_script->GetData(), m_script->GetSize(), 0xFFFF);
  m_phase = m_desc.runningPhase;
  BeginInstrumentOperation();
  EnableButton(0, 0);
  UpdateViews();
  MakeCancelConfirmation();
  // Saving the running phase is what lets Init find this run after a restart of the program.
  SaveRecord();
}

void CCalWizardBase::MakeCancelConfirmation() {
  m_confirm.reset();
  // The log is captured by shared pointer and stays alive as long as the callback does; the wizard
  // is captured as a bare this and must outlive the question.
  std::shared_ptr<CInstLog> log = m_refs.log;
  m_confirm = std::make_unique<CCalibConfirmCancel>([this] { OnButton3(); },
                                                    [log](const CStr& text) {
                                                      if (log)
                                                        log->LogCalibrationEvent(CDateTime(platform::clock::WallTime()),
                                                                                 text, true);
                                                    },
                                                    GetViewWindow(), CStr().LoadString(m_desc.cancelText));
}

// Before or after the run, this ends the wizard at once. During the run it only asks for the
// script to be stopped: the phase stays, and End follows when run state 0 is reported. With the
// question already dropped, the stop is sent without asking.
void CCalWizardBase::OnButton3() {
  if (!IsRunning()) {
    End();
    return;
  }
  if (m_confirm && !m_confirm->ConfirmCancel()) return;
  if (m_refs.transport) m_refs.transport->StopScript();
}

// State 3 calls OnCompleted and then shares the steps of state 4, which acknowledges the end
// without a completion. Neither changes the phase, so the state 0 that follows still passes the
// check and reaches End. For example, 3 then 0 gives completion, acknowledgement, End.
void CCalWizardBase::OnRunState(uint8_t state) {
  if (!IsRunning()) return;
  switch (state) {
    case 3: OnCompleted(); [[fallthrough]];
    case 4:
      if (m_refs.transport) m_refs.transport->AcknowledgeEnd();
      m_confirm.reset();
      break;
    case 0: End(); break;
    default: break;
  }
}

void CCalWizardBase::End() {
  // A wizard that never began holds no busy mark.
  if (m_phase != 0 && m_refs.config) m_refs.config->EndBusy();
  // Must be tested before the phase is cleared. A wizard in its results phase has already given
  // the operation back in EnterResults and is not counted down twice.
  if (IsRunning()) EndInstrumentOperation();
  m_phase = 0;
  m_confirm.reset();
  CWizzardHandler::End();
  // Stores phase 0, so the next start does not take the run for an open one.
  SaveRecord();
}

// Other phases give null, meaning no step view; a wizard with more steps overrides this.
std::shared_ptr<CModelessOwner> CCalWizardBase::CreateStateView(win::Hwnd parent) {
  CHVFormDialog* dialog = nullptr;
  if (m_phase == 1)
    dialog = CreateSettingsView(parent);
  else if (IsRunning())
    dialog = CreateOperationView(parent);
  if (!dialog) return nullptr;
  dialog->SetModeless(true);
  auto owner = MakeModelessOwner(dialog);
  if (!owner->CreateDialog(parent)) {
    // The owner forgets the windowless dialog before it goes.
    owner.reset();
    delete dialog;
    return nullptr;
  }
  return owner;
}

void CCalWizardBase::Complete(uint32_t textId) {
  const CStr text = FormatId(textId, m_refs.config ? m_refs.config->GetDisplayName() : CStr());
  PopupMessage(text, 2);
  if (m_refs.log) m_refs.log->LogCalibrationEvent(CDateTime(platform::clock::WallTime()), text, true);
}

// ---- the measuring wizards ----

CCalMeasuringWizard::CCalMeasuringWizard(CInstrumentControllerBase* controller, SCalWizardRefs refs,
                                         const SCalWizardDesc& desc)
    : CCalWizardBase(controller, refs, desc), CScrDataNotify(refs.transport) {}

// After a 12-byte header, each record has 4 leading bytes and then one 4-byte float per channel.
// With 2 channels the stride is 12, so value 0 of record 1 lies at 12 + 12 + 4 = 28. Nothing is
// checked here: j must be below count and k below channels.
double CCalMeasuringWizard::SRecords::Value(uint32_t j, int k) const {
  return NAnalyzer::GetF32(data + 12 + j * stride + 4 + 4 * static_cast<uint32_t>(k));
}

// The size check comes first because size - 12 is unsigned and would wrap. The count is the
// smaller of the header's number and the whole records present: 60 bytes with 2 channels hold (60
// - 12) / 12 = 4, even if the header says 6. The stride is at least 4, so the division is sound
// with 0 channels too. The result points into the caller's buffer and is valid only as long as
// that is.
bool CCalMeasuringWizard::ParseRecords(const uint8_t* records, uint32_t size, SRecords& out) {
  if (records == nullptr || size < 12) return false;
  out.data = records;
  out.channels = NAnalyzer::Get16(records + 2);
  out.stride = 4u * (out.channels + 1u);
  out.count = std::min<uint32_t>(NAnalyzer::Get16(records + 8), (size - 12) / out.stride);
  return true;
}

// While the mark is set, further calls do nothing, so several block changes during one open
// request cause no second one. ClearRecordRequest opens the way for the next.
void CCalMeasuringWizard::RequestRecords() {
  if (m_requested != 0 || !GetRefs().transport) return;
  GetRefs().transport->RequestRecords(0, 0, this);
  m_requested = 1;
}

void CCalMeasuringWizard::OnBlockCountChanged(uint16_t, uint16_t, uint16_t) {
  if (IsRunning()) RequestRecords();
}

// The mark is cleared by force, so the final request goes out even if an earlier one is still
// open. It is sent ahead of the acknowledgement.
void CCalMeasuringWizard::FetchFinalRecords() {
  m_requested = 0;
  RequestRecords();
  if (GetRefs().transport) GetRefs().transport->AcknowledgeEnd();
  DropCancelConfirmation();
}

// Once the phase has changed, IsRunning is false and later run states no longer count. The unit
// stays marked busy until End, since the phase is not 0.
void CCalMeasuringWizard::EnterResults(uint32_t resultsPhase) {
  SetPhase(resultsPhase);
  EndInstrumentOperation();
  EnableButton(0, 1);
  UpdateViews();
  SaveRecord();
}

void CCalMeasuringWizard::LogMissingValues(uint32_t textId) const {
  if (GetRefs().log)
    GetRefs().log->LogSystemEvent(CDateTime(platform::clock::WallTime()),
                                  FormatId(textId, GetConfig() ? GetConfig()->GetDisplayName() : CStr()), false);
}

// ---- the controller ----

CCalWizardController::CCalWizardController(std::shared_ptr<CInstConfigK614> config, const SUnitViewDesc& desc,
                                           ERule rule, int heightLines, int widthChars)
    : CInstrumentControllerBase(config, desc),
      m_config(std::move(config)),
      m_rule(rule),
      m_heightLines(heightLines),
      m_widthChars(widthChars) {}

CCalWizardController::~CCalWizardController() = default;

void CCalWizardController::Install(std::unique_ptr<CCalWizardBase> wizard) {
  // Read before the call: the order in which arguments are evaluated is not fixed, and the move
  // could empty the pointer first. After Init, a phase other than 0 means a run was picked up.
  const bool shown = wizard && wizard->GetPhase() != 0;
  RegisterWithMenu(shown, std::move(wizard));
}

CInstrumentSystemFrame* CCalWizardController::CreateOperationFrame() {
  auto* frame = new CCalWizardFrame(this, m_config, m_heightLines, m_widthChars);
  // The frame deletes itself when its window could not be made.
  if (!frame->CreateFrame({})) return nullptr;
  // A wizard picked up in its running phase is not begun again, which would set it back to the
  // settings step.
  if (CCalWizardBase* wizard = GetCalWizard(); wizard && wizard->GetPhase() == 0) wizard->Begin();
  return frame;
}

// An active wizard has itself made the unit busy, so two of the rules accept its own phase as
// well; otherwise its command would be greyed while it runs. ServiceNotBusy has no such exception.
bool CCalWizardController::IsCommandEnabled() const {
  const CCalWizardBase* wizard = GetCalWizard();
  const bool idle = m_config && m_config->GetBusyWord() == 0;
  const bool phase = wizard && wizard->GetPhase() != 0;
  const CDefaults* defaults = CDefaults::Get();
  const bool service = defaults && defaults->IsServiceMode();
  switch (m_rule) {
    case ERule::NotBusy: return (phase || idle) && CanCurrentUserCalibrate();
    case ERule::ServiceNotBusy: return idle && service && CanCurrentUserCalibrate();
    case ERule::ServicePhaseOrNotBusy: return (phase || idle) && service && CanCurrentUserCalibrate();
  }
  return false;
}

void CCalWizardController::UpdateCommandState(uint32_t commandId) {
  win::WindowSystem& s = win::System();
  const win::Hwnd main = s.GetMainWindow();
  const win::Hmenu menu = main != win::kNoWindow ? s.GetMenu(main) : win::kNoMenu;
  if (menu == win::kNoMenu) return;
  win::EnableMenuItem(menu, commandId, win::MF_BYCOMMAND | (IsCommandEnabled() ? win::MF_ENABLED : win::MF_GRAYED));
}

// ---- the frame ----

CCalWizardFrame::CCalWizardFrame(CCalWizardController* controller, std::shared_ptr<CInstConfigK614> config,
                                 int heightLines, int widthChars)
    : CInstrumentSystemFrame(controller, false), m_owner(controller), m_config(std::move(config)) {
  const win::TextMetrics& tm = GetDialogTextMetrics();
  // Lines and characters become pixels of the dialog font: 20 lines at height 13 and no external
  // leading give 260.
  m_height = heightLines * (tm.height + tm.externalLeading);
  m_width = widthChars * tm.aveCharWidth;
}

CCalWizardFrame::~CCalWizardFrame() = default;

// The wizard owns the step view although that view refers to this frame, so OnDestroying has to
// take it back. Without a wizard the frame is still made, but empty.
bool CCalWizardFrame::BuildFrameContents() {
  CCalWizardBase* wizard = m_owner ? m_owner->GetCalWizard() : nullptr;
  if (!wizard) return true;
  SetButtonView(new CWizzardButtonView(this, wizard));
  wizard->SetWizardView(std::make_unique<CWizzardView>(this, wizard));
  wizard->UpdateViews();
  return true;
}

void CCalWizardFrame::LayoutViews(int sizeType, int width, int height) {
  CInstrumentSystemFrame::LayoutViews(sizeType, width, height);
  const CWizzardView* view = StepViewOf(m_owner ? m_owner->GetCalWizard() : nullptr);
  const win::Rect layout = GetLayoutRect();
  // The hosted step window is moved after the base has worked out the layout rectangle; an empty
  // rectangle leaves it where it is.
  if (view && view->GetHostedWindow() != win::kNoWindow && layout.Width() > 0 && layout.Height() > 0)
    win::System().MoveWindow(view->GetHostedWindow(), layout, true);
}

void CCalWizardFrame::OnDestroying() {
  // The wizard belongs to the controller and can outlive the frame, so its view is dropped while
  // the frame still exists. The phase is untouched and a run goes on.
  if (CCalWizardBase* wizard = m_owner ? m_owner->GetCalWizard() : nullptr) wizard->SetWizardView(nullptr);
  CInstrumentSystemFrame::OnDestroying();
}

// ---- the running step's view ----

CCalWizardOpView::CCalWizardOpView(win::Hwnd parent, uint32_t templateId, CCalWizardBase* wizard, CManualSrc* manual,
                                   CStatusSrc* status, int statusLine)
    : CHVFormDialog(parent, templateId),
      CManualSnk(manual),
      CStatusSnk(status),
      m_wizard(wizard),
      m_statusLine(statusLine) {
  SetModeless(true);
}

CCalWizardOpView::~CCalWizardOpView() = default;

// The base attaches first, because the replay on registering writes to the controls straight away.
bool CCalWizardOpView::AttachFields() {
  const bool attached = CHVFormDialog::AttachFields();
  // Each listener replays its items: the readings show at once.
  if (GetManualSource()) CManualSnk::Register();
  if (GetStatusSource()) CStatusSnk::Register();
  return attached;
}

void CCalWizardOpView::SetControlText(int id, const CStr& text) {
  NCalWizard::SetItemText(GetEditorWindow(), id, text);
}

void CCalWizardOpView::ShowControl(int id, bool shown) { NCalWizard::ShowItem(GetEditorWindow(), id, shown); }

bool CCalWizardSettingsView::AttachFields() {
  const bool attached = CHVFormDialog::AttachFields();
  if (m_setUp) m_setUp(*this);
  return attached;
}

// A missing dialog or control is passed over silently, so a reading that arrives without its
// control does no harm.
void NCalWizard::SetItemText(win::Hwnd dialog, int id, const CStr& text) {
  if (dialog == win::kNoWindow) return;
  if (const win::Hwnd control = win::System().GetDlgItem(dialog, id); control != win::kNoWindow)
    win::System().SetWindowText(control, text.Text());
}

void NCalWizard::ShowItem(win::Hwnd dialog, int id, bool shown) {
  if (dialog == win::kNoWindow) return;
  if (const win::Hwnd control = win::System().GetDlgItem(dialog, id); control != win::kNoWindow)
    win::System().ShowWindow(control, shown ? win::SW_SHOW : win::SW_HIDE);
}

// Text and formats arrive separately and in either order, so each is stored and the line is
// composed anew from both.
void CCalWizardOpView::OnPortMessage(int port, uint8_t, const CStr& text) {
  if (port != 0) return;
  m_portMessage = text;
  UpdateStatusLine();
}

void CCalWizardOpView::OnPortMessageFormat(int port, const CStr& first, const CStr& second) {
  if (port != 0) return;
  m_firstFormat = first;
  m_secondFormat = second;
  UpdateStatusLine();
}

// Without a first format the message stands alone, and the second format is ignored. With one, an
// empty message shows the second format as it is, and any other message is put into the first.
CStr CCalWizardOpView::GetStatusText() const {
  if (m_firstFormat.IsEmpty()) return m_portMessage;
  if (m_portMessage.IsEmpty()) return m_secondFormat;
  return FormatStr(m_firstFormat, m_portMessage);
}

void CCalWizardOpView::UpdateStatusLine() { SetControlText(m_statusLine, GetStatusText()); }

CStr NCalWizard::PoCaption() { return FormatId(30395, GetUT_GasPo().GetLabel()); }

// Number and unit label come from one definition, so the label belongs to the unit the number is
// shown in.
CStr NCalWizard::FormatReading(uint32_t textId, double value, int width, int decimals) {
  const CTypedNumberDefBase def(GetUT_GasPressure(), SNumberFormat(width, decimals, SNumberFormat::kFixed),
                                SNumberFormat(0, decimals, SNumberFormat::kFixed));
  return FormatId(textId, def.FormatDoubleText(value), def.GetUnitLabelText());
}
