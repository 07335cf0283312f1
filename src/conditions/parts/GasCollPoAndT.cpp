/*
 * Keeps the Po and temperature data of a collected gas analysis and builds from them the object
 * that answers Po at a given time. Settings come from the conditions or an imported record, and
 * measured points go into five tables, A to E. m_poOption chooses the table and the kind of
 * source, while m_temperatureOption, the product's capabilities and the attached links choose how
 * the temperature is found. MakePoSource brings these choices together, and the time series and
 * the report both go through it. The stored record has grown by versions, so reading and writing
 * must keep the same order.
 */
#include "conditions/parts/GasCollPoAndT.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "conditions/ConditionsDescriptions.h"
#include "conditions/NumberTransfer.h"
#include "conditions/PoAndTDC.h"
#include "conditions/PoSelection.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/models/GasCompressibilityBase.h"
#include "gas/po/EnteredPo.h"
#include "gas/po/MeasuredPo.h"
#include "gas/po/PoFromPsat.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/ProductCaps.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "sample/collected/GasAdsCollectedDataFace.h"

namespace {

constexpr uint32_t kMsPerMinute = 60000;

constexpr uint32_t kCapNoMeasuredPo = 0x405;        // 1029
constexpr uint32_t kCapPoTableListed = 0x408;       // 1032
constexpr uint32_t kCapEditor5222 = 0x400;          // 1024
constexpr uint32_t kCapSeparateEditor = 0x413;      // 1043
constexpr uint32_t kCapCollectedEditor = 0x418;     // 1048
constexpr uint32_t kCapCollectedEditorB = 0x41D;    // 1053
constexpr uint32_t kCapAmbientTemperature = 0x41A;  // 1050
constexpr uint32_t kCapFluidModel = 0x200F;         // 8207

// Offsets of the Po list in the 3072-byte records; the packed layout is 9 bytes earlier.
constexpr size_t kPoCountAt = 0xB86;
constexpr size_t kPoValuesAt = 0xB88;
// The minutes start right behind the values: 0xB88 plus 20 floats of 4 bytes is 0xBD8. The three
// offsets therefore move together in the packed layout.
constexpr size_t kPoMinutesAt = 0xBD8;
constexpr size_t kPackedShift = 0xB86 - 0xB7D;
constexpr size_t kAveragedFlagAt = 0x2B6;

CStr PoUnitLabel() { return GetUT_GasPo().GetLabel(); }

// Goes through ReadMembers, the counterpart of WriteMembers in WriteTable; ReadLegacyPoTable uses
// Read instead.
bool ReadTable(std::istream& in, CPoTable& table) {
  table.Clear();
  return table.ReadMembers(in);
}

bool WriteTable(std::ostream& out, CPoTable& table) { return table.WriteMembers(out); }

// Replaces the contents of both lists in spite of its name. The result has at least one point: an
// empty table gives the entered Po at time 0, and otherwise the first table point overwrites it. A
// point of 750 at minute 2 becomes 750 at 120000 ms.
void AppendTable(const CPoTable& table, double enteredPo, std::vector<double>& values, std::vector<uint32_t>& times) {
  const uint16_t n = std::max<uint16_t>(table.GetCount(), 1);
  values.assign(n, 0.0);
  times.assign(n, 0);
  values[0] = enteredPo;
  for (uint16_t i = 0; i < table.GetCount(); ++i) {
    values[i] = table.GetAt(i).GetPo();
    // Widened before the multiplication, so the product is unsigned 32-bit: 65535 minutes make
    // 3932100000 ms, which still fits.
    times[i] = uint32_t{table.GetAt(i).GetMinutes()} * kMsPerMinute;
  }
}

// The text of a Po option in the summary; empty outside 0..8.
uint32_t SummaryOptionText(uint16_t option) {
  // Indexed by the option's number, so the order of the entries must follow the option codes.
  static constexpr uint32_t kTexts[] = {6232, 6330, 8260, 6236, 6235, 6331, 8259, 6234, 8261};
  return option < std::size(kTexts) ? kTexts[option] : 0;
}

CReportDataItemBase* AddPoTableReport(const CPoTable& table, CReportPageData* page, CReportDataItemBase* previous,
                                      bool showTitle) {
  CReportColumnTable report(showTitle, page, CStr::CStrFromId(6370), 3, 75, 775);
  report.SetColumnHeadingText(0, CStr(u" "));
  report.SetColumnHeadingText(1, CStr::CStrFromId(6371));
  report.SetColumnHeadingText(2, FormatId(6372, PoUnitLabel()));
  for (uint16_t i = 0; i < 3; ++i) report.GetColumnInfo(i)->alignment = 2;
  for (uint16_t i = 0; i < table.GetCount(); ++i) {
    const CPoPoint& point = table.GetAt(i);
    report.AppendCellText(0, FormatStr(CStr(u"%1%"), i + 1));
    report.AppendCellText(1, FormatStr(CStr(u"%1%"), point.GetMinutes()));
    report.AppendCellText(2, DPoPress(point.GetPo()).FormatValue());
  }
  return report.PlaceAfter(previous);
}

}  // namespace

CGasCollPoAndT::CGasCollPoAndT() {
  RegisterConditionsDescriptions();
  CGasCollPoAndT::SetDefaults();
}

void CGasCollPoAndT::SetDefaults() {
  m_enteredPo = DPoPress();
  m_poAtTime = DPoPress();
  m_bathTemperature = DBathTemp();
  m_ambientTemperature = DAmbientTemperature();
  m_tableA.Clear();
  m_tableB.Clear();
  m_tableD.Clear();
  m_tableE.Clear();
  m_tableC.Clear();
  m_poOption = 0;
  m_poAtTimeFlag = 0;
  m_temperatureOption = 0;
  m_psatTable.Clear();
}

// Numbers go through the archive while the tables are read straight from the same stream, so the
// two kinds of call must stay in the order in which WriteRecord makes them. Parts a version lacks
// are given a default, derived from another part, or left as they are.
bool CGasCollPoAndT::ReadRecord(std::istream& in) {
  const uint8_t version = GetStoredVersion();
  CDataArchive archive(in);
  TransferNumber(archive, m_enteredPo);
  TransferNumber(archive, m_poAtTime);
  TransferNumber(archive, m_bathTemperature);
  // The chain stops at the first failure, so no table is read from a position that is already
  // wrong.
  bool ok = archive.IsGood() && ReadTable(in, m_tableA) && ReadTable(in, m_tableB) && ReadTable(in, m_tableD);
  // Table C exists from version 3 on; for earlier records it is emptied, so that points of a
  // previous reading do not remain.
  if (ok && version >= 3)
    ok = ReadTable(in, m_tableC);
  else if (version < 3)
    m_tableC.Clear();
  if (ok && archive.IsGood()) {
    archive.Transfer(m_poOption);
    archive.Transfer(m_poAtTimeFlag);
    if (version >= 2)
      archive.Transfer(m_poAtTimeMinutes);
    else
      m_poAtTimeMinutes = 0;
    archive.Transfer(m_temperatureOption);
  } else {
    // A table failure is known only to ok. Passing it to the archive makes the checks further down
    // and the final answer see it.
    archive.SetFail();
  }
  // Raises a stored bath temperature below the allowed minimum to that minimum; 0 or a negative
  // number would otherwise reach the Po models if the minimum lies above it.
  const double minimum = DBathTemp::Definition().minimum;
  if (m_bathTemperature.GetValue() < minimum) m_bathTemperature = DBathTemp(minimum);
  if (version >= 4)
    TransferNumber(archive, m_ambientTemperature);
  else
    m_ambientTemperature = DAmbientTemperature();
  // Before version 5 this pair of settings stood for what is now option 7, the Po calculated from
  // the bath temperature. Both words must have been read before the test.
  if (version < 5 && m_poOption == kPoFromPsatGas && m_temperatureOption == kTempEntered) m_poOption = kPoOption7;
  if (version >= 6) archive.Transfer(m_psatTable);
  // Before version 7 there was one table for D and E, so E takes a copy of D and option 8 finds
  // the same points.
  if (version < 7) {
    m_tableE.CopyFrom(m_tableD);
  } else if (archive.IsGood()) {
    if (!ReadTable(in, m_tableE)) archive.SetFail();
  } else {
    m_tableE.Clear();
  }
  return archive.IsGood();
}

// Writes the full current layout, with no version tests. A change here needs the same change in
// ReadRecord at the same place.
bool CGasCollPoAndT::WriteRecord(std::ostream& out) {
  CDataArchive archive(out);
  TransferNumber(archive, m_enteredPo);
  TransferNumber(archive, m_poAtTime);
  TransferNumber(archive, m_bathTemperature);
  // D comes before C because C was added to the layout later; ReadRecord expects this order.
  for (CPoTable* table : {&m_tableA, &m_tableB, &m_tableD, &m_tableC})
    if (!WriteTable(out, *table)) return false;
  archive.Transfer(m_poOption);
  archive.Transfer(m_poAtTimeFlag);
  archive.Transfer(m_poAtTimeMinutes);
  archive.Transfer(m_temperatureOption);
  TransferNumber(archive, m_ambientTemperature);
  archive.Transfer(m_psatTable);
  // Table E is the last part of the layout and is written only if the archive took everything
  // before it.
  return archive.IsGood() && WriteTable(out, m_tableE);
}

// The owner's answer is final when there is one. Without an owner the current product is asked,
// and with neither the capability counts as absent.
bool CGasCollPoAndT::HasCapability(uint32_t id) const {
  if (m_owner != nullptr) return m_owner->HasCapability(id);
  const auto& current = GetCurrentProductCaps();
  return current && current->HasCapability(id) != 0;
}

// The stored temperature counts only for an owner with a reference model or a product with the
// capability; for others the fixed value is used, whatever the record holds.
double CGasCollPoAndT::GetAmbientTemperature() const {
  const bool reference = m_owner != nullptr && m_owner->HasReferenceModelId();
  return reference || HasCapability(kCapAmbientTemperature) ? m_ambientTemperature.GetValue()
                                                            : kFixedAmbientTemperature;
}

void CGasCollPoAndT::SetPoAtTime(double po, uint16_t minutes) {
  m_poAtTime = DPoPress(po);
  m_poAtTimeMinutes = minutes;
  m_poAtTimeFlag = 1;
}

void CGasCollPoAndT::CopySettingsFrom(const CGasCollPoAndT& other) {
  m_poOption = other.m_poOption;
  m_enteredPo = other.m_enteredPo;
  m_temperatureOption = other.m_temperatureOption;
  m_bathTemperature = other.m_bathTemperature;
  m_ambientTemperature = other.m_ambientTemperature;
}

// The minutes of the Po at a time are not among the copied members; MergeStored compares and
// copies them separately.
void CGasCollPoAndT::CopyMeasurementsFrom(const CGasCollPoAndT& other) {
  m_tableA.CopyFrom(other.m_tableA);
  m_tableB.CopyFrom(other.m_tableB);
  m_tableC.CopyFrom(other.m_tableC);
  m_tableD.CopyFrom(other.m_tableD);
  m_tableE.CopyFrom(other.m_tableE);
  m_poAtTimeFlag = other.m_poAtTimeFlag;
  m_poAtTime = other.m_poAtTime;
}

// Takes over the settings at the start of an analysis. Links should be attached before the call,
// since the owner decides the capabilities and the adsorptive receives the gas properties.
void CGasCollPoAndT::InitFromConditions(const CPoAndTDC& conditions) {
  m_poOption = conditions.m_poOption;
  // A product that cannot measure Po gets the entered one, even if the conditions ask for a
  // measurement.
  if (HasCapability(kCapNoMeasuredPo) && m_poOption == kPoMeasured) m_poOption = kPoEntered;
  m_enteredPo = conditions.GetPoPressure();
  m_temperatureOption = conditions.m_temperatureOption;
  m_bathTemperature = conditions.m_bathTemperature;
  // With this pair of settings GetSelectedPoTable reads D, so points gathered in A are moved
  // there. D is replaced by whatever A holds, an empty table included.
  if (m_poOption == kPoFromPsatGas && m_temperatureOption == kTempCalculated) {
    m_tableD.CopyFrom(m_tableA);
    m_tableA.Clear();
  }
  // An ambient temperature that displays as 0 counts as not given and is replaced by the default.
  const DAmbientTemperature ambient(conditions.GetAmbientTemperature());
  m_ambientTemperature = ambient.DisplaysSame(0.0) ? DAmbientTemperature() : ambient;
  if (m_adsorptive != nullptr) {
    if (const CAdsorptiveDataSubset* gas = conditions.GetPsatAdsorptive()) m_adsorptive->CopyPropertiesFrom(*gas);
  }
  // Only an empty saturation table is filled, so points already present take precedence over those
  // of the conditions.
  if (m_psatTable.IsEmpty()) m_psatTable.Assign(conditions.m_psatTable);
  // Done after the properties are copied, so that the name and mnemonic of the conditions are the
  // ones that remain.
  if (m_adsorptive != nullptr && !HasCapability(kCapFluidModel)) {
    m_adsorptive->SetName(conditions.m_gasName);
    m_adsorptive->SetMnemonic(conditions.m_gasMnemonic);
  }
}

// Tables D and E and the entered Po stay. With the option set to entered, GetSelectedPoTable
// selects no table.
void CGasCollPoAndT::ClearMeasuredPo() {
  m_tableA.Clear();
  m_tableB.Clear();
  m_tableC.Clear();
  m_poAtTimeFlag = 0;
  m_poOption = kPoEntered;
}

// Both temperature and Po count as entered from here on, so MakePoSource uses the imported bath
// temperature and asks no gas model for it.
void CGasCollPoAndT::SetFromImportedTemperatures(double ambientTemperature, double bathTemperature, double po) {
  m_tableA.Clear();
  m_tableB.Clear();
  m_tableC.Clear();
  m_poAtTimeFlag = 0;
  m_ambientTemperature = DAmbientTemperature(ambientTemperature);
  m_bathTemperature = DBathTemp(bathTemperature);
  m_enteredPo = DPoPress(po);
  m_poOption = kPoEntered;
  m_temperatureOption = kTempEntered;
}

// The count is read as a signed number: a stored -1 becomes 0, where an unsigned reading would
// become 20, and 25 becomes 20. The option turns to measured even for a count of 0;
// GetPoTimeSeries then falls back on the entered Po.
void CGasCollPoAndT::FillTableA(const CRecordBlock& record, size_t countAt, size_t valuesAt, size_t minutesAt) {
  // The list has room for 20 values before the minutes begin: a stored count outside 0..20 is clamped.
  const auto count = static_cast<uint16_t>(std::clamp<int16_t>(record.I16(countAt), 0, kMaxLegacyPoCount));
  m_tableA.Clear();
  for (uint16_t i = 0; i < count; ++i)
    m_tableA.Add(CPoPoint(static_cast<double>(record.F32At(valuesAt, i)), record.U16At(minutesAt, i)));
  m_poOption = kPoMeasured;
}

// The packed layout holds the same list a fixed distance earlier, so one shift serves all three
// offsets.
void CGasCollPoAndT::SetMeasuredPoFromRecord(const CRecordBlock& record, bool packedLayout) {
  const size_t shift = packedLayout ? kPackedShift : 0;
  // A first byte of 4 marks entered data: the list is not read and the entered Po applies.
  if (record.U8(0) == 4) {
    m_tableA.Clear();
    m_poOption = kPoEntered;
  } else {
    FillTableA(record, kPoCountAt - shift, kPoValuesAt - shift, kPoMinutesAt - shift);
  }
  m_tableB.Clear();
  m_tableC.Clear();
  m_poAtTimeFlag = 0;
}

void CGasCollPoAndT::SetMeasuredPoFromRecordIfMeasured(const CRecordBlock& record) {
  m_tableB.Clear();
  m_tableD.Clear();
  m_tableC.Clear();
  m_poAtTimeFlag = 0;
  // The count is tested before the list is filled, because FillTableA would set the measured
  // option for an empty list as well.
  if (record.U8(kAveragedFlagAt) != 0 && record.I16(kPoCountAt) > 0)
    FillTableA(record, kPoCountAt, kPoValuesAt, kPoMinutesAt);
  else
    m_poOption = kPoEntered;
}

// Po and temperature options must be set before the call, as they choose the table that is filled.
// A failed reading returns with the options unchanged.
bool CGasCollPoAndT::ReadLegacyPoTable(std::istream& in) {
  const bool intoD = m_poOption == kPoFromPsatGas && m_temperatureOption == kTempCalculated;
  CPoTable& table = intoD ? m_tableD : m_tableA;
  table.Clear();
  if (!table.Read(in)) return false;
  // A measured option without a single point is turned into the entered one. This can happen only
  // when the points were meant for A, since D is filled under another option.
  if (m_tableA.IsEmpty() && m_poOption == kPoMeasured) m_poOption = kPoEntered;
  return true;
}

// 0 stands for the entered bath temperature, 1 for the owner's compressibility source and 2 for
// the attached reference table. A calculated temperature with neither the capability nor a
// reference table also gives 0.
int CGasCollPoAndT::GetTemperatureMode() const {
  if (m_temperatureOption == kTempEntered) return 0;
  if (HasCapability(kCapFluidModel)) return 1;
  return m_referencePsat != nullptr ? 2 : 0;
}

// Null means that the option has no table: the entered Po, option 4 with its single value, option
// 7 and unknown codes.
const CPoTable* CGasCollPoAndT::GetSelectedPoTable() const {
  switch (m_poOption) {
    case kPoMeasured: return &m_tableA;
    case kPoFromPsatGas: return &m_tableD;
    case kPoOption3: return &m_tableB;
    case kPoOption5:
    // Both options prefer C and use A while C is empty.
    case kPoOption6: return m_tableC.IsEmpty() ? &m_tableA : &m_tableC;
    case kPoOption8: return &m_tableE;
    default: return nullptr;
  }
}

// Answers the number of points. With 0 the lists are not touched, so the caller must not read them
// as a result.
size_t CGasCollPoAndT::GetPoTimeSeries(std::vector<double>& values, std::vector<uint32_t>& times) const {
  // Option 4 has a single point: the Po taken at a time, or the entered Po at time 0 if there is
  // none.
  if (m_poOption == kPoOption4) {
    values.assign(1, HasPoAtTime() ? m_poAtTime.GetValue() : m_enteredPo.GetValue());
    times.assign(1, HasPoAtTime() ? uint32_t{m_poAtTimeMinutes} * kMsPerMinute : 0);
    return 1;
  }
  const CPoTable* table = GetSelectedPoTable();
  if (table == nullptr) return 0;
  AppendTable(*table, m_enteredPo.GetValue(), values, times);
  return values.size();
}

// Reduces the choices to an option and a temperature mode, then builds the matching source. Null
// is answered only for an option beyond 8.
std::shared_ptr<CPoAndT> CGasCollPoAndT::MakePoSource() const {
  uint16_t option = m_poOption;
  // An adjustment needs a Po at a known time; without one, option 6 is handled as 5. The series
  // stays right, because both options read the same table.
  if (option == kPoOption6 && !HasPoAtTime()) option = kPoOption5;
  if (option > kPoOption8) return nullptr;
  const int mode = GetTemperatureMode();
  std::vector<double> values;
  std::vector<uint32_t> times;
  GetPoTimeSeries(values, times);
  const double ambient = GetAmbientTemperature();
  const double bath = m_bathTemperature.GetValue();
  CGasCompressibilityBase* model = m_owner != nullptr ? m_owner->GetCompressibilitySource() : nullptr;
  // Mode 1 without a compressibility source falls back to the entered bath temperature.
  const int used = mode == 1 && model == nullptr ? 0 : mode;
  // used == 1 implies that model is set, and used == 2 that reference is set, since
  // GetTemperatureMode gives 2 only with a reference table. The dereferences in the cases below
  // depend on this.
  const CPsatVsT* reference = m_referencePsat;
  switch (option) {
    case kPoEntered:
      if (used == 1) return std::make_shared<CEnteredPo>(m_enteredPo.GetValue(), *model, ambient);
      if (used == 2) return std::make_shared<CEnteredPo>(m_enteredPo.GetValue(), *reference, ambient);
      return std::make_shared<CEnteredPo>(m_enteredPo.GetValue(), bath, ambient);
    case kPoFromPsatGas: {
      CGasCompressibilityBase* gas = nullptr;
      // The compressibility linked to the adsorptive comes first, its own table second; without an
      // adsorptive gas stays null.
      if (m_adsorptive != nullptr) {
        gas = m_adsorptive->GetLinkedCompressibility();
        if (gas == nullptr) gas = &m_adsorptive->GetCompressibilityTable();
      }
      if (used == 1) return std::make_shared<CPoFromPsat>(std::move(values), std::move(times), gas, model, ambient);
      if (used == 2)
        return std::make_shared<CPoFromPsat>(std::move(values), std::move(times), &m_psatTable, reference, ambient);
      // Mode 0 remains here, including mode 1 without a source. Both variants work with the
      // entered bath temperature and differ in the model behind the Po.
      if (HasCapability(kCapFluidModel))
        return std::make_shared<CPoFromPsat>(std::move(values), std::move(times), bath, gas, model, ambient);
      return std::make_shared<CPoFromPsat>(std::move(values), std::move(times), bath, &m_psatTable, reference, ambient);
    }
    case kPoOption6:
      if (used == 1)
        return std::make_shared<CAdjustedPo>(std::move(values), std::move(times), m_poAtTime.GetValue(),
                                             uint32_t{m_poAtTimeMinutes} * kMsPerMinute, *model, ambient);
      if (used == 2)
        return std::make_shared<CAdjustedPo>(std::move(values), std::move(times), m_poAtTime.GetValue(),
                                             uint32_t{m_poAtTimeMinutes} * kMsPerMinute, *reference, ambient);
      return std::make_shared<CAdjustedPo>(std::move(values), std::move(times), m_poAtTime.GetValue(),
                                           uint32_t{m_poAtTimeMinutes} * kMsPerMinute, bath, ambient);
    case kPoOption7:
      // Mode 0 is possible in this case with or without a source, so model is tested here before
      // it is dereferenced.
      if (HasCapability(kCapFluidModel) && model != nullptr) return std::make_shared<CPoFromT>(bath, *model, ambient);
      // Without a reference table attached, the adsorptive's own saturation-pressure table.
      return std::make_shared<CPoFromT>(bath, reference != nullptr ? *reference : m_psatTable, ambient);
    // kPoMeasured and the options 3, 4, 5 and 8 end here. They differ only in the series that
    // GetPoTimeSeries picked.
    default:
      if (used == 1) return std::make_shared<CMeasuredPo>(std::move(values), std::move(times), *model, ambient);
      if (used == 2) return std::make_shared<CMeasuredPo>(std::move(values), std::move(times), *reference, ambient);
      return std::make_shared<CMeasuredPo>(std::move(values), std::move(times), bath, ambient);
  }
}

// Keeps the times of the series but asks the source for the Po at each. An option without a
// series, such as the entered Po, is asked once at time 0, so at least one value comes back.
size_t CGasCollPoAndT::GetPoAtTimes(std::vector<double>& values, std::vector<uint32_t>& times) const {
  if (GetPoTimeSeries(values, times) == 0) {
    values.assign(1, 0.0);
    times.assign(1, 0);
  }
  const auto source = MakePoSource();
  if (source)
    for (size_t i = 0; i < values.size(); ++i) values[i] = source->GetPoAt(times[i]);
  return values.size();
}

// Judges the selection passed in, not the current m_poOption, so a choice can be checked before it
// is made. Entered values and those from a temperature need no measurement.
bool CGasCollPoAndT::HasDataForSelection(uint16_t selection) const {
  switch (selection) {
    case kPoSelTempFromPsat: return !m_tableD.IsEmpty();
    case kPoSelTempFromMeasured:
    case kPoSelMeasured: return !m_tableA.IsEmpty();
    case kPoSelTempFromEntered:
    case kPoSelFromTemperature:
    case kPoSelEntered: return true;
    case kPoSelAtTime: return HasPoAtTime();
    case kPoSelSecondTable: return !m_tableB.IsEmpty();
    case kPoSelInstrument:
    // Only table C counts here, while GetSelectedPoTable would still fall back on A.
    case kPoSelAdjusted: return !m_tableC.IsEmpty();
    default: return false;
  }
}

// Writes the summary and, for options based on a table, the list of points after it. Without a
// source nothing is added and previous is handed back, so the chain of items stays intact.
CReportDataItemBase* CGasCollPoAndT::AddReportTable(CReportPageData* page, CReportDataItemBase* previous,
                                                    bool showTitle) const {
  const auto source = MakePoSource();
  if (!source) return previous;
  const CStr unit = PoUnitLabel();
  CReportLabelValueTable table(showTitle, page, FormatId(6230, unit), 75, 775);
  const uint32_t optionText = SummaryOptionText(m_poOption);
  table.AddTextRow(FormatId(6231, unit), optionText != 0 ? CStr::CStrFromId(optionText) : CStr());
  // Po and analysis temperature come from the source and not from the members, so the report shows
  // what the calculation uses.
  table.AddTextRow(FormatId(6238, unit), DPoPress(source->GetPo()).FormatWithUnit());
  if (m_poOption == kPoFromPsatGas)
    table.AddTextRowById(6332, m_adsorptive != nullptr ? m_adsorptive->GetFullName() : CStr());
  table.AddTextRowById(8263, m_temperatureOption == kTempEntered ? CStr::CStrFromId(6232) : FormatId(6333, unit));
  table.AddTextRowById(6335, DBathTemp(source->GetAnalysisTemperature()).FormatWithUnit());
  if (HasCapability(kCapAmbientTemperature))
    table.AddTextRowById(6252, DAmbientTemperature(GetAmbientTemperature()).FormatWithUnit());
  CReportDataItemBase* last = table.PlaceAfter(previous);
  // Measured points are listed only for products with the capability; the entered Po and the
  // options 4 and 7 have no list.
  const bool listed = m_poOption == kPoFromPsatGas || m_poOption == kPoOption3 || m_poOption == kPoOption5 ||
                      m_poOption == kPoOption6 || m_poOption == kPoOption8 ||
                      (m_poOption == kPoMeasured && HasCapability(kCapPoTableListed));
  const CPoTable* selected = GetSelectedPoTable();
  if (listed && selected != nullptr) last = AddPoTableReport(*selected, page, last, showTitle);
  return last;
}

// The order of the tests is the priority: a product with both 0x418 and 0x408 gets 5217 or 5219,
// not 5030.
int CGasCollPoAndT::GetEditorTemplateId() const {
  if (HasCapability(kCapCollectedEditor)) return HasCapability(kCapCollectedEditorB) ? 5219 : 5217;
  if (HasCapability(kCapPoTableListed)) return 5030;
  if (HasCapability(kCapEditor5222)) return 5222;
  if (HasCapability(kCapSeparateEditor)) return 5510;
  return 5216;
}

// Answers the number of differing groups, 0 to 4: settings, measurements, the minutes of the Po at
// a time, and the saturation table. A different entered Po and one changed point in A give 2. A
// group is copied whole as soon as one member differs.
int CGasCollPoAndT::MergeStored(const CGasCollPoAndT& stored) {
  const bool settings = m_poOption == stored.m_poOption && m_temperatureOption == stored.m_temperatureOption &&
                        m_enteredPo.GetValue() == stored.m_enteredPo.GetValue() &&
                        m_bathTemperature.GetValue() == stored.m_bathTemperature.GetValue() &&
                        m_ambientTemperature.GetValue() == stored.m_ambientTemperature.GetValue();
  const bool measurements = m_tableA == stored.m_tableA && m_tableB == stored.m_tableB && m_tableC == stored.m_tableC &&
                            m_tableD == stored.m_tableD && m_tableE == stored.m_tableE &&
                            m_poAtTimeFlag == stored.m_poAtTimeFlag &&
                            m_poAtTime.GetValue() == stored.m_poAtTime.GetValue();
  int changes = 0;
  if (!settings) {
    CopySettingsFrom(stored);
    ++changes;
  }
  if (!measurements) {
    CopyMeasurementsFrom(stored);
    ++changes;
  }
  if (m_poAtTimeMinutes != stored.m_poAtTimeMinutes) {
    m_poAtTimeMinutes = stored.m_poAtTimeMinutes;
    ++changes;
  }
  // Here the stored points replace the present ones, unlike InitFromConditions, which fills only
  // an empty table.
  if (!(m_psatTable.Points() == stored.m_psatTable.Points())) {
    m_psatTable.Assign(stored.m_psatTable);
    ++changes;
  }
  return changes;
}

// MergeStored writes into its object, so it runs on a copy. Equality thus follows the same groups
// as merging, and a member added there is compared here too; the price is copying the tables at
// each comparison.
bool CGasCollPoAndT::operator==(const CGasCollPoAndT& other) const {
  CGasCollPoAndT copy = *this;
  return copy.MergeStored(other) == 0;
}
