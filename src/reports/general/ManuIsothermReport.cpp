/*
 * Draws measured isotherms against built-in reference curves, on as many as four graphs.
 * DoInitReport has to run first: it chooses the reference curves by the first data set's sample
 * and copies the measured points. GetPartCount, GetPartName and EmitPart then share one numbering,
 * in which an error part, if there is one, comes first and the graphs with a set show flag follow
 * in order. EmitPart draws from the copied points but takes file names from the list, so it needs
 * the list that DoInitReport was given.
 */
#include "reports/general/ManuIsothermReport.h"

#include <algorithm>
#include <limits>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/general/FlagReportType.h"
#include "reports/general/ManuIsothermEditor.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/document/GasAdsSample.h"
#include "ui/dialogs/DialogFont.h"

namespace {

using TPoints = std::initializer_list<std::pair<double, double>>;

constexpr int kCompactNameLength = 54;
// Desorption points are drawn at this value minus their relative pressure, to the right of the
// adsorption branch: 0.3 lands at 1.700001. This is why the reference curves of graph 0 run from 0
// to 2.
constexpr double kBranchMirror = 2.000001;
constexpr double kGraph1Shift = 0.05;
constexpr double kStandardPressure = 760.0;
// Colours are in the platform's order of blue, green, red from the high byte down, so 0x0000FF is
// red.
constexpr platform::win::ColorRef kTeal = 0x808000;
constexpr platform::win::ColorRef kRed = 0x0000FF;
constexpr std::array<platform::win::ColorRef, 16> kDataSetColors = {
    0x0000FF, 0x00DC00, 0xFF0000, 0x808000, 0x800080, 0x008080, 0x000000, 0x808080,
    0xFFFF00, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x808000, 0x800080, 0x008000, 0x820000};

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

CStr CompactName(const GAD& set) {
  return set.GetSample() ? set.GetSample()->GetFileName().GetCompactPath(kCompactNameLength) : CStr();
}

double ToDisplayRelative(double v) { return DPressureRel::Definition().units.ToDisplay(v); }
double ToDisplayQuantity(double v) { return DVolumeAds::Definition().units.ToDisplay(v); }
double ClampQuantity(double v) {
  const auto& def = DVolumeAds::Definition();
  return std::clamp(v, def.minimum, def.maximum);
}

// Graph 1 of every capability set: the band of the scaled quantity around 1.
void FillGraph1(SManufactIsoGraph& graph, double y0, double y1, double below, double above) {
  graph.SetRanges(0.4, 1.6, y0, y1);
  graph.AddReferenceCurve({{0.5, below}, {1.5, below}});
  graph.AddReferenceCurve({{1.5, above}, {0.5, above}});
  // Only the second line gets this name. The first stays unnamed and EmitPart labels it by its
  // position, as "Overlay 1".
  graph.SetLastName(Text(6493));
}

// Graph 0 as a pair of curves named 6450 and 6451.
void FillGraph0Pair(SManufactIsoGraph& graph, double y, TPoints lower, TPoints upper) {
  // The vertical range is symmetric, so y is half the height of the graph.
  graph.SetRanges(0.0, 2.1, -y, y);
  graph.AddReferenceCurve(lower);
  graph.SetLastName(Text(6450));
  graph.AddReferenceCurve(upper);
  graph.SetLastName(Text(6451));
}

}  // namespace

// Graph definition.

bool SManufactIsoGraph::AddReferenceCurve(std::initializer_list<std::pair<double, double>> points) {
  // A full graph or an empty point list leaves the graph unchanged and answers false.
  if (curveCount >= kMaxCurves || points.size() == 0) return false;
  SManufactIsoCurve& curve = curves[curveCount];
  // The slot may hold a curve of an earlier run, since SetUpReferenceCurves resets only the
  // counts. Without this reset an old colour or name would carry over to the new curve.
  curve = SManufactIsoCurve();
  for (const auto& point : points) {
    // The largest double as x ends the list early, except in the first place, where it is taken as
    // a point.
    if (curve.count > 0 && point.first == std::numeric_limits<double>::max()) break;
    if (curve.count >= SManufactIsoCurve::kMaxPoints) break;
    curve.points[curve.count++] = point;
  }
  ++curveCount;
  return true;
}

// Applies to the curve added last, so it has to follow that curve's AddReferenceCurve; before the
// first curve it does nothing.
void SManufactIsoGraph::SetLastColor(platform::win::ColorRef color) {
  if (curveCount > 0) curves[curveCount - 1u].color = color;
}

void SManufactIsoGraph::SetLastName(const CStr& name) {
  if (curveCount > 0) curves[curveCount - 1u].name = name;
}

void SManufactIsoGraph::SetRanges(double x0, double x1, double y0, double y1) {
  xMinimum = x0;
  xMaximum = x1;
  yMinimum = y0;
  yMaximum = y1;
}

// Both tables get one entry per main point, with relative pressure in tableA and absolute pressure
// in tableB. Equal indexes therefore mean the same point, which MeasuredY relies on.
SManufactIsoDataSet::SManufactIsoDataSet(const GAD& set) : adsorptionCount(set.GetAdsorptionCount()) {
  for (const CPressureData& point : set.GetMainPoints()) {
    tableA.emplace_back(point.GetValue(kRelativeColumn), point.GetValue(kQuantityColumn));
    tableB.emplace_back(point.GetValue(kAbsoluteColumn), point.GetValue(kQuantityColumn));
  }
  hasPoints = tableA.empty() ? 0 : 1;
}

// Type.

CStr CManuIsothermReport::GraphLabel(int32_t value) {
  // Graph numbers start at 0 but are shown from 1, so value 2 ends in "(3)".
  if (value < 0 || value >= kGraphCount) return Text(3433);
  return Text(3465).Concat(CStr(u" (")).Concat(CStr::FromUtf8(std::to_string(value + 1))).Concat(CStr(u")"));
}

// A negative index takes the first colour, and index 17 takes entry 1.
platform::win::ColorRef CManuIsothermReport::DataSetColor(int j) {
  // Data sets past the table repeat it.
  return kDataSetColors[static_cast<size_t>(j < 0 ? 0 : j) % kDataSetColors.size()];
}

CManuIsothermReport::CManuIsothermReport(CCoordSubset* owner) : CReportType(owner, kServiceModeKey) {
  InitGraphs();
  CManuIsothermReport::SetDefaults();
}

CManuIsothermReport::CManuIsothermReport(const CFileSpec& path, int hubMode)
    : CReportType(path, hubMode, kServiceModeKey) {
  InitGraphs();
  CManuIsothermReport::SetDefaults();
}

CManuIsothermReport::~CManuIsothermReport() = default;

// Sets what stays the same from run to run; the curves come later from SetUpReferenceCurves. The
// subtitle of graph 1 is a format text that EmitPart fills with the current scale factor, and the
// scaled mark makes EmitPart multiply that graph's range and reference curves by it.
void CManuIsothermReport::InitGraphs() {
  static constexpr uint32_t kTitles[kGraphCount] = {6482, 6485, 6483, 6484};
  for (int g = 0; g < kGraphCount; ++g) {
    SManufactIsoGraph& graph = m_graphs[static_cast<size_t>(g)];
    graph = SManufactIsoGraph();
    graph.titleId = kTitles[g];
  }
  m_graphs[1].subtitle = Text(6496);
  m_graphs[1].scaled = 1;
}

void CManuIsothermReport::SetDefaults() {
  // By default only the third graph is shown, so a new report has one part.
  m_show = {0, 0, 1, 0};
  m_overlay = 1;
  m_scale = 400.0;
}

void CManuIsothermReport::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsLoading() && version < kCurrentVersion && !SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  // The same calls load and store, so their order is the record's layout: the show flags, the
  // overlay flag, then the scale factor.
  for (uint16_t& flag : m_show) archive.Transfer(flag);
  archive.Transfer(m_overlay);
  archive.Transfer(m_scale);
}

CStr CManuIsothermReport::GetDisplayName() const { return Text(6495); }

void CManuIsothermReport::GetTypeName(CStr& name) const { name = Text(6481); }

const SManufactIsoDataSet* CManuIsothermReport::GetDataSet(int i) const {
  // The answer is null for an index outside the array and for a slot that no run has filled.
  return i >= 0 && i < kMaxDataSets ? m_dataSets[static_cast<size_t>(i)].get() : nullptr;
}

void CManuIsothermReport::SetUpReferenceCurves(const CGasAdsSample* sample) {
  SManufactIsoGraph& g0 = m_graphs[0];
  SManufactIsoGraph& g1 = m_graphs[1];
  SManufactIsoGraph& g3 = m_graphs[3];
  // Only the counts go back to 0. Graph 2 is not touched, as it gets no reference curves here.
  g0.curveCount = 0;
  g1.curveCount = 0;
  g3.curveCount = 0;
  uint32_t found = 0;
  // The order of this list is the priority: a sample with both 1055 and 1057 gets the curves of
  // 1057. With no sample, or none of these capabilities, graphs 0 and 1 have no reference curves.
  for (uint32_t capability : {1057u, 1056u, 1055u, 1054u, 1058u}) {
    if (sample && sample->GetSharedState().HasCapability(capability) != 0) {
      found = capability;
      break;
    }
  }
  switch (found) {
    case 1057:
      // Three bands lie one inside the other, with edges at 0.026, 0.073 and 0.167 on both sides
      // of 0 at x = 1. SetLastName follows the upper edge of each, so the lower edges get their
      // position as name: "Overlay 1", "Overlay 3" and "Overlay 5".
      g0.SetRanges(0.0, 2.1, -0.075, 0.075);
      g0.AddReferenceCurve({{0, -0.006}, {1, -0.026}, {2, -0.006}});
      g0.SetLastColor(kTeal);
      g0.AddReferenceCurve({{0, 0.006}, {1, 0.026}, {2, 0.006}});
      g0.SetLastColor(kTeal);
      g0.SetLastName(Text(6497));
      g0.AddReferenceCurve({{0, -0.017}, {1, -0.073}, {2, -0.017}});
      g0.AddReferenceCurve({{0, 0.017}, {1, 0.073}, {2, 0.017}});
      g0.SetLastName(Text(6498));
      g0.AddReferenceCurve({{0, -0.039}, {1, -0.167}, {2, -0.039}});
      g0.SetLastColor(kRed);
      g0.AddReferenceCurve({{0, 0.039}, {1, 0.167}, {2, 0.039}});
      g0.SetLastColor(kRed);
      g0.SetLastName(Text(6499));
      FillGraph1(g1, 0.99, 1.01, 0.995, 1.005);
      break;
    case 1056:
      FillGraph0Pair(g0, 0.55, {{0, -0.15}, {1, -0.5}, {2, -0.15}}, {{0, 0.15}, {1, 0.5}, {2, 0.15}});
      FillGraph1(g1, 0.99, 1.01, 0.995, 1.005);
      break;
    case 1055:
      FillGraph0Pair(g0, 0.028, {{0, -0.006}, {1, -0.026}, {2, -0.006}}, {{0, 0.006}, {1, 0.026}, {2, 0.006}});
      FillGraph1(g1, 0.98, 1.02, 0.99, 1.01);
      break;
    case 1054:
    case 1058:
      FillGraph0Pair(g0, 0.35, {{0, -0.05}, {1, -0.3}, {2, -0.15}}, {{0, 0.05}, {1, 0.3}, {2, 0.15}});
      FillGraph1(g1, 0.99, 1.01, 0.995, 1.005);
      break;
    default: break;
  }
  // Graph 3 does not depend on the capability and is filled even without a sample.
  g3.SetRanges(0.0, 0.35, -0.0015, 0.004);
  g3.AddReferenceCurve({{0.06, -0.0005}, {0.12, -0.0006}, {0.18, -0.0007}, {0.24, -0.001}, {0.3, -0.0012}});
  g3.SetLastName(Text(6450));
  g3.AddReferenceCurve({{0.06, 0.0022}, {0.12, 0.0027}, {0.18, 0.0031}, {0.24, 0.0035}, {0.3, 0.0039}});
  g3.SetLastName(Text(6451));
}

bool CManuIsothermReport::DoInitReport(const GADList& list, uint16_t /*instanceCount*/) {
  if (!StartRunWithoutCalculation(*this, list)) return false;
  // The first data set can be fetched here because StartRunWithoutCalculation has already turned
  // an empty list away.
  SetUpReferenceCurves(list.GetAt(0)->GetSample());
  m_errorPart = 0;
  m_excluded.fill(0);
  // Data sets past the array's size are left out of the report.
  const uint32_t count = std::min<uint32_t>(list.GetCount(), kMaxDataSets);
  for (uint32_t i = 0; i < count; ++i) {
    const GAD& set = *list.GetAt(i);
    // The introductory text is added once, before the second data set; each later set then gets
    // its file name between two 5417 texts.
    if (i == 1) AddErrorFromId(5415);
    if (i >= 1) {
      AddErrorFromId(5417);
      AddError(Text(5416).Concat(CompactName(set)));
      AddErrorFromId(5417);
    }
    m_dataSets[i] = std::make_unique<SManufactIsoDataSet>(set);
    if (m_dataSets[i]->hasPoints == 0) {
      AddErrorFromId(8147);
      // An empty first set adds the not-produced error without an error part. An empty later set
      // is excluded from the graphs and turns the error part on.
      if (i == 0) {
        AddNotProducedError();
      } else {
        m_excluded[i] = 1;
        m_errorPart = 1;
      }
    } else if (i >= 1) {
      // Later sets with points are listed as well, but the list becomes a page of its own only
      // when another later set turned the error part on.
      AddErrorFromId(5420);
    }
  }
  return true;
}

int CManuIsothermReport::ShownGraph(int n) const {
  // The flag is tested before n is counted down, so hidden graphs use up no number. With flags 1,
  // 0, 1, 0 and n = 1, graph 0 lowers n to 0, graph 1 is passed over and graph 2 is the answer.
  for (int g = 0; g < kGraphCount; ++g)
    if (m_show[static_cast<size_t>(g)] != 0 && n-- == 0) return g;
  return -1;
}

uint16_t CManuIsothermReport::GetPartCount() const {
  // The error part is known only after DoInitReport, so the count can change with a run.
  uint16_t count = m_errorPart != 0 ? 1 : 0;
  for (uint16_t flag : m_show) count = static_cast<uint16_t>(count + (flag != 0 ? 1 : 0));
  return count;
}

void CManuIsothermReport::GetPartName(CStr& name, int partIndex) const {
  if (m_errorPart != 0) {
    if (partIndex == 0) {
      name = Text(6494);
      return;
    }
    // The error part takes index 0 and moves the graphs up by one: with only the third graph
    // shown, part 1 is that graph. EmitPart has to shift in the same way, or names and pages would
    // no longer match.
    --partIndex;
  }
  const int graph = ShownGraph(partIndex);
  name = graph < 0 ? CStr() : Text(m_graphs[static_cast<size_t>(graph)].titleId);
}

double CManuIsothermReport::MeasuredY(const SManufactIsoDataSet& set, size_t k, bool scaled) {
  if (k >= set.tableA.size()) return 0.0;
  const double q = set.tableA[k].second;
  if (!scaled) return q;
  const double absolute = k < set.tableB.size() ? set.tableB[k].first : 0.0;
  // The quantity is brought to a pressure of 760 in proportion: 200 at 380 becomes 400, which
  // meets the centre of the band at the default scale. A pressure of 0 gives 0, to avoid the
  // division.
  return absolute == 0.0 ? 0.0 : q * kStandardPressure / absolute;
}

CReportDataItemBase* CManuIsothermReport::EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                                   CReportDataItemBase* after) {
  if (m_errorPart != 0) {
    if (partIndex == 0) return BuildErrorReportItem(page, after);
    --partIndex;
  }
  const int shown = ShownGraph(partIndex);
  // A part index past the shown graphs falls back to the definition of graph 0, which keeps the
  // array index valid.
  const SManufactIsoGraph& def = m_graphs[static_cast<size_t>(shown < 0 ? 0 : shown)];
  const bool scaled = def.scaled != 0;

  CReportGraphData* graph = page.AddGraphItem(after, 75, 775);
  graph->SetTitle(SUnitAwareText(Text(def.titleId)));
  if (!def.subtitle.IsEmpty()) {
    graph->SetSubtitle(SUnitAwareText(FormatStr(def.subtitle, m_scale)));
  }
  graph->SetLegendMode(2);

  SReportGraphAxis* x = graph->AddAxisText(
      SReportGraphAxis::kBottom, 1, SUnitAwareText(FormatId(5500, DPressureRel::Definition().GetUnitLabelText())));
  // A range with both ends at 0 stands for "not set" and leaves the scaling to the axis.
  if (def.xMinimum == 0.0 && def.xMaximum == 0.0) {
    x->SetAutoRange(true, true);
  } else {
    x->SetAutoRange(false, false);
    x->SetRange(def.xMinimum, def.xMaximum);
  }
  SReportGraphAxis* y = graph->AddAxisText(SReportGraphAxis::kLeft, 2,
                                           SUnitAwareText(FormatId(5502, DVolumeAds::Definition().GetUnitLabelText())));
  if (def.yMinimum == 0.0 && def.yMaximum == 0.0) {
    y->SetAutoRange(true, true);
  } else {
    // The range of a scaled graph is in multiples of the scale factor: 0.99 to 1.01 becomes 396 to
    // 404 at 400.
    const double factor = scaled ? m_scale : 1.0;
    y->SetAutoRange(false, false);
    y->SetRange(ToDisplayQuantity(def.yMinimum * factor), ToDisplayQuantity(def.yMaximum * factor));
  }

  // Without the overlay only the first data set is drawn. The value also chooses the style below:
  // one set gets a name and colour per branch, several get one file name and colour per set.
  const uint32_t m = m_overlay != 0 ? std::min<uint32_t>(list.GetCount(), kMaxDataSets) : 1;
  for (uint32_t j = 0; j < m; ++j) {
    const SManufactIsoDataSet* set = m_dataSets[j].get();
    // Slots past the end of this list may still hold sets of an earlier run, so the list's count
    // is checked too.
    if (m_excluded[j] != 0 || !set || j >= list.GetCount()) continue;
    const size_t a = set->adsorptionCount;
    const size_t n = set->tableA.size();
    const CStr fileName = CompactName(*list.GetAt(j));
    // Both ends are included. A k past the copied points gives 0 for pressure and quantity, so no
    // table is read beyond its end.
    const auto branch = [&](size_t first, size_t last, bool desorption) {
      auto xs = CDataSetColumn::Create();
      auto ys = CDataSetColumn::Create();
      for (size_t k = first; k <= last; ++k) {
        const double px = k < n ? set->tableA[k].first : 0.0;
        xs->AppendNumber(ToDisplayRelative(desorption ? kBranchMirror - px : px));
        ys->AppendNumber(ToDisplayQuantity(MeasuredY(*set, k, scaled)));
      }
      const CStr name = m < 2 ? Text(desorption ? 6492 : 6491) : fileName;
      SReportCurve* curve = graph->AddCurveWithData(SUnitAwareText(name), xs, 1, ys, 2);
      curve->SetLineOption(1);
      curve->SetDrawStyle(3);
      curve->SetPenStyle(0);
      if (m < 2) {
        curve->SetLineColor(desorption ? 0x000080 : 0);
        curve->SetMarkerShape(desorption ? 4 : 7, 0);
      } else {
        curve->SetLineColor(DataSetColor(static_cast<int>(j)));
        curve->SetMarkerShape(GetCurveMarker(static_cast<int>(j)), 0);
      }
    };
    // The test for 0 also keeps a - 1 from wrapping around, as the counts are unsigned.
    if (a > 0) branch(0, a - 1, false);
    // Desorption starts again at the last adsorption point so that the two curves join. With a = 5
    // and n = 8, the branches cover points 0 to 4 and 4 to 7.
    if (a > 0 && a < n) branch(a - 1, n - 1, true);
  }

  for (uint16_t c = 0; c < def.curveCount; ++c) {
    const SManufactIsoCurve& ref = def.curves[c];
    auto xs = CDataSetColumn::Create();
    auto ys = CDataSetColumn::Create();
    for (uint16_t k = 0; k < ref.count; ++k) {
      double py = ref.points[k].second;
      if (scaled) {
        py = ClampQuantity(py * m_scale);
        // The lines of graph 1 are moved away from the centre by the shift: at scale 400, 0.995
        // gives 398 and then 397.95, while 1.005 gives 402 and then 402.05. The second clamp is
        // needed because the shift can cross a limit again.
        if (shown == kGraph1) py = ClampQuantity(py < m_scale ? py - kGraph1Shift : py + kGraph1Shift);
      }
      xs->AppendNumber(ToDisplayRelative(ref.points[k].first));
      ys->AppendNumber(ToDisplayQuantity(py));
    }
    const CStr name = ref.name.IsEmpty() ? FormatStr(CStr(u"Overlay %1%"), static_cast<int>(c) + 1) : ref.name;
    SReportCurve* curve = graph->AddCurveWithData(SUnitAwareText(name), xs, 1, ys, 2);
    curve->SetLineOption(0);
    curve->SetDrawStyle(1);
    curve->SetPenStyle(0);
    curve->SetLineColor(ref.color);
    curve->SetMarkerShape(4, 0);
  }
  return graph;
}

CHVEditor* CManuIsothermReport::MakeOptionsEditor(platform::win::Hwnd parent) {
  // Without the dialog template there is no page to build, and callers get null.
  if (!GetDialogTemplateSize(CManuIsothermEditor::kTemplateId).IsValid()) return nullptr;
  return new CManuIsothermEditor(this, parent);  // owned by its window
}

bool CManuIsothermReport::CreateOptionsEditor(CWnd* /*parent*/) {
  // The pointer serves only for the answer, as the page belongs to its window.
  return MakeOptionsEditor(platform::win::kNoWindow) != nullptr;
}

void InstallManuIsothermReport() {
  // The factory uses the constructor for a report type in a file of its own, and the object
  // belongs to the caller.
  InstallReportTypeFactory(CManuIsothermReport::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CManuIsothermReport>(spec, hubMode);
  });
}
