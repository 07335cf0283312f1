// The t-plot type's identity, options, record, legacy converter, options table and descriptions.
#include "reports/isotherm/tplot/TPlotReportType.h"

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/LegacySummaryFlags.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

// Keeps the options of the t-plot report and moves them between memory, stored records, the
// options table and the member descriptions. All thickness equations are held side by side;
// m_equationType picks the active one, and GetEquation is where a code becomes an object.
// Versioned records pass through SerializeMembers, while blocks with fixed offsets are read by
// COldTPlotReportConverter, which writes straight into the report it is given. Where an older
// record lacks a group of options, the loading code sets them itself.
constexpr uint32_t kNoValueText = 3433;

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }
CStr Joined(uint32_t a, uint32_t b) { return Text(a).Concat(CStr(u", ")).Concat(Text(b)); }

// Picks a label by position and gives the no-value text for an index outside the list: with three
// labels, 2 is the last valid index and both -1 and 3 fall back. The result is returned by value
// because the list lives only for the call.
CStr LabelOf(int32_t index, std::initializer_list<CStr> labels) {
  if (index < 0 || index >= static_cast<int32_t>(labels.size())) return Text(kNoValueText);
  return *(labels.begin() + index);
}

// An old plot block: the mode byte (flag 0 for 0 or 2, flag 1 for 0 or 1), then four floats x
// minimum, x maximum, y minimum, y maximum.
void ConvertOldPlotBlock(CPlotData& plot, const CRecordBlock& record, size_t offset) {
  // The 17 bytes are the mode byte plus four floats of 4 bytes. A shorter record leaves the plot
  // options untouched.
  if (!record.Holds(offset, 17)) return;
  const uint8_t mode = record.U8(offset);
  // Mode 0 turns both curves on, 1 only the second and 2 only the first. Any other mode turns both
  // off.
  plot.SetFlag(kPlotCurve0, mode == 0 || mode == 2 ? 1 : 0);
  plot.SetFlag(kPlotCurve1, mode == 0 || mode == 1 ? 1 : 0);
  plot.SetRangesFromOldBlock(record.F32(offset + 1), record.F32(offset + 5), record.F32(offset + 9),
                             record.F32(offset + 13));
}

}  // namespace

CStr CTPlotReportType::ThicknessLabel(int32_t index) {
  // The position of each label must match the position of its value in m_thickness, since the
  // description loop uses one index for both.
  return LabelOf(index, {Joined(8782, 3549), Joined(8782, 3550), Joined(3592, 3627)});
}

CStr CTPlotReportType::AreaSourceLabel(int32_t index) {
  return LabelOf(index, {Joined(3627, 8785), Joined(3627, 8787), Joined(3627, 3460)});
}

CStr CTPlotReportType::EquationLabel(int32_t index) {
  // The labels stand in the order of the equation codes 0 to 5, so a new code needs its label at
  // the same position.
  return LabelOf(index, {Text(8770), Text(8771), Text(8772), Text(8773), Text(3615), Text(8774)});
}

CTPlotReportType::CTPlotReportType(CCoordSubset* owner) : CReportType(owner, 0) { CTPlotReportType::SetDefaults(); }

CTPlotReportType::CTPlotReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) {
  CTPlotReportType::SetDefaults();
}

CTPlotReportType::~CTPlotReportType() = default;

void CTPlotReportType::SetDefaults() {
  m_showTabular = 1;
  m_showGraph = 1;
  m_thickness = {3.5, 5.0, 1.0};
  m_equationType = CThicknessFunction::kHarkinsJura;
  // Resets each equation, not just the active one, and relies on the codes running without a gap
  // from 0 to the last.
  for (int32_t type = 0; type <= CThicknessFunction::kKrukJaroniecSayari; ++type) GetEquation(type).SetDefaults();
  m_areaSource = kBetArea;
  m_enteredArea.SetValue(DSurfaceArea::Definition().defaultValue);
  m_plot.SetDefaults();
  GetPressureRange().SetDefaults();
  // The range gets its general defaults first and then the window of 0.05 to 0.7 used for the
  // t-plot. In the opposite order the window would be lost.
  GetPressureRange().Set(0.05, 0.7, 1);
}

CStr CTPlotReportType::GetDisplayName() const { return Text(5607); }

CStr CTPlotReportType::GetReportTitle() const { return Text(5541); }

void CTPlotReportType::GetTypeName(CStr& name) const { name = Text(5607); }

Equation& CTPlotReportType::GetEquation(int32_t type) {
  switch (type) {
    case CThicknessFunction::kHarkinsJura: return m_harkins;
    case CThicknessFunction::kCarbonBlack: return m_carbon;
    case CThicknessFunction::kBroekhoffDeBoer: return m_broekhoff;
    case CThicknessFunction::kTable: return m_userDefined;
    case CThicknessFunction::kKrukJaroniecSayari: return m_kjs;
    // This covers Halsey as well as unknown codes, so the caller gets a valid equation whatever
    // the code is.
    default: return m_halsey;
  }
}

const Equation& CTPlotReportType::GetEquation(int32_t type) const {
  // Casting const away lets both overloads share one switch. It holds because the other overload
  // only selects a member and changes nothing, which must stay so.
  return const_cast<CTPlotReportType*>(this)->GetEquation(type);
}

Equation& CTPlotReportType::GetThicknessEquation() { return GetEquation(m_equationType); }

const Equation& CTPlotReportType::GetThicknessEquation() const { return GetEquation(m_equationType); }

CStr CTPlotReportType::GetThicknessEquationName() const {
  switch (m_equationType) {
    case CThicknessFunction::kHalsey: return Text(5041);
    case CThicknessFunction::kHarkinsJura: return Text(5040);
    case CThicknessFunction::kCarbonBlack: return Text(5047);
    case CThicknessFunction::kBroekhoffDeBoer: return Text(5048);
    // The user's own curve goes by the name stored with it; the other equations have fixed texts.
    case CThicknessFunction::kTable: return m_userDefined.GetName();
    case CThicknessFunction::kKrukJaroniecSayari: return Text(5050);
    default: return CStr();
  }
}

CStr CTPlotReportType::GetTotalAreaSourceText() const {
  switch (m_areaSource) {
    case kBetArea: return Text(5562);
    case kLangmuirArea: return Text(5563);
    case kEnteredArea: return Text(5564);
    default: return CStr();
  }
}

void CTPlotReportType::SetThicknessRange(double minimum, double maximum) {
  m_thickness[kMinThickness] = minimum;
  m_thickness[kMaxThickness] = maximum;
}

void CTPlotReportType::MarkOldOptions(bool selected) {
  LegacySummaryFlags::Set(LegacySummaryFlags::kSelected, LegacySummaryFlags::kTPlot, selected ? 1 : 0);
}

// Only an overlaid graph needs the further data sets, because the tabular part reads data set 0
// alone.
bool CTPlotReportType::IsPerDataSet() const { return m_showGraph != 0 && m_plot.GetFlag(kPlotOverlay) != 0; }

// Record.

void CTPlotReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  // Saving always writes the current layout, whatever version is passed in, so the branches for
  // older versions serve loading only.
  const bool current = archive.IsStoring() || version >= kCurrentVersion;
  // Older records begin with a header that must be passed before the first field. If that fails,
  // the archive is marked as failed and the options stay as they were.
  if (!current && !SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  // The code is stored in 16 bits and goes through a local, so a bad value can be turned down
  // without disturbing the current equation type.
  uint16_t equation = static_cast<uint16_t>(m_equationType);
  archive.Transfer(equation);
  // A stored equation code above 5 is ignored.
  if (archive.IsLoadingAndGood() && equation <= CThicknessFunction::kKrukJaroniecSayari) m_equationType = equation;
  archive.Transfer(m_halsey);
  archive.Transfer(m_harkins);
  archive.Transfer(m_plot);
  for (double& value : m_thickness) archive.Transfer(value);
  if (current || version >= 3) {
    archive.Transfer(m_showTabular);
    archive.Transfer(m_showGraph);
  } else {
    // Versions before 3 keep five words here. Words 0 and 1 are the table and graph switches and
    // word 3 is a summary flag kept outside this object. The other two are read only so that the
    // fields behind them line up.
    std::array<uint16_t, 5> words{};
    for (uint16_t& word : words) archive.Transfer(word);
    // After a failed read the words may still be zero, and using them would switch both parts off.
    if (archive.IsLoadingAndGood()) {
      m_showTabular = words[0];
      m_showGraph = words[1];
      LegacySummaryFlags::Set(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kTPlot, words[3]);
    }
  }
  // Version 1 has neither the carbon-black equation nor a pressure range, so both are reset
  // instead of keeping what the object held before.
  if (current || version >= 2) {
    archive.Transfer(m_carbon);
    archive.Transfer(GetPressureRange());
  } else {
    m_carbon.SetDefaults();
    GetPressureRange().SetDefaults();
  }
  if (current || version >= 3) {
    archive.Transfer(m_broekhoff);
    archive.Transfer(m_userDefined);
    // This equation arrived with version 4 but is stored between older fields, hence the check in
    // the middle of the block. For version 3 the area source follows directly after the user's
    // curve.
    if (current || version >= 4)
      archive.Transfer(m_kjs);
    else
      m_kjs.SetDefaults();
    archive.Transfer(m_areaSource);
    double area = m_enteredArea.GetValue();
    archive.Transfer(area);
    // The entered area is taken over only after a good read; until then the value read stays in
    // the local.
    if (archive.IsLoadingAndGood()) m_enteredArea.SetValue(area);
  } else {
    m_broekhoff.SetDefaults();
    m_userDefined.SetDefaults();
    m_kjs.SetDefaults();
    m_areaSource = kBetArea;
    m_enteredArea.SetValue(1.0);
  }
}

// Legacy converter.

COldTPlotReportConverter::COldTPlotReportConverter(CTPlotReportType& type) : m_type(type) {
  // The record blocks converted below carry nothing for these options, so they are fixed once
  // here, before a record is converted.
  type.GetEquation(CThicknessFunction::kBroekhoffDeBoer).SetDefaults();
  type.GetEquation(CThicknessFunction::kTable).SetDefaults();
  type.SetAreaSource(CTPlotReportType::kBetArea);
  type.GetEnteredArea().SetValue(1.0);
}

void COldTPlotReportConverter::ConvertKvxRecord(const CStr&, const CRecordBlock& record) {
  using T = CTPlotReportType;
  // The word at 8470 is the last field used, so this one check covers the reads at lower offsets
  // too. A shorter record changes nothing.
  if (!record.Holds(8470, 2)) return;
  // Read as a signed byte: 255 becomes -1. A code other than 0, 1 or 2 leaves the equation and its
  // constants alone, while the thickness values below are still taken over.
  const auto code = static_cast<int8_t>(record.U8(8308));
  const double a = record.F32(8310);
  const double b = record.F32(8314);
  const double c = record.F32(8318);
  // Stores the three constants in the equation of the given type and makes that type the active
  // one. The constants of the other equations are not touched.
  const auto setConstants = [&](int32_t type, double p1, double p2, double p3) {
    Equation& equation = m_type.GetEquation(type);
    equation.SetConstant(CThicknessFunction::kFieldA, p1);
    equation.SetConstant(CThicknessFunction::kFieldB, p2);
    equation.SetConstant(CThicknessFunction::kFieldC, p3);
    m_type.SetEquationType(type);
  };
  if (code == 0) setConstants(CThicknessFunction::kHarkinsJura, a, b, c);
  // The Halsey constants are stored in another order and with the opposite sign for one of them.
  // Stored values a = 2 and b = -5 become field A = 5 and field B = 2.
  if (code == 1) setConstants(CThicknessFunction::kHalsey, -b, a, c);
  // The carbon-black code carries the carbon-black constants.
  if (code == 2) setConstants(CThicknessFunction::kCarbonBlack, a, b, c);
  m_type.SetThicknessValue(T::kMinThickness, record.F32(8322));
  m_type.SetThicknessValue(T::kMaxThickness, record.F32(8326));
  m_type.SetThicknessValue(T::kCorrection, record.F32(8330));
  m_type.SetShowGraph(record.U16(8470) != 0 ? 1 : 0);
  // No table switch or axis limits are taken from this record, so the table is turned on and both
  // axes scale themselves.
  m_type.SetShowTabular(1);
  m_type.GetPlotOptions().SetFlag(kPlotAutoX, 1);
  m_type.GetPlotOptions().SetFlag(kPlotAutoY, 1);
}

void COldTPlotReportConverter::ConvertExtendedRecord(const CStr&, const CRecordBlock& record, const CStr&) {
  using T = CTPlotReportType;
  // The plot block ends at offset 152 and lies behind the other fields, so this check covers every
  // read in the method.
  if (!record.Holds(136, 17)) return;
  // Only the value 1 selects Harkins-Jura; everything else is taken as Halsey.
  const int32_t type = record.U8(110) == 1 ? CThicknessFunction::kHarkinsJura : CThicknessFunction::kHalsey;
  m_type.SetEquationType(type);
  Equation& equation = m_type.GetEquation(type);
  // The constants are three floats in a row at 111, 115 and 119, stored here in field order for
  // both equations.
  for (int32_t field = 0; field < 3; ++field)
    equation.SetConstant(field, record.F32(111 + 4 * static_cast<size_t>(field)));
  m_type.SetThicknessValue(T::kMinThickness, record.F32(123));
  m_type.SetThicknessValue(T::kMaxThickness, record.F32(127));
  m_type.SetShowTabular(record.U8(131) != 0 ? 1 : 0);
  m_type.SetThicknessValue(T::kCorrection, record.F32(132));
  m_type.SetShowGraph(record.U8(136) != 0 ? 1 : 0);
  ConvertOldPlotBlock(m_type.GetPlotOptions(), record, 136);
}

void COldTPlotReportConverter::ConvertBasicRecord(const CStr&, const CRecordBlock& record, const CStr&) {
  using T = CTPlotReportType;
  // The last read is in the plot block, which ends at offset 132, so the earlier offsets are
  // covered as well.
  if (!record.Holds(116, 17)) return;
  const bool harkins = record.U8(88) == 1;
  const int32_t type = harkins ? CThicknessFunction::kHarkinsJura : CThicknessFunction::kHalsey;
  m_type.SetEquationType(type);
  Equation& equation = m_type.GetEquation(type);
  const double x = record.F32(89);
  const double y = record.F32(93);
  // The first two constants change places for Halsey. Stored x = 2 and y = 5 give A = 2 and B = 5
  // for Harkins-Jura, but A = 5 and B = 2 for Halsey. No sign changes here, unlike in
  // ConvertKvxRecord.
  equation.SetConstant(CThicknessFunction::kFieldA, harkins ? x : y);
  equation.SetConstant(CThicknessFunction::kFieldB, harkins ? y : x);
  equation.SetConstant(CThicknessFunction::kFieldC, record.F32(97));
  m_type.SetShowTabular(record.U8(102) != 0 ? 1 : 0);
  m_type.SetThicknessValue(T::kCorrection, record.F32(103));
  m_type.SetThicknessValue(T::kMinThickness, record.F32(107));
  m_type.SetThicknessValue(T::kMaxThickness, record.F32(111));
  m_type.SetShowGraph(record.U8(115) != 0 ? 1 : 0);
  ConvertOldPlotBlock(m_type.GetPlotOptions(), record, 116);
}

void CTPlotReportType::CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const {
  // The converter fills in this very report, so const has to be dropped although the method itself
  // changes nothing.
  converter = std::make_unique<COldTPlotReportConverter>(const_cast<CTPlotReportType&>(*this));
}

// Options table.

CReportDataItemBase* CTPlotReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                      CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetReportTitle()), 75, 775);
  table->AddYesNoRow(7120, m_showTabular != 0);
  table->AddYesNoRow(7121, m_showGraph != 0);
  table->AddRow(SUnitAwareText(Text(7123)), SUnitAwareText(CStr(u"{%0%}"), {DThickness(m_thickness[kMinThickness])}));
  table->AddRow(SUnitAwareText(Text(7124)), SUnitAwareText(CStr(u"{%0%}"), {DThickness(m_thickness[kMaxThickness])}));
  table->AddNumberRow(7125, 3, m_thickness[kCorrection]);
  // GetEquation would answer an unknown code with Halsey, and the table would then list an
  // equation that was not chosen. The check leaves the rows out instead.
  if (m_equationType >= 0 && m_equationType <= CThicknessFunction::kKrukJaroniecSayari)
    GetThicknessEquation().AddToOptionsTable(*table);
  table->AddTextRowById(5572, GetTotalAreaSourceText());
  return table->PlaceAfter(after);
}

// Descriptions.

bool RegisterTPlotReportDescription() {
  using NMeta::MakeMemberAccessor;
  using T = CTPlotReportType;
  const auto text = TextOf;
  const auto paren = TextParen;
  const auto flag = [](const auto& getter, TextFunction label) {
    return DescribeSwitchMember<T>(getter, std::move(label));
  };
  // Hands each equation over as a pointer to its common base, so one description serves the
  // different classes. The type is captured by value because the accessor outlives this call.
  const auto equation = [](int32_t type, TextFunction label) {
    return MakeMemberAccessor<T>(
        [type](const T& t) { return static_cast<const CDataContainer*>(&t.GetEquation(type)); },
        NMeta::ThroughPointer<const CDataContainer*>(NMeta::DescribeNestedRecord<CDataContainer>(0, std::move(label))));
  };
  // The three thickness values sit in one array, so their entry is written by hand: a single child
  // node with one member for each value. Without an object address it adds an empty member
  // instead.
  NMeta::SMemberEntry thickness;
  thickness.name = text(3475);
  thickness.describe = [](const NMeta::SMemberDesc& desc, NMeta::STypeValue& node) -> NMeta::STypeValue& {
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    const T& t = *static_cast<const T*>(desc.address);
    NMeta::STypeValue child(CStr(), CStr(), desc.label);
    for (int i = 0; i < 3; ++i) {
      const CStr value = FormatStr(CStr(u"%1%"), t.GetThicknessValue(i));
      const CStr name = T::ThicknessLabel(i);
      // The label is fetched later, so the function keeps its own copy of the name beyond this
      // pass of the loop.
      child.members.emplace_back(value, value, TextFunction([name] { return name; }));
    }
    node.members.push_back(std::move(child));
    return node;
  };
  // The entries follow the order in which SerializeMembers writes the fields, which makes the two
  // easy to compare when an option is added. The local static keeps the registration to a single
  // run, and later calls return its outcome.
  static const bool kRegistered = NMeta::RegisterType<T>(
      text(3405),
      {MakeMemberAccessor<T>([](const T& t) { return t.GetEquationType(); },
                             NMeta::DescribeEnumMember(0, text(8776), T::EquationLabel, 4)),
       equation(CThicknessFunction::kHalsey, text(8770)), equation(CThicknessFunction::kHarkinsJura, text(8771)),
       MakeMemberAccessor<T>(
           [](const T& t) { return &t.GetPlotOptions(); },
           NMeta::ThroughPointer<const CPlotData*>(NMeta::DescribeNestedRecord<CPlotData>(0, paren(3569, 3568)))),
       thickness, flag([](const T& t) { return t.GetShowTabular(); }, text(3567)),
       flag([](const T& t) { return t.GetShowGraph(); }, text(3568)),
       equation(CThicknessFunction::kCarbonBlack, text(8772)),
       MakeMemberAccessor<T>([](const T& t) { return &t.GetPressureRange(); },
                             NMeta::ThroughPointer<const CPressureRange*>(
                                 NMeta::DescribeNestedRecord<CPressureRange>(0, paren(3566, 3514)))),
       equation(CThicknessFunction::kBroekhoffDeBoer, text(8773)), equation(CThicknessFunction::kTable, text(3615)),
       equation(CThicknessFunction::kKrukJaroniecSayari, text(8774)),
       MakeMemberAccessor<T>([](const T& t) { return t.GetAreaSource(); },
                             NMeta::DescribeEnumMember(0, paren(3627, 3465), T::AreaSourceLabel, 2)),
       MakeMemberAccessor<T>([](const T& t) { return t.GetEnteredArea().GetValue(); },
                             NMeta::DescribeDoubleMember(0, paren(3627, 3460)))});
  return kRegistered;
}

void InstallTPlotReportType() {
  // The factory lets a t-plot report be created from a file spec by its type id alone.
  InstallReportTypeFactory(CTPlotReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CTPlotReportType>(spec, hubMode);
  });
  RegisterTPlotReportDescription();
}
