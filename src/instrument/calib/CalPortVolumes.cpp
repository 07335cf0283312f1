/*
 * Measures the volumes of the sample ports with a script and lets the user write the mean values
 * to the analyzer. Prepare clears the results, BuildScript emits the runs, and OnRecords rebuilds
 * the statistics from each reply and updates the open view. When the run ends, a separate results
 * view is filled from the stored values, and button 0 then logs and sends the means. The wizard
 * and its operation view point to each other, so each must let go of the other before it is
 * destroyed.
 */
#include "instrument/calib/CalPortVolumes.h"

#include <algorithm>
#include <cmath>

#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/CalInfo.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "instrument/model/ManualSrc.h"
#include "instrument/units/InstrumentOperation.h"
#include "platform/os/Clock.h"
#include "scripts/ScrScriptK614.h"
#include "ui/dialogs/ModelessOwner.h"

namespace win = platform::win;

namespace {

const SUnitViewDesc kPortVolumesWindow{39, 0, u"PortVolumesWindow", 30120, 3055, 0};

CStr VolumeText(double value) {
  DPortVolume volume;
  volume.SetValue(value);
  return volume.FormatValue();
}

}  // namespace

CCalPortVolumesWizard::CCalPortVolumesWizard(CInstrumentControllerBase* controller, SCalWizardRefs refs)
    : CCalMeasuringWizard(controller, refs, {kSubsetType, 2, kCancelText, true}) {
  Init();
  CScrDataNotify::Register();
}

CCalPortVolumesWizard::~CCalPortVolumesWizard() {
  // The views go while this wizard is whole.
  if (m_view) m_view->Detach();
  m_view = nullptr;
  SetWizardView(nullptr);
}

// With no port counted, the means read 0 and WriteResults refuses until new records arrive.
void CCalPortVolumesWizard::Prepare() {
  m_values.fill(0);
  m_stats.fill({});
  m_portsWithValues = 0;
  m_runShown = 1;
}

void CCalPortVolumesWizard::BuildScript(CScrScriptK614& script) {
  script.EmitSelectBlock(1);
  script.EmitBlockChannels(0, 1);
  // The inlet is found by the gas name N2; without a configuration, valve 0 is passed.
  const int valve = GetConfig() ? GetConfig()->GetInletValve(CStr(u"N2")) : 0;
  script.EmitPortVolumeCalibration(kRuns, static_cast<uint8_t>(valve));
}

double CCalPortVolumesWizard::GetMean(int port) const {
  const SStats& s = m_stats[static_cast<size_t>(port)];
  if (s.count == 0 || m_portsWithValues == 0) return 0;
  return s.sum / s.count;
}

// Population deviation, the root of the mean square less the squared mean: 10 and 12 give sqrt(122
// - 121) = 1. The max with 0 keeps a tiny negative rounding error from producing NaN.
double CCalPortVolumesWizard::GetDeviation(int port) const {
  const SStats& s = m_stats[static_cast<size_t>(port)];
  if (s.count == 0 || m_portsWithValues == 0) return 0;
  const double mean = s.sum / s.count;
  return std::sqrt(std::max(0.0, s.squares / s.count - mean * mean));
}

// The button's meaning follows the phase. In phase 2 it answers a port failure, for which
// OnPortsFailed enables it; in the results phase the wizard ends even if there was nothing to
// write.
void CCalPortVolumesWizard::OnButton0() {
  switch (GetPhase()) {
    case 1:
      ClearRecordRequest();
      StartRun();
      break;
    case 2:
      if (GetRefs().status) GetRefs().status->ForwardPortMask25(7);
      break;
    case kResultsPhase:
      WriteResults();
      End();
      break;
    case 0: End(); break;
    default: break;
  }
}

// State 0 opens the results; states 3 and 4 first fetch the last records. States arriving outside
// a run are ignored.
void CCalPortVolumesWizard::OnRunState(uint8_t state) {
  if (!IsRunning()) return;
  if (state == 0)
    EnterResults(kResultsPhase);
  else if (state == 3 || state == 4)
    FetchFinalRecords();
}

void CCalPortVolumesWizard::OnRecords(const uint8_t* records, uint32_t size) {
  // Cleared before parsing, so that an unreadable reply does not leave the request outstanding.
  ClearRecordRequest();
  SRecords reply;
  if (!ParseRecords(records, size, reply)) return;
  const uint32_t count = reply.count;
  if (reply.channels == 0) {
    // Records without a value: nothing to take.
    if (count != 0) LogMissingValues(kTextNoValue);
    return;
  }
  // A reply is taken as the full list from the first record on, so the sums start afresh; adding
  // to the old ones would count values twice.
  m_stats.fill({});
  int port = 0, run = 0;
  // Records go through the ports within a run: with three ports, record 4 is port 1 of run 1,
  // stored at 1 * kRuns + 1. Records beyond the last run are dropped.
  for (uint32_t j = 0; j < count && run < kRuns; ++j) {
    const double v = reply.Value(j, 0);
    m_values[static_cast<size_t>(port * kRuns + run)] = v;
    // Raised before ShowRow, because GetMean and GetDeviation return 0 while it is 0.
    m_portsWithValues = std::max<uint32_t>(m_portsWithValues, static_cast<uint32_t>(port + 1));
    m_stats[static_cast<size_t>(port)].Add(v);
    if (m_view) m_view->ShowRow(port, v, GetMean(port), GetDeviation(port));
    if (++port == kPorts) {
      port = 0;
      ++run;
    }
  }
  // The run in progress, counted from 1: four records from three ports complete run 0 and show 2.
  // The cap holds the number at kRuns after the last record.
  m_runShown = std::min(run + 1, kRuns);
  if (m_view) m_view->ShowRun(m_runShown);
}

// Returns false, with nothing logged or sent, when no port has a value. Request 12 carries all
// three volumes together, so an unmeasured port needs a value too; without calibration data that
// is 0.
bool CCalPortVolumesWizard::WriteResults() {
  if (m_portsWithValues == 0) return false;
  const int64_t now = platform::clock::WallTime();
  std::array<double, kPorts> means{};
  for (int p = 0; p < kPorts; ++p) {
    // A port the run did not measure keeps the volume the analyzer has.
    const bool measured = static_cast<uint32_t>(p) < m_portsWithValues && m_stats[static_cast<size_t>(p)].count != 0;
    means[static_cast<size_t>(p)] =
        measured ? GetMean(p)
                 : (GetRefs().info ? GetRefs().info->GetData().GetFloat(CCalData::kWordPortVolume + p) : 0.0);
  }
  const CStr unit = GetUT_freeSpaceVolume().GetLabel();
  const CStr text =
      FormatId(kTextLog, VolumeText(means[0]), unit, VolumeText(means[1]), unit, VolumeText(means[2]), unit);
  if (GetRefs().log) GetRefs().log->LogCalibrationEvent(CDateTime(now), text, true);
  if (GetRefs().info) GetRefs().info->SetSavePending();
  if (GetRefs().manual) GetRefs().manual->SendRequest12(means[0], means[1], means[2], static_cast<uint32_t>(now));
  PopupMessage(FormatId(kTextDone, GetConfig() ? GetConfig()->GetDisplayName() : CStr()), 2);
  return true;
}

void CCalPortVolumesWizard::OnEditorErrorState(bool hasError, void*) { EnableButton(0, hasError ? 0 : 1); }

std::shared_ptr<CModelessOwner> CCalPortVolumesWizard::CreateStateView(win::Hwnd parent) {
  if (m_view) m_view->Detach();
  m_view = nullptr;
  if (GetPhase() != kResultsPhase) return CCalWizardBase::CreateStateView(parent);
  // The results view gets neither wizard nor status source, so it cannot change the buttons or
  // receive port failures. It is not kept in m_view either; its rows are filled once, below.
  auto* view = new CCalPortVolumesOperationView(parent, nullptr, nullptr);
  auto owner = MakeModelessOwner(view);
  if (!owner->CreateDialog(parent)) {
    owner.reset();  // the owner forgets the windowless dialog before it goes
    delete view;
    return nullptr;
  }
  for (int p = 0; p < kPorts && static_cast<uint32_t>(p) < m_portsWithValues; ++p)
    view->ShowRow(p, GetValue(p, kRuns - 1), GetMean(p), GetDeviation(p));
  view->ShowRun(m_runShown);
  SetButtonText(0, CStr().LoadString(kTextWrite));
  return owner;
}

CHVFormDialog* CCalPortVolumesWizard::CreateSettingsView(win::Hwnd parent) {
  SetButtonText(0, CStr().LoadString(kTextStart));
  return new CCalWizardSettingsView(parent, kInstructionsTemplate);
}

CHVFormDialog* CCalPortVolumesWizard::CreateOperationView(win::Hwnd parent) {
  m_view = new CCalPortVolumesOperationView(parent, this, GetRefs().status);
  return m_view;
}

CCalPortVolumesOperationView::CCalPortVolumesOperationView(win::Hwnd parent, CCalPortVolumesWizard* wizard,
                                                           CStatusSrc* status)
    : CHVFormDialog(parent, CCalPortVolumesWizard::kViewTemplate), CStatusSnk(status), m_wizard(wizard) {
  SetModeless(true);
}

// Clears the wizard's pointer to this view, so later records are not shown in a destroyed window.
CCalPortVolumesOperationView::~CCalPortVolumesOperationView() {
  if (m_wizard) m_wizard->ForgetView(this);
}

bool CCalPortVolumesOperationView::AttachFields() {
  const bool attached = CHVFormDialog::AttachFields();
  if (m_wizard) ShowRun(m_wizard->GetRunShown());
  // Registered only after the fields are attached, when the controls exist.
  if (GetStatusSource()) CStatusSnk::Register();
  return attached;
}

void CCalPortVolumesOperationView::ShowRow(int port, double value, double mean, double deviation) {
  const win::Hwnd h = GetEditorWindow();
  NCalWizard::SetItemText(h, kValue + port, VolumeText(value));
  NCalWizard::SetItemText(h, kMean + port, VolumeText(mean));
  NCalWizard::SetItemText(h, kDeviation + port, VolumeText(deviation));
}

void CCalPortVolumesOperationView::ShowRun(int run) {
  NCalWizard::SetItemText(GetEditorWindow(), kRunLabel,
                          FormatId(CCalPortVolumesWizard::kTextRun, std::min(run, CCalPortVolumesWizard::kRuns),
                                   CCalPortVolumesWizard::kRuns));
}

// A failure turns button 0 into an enabled acknowledge button; once all three ports are clear it
// gets its start text back and is disabled during the run.
void CCalPortVolumesOperationView::OnPortsFailed(uint8_t port0, uint8_t port1, uint8_t port2) {
  if (!m_wizard) return;
  const bool failed = port0 != 0 || port1 != 0 || port2 != 0;
  m_wizard->SetButtonText(
      0, CStr().LoadString(failed ? CCalPortVolumesWizard::kTextAcknowledge : CCalPortVolumesWizard::kTextStart));
  m_wizard->EnableButton(0, failed ? 1 : 0);
}

CCalPortVolumes::CCalPortVolumes(std::shared_ptr<CInstConfigK614> config, const SCalWizardRefs& refs)
    : CCalWizardController(config, kPortVolumesWindow, ERule::ServiceNotBusy, 16, 95) {
  // Made in the body, when the base is complete, because the wizard takes this controller; the
  // base then receives ownership.
  Install(std::make_unique<CCalPortVolumesWizard>(this, refs));
}
