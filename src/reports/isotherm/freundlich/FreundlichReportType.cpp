// The Freundlich type's identity, options, record, options table and descriptions.
#include "reports/isotherm/freundlich/FreundlichReportType.h"

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

void SetLogDefaults(CPlotData& plot) {
  plot.SetDefaults();
  plot.SetPoint(kPlotMinimum, SPlotPoint{-5.0, -4.0});
  plot.SetPoint(kPlotMaximum, SPlotPoint{3.0, 4.0});
}

}  // namespace

CFreundlichReportType::CFreundlichReportType(CCoordSubset* owner) : CReportType(owner, 0) {
  CFreundlichReportType::SetDefaults();
}

CFreundlichReportType::CFreundlichReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) {
  CFreundlichReportType::SetDefaults();
}

void CFreundlichReportType::SetDefaults() {
  m_useCapacity = 0;
  m_capacity = DMonolayerCapacity();
  m_showTable = 1;
  m_showFreundlich = 1;
  m_showIsotherm = 0;
  m_aux = {1, 0, 0};
  SetLogDefaults(m_freundlichPlot);
  m_isothermPlot.SetDefaults();
  GetPressureRange().Set(0.0, 1000.0, 0);
}

CStr CFreundlichReportType::GetDisplayName() const { return Text(7211); }
CStr CFreundlichReportType::GetReportTitle() const { return Text(7209); }
void CFreundlichReportType::GetTypeName(CStr& name) const { name = Text(7211); }

bool CFreundlichReportType::IsPerDataSet() const {
  return (m_showFreundlich != 0 && m_freundlichPlot.GetFlag(kPlotOverlay) != 0) ||
         (m_showIsotherm != 0 && m_isothermPlot.GetFlag(kPlotOverlay) != 0);
}

bool CFreundlichReportType::OptionsInRange() const {
  const SPlotPoint low = m_freundlichPlot.GetPoint(kPlotMinimum), high = m_freundlichPlot.GetPoint(kPlotMaximum);
  const auto inside = [](double v, double a, double b) { return v >= a && v <= b; };
  return m_capacity.IsInRangeAsDisplayed() && inside(low.x, -5, 3) && inside(high.x, -5, 3) && inside(low.y, -4, 4) &&
         inside(high.y, -4, 4);
}

// Record: version 4 holds the members in order; older ones begin with the legacy header and a layout
// byte, layout 1 without the isotherm plot, layout 2 without the auxiliary flags, and versions up to 2
// end with the pressure window as two absolute pressures.
void CFreundlichReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool loading = archive.IsLoading();
  uint8_t layout = 3;
  if (loading && version < kCurrentVersion) {
    if (!SkipLegacyHeader(archive.GetInput())) {
      archive.SetFail();
      return;
    }
    archive.Transfer(layout);
  }
  archive.Transfer(m_useCapacity);
  double capacity = m_capacity.GetValue();
  archive.Transfer(capacity);
  if (loading) m_capacity = DMonolayerCapacity(capacity);
  archive.Transfer(m_showTable);
  archive.Transfer(m_showFreundlich);
  archive.Transfer(m_freundlichPlot);
  if (loading && archive.IsGood() && !OptionsInRange()) SetDefaults();
  if (loading) m_showIsotherm = 0;
  if (layout >= 2) {
    archive.Transfer(m_showIsotherm);
    archive.Transfer(m_isothermPlot);
  }
  if (layout >= 3) {
    for (uint16_t& flag : m_aux) archive.Transfer(flag);
  } else {
    m_aux = {1, 0, 0};
  }
  if (!archive.IsGood()) return;
  if (loading && version <= 2) {
    double start = 0, end = 0;
    archive.Transfer(start);
    archive.Transfer(end);
    if (archive.IsGood()) GetPressureRange().Set(start, end, 0);
  } else {
    archive.Transfer(GetPressureRange());
  }
}

// Options table.

CReportDataItemBase* CFreundlichReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                           CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetReportTitle()), 75, 775);
  table->AddYesNoRow(7232, m_useCapacity != 0);
  if (m_useCapacity != 0) table->AddRow(SUnitAwareText(Text(7233)), SUnitAwareText(m_capacity.FormatWithUnit()));
  table->AddYesNoRow(7100, m_showTable != 0);
  table->AddYesNoRow(7101, m_showFreundlich != 0);
  table->AddYesNoRow(7102, m_showIsotherm != 0);
  CReportDataItemBase* last = table->PlaceAfter(after);
  if (m_showFreundlich != 0)
    last = m_freundlichPlot.AppendAxisSummary(page, last, DLogPressureAbs::Definition().units,
                                              DLogVolumeAds::Definition().units, Text(7103), true, true, true);
  if (m_showIsotherm != 0)
    last = m_isothermPlot.AppendAxisSummary(page, last, DPressureAbs::Definition().units,
                                            DVolumeAds::Definition().units, Text(7104), true, true, true);
  return last;
}

// Descriptions.

bool RegisterFreundlichReportDescription() {
  using NMeta::MakeMemberAccessor;
  using T = CFreundlichReportType;
  const auto text = [](uint32_t id) { return MakeTextFunctionFromId(id); };
  const auto paren = [&text](uint32_t a, uint32_t b) { return MakeTextFunctionParen(text(a), text(b)); };
  const auto flag = [](uint16_t T::*member, TextFunction label) {
    return MakeMemberAccessor<T>(
        [member](const T& t) { return static_cast<int16_t>(t.*member); },
        NMeta::DescribeInt16Member(0, std::move(label), [](int16_t v) { return BoolToStr(v); }));
  };
  const auto aux = [](size_t i, TextFunction label) {
    return MakeMemberAccessor<T>(
        [i](const T& t) { return static_cast<int16_t>(t.m_aux[i]); },
        NMeta::DescribeInt16Member(0, std::move(label), [](int16_t v) { return BoolToStr(v); }));
  };
  const auto plot = [](CPlotData T::*member, TextFunction label) {
    return MakeMemberAccessor<T>(
        [member](const T& t) { return &(t.*member); },
        NMeta::ThroughPointer<const CPlotData*>(NMeta::DescribeNestedRecord<CPlotData>(0, std::move(label))));
  };
  static const bool kRegistered = NMeta::RegisterType<T>(
      text(3413), {flag(&T::m_useCapacity, paren(8808, 3460)),
                   MakeMemberAccessor<T>([](const T& t) { return t.m_capacity.GetValue(); },
                                         NMeta::DescribeDoubleMember(0, text(8808))),
                   flag(&T::m_showTable, text(3567)), flag(&T::m_showFreundlich, text(3568)),
                   plot(&T::m_freundlichPlot, paren(3569, 3568)), flag(&T::m_showIsotherm, text(3580)),
                   plot(&T::m_isothermPlot, paren(3569, 3523)), aux(0, paren(3552, 3610)), aux(1, paren(3552, 3611)),
                   aux(2, paren(3552, 3612))});
  return kRegistered;
}

void InstallFreundlichReportType() {
  InstallReportTypeFactory(CFreundlichReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CFreundlichReportType>(spec, hubMode);
  });
  RegisterFreundlichReportDescription();
}
