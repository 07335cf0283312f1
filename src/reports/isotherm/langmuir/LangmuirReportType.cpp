// The Langmuir type's identity, options, record, legacy converter, options table and descriptions.
#include "reports/isotherm/langmuir/LangmuirReportType.h"

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/isotherm/PointRecord.h"
#include "reports/isotherm/RunNotes.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

// Six pressures in steps of 38, in internal units, all inside the 0 to 760 range that SetDefaults
// also sets.
constexpr double kDefaultPressures[] = {38, 76, 114, 152, 190, 228};

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// Limits a value to the minimum and maximum of the pressure definition. A value that
// IsValueInUnitRange rejects is returned as it came, without a limit.
double ClampedToDefinition(double value) {
  const auto& definition = DPressureAbs::Definition();
  if (!IsValueInUnitRange(definition, value)) return value;
  return value < definition.minimum ? definition.minimum : value > definition.maximum ? definition.maximum : value;
}

// An old axis block of four floats: an axis whose two values are 0 scales itself, else takes them.
void ApplyOldAxes(CPlotData& plot, float xMin, float xMax, float yMin, float yMax) {
  plot.SetRangesFromOldBlock(xMin, xMax, yMin, yMax);
}

}  // namespace

CLangmuirReportType::CLangmuirReportType(CCoordSubset* owner) : CReportType(owner, 0) {
  // The class name is written out because a virtual call in a constructor cannot reach a derived
  // class. A derived type has to set its own defaults itself.
  CLangmuirReportType::SetDefaults();
}

CLangmuirReportType::CLangmuirReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) {
  CLangmuirReportType::SetDefaults();
}

CLangmuirReportType::~CLangmuirReportType() = default;

void CLangmuirReportType::SetDefaults() {
  m_showTable = 1;
  m_showTransform = 1;
  m_showIsotherm = 0;
  m_transformPlot.SetDefaults();
  m_isothermPlot.SetDefaults();
  m_reportPressures.SetDefaults();
  // The table is emptied after its own defaults are set, so it ends up with exactly the six
  // pressures added below, however often this method is called.
  m_reportPressures.RemoveAll();
  m_reportPressures.SetTableWord(1);
  for (double p : kDefaultPressures) {
    CPressureData point;
    point.SetValue(kAbsoluteColumn, p);
    // Column 3 is not stored: the entered pressure (column 0) carries it through the record.
    point.SetValue(0, p);
    m_reportPressures.Add(point);
  }
  GetPressureRange().Set(0.0, 760.0, 0);
  m_fitFrom.SetValue(ClampedToDefinition(0.0));
  m_fitTo.SetValue(ClampedToDefinition(760.0));
}

CStr CLangmuirReportType::GetDisplayName() const { return Text(5131); }

CStr CLangmuirReportType::GetReportTitle() const { return Text(5099); }

void CLangmuirReportType::GetTypeName(CStr& name) const { name = Text(5131); }

// Takes both bounds in internal units. The current and older record readers, the import and the
// legacy converter all set the bounds through here.
void CLangmuirReportType::SetFitPressureRange(double from, double to) {
  m_fitFrom.SetValue(from);
  m_fitTo.SetValue(to);
}

// The pressure range and the fit bounds move together, both from 0: an import pressure of 900
// gives 0 to 900 for each.
void CLangmuirReportType::SetImportPressureRange(double pressure) {
  GetPressureRange().Set(0.0, pressure, 0);
  SetFitPressureRange(0.0, pressure);
}

// An overlay flag counts only while its plot is shown. With the transform overlay on but that plot
// hidden, the answer depends on the isotherm plot alone.
bool CLangmuirReportType::IsPerDataSet() const {
  return (m_showTransform != 0 && m_transformPlot.GetFlag(kPlotOverlay) != 0) ||
         (m_showIsotherm != 0 && m_isothermPlot.GetFlag(kPlotOverlay) != 0);
}

// Record.

void CLangmuirReportType::TransferPlots(CDataArchive& archive, bool withIsotherm) {
  // Moves one axis of a plot as a (minimum, maximum) pair. With corner points (0, 0) and (1000,
  // 500), the x pair is (0, 1000) and the y pair (0, 500).
  const auto transferRange = [&archive](CPlotData& plot, bool x) {
    const SPlotPoint low = plot.GetPoint(kPlotMinimum);
    const SPlotPoint high = plot.GetPoint(kPlotMaximum);
    CHVPoint pair(x ? low.x : low.y, x ? high.x : high.y);
    TransferPointRecord(archive, pair);
    if (!archive.IsLoading()) return;
    // The current corner points are copied first and only one coordinate is replaced, so loading
    // the y pair does not disturb the x pair loaded before it.
    SPlotPoint newLow = low;
    SPlotPoint newHigh = high;
    (x ? newLow.x : newLow.y) = pair.GetX();
    (x ? newHigh.x : newHigh.y) = pair.GetY();
    plot.SetPoint(kPlotMinimum, newLow);
    plot.SetPoint(kPlotMaximum, newHigh);
  };
  // These calls are the record layout: transform x, transform y, then isotherm x and y. Records
  // older than version 4 have no isotherm ranges and end after the first two.
  transferRange(m_transformPlot, true);
  transferRange(m_transformPlot, false);
  if (!withIsotherm) return;
  transferRange(m_isothermPlot, true);
  transferRange(m_isothermPlot, false);
}

void CLangmuirReportType::TransferReportPressures(CDataArchive& archive) {
  archive.Transfer(m_reportPressures);
  // The rebuilding below is needed only after a load. It is skipped for an empty table, and also
  // when the first point already has an absolute pressure, which is taken as the sign that all of
  // them do.
  if (!archive.IsLoading()) return;
  // The absolute pressures (column 3) are not stored: they come back from the entered ones.
  if (m_reportPressures.Points().empty() || m_reportPressures.GetPoint(0).GetValue(kAbsoluteColumn) != 0.0) return;
  // PointAt returning null past the last point is what ends this loop.
  for (uint32_t i = 0; CPressureData* point = m_reportPressures.PointAt(i); ++i)
    point->SetValue(kAbsoluteColumn, point->GetValue(0));
}

// Stores and loads in one sequence, so the order of the transfers is the file format. Storing
// always writes the current layout; a load with a lower version goes to ReadOlder. Any change to
// the sequence needs a new version number and a branch there for the present layout.
void CLangmuirReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (!archive.IsStoring() && version < kCurrentVersion) {
    ReadOlder(archive, version);
    return;
  }
  // The flag goes through a local because the plot gives it out by value. After a failed read the
  // plot keeps the flag it had.
  const auto flag = [&archive](CPlotData& plot, int index) {
    uint16_t value = plot.GetFlag(index);
    archive.Transfer(value);
    if (archive.IsLoadingAndGood()) plot.SetFlag(index, value);
  };
  flag(m_transformPlot, kPlotAutoX);
  flag(m_transformPlot, kPlotAutoY);
  flag(m_transformPlot, kPlotOverlay);
  // The overlay flag comes first for the isotherm plot but last for the transform plot. Stored
  // records depend on this difference.
  flag(m_isothermPlot, kPlotOverlay);
  flag(m_isothermPlot, kPlotAutoX);
  flag(m_isothermPlot, kPlotAutoY);
  archive.Transfer(m_showTable);
  archive.Transfer(m_showTransform);
  archive.Transfer(m_showIsotherm);
  // Two bytes are written as 0 and dropped on reading. They must stay, or everything after them
  // would shift.
  uint16_t reserved = 0;
  archive.Transfer(reserved);
  TransferPlots(archive, true);
  TransferReportPressures(archive);
  archive.Transfer(GetPressureRange());
  double from = m_fitFrom.GetValue();
  double to = m_fitTo.GetValue();
  archive.Transfer(from);
  archive.Transfer(to);
  archive.Transfer(m_useReportPressures);
  if (archive.IsLoading()) {
    // The bounds are read into locals and applied only when the archive is still good, so a broken
    // record leaves the earlier bounds in place.
    if (archive.IsGood()) SetFitPressureRange(from, to);
    GetPressureRange().SetRelative(0);
  }
}

// Reads the layouts before the current version. Report pressures exist from version 2, isotherm
// options from 4, and the pressure range and the report-pressure switch from 5. The fit bounds are
// a whole range object in version 5 and two doubles in version 6. What a version lacks gets a
// fixed value.
void CLangmuirReportType::ReadOlder(CDataArchive& archive, uint8_t v) {
  // The legacy header comes before the members, so nothing can be read until it is skipped.
  // Failure marks the archive as failed and leaves the options untouched.
  if (!SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  const auto flag = [&archive](CPlotData& plot, int index) {
    uint16_t value = plot.GetFlag(index);
    archive.Transfer(value);
    if (archive.IsLoadingAndGood()) plot.SetFlag(index, value);
  };
  flag(m_transformPlot, kPlotAutoX);
  flag(m_transformPlot, kPlotAutoY);
  flag(m_transformPlot, kPlotOverlay);
  if (v >= 4) {
    flag(m_isothermPlot, kPlotOverlay);
    flag(m_isothermPlot, kPlotAutoX);
    flag(m_isothermPlot, kPlotAutoY);
    archive.Transfer(m_showTable);
    archive.Transfer(m_showTransform);
    archive.Transfer(m_showIsotherm);
    uint16_t reserved = 0;
    archive.Transfer(reserved);
    TransferPlots(archive, true);
  } else {
    m_isothermPlot.SetFlag(kPlotOverlay, 0);
    m_isothermPlot.SetFlag(kPlotAutoX, 1);
    m_isothermPlot.SetFlag(kPlotAutoY, 1);
    archive.Transfer(m_showTable);
    archive.Transfer(m_showTransform);
    // This word has no use in the options, but it has to be read to reach the ranges behind it.
    uint16_t dropped = 0;
    archive.Transfer(dropped);
    m_showIsotherm = 0;
    // The ranges are read only to move past them, since the defaults set next replace them.
    // Without this read the report pressures would start at the wrong place.
    TransferPlots(archive, false);
    // The oldest records' plot options are not kept.
    m_transformPlot.SetDefaults();
    m_isothermPlot.SetDefaults();
  }
  if (v >= 2 && archive.IsGood()) TransferReportPressures(archive);
  if (v >= 5) {
    archive.Transfer(GetPressureRange());
    GetPressureRange().SetRelative(0);
  } else {
    // Versions 1 to 4 hold no pressure range, so a fixed 10 to 500 is used.
    GetPressureRange().Set(10.0, 500.0, 0);
  }
  if (v <= 4) {
    SetFitPressureRange(0.0, 1000.0);
  } else if (v == 5) {
    CPressureRange fit;
    archive.Transfer(fit);
    if (archive.IsLoadingAndGood()) SetFitPressureRange(fit.GetStart(), fit.GetEnd());
  } else {
    double from = 0.0;
    double to = 0.0;
    archive.Transfer(from);
    archive.Transfer(to);
    if (archive.IsLoadingAndGood()) SetFitPressureRange(from, to);
  }
  // This switch is the last member, after the fit bounds in both layouts that have it.
  if (v >= 5) archive.Transfer(m_useReportPressures);
}

// Legacy converter.

COldLangmuirReportConverter::COldLangmuirReportConverter(CLangmuirReportType& type) : m_type(type) {
  // The conversion methods below set only the table switch and the transform plot. The isotherm
  // plot and the fit bounds therefore get their values here, with the same 0 to 1000 fit range
  // that ReadOlder gives to versions up to 4.
  type.SetShowIsothermPlot(0);
  CPlotData& plot = type.GetIsothermPlotOptions();
  plot.SetFlag(kPlotAutoX, 1);
  plot.SetFlag(kPlotAutoY, 1);
  plot.SetFlag(kPlotOverlay, 0);
  plot.SetPoint(kPlotMinimum, SPlotPoint{0.0, 0.0});
  plot.SetPoint(kPlotMaximum, SPlotPoint{1000.0, 1000.0});
  type.SetFitPressureRange(0.0, 1000.0);
}

void COldLangmuirReportConverter::ConvertKvxRecord(const CStr&, const CRecordBlock& record) {
  // A record too short for the two bytes at 8468 is left unread and the options stay as they are.
  // In a longer one the word decides only about the transform plot; the table is always turned on.
  if (!record.Holds(8468, 2)) return;
  m_type.SetShowTable(1);
  m_type.SetShowTransformPlot(record.U16(8468) != 0 ? 1 : 0);
  CPlotData& plot = m_type.GetTransformPlotOptions();
  plot.SetFlag(kPlotAutoX, 1);
  plot.SetFlag(kPlotAutoY, 1);
  plot.SetFlag(kPlotOverlay, 0);
}

void COldLangmuirReportConverter::ConvertExtendedRecord(const CStr&, const CRecordBlock& record, const CStr&) {
  // The 19 bytes from offset 90 run to 108, which is the last byte read below.
  if (!record.Holds(90, 19)) return;
  m_type.SetShowTable(record.U8(88) != 0 ? 1 : 0);
  m_type.SetShowTransformPlot(record.U8(90) != 0 ? 1 : 0);
  CPlotData& plot = m_type.GetTransformPlotOptions();
  // Value 0 turns on both curves, 2 only curve 0 and 1 only curve 1. Any other value turns both
  // off.
  const uint8_t branch = record.U8(108);
  plot.SetFlag(kPlotCurve0, branch == 0 || branch == 2 ? 1 : 0);
  plot.SetFlag(kPlotCurve1, branch == 0 || branch == 1 ? 1 : 0);
  ApplyOldAxes(plot, record.F32(92), record.F32(96), record.F32(100), record.F32(104));
}

void COldLangmuirReportConverter::ConvertBasicRecord(const CStr&, const CRecordBlock& record, const CStr&) {
  // The 16 bytes from offset 72 are the four axis floats; the last starts at 84 and ends at 87.
  // The two switches lie just before them.
  if (!record.Holds(72, 16)) return;
  m_type.SetShowTable(record.U8(70) != 0 ? 1 : 0);
  m_type.SetShowTransformPlot(record.U8(71) != 0 ? 1 : 0);
  CPlotData& plot = m_type.GetTransformPlotOptions();
  ApplyOldAxes(plot, record.F32(72), record.F32(76), record.F32(80), record.F32(84));
  plot.SetFlag(kPlotOverlay, 0);
}

void CLangmuirReportType::CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const {
  // The converter keeps a reference and writes the options of this object, although the method is
  // const. The object must not be a true constant and has to outlive the converter.
  converter = std::make_unique<COldLangmuirReportConverter>(const_cast<CLangmuirReportType&>(*this));
}

// Options table.

CReportDataItemBase* CLangmuirReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                         CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetReportTitle()), 75, 775);
  // Both plots use the same five labels, so the rows are told apart by the switch row above them.
  // They are added only when that plot is shown.
  const auto plotRows = [&](const CPlotData& plot) {
    AddPlotOptionRows(*table, plot, {7068, 7066, 7080, 7067, 7081}, DPressureRel::Definition(),
                      DPressureRel::Definition());
  };

  table->AddYesNoRow(7062, m_showTable != 0);
  table->AddYesNoRow(7063, m_showTransform != 0);
  if (m_showTransform != 0) plotRows(m_transformPlot);
  table->AddBlankRow();
  table->AddYesNoRow(7064, m_showIsotherm != 0);
  if (m_showIsotherm != 0) plotRows(m_isothermPlot);
  table->AddBlankRow();
  table->AddRangeRowById(7105, m_fitFrom, m_fitTo);
  table->AddBlankRow();
  return table->PlaceAfter(after);
}

// Descriptions.

bool RegisterLangmuirReportDescription() {
  using NMeta::MakeMemberAccessor;
  using T = CLangmuirReportType;
  const auto text = TextOf;
  const auto paren = TextParen;
  const auto flag = [](const auto& getter, TextFunction label) {
    return DescribeSwitchMember<T>(getter, std::move(label));
  };
  const auto plot = [](bool isotherm, TextFunction label) {
    // The choice of plot is captured by value because the accessor outlives this call. It returns
    // a pointer to the member, so the nested description reads the plot in place without a copy.
    return MakeMemberAccessor<T>(
        [isotherm](const T& t) { return isotherm ? &t.GetIsothermPlotOptions() : &t.GetTransformPlotOptions(); },
        NMeta::ThroughPointer<const CPlotData*>(NMeta::DescribeNestedRecord<CPlotData>(0, std::move(label))));
  };
  // A static local is initialised once, so repeated calls do not register the type again and
  // return the first result.
  static const bool kRegistered = NMeta::RegisterType<T>(
      text(3404), {plot(false, paren(3569, 3568)), flag([](const T& t) { return t.GetShowTable(); }, text(3567)),
                   flag([](const T& t) { return t.GetShowTransformPlot(); }, text(3568)),
                   flag([](const T& t) { return t.GetShowIsothermPlot(); }, text(3580)), plot(true, paren(3569, 3523)),
                   MakeMemberAccessor<T>([](const T& t) { return &t.GetReportPressures(); },
                                         NMeta::ThroughPointer<const CPressureTableBase*>(
                                             NMeta::DescribeNestedRecord<CPressureTableBase>(0, paren(3576, 3466)))),
                   MakeMemberAccessor<T>([](const T& t) { return &t.GetPressureRange(); },
                                         NMeta::ThroughPointer<const CPressureRange*>(
                                             NMeta::DescribeNestedRecord<CPressureRange>(0, paren(3514, 3566)))),
                   MakeMemberAccessor<T>([](const T& t) { return t.GetFitPressureFrom().GetValue(); },
                                         NMeta::DescribeDoubleMember(0, paren(8769, 3549))),
                   MakeMemberAccessor<T>([](const T& t) { return t.GetFitPressureTo().GetValue(); },
                                         NMeta::DescribeDoubleMember(0, paren(8769, 3550))),
                   flag([](const T& t) { return t.GetUseReportPressures(); }, text(3576))});
  return kRegistered;
}

void InstallLangmuirReportType() {
  // The factory makes the type from a file spec, so each new object starts with the constructor's
  // defaults. The description is registered separately, after it.
  InstallReportTypeFactory(CLangmuirReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CLangmuirReportType>(spec, hubMode);
  });
  RegisterLangmuirReportDescription();
}
