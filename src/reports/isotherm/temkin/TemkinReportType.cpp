// The Temkin type's identity, options, record, options table and descriptions.
#include "reports/isotherm/temkin/TemkinReportType.h"

#include <type_traits>

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

// Keeps the options of the Temkin report and carries them to and from the stored record, the
// options table and the member descriptions. Both constructors start from SetDefaults, which also
// steps in when a loaded record holds values outside their ranges. SerializeMembers serves saving
// and loading with the same statements, and the archive's direction decides which way the values
// travel. InstallTemkinReportType ties the factory to the type id and then registers the
// descriptions.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

}  // namespace

CTemkinReportType::CTemkinReportType(CCoordSubset* owner) : TModelFitReportType<STemkinResult>(owner) {
  // Virtual dispatch does not reach a more derived class during construction, and the qualified
  // call makes that explicit.
  CTemkinReportType::SetDefaults();
}

CTemkinReportType::CTemkinReportType(const CFileSpec& path, int hubMode)
    : TModelFitReportType<STemkinResult>(path, hubMode) {
  CTemkinReportType::SetDefaults();
}

void CTemkinReportType::SetDefaults() {
  SetSharedDefaults();
  m_useHeat = 0;
  m_heat = DHeatOfAdsorption(1.0);
}

CStr CTemkinReportType::GetDisplayName() const { return Text(7241); }
CStr CTemkinReportType::GetReportTitle() const { return Text(7239); }

bool CTemkinReportType::OptionsInRange() const {
  // The plot limits are plain numbers, so they are checked against the quantities of the Temkin
  // axes: x as ln p and y as adsorbed quantity.
  const SPlotPoint low = m_modelPlot.GetPoint(kPlotMinimum), high = m_modelPlot.GetPoint(kPlotMaximum);
  const auto& ln = DLnPressureAbs::Definition();
  const auto& q = DVolumeAds::Definition();
  return m_capacity.IsInRangeAsDisplayed() && m_heat.IsInRangeAsDisplayed() && ln.IsValueInUnitRange(low.x) &&
         ln.IsValueInUnitRange(high.x) && q.IsValueInUnitRange(low.y) && q.IsValueInUnitRange(high.y);
}

// Record: version 3 holds the members in order; older ones begin with the legacy header and a layout
// byte, and version 1 ends with the pressure window as two absolute pressures.
void CTemkinReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool loading = archive.IsLoading();
  // A layout of 0 ends the work here, before an option is touched.
  const uint8_t layout = ReadRecordStart(archive, version);
  if (layout == 0) return;
  // Typed quantities travel as a bare double. When loading, a new quantity is built from the
  // number; when saving, the member stays as it is.
  const auto number = [&archive, loading](auto& typed) {
    double value = typed.GetValue();
    archive.Transfer(value);
    if (loading) typed = std::remove_reference_t<decltype(typed)>(value);
  };
  // The order of these transfers is the record format, so moving one would misread records already
  // stored.
  archive.Transfer(m_useCapacity);
  number(m_capacity);
  archive.Transfer(m_useHeat);
  number(m_heat);
  archive.Transfer(m_showTable);
  archive.Transfer(m_showModel);
  archive.Transfer(m_modelPlot);
  // One value out of range resets the whole set of options, not just that value. This happens
  // before the record end is transferred, so what is read there is not undone by the reset.
  if (loading && archive.IsGood() && !OptionsInRange()) SetDefaults();
  TransferRecordEnd(archive, version, layout, 1);
}

CReportDataItemBase* CTemkinReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                       CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetReportTitle()), 75, 775);
  table->AddYesNoRow(7275, m_useCapacity != 0);
  if (m_useCapacity != 0) table->AddRow(SUnitAwareText(Text(7276)), SUnitAwareText(m_capacity.FormatWithUnit()));
  table->AddYesNoRow(7277, m_useHeat != 0);
  // A value is listed only while its switch is on, since it has no effect on the fit otherwise.
  if (m_useHeat != 0) table->AddRow(SUnitAwareText(Text(7280)), SUnitAwareText(m_heat.FormatWithUnit()));
  return AddShownParts(page, *table, after, DLnPressureAbs::Definition().units, DVolumeAds::Definition().units);
}

bool RegisterTemkinReportDescription() {
  using T = CTemkinReportType;
  const auto text = [](uint32_t id) { return MakeTextFunctionFromId(id); };
  const auto paren = [&text](uint32_t a, uint32_t b) { return MakeTextFunctionParen(text(a), text(b)); };
  std::vector<NMeta::SMemberEntry> members = ModelFitDescriptions<T>(
      {NMeta::MakeMemberAccessor<T>(
           [](const T& t) { return static_cast<int16_t>(t.m_useHeat); },
           NMeta::DescribeInt16Member(0, paren(8809, 3460), [](int16_t v) { return BoolToStr(v); })),
       NMeta::MakeMemberAccessor<T>([](const T& t) { return t.m_heat.GetValue(); },
                                    NMeta::DescribeDoubleMember(0, text(8809)))});
  // The pressure range is described through a pointer to the nested record and goes last, after
  // the shared entries and the heat.
  members.push_back(NMeta::MakeMemberAccessor<T>(
      [](const T& t) { return &t.GetPressureRange(); },
      NMeta::ThroughPointer<const CPressureRange*>(NMeta::DescribeNestedRecord<CPressureRange>(0, paren(3566, 3514)))));
  // The local static registers once. Later calls build the list again but return the first outcome
  // without using it.
  static const bool kRegistered = NMeta::RegisterType<T>(text(3414), std::move(members));
  return kRegistered;
}

void InstallTemkinReportType() {
  InstallReportTypeFactory(CTemkinReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CTemkinReportType>(spec, hubMode);
  });
  RegisterTemkinReportDescription();
}
