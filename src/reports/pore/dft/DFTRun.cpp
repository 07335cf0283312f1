// The DFT run: each data set's engine input from its own sample's options, the reference sample of the
// dual model, the engines with the run's notices and failure texts, and the interactive sweep.
#include <algorithm>
#include <cmath>

#include "foundation/text/Format.h"
#include "reports/framework/options/DFTModelList.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/pore/dft/DFTReportType.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/SampleInformation.h"

namespace {

// Builds the engine input for each data set and keeps the results in m_calcs, with the smoothing
// sweep of data set 0 in m_sweep. A normal run computes the data sets in one call of DoInitReport,
// while an interactive run adds a single calculation per call and uses the sizes of the two
// vectors as its progress. BuildCalcInput reads the options stored with the data set's own sample
// and, for a dual model, opens the reference sample again. Failures become report texts; a failure
// of data set 0 makes the results invalid.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

constexpr int kCompactNameLength = 54;
constexpr uint32_t kNoModelChosenText = 3349;

// The model list's entry of the choice, or the default (no model).
SDFTModelHeader FindModel(const CDFTModelSpecBase& choice) {
  // A choice may name a model that is not in the list on this computer. The default header then
  // goes into the input, and the engine's status reports the problem.
  const CDFTModelList& models = CDFTModelList::GetInstance();
  const int index = models.IndexOf(choice);
  return index >= 0 ? SDFTModelHeader(models.GetAt(static_cast<size_t>(index))) : SDFTModelHeader();
}

void SplitPoints(const TPointPairs& points, std::vector<double>& x, std::vector<double>& y) {
  x.clear();
  y.clear();
  for (const auto& [p, q] : points) {
    x.push_back(p);
    y.push_back(q);
  }
}

}  // namespace

// Example: a stored name "ref.smp" with the sample in "D:/data" gives "D:/data/ref.smp". The
// folder of the own sample comes first, then that of the owner; if neither has one, the relative
// path is returned as it is.
CFileSpec CDFTReportType::GetReferencePath() const {
  CFileSpec path(m_referenceFile);
  if (m_referenceFile.IsEmpty() || path.IsCompletePath()) return path;
  // A relative path belongs to the file that holds these options, not to the working folder.
  const CGasAdsSample* sample = GetOwnSample();
  CStr folder =
      sample ? sample->GetFileName().GetFolder() : (GetOwner() ? GetOwner()->GetFileName().GetFolder() : CStr());
  if (folder.IsEmpty()) return path;
  if (folder.Right(1) != CStr(u"/")) folder = folder.Concat(u"/");
  return CFileSpec(folder.Concat(m_referenceFile));
}

// A path that is still relative after GetReferencePath counts as missing, so no file is looked up
// by chance in the working folder.
bool CDFTReportType::ReferenceSampleExists() const {
  if (m_referenceFile.IsEmpty()) return false;
  const CFileSpec path = GetReferencePath();
  return path.IsCompletePath() && path.FileExists();
}

std::unique_ptr<CGasAdsSample> CDFTReportType::OpenReferenceSample() const {
  if (!ReferenceSampleExists()) return nullptr;
  std::unique_ptr<CCoordSubset> opened = NewGasAdsSample(GetReferencePath(), kHVISharingReadOnly);
  auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
  if (!sample || !sample->IsLoaded() || !sample->GetCollectedData()) return nullptr;
  // Ownership moves from the base pointer to the derived one. The release comes after the checks,
  // so that a sample failing one of them is still deleted by opened.
  opened.release();
  return std::unique_ptr<CGasAdsSample>(sample);
}

// Clears the old reference data before the checks, so that a missing file or a switch to a single
// model leaves no stale points. The flag list keeps its length and is set to 0.
void CDFTReportType::ResetReference() {
  m_referencePoints.clear();
  m_referenceDescription = CStr();
  std::fill(m_referencePointFlags.begin(), m_referencePointFlags.end(), uint16_t{0});
  if (!IsDualModel()) return;
  std::unique_ptr<CGasAdsSample> sample = OpenReferenceSample();
  if (!sample) return;
  GAD set(sample.get());
  set.Fill();
  if (const CSampleInformationBase* info = sample->GetSampleInfo()) m_referenceDescription = info->GetTextField(1);
  set.GetPointsInRange(m_referencePoints, kRelativeColumn, CIsothermReportType::kReportTypeId, set.GetPressureRange(),
                       kAdsorptionBranch, true);
  set.GetExclusions(true, GetReportTypeId(), m_referencePointFlags);
}

// Returns an input without points if the set has no report options of this type. Pressures are
// meant to reach the engine in rising order.
SDFTCalcInput CDFTReportType::BuildCalcInput(const GAD& set) const {
  SDFTCalcInput input;
  const auto* own = dynamic_cast<const CDFTReportType*>(set.FindReportType(GetReportTypeId()));
  if (!own) return input;
  input.m_regularisation = own->m_regularization.GetValue();
  input.m_logSpacing = own->m_regularization.GetFlag() ? 1 : 0;
  input.m_gas1 = set.GetGasName();
  input.m_temperature1 = set.Record().m_analysisTemperature;
  input.m_model1 = FindModel(own->m_model);
  TPointPairs points;
  set.GetPointsInRange(points, kRelativeColumn, GetReportTypeId(), own->GetPressureRange(),
                       own->m_branch != kAdsorption ? kDesorptionBranch : kAdsorptionBranch, true);
  // Desorption is measured with falling pressure, so the points are turned round. After that,
  // front() is the desorption point with the lowest pressure, which the code for both branches
  // relies on.
  if (own->m_branch != kAdsorption) std::reverse(points.begin(), points.end());
  if (own->m_branch == kBothBranches) {
    CPressureRange range;
    // The range is copied because its end is lowered here; the options themselves must keep the
    // user's range.
    range.CopyFrom(own->GetPressureRange());
    if (!points.empty() && range.GetEnd() > points.front().first) range.SetEnd(points.front().first);
    TPointPairs adsorption;
    set.GetPointsInRange(adsorption, kRelativeColumn, GetReportTypeId(), range, kAdsorptionBranch, true);
    // The desorption branch starts at the turning point: the adsorption points end below it, so that
    // no pressure is fitted twice.
    if (!points.empty())
      std::erase_if(adsorption, [&](const auto& point) { return !(point.first < points.front().first); });
    points.insert(points.begin(), adsorption.begin(), adsorption.end());
    SplitPoints(points, input.m_pressures1, input.m_quantities1);
    // With both branches the input ends here, so a reference sample is not used.
    return input;
  }
  SplitPoints(points, input.m_pressures1, input.m_quantities1);
  std::unique_ptr<CGasAdsSample> reference = own->OpenReferenceSample();
  if (!reference) return input;
  // The set works on the opened sample through a plain pointer. It is declared after the sample
  // and therefore destroyed before it.
  GAD referenceSet(reference.get());
  referenceSet.Fill();
  input.m_temperature2 = referenceSet.Record().m_analysisTemperature;
  input.m_gas2 = referenceSet.GetGasName();
  input.m_model2 = FindModel(own->m_referenceModel);
  TPointPairs referencePoints;
  referenceSet.GetPointsInRange(referencePoints, kRelativeColumn, GetReportTypeId(), m_referenceRange,
                                kAdsorptionBranch, true);
  SplitPoints(referencePoints, input.m_pressures2, input.m_quantities2);
  return input;
}

// The result is not null, so callers can read it without a check; a missing entry gives the
// outcome of an empty input.
std::shared_ptr<CDFTCalc> CDFTReportType::GetCalc(size_t i) const {
  if (i < m_calcs.size() && m_calcs[i]) return m_calcs[i];
  return std::make_shared<CDFTCalc>(SDFTCalcInput());
}

bool CDFTReportType::IsComplete(const GADList& list) const {
  return m_calcs.size() == GetInstanceCount(list) && m_sweep.size() == kSweepCount;
}

void CDFTReportType::ResetCalcs() {
  m_sweep.clear();
  m_calcs.clear();
}

// Makes the sweep incomplete by one, so the next interactive call keeps the other results and
// computes the last value again.
void CDFTReportType::PopLastSweepCalc() {
  if (!m_sweep.empty()) m_sweep.pop_back();
}

void CDFTReportType::UseSelectedSweepCalc() {
  const size_t k = m_regularization.GetType();
  if (m_calcs.empty() || k >= m_sweep.size() || !m_calcs[0]) return;
  // Shares the sweep's result instead of computing it again. Equal smoothing values leave data set
  // 0 alone.
  if (m_calcs[0]->m_lambda != m_regularization.GetValue()) m_calcs[0] = m_sweep[k];
}

// Finds the sweep value nearest to a position on the smoothing axis. Index 0 is taken as 1e-6, the
// lower end of that logarithmic axis. For values 0.1 and 0.2, x = 0.14 gives 0.1, as 0.04 is less
// than 0.06; on a tie the lower index stays. An empty sweep returns the current selection.
size_t CDFTReportType::FindSmoothingIndex(double x) const {
  size_t result = m_regularization.GetType();
  double best = -1000;
  for (size_t k = 0; k < kSweepCount && k < m_sweep.size(); ++k) {
    const double value = k == 0 ? 1e-6 : m_regularization.GetValueAt(k);
    if (std::fabs(x - best) > std::fabs(x - value)) {
      result = k;
      best = value;
    }
  }
  return result;
}

CStr CDFTReportType::GetCalcStatusText(int32_t status, const CStr& modelName) const {
  switch (status) {
    case 1:
    case 2: return modelName.IsEmpty() ? Text(kNoModelChosenText) : FormatId(7381, modelName);
    case 3: return Text(7382);
    case 4: return Text(7383);
    // The checks of the adsorptive and the temperature of the sample and of the reference sample.
    case 5:
    case 6:
    case 7:
    // Status 5 to 8 maps to texts 7384 to 7387, so the text numbers must keep the order of the
    // status values.
    case 8: return FormatId(static_cast<uint32_t>(7379 + status), modelName);
    default: return CStr();
  }
}

// Reports an overlay file once and remembers it in the first free slot of m_overlayNotices. If no
// slot is free, the notice is shown but not remembered.
void CDFTReportType::AddOverlayNotice(const GADList& list, uint32_t h) {
  const GAD* set = list.GetAt(h);
  const CStr notice =
      Text(5416).Concat(set ? CFileSpec(set->GetSampleFileName()).GetCompactPath(kCompactNameLength) : CStr());
  if (std::find(m_overlayNotices.begin(), m_overlayNotices.end(), notice) != m_overlayNotices.end()) return;
  AddError(Text(5417));
  AddError(notice);
  const auto empty = std::find(m_overlayNotices.begin(), m_overlayNotices.end(), CStr());
  if (empty != m_overlayNotices.end()) *empty = notice;
}

bool CDFTReportType::DoInitReport(const GADList& list, uint16_t instanceCount) {
  if (instanceCount == 0) {
    AddNoDataError();
    return false;
  }
  // An interactive run that is part way through must keep its results, since their number decides
  // what comes next. A call after completion starts over.
  if (!IsInteractive() || IsComplete(list) || IsEmpty()) {
    ResetCalcs();
    ResetReference();
  }
  m_hasErrors = 0;
  m_resultsValid = 1;
  if (IsInteractive()) {
    // One engine per call: the data sets, then the sweep of data set 0.
    if (m_calcs.size() < instanceCount) {
      const GAD* set = list.GetAt(static_cast<uint32_t>(m_calcs.size()));
      m_calcs.push_back(std::make_shared<CDFTCalc>(set ? BuildCalcInput(*set) : SDFTCalcInput()));
      return true;
    }
    if (m_sweep.size() >= kSweepCount) return true;
    const GAD* first = list.GetAt(0);
    SDFTCalcInput input = first ? BuildCalcInput(*first) : SDFTCalcInput();
    // The sweep differs from data set 0 in this value alone. With two data sets, calls 1 and 2
    // fill m_calcs and the following kSweepCount calls fill m_sweep.
    input.m_regularisation = m_regularization.GetValueAt(m_sweep.size());
    m_sweep.push_back(std::make_shared<CDFTCalc>(input));
    return true;
  }
  for (uint16_t h = 0; h < instanceCount; ++h) {
    const GAD* set = list.GetAt(h);
    if (h == 0) {
      const CStr notice = Text(5422);
      if (notice != m_lastNotice) {
        AddError(notice);
        m_lastNotice = notice;
      }
      if (const CDFTModelList& models = CDFTModelList::GetInstance(); models.GetCount() == 0)
        AddError(models.GetEmptyListText());
    } else {
      AddOverlayNotice(list, h);
    }
    const SDFTCalcInput input = set ? BuildCalcInput(*set) : SDFTCalcInput();
    auto calc = std::make_shared<CDFTCalc>(input);
    // Stored before the status is checked, so a failed overlay still holds its place and index h
    // keeps matching the list.
    m_calcs.push_back(calc);
    if (calc->m_status == CDFTCalc::kComputed) continue;
    m_hasErrors = 1;
    if (calc->m_status == CDFTCalc::kRepeatedWidth) {
      AddError(FormatId(7388, input.m_model1.m_identifier, input.m_model1.m_path));
      continue;
    }
    AddError(GetCalcStatusText(calc->m_status, m_model.m_identifier));
    // Without data set 0 there is nothing to report, so the loop ends. A failed overlay sets
    // m_hasErrors and the run goes on.
    if (h == 0) {
      m_resultsValid = 0;
      break;
    }
  }
  return true;
}
