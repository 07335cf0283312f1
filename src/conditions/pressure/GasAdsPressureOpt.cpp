/*
 * Resets the dosing options, moves them to or from an archive and lists them in a report. One
 * routine serves both loading and saving, so its transfer order is the stored layout. Loading
 * starts from the defaults and then overwrites what the record's version holds, so a shorter,
 * older record still leaves every member set. The report picks its rows from the option switches
 * and from the capabilities of the shared state, and changes no option.
 */
#include "conditions/pressure/GasAdsPressureOpt.h"

#include <cstdio>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/render/tables/ReportLabelValueTable.h"

void CGasAdsPressureOpt::SetDefaults() {
  m_lowPressureDoseSwitch = 0;
  m_lowPressureDose = kDefaultDose;
  m_volumeIncrementSwitch = 0;
  m_maxVolumeIncrement = 25.0;
  m_absoluteTolerance = 5.0;
  m_relativeTolerance = 5.0;
  m_secondDoseSwitch = 0;
  m_secondDose = kDefaultDose;
  m_rangeStart = 0.0;
  m_rangeEnd = 999.0;
  m_maxDecants = kDefaultDecants;
  m_highPressureDelay = kDefaultDelay;
}

void CGasAdsPressureOpt::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool loading = archive.IsLoading();
  // Saving ignores the passed version and writes the full current layout.
  const uint8_t v = loading ? version : kVersion;
  // Members an older layout lacks take their defaults.
  if (loading) SetDefaults();
  archive.Transfer(m_secondDoseSwitch);
  archive.Transfer(m_secondDose);
  archive.Transfer(m_rangeStart);
  archive.Transfer(m_rangeEnd);
  if (v >= 2) {
    archive.Transfer(m_lowPressureDoseSwitch);
    archive.Transfer(m_lowPressureDose);
    // A stored dose of zero comes back as 0.01, so a zero set by a caller does not survive a save
    // and load.
    if (loading && m_lowPressureDose == 0.0) m_lowPressureDose = kDefaultDose;
  }
  if (v >= 3) {
    archive.Transfer(m_volumeIncrementSwitch);
    archive.Transfer(m_maxVolumeIncrement);
    archive.Transfer(m_absoluteTolerance);
    archive.Transfer(m_relativeTolerance);
  }
  if (v >= 5) archive.Transfer(m_maxDecants);
  // The delay needs only version 4 yet is stored after the decant limit, which needs version 5: a
  // version 4 record goes from the relative tolerance straight to the delay. Swapping these two
  // lines would misread version 5 records.
  if (v >= 4) archive.Transfer(m_highPressureDelay);
}

CStr CGasAdsPressureOpt::ToleranceText() const {
  char relative[64];
  std::snprintf(relative, sizeof relative, "%0.1f", m_relativeTolerance);
  return CStr::FromUtf8(relative) + CStr(u"% or ") + DAbsPressTolerance(m_absoluteTolerance).FormatWithUnit();
}

CReportDataItemBase* CGasAdsPressureOpt::AddReportItems(CReportPageData* page, CReportDataItemBase* previous,
                                                        bool absolute, bool showTitle) const {
  const CSubsetOptions& caps = GetSharedState();
  const bool noLowPressureDose = caps.HasCapability(kCapNoLowPressureDose) != 0;
  CReportOptionsTable table(showTitle, page, CStr::CStrFromId(6651), 75, 775);
  if (!noLowPressureDose) {
    table.AddYesNoRow(6652, m_lowPressureDoseSwitch != 0);
    if (m_lowPressureDoseSwitch != 0) table.AddTextRowById(6653, DLowPressDose(m_lowPressureDose).FormatWithUnit());
    table.AddYesNoRow(6654, m_volumeIncrementSwitch != 0);
    if (m_volumeIncrementSwitch != 0) table.AddTextRowById(6655, DMaxVolumeInc(m_maxVolumeIncrement).FormatWithUnit());
  }
  table.AddTextRowById(6656, ToleranceText());
  if (caps.HasCapability(kCapHighPressure) != 0) {
    // With capability 1046 the range rows appear whatever the second dose switch says; without it
    // they follow that switch.
    bool rangeRows = noLowPressureDose;
    if (noLowPressureDose) {
      if (!absolute)
        table.AddTextRow(FormatId(6704, DPressureRel(1.0).FormatValue()),
                         DHighPressureEquilDelay(m_highPressureDelay).FormatWithUnit());
    } else {
      table.AddYesNoRow(6661, m_secondDoseSwitch != 0);
      if (m_secondDoseSwitch != 0) table.AddTextRowById(6662, DLowPressDose(m_secondDose).FormatWithUnit());
      rangeRows = m_secondDoseSwitch != 0;
    }
    if (rangeRows) {
      const CStr unit = CStr::CStrFromId(10277);
      table.AddNumberRow(6663, 2, m_rangeStart, unit);
      table.AddNumberRow(6664, 2, m_rangeEnd, unit);
      if (m_secondDoseSwitch != 0) table.AddTextRowById(6668, DMaxDecants(m_maxDecants).FormatValue());
    }
  }
  return table.PlaceAfter(previous);
}
