// The differential hysteresis type's identity, options, record, run and installation.
#include "reports/pore/hysteresis/DiffHysteresisReport.h"

#include <algorithm>

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "python/PyManager.h"
#include "reports/framework/options/DFTModelList.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

constexpr uint32_t kTooFewScansText = 8897;
constexpr uint32_t kNotUsableText = 8898;
constexpr uint32_t kLimitsNotRisingText = 8899;
constexpr uint32_t kScanReplacedText = 8908;
constexpr uint32_t kNoPythonModulesText = 1770;
constexpr uint32_t kErrorPageName = 8905;
constexpr uint32_t kPageNames[] = {8877, 8878, 8879, 8880, 8881};

}  // namespace

// Starts with a calculation over no scans, so m_differential is not null before the first run. Its
// status is then overwritten to mark it as not computed, which ScanLimit tests for.
CDiffHysteresisReport::CDiffHysteresisReport(CCoordSubset* owner)
    : CReportType(owner, kAlwaysOn),
      m_differential(std::make_shared<CDFTReverberiCalc>(std::vector<std::shared_ptr<CDFTCalc>>())) {
  m_differential->m_status = CDFTReverberiCalc::kNotComputed;
  // The qualified name makes plain that this class's version runs; a virtual call in a constructor
  // would not reach a further derived class anyway.
  CDiffHysteresisReport::SetDefaults();
}

CDiffHysteresisReport::CDiffHysteresisReport(const CFileSpec& path, int hubMode)
    : CReportType(path, hubMode, kAlwaysOn),
      m_differential(std::make_shared<CDFTReverberiCalc>(std::vector<std::shared_ptr<CDFTCalc>>())) {
  m_differential->m_status = CDFTReverberiCalc::kNotComputed;
  CDiffHysteresisReport::SetDefaults();
}

CDiffHysteresisReport::~CDiffHysteresisReport() = default;

CStr CDiffHysteresisReport::GetDisplayName() const { return Text(kCaptionId); }
void CDiffHysteresisReport::GetTypeName(CStr& name) const { name = Text(kTitleId); }

void CDiffHysteresisReport::SetDefaults() {
  m_switches.fill(1);
  m_regularization.SetDefaults();
  m_model.SetDefaults();
}

// The order of the transfers is the record's layout: the switches by index, then the
// regularization, then the model. Changing it would make stored records unreadable.
void CDiffHysteresisReport::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool loading = archive.IsLoading();
  for (int i = 0; i < kSwitchCount; ++i) {
    // Records before version 2 hold no contour switch. Reading one would take the bytes of the
    // next member, so the switch is turned on and nothing is read. Saving always writes it.
    if (i == kContourSwitch && loading && version < 2) {
      m_switches[kContourSwitch] = 1;
      continue;
    }
    archive.Transfer(m_switches[static_cast<size_t>(i)]);
  }
  archive.Transfer(m_regularization);
  archive.Transfer(m_model);
}

CReportDataItemBase* CDiffHysteresisReport::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                           CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(Text(kCaptionId)), 75, 775);
  table->AddTextRowById(7412, Text(m_model.m_geometry == 0 ? 3344 : 3345));
  table->AddTextRowById(7410, m_model.m_identifier);
  table->AddTextRowById(7409, m_regularization.GetText());
  return table->PlaceAfter(after);
}

// Run.

void CDiffHysteresisReport::ResetResults() {
  m_scans.clear();
  m_scanReplaced = 0;
  m_runContours.clear();
  m_runContoursReady = false;
  // A fresh object replaces the old one, so a holder of the earlier shared result does not see it
  // change.
  m_differential = std::make_shared<CDFTReverberiCalc>(std::vector<std::shared_ptr<CDFTCalc>>());
  m_differential->m_status = CDFTReverberiCalc::kNotComputed;
}

// Only the first data set is used. Every scan gets its own calculation, and the results must be
// added in scan order because AddScanResult compares each one with the last result kept.
bool CDiffHysteresisReport::DoInitReport(const GADList& list, uint16_t /*instanceCount*/) {
  ClearErrors();
  ResetResults();
  const GAD* set = list.GetAt(0);
  // A difference needs two neighbouring scans, so fewer than two end the run before anything is
  // calculated.
  if (!set || set->GetScanCount() < 2) {
    AddErrorFromId(kTooFewScansText);
    return false;
  }
  for (uint32_t i = 0; i < set->GetScanCount(); ++i)
    AddScanResult(std::make_shared<CDFTCalc>(BuildScanInput(*set, i)), i);
  return FinishScans();
}

// Builds one rising isotherm for a scan: the adsorption points below the scan's lowest pressure,
// followed by the scan's own points. Without the type's options in the set, a default input is
// returned.
SDFTInput CDiffHysteresisReport::BuildScanInput(const GAD& set, uint32_t i) const {
  SDFTInput input;
  const auto* own = dynamic_cast<const CDiffHysteresisReport*>(set.FindReportType(kReportTypeId));
  if (!own) return input;
  input.m_regularisation = own->m_regularization.GetValue();
  input.m_logSpacing = own->m_regularization.GetFlag() ? 1 : 0;
  const CDFTModelList& models = CDFTModelList::GetInstance();
  const int found = models.IndexOf(own->m_model);
  // A model that is not in the list leaves m_model1 at its default.
  if (found >= 0) input.m_model1 = models.GetAt(static_cast<size_t>(found));
  input.m_gas1 = set.GetGasName();
  input.m_temperature1 = set.Record().m_analysisTemperature;

  TPointPairs points;
  // Scan 0 is the desorption branch of the main isotherm; later scans have point lists of their
  // own.
  if (i >= 1)
    set.GetScanPoints(points, i, 1);
  else
    set.GetBranchPoints(points, kRelativeColumn, kReportTypeId, set.GetPressureRange(), kDesorptionBranch, false);
  // Read backwards, points taken at falling pressure come out rising. The front is then the lowest
  // pressure, which the joining below relies on.
  for (auto it = points.rbegin(); it != points.rend(); ++it) {
    input.m_pressures1.push_back(it->first);
    input.m_quantities1.push_back(it->second);
  }
  CPressureRange range;
  // The range is copied because its end may be lowered, and the data set's own range must stay as
  // it is.
  range.CopyFrom(set.GetPressureRange());
  range.SetRelative(1);
  const bool bounded = !input.m_pressures1.empty();
  const double lowest = bounded ? input.m_pressures1.front() : 0.0;
  // The end is only ever moved down, so a range that already stops below the scan is kept.
  if (bounded && range.GetEnd() > lowest) range.SetEnd(lowest);
  std::vector<double> xs;
  std::vector<double> ys;
  set.GetBranchPointVectors(xs, ys, kRelativeColumn, kReportTypeId, range, kAdsorptionBranch);
  // The joined isotherm ends below the scan's lowest pressure: a point at that pressure would repeat it.
  std::vector<double> joinedX;
  std::vector<double> joinedY;
  for (size_t k = 0; k < xs.size() && k < ys.size(); ++k) {
    // With a scan that starts at 0.3 and adsorption points at 0.1, 0.2, 0.3 and 0.4, only 0.1 and
    // 0.2 are joined. A scan without points sets no limit here.
    if (bounded && !(xs[k] < lowest)) continue;
    joinedX.push_back(xs[k]);
    joinedY.push_back(ys[k]);
  }
  // Inserting at the front keeps the pressures rising, and both arrays receive the same number of
  // values.
  input.m_pressures1.insert(input.m_pressures1.begin(), joinedX.begin(), joinedX.end());
  input.m_quantities1.insert(input.m_quantities1.begin(), joinedY.begin(), joinedY.end());
  return input;
}

// Two neighbouring results that end at the same width leave no interval between them, so the later
// one takes the place of the earlier. After that, positions in m_scans no longer equal scan
// numbers.
void CDiffHysteresisReport::AddScanResult(std::shared_ptr<CDFTCalc> result, uint32_t i) {
  if (!result) return;
  if (!m_scans.empty() && DFTResultsEndAtSameWidth(*m_scans.back(), *result)) {
    m_scanReplaced = 1;
    m_scans.pop_back();
    // The message counts scans from one: at i = 2 it names scans 2 and 3.
    AddError(FormatId(kScanReplacedText, i, i + 1));
  }
  m_scans.push_back(std::move(result));
}

// Only an unusable set of scans fails the run. An invalid differential result or a missing Python
// module adds a message, and the parts that do not depend on it can still be shown.
bool CDiffHysteresisReport::FinishScans() {
  m_differential = std::make_shared<CDFTReverberiCalc>(m_scans);
  if (!IsUsable()) {
    AddErrorFromId(kNotUsableText);
    return false;
  }
  if (!IsValid()) AddError(GetDifferentialErrorText());
  CPyManager* python = CPyManager::Instance();
  if (!python || !python->HasScipyAndNumpy()) AddErrorFromId(kNoPythonModulesText);
  // An interactive report leaves the contour job to the drawing of the graph. Otherwise it runs
  // here, so that a failure text is in the error list before the parts are counted.
  if (!IsInteractive() && IsValid() && GetSwitch(kContourSwitch)) ComputeRunContours();
  return true;
}

bool CDiffHysteresisReport::IsUsable() const {
  const auto failed = std::count_if(m_scans.begin(), m_scans.end(), [](const auto& r) { return !r || !r->IsValid(); });
  // One invalid scan is tolerated: five results with one failure are usable, five with two are
  // not.
  return m_scans.size() >= 2 && failed <= 1;
}

// The usability test comes first and overrides the status. A status without a case here gives an
// empty text.
CStr CDiffHysteresisReport::GetDifferentialErrorText() const {
  if (!IsUsable()) return Text(kNotUsableText);
  switch (m_differential ? m_differential->m_status : 0) {
    case CDFTReverberiCalc::kTooFewResults: return Text(kTooFewScansText);
    case CDFTReverberiCalc::kManyInvalid:
    case CDFTReverberiCalc::kLastInvalid: return Text(kNotUsableText);
    case CDFTReverberiCalc::kLimitNotRising: return Text(kLimitsNotRisingText);
    default: return CStr();
  }
}

// Pages.

std::vector<int> CDiffHysteresisReport::ShownParts() const {
  // The order in which kinds are added is the order of the pages.
  std::vector<int> kinds;
  // The error part comes first when the result is not whole, and whenever the run collected a text
  // (a missing Python module, a failed contour job), so that no message is lost.
  if (!(IsUsable() && IsValid() && !WasScanReplaced()) || !GetErrors().empty()) kinds.push_back(kErrors);
  if (GetSwitch(kResultsSwitch)) kinds.push_back(kResults);
  // The kind doubles as the index of its switch, so the enumeration values of the maps and the
  // switches must stay equal.
  for (int kind : {kContour, kDensityMap, kVolumeMap})
    if (GetSwitch(kind) && IsValid()) kinds.push_back(kind);
  if (GetSwitch(kScansSwitch)) kinds.push_back(kScanDistributions);
  return kinds;
}

// The list is worked out anew on each call, so the count follows a changed switch or a new error
// text, and page indices must be read against the current state.
uint16_t CDiffHysteresisReport::GetPartCount() const { return static_cast<uint16_t>(ShownParts().size()); }

int CDiffHysteresisReport::GetPartKind(int page) const {
  const std::vector<int> kinds = ShownParts();
  // A failed run shows the error part first; an index past the parts is the results part.
  return page >= 0 && static_cast<size_t>(page) < kinds.size() ? kinds[static_cast<size_t>(page)] : kResults;
}

void CDiffHysteresisReport::GetPartName(CStr& name, int partIndex) const {
  const int kind = GetPartKind(partIndex);
  // The error part is tested first because its name is kept apart from the table, which holds five
  // names indexed by kind.
  name = kind == kErrors ? Text(kErrorPageName) : kind >= 0 && kind < 5 ? Text(kPageNames[kind]) : CStr();
}

// Every branch that emits nothing returns the anchor unchanged, so the next item still has
// something to be placed after.
CReportDataItemBase* CDiffHysteresisReport::EmitPart(int partIndex, CReportPageData& page, const GADList& /*list*/,
                                                     CReportDataItemBase* after) {
  switch (GetPartKind(partIndex)) {
    case kResults: return EmitResultsPart(page, after);
    case kContour:
    case kDensityMap:
    case kVolumeMap: return IsValid() ? EmitMapPart(GetPartKind(partIndex), page, after) : after;
    // The scan distributions need only usable scans, not a valid differential result as the maps
    // do.
    case kScanDistributions: return IsUsable() ? EmitScanDistributionsPart(page, after) : after;
    case kErrors: {
      CReportDataItemBase* item = BuildErrorReportItem(page, after);
      return item ? item : after;
    }
    default: return after;
  }
}

// Descriptions.

bool RegisterDiffHysteresisDescription() {
  using T = CDiffHysteresisReport;
  std::vector<NMeta::SMemberEntry> members;
  // The index is captured by value because the accessors outlive the loop. Switch i takes the name
  // of page i, so the two must be kept in the same order.
  for (int i = 0; i < T::kSwitchCount; ++i)
    members.push_back(
        DescribeSwitchMember<T>([i](const T& t) { return t.GetSwitch(i) ? 1 : 0; }, TextOf(kPageNames[i])));
  members.push_back(
      NMeta::MakeMemberAccessor<T>([](const T& t) { return &t.GetRegularization(); },
                                   NMeta::ThroughPointer<const CDFTRegularization*>(
                                       NMeta::DescribeNestedRecord<CDFTRegularization>(0, TextOf(7409)))));
  members.push_back(NMeta::MakeMemberAccessor<T>(
      [](const T& t) { return &t.GetModelSpec(); },
      NMeta::ThroughPointer<const CDFTModelSpec*>(NMeta::DescribeNestedRecord<CDFTModelSpec>(0, TextOf(7410)))));
  // The static makes the registration happen once. Later calls build the member list again but
  // discard it and return the first result.
  static const bool kRegistered = NMeta::RegisterType<T>(TextOf(T::kTitleId), std::move(members));
  return kRegistered;
}

// Makes the type known under its id and registers its description. The factory hands ownership of
// each new report to its caller.
void InstallDiffHysteresisReportType() {
  InstallReportTypeFactory(CDiffHysteresisReport::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CDiffHysteresisReport>(spec, hubMode);
  });
  RegisterDiffHysteresisDescription();
}
