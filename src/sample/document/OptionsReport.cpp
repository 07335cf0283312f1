/*
 * Builds the options report of a gas-adsorption document as a chain of page items. Each step
 * receives the item placed last and returns the new last one, so the next section can anchor below
 * it, and a step that adds nothing hands the old item on. Analysis conditions and report options
 * are drawn by functions looked up by subset type, which must be registered before a report is
 * built, or those sections have no body. The other parts draw themselves through their own
 * methods.
 */
#include "sample/document/OptionsReport.h"

#include <map>

#include "persistence/subsets/SubsetOptions.h"
#include "reports/framework/rpo/ReportOptionsFace.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/log/SampleLog.h"
#include "sample/tube/SampleTube.h"

namespace {

constexpr uint32_t kInformationTitle = 1821;
constexpr uint32_t kTubeTitle = 6961;
constexpr uint32_t kDegasTitle = 8323;
constexpr uint32_t kConditionsTitle = 1835;
constexpr uint32_t kAdsorptiveTitle = 3240;
constexpr uint32_t kReportOptionsTitle = 1898;
constexpr uint32_t kAutomaticDataTitle = 1917;
constexpr uint32_t kManualDataTitle = 1916;
constexpr uint32_t kCapabilityTubeSection = 0x40b;
constexpr uint32_t kCapabilityOptionalValue = 0x2014;
constexpr uint32_t kOptionalValueTitle = 6972;
constexpr uint32_t kOptionalValueLabel = 6715;
constexpr uint32_t kOptionalValueSuffix = 10282;
constexpr int kOptionalValueDecimals = 2;
constexpr int32_t kSectionGap = 12;

// Created on the first call, so a registration can run at any point of start-up without depending
// on the order in which static objects are built.
std::map<uint16_t, PartReportSection>& Sections() {
  static std::map<uint16_t, PartReportSection> sections;
  return sections;
}

// Statuses at which the collected data is worth listing; at any other status the listing is left
// out together with its title.
bool HasCollectedStatus(uint16_t status) {
  return status == kSampleComplete || status == kSampleDataEntered || status == kSampleAnalysing;
}

// All six arguments have the same type, so a swapped pair compiles silently; keep the calls in the
// order headings, log, parts, data one, data two, pressure table.
CExportOptions MakeOptions(uint8_t headings, uint8_t log, uint8_t parts, uint8_t dataOne, uint8_t dataTwo,
                           uint8_t pressureTable) {
  CExportOptions options;
  options.m_headings = headings;
  options.m_sampleLog = log;
  options.m_setupParts = parts;
  options.m_dataOne = dataOne;
  options.m_dataTwo = dataTwo;
  options.m_pressureTable = pressureTable;
  return options;
}

}  // namespace

// With the parts and log flags at 0, the default report comes down to the collected-data section.
CExportOptions DefaultOptionsReportOptions() { return MakeOptions(1, 0, 0, 1, 1, 0); }
CExportOptions PartsOptionsReportOptions() { return MakeOptions(1, 0, 1, 0, 0, 1); }

namespace NOptionsReport {

// A second registration for the same type replaces the first, and an empty function removes the
// entry; removing a type that was not registered does nothing.
void SetPartSection(uint16_t subsetType, PartReportSection section) {
  if (section)
    Sections()[subsetType] = std::move(section);
  else
    Sections().erase(subsetType);
}

// A null part, an unregistered type and a section that answers null all return the previous item,
// so the chain is not broken. The function runs from inside the map, so a section must not remove
// its own registration while it is being called.
CReportDataItemBase* AddPartSection(CCoordSubset* part, CReportPageData& page, CReportDataItemBase* previous,
                                    bool collectedData) {
  if (part == nullptr) return previous;
  auto it = Sections().find(part->GetSubsetType());
  if (it == Sections().end()) return previous;
  CReportDataItemBase* last = it->second(*part, page, previous, collectedData);
  return last != nullptr ? last : previous;
}

// The first title of a page has no previous item and keeps the position of its rectangle; later
// ones are anchored below the previous item with the section gap.
CReportDataItemBase* AddSectionTitle(uint32_t stringId, CReportPageData& page, CReportDataItemBase* previous) {
  CReportTextData* title = page.AddTextItem();
  title->SetText(CStr::CStrFromId(stringId));
  SItemRect rect;
  MakeItemRect(rect, 30, 25, 775, 20);
  title->SetRect(rect, false);
  if (previous != nullptr) title->AnchorTo(previous, kSectionGap);
  return title;
}

}  // namespace NOptionsReport

// A document without sample information counts as automatically collected.
bool CGasAdsSample::HasCollectedDataType() const { return !m_info || m_info->GetDataType() == kDataAutomatic; }

// The section is placed after its title, or directly after the previous item when titles are off.
// If the section answers null, the title itself becomes the last item, so the next section still
// lands below it.
CReportDataItemBase* CGasAdsSample::AddTitledPart(
    uint32_t titleId, bool titles, CReportPageData& page, CReportDataItemBase* previous,
    const std::function<CReportDataItemBase*(CReportDataItemBase*)>& section) const {
  CReportDataItemBase* last = titles ? NOptionsReport::AddSectionTitle(titleId, page, previous) : previous;
  CReportDataItemBase* added = section(last);
  return added != nullptr ? added : last;
}

// Missing parts are skipped with their titles, and the order of the blocks is the order on the
// page. The capability is asked only when the caller wants the tube to depend on it.
CReportDataItemBase* CGasAdsSample::AddPartSections(CReportPageData& page, bool titles, bool tubeByCapability,
                                                    CReportDataItemBase* previous) const {
  using NOptionsReport::AddPartSection;
  const bool collected = HasCollectedDataType();
  // The inner function outlives this call, so it must hold the subset pointer by value; a
  // reference to the parameter would dangle by the time the section is drawn.
  auto part = [&](CCoordSubset* subset) {
    return [&page, subset, collected](CReportDataItemBase* after) {
      return AddPartSection(subset, page, after, collected);
    };
  };
  CReportDataItemBase* last = previous;
  if (m_info)
    last = AddTitledPart(kInformationTitle, titles, page, last,
                         [&](CReportDataItemBase* after) { return m_info->AddReportBlock(page, titles, after); });
  if (m_tube && (!tubeByCapability || GetSharedState().HasCapability(kCapabilityTubeSection) != 0))
    last = AddTitledPart(kTubeTitle, titles, page, last,
                         [&](CReportDataItemBase* after) { return m_tube->AddReportItems(page, titles, after); });
  if (m_degas) {
    CExportOptions options;
    options.m_headings = titles ? 1 : 0;
    last = AddTitledPart(kDegasTitle, titles, page, last,
                         [&](CReportDataItemBase* after) { return m_degas->AddToOptionsReport(page, options, after); });
  }
  if (m_analysisConditions)
    last = AddTitledPart(kConditionsTitle, titles, page, last, part(m_analysisConditions.get()));
  if (CAdsorptiveDataSubset* adsorptive = m_collectedData ? m_collectedData->GetAdsorptive() : nullptr)
    last = AddTitledPart(kAdsorptiveTitle, titles, page, last,
                         [&](CReportDataItemBase* after) { return adsorptive->WriteReport(&page, titles, after); });
  return last;
}

// Up to three groups follow in fixed order: setup parts with report options, collected data,
// sample log. For example, with headings and data on, parts and log off, and a complete sample of
// automatic data, the result is title 1917 followed by the listing. If no group applies, the
// previous item comes back unchanged.
CReportDataItemBase* CGasAdsSample::AddOptionsReport(CReportPageData& page, const CExportOptions& options,
                                                     CReportDataItemBase* previous) {
  const bool titles = options.ShowsHeadings();
  CReportDataItemBase* last = previous;
  if (options.ShowsSetupParts()) {
    last = AddPartSections(page, titles, true, last);
    last = AddTitledPart(kReportOptionsTitle, titles, page, last, [&](CReportDataItemBase* after) {
      return NOptionsReport::AddPartSection(m_reportOptions.get(), page, after, HasCollectedDataType());
    });
  }
  if (m_collectedData && HasCollectedStatus(GetStatus()) && options.ShowsCollectedData()) {
    last = AddTitledPart(HasCollectedDataType() ? kAutomaticDataTitle : kManualDataTitle, titles, page, last,
                         [&](CReportDataItemBase* after) {
                           SListingOptions listing;
                           // Point details are listed only for automatically collected data,
                           // matching the choice of title above.
                           listing.m_pointDetails = HasCollectedDataType();
                           return m_collectedData->AddReportListing(page, after, listing);
                         });
  }
  if (options.ShowsSampleLog()) {
    last = AddTitledPart(CSampleLog::GetLogReportTitleId(), titles, page, last, [&](CReportDataItemBase* after) {
      const auto log = GetSampleLog();
      return log ? log->AddReportTable(page, after) : after;
    });
  }
  return last;
}

// Starts a new chain, so the answer is null when the sample's status has no collected data to
// list.
CReportDataItemBase* CGasAdsSample::AddDefaultOptionsReport(CReportPageData& page) {
  return AddOptionsReport(page, DefaultOptionsReportOptions(), nullptr);
}

CReportDataItemBase* CGasAdsSample::AddPartsOptionsReport(CReportPageData& page, const CExportOptions& /*options*/,
                                                          CReportDataItemBase* previous) {
  const bool titles = PartsOptionsReportOptions().ShowsHeadings();
  CReportDataItemBase* last = AddPartSections(page, titles, false, previous);
  const CReportOptionsFace* reportOptions = AsReportOptions(m_reportOptions.get());
  // The face is tested first because the later conditions and the table read through it; it is
  // null when the part offers no report options. Title and table appear only if the capability is
  // present and the value is switched on.
  if (reportOptions != nullptr && GetSharedState().HasCapability(kCapabilityOptionalValue) != 0 &&
      reportOptions->GetOptionalValueOn() != 0) {
    last = AddTitledPart(kReportOptionsTitle, titles, page, last, [&](CReportDataItemBase* after) {
      CReportLabelValueTable table(&page, CStr::CStrFromId(kOptionalValueTitle), 75, 775);
      table.AddNumberRow(kOptionalValueLabel, kOptionalValueDecimals, reportOptions->GetOptionalValue(),
                         CStr::CStrFromId(kOptionalValueSuffix));
      return table.PlaceAfter(after);
    });
  }
  return last;
}
