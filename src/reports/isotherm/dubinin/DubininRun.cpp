// The Dubinin run over the data sets, its validation row, the values it offers the summary and the
// services of the interactive editor.
#include <algorithm>
#include <cmath>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/dubinin/DubininReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

// Runs the Dubinin calculation over a list of data sets and serves its results to the validation,
// summary and interactive code. DoInitReport is the entry: it clears the failure state, lets
// PrepareDataSets gather the points and then calls ComputeDataSet for each set. Inputs and results
// sit in parallel vectors under the data set's index, and the value getters read them from there,
// so they need a run first. Trouble with data set 0 ends the run, while a later set is only marked
// as failed. The range check needs no results, just the option limits.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// Has two uses: Log10Or returns it as the logarithm of a value that has none, and ForwardTransform
// takes it as the lowest pressure.
constexpr double kLogSubstitute = 1e-9;

// A value of 0 gives 1e-9, practically a logarithm of 0 and not a very negative one. A range from
// 0 to 0.05 therefore measures about -1.3 decades and counts as narrow.
double Log10Or(double value) { return value > 0 ? std::log10(value) : kLogSubstitute; }

void TakePoints(const GAD& set, int column, const CReportType& options, std::vector<CHVPoint>& points) {
  TPointPairs pairs;
  set.GetPlotPoints(pairs, column, options);
  // Clearing first makes the result replace, not extend, what the caller's vector held.
  points.clear();
  for (const auto& [x, y] : pairs) points.emplace_back(x, y);
}

}  // namespace

// An overlay flag counts only while its plot is switched on, and the distribution plot needs the
// Astakhov method as well.
bool CDubininReportType::IsPerDataSet() const {
  return (m_partFlags[kTransformPlot] != 0 && m_transformPlot.GetFlag(kPlotOverlay) != 0) ||
         (m_methodFlags[kAstakhov] != 0 && m_partFlags[kDistributionPlot] != 0 &&
          m_distributionPlot.GetFlag(kPlotOverlay) != 0);
}

// Null before the first run, past the last slot and for a set without points. A set whose fit
// failed still has an object here, so callers also look at the used point counts.
const SDubininResults* CDubininReportType::GetResults(size_t index) const {
  return index < m_results.size() ? m_results[index].get() : nullptr;
}

// The input is kept even for a set without points, so it can exist where GetResults gives null.
const SDubininInput* CDubininReportType::GetInput(size_t index) const {
  return index < m_inputs.size() ? m_inputs[index].get() : nullptr;
}

// The options of the data set's own sample; this type's outside a sample.
static const CDubininReportType& OwnOptions(const GAD& set, const CDubininReportType& fallback) {
  // A sample without this report type gives null here, and the cast passes null through, so the
  // fallback covers that case too.
  const auto* own = dynamic_cast<const CDubininReportType*>(set.FindReportType(CDubininReportType::kReportTypeId));
  return own ? *own : fallback;
}

// The caller must limit count to both the list's length and kMaxDataSets, because the loop indexes
// the slots unchecked. Every slot is emptied first, so nothing of an earlier run survives.
bool CDubininReportType::PrepareDataSets(const GADList& list, uint32_t count) {
  m_results.clear();
  m_inputs.clear();
  m_results.resize(kMaxDataSets);
  m_inputs.resize(kMaxDataSets);
  for (uint32_t i = 0; i < count; ++i) {
    const GAD& set = *list.GetAt(i);
    const CDubininReportType& options = OwnOptions(set, *this);
    auto input = std::make_unique<SDubininInput>();
    input->densityFactor = set.Record().m_densityConversionFactor;
    input->crossSection = set.Record().m_crossSectionalArea;
    input->temperature = set.Record().m_analysisTemperature;
    // The coefficient comes from this report's own table by gas name, whereas the fitting ranges
    // below come from the options of the set's own sample.
    input->affinity = m_affinity.Find(set.GetGasName()).Value(0);
    input->radushkevichMin = options.m_radushkevichMin;
    input->radushkevichMax = options.m_radushkevichMax;
    input->astakhovMin = options.m_astakhovMin;
    input->astakhovMax = options.m_astakhovMax;
    TakePoints(set, kRelativeColumn, options, input->isothermPoints);
    TakePoints(set, kAbsoluteColumn, options, input->pressurePoints);
    // Both values have to be taken before the move, after which input is null.
    const bool hasPoints = input->HasPoints();
    const size_t n = input->isothermPoints.size();
    m_inputs[i] = std::move(input);
    // The result slot stays null, which later makes ComputeDataSet return false for this set.
    // Without points in set 0 there is no report at all.
    if (!hasPoints) {
      m_runFailed = 1;
      m_failed[i] = 1;
      AddErrorFromId(5754);
      if (i == 0) {
        AddNotProducedError();
        return false;
      }
      continue;
    }
    m_results[i] = std::make_unique<SDubininResults>(n);
  }
  return true;
}

bool CDubininReportType::ComputeDataSet(const GAD& set, size_t index) {
  SDubininInput* input = index < m_inputs.size() ? m_inputs[index].get() : nullptr;
  SDubininResults* results = index < m_results.size() ? m_results[index].get() : nullptr;
  // False also stands for a set that had no points, so DoInitReport treats it like a failed fit.
  if (!input || !results) return false;
  // Methods and exponent are those of the set's own sample, so overlays may be calculated
  // differently from the main sample.
  const CDubininReportType& options = OwnOptions(set, *this);
  SDubininMethods methods;
  methods.astakhov = options.m_methodFlags[kAstakhov] != 0;
  methods.radushkevich = options.m_methodFlags[kRadushkevich] != 0;
  methods.fitExponent = options.m_methodFlags[kFitExponent] != 0;
  methods.fixedExponent = options.m_fixedExponent;
  std::vector<CStr> messages;
  const bool ok = m_calc.ComputeDataSet(*input, methods, *results, messages);
  // Messages are reported whether or not the calculation succeeded.
  for (const CStr& message : messages) AddError(message);
  return ok;
}

bool CDubininReportType::DoInitReport(const GADList& list, uint16_t instanceCount) {
  if (instanceCount == 0 || instanceCount == 0xFFFF || list.GetCount() == 0) {
    AddNoDataError();
    return false;
  }
  // Cleared before PrepareDataSets, which may already set both for sets without points.
  m_runFailed = 0;
  m_failed.fill(0);
  // With 30 instances and a list of 40, count is 26, the size of the slot vectors and of m_failed.
  const uint32_t count = std::min<uint32_t>({instanceCount, list.GetCount(), kMaxDataSets});
  if (!PrepareDataSets(list, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    m_notes.AddDataSetNote(*this, list, i);
    if (ComputeDataSet(*list.GetAt(i), i)) {
      m_notes.AddSuccessNote(*this);
      continue;
    }
    m_runFailed = 1;
    // The summary getters read data set 0, so the run has nothing to offer without it; later sets
    // are marked and the loop goes on.
    if (i == 0) return false;
    m_failed[i] = 1;
  }
  return true;
}

// Validation.

bool CDubininReportType::IsNarrowRange(double minimum, double maximum) {
  // 0.001 to 0.05 gives -1.301 + 3 = 1.699 and is narrow. Reversed limits give a negative
  // difference and so are narrow too.
  return Log10Or(maximum) - Log10Or(minimum) < 2.0;
}

// Judges both ranges whichever methods are on, and uses this object's limits only. The list plays
// no part, which is why AppendValidationRow can pass an empty one.
bool CDubininReportType::FailsValidation(const GADList& /*list*/) const {
  return IsNarrowRange(m_radushkevichMin, m_radushkevichMax) || IsNarrowRange(m_astakhovMin, m_astakhovMax);
}

// With a null table no row is written and the call only returns the verdict.
bool CDubininReportType::AppendValidationRow(CReportLabelValueTable* table) const {
  const bool narrow = FailsValidation(GADList());
  if (table)
    table->AddRowWithNote(SUnitAwareText(Text(8013)), SUnitAwareText(Text(narrow ? 8044 : 10022)),
                          SUnitAwareText(narrow ? Text(8045) : CStr()));
  return narrow;
}

CReportDataItemBase* CDubininReportType::AddValidationItems(CReportPageData& page, const GADList& list,
                                                            CReportDataItemBase* after) {
  // The run comes first, so a report that cannot be produced gets the not-generated note in place
  // of a verdict.
  if (!DoInitReport(list, GetInstanceCount(list))) return AddNotGeneratedNote(list, page, after);
  CReportLabelValueTable table(&page, SUnitAwareText(GetReportTitle()), 75, 775);
  AppendValidationRow(&table);
  table.AddBlankRow();
  return table.PlaceAfter(after);
}

// Summary values: 0 without a result of data set 0.

DSurfaceArea CDubininReportType::GetRadushkevichArea() const {
  const SDubininResults* r = GetResults(0);
  return DSurfaceArea(r ? r->drSurfaceArea : 0.0);
}
// Gives the limiting capacity as an adsorbed quantity; the micropore volume of this method is SPC
// variable 128.
DVolumeAds CDubininReportType::GetRadushkevichVolume() const {
  const SDubininResults* r = GetResults(0);
  return DVolumeAds(r ? r->drLimitingCapacity : 0.0);
}
DSurfaceArea CDubininReportType::GetAstakhovArea() const {
  const SDubininResults* r = GetResults(0);
  return DSurfaceArea(r ? r->daSurfaceArea : 0.0);
}
// Gives the micropore volume, unlike its Radushkevich counterpart; the limiting capacity is SPC
// variable 130.
DPoreVolume CDubininReportType::GetAstakhovVolume() const {
  const SDubininResults* r = GetResults(0);
  return DPoreVolume(r ? r->daMicroporeVolume : 0.0);
}

// The return value decides whether value counts: with fewer than 3 used points it is still written
// but false is returned. Without a result, or for another id, it is left untouched.
bool CDubininReportType::GetSPCValue(uint16_t variableId, double& value) const {
  const SDubininResults* r = GetResults(0);
  if (!r) return false;
  const bool radushkevich = r->drUsedCount >= 3, astakhov = r->daUsedCount >= 3;
  switch (variableId) {
    case 127: value = r->drSurfaceArea; return radushkevich;
    case 128: value = r->drMicroporeVolume; return radushkevich;
    case 129: value = r->daSurfaceArea; return astakhov;
    case 130: value = r->daLimitingCapacity; return astakhov;
    default: return false;
  }
}

// Interactive services.

double CDubininReportType::CurrentExponent(bool astakhov) const {
  const SDubininResults* r = GetResults(0);
  return astakhov && r ? r->daExponent : 2.0;
}

// With exponent 2, x = 0.01 gives -log10 = 2 and so 4. The clamp turns x = 0 into 1e-9 and the
// result into 81; without it Log10Or would return its small positive substitute and pow would get
// a negative base.
double CDubininReportType::ForwardTransform(double x, bool astakhov) const {
  const double v = std::max(x, kLogSubstitute);
  return std::pow(-Log10Or(v), CurrentExponent(astakhov));
}

// Undoes ForwardTransform: with exponent 2, y = 4 gives 2 and then 10^-2 = 0.01. A larger y means
// a lower pressure, so the ends of a range change places. Both directions must use the same
// exponent, and a new run can change the Astakhov one.
double CDubininReportType::InverseTransform(double y, bool astakhov) const {
  return std::pow(10.0, -std::pow(y, 1.0 / CurrentExponent(astakhov)));
}

// Stores the limits as given and recalculates nothing; results change only with the next run.
void CDubininReportType::SetMethodRange(bool astakhov, double minimum, double maximum) {
  (astakhov ? m_astakhovMin : m_radushkevichMin) = minimum;
  (astakhov ? m_astakhovMax : m_radushkevichMax) = maximum;
}

void CDubininReportType::BuildInteractivePlot(CReportGraphData& graph, const GADList& list, bool astakhov) const {
  const int kind = astakhov ? kAstakhovPlotPart : kRadushkevichPlotPart;
  graph.SetTitle(SUnitAwareText(GetPartTitle(kind)));
  // The titles are placeholders that SetPlotAxisTitles replaces below. The axis ids 1 and 2 tie
  // the curves to their axes, and RefreshPlotCurves finds the axes by them.
  SReportGraphAxis* x = graph.AddAxisText(SReportGraphAxis::kBottom, 1, SUnitAwareText(CStr(u"X-Axis")));
  SReportGraphAxis* y = graph.AddAxisText(SReportGraphAxis::kLeft, 2, SUnitAwareText(CStr(u"Y-Axis")));
  // The lower end is held at 0 and only the upper end scales itself.
  x->SetAutoRange(false, true);
  x->SetRange(0.0, x->maximum);
  y->SetAutoRange(false, true);
  y->SetRange(0.0, y->maximum);
  y->reversed = 0;
  SetPlotAxisTitles(*x, *y, kind);
  const uint16_t count = GetInstanceCount(list);
  // Adds one curve per data set, in list order, because RefreshPlotCurves later fetches each by
  // the set's index.
  for (uint32_t i = 0; i < count && i < list.GetCount(); ++i)
    AddCurve(graph, SUnitAwareText(list.GetAt(i)->GetTitle()), 1, 2, static_cast<int>(i), 1, false, 0);
}

void CDubininReportType::RefreshPlotCurves(CReportGraphData& graph, const GADList& list, bool astakhov) const {
  // Without a result of data set 0 the graph keeps what it shows.
  if (!GetResults(0)) return;
  const int kind = astakhov ? kAstakhovPlotPart : kRadushkevichPlotPart;
  SReportGraphAxis* x = graph.FindAxis(1);
  SReportGraphAxis* y = graph.FindAxis(2);
  if (x && y) SetPlotAxisTitles(*x, *y, kind);
  const uint16_t count = GetInstanceCount(list);
  for (size_t i = 0; i < count; ++i)
    if (SReportCurve* curve = graph.GetCurve(i)) FillTransformCurve(*curve, kind, i);
}

void CDubininReportType::AppendInteractiveResults(CReportLabelValueTable& table, int method) const {
  // The numbers are those of the interactive entries: 0 Radushkevich, 1 Astakhov.
  if (method != 0 && method != 1) return;
  const SDubininResults* r = GetResults(0);
  // The three early exits go from no result, through too few points, to too few points used in the
  // fit. Each writes one message row, and the null test must stay first.
  if (!r) {
    table.AddTextRowByIds(5063, 5064);
    return;
  }
  if (r->pointCount <= 1) {
    table.AddTextRow(CStr(), Text(5754));
    return;
  }
  const bool astakhov = method == 1;
  if ((astakhov ? r->daUsedCount : r->drUsedCount) < 3) {
    table.AddTextRowByIds(5063, 5066);
    return;
  }
  table.AddNumberRow(5712, 6, astakhov ? r->daEnergy : r->drEnergy, Text(10043));
  table.AddTextRowById(5725, DVolumeAds(astakhov ? r->daLimitingCapacity : r->drLimitingCapacity).FormatWithUnit());
  const SDubininInput* in = GetInput(0);
  // A missing input counts as density factor 0. The volume row is written only if the call has not
  // already put its own row in that place.
  if (!AddMissingDensityFactorRow(table, 5713, in ? in->densityFactor : 0.0))
    table.AddNumberPlusMinusRow(5713, 6, astakhov ? r->daMicroporeVolume : r->drMicroporeVolume,
                                astakhov ? r->daMicroporeVolumeError : r->drMicroporeVolumeError, Text(10289));
  table.AddNumberRow(5707, 6, astakhov ? r->daSurfaceArea : r->drSurfaceArea, Text(1861));
  if (!astakhov) return;
  const CUnitList& length = GetUT_SmallLength();
  table.AddNumberRow(5708, 6, length.ToDisplay(r->daAverageWidth), length.GetLabel());
  // The distribution is a volume per unit of width, so its value converts with the inverse length
  // unit and not with the length unit of the widths around it.
  table.AddNumberRow(5710, 6, GetUT_SmallLength_Inv().ToDisplay(r->daMaxDistribution),
                     GetUT_DifferentialVolume().GetLabel());
  table.AddNumberRow(5711, 6, length.ToDisplay(r->daModalWidth), length.GetLabel());
}
