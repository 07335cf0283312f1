/*
 * Determines the system volume and the low-pressure volume of the manifold, or lets the user keep
 * or enter them. The first page offers the choice; measuring leads through the conditions page to
 * a script run, whose records arrive in OnRecords and feed the statistics and the operation view.
 * When the run ends, the results page offers the last run or the mean as well. All choices end in
 * WriteValues, which logs, sends the volumes to the analyzer and closes the wizard. m_type carries
 * the choice through all pages.
 */
#include "instrument/calib/CalVolume.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

#include "foundation/messages/UserMessage.h"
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
#include "ui/fields/RadioField.h"
#include "ui/fields/SpinButtonField.h"

namespace win = platform::win;

namespace {

const SUnitViewDesc kVolumeWindow{38, 0, u"VolumeWindow", 30071, 3055, 0};

// Four decimals, rounded: 12.34567 becomes 12.3457.
CStr Fixed4(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return CStr::FromUtf8(text);
}

bool ReadF64(std::istream& in, double& value) {
  uint8_t b[8] = {};
  if (!in.read(reinterpret_cast<char*>(b), 8)) return false;
  uint64_t bits = 0;
  // Works down from the last byte, so b[0] ends up lowest: the file is little-endian whatever the
  // host is.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
  std::memcpy(&value, &bits, 8);
  return true;
}

void WriteF64(std::ostream& out, double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, 8);
  char b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  out.write(b, 8);
}

bool ReadU16(std::istream& in, uint16_t& value) {
  uint8_t b[2] = {};
  if (!in.read(reinterpret_cast<char*>(b), 2)) return false;
  value = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

void WriteU16(std::ostream& out, uint16_t value) {
  const char b[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
  out.write(b, 2);
}

// Goes through a plain double and SetValue, so the number object keeps its old value when the read
// fails.
template <typename TNumber>
bool ReadNumber(std::istream& in, TNumber& number) {
  double v = 0;
  if (!ReadF64(in, v)) return false;
  number.SetValue(v);
  return true;
}

// Running sums from which mean and deviation follow without keeping the values. For 10 and 14 the
// sum is 24 and the squares 296, so the mean is 12 and the deviation the root of 148 - 144, which
// is 2. It divides by the count, not by count - 1. An empty set gives 0 for both.
struct SStats {
  uint32_t count = 0;
  double sum = 0, squares = 0;
  void Add(double v) {
    ++count;
    sum += v;
    squares += v * v;
  }
  double Mean() const { return count ? sum / count : 0; }
  double Deviation() const {
    if (count == 0) return 0;
    const double mean = Mean();
    // Rounding can make the difference slightly negative when the values are nearly equal; the
    // floor of 0 keeps the root from giving NaN.
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
  }
};

}  // namespace

CCalVolumeWizard::CCalVolumeWizard(CInstrumentControllerBase* controller, SCalWizardRefs refs)
    : CCalMeasuringWizard(controller, refs, {kSubsetType, kRunningPhase, kCancelText, false}) {
  Init();
  CScrDataNotify::Register();
}

CCalVolumeWizard::~CCalVolumeWizard() {
  // The destructor of the view calls ForgetView through its wizard pointer, so the link is cut
  // before the wizard goes.
  if (m_view) m_view->Detach();
  m_view = nullptr;
  SetWizardView(nullptr);
}

void CCalVolumeWizard::SetDefaults() {
  SetPhase(0);
  m_type = kKeep;
  m_presentSys = DSysVolume();
  m_presentKr = DKrVolume();
  m_enteredSys = DSysVolume();
  m_enteredKr = DKrVolume();
  m_refVolume = DRefVolume();
  m_refTemp = DRefTemp();
  m_repeat = 3;
  m_average = 3;
}

// The || chain evaluates left to right and stops at the first failure, which fixes the order in
// the file: six doubles, repeat count, average count, phase, type. It must match WriteMembers.
bool CCalVolumeWizard::ReadMembers(std::istream& in) {
  if (!ReadNumber(in, m_presentSys) || !ReadNumber(in, m_presentKr) || !ReadNumber(in, m_enteredSys) ||
      !ReadNumber(in, m_enteredKr) || !ReadNumber(in, m_refVolume) || !ReadNumber(in, m_refTemp))
    return false;
  if (!ReadU16(in, m_repeat)) return false;
  // Version 1 records have one more 16-bit word after the repeat count. It is read and dropped, as
  // otherwise everything behind it would shift: counted from the first double, the average stands
  // at byte 52 there and at byte 50 in later records.
  if (GetStoredVersion() == 1) {
    uint16_t skipped = 0;
    if (!ReadU16(in, skipped)) return false;
  }
  return ReadU16(in, m_average) && ReadPhase(in) && ReadU16(in, m_type);
}

// Writes the present layout, without the extra word of version 1.
bool CCalVolumeWizard::WriteMembers(std::ostream& out) {
  for (double v : {m_presentSys.GetValue(), m_presentKr.GetValue(), m_enteredSys.GetValue(), m_enteredKr.GetValue(),
                   m_refVolume.GetValue(), m_refTemp.GetValue()})
    WriteF64(out, v);
  WriteU16(out, m_repeat);
  WriteU16(out, m_average);
  WritePhase(out);
  WriteU16(out, m_type);
  return out.good();
}

void CCalVolumeWizard::Prepare() {
  // Without calibration information the present volumes keep the values they already have, from
  // the defaults or the record.
  if (const CCalInfo* info = GetRefs().info) {
    CCalData& data = const_cast<CCalInfo*>(info)->GetData();
    m_presentSys.SetValue(data.GetFloat(CCalData::kWordManVolume));
    m_presentKr.SetValue(data.GetFloat(CCalData::kWordManKrVolume));
  }
  // The entered volumes start from the present ones.
  m_enteredSys.SetValue(m_presentSys.GetValue());
  m_enteredKr.SetValue(m_presentKr.GetValue());
  m_type = kKeep;
  // A count of 0 tells OnRunState that a run ended without results, so the count of an earlier run
  // must not remain.
  m_records = 0;
  m_lastSys = m_lastKr = m_meanSys = m_meanKr = m_devSys = m_devKr = 0;
}

void CCalVolumeWizard::BuildScript(CScrScriptK614& script) {
  script.EmitSelectBlock(1);
  script.EmitBlockChannels(0, 2);
  const int valve = GetConfig() ? GetConfig()->GetInletValve(CStr(u"N2")) : 0;
  uint32_t ref = 0, temp = 0;
  const float refVolume = static_cast<float>(m_refVolume.GetValue());
  const float refTemp = static_cast<float>(m_refTemp.GetValue());
  // The script takes the reference volume and temperature as the bit patterns of 32-bit floats, so
  // the bits are copied and not converted: 1.0 goes out as 0x3F800000.
  std::memcpy(&ref, &refVolume, 4);
  std::memcpy(&temp, &refTemp, 4);
  script.EmitVolumeCalibration(m_repeat, static_cast<uint16_t>(valve), ref, temp);
}

void CCalVolumeWizard::OnButton0() {
  const uint32_t phase = GetPhase();
  // Keeping or entering volumes needs no measurement, so both are written at once, from the first
  // page as well as from the results.
  if ((phase == 1 || phase == kResultsPhase) && (m_type == kKeep || m_type == kEnter)) {
    WriteValues(m_type);
    return;
  }
  switch (phase) {
    case 1:
      // On the first page this choice means "measure"; on the results page the same value means
      // "take the last run".
      if (m_type == kLastRun) SetPhase(kConditionsPhase);
      break;
    case kConditionsPhase:
      // Without nitrogen the wizard stays on the conditions page, so the user can connect it and
      // press again.
      if (!(GetConfig() && GetConfig()->IsGasConnected(CStr(u"N2")))) {
        ShowMessageBoxId(kTextNoNitrogen, nullptr, 2);
        break;
      }
      // Dropped before the start, so that a record request left open by an earlier run does not
      // carry over into this one.
      ClearRecordRequest();
      StartRun();
      return;
    case kRunningPhase:
      // In a run the button acknowledges failed ports; 7 sets the bits 0 to 2, one per port.
      if (GetRefs().status) GetRefs().status->ForwardPortMask25(7);
      if (!IsInstrumentOperationActive()) return;
      break;
    case kResultsPhase: WriteValues(m_type); return;
    default: break;
  }
  UpdateViews();
  SaveRecord();
}

void CCalVolumeWizard::WriteValues(uint16_t type) {
  // Read once, so that the log entry and the request to the analyzer carry the same time.
  const int64_t now = platform::clock::WallTime();
  // The reference volume sent along when the present values are kept: the one in the calibration
  // information, or that of the wizard if there is none.
  const double reference =
      GetRefs().info ? GetRefs().info->GetData().GetFloat(CCalData::kWordReferenceVolume) : m_refVolume.GetValue();
  double a = 0, b = 0, c = 0;
  CStr text;
  switch (type) {
    case kKeep:
      a = m_presentSys.GetValue();
      b = m_presentKr.GetValue();
      c = reference;
      text = FormatId(kTextKeep, m_presentSys.FormatValue(), m_presentSys.GetUnitLabel());
      break;
    case kEnter:
      // c stays 0 here: entered volumes come without a reference volume.
      a = m_enteredSys.GetValue();
      b = m_enteredKr.GetValue();
      text = FormatId(kTextEnter, m_enteredSys.FormatValue(), m_enteredSys.GetUnitLabel());
      break;
    case kLastRun:
      a = m_lastSys;
      b = m_lastKr;
      // Measured volumes go out with the reference volume that BuildScript gave to the run.
      c = m_refVolume.GetValue();
      text = FormatId(kTextLast, Fixed4(m_lastSys));
      break;
    // Takes the mean for any other type as well. m_average and the means come from the latest
    // ComputeStatistics call, so the text and the values sent agree with the page.
    default:
      a = m_meanSys;
      b = m_meanKr;
      c = m_refVolume.GetValue();
      text = FormatId(kTextMean, static_cast<int>(m_average), Fixed4(m_meanSys));
      break;
  }
  if (GetRefs().log) GetRefs().log->LogCalibrationEvent(CDateTime(now), text, true);
  PopupMessage(FormatId(kTextDone, GetConfig() ? GetConfig()->GetDisplayName() : CStr()), 2);
  if (GetRefs().info) GetRefs().info->SetSavePending();
  if (GetRefs().manual) GetRefs().manual->SendRequest13(a, b, c, static_cast<uint32_t>(now));
  End();
}

// State 0 ends the run: with no records stored the wizard closes, otherwise it goes to the
// results. States 3 and 4 fetch the final records and leave the phase alone. Outside a run the
// state is ignored.
void CCalVolumeWizard::OnRunState(uint8_t state) {
  if (!IsRunning()) return;
  if (state == 0) {
    if (m_records == 0) {
      End();
      return;
    }
    EnterResults(kResultsPhase);
  } else if (state == 3 || state == 4) {
    FetchFinalRecords();
  }
}

// Each usable reply replaces the stored values from index 0 on, so it has to hold the run from its
// first record and nothing is appended. Unreadable or empty replies return before
// ClearRecordRequest and leave the request open.
void CCalVolumeWizard::OnRecords(const uint8_t* records, uint32_t size) {
  SRecords reply;
  if (!ParseRecords(records, size, reply)) return;
  const auto count = static_cast<uint16_t>(reply.count);
  if (count == 0) return;
  ClearRecordRequest();
  if (reply.channels < 2) {
    // Records without both volumes: nothing to take.
    LogMissingValues(kTextNoValue);
    return;
  }
  m_records = count;
  m_lastSys = reply.Value(count - 1u, 0);
  m_lastKr = reply.Value(count - 1u, 1);
  // The arrays hold kMaxValues entries, so later records are not stored, though the last values
  // above still come from the final record.
  for (uint32_t i = 0; i < count && i < static_cast<uint32_t>(kMaxValues); ++i) {
    m_sys[i] = reply.Value(i, 0);
    m_kr[i] = reply.Value(i, 1);
  }
  m_average = count;
  ComputeStatistics(false);
  if (m_view) m_view->ShowResults();
}

// Computes mean and deviation over all stored values, or over the last m_repeat of them. With 5
// stored and a repeat of 3, first is 2 and entries 2 to 4 count; with 2 stored the floor of 0
// takes both. Only the lastN case changes m_average.
void CCalVolumeWizard::ComputeStatistics(bool lastN) {
  const int stored = std::min<int>(m_records, kMaxValues);
  int first = 0;
  if (lastN) {
    // At least 1, since a repeat of 0 would leave no value to average.
    m_average = static_cast<uint16_t>(std::clamp<int>(m_repeat, 1, kMaxValues));
    // The last N of the stored values.
    first = std::max(0, stored - static_cast<int>(m_average));
  }
  const bool low = GetConfig() && GetConfig()->HasLowPressureTransducer();
  SStats sys, kr;
  for (int i = first; i < stored; ++i) {
    sys.Add(m_sys[static_cast<size_t>(i)]);
    if (low) kr.Add(m_kr[static_cast<size_t>(i)]);
  }
  m_meanSys = sys.Mean();
  m_devSys = sys.Deviation();
  // Without a low-pressure transducer the low-pressure mean and deviation keep what they held
  // before.
  if (low) {
    m_meanKr = kr.Mean();
    m_devKr = kr.Deviation();
  }
}

// Blocks the button while an entry is invalid, so that OnButton0 does not work with it.
void CCalVolumeWizard::OnEditorErrorState(bool hasError, void*) { EnableButton(0, hasError ? 0 : 1); }

std::shared_ptr<CModelessOwner> CCalVolumeWizard::CreateStateView(win::Hwnd parent) {
  // The old operation view is cut off first, because m_view can follow just one view and is set
  // again when the running page is built.
  if (m_view) m_view->Detach();
  m_view = nullptr;
  CHVFormDialog* dialog = nullptr;
  switch (GetPhase()) {
    case 1: dialog = CreateTypeView(parent, false); break;
    case kConditionsPhase: {
      auto* view = new CCalWizardSettingsView(parent, kCondTemplate);
      view->AddNumericEditField(m_refVolume, 130);
      view->AddNumericEditField(m_refTemp, 131);
      auto spin = std::make_unique<CHVSpinButtonField<unsigned short>>(160, 161, &m_repeat);
      // The upper limit is the size of the value arrays, so a run set up here fits into them.
      spin->SetRange(1, kMaxValues);
      view->AddField(std::move(spin));
      SetButtonText(0, CStr().LoadString(kTextStart));
      dialog = view;
      break;
    }
    case kRunningPhase: dialog = CreateOperationView(parent); break;
    case kResultsPhase: dialog = CreateTypeView(parent, true); break;
    default: break;
  }
  // Phases without a page, 0 among them, give no view.
  if (!dialog) return nullptr;
  auto owner = MakeModelessOwner(dialog);
  if (!owner->CreateDialog(parent)) {
    owner.reset();  // the owner forgets the windowless dialog before it goes
    delete dialog;
    if (dialog == static_cast<CHVFormDialog*>(m_view)) m_view = nullptr;
    return nullptr;
  }
  return owner;
}

// Serves both the first page and the results page. The results page has one radio button more, up
// to 103 in place of 102, because a mean can be chosen only after a run.
CHVFormDialog* CCalVolumeWizard::CreateTypeView(win::Hwnd parent, bool results) {
  auto* view = new CCalWizardSettingsView(parent, results ? kResultsTemplate : kTypeTemplate);
  CHVRadioField* radio = view->AddRadioField(&m_type, 100, results ? 103 : 102);
  ::AddNumericEditField(*view, 113, m_enteredSys, 0, 0, radio, 101);
  const auto caption = [this, results] {
    // The button reads "next" only where pressing it leads to the conditions page; in the other
    // cases it writes.
    SetButtonText(0, CStr().LoadString(!results && m_type == kLastRun ? kTextNext : kTextWrite));
  };
  const auto refresh = [this, view, results, caption] {
    caption();
    const win::Hwnd h = view->GetEditorWindow();
    NCalWizard::SetItemText(h, 110, m_presentSys.FormatWithUnit());
    for (int id : {111, 114, 147, 117, 120, 126}) NCalWizard::ShowItem(h, id, false);
    if (!results) return;
    // Run again at each change of choice: the mean shown is the one WriteValues sends, over the
    // last m_repeat runs if the mean is chosen and over all stored runs otherwise.
    ComputeStatistics(m_type == kMeanOfRuns);
    NCalWizard::SetItemText(h, 116, Fixed4(m_lastSys));
    NCalWizard::SetItemText(h, 119, Fixed4(m_meanSys));
    NCalWizard::SetItemText(h, 125, Fixed4(m_devSys));
  };
  if (radio)
    radio->ChangedEvents().AddBinding(view, kEventValueChanged, 0, 0, [refresh](zEvent*) {
      refresh();
      return 0;
    });
  // Needs no window of the view, only the wizard's button, so it can run right away.
  caption();
  // The texts once the controls exist.
  view->SetOnInitialised(refresh);
  return view;
}

CHVFormDialog* CCalVolumeWizard::CreateSettingsView(win::Hwnd parent) { return CreateTypeView(parent, false); }

CHVFormDialog* CCalVolumeWizard::CreateOperationView(win::Hwnd parent) {
  // A plain pointer for passing results on; the view clears it through ForgetView when it is
  // destroyed.
  m_view = new CCalVolumeOperView(parent, this, GetRefs().status);
  return m_view;
}

CCalVolumeOperView::CCalVolumeOperView(win::Hwnd parent, CCalVolumeWizard* wizard, CStatusSrc* status)
    : CCalWizardOpView(parent, CCalVolumeWizard::kOperTemplate, wizard, nullptr, status, kStatus), m_volume(wizard) {}

CCalVolumeOperView::~CCalVolumeOperView() {
  if (m_volume) m_volume->ForgetView(this);
}

bool CCalVolumeOperView::AttachFields() {
  // Hides the low-pressure controls 143, 146 and 126. ShowResults still fills them, but they stay
  // out of sight.
  for (int id : {147, 143, 146, 126}) ShowControl(id, false);
  ShowResults();
  return CCalWizardOpView::AttachFields();
}

void CCalVolumeOperView::ShowResults() {
  if (!m_volume) return;
  const uint16_t records = m_volume->GetRecordCount();
  const uint16_t repeat = m_volume->RepeatCount();
  // Shows the run in progress, hence the + 1: with 3 repeats, 0 records give run 1 and 2 records
  // run 3. Once all 3 are in, it stays at 3.
  SetControlText(kRunLabel, FormatId(CCalVolumeWizard::kTextRun, records < repeat ? records + 1 : records, repeat));
  if (records == 0) return;
  char average[64];
  std::snprintf(average, sizeof average, "Average (of %d)", static_cast<int>(records));
  SetControlText(144, CStr::FromUtf8(average));
  SetControlText(142, Fixed4(m_volume->GetLastSystem()));
  SetControlText(143, Fixed4(m_volume->GetLastLow()));
  SetControlText(145, Fixed4(m_volume->GetMeanSystem()));
  SetControlText(146, Fixed4(m_volume->GetMeanLow()));
  SetControlText(125, Fixed4(m_volume->GetDeviationSystem()));
  SetControlText(126, Fixed4(m_volume->GetDeviationLow()));
}

// A failed port turns the button into an enabled acknowledge button, which OnButton0 answers by
// forwarding the port mask. With no failure the start text returns and the button is disabled.
void CCalVolumeOperView::OnPortsFailed(uint8_t port0, uint8_t port1, uint8_t port2) {
  if (!m_volume) return;
  const bool failed = port0 != 0 || port1 != 0 || port2 != 0;
  m_volume->SetButtonText(0, CStr().LoadString(failed ? 2177 : CCalWizardBase::kTextStart));
  m_volume->EnableButton(0, failed ? 1 : 0);
}

CCalVolume::CCalVolume(std::shared_ptr<CInstConfigK614> config, const SCalWizardRefs& refs)
    : CCalWizardController(config, kVolumeWindow, ERule::ServicePhaseOrNotBusy, 22, 90) {
  Install(std::make_unique<CCalVolumeWizard>(this, refs));
}

CInstrumentSystemFrame* CCalVolume::CreateOperationFrame() {
  CCalWizardBase* wizard = GetCalWizard();
  // Taken before the base builds the frame, so that it tells the phase the wizard was restored
  // with.
  const bool resumed = wizard && wizard->GetPhase() != 0;
  CInstrumentSystemFrame* frame = CCalWizardController::CreateOperationFrame();
  // A run picked up again: the analyzer is asked for its port state (request 25).
  if (frame && resumed && IsInstrumentOperationActive()) wizard->OnButton0();
  return frame;
}
