// The Langmuir fit of each data set of a run, the run's messages and the validation checks.
#include <algorithm>
#include <cmath>

#include "calc/IsothermInterpolation.h"
#include "foundation/text/Format.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/document/GasAdsSample.h"

namespace {

// With the constant below this turns the fitted slope into an area. A cross-section of 0.162 and a
// slope of 0.02 give 0.162 * 6.02214129e23 / (0.02 * 2.2414e22), about 217.6.
constexpr double kAvogadro = 6.02214129e23;
constexpr double kMolarVolumeArea = 2.2414e22;
constexpr size_t kMostInterpolationPoints = 2500;
constexpr int kCompactNameLength = 54;

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// DoInitReport counts a set as done only under this test. The early returns in ComputeDataSet
// leave computed unset, so they fail here too.
bool Usable(const SLangmuirResult& r) { return r.isothermPoints.size() > 1 && r.regression.m_valid && r.computed; }

}  // namespace

// Works in one pass: plot points, optionally resampled at the report pressures, become p/q points,
// and a line through those inside the fit range gives the constants. Problems are handed back as
// text ids in the order met; a null notes pointer drops them.
SLangmuirResult CLangmuirReportType::ComputeDataSet(const GAD& set, std::vector<uint32_t>* notes) const {
  SLangmuirResult r;
  const auto note = [notes](uint32_t id) {
    if (notes) notes->push_back(id);
  };
  TPointPairs pairs;
  set.GetPlotPoints(pairs, kAbsoluteColumn, *this);
  for (const auto& [p, q] : pairs) r.isothermPoints.emplace_back(p, q);
  const std::vector<CPressureData>& whole = set.GetWholePointList();
  // The main points stand in when the whole list is empty. These points serve the range check and
  // the model curve, not the fit.
  const std::vector<CPressureData>& collected = whole.empty() ? set.GetMainPoints() : whole;
  for (const CPressureData& point : collected)
    r.collectedPoints.emplace_back(point.GetValue(kAbsoluteColumn), point.GetValue(kQuantityColumn));

  if (m_useReportPressures != 0 && !IsInteractive()) {
    const std::vector<CPressureData>& table = m_reportPressures.Points();
    // A copy, because isothermPoints is cleared and refilled from the curve built on it.
    const std::vector<CHVPoint> measured = r.isothermPoints;
    // A table of fewer than three entries only adds a note; the calculation goes on with the
    // measured points.
    if (table.size() < 3) {
      note(8120);
    } else if (measured.size() < 2) {
      note(5065);
      return r;
    } else {
      const double nextToLast = table[table.size() - 2].GetValue(kAbsoluteColumn);
      bool beyond = false;
      for (size_t k = 1; k < r.collectedPoints.size(); ++k) beyond = beyond || r.collectedPoints[k].GetX() > nextToLast;
      // The second table pressure must lie above the first collected one, and some later collected
      // pressure above the next-to-last entry. For a table of 0.05, 0.1, 0.2 and 0.3 the data must
      // start below 0.1 and pass 0.2, so in an ascending table only the end entries can fall
      // outside the data. The test for emptiness comes first to keep the index 0 valid.
      if (r.collectedPoints.empty() || !(table[1].GetValue(kAbsoluteColumn) > r.collectedPoints[0].GetX()) || !beyond) {
        note(5060);
        return r;
      }
      CIsothermInterpolation curve;
      curve.Build(measured, measured.size(), 0, kMostInterpolationPoints);
      r.isothermPoints.clear();
      for (const CPressureData& entry : table) {
        const double p = entry.GetValue(kAbsoluteColumn);
        r.isothermPoints.emplace_back(p, curve.ValueAt(p));
      }
    }
  }
  if (r.isothermPoints.size() < 2) note(5065);
  // One transformed point per isotherm point, so indexes match. A pressure of 100 and a quantity
  // of 20 give 5; a quantity of 0 gives 0 instead of a division by zero.
  for (const CHVPoint& point : r.isothermPoints)
    r.transformPoints.emplace_back(point.GetX(), point.GetY() == 0.0 ? 0.0 : point.GetX() / point.GetY());

  // The fit range comes from the report type held by the data set, not from this object, so sets
  // in one run can be fitted over different ranges. Without it the model quantities stay empty.
  const auto* own = dynamic_cast<const CLangmuirReportType*>(set.FindReportType(kReportTypeId));
  if (!own) {
    note(5058);
    return r;
  }
  const double from = own->GetFitPressureFrom().GetValue();
  const double to = own->GetFitPressureTo().GetValue();
  // Both ends of the range are included, and at least two points are needed for a line.
  std::vector<CHVPoint> fitted;
  for (const CHVPoint& point : r.transformPoints)
    if (from <= point.GetX() && point.GetX() <= to) fitted.push_back(point);
  r.crossSectionalArea = set.Record().m_crossSectionalArea;
  if (fitted.size() >= 2) {
    r.regression.Fit(fitted.data(), static_cast<uint32_t>(fitted.size()));
    const double s = r.regression.m_slope;
    const double i = r.regression.m_intercept;
    // A slope or intercept of 0 gives no finite area or constant: the fit fails.
    if (!r.regression.m_valid || s == 0.0 || i == 0.0) {
      r.regression.m_valid = false;
      note(5058);
    } else {
      r.surfaceArea = r.crossSectionalArea * kAvogadro / (s * kMolarVolumeArea);
      // The area varies as 1 / slope, so it takes over the relative error of the slope: 0.0004 on
      // 0.02 is 2 percent of the area.
      r.surfaceAreaError = r.regression.m_slopeError * r.surfaceArea / s;
      // The line is p/q = 1 / (capacity * constant) + p / capacity, so a slope of 0.02 and an
      // intercept of 0.1 give a constant of 0.2 and a capacity of 50.
      r.langmuirConstant = s / i;
      r.monolayerCapacity = 1.0 / s;
      r.computed = true;
    }
  } else {
    note(5058);
  }
  const double b = r.langmuirConstant;
  // One quantity per collected point, in the same order. With the constant 0.2 and capacity 50, a
  // pressure of 10 gives 100 / 3, about 33.3. A negative constant can make the denominator 0, as
  // -0.2 does at a pressure of 5, and 0 is stored then.
  for (const CHVPoint& point : r.collectedPoints) {
    const double d = b * point.GetX() + 1.0;
    r.modelQuantities.push_back(d == 0.0 ? 0.0 : r.monolayerCapacity * b * point.GetX() / d);
  }
  return r;
}

// The first set decides the run: if it is not usable the run ends with false, and the later sets
// are not computed. A later set that fails is marked in m_failed and the loop goes on.
bool CLangmuirReportType::DoInitReport(const GADList& list, uint16_t instanceCount) {
  // Each run reports afresh, so that a repeated run repeats no note.
  ClearErrors();
  m_results.clear();
  m_anyFailed = 0;
  m_failed.fill(0);
  if (instanceCount == 0 || list.GetCount() == 0) {
    AddNoDataError();
    return false;
  }
  const uint32_t count = std::min<uint32_t>({instanceCount, list.GetCount(), kMaxDataSets});
  for (uint32_t i = 0; i < count; ++i) {
    const GAD& set = *list.GetAt(i);
    if (i == 0) {
      AddErrorFromId(5422);
    } else {
      AddErrorFromId(5417);
      CGasAdsSample* sample = set.GetSample();
      AddError(Text(5416).Concat(sample ? sample->GetFileName().GetCompactPath(kCompactNameLength) : CStr()));
    }
    std::vector<uint32_t> notes;
    m_results.push_back(ComputeDataSet(set, &notes));
    // Added after the heading of the set and before its success message, so each note reads under
    // its own set.
    for (uint32_t note : notes) AddErrorFromId(static_cast<uint16_t>(note));
    if (Usable(m_results.back())) {
      AddErrorFromId(5420);
      continue;
    }
    m_anyFailed = 1;
    if (i == 0) return false;
    m_failed[i] = 1;
  }
  return true;
}

// An index past the results yields a shared empty result, so callers need no check. A reference
// into m_results does not survive the next DoInitReport, which clears the vector.
const SLangmuirResult& CLangmuirReportType::GetResult(size_t index) const {
  static const SLangmuirResult kEmpty;
  return index < m_results.size() ? m_results[index] : kEmpty;
}

// Validation.

namespace {

struct SLangmuirChecks {
  bool constant, correlation, area;
};

SLangmuirChecks Check(const SLangmuirResult& r) {
  // The area is judged as displayed: a slightly negative value that rounds to 0 is not flagged. A
  // correlation of exactly 0.9975 passes.
  return {r.langmuirConstant < 0.0, r.regression.m_correlation < 0.9975,
          DSurfaceArea(r.surfaceArea).GetRoundedDisplayValue() < 0.0};
}

}  // namespace

CReportDataItemBase* CLangmuirReportType::AddValidationItems(CReportPageData& page, const GADList& list,
                                                             CReportDataItemBase* after) {
  // Runs the calculation afresh, so the checks below read the result of this list. On failure a
  // single line of text takes the place of the table.
  if (!DoInitReport(list, GetInstanceCount(list))) {
    CReportTextData* text = page.AddTextItem();
    text->SetText(FormatStr(CStr(u"%1% not generated."), GetReportTitle()));
    text->SetRect(SItemRect{0, 0, 775, 25}, false);
    if (after)
      text->AnchorTo(after, 12);
    else
      text->ResetPlacement();
    return text;
  }
  const SLangmuirChecks checks = Check(GetResult(0));
  CReportLabelValueTable table(&page, SUnitAwareText(GetReportTitle()), 75, 775);
  // A row that is not flagged shows text 10022 and an empty note, whatever value and note were
  // passed.
  const auto row = [&table](uint32_t label, bool flagged, const CStr& value, uint32_t note) {
    table.AddRowWithNote(SUnitAwareText(Text(label)), SUnitAwareText(flagged ? value : Text(10022)),
                         SUnitAwareText(flagged ? Text(note) : CStr()));
  };
  row(8016, checks.constant, Text(8017), 8019);
  row(5180, checks.correlation, FormatId(8007, Text(5131)), 8009);
  row(8010, checks.area, Text(8011), 8012);
  table.AddBlankRow();
  return table.PlaceAfter(after);
}

bool CLangmuirReportType::FailsValidation(const GADList& /*list*/) const {
  // Judges the results left by the last DoInitReport; nothing is computed from the list here.
  const SLangmuirChecks checks = Check(GetResult(0));
  return checks.constant || checks.correlation || checks.area;
}

// On false the value is left untouched, both for an unknown id and for a first set without a
// computed fit.
bool CLangmuirReportType::GetSPCValue(uint16_t variableId, double& value) const {
  const SLangmuirResult& result = GetResult(0);
  if (!result.computed) return false;
  switch (variableId) {
    case 109: value = result.surfaceArea; return true;
    case 122: value = result.langmuirConstant; return true;
    case 123: value = result.monolayerCapacity; return true;
    case 124: value = result.regression.m_correlation; return true;
    default: return false;
  }
}
