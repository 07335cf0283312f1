/*
 * Keeps a unit's calibration record in step between the analyzer, two files and the user. A record
 * reported by the analyzer arrives in OnCalibrationBlock and is saved; one restored from a file
 * goes the other way, through RestoreFromFile into both files and on to the analyzer.
 * m_pendingStores ties the two paths together: while a store is outstanding, reported blocks are
 * ignored, and its acceptance or loss counts it down. The remaining methods turn the record into
 * text, where a date of zero means that the item has no calibration.
 */
#include "instrument/model/CalInfo.h"

#include <cmath>
#include <cstdio>

#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "ui/dialogs/MessageFormDlg.h"
#include "ui/fields/FieldContainerBase.h"

namespace {

// Offset words are raw counts: (word - nominal) * factor is the difference from nominal. A word of
// 268445456 lies 10000 above this nominal and gives about 0.051.
constexpr uint32_t kNominalOffset = 268435456u;
constexpr double kOffsetFactor = 5.100000180391362e-06;
constexpr uint32_t kNominalLowOffset = 1422000u;
constexpr double kLowOffsetFactor = 2.536000032193897e-08;
constexpr uint32_t kNominalTemperature = 10800000u;
constexpr double kTemperatureFactor = 2.398509968770668e-05;
// Being floats like the stored factors, these make a nominal factor come out as exactly 100
// percent; a double constant would differ slightly from the stored float, and the cut to int could
// then give 99.
constexpr float kNominalScale = 5.1e-6f;
constexpr float kNominalLowScale = 2.536e-8f;
constexpr uint32_t kTextLowPressureYes = 10348;
constexpr uint32_t kTextLowPressureNo = 10349;
const char16_t kEnd[] = u"\r\n";

CStr Fixed2(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return CStr::FromUtf8(buffer);
}

CStr Int(long long value) { return CStr::FromUtf8(std::to_string(value)); }

}  // namespace

CStr FormatCalDate(uint32_t timeStamp) {
  if (timeStamp == 0) return CStr();
  CDateTime time(static_cast<int64_t>(timeStamp));
  return time.GetDateText();
}

int ScalePercentOfNominal(float factor, int transducer) {
  const double nominal = transducer == 6 ? kNominalLowScale : kNominalScale;
  const double percent = static_cast<double>(factor) * 100.0 / nominal;
  return std::isfinite(percent) && std::fabs(percent) < 2e9 ? static_cast<int>(percent) : 0;
}

// config must not be null: it is dereferenced for the base and then moved into m_config, which
// works because bases are initialised before members. A null manual leaves m_device null.
CCalInfo::CCalInfo(std::shared_ptr<CInstConfigBase> config, CManualSrc* manual, std::shared_ptr<CInstLog> log,
                   const CFileSpec& calibrationFile)
    : CManualSnk(manual),
      CInstConfigData(*config),
      m_data(calibrationFile),
      m_config(std::move(config)),
      m_device(manual ? manual->GetDevice() : nullptr),
      m_log(std::move(log)) {
  CManualSnk::Register();
  CInstConfigData::Register();
}

CCalInfo::~CCalInfo() {
  // The manual-control source goes before the device it came with: while it is there, so is the device.
  if (m_device && CManualSnk::IsRegistered()) m_device->RemoveListener(this);
}

// A K614 configuration decides if there is one; otherwise the flag in the record does.
// PrintCalibration goes by the record's flag alone, so the two can differ.
bool CCalInfo::HasLowPressure() const {
  if (const auto* analyzer = dynamic_cast<const CInstConfigK614*>(m_config.get()))
    return analyzer->HasLowPressureTransducer();
  return m_data.HasLowPressureTransducer();
}

bool CCalInfo::IsCalibrated() const { return m_config->IsDemo() || m_data.IsComplete(); }

// Reports a failure to the user itself, so callers need just the result. An unreadable file is
// reported once per object, a write error on each attempt.
bool CCalInfo::SaveInto(const CFileSpec& file) {
  if (m_data.SaveAsFile(file)) return true;
  if (m_data.RefusesSaving()) {
    // The unit's file could not be read: it is kept as it is, and the user hears of it once.
    if (!m_warnedUnreadable) ShowMessageBox(FormatId(kTextCannotRead, m_data.GetFileName().GetFullPath()), nullptr, 2);
    m_warnedUnreadable = true;
    return false;
  }
  ShowMessageBox(FormatId(kTextCannotWrite, file.GetFullPath()), nullptr, 2);
  return false;
}

// Non-finite volumes are logged one by one, but they do not keep the record from being taken over
// and saved.
void CCalInfo::OnCalibrationBlock(const uint8_t* block) {
  if (m_pendingStores > 0) return;  // the analyzer still reports the record before the restored one
  m_data.SetRecord(block);
  CStr nonFinite;
  auto check = [&](int word, const CStr& line) {
    const float value = m_data.GetFloat(word);
    if (std::isfinite(value)) return;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    const CStr text = CStr(u"Non-finite value stored in ") + FormatStr(line, CStr::FromUtf8(buffer));
    LogMessage(text, 2);
    nonFinite = text;
  };
  check(CCalData::kWordManVolume, CStr(u"dManVolume: %1%\n"));
  check(CCalData::kWordManKrVolume, CStr(u"dManKrVolume: %1%\n"));
  check(CCalData::kWordReferenceVolume, CStr(u"dReferenceVolume: %1%\n"));
  // The port number is filled in first and the value's placeholder appended afterwards, so port 1
  // passes 'adPortVolume[1]: ' followed by a fresh %1% that check fills with the value.
  for (int port = 0; port < 3; ++port)
    check(CCalData::kWordPortVolume + port, FormatStr(CStr(u"adPortVolume[%1%]: "), port) + CStr(u"%1%\n"));
  if (!nonFinite.IsEmpty() && !m_warnedNonFinite) {
    // The analyzer will get these values back at its next start: tell the user once.
    m_warnedNonFinite = true;
    NotifyMessage(FormatId(kTextNonFinite, m_config->GetDisplayName()), 2);
  }
  // A one-time save into the second file. The mark is cleared first, so a failed save is not
  // repeated with the next block.
  if (m_savePending) {
    m_savePending = 0;
    SaveInto(m_config->GetSecondCalibrationFile());
  }
  SaveInto(m_config->GetCalibrationFile());
}

void CCalInfo::OnCalibrationAccepted() {
  if (m_pendingStores > 0) --m_pendingStores;
}

void CCalInfo::OnRequestDropped(uint8_t request, int /*port*/) {
  // A store that the link lost is never accepted: the blocks must not stay ignored for good.
  if (request == kStoreRequest && m_pendingStores > 0) --m_pendingStores;
}

// Reads, saves into both files and only then sends the record, so the analyzer does not get one
// that could not be saved. If reading or saving fails, the snapshot puts the former record back in
// memory.
bool CCalInfo::RestoreFromFile(const CFileSpec& file) {
  CDataContainerSnapshot snapshot(m_data);
  if (!file.FileExists() || !m_data.ReadFromOtherFile(file, kHVIReading)) {
    snapshot.Restore();
    ShowMessageBox(FormatId(kTextCannotRead, file.GetFullPath()), nullptr, 2);
    return false;
  }
  for (const CFileSpec* target : {&m_config->GetSecondCalibrationFile(), &m_config->GetCalibrationFile()})
    if (!SaveInto(*target)) {
      snapshot.Restore();
      return false;
    }
  // Counted before the request goes out, so that a block still carrying the old record cannot
  // replace the restored one. Two restores in a row make it 2, and blocks stay ignored until both
  // are accepted or dropped.
  ++m_pendingStores;
  if (m_device) m_device->RequestStoreCalibration(m_data.GetRecordData(), this);
  const CStr text = FormatId(kTextRestored, file.GetCompactPath(kRestorePathLength), m_config->GetDisplayName());
  if (m_log) m_log->LogCalibrationEvent(CDateTime(), text, true);
  PopupMessage(text, 2);
  return true;
}

CStr CCalInfo::PrintCalibration() const {
  const CCalData& d = m_data;
  const bool lowPressure = d.GetWord(CCalData::kWordLowPressureFlag) != 0;
  const int transducers = lowPressure ? 6 : 5;
  auto date = [&](int item) { return FormatCalDate(d.GetDate(item)); };
  CStr out;
  auto add = [&](const CStr& text) { out.Append(text); };
  auto dateLine = [&](int item) { add(CStr(u"\tDate: ") + date(item) + CStr(kEnd)); };

  add(CStr(u"Manifold Temperature Offset:\r\n"));
  if (d.GetDate(CCalData::kItemTemperature) == 0) {
    add(CStr(u"\tNone\r\n"));
  } else {
    dateLine(CCalData::kItemTemperature);
    // The cast to double must come before the subtraction: both operands are unsigned, and a word
    // below nominal would wrap. A word of 10700000 is 100000 below nominal and prints as -2.40.
    const double offset =
        (static_cast<double>(d.GetWord(CCalData::kWordTemperature)) - kNominalTemperature) * kTemperatureFactor;
    add(CStr(u"\tDiff. from Nominal = ") + Fixed2(offset) + CStr(u" ") + DManifoldTemperature().GetUnitLabel() +
        CStr(kEnd));
  }
  add(CStr(kEnd));

  add(CStr(u"Pressure Offset:\r\n"));
  // Transducers count from 1, so t - 1 is the index: t = 6 reads offset word 5, dated by item 15,
  // and has its own nominal and factor.
  for (int t = 1; t <= transducers; ++t) {
    add(CStr::CStrFromId(kTextTransducer + t - 1));
    if (d.GetDate(CCalData::kItemOffset + t - 1) == 0) {
      add(CStr(u"None\r\n"));
      continue;
    }
    CStr value;
    if (t < 6)
      value = DCalPressure1000Scale((static_cast<double>(d.GetWord(t - 1)) - kNominalOffset) * kOffsetFactor)
                  .FormatWithUnit();
    else
      value =
          DCalPressure10Scale((static_cast<double>(d.GetWord(CCalData::kWordLowPressureOffset)) - kNominalLowOffset) *
                              kLowOffsetFactor)
              .FormatWithUnit();
    add(CStr(u"Date = ") + date(CCalData::kItemOffset + t - 1) + CStr(u", Diff. from Nominal = ") + value + CStr(kEnd));
  }
  add(CStr(kEnd));

  add(CStr(u"Pressure Scale:\r\n"));
  for (int t = 1; t <= transducers; ++t) {
    add(CStr::CStrFromId(kTextTransducer + t - 1));
    if (d.GetDate(CCalData::kItemScale + t - 1) == 0) {
      add(CStr(u"None\r\n"));
      continue;
    }
    add(CStr(u"Date = ") + date(CCalData::kItemScale + t - 1) + CStr(u", % of Nominal = ") +
        Int(ScalePercentOfNominal(d.GetFloat(CCalData::kWordScale + t - 1), t)) + CStr(kEnd));
  }
  add(CStr(kEnd));

  add(CStr(u"Servo Valve:\r\n"));
  if (d.GetDate(CCalData::kItemServo) == 0) {
    add(CStr(u"\tNone\r\n"));
  } else {
    dateLine(CCalData::kItemServo);
    auto point = [&](const char16_t* name, double nominal, int word) {
      add(CStr(u"\t") + CStr(name) + CStr(u"\tNominal: ") + DCalPressure1000Scale(nominal).FormatWithUnit() +
          CStr(u"\tActual: ") + DCalPressure1000Scale(d.GetFloat(word)).FormatWithUnit() + CStr(u"'\r\n"));
    };
    point(u"Low Point:", 50.0, CCalData::kWordServoLow);
    point(u"High Point:", 760.0, CCalData::kWordServoHigh);
  }
  add(CStr(kEnd));

  add(CStr(u"Volume Calibration:\r\n"));
  if (d.GetDate(CCalData::kItemVolumes) == 0) {
    add(CStr(u"\tNone\r\n"));
  } else {
    dateLine(CCalData::kItemVolumes);
    add(CStr(u"\tSystem = ") + DSysVolume(d.GetFloat(CCalData::kWordManVolume)).FormatWithUnit() + CStr(kEnd));
    if (lowPressure)
      add(CStr(u"\t10 mmHg = ") + DKrVolume(d.GetFloat(CCalData::kWordManKrVolume)).FormatWithUnit() + CStr(kEnd));
    // A reference volume that is zero, negative or NaN leaves this line out.
    if (d.GetFloat(CCalData::kWordReferenceVolume) > 0)
      add(CStr(u"\tReference = ") + DRefVolume(d.GetFloat(CCalData::kWordReferenceVolume)).FormatWithUnit() +
          CStr(kEnd));
  }
  add(CStr(kEnd));

  add(CStr(u"Sample Port Volumes:\r\n"));
  if (d.GetDate(CCalData::kItemPortVolumes) == 0) {
    add(CStr(u"\tNone\r\n"));
  } else {
    dateLine(CCalData::kItemPortVolumes);
    for (int port = 1; port <= 3; ++port)
      add(CStr(u"\tPort ") + Int(port) + CStr(u": ") +
          DPortVolume(d.GetFloat(CCalData::kWordPortVolume + port - 1)).FormatWithUnit() + CStr(kEnd));
  }
  add(CStr(kEnd));
  return out;
}

void CCalInfo::AddToInfoDialog(CMessageFormDlg& dialog) {
  const CCalData& d = m_data;
  const bool lowPressure = HasLowPressure();
  auto dateField = [&](int id, int item) { AddStaticField(dialog, id, FormatCalDate(d.GetDate(item))); };
  dateField(120, CCalData::kItemOne);
  dateField(131, CCalData::kItemVolumes);
  AddStaticField(dialog, 130, FormatId(kTextVolume, DSysVolume(d.GetFloat(CCalData::kWordManVolume)).FormatValue()));
  AddStaticField(dialog, 132, CStr(u" "));
  dateField(190, CCalData::kItemPortVolumes);
  for (int port = 0; port < 3; ++port)
    AddStaticField(dialog, 191 + port, DPortVolume(d.GetFloat(CCalData::kWordPortVolume + port)).FormatWithUnit());
  // Here t counts from 0, hence the t + 1 for the percentage. At t = 5 the fields 155 + t, 140 + t
  // and 162 + t are 160, 145 and 167; without the low-pressure transducer they get a blank.
  for (int t = 0; t < 6; ++t) {
    const bool shown = t < 5 || lowPressure;
    AddStaticField(dialog, 155 + t, shown ? FormatCalDate(d.GetDate(CCalData::kItemScale + t)) : CStr(u" "));
    AddStaticField(dialog, 140 + t,
                   shown ? FormatId(kTextPercent, ScalePercentOfNominal(d.GetFloat(CCalData::kWordScale + t), t + 1))
                         : CStr(u" "));
    AddStaticField(dialog, 162 + t, shown ? FormatCalDate(d.GetDate(CCalData::kItemOffset + t)) : CStr(u" "));
  }
  if (!lowPressure) {
    AddStaticField(dialog, 170, CStr(u" "));
    AddStaticField(dialog, 147, CStr(u" "));
  }
  AddStaticField(dialog, 134, CStr(u" "));
  dateField(177, CCalData::kItemTemperature);
  AddStaticField(dialog, 180, CStr::CStrFromId(lowPressure ? kTextLowPressureYes : kTextLowPressureNo));
  AddStaticField(dialog, 181, DPoPressure().GetUnitLabel());
}
