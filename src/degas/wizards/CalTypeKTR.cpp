/*
 * Supplies the wizard with what it needs to run the zero and servo calibrations of a degas unit.
 * The common base takes window, template and texts from an identity record, while each derived
 * type adds its own script record. A start needs an idle unit; on completion the run is logged,
 * the user is told and the calibration is requested again. Meanwhile the monitor view shows the
 * manifold pressure reported by the manual source.
 */
#include "degas/wizards/CalTypeKTR.h"

#include "degas/link/ScrScriptKTR.h"
#include "degas/unit/CalSystemKTR.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/InstrumentKTR.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/calib/CalWizard.h"
#include "instrument/model/InstLog.h"
#include "platform/os/Clock.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;

const CWizConfMonTypeKTR::SIdentity CCalTypeKTRZero::kIdentity{
    {34, 0, u"CalKTRZeroWindow", 8432, 200, 0}, 1352, 5073, 8518, 8438, 8436};
const CWizConfMonTypeKTR::SIdentity CCalTypeKTRServo::kIdentity{
    {35, 0, u"CalKTRServoWindow", 8434, 200, 0}, 1355, 5074, 8519, 8439, 8437};

CWizConfMonTypeKTR::CWizConfMonTypeKTR(CCalSystemKTR* system, const SIdentity& identity)
    : CWizConfMonType(identity.window, identity.operationNumber, identity.pageTemplate),
      m_system(system),
      m_identity(identity) {}

CWizConfMonTypeKTR::~CWizConfMonTypeKTR() = default;

// Null when there is no system or no instrument, so callers have to test the result.
CScrCommTransport* CWizConfMonTypeKTR::GetScriptTransport() const {
  const CInstrumentKTR* instrument = m_system ? m_system->GetInstrument().get() : nullptr;
  return instrument ? instrument->GetScriptTransport() : nullptr;
}

CStr CWizConfMonTypeKTR::GetStopQuestion() const {
  // Without a configuration the question is still formed, with an empty title.
  return FormatId(kTextStopQuestion, m_system && m_system->GetConfig() ? m_system->GetConfig()->GetTitle() : CStr());
}

std::shared_ptr<CInstConfigBase> CWizConfMonTypeKTR::GetConfig() const {
  return m_system ? m_system->GetConfig() : nullptr;
}

std::unique_ptr<CScrScriptBase> CWizConfMonTypeKTR::BuildScript() const {
  auto script = std::make_unique<CScrScriptKTR>(CWizScriptOpBase::kScriptCapacity);
  // AddRecord is where the derived type chooses the calibration. If it reports failure, the script
  // is discarded and the caller gets null instead of an incomplete one.
  if (!AddRecord(*script)) return nullptr;
  return script;
}

std::unique_ptr<CWizConfMonOp> CWizConfMonTypeKTR::CreateOperation() {
  return std::make_unique<TWizConfMonOp<CWizConfMonTypeKTR>>(*this);
}

// Needs a configuration, an instrument, an idle unit and idle ports: a single busy port is enough
// to refuse.
bool CWizConfMonTypeKTR::CanStart() const {
  const CInstConfigQ41* config = m_system ? m_system->GetConfig().get() : nullptr;
  if (!config || !m_system->GetInstrument() || config->IsBusy()) return false;
  for (int port = 0; port < CInstConfigQ41::kPorts; ++port)
    if (config->IsPortBusy(port)) return false;
  return true;
}

void CWizConfMonTypeKTR::OnBegin(CWizConfMonWizard& wizard) {
  CWizConfMonType::OnBegin(wizard);
  wizard.EnableButton(0, 1);
}

// CanStart is evaluated at the press itself, as the unit may have become busy while the page was
// open. The cast gives null if there is no operation or one of another type, and then Start is not
// reached.
bool CWizConfMonTypeKTR::OnStartButton() {
  auto* op = dynamic_cast<TWizConfMonOp<CWizConfMonTypeKTR>*>(GetOperation());
  return CanStart() && op && op->Start();
}

void CWizConfMonTypeKTR::OnCompleted() {
  if (!m_system) return;
  // The log is optional; without it the message and the request below still happen.
  if (const auto& log = m_system->GetLog())
    log->LogCalibrationEvent(CDateTime(platform::clock::WallTime()), CStr::CStrFromId(m_identity.logText), true);
  PopupMessage(FormatId(m_identity.message, m_system->GetConfig() ? m_system->GetConfig()->GetTitle() : CStr()),
               kSeverityNormal);
  // The run has changed the unit's calibration, so it is asked for again.
  m_system->RequestCalibration();
}

// The page is handed over as a raw pointer and not kept here, so its lifetime is up to the caller;
// the same goes for the monitor view.
CHVFormDialog* CWizConfMonTypeKTR::CreatePage(win::Hwnd parent) {
  auto* page = new CHVFormDialog(parent, GetPageTemplate());
  page->SetModeless(true);
  return page;
}

CHVFormDialog* CWizConfMonTypeKTR::CreateMonitorView(win::Hwnd parent, uint32_t) {
  const CInstrumentKTR* instrument = m_system ? m_system->GetInstrument().get() : nullptr;
  auto* view = new CCalKTRMonitor(parent, instrument ? instrument->GetManualSource() : nullptr);
  // Sets the flag that AttachFields applies to the items, so they become visible whichever of the
  // two runs first.
  view->ShowReadings();
  return view;
}

// The default size is counted in characters and lines of the dialog font, so it grows with that
// font. A height of 16 with an external leading of 2 makes 18 per line.
int CWizConfMonTypeKTR::GetDefaultWidth() const { return kWidthChars * GetDialogTextMetrics().aveCharWidth; }

int CWizConfMonTypeKTR::GetDefaultHeight() const {
  const win::TextMetrics& tm = GetDialogTextMetrics();
  return kHeightLines * (tm.height + tm.externalLeading);
}

bool CCalTypeKTRZero::AddRecord(CScrScriptKTR& script) const { return script.AddZeroCalibration(); }

bool CCalTypeKTRServo::AddRecord(CScrScriptKTR& script) const { return script.AddServoCalibration(); }

// ---- the monitor view ----

CCalKTRMonitor::CCalKTRMonitor(win::Hwnd parent, CManualKTRSrc* source)
    : CHVFormDialog(parent, kTemplate), m_source(source) {
  SetModeless(true);
}

CCalKTRMonitor::~CCalKTRMonitor() = default;

bool CCalKTRMonitor::AttachFields() {
  // The base attaches its fields first and its result is returned unchanged; a null source does
  // not count as a failure. Connecting comes last, because the source's first report already
  // writes to the pressure item.
  const bool attached = CHVFormDialog::AttachFields();
  for (int id : {kLabel, kPressure}) NCalWizard::ShowItem(GetEditorWindow(), id, m_shown);
  // The source tells every item at once: the pressure shows from the start.
  if (m_source) Connect(m_source);
  return attached;
}

void CCalKTRMonitor::ShowReadings() {
  m_shown = true;
  for (int id : {kPressure, kLabel}) NCalWizard::ShowItem(GetEditorWindow(), id, true);
}

// The value goes through the typed number so that the text carries its unit, and the member keeps
// the text last shown.
void CCalKTRMonitor::OnManifoldPressure(double manifold) {
  DMC1000Torr pressure;
  pressure.SetValue(manifold);
  m_pressure = pressure.FormatWithUnit();
  NCalWizard::SetItemText(GetEditorWindow(), kPressure, m_pressure);
}
