// The tabular part of the isotherm report: the sample's used points with the measured Po readings
// interleaved by minute.
#include <cmath>
#include <limits>

#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

// Marks a cell that has no number. NaN carries through arithmetic, so a weight percent worked out
// from a missing quantity is missing as well, without a test of its own.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
constexpr double kStpMolarVolume = 22414.0;

// Plain minutes padded with zeros to four digits, so 5 reads 0005; unlike the elapsed time, not
// split into hours.
CStr IntervalText(uint32_t minutes) { return FormatStr(CStr(u"%1$04d"), minutes); }

// The columns grow in step: AddRow appends one cell to each, so a row index means the same row in
// all of them. They are filled whether or not the table later shows them, which keeps the options
// out of the row loop.
struct SColumns {
  std::shared_ptr<CDataSetColumn> relative = CDataSetColumn::Create();
  std::shared_ptr<CDataSetColumn> absolute = CDataSetColumn::Create();
  std::shared_ptr<CDataSetColumn> quantity = CDataSetColumn::Create();
  std::shared_ptr<CDataSetColumn> weight = CDataSetColumn::Create();
  std::shared_ptr<CDataSetColumn> time = CDataSetColumn::Create();
  std::shared_ptr<CDataSetColumn> interval = CDataSetColumn::Create();
  std::shared_ptr<CDataSetColumn> po = CDataSetColumn::Create();

  void AddRow(double p, double pAbs, double q, double w, const CStr& t, const CStr& i, double poValue) {
    relative->AppendNumber(p);
    absolute->AppendNumber(pAbs);
    quantity->AppendNumber(q);
    weight->AppendNumber(w);
    time->AppendText(t);
    interval->AppendText(i);
    po->AppendNumber(poValue);
  }
};

}  // namespace

// Hours are not wrapped at a day: 1505 minutes give 25:05. Minute 0 gives an empty text, so a row
// without a recorded time has a blank cell.
CStr FormatElapsedMinutes(uint32_t minutes) {
  if (minutes == 0) return CStr();
  return FormatStr(CStr(u"%1$02d:%2$02d"), minutes / 60, minutes % 60);
}

// Builds the rows from the first data set of the list alone, then picks the columns to show.
// Without that set the table is returned with its title and no columns.
CReportDataItemBase* CIsothermReportType::EmitTablePart(CReportPageData& page, const GADList& list,
                                                        CReportDataItemBase* after) {
  CReportDataItemBase* anchor = AddValidationWarning(list, page, after);
  CReportTableData* table = page.AddTableItem();
  table->SetTitle(CStr::CStrFromId(5489));
  table->SetRect(SItemRect{75, 0, 775, 0}, false);
  if (anchor)
    table->AnchorTo(anchor, 6);
  else
    table->ResetPlacement();
  table->ShowHeadings(true);
  const GAD* set = list.GetAt(0);
  if (!set) return table;

  double factor = 0.0;
  // A data set without a factor shows no quantities: its cells stay empty rather than 0.
  const bool hasFactor = GetQuantityFactor(list, 0, factor);
  const double molarMass = GetAdsorbateMolarMass(list, 0);
  CGasAdsSample* sample = set->GetSample();
  const CAdsorptiveDataSubset* adsorptive =
      sample && sample->GetCollectedData() ? sample->GetCollectedData()->GetAdsorptive() : nullptr;
  const bool supercritical = adsorptive && adsorptive->IsNonCondensable();
  // A missing sample or info gives 0, the same value that counts as collected in the column
  // choices below.
  const uint16_t sampleKind = sample && sample->GetGasAdsSmpInfo() ? sample->GetGasAdsSmpInfo()->GetDataType() : 0;
  // The Po readings of the table the Po option reads.
  std::vector<CPoPoint> readings;
  if (sample && sample->GetCollectedData())
    if (const CPoTable* poTable = sample->GetCollectedData()->GetPoAndT().GetSelectedPoTable())
      readings.assign(poTable->begin(), poTable->end());

  const std::vector<CPressureData>& points = set->HasSeries() ? set->GetWholePointList() : set->GetMainPoints();
  // A negative bit means there is no flag to test, and then no point is left out.
  const int bit = set->FindBit(kReportTypeId);
  SColumns columns;
  size_t j = 0;
  uint32_t previous = 0;
  for (const CPressureData& point : points) {
    // A skipped point leaves both the reading index and the previous minute alone, so the next
    // row's interval counts from the last row written.
    if (bit >= 0 && point.IsFlagSet(bit)) continue;
    const uint32_t t = point.GetMinutes();
    // Merges two lists that must both ascend in time. With points at 10 and 30 and readings at 5,
    // 10, 20 and 40, the rows are 5, 10, 20 and 30: 5 and 20 carry Po alone, 10 carries both, and
    // 40 has no later point to bring it in. For kind 1 the break is not taken, so all readings
    // come before the first point.
    for (; j < readings.size(); ++j) {
      const uint32_t r = readings[j].GetMinutes();
      if (r >= t && sampleKind != 1) break;
      columns.AddRow(kNoValue, kNoValue, kNoValue, kNoValue, FormatElapsedMinutes(r),
                     previous != 0 ? IntervalText(r - previous) : CStr(), readings[j].GetPo());
      previous = r;
    }
    const double quantity = hasFactor ? point.GetValue(kQuantityColumn) * factor : kNoValue;
    double po = kNoValue;
    // A reading of the same minute shares the point's row. Stepping past it keeps it from coming
    // again as a row of its own.
    if (j < readings.size() && readings[j].GetMinutes() == t) {
      po = readings[j].GetPo();
      ++j;
    }
    // Dividing by the molar volume gives moles and the molar mass gives grams: 224.14 at a molar
    // mass of 28 is 0.01 mol, 0.28 g, so 28 percent. The interval is held at 0 when the previous
    // row is later than the point, as after kind 1's readings, because the unsigned difference
    // would wrap.
    columns.AddRow(point.GetValue(kRelativeColumn), point.GetValue(kAbsoluteColumn), quantity,
                   quantity / kStpMolarVolume * molarMass * 100.0, FormatElapsedMinutes(t),
                   IntervalText(t >= previous ? t - previous : 0), po);
    previous = t;
  }

  // Internal values shown in the quantity's current display unit, the heading naming it, so that an
  // open report follows a change of units.
  const auto addNumbers = [&](uint32_t headingId, const auto& quantity, const CStr& b,
                              const std::shared_ptr<CDataSetColumn>& data) {
    auto info = table->AddColumn(UnitTitle(headingId, quantity, b), data);
    info->SetDisplayDefinition(quantity.GetDefinition());
  };
  // A non-condensable adsorptive has neither the relative pressure nor, further down, the Po
  // column. An unknown adsorptive counts as condensable.
  if (!supercritical) addNumbers(5490, DPressureRel(0), CStr(), columns.relative);
  const bool collected = sampleKind == 0;
  const CPressureTable* pressureTable =
      sample && sample->GetCollectedData() ? &sample->GetCollectedData()->GetPressureTable().GetPointTable() : nullptr;
  if (collected || (pressureTable && pressureTable->IsFlagSet()))
    addNumbers(7610, DPressureAbs(0), CStr(), columns.absolute);
  addNumbers(7611, DVolumeAds(0), m_quantityBasis != kAsMeasured ? CStr(u"/(m\u00b2/g)") : CStr(), columns.quantity);
  if (collected && m_tableColumns[kWeightPercentColumn] != 0) {
    auto info =
        table->AddColumn(SUnitAwareText(FormatId(8126, DAdsorbateMolWeight(molarMass).FormatValue())), columns.weight);
    info->ResetUnits(3);
  }
  if (collected && m_tableColumns[kTimeColumn] != 0)
    table->AddColumn(SUnitAwareText(CStr::CStrFromId(7612)), columns.time);
  if (collected && m_tableColumns[kIntervalColumn] != 0)
    table->AddColumn(SUnitAwareText(CStr::CStrFromId(7613)), columns.interval);
  if (!supercritical) addNumbers(7614, DPressureAbs(0), CStr(), columns.po);
  return table;
}
