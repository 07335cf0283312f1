/*
 * Stores, edits and reports the heating steps of a degas run. The table reads its step count and
 * then lets each step read itself, and both adapt older layouts to the current members by their
 * stored version. Writing uses the newest layout only, so the order of values there must match the
 * newest branch of the reading code. Steps lie packed at the front of a fixed array, and slots at
 * or beyond the count hold leftovers. The table's kind only selects which ramp rate the report
 * prints.
 */
#include "conditions/parts/DegasTable.h"

#include <istream>
#include <ostream>

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "reports/render/tables/ReportColumnTable.h"

namespace {

double ReadDouble(CDataArchive& archive, double fallback) {
  double value = fallback;
  archive.Transfer(value);
  return archive.IsGood() ? value : fallback;
}

// Clamps a value that lies outside the range as displayed to the nearer limit.
double ClampToRange(const STypedNumberDef<double>& definition, double value) {
  // Both sides are compared as displayed, so a value that merely rounds to a limit is not treated
  // as outside the range.
  const double shown = definition.GetRoundedDisplayValue(value);
  if (shown < definition.GetRoundedDisplayValue(definition.minimum)) return definition.minimum;
  if (shown > definition.GetRoundedDisplayValue(definition.maximum)) return definition.maximum;
  return definition.ClampAsDisplayed(value);
}

}  // namespace

// Kinds 1 and 2 share one rate. The pointer leads into this entry, so a change made through it
// changes the step.
TFormattedNumeric<double>* CDegasTableEntry::RampRateOfKind(int16_t kind) {
  switch (kind) {
    case 0: return &m_preparationUnitRate;
    case 1:
    case 2: return &m_degasUnitRate;
    case 3: return &m_mantleRate;
    case 4: return &m_preparationRate;
    default: return nullptr;
  }
}

const TFormattedNumeric<double>* CDegasTableEntry::RampRateOfKind(int16_t kind) const {
  // The other overload only takes an address, so casting const away modifies nothing.
  return const_cast<CDegasTableEntry*>(this)->RampRateOfKind(kind);
}

bool CDegasTableEntry::ReadMembers(std::istream& in) {
  const uint8_t version = GetStoredVersion();
  CDataArchive archive(in);
  // The oldest layout has three 16-bit values. All are read before a member is set, so a failed
  // read leaves the step unchanged.
  if (version <= 1) {
    uint16_t soak = 0, rate = 0, time = 0;
    archive.Transfer(soak);
    archive.Transfer(rate);
    archive.Transfer(time);
    if (!archive.IsGood()) return false;
    m_soakTemperature = DSoakTemp(ClampToRange(DSoakTemp::Definition(), soak));
    m_preparationUnitRate = DOXRampRate(rate);
    m_soakTime = UISoakTime(time);
    return true;
  }
  const double soak = ReadDouble(archive, m_soakTemperature.GetValue());
  m_soakTemperature = DSoakTemp(ClampToRange(DSoakTemp::Definition(), soak));
  if (version == 2) {
    // The 16-bit rate is in internal units, whatever unit the user has chosen for display.
    uint16_t rate = 0;
    archive.Transfer(rate);
    if (archive.IsGood()) m_preparationUnitRate = DOXRampRate(rate);
  } else {
    m_preparationUnitRate = DOXRampRate(ReadDouble(archive, m_preparationUnitRate.GetValue()));
    m_degasUnitRate = DKTRampRate(ReadDouble(archive, m_degasUnitRate.GetValue()));
  }
  // Before version 4 there was no mantle rate in the stream, so it takes over the preparation unit
  // rate read above. The preparation rate is filled the same way before version 5. Both therefore
  // depend on that rate being read first.
  if (version < 4) {
    m_mantleRate = DHeatingMantleRampRate();
    m_mantleRate.SetValue(m_preparationUnitRate.GetValue());
  } else {
    m_mantleRate = DHeatingMantleRampRate(ReadDouble(archive, m_mantleRate.GetValue()));
  }
  if (version < 5)
    m_preparationRate = DPrepRampRate(m_preparationUnitRate.GetValue());
  else
    m_preparationRate = DPrepRampRate(ReadDouble(archive, m_preparationRate.GetValue()));
  // The soak time ends the record in every layout from version 2 on, so it is read after all the
  // rates.
  uint16_t time = m_soakTime.GetValue();
  archive.Transfer(time);
  if (archive.IsGood()) m_soakTime = UISoakTime(time);
  return archive.IsGood();
}

bool CDegasTableEntry::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  // This order is the version 5 layout: five doubles, then the 16-bit time. A change here needs a
  // new version number and a matching branch in ReadMembers.
  for (double value : {m_soakTemperature.GetValue(), m_preparationUnitRate.GetValue(), m_degasUnitRate.GetValue(),
                       m_mantleRate.GetValue(), m_preparationRate.GetValue()})
    archive.Transfer(value);
  uint16_t time = m_soakTime.GetValue();
  archive.Transfer(time);
  return archive.IsGood();
}

void CDegasTable::SetDefaults() {
  // The kind is left as it is; only the steps are reset.
  m_count = 0;
  InsertEntry(CDegasTableEntry(), 0);
}

bool CDegasTable::InsertEntry(const CDegasTableEntry& step, uint16_t index) {
  if (m_count >= kMaxSteps || index > m_count) return false;
  // Runs from the end down, so that no step is overwritten before it has been moved. With 3 steps
  // and index 1, step 2 goes to slot 3 and step 1 to slot 2, which frees slot 1.
  for (uint16_t i = m_count; i > index; --i) m_steps[i] = m_steps[i - 1];
  m_steps[index] = step;
  ++m_count;
  return true;
}

bool CDegasTable::RemoveEntry(uint16_t index) {
  if (index >= m_count) return false;
  for (uint16_t i = index; i + 1 < m_count; ++i) m_steps[i] = m_steps[i + 1];
  --m_count;
  return true;
}

void CDegasTable::CopyFrom(const CDegasTable& other) {
  m_count = other.m_count;
  for (uint16_t i = 0; i < m_count; ++i) m_steps[i] = other.m_steps[i];
  m_kind = other.m_kind;
}

bool CDegasTable::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  uint16_t count = 0;
  archive.Transfer(count);
  if (!archive.IsGood()) return false;
  // The count is checked before the loop because it indexes a fixed array.
  if (count > kMaxSteps) {
    archive.SetFail();
    return false;
  }
  m_count = 0;
  for (uint16_t i = 0; i < count; ++i) {
    CDegasTableEntry step;
    if (!step.Read(in)) return false;
    m_steps[i] = step;
    // The count grows only after a step has been read completely, so a read that fails at the
    // third step leaves two usable ones.
    m_count = static_cast<uint16_t>(i + 1);
  }
  // Version 2 has one more 16-bit value after the steps. It is read and dropped so that the stream
  // stands at the end of the record.
  if (GetStoredVersion() == 2) {
    uint16_t unused = 0;
    archive.Transfer(unused);
  }
  return archive.IsGood();
}

// The kind is not stored. A table that has been read keeps the kind from its constructor or from
// SetKind.
bool CDegasTable::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(m_count);
  for (uint16_t i = 0; i < m_count; ++i) m_steps[i].Write(out);
  return archive.IsGood();
}

CReportDataItemBase* CDegasTable::AddReportRows(CReportPageData* page, CReportDataItemBase* previous,
                                                const CStr& title) const {
  CReportColumnTable table(page, title, 4, 75, 775);
  const CStr temperatureUnit = DSoakTemp().GetUnitLabel();
  table.SetColumnHeadingText(0, CStr::CStrFromId(8325));
  table.SetColumnHeadingText(1, FormatId(8326, temperatureUnit));
  table.SetColumnHeadingText(2, FormatId(8327, temperatureUnit));
  table.SetColumnHeadingText(3, FormatId(8328, UISoakTime().GetUnitLabel()));
  for (uint16_t i = 0; i < m_count; ++i) {
    const CDegasTableEntry& step = m_steps[i];
    table.AppendCellText(0, FormatStr(CStr(u"%1%"), i + 1));
    table.AppendCellText(1, step.m_soakTemperature.FormatValue());
    // A kind outside 0 to 4 has no rate, and its cell stays empty.
    const TFormattedNumeric<double>* rate = step.RampRateOfKind(m_kind);
    table.AppendCellText(2, rate ? rate->FormatValue() : CStr());
    table.AppendCellText(3, step.m_soakTime.FormatValue());
  }
  return table.PlaceAfter(previous);
}
