// The BET type's identity, options, record, legacy converter and options table.
#include "reports/isotherm/bet/BETReportType.h"

#include <cmath>

#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/LegacySummaryFlags.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/isotherm/PointRecord.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

// Keeps the options of a BET report and carries them between memory, archive, older records and a
// printed table. Both constructors run SetDefaults, so a later load or conversion overwrites a
// complete set of values. SerializeMembers handles the current layout and passes earlier versions
// to ReadOlder, which fills in what those records do not hold. The converter instead writes
// straight into an existing object through its setters, and ExportToReport prints the resulting
// state. Flags, parts and corners are arrays indexed by the class's enums, so their order is part
// of the stored layout.
constexpr uint32_t kNoValueText = 3433;
constexpr double kDefaultTablePressures[] = {0.05, 0.125, 0.2, 0.275, 0.35};
constexpr double kFitDefaultStart = 0.05;
constexpr double kFitDefaultEnd = 0.3;

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }
CStr Joined(const CStr& a, const CStr& b) { return a.Concat(CStr(u", ")).Concat(b); }
CStr WithNote(const CStr& a, const CStr& b) { return a.Concat(CStr(u" (")).Concat(b).Concat(CStr(u")")); }

CStr LabelOf(int32_t index, std::initializer_list<CStr> labels) {
  // The labels are all built before this test; a negative index or one equal to the list's size
  // gives the no-value text, so index 6 of the six flag labels is already out.
  if (index < 0 || index >= static_cast<int32_t>(labels.size())) return Text(kNoValueText);
  return *(labels.begin() + index);
}

double ClampRelative(double value) { return value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value; }

int16_t SignedByte(const CRecordBlock& record, size_t offset) {
  return static_cast<int16_t>(static_cast<int8_t>(record.U8(offset)));
}

// Both floats exactly 0 (a NaN counts as non-zero).
bool BothZero(float a, float b) { return a == 0.0f && b == 0.0f; }

}  // namespace

CStr CBETReportType::FlagLabel(int32_t index) {
  const CStr autoScale = Text(3573);
  return LabelOf(index, {Joined(autoScale, u"X"), Joined(autoScale, u"Y"), Text(3559), WithNote(Text(3559), u"2"),
                         WithNote(Joined(autoScale, u"X"), u"2"), WithNote(Joined(autoScale, u"Y"), u"2")});
}

CStr CBETReportType::PartLabel(int32_t index) {
  return LabelOf(index, {Text(3567), Joined(Text(3568), Text(3579)), Joined(Text(3568), Text(3580)), Text(3578)});
}

CStr CBETReportType::ScaleLabel(int32_t index) {
  return LabelOf(index, {Text(3574), Text(3575), WithNote(Text(3574), u"2"), WithNote(Text(3575), u"2")});
}

// A base constructor cannot reach this override, so the defaults are set here, once the members
// exist.
CBETReportType::CBETReportType(CCoordSubset* owner) : CReportType(owner, 0) { CBETReportType::SetDefaults(); }

CBETReportType::CBETReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) {
  CBETReportType::SetDefaults();
}

CBETReportType::~CBETReportType() = default;

void CBETReportType::SetDefaults() {
  // In FlagEnum order: the transform plot's autoscale X and Y are on, both overlays off, and the
  // isotherm plot's autoscale X and Y on.
  m_flags = {1, 1, 0, 0, 1, 1};
  // In BaseReportEnum order: table, transform plot and summary are on, the isotherm plot is off.
  m_parts = {1, 1, 0, 1};
  m_corners = {CHVPoint(0, 0), CHVPoint(1.0, 99.999999), CHVPoint(0, 0), CHVPoint(1.0, 9999.9999)};
  // A filled table is emptied first: the defaults are exactly the five points, each stepping from its
  // predecessor's target as a read table does.
  m_pressureTable.RemoveAll();
  double previous = 0.0;
  for (double p : kDefaultTablePressures) {
    CPressureData point;
    point.SetValue(kRelativeColumn, p);
    point.SetStepStart(previous);
    previous = p;
    m_pressureTable.Add(point);
  }
  // The pressure range and the fit range both start out as 0.05 to 0.3, so neither cuts the other.
  GetPressureRange().Set(0.05, 0.3, 1);
  m_fitStart.SetValue(ClampRelative(kFitDefaultStart));
  m_fitEnd.SetValue(ClampRelative(kFitDefaultEnd));
  m_usePressureTable = 0;
}

// A start above the end is stored as given; BuildCalculationInput then finds no pressure that
// meets both limits and marks nothing as fitted.
void CBETReportType::SetFitRange(double start, double end) {
  m_fitStart.SetValue(start);
  m_fitEnd.SetValue(end);
}

CStr CBETReportType::GetDisplayName() const { return Text(5201); }

CStr CBETReportType::GetReportTitle() const { return Text(5169); }

void CBETReportType::GetTypeName(CStr& name) const { name = Text(6065); }

// Record.

void CBETReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  // Storing takes this branch whatever version is passed, so records are written only in the
  // current layout. The order of the transfers is the layout: moving one breaks reading of records
  // already stored.
  if (archive.IsStoring() || version >= kCurrentVersion) {
    for (uint16_t& flag : m_flags) archive.Transfer(flag);
    for (uint16_t& part : m_parts) archive.Transfer(part);
    for (CHVPoint& corner : m_corners) TransferPointRecord(archive, corner);
    archive.Transfer(m_pressureTable);
    archive.Transfer(GetPressureRange());
    // The fit limits travel as plain doubles. When storing, these locals carry the values out;
    // when loading, they are overwritten and go back through SetFitRange only if the archive is
    // still good.
    double start = m_fitStart.GetValue();
    double end = m_fitEnd.GetValue();
    archive.Transfer(start);
    archive.Transfer(end);
    archive.Transfer(m_usePressureTable);
    if (archive.IsLoadingAndGood()) SetFitRange(start, end);
  } else {
    ReadOlder(archive, version);
  }
  // Both layouts meet here on loading, so the summary's switch follows the IncludeInSummary value
  // the object now holds.
  if (archive.IsLoading())
    LegacySummaryFlags::Set(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kBet, m_parts[IncludeInSummary]);
}

// Reads versions below 7, which grew step by step: the table came with 2, the isotherm plot's
// options with 4, the pressure and fit ranges and the table switch with 5. Version 5, for example,
// reads flags, parts, corners, table, pressure range, a fit range object and the switch, in that
// order.
void CBETReportType::ReadOlder(CDataArchive& archive, uint8_t v) {
  if (!SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  if (v < 4) {
    // These records hold only the first three flags, three parts and two corners; the rest gets
    // fixed values so that nothing remains from the object's earlier state.
    for (size_t i = 0; i < 3; ++i) archive.Transfer(m_flags[i]);
    m_flags[IsothermOverlay] = 0;
    m_flags[IsothermAutoX] = 1;
    m_flags[IsothermAutoY] = 1;
    for (size_t i = 0; i < 3; ++i) archive.Transfer(m_parts[i]);
    m_parts[ShowIsothermPlot] = 0;
    m_parts[IncludeInSummary] = 1;
    TransferPointRecord(archive, m_corners[TransformAxisMin]);
    TransferPointRecord(archive, m_corners[TransformAxisMax]);
    m_corners[IsothermAxisMin] = CHVPoint(0, 0);
    m_corners[IsothermAxisMax] = CHVPoint(1.0, 9999.9999);
  } else {
    for (uint16_t& flag : m_flags) archive.Transfer(flag);
    for (uint16_t& part : m_parts) archive.Transfer(part);
    for (CHVPoint& corner : m_corners) TransferPointRecord(archive, corner);
  }
  // Versions 0 and 1 carry no table, and the object keeps the one it has.
  if (v >= 2) archive.Transfer(m_pressureTable);
  if (v <= 4) {
    GetPressureRange().SetDefaults();
    // Without a stored fit range the full relative range is used, not the 0.05 to 0.3 of a new
    // object.
    SetFitRange(0.0, 1.0);
    return;
  }
  archive.Transfer(GetPressureRange());
  // Version 5 stored the fit limits as a whole CPressureRange, of which only start and end are
  // kept; version 6 stores two doubles.
  if (v == 5) {
    CPressureRange fit;
    archive.Transfer(fit);
    if (archive.IsLoadingAndGood()) SetFitRange(fit.GetStart(), fit.GetEnd());
  } else {
    double start = 0.0;
    double end = 0.0;
    archive.Transfer(start);
    archive.Transfer(end);
    if (archive.IsLoadingAndGood()) SetFitRange(start, end);
  }
  archive.Transfer(m_usePressureTable);
}

void CBETReportType::MarkOldOptions(bool selected) {
  LegacySummaryFlags::Set(LegacySummaryFlags::kSelected, LegacySummaryFlags::kBet, selected ? 1 : 0);
}

// An overlay flag counts only while its own plot is shown: TransformOverlay 1 with
// ShowTransformPlot 0 does not make the run cover each data set.
bool CBETReportType::IsPerDataSet() const {
  return (m_parts[ShowTransformPlot] != 0 && m_flags[TransformOverlay] != 0) ||
         (m_parts[ShowIsothermPlot] != 0 && m_flags[IsothermOverlay] != 0);
}

// Legacy converter.

COldBETReportConverter::COldBETReportConverter(CBETReportType& type) : m_type(type) {
  using T = CBETReportType;
  // Sets the options that the record methods below leave alone, so merely creating a converter
  // already changes the object.
  type.SetFlag(T::TransformOverlay, 0);
  type.SetPart(T::ShowIsothermPlot, 0);
  type.SetFlag(T::IsothermAutoX, 1);
  type.SetFlag(T::IsothermAutoY, 1);
  type.SetFlag(T::IsothermOverlay, 0);
  type.SetCorner(T::IsothermAxisMin, CHVPoint(0, 0));
  type.SetCorner(T::IsothermAxisMax, CHVPoint(1.0, 9999.9999));
  type.SetFitRange(0.0, 1.0);
}

void COldBETReportConverter::ConvertKvxRecord(const CStr&, const CRecordBlock& record) {
  using T = CBETReportType;
  m_type.SetPart(T::ShowTabular, 1);
  // A record too short for the field keeps the object's switch.
  if (record.Holds(0x2112, 2)) m_type.SetPart(T::ShowTransformPlot, record.U16(0x2112));
  m_type.SetPart(T::IncludeInSummary, 1);
  m_type.SetFlag(T::TransformAutoX, 1);
  m_type.SetFlag(T::TransformAutoY, 1);
}

void COldBETReportConverter::ConvertExtendedRecord(const CStr&, const CRecordBlock& record, const CStr&) {
  // The three byte fields lie before the floats at 70, so the one length check on the floats
  // covers them too.
  ConvertFlagsAndCorners(record, 0x42, 0x44, 0x2B, 70);
}

void COldBETReportConverter::ConvertBasicRecord(const CStr&, const CRecordBlock& record, const CStr&) {
  ConvertFlagsAndCorners(record, 0x34, 0x35, 0x21, 54);
}

void COldBETReportConverter::ConvertFlagsAndCorners(const CRecordBlock& record, size_t tabular, size_t transform,
                                                    size_t summary, size_t floats) {
  using T = CBETReportType;
  // Only a record that holds every field is read.
  if (!record.Holds(floats, 16)) return;
  // The byte is widened with its sign: 0xFF becomes -1 and is stored as 65535, which still reads
  // as switched on.
  m_type.SetPart(T::ShowTabular, static_cast<uint16_t>(SignedByte(record, tabular)));
  m_type.SetPart(T::ShowTransformPlot, static_cast<uint16_t>(SignedByte(record, transform)));
  m_type.SetPart(T::IncludeInSummary, static_cast<uint16_t>(SignedByte(record, summary)));
  // The record lists the limits by axis, the corners hold them by point: 0.05, 0.3, 0, 10 become
  // the corners (0.05, 0) and (0.3, 10).
  const float xMin = record.F32At(floats, 0);
  const float xMax = record.F32At(floats, 1);
  const float yMin = record.F32At(floats, 2);
  const float yMax = record.F32At(floats, 3);
  m_type.SetCorner(T::TransformAxisMin, CHVPoint(xMin, yMin));
  m_type.SetCorner(T::TransformAxisMax, CHVPoint(xMax, yMax));
  // A pair of zeros stands for autoscaling, judged per axis: limits 0, 0, 0, 5 switch it on for X
  // and off for Y.
  m_type.SetFlag(T::TransformAutoX, BothZero(xMin, xMax) ? 1 : 0);
  m_type.SetFlag(T::TransformAutoY, BothZero(yMin, yMax) ? 1 : 0);
}

void CBETReportType::CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const {
  // The converter fills this object.
  converter = std::make_unique<COldBETReportConverter>(const_cast<CBETReportType&>(*this));
}

// Options table.

CReportDataItemBase* CBETReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                    CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetReportTitle()), 75, 775);
  // Both plots share this row order. Axis limits are printed only when autoscaling is off for that
  // axis, since they have no effect otherwise.
  const auto plotRows = [&](int overlay, int autoX, int autoY, int min, int max, bool transform) {
    table->AddYesNoRow(7068, m_flags[static_cast<size_t>(overlay)] != 0);
    table->AddYesNoRow(7066, m_flags[static_cast<size_t>(autoX)] != 0);
    if (m_flags[static_cast<size_t>(autoX)] == 0)
      table->AddRangeRowById(7080, DPressureRel(GetCorner(min).GetX()), DPressureRel(GetCorner(max).GetX()));
    table->AddYesNoRow(7067, m_flags[static_cast<size_t>(autoY)] != 0);
    if (m_flags[static_cast<size_t>(autoY)] == 0) {
      // The y limits in their own quantity: BET-transform values or quantities adsorbed.
      if (transform)
        table->AddRangeRowById(7081, DBETTransform(GetCorner(min).GetY()), DBETTransform(GetCorner(max).GetY()));
      else
        table->AddRangeRowById(7081, DVolumeAds(GetCorner(min).GetY()), DVolumeAds(GetCorner(max).GetY()));
    }
  };
  table->AddYesNoRow(7062, m_parts[ShowTabular] != 0);
  table->AddYesNoRow(7063, m_parts[ShowTransformPlot] != 0);
  if (m_parts[ShowTransformPlot] != 0)
    plotRows(TransformOverlay, TransformAutoX, TransformAutoY, TransformAxisMin, TransformAxisMax, true);
  table->AddBlankRow();
  table->AddYesNoRow(7064, m_parts[ShowIsothermPlot] != 0);
  if (m_parts[ShowIsothermPlot] != 0)
    plotRows(IsothermOverlay, IsothermAutoX, IsothermAutoY, IsothermAxisMin, IsothermAxisMax, false);
  table->AddBlankRow();
  table->AddRangeRowById(7105, DPressureRel(GetFitRangeStart()), DPressureRel(GetFitRangeEnd()));
  table->AddBlankRow();
  return table->PlaceAfter(after);
}

void InstallBETReportType() {
  // Objects from this factory come from the file-spec constructor and so begin with the defaults.
  InstallReportTypeFactory(CBETReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CBETReportType>(spec, hubMode);
  });
  RegisterBETReportDescription();
}
