/*
 * Loads and saves the free-space settings through a single routine for both directions and lists
 * them in a report table chosen by type. Saving uses the current layout, while loading follows the
 * stored version and converts older records on the way in. Type 1 has its own evacuation time and
 * volumes, separate from those of the other types.
 */
#include "conditions/parts/GasAdsFreespace.h"

#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

// Both limits are inclusive. A NaN fails the comparisons and so gives the fallback as well.
double InRangeOr(double value, double low, double high, double fallback) {
  return value >= low && value <= high ? value : fallback;
}

}  // namespace

void CGasAdsFreespace::SetDefaults() {
  m_type = 0;
  m_evacuateSwitch = 1;
  m_evacuationTime = kDefaultEvacuation;
  m_outgasSwitch = 0;
  m_outgasDuration = kDefaultOutgas;
  m_warm = kDefaultWarm;
  m_cold = kDefaultCold;
  m_secondEvacuationTime = kDefaultEvacuation;
  m_secondWarm = kDefaultWarm;
  m_secondCold = kDefaultCold;
}

void CGasAdsFreespace::SerializeMembers(CDataArchive& archive, uint8_t version) {
  // Saving ignores the version passed in. This also keeps it out of the older branch below, which
  // would change the type in memory.
  if (!archive.IsLoading()) version = kVersion;
  // Fields an older record lacks, such as the second set, then hold defaults rather than leftovers
  // from earlier use.
  if (archive.IsLoading()) SetDefaults();
  archive.Transfer(m_type);
  archive.Transfer(m_evacuateSwitch);
  // From version 4 the outgas settings come before the volumes and the duration is a double;
  // earlier records put them after the volumes, with the duration as a 16-bit whole number.
  if (version >= 4) {
    archive.Transfer(m_evacuationTime);
    archive.Transfer(m_outgasSwitch);
    for (double* value : {&m_outgasDuration, &m_warm, &m_cold, &m_secondEvacuationTime, &m_secondWarm, &m_secondCold})
      archive.Transfer(*value);
  } else {
    // The older layout numbers the types from one lower.
    if (m_type != 0) ++m_type;
    // With the shift above, a stored 1 becomes 2 and a stored 0 stays 0, so types 0 and 2 keep
    // their meaning in the report.
    uint16_t outgasSeconds = 0;
    archive.Transfer(m_evacuationTime);
    archive.Transfer(m_warm);
    archive.Transfer(m_cold);
    archive.Transfer(m_outgasSwitch);
    archive.Transfer(outgasSeconds);
    m_outgasDuration = outgasSeconds;
  }
  // Only versions 0 and 1 are range-checked. A stored outgas duration of 30, for instance, lies
  // below 60 and becomes 180.
  if (version <= 1) {
    m_evacuationTime = InRangeOr(m_evacuationTime, 0.0, 999.99, kDefaultEvacuation);
    m_outgasDuration = InRangeOr(m_outgasDuration, 60.0, 99999.0, kDefaultOutgas);
    m_warm = InRangeOr(m_warm, 0.0, 9999.0, kDefaultWarm);
    m_cold = InRangeOr(m_cold, 0.0, 9999.0, kDefaultCold);
  }
  // Versions 3 and 4 end with a 16-bit value that is not kept; reading it leaves the stream at the
  // end of the record.
  if (version == 3 || version == 4) {
    uint16_t dropped = 0;
    archive.Transfer(dropped);
  }
}

CReportDataItemBase* CGasAdsFreespace::AddReportItems(CReportPageData* page, CReportDataItemBase* previous,
                                                      bool showTitle) const {
  const CSubsetOptions& caps = GetSharedState();
  const bool coldOnly = caps.HasCapability(kCapColdOnly) != 0;
  const bool volumeLabels = caps.HasCapability(kCapVolumeLabels) != 0;
  CReportOptionsTable table(showTitle, page, CStr::CStrFromId(6730), 75, 775);
  auto heading = [&table](uint32_t id) { table.AddTextRow(CStr::CStrFromId(id), CStr()); };
  // Types 3 to 7 give a heading alone, with 4 and 5 sharing one. An unknown type adds no rows, but
  // the table is still placed.
  switch (m_type) {
    case 0:
      heading(6687);
      // The cold-only capability reduces types 0 and 2 to their heading; type 1 does not look at
      // it.
      if (!coldOnly) {
        table.AddYesNoRow(6695, m_evacuateSwitch != 0);
        table.AddTextRowById(6671, DEvacuationTime(m_evacuationTime).FormatWithUnit());
        table.AddYesNoRow(6696, m_outgasSwitch != 0);
        if (m_outgasSwitch != 0) table.AddTextRowById(6697, DOutgasDuration(m_outgasDuration).FormatWithUnit());
      }
      break;
    case 1:
      heading(8249);
      table.AddTextRowById(6671, DEvacuationTime(m_secondEvacuationTime).FormatWithUnit());
      table.AddTextRowById(8250, DFreespaceVolume(m_secondWarm).FormatWithUnit());
      table.AddTextRowById(8251, DFreespaceVolume(m_secondCold).FormatWithUnit());
      break;
    case 2:
      heading(6692);
      if (!coldOnly) {
        // The capability changes the row labels, not the volumes shown.
        table.AddTextRowById(volumeLabels ? 6720 : 6693, DFreespaceVolume(m_warm).FormatWithUnit());
        table.AddTextRowById(volumeLabels ? 6721 : 6694, DFreespaceVolume(m_cold).FormatWithUnit());
      }
      break;
    case 3: heading(6690); break;
    case 4:
    case 5: heading(6691); break;
    case 6: heading(6701); break;
    case 7: heading(6700); break;
    default: break;
  }
  return table.PlaceAfter(previous);
}
