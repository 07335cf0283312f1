// The f-plot parts: the tabular part (the reference file and the point table) and the f-plot
// with one curve per data set, each overlay against its own sample's reference.
#include <cmath>

#include "foundation/text/Format.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/fplot/FPlotReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/RunNotes.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "sample/document/GasAdsSample.h"

namespace {

// Looks up a text by id; the titles and labels below come through here, so each number passed in
// has to be the id of an existing text.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// True when the reference quantity shows as a number other than 0.
bool HasReference(double quantity) {
  // Both values go through the same display format, so a quantity too small to show counts as no
  // reference, just like an exact 0. If the format showed two decimals, 0.001 would read the same
  // as 0 and give false.
  const CTypedNumberDefBase& definition = DVolumeAds::Definition();
  return definition.FormatDoubleText(quantity) != definition.FormatDoubleText(0.0);
}

}  // namespace

// Places the reference file block after the anchor, then the point table after that block, and
// returns the table so that the caller can anchor what follows to it. The points come from data
// set 0 alone; overlays do not appear here.
CReportDataItemBase* CFPlotReportType::EmitTabularPart(CReportPageData& page, CReportDataItemBase* anchor) {
  CReportLabelValueTable file(&page, SUnitAwareText(Text(7323)), 75, 775);
  file.AddTextRowById(7348, m_referenceFile.GetFullPath());
  CReportDataItemBase* last = file.PlaceAfter(anchor);

  const SFPlotResult& r = GetResult(0);
  CReportTableData* data = AddPointTable(page, SUnitAwareText(CStr(u" ")), last);
  auto pressures = CDataSetColumn::Create();
  auto quantities = CDataSetColumn::Create();
  auto references = CDataSetColumn::Create();
  auto ratios = CDataSetColumn::Create();
  // Entry k of both vectors belongs to the same pressure because CalculateDataSet appends to them
  // in step. An empty result leaves the four columns without rows.
  for (size_t k = 0; k < r.isotherm.size() && k < r.reference.size(); ++k) {
    const double q = r.isotherm[k].GetY();
    const double ref = r.reference[k].GetY();
    pressures->AppendNumber(r.isotherm[k].GetX());
    quantities->AppendNumber(q);
    references->AppendNumber(ref);
    // A quantity of 30 against a reference of 40 gives 0.75. Without a usable reference a NaN
    // still takes up the row; leaving it out would move the later ratios up beside the wrong
    // pressures.
    ratios->AppendNumber(HasReference(ref) ? q / ref : std::nan(""));
  }
  AddNumberColumn(*data, UnitTitle(7330, DPressureRel(0)), DPressureRel::Definition(), pressures);
  AddNumberColumn(*data, UnitTitle(7331, DVolumeAds(0)), DVolumeAds::Definition(), quantities);
  AddNumberColumn(*data, UnitTitle(7340, DVolumeAds(0)), DVolumeAds::Definition(), references);
  AddNumberColumn(*data, SUnitAwareText(Text(7341)), DGeneric4::Definition(), ratios);
  return data;
}

// Takes the result as a parameter instead of reading it by index, so that EmitPlotPart can also
// draw an overlay it has just calculated into a local. The index only selects the name, colour and
// marker.
SReportCurve* CFPlotReportType::AddDataSetCurve(CReportGraphData& graph, size_t index,
                                                const SFPlotResult& result) const {
  auto xs = CDataSetColumn::Create();
  auto ys = CDataSetColumn::Create();
  for (size_t k = 0; k < result.isotherm.size() && k < result.reference.size(); ++k) {
    const double ref = result.reference[k].GetY();
    // Only an exact 0 is skipped, to avoid dividing by it; a tiny reference that HasReference
    // rejects for the table is still plotted. The test stands before both appends so that xs and
    // ys stay paired.
    if (ref == 0.0) continue;
    xs->AppendNumber(result.isotherm[k].GetX());
    ys->AppendNumber(result.isotherm[k].GetY() / ref);
  }
  // A numbered default name; EmitPlotPart replaces it through the returned curve.
  const CStr name = FormatId(7349, static_cast<uint16_t>(index));
  SReportCurve* curve = graph.AddCurveWithData(SUnitAwareText(name), xs, 1, ys, 2);
  curve->SetDrawStyle(3);
  // Colour and marker follow the data set's index, not the number of curves drawn. If overlay 1 is
  // skipped, overlay 2 still gets the look of index 2.
  curve->SetLineColor(GetCurveColor(static_cast<int>(index)));
  curve->SetPenStyle(0);
  curve->SetMarkerShape(GetCurveMarker(static_cast<int>(index)), 0);
  curve->Show();
  return curve;
}

// Joins the data set's title, the label that also heads the file row of the table, and the
// reference's file name, so that curves with different references can be told apart.
CStr CFPlotReportType::CurveName(const GAD& set, const CFileSpec& referenceFile) const {
  return FormatStr(CStr(u"%1% : %2%  = %3%"), set.GetTitle(), Text(7348), referenceFile.GetFileName());
}

CReportDataItemBase* CFPlotReportType::EmitPlotPart(CReportPageData& page, const GADList& list,
                                                    CReportDataItemBase* anchor) {
  CReportGraphData* graph = AddPlotGraph(page, anchor, UnitTitle(7325, DPressureRel(0)), SUnitAwareText(Text(7326)));
  // Data set 0 uses the stored result and this report's own reference file. The list must hold at
  // least one data set, since its first entry is dereferenced without a check.
  AddDataSetCurve(*graph, 0, GetResult(0))->SetName(SUnitAwareText(CurveName(*list.GetAt(0), m_referenceFile)));
  if (GetPlotOptions().GetFlag(kPlotOverlay) == 0) return graph;
  // Caps the overlays at kMaxDataSets. The loop starts at 1 because data set 0 is already drawn,
  // so a list of one adds nothing.
  const uint32_t sets = std::min<uint32_t>(list.GetCount(), kMaxDataSets);
  for (uint32_t i = 1; i < sets; ++i) {
    const GAD& set = *list.GetAt(i);
    // The overlay's own sample file, opened for its own f-plot reference.
    // The data set names only the file's name; its sample knows the whole path.
    const CFileSpec path = set.GetSample() ? set.GetSample()->GetFileName() : CFileSpec(set.GetSampleFileName());
    // The opened sample owns everything the pointers below lead to, including the reference
    // points, so it has to live until the end of this pass. Each failed step yields null and
    // carries through to the test of own.
    std::unique_ptr<CCoordSubset> opened = NewGasAdsSample(path, kHVIReading);
    auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
    auto* options = sample ? dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions()) : nullptr;
    CReportListBase* types = options ? options->GetReportList() : nullptr;
    const auto* own = types ? dynamic_cast<const CFPlotReportType*>(types->FindTypeById(kReportTypeId)) : nullptr;
    // An overlay without a gas adsorption sample or f-plot options of its own gets no curve, and
    // the loop goes on with the next one.
    if (!own) continue;
    SFPlotResult result;
    // The reference points are the overlay's, but the pressure range and the check for a chosen
    // reference file are those of this report. An error return leaves the result empty, so the
    // curve then has no points.
    CalculateDataSet(set, own->GetReferencePoints(), result);
    AddDataSetCurve(*graph, i, result)->SetName(SUnitAwareText(CurveName(set, own->GetReferenceFile())));
  }
  return graph;
}
