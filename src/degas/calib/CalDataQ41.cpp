/*
 * Keeps one calibration record in step between a file and a degas unit, and turns it into text.
 * The constructor fills the record with defaults and then from the file; Merge takes over the
 * unit's items whose dates are not older and saves the result. The text methods read that record:
 * valid dates decide whether values are shown, and counts become pressures through an offset and a
 * scale, either the nominal constants here or the record's own. The vacuum gauge goes through a
 * voltage table instead.
 */
#include "degas/calib/CalDataQ41.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "persistence/containers/InterpolationTable.h"
#include "persistence/files/HVIHub.h"
#include "platform/os/Clock.h"
#include "ui/dialogs/MessageFormDlg.h"
#include "ui/fields/FieldContainerBase.h"

namespace {

constexpr float kNominalZero = 64424508.0f;
// As a float this equals the factor the demonstration unit stores, so ScalePercent divides to
// exactly 1 and prints 100.00. The servo nominals use the double constant instead.
constexpr float kNominalScaleF = 4.901698e-06f;
constexpr double kNominalScale = 4.901698048342951e-06;
constexpr double kCodeOffset = 1.0527350539432518;
constexpr double kCountsPerCode = 65535.15625;
constexpr double kGaugeSpan = 244611808.0;
constexpr double kGaugeReference = 252329328.0;
const char16_t kEnd[] = u"\r\n";
const char16_t kDateLine[] = u"    Date:              ";

// The vacuum gauge's characteristic: voltages rising as pressures fall.
constexpr double kGaugeVolts[] = {0.115, 0.118, 0.122, 0.138, 0.208, 0.4,   0.45,  0.5,   0.55,  0.62, 0.7,
                                  0.765, 0.85,  0.95,  1.06,  1.19,  1.345, 1.645, 2.025, 2.145, 2.27, 2.4,
                                  2.535, 2.67,  2.75,  2.87,  2.95,  3.075, 3.175, 3.285, 3.41,  3.48, 3.53,
                                  3.555, 3.59,  3.61,  3.635, 3.665, 3.695, 3.725, 3.745, 3.76};
constexpr double kGaugeTorr[] = {760,   100,   30,    10,    3,     1,     0.9,   0.8,   0.7,   0.6,   0.5,
                                 0.45,  0.4,   0.35,  0.3,   0.25,  0.2,   0.15,  0.1,   0.09,  0.08,  0.07,
                                 0.06,  0.05,  0.045, 0.04,  0.035, 0.03,  0.025, 0.02,  0.015, 0.012, 0.01,
                                 0.009, 0.008, 0.007, 0.006, 0.005, 0.004, 0.003, 0.002, 0.001};
static_assert(std::size(kGaugeVolts) == 42 && std::size(kGaugeTorr) == 42);

// The same two arrays serve both directions with the axes swapped, so they must stay paired entry
// by entry. At 760 this gives 0.115 and at 0.001 it gives 3.76.
double GaugeVolts(double torr) {
  static const CInterpolationTable table(42, kGaugeTorr, kGaugeVolts, CInterpolationTable::kLinear);
  return table.ValueAt(torr);
}

double GaugeTorr(double volts) {
  static const CInterpolationTable table(42, kGaugeVolts, kGaugeTorr, CInterpolationTable::kLinear);
  return table.ValueAt(volts);
}

CStr DateText(uint32_t date) {
  if (!CCalDataQ41::IsValidDate(date)) return CStr();
  // Widened from unsigned, so a date above 0x7FFFFFFF stays positive.
  CDateTime time(static_cast<int64_t>(date));
  return time.FormatLocal();
}

CStr Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return CStr::FromUtf8(text);
}

// A date that was never set sorts below every other.
uint64_t DateKey(uint32_t date) { return CCalDataQ41::IsValidDate(date) ? uint64_t{date} + 1 : 0; }

}  // namespace

// The configuration must not be null, since it is dereferenced for the base. The defaults go in
// before the file is read, so a file without a record leaves them standing.
CCalDataQ41::CCalDataQ41(const CFileSpec& file, std::shared_ptr<CInstConfigBase> config)
    : CCoordSubset(file, kHVIEditing, false), CInstConfigData(*config, config) {
  SetDefaults();
  InitFromFile();
  if (!IsLoaded() && !GetConfig().IsDemo()) ShowMessageBox(FormatId(kTextCannotRead, file.GetFullPath()), nullptr, 2);
  CInstConfigData::Register();
}

CCalDataQ41::~CCalDataQ41() = default;

void CCalDataQ41::SetDefaults() {
  const int32_t selector = m_record.selector;
  m_record = KTRDefaultCalRecord();
  m_record.selector = selector;
}

bool CCalDataQ41::ReadMembers(std::istream& in) {
  // Reading into a copy leaves m_record untouched when fewer than 64 bytes arrive: 40 bytes set
  // the fail bit and the copy is dropped. Starting from m_record also keeps whatever the structure
  // holds beyond the 64 bytes.
  SKTRCalRecord record = m_record;
  in.read(reinterpret_cast<char*>(&record), kRecordSize);
  if (!in.good()) return false;
  m_record = record;
  return true;
}

bool CCalDataQ41::WriteMembers(std::ostream& out) {
  out.write(reinterpret_cast<const char*>(&m_record), kRecordSize);
  return out.good();
}

// On a tie the first date comes back, also when neither was ever set, so the result still needs a
// validity check: 0 and 0xFFFFFFFF both have key 0 and give 0.
uint32_t CCalDataQ41::LaterDate(uint32_t a, uint32_t b) { return DateKey(b) > DateKey(a) ? b : a; }

// Each item is decided on its own, so one call can report both hostNewer and unitNewer. With a
// unit date of 500, a stored 400 is overwritten and sets unitNewer, a stored 600 is kept and sets
// hostNewer, and a stored 500 is overwritten without a flag. A replace sets no flags.
CCalDataQ41::SMerge CCalDataQ41::Merge(const SKTRCalRecord& unit, bool replace) {
  SMerge result;
  if (replace) {
    std::memcpy(&m_record, &unit, kRecordSize);
  } else {
    // The items, each a date with one or two values, in the order they are merged.
    struct SItem {
      uint32_t SKTRCalRecord::*date;
      float SKTRCalRecord::*value1;
      float SKTRCalRecord::*value2;
    };
    // Fields not listed here keep their stored values in a merge by item; a single-value item has
    // null as its second member.
    static constexpr SItem kItems[] = {
        {&SKTRCalRecord::pressureZeroTime, &SKTRCalRecord::pressureZeroOffset, nullptr},
        {&SKTRCalRecord::pressureScaleTime, &SKTRCalRecord::pressureScaleFactor, nullptr},
        {&SKTRCalRecord::servoTime, &SKTRCalRecord::servoA, &SKTRCalRecord::servoC},
        {&SKTRCalRecord::servoTime2, &SKTRCalRecord::servoB, &SKTRCalRecord::servoD},
        {&SKTRCalRecord::vacuumLevelTime, &SKTRCalRecord::vacuumGaugeA, &SKTRCalRecord::vacuumLevel}};
    for (const SItem& item : kItems) {
      uint32_t unitDate = unit.*item.date;
      // 0xFFFFFFFF from the unit counts as calibrated now, which is how the demonstration unit
      // reports a zero calibration; a date of 0 gets no stamp and loses to any valid stored date.
      if (unitDate == kNever) {
        unitDate = static_cast<uint32_t>(platform::clock::WallTime());
        result.stamped = true;
      }
      const uint64_t u = DateKey(unitDate), s = DateKey(m_record.*item.date);
      if (u < s) {
        result.hostNewer = true;
        continue;
      }
      if (u > s) result.unitNewer = true;
      // Later or equal: the unit's date and values.
      m_record.*item.date = unitDate;
      m_record.*item.value1 = unit.*item.value1;
      if (item.value2 != nullptr) m_record.*item.value2 = unit.*item.value2;
    }
  }
  Save();
  return result;
}

bool CCalDataQ41::Save() {
  if (SaveAsFile(CFileSpec())) return true;
  ShowMessageBox(FormatId(kTextCannotWrite, GetFileName().GetFullPath()), nullptr, 2);
  return false;
}

bool CCalDataQ41::IsComplete() const {
  for (uint32_t date : {m_record.pressureZeroTime, m_record.pressureScaleTime, m_record.vacuumLevelTime,
                        m_record.servoTime, m_record.servoTime2})
    if (!IsValidDate(date)) return false;
  return true;
}

CStr CCalDataQ41::OffsetDeviation() const {
  // An offset of 64628516 lies 204008 counts above nominal and comes out as about 1.0.
  const float deviation = (m_record.pressureZeroOffset - kNominalZero) * kNominalScaleF;
  return DCalPressure1000Scale(deviation).FormatWithUnit();
}

CStr CCalDataQ41::ScalePercent(const char* format) const {
  return Printf(format, m_record.pressureScaleFactor / kNominalScaleF * 100.0);
}

CStr CCalDataQ41::GetInfoText(int controlId) const {
  const SKTRCalRecord& r = m_record;
  switch (controlId) {
    case 164: return DateText(r.pressureZeroTime);
    case 165: return IsValidDate(r.pressureZeroTime) ? OffsetDeviation() : CStr(u"None");
    case 166: return DateText(r.pressureScaleTime);
    case 167: return IsValidDate(r.pressureScaleTime) ? ScalePercent("%0.2f %%") : CStr(u"None");
    case 168: return DateText(r.vacuumLevelTime);
    case 169:
      if (!IsValidDate(r.servoTime) || !IsValidDate(r.servoTime2)) return CStr();
      return DateText(LaterDate(r.servoTime, r.servoTime2));
    default: return CStr();
  }
}

void CCalDataQ41::AddToInfoDialog(CMessageFormDlg& dialog) {
  for (int id = 164; id <= 169; ++id) AddStaticField(dialog, id, GetInfoText(id));
}

void CCalDataQ41::WriteVacuumGauge(CStr& out) const {
  out.Append(CStr(u"Vacuum Gauge:\r\n"));
  if (!IsValidDate(m_record.vacuumLevelTime)) {
    out.Append(CStr(u"    None\r\n\r\n"));
    return;
  }
  // The slope comes from the ends of the gauge curve: 3.76 minus 0.115 volts over the span gives
  // about 1.49e-8 volts per count.
  const double voltsPerCount = (GaugeVolts(0.001) - GaugeVolts(760.0)) / kGaugeSpan;
  const double zeroCount = std::floor(kGaugeReference - GaugeVolts(0.001) / voltsPerCount);
  // A count of 252329328 gives 3.76 volts and so 0.001, printed times 1000; readings under 0.4
  // volts are held at 1.0.
  const double reading =
      std::clamp(GaugeTorr((static_cast<double>(m_record.vacuumGaugeA) - zeroCount) * voltsPerCount), 0.001, 1.0);
  out.Append(CStr(kDateLine) + DateText(m_record.vacuumLevelTime) + CStr(kEnd));
  out.Append(CStr(u"    Nominal    = ") + DKVCalVac(reading * 1000.0).FormatWithUnit() + CStr(u", Actual = ") +
             DKVCalVac(static_cast<double>(m_record.vacuumLevel) * 1000.0).FormatWithUnit() + CStr(kEnd));
  out.Append(CStr(u"\r\n\r\n"));
}

void CCalDataQ41::WritePressureOffset(CStr& out) const {
  out.Append(CStr(u"Pressure Offset:\r\n"));
  if (!IsValidDate(m_record.pressureZeroTime)) {
    out.Append(CStr(u"    None\r\n\r\n"));
    return;
  }
  out.Append(CStr(kDateLine) + DateText(m_record.pressureZeroTime) + CStr(kEnd));
  out.Append(CStr(u"Nominal=") + OffsetDeviation() + CStr(kEnd));
  out.Append(CStr(u"\r\n\r\n"));
}

void CCalDataQ41::WritePressureScale(CStr& out) const {
  out.Append(CStr(u"Pressure Scale:\r\n"));
  if (!IsValidDate(m_record.pressureScaleTime)) {
    out.Append(CStr(u"    None\r\n\r\n"));
    return;
  }
  out.Append(CStr(kDateLine) + DateText(m_record.pressureScaleTime) + CStr(kEnd));
  out.Append(CStr(u"    Percent of Nominal = ") + ScalePercent("%.2f") + CStr(kEnd));
  out.Append(CStr(kEnd));
}

void CCalDataQ41::WriteServoValve(CStr& out) const {
  out.Append(CStr(u"Servo Valve:\r\n"));
  const uint32_t date = LaterDate(m_record.servoTime, m_record.servoTime2);
  if (!IsValidDate(date)) {
    out.Append(CStr(u"    None\r\n\r\n"));
    return;
  }
  // The nominal point is computed from the fixed constants only: code 982 becomes about 64424514.6
  // counts, 6.6 above the nominal zero, hence almost 0, and each further code adds about 0.321.
  auto nominal = [](float code) {
    const double count = (static_cast<double>(code) + kCodeOffset) * kCountsPerCode;
    return DServoTarget(static_cast<float>((count - kNominalZero) * kNominalScale)).FormatWithUnit();
  };
  // The actual point depends on the record's own zero and scale, so a new pressure calibration
  // changes it too. With the nominal pair, a count of 84825600 gives about 100.
  auto actual = [this](float count) {
    return DServoTarget((static_cast<double>(count) - m_record.pressureZeroOffset) * m_record.pressureScaleFactor)
        .FormatWithUnit();
  };
  out.Append(CStr(kDateLine) + DateText(date) + CStr(kEnd));
  out.Append(CStr(u"    Low Point:  ") + CStr(u"    Nominal = ") + nominal(m_record.servoA) + CStr(u"  ") +
             CStr(u"    Actual = ") + actual(m_record.servoC) + CStr(u"  ") + CStr(u"    High Point: ") +
             CStr(u"    Nominal = ") + nominal(m_record.servoB) + CStr(u"  ") + CStr(u"    Actual = ") +
             actual(m_record.servoD) + CStr(u"  ") + CStr(kEnd));
  out.Append(CStr(kEnd));
}
