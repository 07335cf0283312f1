/*
 * Manages a short table of equilibration intervals by pressure, together with a delay and a method
 * setting, and stores and reports them. New entries get a pressure derived from their neighbours,
 * so that the list keeps rising and then falling. SetEntry does not test that shape itself;
 * AcceptsPressure answers beforehand whether a pressure would fit. The used entries lie at the
 * front of a fixed array, but the stored record holds every slot.
 */
#include "conditions/parts/GasAdsAnalysisEquil.h"

#include <istream>
#include <ostream>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "reports/render/tables/ReportLabelValueTable.h"

using NGasAdsAnalysisEquil::SEquil;

uint32_t EquilibrationMethodText(uint16_t method) {
  if (method == 0) return 8693;
  if (method == 1) return 3535;
  return 3433;
}

void CGasAdsAnalysisEquil::SetDefaults() {
  SetSingleInterval(kDefaultInterval);
  m_highPressureDelay = 600;
  m_method = kFixedInterval;
  m_methodValue = 10;
}

// Lowering the count to 1 is enough to retire the other entries; their slots keep old values.
void CGasAdsAnalysisEquil::SetSingleInterval(uint16_t seconds) {
  m_count = 1;
  m_table[0] = SEquil{seconds, 1.0};
}

const SEquil& CGasAdsAnalysisEquil::Entry(uint16_t index) const {
  // The default is static so that the returned reference stays valid for an index beyond the
  // count.
  static const SEquil kDefault;
  return index < m_count ? m_table[index] : kDefault;
}

bool CGasAdsAnalysisEquil::HasCapability(uint32_t id) const { return GetSharedState().HasCapability(id) != 0; }

bool CGasAdsAnalysisEquil::SetEntry(uint16_t index, SEquil entry) {
  if (index >= m_count) return false;
  m_table[index] = entry;
  return true;
}

bool CGasAdsAnalysisEquil::ReadMembers(std::istream& in) {
  const uint8_t version = GetStoredVersion();
  CDataArchive archive(in);
  if (version >= 3) {
    uint16_t count = 0;
    archive.Transfer(count);
    if (archive.IsGood() && count > kMaxEntries) {
      archive.SetFail();
      return false;
    }
    // The record is read into a local table and taken over only if all of it arrived, so a short
    // stream does not leave a half-replaced table. Every slot is read, whatever the count, because
    // WriteMembers writes them all.
    std::array<SEquil, kMaxEntries> table{};
    for (SEquil& entry : table) {
      archive.Transfer(entry.interval);
      archive.Transfer(entry.pressure);
    }
    if (archive.IsGood()) {
      m_count = count;
      m_table = table;
    }
  } else {
    // Older layouts have a single interval, which becomes one entry at pressure 1.0.
    uint16_t interval = kDefaultInterval;
    archive.Transfer(interval);
    if (archive.IsGood()) SetSingleInterval(interval);
  }
  archive.Transfer(m_highPressureDelay);
  if (version >= 2) {
    archive.Transfer(m_method);
    archive.Transfer(m_methodValue);
  }
  return archive.IsGood();
}

bool CGasAdsAnalysisEquil::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(m_count);
  for (SEquil& entry : m_table) {
    archive.Transfer(entry.interval);
    archive.Transfer(entry.pressure);
  }
  archive.Transfer(m_highPressureDelay);
  archive.Transfer(m_method);
  archive.Transfer(m_methodValue);
  return archive.IsGood();
}

bool CGasAdsAnalysisEquil::AppendEntry() {
  if (m_count >= kMaxEntries) return false;
  double pressure = 1.0;
  if (m_count > 0) {
    const double last = m_table[m_count - 1].pressure;
    const bool falling = m_count >= 2 && m_table[m_count - 2].pressure > last;
    // A rising list goes halfway to 1.0: 0.5 is followed by 0.75. From 1.0, or once the list
    // falls, the last pressure is halved: 1.0 gives 0.5, and 0.8 then 0.6 gives 0.3.
    pressure = last == 1.0 || falling ? last / 2.0 : (last + 1.0) / 2.0;
  }
  m_table[m_count++] = SEquil{kDefaultInterval, pressure};
  return true;
}

bool CGasAdsAnalysisEquil::InsertEntry(uint16_t index) {
  if (m_count >= kMaxEntries || index > m_count) return false;
  // After the last entry an insert is an append.
  if (index == m_count && index > 0) return AppendEntry();
  // An empty table starts at 1.0. Before the first entry its pressure is halved; between 0.4 and
  // 0.8 the new one gets 0.6.
  double pressure = 1.0;
  if (index == 0 && m_count > 0)
    pressure = m_table[0].pressure / 2.0;
  else if (index > 0)
    pressure = (m_table[index - 1].pressure + m_table[index].pressure) / 2.0;
  for (uint16_t i = m_count; i > index; --i) m_table[i] = m_table[i - 1];
  m_table[index] = SEquil{kDefaultInterval, pressure};
  ++m_count;
  return true;
}

bool CGasAdsAnalysisEquil::DeleteEntry(uint16_t index) {
  // One entry must remain, since the report reads the first interval without looking at the count.
  if (m_count < 2 || index >= m_count) return false;
  for (uint16_t i = index; i + 1 < m_count; ++i) m_table[i] = m_table[i + 1];
  --m_count;
  return true;
}

bool CGasAdsAnalysisEquil::IsValidPressureSequence(const std::vector<double>& pressures) {
  bool falling = false;
  for (size_t i = 1; i < pressures.size(); ++i) {
    if (pressures[i] == pressures[i - 1]) return false;
    if (pressures[i] < pressures[i - 1])
      falling = true;
    else if (falling)
      return false;
  }
  return true;
}

bool CGasAdsAnalysisEquil::AcceptsPressure(uint16_t index, double pressure) const {
  if (index >= m_count) return false;
  std::vector<double> pressures;
  // The test runs on a copy with the candidate in place, so the table itself does not change.
  for (uint16_t i = 0; i < m_count; ++i) pressures.push_back(i == index ? pressure : m_table[i].pressure);
  return IsValidPressureSequence(pressures);
}

CReportDataItemBase* CGasAdsAnalysisEquil::AddReportItems(CReportPageData* page, CReportDataItemBase* previous,
                                                          bool absolute, bool showTitle) const {
  // With this capability the intervals are not listed by pressure: the report gives the method and
  // either its value or the first interval.
  if (HasCapability(0x405)) {
    CReportLabelValueTable table(showTitle, page, CStr::CStrFromId(6707), 75, 775);
    table.AddTextRowByIds(6924, m_method != 0 ? 6927 : 6925);
    if (m_method != 0)
      table.AddNumberRow(6911, 0, m_methodValue, CStr::CStrFromId(10279));
    else
      table.AddTextRowById(6705, UIEquilibrationInterval(m_table[0].interval).FormatWithUnit());
    return table.PlaceAfter(previous);
  }
  CReportColumnTable table(showTitle, page, CStr::CStrFromId(6702), 3, 75, 775);
  table.SetColumnHeadingText(
      1, absolute ? FormatId(6300, DPressureAbs().GetUnitLabel()) : FormatId(6295, DPressureRel().GetUnitLabel()));
  table.SetColumnHeadingText(2, CStr::CStrFromId(6312));
  for (uint16_t i = 0; i < m_count; ++i) {
    table.AppendCellText(0, FormatStr(CStr(u"%1%"), i + 1));
    const double pressure = m_table[i].pressure;
    table.AppendCellText(
        1, absolute ? DPressureAbs(pressure * 1000.0).FormatValue() : DPressureRel(pressure).FormatValue());
    table.AppendCellText(2, UIEquilibrationInterval(m_table[i].interval).FormatValue());
  }
  CReportDataItemBase* last = table.PlaceAfter(previous);
  // The delay row is added only to the relative report, and only without this capability. It goes
  // into a second table placed after the first, and the last table placed is returned so that the
  // caller can continue from it.
  if (absolute || HasCapability(0x416)) return last;
  CReportLabelValueTable delay(showTitle, page, CStr(), 75, 775);
  delay.AddTextRow(FormatId(6704, DPressureRel().GetUnitLabel()),
                   DHighPressureEquilDelay(m_highPressureDelay).FormatWithUnit());
  return delay.PlaceAfter(last);
}
