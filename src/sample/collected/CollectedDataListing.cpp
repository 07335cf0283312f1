// The report listing of collected data: the header lines, the Po and temperature and free-space lines
// and the recomputed points.
#include <string>

#include "conditions/PoAndTDC.h"
#include "conditions/pressure/PressureTableBase.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/tube/SampleTube.h"

namespace {

constexpr uint32_t kCapabilitySimpleModel = 0x407;
constexpr uint32_t kCapabilityPortVolume = 0x2012;
constexpr uint32_t kFreeSpaceTitle = 6730;
constexpr uint32_t kWarmText = 6693;
constexpr uint32_t kWarmReferenceText = 6720;
constexpr uint32_t kColdText = 6694;
constexpr uint32_t kColdReferenceText = 6721;
constexpr uint32_t kColdSimpleModelText = 8252;
constexpr uint32_t kColdMethod3Text = 6690;
constexpr uint32_t kListedValueText = 6698;
constexpr uint32_t kPortVolumeText = 8148;

// Turns a volume into text through the typed number, so the unit is written with the value.
CStr VolumeText(double value) { return DFreespaceVolume(value).FormatWithUnit(); }

}  // namespace

// Lists the free spaces that GetFreeSpaceValues calculates, which are 0.0 when no calculator can
// be made. Returns the last item placed, after which the caller puts its next section; with a
// sample tube that is the tube's last item.
CReportDataItemBase* CGasAdsCollectedData::AddFreeSpaceReportItems(CReportPageData& page,
                                                                   CReportDataItemBase* previous) const {
  const bool simple = HasCapability(kCapabilitySimpleModel);
  const bool reference = IsReferenceData();
  double warm = 0.0;
  double cold = 0.0;
  GetFreeSpaceValues(true, warm, cold);
  const uint32_t warmLabel = reference ? kWarmReferenceText : kWarmText;
  // Reference data takes precedence: a record that is both reference data and of the simple model
  // gets the reference label.
  const uint32_t coldLabel = reference ? kColdReferenceText : simple ? kColdSimpleModelText : kColdText;

  CReportLabelValueTable table(&page, CStr::CStrFromId(kFreeSpaceTitle), 75, 775);
  auto heading = [&table](uint32_t id) { table.AddTextRowById(id, CStr()); };
  auto warmLine = [&] { table.AddTextRowById(warmLabel, VolumeText(warm)); };
  auto coldLine = [&](uint32_t label) { table.AddTextRowById(label, VolumeText(cold)); };
  // Rows appear in the order of these calls. The method decides which of the volumes are shown, so
  // a method without a case of its own falls to the general form below.
  switch (const uint16_t method = m_freeSpace.GetMethodCode()) {
    case 1:
      heading(8249);
      warmLine();
      coldLine(coldLabel);
      break;
    case 3:
      // The free-space part's own lines of this method are its listing's.
      coldLine(kColdMethod3Text);
      break;
    // The cold line has the simple-model label here whether or not the record has that capability.
    case 6:
      heading(6700);
      coldLine(kColdSimpleModelText);
      break;
    case 7: heading(6701); break;
    // Serves methods 0 and 2 and those without a case. Method 4, for example, gets heading 6691
    // and, under the simple model, the cold volume and then the listed value; otherwise it gets
    // the warm and cold volumes.
    default: {
      const bool measured = method == 0 || method == 2;
      heading(method == 0 ? 6687 : method == 2 ? 6692 : 6691);
      if (!simple) warmLine();
      coldLine(coldLabel);
      if (!measured && simple) table.AddTextRowById(kListedValueText, VolumeText(m_freeSpace.GetListedValue()));
      break;
    }
  }
  if (HasCapability(kCapabilityPortVolume)) table.AddTextRowById(kPortVolumeText, VolumeText(GetPortVolume()));
  CReportDataItemBase* last = table.PlaceAfter(previous);
  return m_sampleTube ? m_sampleTube->AddReportItems(page, true, last) : last;
}

CReportDataItemBase* CGasAdsCollectedData::AddPoAndTReportItems(CReportPageData& page,
                                                                CReportDataItemBase* previous) const {
  return m_poAndT.AddReportTable(&page, previous, true);
}

// Copies the points into a temporary pressure table that knows how to print them. Copying stops at
// the first point the table refuses, so later points are then missing from the listing.
CReportDataItemBase* CGasCollPressTable::AddReportListing(CReportPageData& page, CReportDataItemBase* previous,
                                                          bool details) const {
  // The collected-pressure section of a pressure table, over these points.
  CPressureTableBase listed;
  // Without a valid relative pressure for the whole table the listing is switched to absolute.
  // CopyPointsToArrays sets that mark, so it should have run before.
  listed.SetAbsolute(m_table.HasValidRelativePressures() ? 0 : 1);
  for (const CPressureData& point : m_table.Points())
    if (listed.Add(point) == CPressureTableBase::kNoIndex) break;
  SPressureReportOptions options;
  options.details = details;
  return listed.AddCollectedPressureReport(&page, previous, false, &options);
}

// Each section is placed after the item in last and hands back its own last item, so a section
// left out by the options does not break the chain.
CReportDataItemBase* CGasAdsCollectedData::AddReportListing(CReportPageData& page, CReportDataItemBase* previous,
                                                            const SListingOptions& options) {
  CReportDataItemBase* last = previous;
  if (options.m_headerLines) {
    CReportLabelValueTable header(&page, CStr(), 75, 775);
    header.AddTextRowById(7012, GetStartText());
    header.AddTextRowById(7013, GetEndText());
    header.AddTextRowById(7014, CStr(std::u16string(1, GetModelLetter())));
    header.AddTextRowById(7015, CStr::FromUtf8(std::to_string(GetUnitNumber())));
    header.AddTextRowById(7016, GetSerialNumber());
    // Any nonzero notice flag is shown as yes.
    header.AddYesNoRow(7019, GetNoticeFlag() != 0);
    last = header.PlaceAfter(last);
  }
  if (options.m_conditions) {
    last = AddPoAndTReportItems(page, last);
    last = AddFreeSpaceReportItems(page, last);
  }
  // Recomputes the points before they are listed, so the listing shows results for the current
  // conditions and options; this is why the method is not const. Thermal transpiration is applied
  // only when report options are present and ask for it.
  CopyPointsToArrays(m_reportOptions != nullptr && m_reportOptions->GetThermalTranspiration());
  return m_pressureTable.AddReportListing(page, last, options.m_pointDetails);
}
