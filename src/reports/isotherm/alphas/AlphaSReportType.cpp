// The alpha-s type's identity, options, record, options table and descriptions.
#include "reports/isotherm/alphas/AlphaSReportType.h"

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/isotherm/PointRecord.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

const CHVPoint kDefaultReferencePoint(1e-9, 1e-4);

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

bool ReadsAs(double value, double other) {
  const CTypedNumberDefBase& definition = DAlphaS::Definition();
  return definition.FormatDoubleText(value) == definition.FormatDoubleText(other);
}

}  // namespace

CAlphaSReportType::CAlphaSReportType(CCoordSubset* owner) : CReportType(owner, 0) { CAlphaSReportType::SetDefaults(); }

CAlphaSReportType::CAlphaSReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) {
  CAlphaSReportType::SetDefaults();
}

CAlphaSReportType::~CAlphaSReportType() = default;

void CAlphaSReportType::SetDefaults() {
  m_reference.clear();
  m_reference.push_back(kDefaultReferencePoint);
  m_fitLow = 0.2;
  m_fitHigh = 0.4;
  GetPressureRange().SetDefaults();
  GetPressureRange().Set(0.0, 1.0, 1);
  m_showTabular = 1;
  m_showPlot = 1;
  m_plot.SetDefaults();
  m_referenceName = CStr();
  m_referenceArea = 0.0;
}

CStr CAlphaSReportType::GetDisplayName() const { return Text(7286); }

void CAlphaSReportType::GetTypeName(CStr& name) const { name = Text(7286); }

void CAlphaSReportType::SetFitRange(double low, double high) {
  m_fitLow = low;
  m_fitHigh = high;
}

// Record.

void CAlphaSReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool current = archive.IsStoring() || version >= kCurrentVersion;
  if (!current && !SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  TransferPointTable(archive, m_reference);
  archive.Transfer(m_fitLow);
  archive.Transfer(m_fitHigh);
  if (current || version > 2) {
    archive.Transfer(GetPressureRange());
  } else {
    double start = 0.0;
    double end = 1.0;
    archive.Transfer(start);
    archive.Transfer(end);
    if (archive.IsLoadingAndGood()) GetPressureRange().Set(start, end, 1);
  }
  archive.Transfer(m_showTabular);
  archive.Transfer(m_showPlot);
  archive.Transfer(m_plot);
  archive.Transfer(m_referenceName);
  if (current || version >= 2)
    archive.Transfer(m_referenceArea);
  else
    m_referenceArea = DSurfaceArea0::Definition().defaultValue;
  // Old placeholders: a range of 0 to 1000 with no real reference becomes the default range.
  if (archive.IsLoadingAndGood() && version < 4 && ReadsAs(m_fitLow, 0.0) && ReadsAs(m_fitHigh, 1000.0) &&
      m_reference.size() < 2)
    SetFitRange(0.2, 0.4);
}

// Options table.

CReportDataItemBase* CAlphaSReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                       CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetDisplayName()), 75, 775);
  table->AddTextRowById(7310, m_referenceName);
  table->AddRangeRowById(7311, DAlphaS(m_fitLow), DAlphaS(m_fitHigh));
  table->AddRow(SUnitAwareText(Text(7316)), SUnitAwareText(CStr(u"{%0-v%} {%0-u%}"), {DSurfaceArea0(m_referenceArea)}));
  table->AddYesNoRow(7287, m_showTabular != 0);
  table->AddYesNoRow(7290, m_showPlot != 0);
  if (m_showPlot != 0)
    AddPlotOptionRows(*table, m_plot, {6380, 6376, 6381, 6377, 6382}, DAlphaS::Definition(), DVolumeAds::Definition());
  return table->PlaceAfter(after);
}

// Descriptions.

bool RegisterAlphaSReportDescription() {
  using NMeta::MakeMemberAccessor;
  using T = CAlphaSReportType;
  const auto text = TextOf;
  const auto paren = TextParen;
  const auto flag = [](const auto& getter, TextFunction label) {
    return DescribeSwitchMember<T>(getter, std::move(label));
  };
  static const bool kRegistered = NMeta::RegisterType<T>(
      text(3416),
      {DescribePointTableMember<T>(
           text(8768), [](const T& t) -> const auto& { return t.GetReferencePoints(); }),
       MakeMemberAccessor<T>([](const T& t) { return t.GetFitLow(); },
                             NMeta::DescribeDoubleMember(0, paren(3566, 3549))),
       MakeMemberAccessor<T>([](const T& t) { return t.GetFitHigh(); },
                             NMeta::DescribeDoubleMember(0, paren(3566, 3550))),
       MakeMemberAccessor<T>([](const T& t) { return &t.GetPressureRange(); },
                             NMeta::ThroughPointer<const CPressureRange*>(
                                 NMeta::DescribeNestedRecord<CPressureRange>(0, paren(3566, 3514)))),
       flag([](const T& t) { return t.GetShowTabular(); }, text(3567)),
       flag([](const T& t) { return t.GetShowPlot(); }, text(3568)),
       MakeMemberAccessor<T>(
           [](const T& t) { return &t.GetPlotOptions(); },
           NMeta::ThroughPointer<const CPlotData*>(NMeta::DescribeNestedRecord<CPlotData>(0, text(3569)))),
       MakeMemberAccessor<T>([](const T& t) { return t.GetReferenceName(); }, NMeta::DescribeTextMember(0, text(3563))),
       MakeMemberAccessor<T>([](const T& t) { return t.GetReferenceAreaValue(); },
                             NMeta::DescribeDoubleMember(0, paren(3627, 3570)))});
  return kRegistered;
}

void InstallAlphaSReportType() {
  InstallReportTypeFactory(CAlphaSReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CAlphaSReportType>(spec, hubMode);
  });
  RegisterAlphaSReportDescription();
}
