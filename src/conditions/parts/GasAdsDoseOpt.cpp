/*
 * Keeps an ordered list of dosing entries together with the low-pressure dose settings, and stores
 * and reports both. The entries are owned by a fixed array whose first slots, up to the count, are
 * filled; the insert, remove, copy and read code keeps it that way, because the loops dereference
 * those slots without a null test. Pressures are held as relative values and multiplied by 1000
 * only when shown as absolute. The compact-layout values are copied and reset with the rest but
 * take no part in reading or writing.
 */
#include "conditions/parts/GasAdsDoseOpt.h"

#include <cstdio>
#include <istream>
#include <ostream>

#include "conditions/ConditionsDescriptions.h"
#include "conditions/NumberTransfer.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

// The buffer holds 63 characters and the terminator; snprintf cuts longer output instead of
// overrunning it.
CStr Printf(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return CStr::FromUtf8(buffer);
}

}  // namespace

uint32_t DoseTypeText(uint16_t type) {
  if (type == CGasAdsDoseOptEntry::DoseTypeAmount) return 8707;
  if (type == CGasAdsDoseOptEntry::DoseTypeAlternate) return 8749;
  return 3433;
}

void CGasAdsDoseOptEntry::SetDefaults() {
  m_pressure = DPressureRel(kDefaultPressure);
  m_doseAmount = DDoseIncrement();
  m_alternate = kDefaultAlternate;
  m_doseType = DoseTypeAmount;
}

// The dose type sits between the two typed numbers in the record. Both the amount and the
// alternate value are stored whatever the type, so switching the type later finds the other value
// intact.
bool CGasAdsDoseOptEntry::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  TransferNumber(archive, m_pressure);
  archive.Transfer(m_doseType);
  TransferNumber(archive, m_doseAmount);
  archive.Transfer(m_alternate);
  return archive.IsGood();
}

bool CGasAdsDoseOptEntry::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  TransferNumber(archive, m_pressure);
  archive.Transfer(m_doseType);
  TransferNumber(archive, m_doseAmount);
  archive.Transfer(m_alternate);
  return archive.IsGood();
}

// An amount entry gives pressure and amount; with absolute set, 0.1 is shown as 0.1 * 1000 = 100.
// Any other type takes the last line, which ignores absolute and prints the alternate value seven
// characters wide, so 10.0 becomes " 10.000".
CStr CGasAdsDoseOptEntry::FormatEntryLine(bool absolute) const {
  if (m_doseType == DoseTypeAmount) {
    const CStr pressure =
        absolute ? DPressureAbs(m_pressure.GetValue() * 1000.0).FormatForField() : m_pressure.FormatForField();
    return pressure + CStr(u" ") + m_doseAmount.FormatForField();
  }
  return m_pressure.FormatForField() + CStr(u"\t    \t") + Printf("%7.3lf", m_alternate);
}

CGasAdsDoseOpt::CGasAdsDoseOpt(CCoordSubset* owner) : CLinkSubsetOptions(owner) {
  RegisterConditionsDescriptions();
  CGasAdsDoseOpt::SetDefaults();
}

// The link is copied by the base initializer here; the assignment that does the remaining work
// leaves the link alone.
CGasAdsDoseOpt::CGasAdsDoseOpt(const CGasAdsDoseOpt& other) : CDataContainer(other), CLinkSubsetOptions(other) {
  *this = other;
}

// Makes a deep copy, giving each object its own entries. The target keeps its own
// CLinkSubsetOptions part, which is not assigned.
CGasAdsDoseOpt& CGasAdsDoseOpt::operator=(const CGasAdsDoseOpt& other) {
  // Without this test, self-assignment would delete the entries in ClearEntries before they could
  // be copied.
  if (this == &other) return *this;
  CDataContainer::operator=(other);
  ClearEntries();
  for (uint16_t i = 0; i < other.m_count; ++i)
    m_entries[i] = std::make_unique<CGasAdsDoseOptEntry>(*other.m_entries[i]);
  // Raised from 0 only after the slots are filled, so the count does not cover an empty slot if
  // creating an entry throws.
  m_count = other.m_count;
  m_lowPressureFlag = other.m_lowPressureFlag;
  m_lowPressureAmount = other.m_lowPressureAmount;
  m_lowPressureLower = other.m_lowPressureLower;
  m_lowPressureUpper = other.m_lowPressureUpper;
  m_compactFlag1 = other.m_compactFlag1;
  m_compactFlag2 = other.m_compactFlag2;
  m_compactAmount1 = other.m_compactAmount1;
  m_compactAmount2 = other.m_compactAmount2;
  m_compactPressure = other.m_compactPressure;
  m_compactNumber = other.m_compactNumber;
  return *this;
}

void CGasAdsDoseOpt::SetLowPressureDefaults() {
  m_lowPressureFlag = 0;
  m_lowPressureAmount = 0.01;
  m_lowPressureLower = 0.0;
  m_lowPressureUpper = 999.0;
}

void CGasAdsDoseOpt::SetDefaults() {
  ClearEntries();
  SetLowPressureDefaults();
  m_compactFlag1 = 0;
  m_compactFlag2 = 0;
  m_compactAmount1 = 0.01;
  m_compactAmount2 = 25.0;
  m_compactPressure = 5.0;
  m_compactNumber = 5.0;
}

void CGasAdsDoseOpt::ClearEntries() {
  for (auto& entry : m_entries) entry.reset();
  m_count = 0;
}

// Takes ownership and opens a gap by shifting from the end, so no entry is overwritten before it
// has moved. With three entries and index 1, slot 2 moves to 3, slot 1 to 2, and the new one lands
// in 1. An index equal to the count appends; a null entry is refused.
bool CGasAdsDoseOpt::InsertEntry(std::unique_ptr<CGasAdsDoseOptEntry> entry, uint16_t index) {
  if (!entry || m_count >= kMaxEntries || index > m_count) return false;
  for (uint16_t i = m_count; i > index; --i) m_entries[i] = std::move(m_entries[i - 1]);
  m_entries[index] = std::move(entry);
  ++m_count;
  return true;
}

bool CGasAdsDoseOpt::RemoveEntry(uint16_t index) {
  if (index >= m_count) return false;
  // The first move into the slot deletes the removed entry. With four entries and index 1, slot 2
  // moves to 1 and slot 3 to 2.
  for (uint16_t i = index; i + 1 < m_count; ++i) m_entries[i] = std::move(m_entries[i + 1]);
  // For the last entry the loop above does nothing, and this reset is what deletes it.
  m_entries[--m_count].reset();
  return true;
}

uint16_t CGasAdsDoseOpt::CountAscendingEntries() const {
  if (m_count <= 1) return m_count;
  for (uint16_t i = 0; i + 1 < m_count; ++i)
    if (m_entries[i]->GetPressure().GetValue() > m_entries[i + 1]->GetPressure().GetValue())
      return static_cast<uint16_t>(i + 1);
  return m_count;
}

bool CGasAdsDoseOpt::ReadMembers(std::istream& in) {
  ClearEntries();
  CDataArchive archive(in);
  uint16_t count = 0;
  archive.Transfer(count);
  if (!archive.IsGood()) return false;
  // Checked before any slot is touched, since a larger count would index past the array. The list
  // stays empty in that case.
  if (count > kMaxEntries) {
    archive.SetFail();
    return false;
  }
  bool entriesRead = true;
  for (uint16_t i = 0; i < count; ++i) {
    m_entries[i] = std::make_unique<CGasAdsDoseOptEntry>();
    // After one entry fails, the rest are still created with their defaults but no longer read, so
    // all slots below the count are filled.
    if (entriesRead) entriesRead = m_entries[i]->Read(in);
  }
  m_count = count;
  // Version 1 records end after the entries, so the low-pressure settings take their defaults.
  if (GetStoredVersion() <= 1)
    SetLowPressureDefaults();
  else if (entriesRead) {
    archive.Transfer(m_lowPressureFlag);
    archive.Transfer(m_lowPressureAmount);
    archive.Transfer(m_lowPressureLower);
    archive.Transfer(m_lowPressureUpper);
  }
  return archive.IsGood();
}

// The field order must match ReadMembers, with the count first because the reader needs it to know
// how many entries follow.
bool CGasAdsDoseOpt::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(m_count);
  for (uint16_t i = 0; i < m_count; ++i) m_entries[i]->Write(out);
  archive.Transfer(m_lowPressureFlag);
  archive.Transfer(m_lowPressureAmount);
  archive.Transfer(m_lowPressureLower);
  archive.Transfer(m_lowPressureUpper);
  return archive.IsGood();
}

CReportDataItemBase* CGasAdsDoseOpt::AddReportItems(CReportPageData* page, CReportDataItemBase* previous,
                                                    bool showTitle, bool absolute) const {
  const CStr title = CStr::CStrFromId(6787);
  CReportColumnTable table(showTitle, page, title, 3, 75, 775);
  const CStr pressureUnit = absolute ? DPressureAbs().GetUnitLabel() : DPressureRel().GetUnitLabel();
  table.SetColumnHeadingText(0, FormatId(6783, pressureUnit));
  table.SetColumnHeadingText(1, FormatId(6790, DDoseIncrement().GetUnitLabel()));
  table.SetColumnHeadingText(2, CStr::CStrFromId(6791));
  for (uint16_t i = 0; i < m_count; ++i) {
    const CGasAdsDoseOptEntry& entry = *m_entries[i];
    const double pressure = entry.GetPressure().GetValue();
    // Here the conversion applies to entries of either type, unlike in FormatEntryLine.
    table.AppendCellText(0,
                         absolute ? DPressureAbs(pressure * 1000.0).FormatValue() : entry.GetPressure().FormatValue());
    const bool amount = entry.GetDoseType() == CGasAdsDoseOptEntry::DoseTypeAmount;
    // A blank stands in for the value an entry does not use, so each entry adds a cell to all
    // three columns and the rows stay aligned.
    table.AppendCellText(1, amount ? entry.GetDoseAmount().FormatValue() : CStr(u" "));
    const bool alternate = entry.GetDoseType() == CGasAdsDoseOptEntry::DoseTypeAlternate;
    table.AppendCellText(2, alternate ? Printf("%.2f", entry.GetAlternateValue()) : CStr(u" "));
  }
  CReportDataItemBase* last = table.PlaceAfter(previous);
  // Without capability 0x40A the low-pressure options are left out and the entry table is the last
  // item.
  if (GetSharedState().HasCapability(0x40A) == 0) return last;
  CReportLabelValueTable options(showTitle, page, FormatStr(CStr(u"%1% options"), title), 75, 775);
  options.AddYesNoRow(6661, m_lowPressureFlag != 0);
  if (m_lowPressureFlag != 0) {
    options.AddTextRowById(6662, DLowPressDose(m_lowPressureAmount).FormatWithUnit());
    const CStr unit = CStr::CStrFromId(10277);
    options.AddNumberRow(6663, 2, m_lowPressureLower, unit);
    options.AddNumberRow(6664, 2, m_lowPressureUpper, unit);
  }
  return options.PlaceAfter(last);
}
