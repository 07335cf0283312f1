// The Dubinin type's identity, options, record, legacy converter, options table and descriptions.
#include "reports/isotherm/dubinin/DubininReportType.h"

#include <cstring>

#include "conditions/RecordBlock.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/LegacySummaryFlags.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

// Manages the options of the Dubinin report type: their defaults, their record, their import from
// an old record, their printed table and their metadata. Both constructors run SetDefaults, and
// SerializeMembers or the legacy converter may then overwrite the same members. ExportToReport
// only reads them. m_methodFlags and m_partFlags, indexed by the header's enums, decide which rows
// and tables appear. InstallDubininReportType makes the type known to the report factory and to
// the metadata registry.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

constexpr double kDefaultRangeMin = 0.0001;
constexpr double kDefaultRangeMax = 0.05;

}  // namespace

CDubininReportType::CDubininReportType(CCoordSubset* owner) : CReportType(owner, 0) {
  // The member initialisers leave both ranges at 0 to 0, so this call is what gives a new object
  // usable ranges. A virtual call in a constructor stops at this class, and the qualified name
  // makes that plain.
  CDubininReportType::SetDefaults();
}

CDubininReportType::CDubininReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) {
  CDubininReportType::SetDefaults();
}

CDubininReportType::~CDubininReportType() = default;

// Resets options only; inputs, results and failure flags of an earlier run stay as they are.
void CDubininReportType::SetDefaults() {
  // Astakhov is on, Radushkevich off and the exponent fitted, so the 2.0 set below goes unused
  // until kFitExponent is cleared.
  m_methodFlags = {1, 0, 1};
  m_partFlags = {1, 0, 0, 0};
  m_fixedExponent = 2.0;
  m_radushkevichMin = m_astakhovMin = kDefaultRangeMin;
  m_radushkevichMax = m_astakhovMax = kDefaultRangeMax;
  m_columns.SetDefaults();
  // The defaults come first so that they cannot overwrite the three gas coefficients set after
  // them.
  m_affinity.SetDefaults();
  m_affinity.Set(u"N2", 0.33, 0.0);
  m_affinity.Set(u"Ar", 0.267, 0.0);
  m_affinity.Set(u"CO2", 0.461, 0.0);
  m_distributionPlot.SetDefaults();
  m_transformPlot.SetDefaults();
  GetPressureRange().SetDefaults();
}

CStr CDubininReportType::GetDisplayName() const { return Text(5626); }
CStr CDubininReportType::GetReportTitle() const { return Text(5629); }

// Entry 0 is Radushkevich and entry 1 Astakhov, the reverse of EMethodFlag; any other entry gives
// an empty string.
CStr CDubininReportType::GetInteractiveEntryName(int entry) const {
  if (entry == 0) return Text(6195);
  if (entry == 1) return Text(6198);
  return CStr();
}

// Writes the kSelected words, whereas loading a record writes the kIncluded words of the same two
// slots.
void CDubininReportType::MarkOldOptions(bool selected) {
  LegacySummaryFlags::Set(LegacySummaryFlags::kSelected, LegacySummaryFlags::kDubinin, selected ? 1 : 0);
  LegacySummaryFlags::Set(LegacySummaryFlags::kSelected, LegacySummaryFlags::kDubinin2, selected ? 1 : 0);
}

// Record: version 5 holds the members in order. Older ones begin with the legacy header; version 1 has
// the exponent in a 24-byte block and neither transform plot nor ranges, version 2 takes the
// Radushkevich range from the transform plot's old point, versions 2 and 3 share one range for both
// methods, and versions up to 2 have no pressure range.
void CDubininReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool loading = archive.IsLoading();
  // Saving ignores the version argument and uses 5, so the branches for older layouts, which read
  // straight from the input stream, are reached only while loading.
  const uint8_t v = loading ? version : kCurrentVersion;
  // The header stands before the first member, so it has to be skipped before any transfer. If
  // that fails, no member has been changed yet.
  if (v < kCurrentVersion && !SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  for (uint16_t& flag : m_methodFlags) archive.Transfer(flag);
  for (uint16_t& flag : m_partFlags) archive.Transfer(flag);
  if (v == 1) {
    // All 24 bytes are read to leave the stream at the distribution plot, but only the leading
    // sizeof(double) bytes are kept. The ranges are not assigned for version 1, so they hold what
    // the object had before, on a new object the defaults.
    char block[24] = {};
    archive.GetInput().read(block, sizeof block);
    if (!archive.GetInput()) {
      archive.SetFail();
      return;
    }
    std::memcpy(&m_fixedExponent, block, sizeof m_fixedExponent);
    archive.Transfer(m_distributionPlot);
    m_transformPlot.SetDefaults();
  } else {
    archive.Transfer(m_fixedExponent);
    archive.Transfer(m_distributionPlot);
    archive.Transfer(m_transformPlot);
    if (v == 2) {
      // The old point carries the range as minimum in x and maximum in y. It is available only
      // once the transform plot has been transferred.
      m_radushkevichMin = m_transformPlot.GetOldPoint().x;
      m_radushkevichMax = m_transformPlot.GetOldPoint().y;
    } else {
      archive.Transfer(m_radushkevichMin);
      archive.Transfer(m_radushkevichMax);
    }
    // Only versions 2 and 3 get here, since version 1 took the other branch. The Radushkevich
    // limits must already be in place to be copied.
    if (v <= 3) {
      m_astakhovMin = m_radushkevichMin;
      m_astakhovMax = m_radushkevichMax;
    } else {
      archive.Transfer(m_astakhovMin);
      archive.Transfer(m_astakhovMax);
    }
  }
  // Written as 0 and dropped on reading; it keeps the place of the two bytes between the ranges
  // and the columns.
  uint16_t reserved = 0;
  archive.Transfer(reserved);
  archive.Transfer(m_columns);
  archive.Transfer(m_affinity);
  if (v <= 2)
    GetPressureRange().SetDefaults();
  else
    archive.Transfer(GetPressureRange());
  // The legacy summary switches are shared state outside this object, so only loading updates
  // them, and both slots take the one summary flag.
  if (loading) {
    LegacySummaryFlags::Set(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kDubinin, m_partFlags[kSummary]);
    LegacySummaryFlags::Set(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kDubinin2, m_partFlags[kSummary]);
  }
}

// Legacy converter.

void COldDubininReportConverter::ConvertExtendedRecord(const CStr&, const CRecordBlock& record, const CStr& gasName) {
  // Byte 269 is the highest fixed offset read below, so this one check covers them all. A shorter
  // record leaves the type unchanged.
  if (!record.Holds(269, 1)) return;
  // Sign-extends the stored byte: 1 stays 1, while 0xFF becomes 0xFFFF, which the column loop
  // casts back to -1.
  const auto flag = [&record](size_t offset) {
    return static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(record.U8(offset))));
  };
  m_type.m_partFlags[CDubininReportType::kSummary] = flag(43);
  // The record holds the reciprocal of the affinity coefficient, so a stored 4.0 is entered as
  // 0.25 for the given gas.
  const float reciprocal = record.F32(232);
  m_type.m_affinity.Set(gasName, static_cast<double>(1.0f / reciprocal), 0.0);
  // 0 selects Astakhov, 1 Radushkevich and 2 both; any other value switches both methods off.
  const uint8_t method = record.U8(236);
  m_type.m_methodFlags[CDubininReportType::kAstakhov] = method == 0 || method == 2 ? 1 : 0;
  m_type.m_methodFlags[CDubininReportType::kRadushkevich] = method == 1 || method == 2 ? 1 : 0;
  m_type.m_methodFlags[CDubininReportType::kFitExponent] = flag(237);
  m_type.m_fixedExponent = static_cast<double>(record.F32(238));
  m_type.m_partFlags[CDubininReportType::kTable] = flag(242);
  // The six column ids take one byte each, 243 to 248, so the next flag is at 249.
  for (int i = 0; i < 6; ++i) m_type.m_columns.SetColumn(i, static_cast<int16_t>(flag(243 + static_cast<size_t>(i))));
  m_type.m_partFlags[CDubininReportType::kTransformPlot] = flag(249);
  m_type.m_partFlags[CDubininReportType::kDistributionPlot] = flag(269);
  // The plot block starts at 269, the byte just read as the distribution plot's flag. The check at
  // the top keeps this subtraction from wrapping. A record of 280 bytes supplies at most 11 bytes,
  // and whatever the block still lacks stays zero.
  const size_t rest = record.GetSize() - 269;
  std::vector<uint8_t> block(SOldPlotBlock::kSize, 0);
  for (size_t k = 0; k < block.size() && k < rest; ++k) block[k] = record.U8(269 + k);
  m_type.m_distributionPlot.ConvertOldOptions(SOldPlotBlock::FromBytes(block.data(), block.size()));
}

void CDubininReportType::CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const {
  // The converter keeps a reference and writes through it although this method is const, so the
  // object must not itself be const and must outlive the converter.
  converter = std::make_unique<COldDubininReportConverter>(const_cast<CDubininReportType&>(*this));
}

// Options table.

CReportDataItemBase* CDubininReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                        CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetDisplayName()), 75, 775);
  const bool astakhov = m_methodFlags[kAstakhov] != 0;
  table->AddYesNoRow(5660, astakhov);
  table->AddYesNoRow(5661, m_methodFlags[kRadushkevich] != 0);
  if (astakhov) {
    table->AddYesNoRow(5662, m_methodFlags[kFitExponent] != 0);
    // The fixed exponent matters only while Astakhov runs without fitting it, so its row is left
    // out otherwise.
    if (m_methodFlags[kFitExponent] == 0) table->AddNumberRow(5663, 4, m_fixedExponent);
  }
  table->AddRangeRowById(5726, DPressureRel(m_radushkevichMin), DPressureRel(m_radushkevichMax));
  table->AddRangeRowById(5727, DPressureRel(m_astakhovMin), DPressureRel(m_astakhovMax));
  table->AddTextRowById(5693, DPressureRel(GetPressureRange().GetStart()).FormatWithUnit());
  table->AddTextRowById(5694, DPressureRel(GetPressureRange().GetEnd()).FormatWithUnit());
  table->AddBlankRow();
  table->AddTextRowById(5697, CStr());
  table->AddTextRow(CStr(), Text(5700));
  table->AddTextRowByIds(5701, 5702);
  // Lists every named gas in the table, not just the sample's; value 0 is the affinity coefficient
  // that the run looks up.
  for (const AdsData& entry : m_affinity.GetEntries())
    if (!entry.IsEmpty()) table->AddNumberRowText(entry.GetName(), 5, entry.Value(0));
  table->AddBlankRow();
  table->AddYesNoRow(5630, m_partFlags[kTable] != 0);
  table->AddYesNoRow(5631, m_partFlags[kTransformPlot] != 0);
  if (astakhov) table->AddYesNoRow(5632, m_partFlags[kDistributionPlot] != 0);
  // Each block placed becomes the anchor for the next one, and the last anchor is returned so the
  // caller can continue after it.
  CReportDataItemBase* last = table->PlaceAfter(after);
  // The transformed pressure's text follows the user's relative-pressure symbol choice.
  const auto symbol = GetUnitSelection_GasPressureSym();
  // Without a selection the text is 5685. The result serves both as the name of column id 5 and as
  // the unit of the transform plot's X range.
  const uint32_t transformed = symbol && symbol->GetSelectedId() == 38 ? 5688 : 5685;
  if (m_partFlags[kTable] != 0) {
    CReportLabelValueTable columns(&page, SUnitAwareText(Text(6420)), 75, 775);
    for (int i = 0; i < CDUBColumnArray::kCount; ++i) {
      const int id = m_columns.GetColumn(i);
      // The text id follows from the column id: id 3 gives 5683. Id 5 would give 5685 and goes
      // through the symbol choice instead, which may turn it into 5688.
      columns.AddTextRowByIds(6421 + static_cast<uint32_t>(i),
                              id == 5 ? transformed : 5680 + static_cast<uint32_t>(id));
    }
    last = columns.PlaceAfter(last);
  }
  if (m_partFlags[kTransformPlot] != 0) {
    CReportLabelValueTable plot(&page, SUnitAwareText(Text(5646)), 75, 775);
    plot.AddYesNoRow(1909, m_transformPlot.GetFlag(kPlotOverlay) != 0);
    plot.AddYesNoRow(1907, m_transformPlot.GetFlag(kPlotAutoX) != 0);
    const auto range = [&plot](double low, double high, uint32_t unit) {
      plot.AddRangeRowById(1910, DGeneric4(low), DGeneric4(high), Text(unit));
    };
    const SPlotPoint low = m_transformPlot.GetPoint(kPlotMinimum), high = m_transformPlot.GetPoint(kPlotMaximum);
    // Fixed limits are printed only while automatic scaling of that axis is off. The two points
    // are opposite corners, so X limits come from their x and Y limits from their y.
    if (m_transformPlot.GetFlag(kPlotAutoX) == 0) range(low.x, high.x, transformed);
    plot.AddYesNoRow(1907, m_transformPlot.GetFlag(kPlotAutoY) != 0);
    if (m_transformPlot.GetFlag(kPlotAutoY) == 0) range(low.y, high.y, 7225);
    last = plot.PlaceAfter(last);
  }
  if (m_partFlags[kDistributionPlot] != 0)
    last = m_distributionPlot.AppendAxisSummary(page, last, GetUT_SmallLength(), GetUT_DifferentialVolume(), Text(5632),
                                                true, true, true);
  return last;
}

// Descriptions.

bool RegisterDubininReportDescription() {
  using NMeta::MakeMemberAccessor;
  using T = CDubininReportType;
  // Labels are passed on as functions, so a string is looked up when the label is asked for and
  // not at registration.
  const auto text = [](uint32_t id) { return MakeTextFunctionFromId(id); };
  const auto paren = [&text](uint32_t a, uint32_t b) { return MakeTextFunctionParen(text(a), text(b)); };
  const auto pair = [&text](uint32_t a, uint32_t b, uint32_t c) {
    return MakeTextFunctionParen(text(a), MakeTextFunctionJoin(text(b), text(c)));
  };
  const auto names = [](std::vector<TextFunction> labels) {
    // The labels are captured by copy because the returned function outlives this call. An index
    // past the list gets text 3433.
    return [labels](size_t i) { return i < labels.size() ? labels[i]() : CStr::CStrFromId(3433); };
  };
  const auto flags = [](auto getter, TextFunction label, size_t count, std::function<CStr(size_t)> elementName) {
    return MakeMemberAccessor<T>(
        getter, NMeta::DescribeIndexedArray(0, std::move(label), NMeta::DescribeInt16Member(0, {}), count,
                                            sizeof(uint16_t), std::move(elementName)));
  };
  const auto number = [](auto getter, TextFunction label) {
    return MakeMemberAccessor<T>(getter, NMeta::DescribeDoubleMember(0, std::move(label)));
  };
  // The labels of the two flag arrays must stay in the order of EMethodFlag and EPartFlag, since
  // they are matched by index. The transform plot is passed as its base CPlotData, so both plots
  // share one description.
  std::vector<NMeta::SMemberEntry> members{
      flags([](const T& t) { return t.m_methodFlags; }, text(3561), 3,
            names({text(8789), text(8790), paren(8789, 3639)})),
      flags([](const T& t) { return t.m_partFlags; }, text(3564), 4,
            names({text(3567), paren(3580, 3579), paren(8815, 3581), text(3578)})),
      number([](const T& t) { return t.m_fixedExponent; }, text(3475)),
      MakeMemberAccessor<T>(
          [](const T& t) { return &t.m_distributionPlot; },
          NMeta::ThroughPointer<const CPlotData*>(NMeta::DescribeNestedRecord<CPlotData>(0, pair(3569, 8815, 3581)))),
      MakeMemberAccessor<T>(
          [](const T& t) { return static_cast<const CPlotData*>(&t.m_transformPlot); },
          NMeta::ThroughPointer<const CPlotData*>(NMeta::DescribeNestedRecord<CPlotData>(0, pair(3569, 3580, 3579)))),
      number([](const T& t) { return t.m_radushkevichMin; }, pair(3514, 3549, 8790)),
      number([](const T& t) { return t.m_radushkevichMax; }, pair(3514, 3550, 8790)),
      number([](const T& t) { return t.m_astakhovMin; }, pair(3514, 3549, 8789)),
      number([](const T& t) { return t.m_astakhovMax; }, pair(3514, 3550, 8789)),
      MakeMemberAccessor<T>(
          [](const T& t) { return &t.m_columns; },
          NMeta::ThroughPointer<const CDUBColumnArray*>(NMeta::DescribeNestedRecord<CDUBColumnArray>(0, text(3589)))),
      MakeMemberAccessor<T>(
          [](const T& t) { return &t.m_affinity; },
          NMeta::ThroughPointer<const AdsParameters*>(NMeta::DescribeNestedRecord<AdsParameters>(0, text(3468)))),
      MakeMemberAccessor<T>([](const T& t) { return &t.GetPressureRange(); },
                            NMeta::ThroughPointer<const CPressureRange*>(
                                NMeta::DescribeNestedRecord<CPressureRange>(0, paren(3566, 3514))))};
  // A local static is initialised once, so the type is registered on the first call and later
  // calls return that same result.
  static const bool kRegistered = NMeta::RegisterType<T>(text(3409), std::move(members));
  return kRegistered;
}

void InstallDubininReportType() {
  InstallReportTypeFactory(CDubininReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CDubininReportType>(spec, hubMode);
  });
  // Done before the report's own description, which nests the column array.
  RegisterColumnArrayDescriptions();
  RegisterDubininReportDescription();
}
