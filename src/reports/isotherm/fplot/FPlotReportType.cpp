// The f-plot type's identity, options, record, options table and descriptions.
#include "reports/isotherm/fplot/FPlotReportType.h"

#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/isotherm/PointRecord.h"
#include "reports/isotherm/RunNotes.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

}  // namespace

CFPlotReportType::CFPlotReportType(CCoordSubset* owner) : CReportType(owner, 0) { CFPlotReportType::SetDefaults(); }

CFPlotReportType::CFPlotReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) {
  CFPlotReportType::SetDefaults();
}

CFPlotReportType::~CFPlotReportType() = default;

void CFPlotReportType::SetDefaults() {
  m_reference.clear();
  m_reference.emplace_back(0.0, 0.0);
  m_referenceFile.Clear();
  m_referenceText = CStr();
  m_showTabular = 1;
  m_showPlot = 1;
  m_plot.SetDefaults();
  GetPressureRange().SetDefaults();
  GetPressureRange().Set(0.0, 1.0, 1);
}

CStr CFPlotReportType::GetDisplayName() const { return Text(7322); }

void CFPlotReportType::GetTypeName(CStr& name) const { name = Text(7322); }

// Record.

void CFPlotReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool current = archive.IsStoring() || version >= kCurrentVersion;
  if (!current && !SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  TransferPointTable(archive, m_reference);
  if (archive.IsStoring()) {
    m_referenceFile.Write(archive.GetOutput());
  } else if (archive.IsGood() && !m_referenceFile.Read(archive.GetInput())) {
    m_referenceFile.Clear();
  }
  if (current || version >= 2)
    archive.Transfer(m_referenceText);
  else if (archive.IsLoadingAndGood())
    m_referenceText = m_referenceFile.GetFullPath();
  archive.Transfer(m_showTabular);
  archive.Transfer(m_showPlot);
  archive.Transfer(m_plot);
  if (current || version > 2) {
    archive.Transfer(GetPressureRange());
  } else {
    double start = 0.0;
    double end = 1.0;
    archive.Transfer(start);
    archive.Transfer(end);
    if (archive.IsLoadingAndGood()) GetPressureRange().Set(start, end, 1);
  }
}

// Options table.

CReportDataItemBase* CFPlotReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                      CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetDisplayName()), 75, 775);
  table->AddTextRowById(7348, m_referenceFile.GetFullPath());
  table->AddYesNoRow(7323, m_showTabular != 0);
  table->AddYesNoRow(7324, m_showPlot != 0);
  if (m_showPlot != 0)
    AddPlotOptionRows(*table, m_plot, {6380, 6376, 6381, 6377, 6382}, DPressureRel::Definition(),
                      DGeneric4::Definition());
  return table->PlaceAfter(after);
}

// Descriptions.

bool RegisterFPlotReportDescription() {
  using NMeta::MakeMemberAccessor;
  using T = CFPlotReportType;
  const auto text = TextOf;
  const auto paren = TextParen;
  const auto flag = [](const auto& getter, TextFunction label) {
    return DescribeSwitchMember<T>(getter, std::move(label));
  };
  static const bool kRegistered = NMeta::RegisterType<T>(
      text(3417),
      {DescribePointTableMember<T>(
           paren(3580, 3570), [](const T& t) -> const auto& { return t.GetReferencePoints(); }),
       MakeMemberAccessor<T>([](const T& t) { return t.GetReferenceFile(); },
                             NMeta::DescribeFileSpecMember(0, text(3563))),
       MakeMemberAccessor<T>([](const T& t) { return t.GetReferenceText(); }, NMeta::DescribeTextMember(0, text(3464))),
       flag([](const T& t) { return t.GetShowTabular(); }, text(3567)),
       flag([](const T& t) { return t.GetShowPlot(); }, text(3568)),
       MakeMemberAccessor<T>(
           [](const T& t) { return &t.GetPlotOptions(); },
           NMeta::ThroughPointer<const CPlotData*>(NMeta::DescribeNestedRecord<CPlotData>(0, paren(3569, 3568)))),
       MakeMemberAccessor<T>([](const T& t) { return &t.GetPressureRange(); },
                             NMeta::ThroughPointer<const CPressureRange*>(
                                 NMeta::DescribeNestedRecord<CPressureRange>(0, paren(3514, 3566))))});
  return kRegistered;
}

void InstallFPlotReportType() {
  InstallReportTypeFactory(CFPlotReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CFPlotReportType>(spec, hubMode);
  });
  RegisterFPlotReportDescription();
}
