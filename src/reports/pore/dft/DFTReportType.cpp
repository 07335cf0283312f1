// The DFT types' identity, options, record, pages, options report, validation and installation.
#include "reports/pore/dft/DFTReportType.h"

#include <sstream>

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/pore/dft/DFTResultGraph.h"
#include "reports/pore/dft/DFTSubReports.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

// Carries what the DFT report types share; their differences come from the traits passed to the
// constructor. Construction builds a list of parts (tables and graphs) and applies defaults, and
// SerializeMembers later fills the same objects from a record. For output, GetPartCount,
// GetPartName and EmitPart turn a page index into an enabled part through FindPagePart, and the
// part draws itself from m_calcs. An error page shifts the parts by one, so these methods must
// agree on m_hasErrors. Validation works on the measured points and needs no finished calculation.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

constexpr double kLowPressureLimit = 1.0 / 7600.0;

}  // namespace

// The traits are copied first because BuildParts takes the part count and the model kind from
// them. The parts must exist before SetDefaults, which skips them while the list is null.
CDFTReportType::CDFTReportType(CCoordSubset* owner, const SDFTTypeTraits& traits)
    : CReportType(owner, 0), m_traits(traits) {
  m_parts = std::make_unique<CBaseReportList>(0, true);
  BuildParts(*m_parts, IsPoreSizeReport() ? kPorePartCount : kEnergyPartCount);
  m_goodnessVsSmoothing = std::make_unique<CDFTGoodnessVsSmoothing>(this);
  CDFTReportType::SetDefaults();
}

CDFTReportType::CDFTReportType(const CFileSpec& path, int hubMode, const SDFTTypeTraits& traits)
    : CReportType(path, hubMode, 0), m_traits(traits) {
  m_parts = std::make_unique<CBaseReportList>(0, true);
  BuildParts(*m_parts, IsPoreSizeReport() ? kPorePartCount : kEnergyPartCount);
  m_goodnessVsSmoothing = std::make_unique<CDFTGoodnessVsSmoothing>(this);
  CDFTReportType::SetDefaults();
}

// Defined here because unique_ptr needs the complete CDFTGoodnessVsSmoothing, which the header
// only forward-declares.
CDFTReportType::~CDFTReportType() = default;

CStr CDFTReportType::GetDisplayName() const { return GetResultTitle().Concat(Text(7398)); }

void CDFTReportType::BuildParts(CBaseReportList& list, size_t count) const {
  // Graphs of volume quantities keep a non-const owner pointer, through which they reach the
  // sample that holds imported data; the area graphs get null.
  auto* self = const_cast<CDFTReportType*>(this);
  const int32_t kind = GetModelKind();
  std::vector<CBaseReport*> parts;
  if (count == kEnergyPartCount) {
    parts = {new CDFTSurfaceEnergyResultTable(),    new CDFTIsothermTable(),
             new CDFTResultGraph(kind, 2, nullptr), new CDFTResultGraph(kind, 3, nullptr),
             new CDFTResultGraph(kind, 9, nullptr), new CDFTGoodnessOfFitGraph(true),
             new CDFTGoodnessOfFitGraph(false)};
  } else if (count == kOldPorePartCount) {
    parts = {new CDFTPoreResultTable(),
             new CDFTIsothermTable(),
             new CDFTResultGraph(kind, 2, nullptr),
             new CDFTResultGraph(kind, 3, nullptr),
             new CDFTResultGraph(kind, 4, nullptr),
             new CDFTResultGraph(kind, 5, self),
             new CDFTResultGraph(kind, 6, self),
             new CDFTResultGraph(kind, 7, self),
             new CDFTGoodnessOfFitGraph(true),
             new CDFTGoodnessOfFitGraph(false)};
  } else {
    parts = {new CDFTPoreResultTable(),
             new CDFTIsothermTable(),
             new CDFTResultGraph(kind, 2, nullptr),
             new CDFTResultGraph(kind, 3, nullptr),
             new CDFTResultGraph(kind, 9, nullptr),
             new CDFTResultGraph(kind, 4, nullptr),
             new CDFTResultGraph(kind, 5, self),
             new CDFTResultGraph(kind, 6, self),
             new CDFTResultGraph(kind, 10, self),
             new CDFTResultGraph(kind, 7, self),
             new CDFTGoodnessOfFitGraph(true),
             new CDFTGoodnessOfFitGraph(false)};
  }
  list.SetSize(static_cast<uint16_t>(parts.size()));
  for (size_t i = 0; i < parts.size(); ++i) list.SetAt(static_cast<uint32_t>(i), parts[i]);
}

void CDFTReportType::SetDefaults() {
  m_regularization.SetDefaults();
  m_model.SetDefaults();
  m_referenceModel.SetDefaults();
  if (m_parts) m_parts->SetDefaults();
  GetPressureRange().SetDefaults();
  GetPressureRange().SetStart(0.0);
  // The kind follows from the report type, so it is put back after both models have been reset.
  m_model.m_kind = GetModelKind();
  m_referenceModel.m_kind = GetModelKind();
  m_referenceFile = CStr();
  m_referenceRange.Set(1e-9, 1.0, 1);
  m_branch = kAdsorption;
}

// Version 1 holds the older list of ten pore parts: its parts go to their places in the list of twelve;
// the two graphs it lacks keep their defaults and are switched off.
void CDFTReportType::ReadOldPartList(CDataArchive& archive) {
  CBaseReportList old(0, true);
  BuildParts(old, kOldPorePartCount);
  // The record goes into a scratch list, so a failed read leaves m_parts as it was.
  archive.Transfer(old);
  if (!archive.IsGood()) return;
  // Indexed by old position. Old part 4, the graph of quantity 4, goes to place 5 because quantity
  // 9 now sits at 4; old part 7, quantity 7, goes to 9. A change of order in BuildParts has to be
  // followed here.
  static constexpr uint32_t kPlaces[kOldPorePartCount] = {0, 1, 2, 3, 5, 6, 7, 9, 10, 11};
  for (uint32_t i = 0; i < kOldPorePartCount; ++i) {
    CBaseReport* from = old.GetAt(i);
    CBaseReport* to = m_parts->GetAt(kPlaces[i]);
    if (!from || !to) continue;
    // Settings travel as bytes written by the old part and read by its counterpart, which works
    // because both places hold the same class. Each pair gets a fresh stream.
    std::stringstream bytes;
    from->Write(bytes);
    to->Read(bytes);
  }
  for (uint32_t i : {4u, 8u})
    if (CBaseReport* part = m_parts->GetAt(i)) {
      part->SetDefaults();
      part->SetEnabled(false);
    }
}

// One routine loads and stores, so the order of the transfers is the record layout. Storing uses
// the current layout whatever version is passed in. Loading follows the record: version 3, for
// example, has no legacy header, carries the reference fields and gets the adsorption branch by
// default.
void CDFTReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool storing = archive.IsStoring();
  const int v = storing ? kCurrentVersion : version;
  // Applies to loading up to version 2. A failed skip marks the archive as failed before an option
  // has been changed.
  if (!storing && v <= 2 && !SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  archive.Transfer(m_regularization);
  archive.Transfer(m_model);
  archive.Transfer(GetPressureRange());
  // Dual-model records come this way too, as their traits also set poreSize; surface-energy
  // records of version 1 already match the list of seven.
  if (!storing && v == 1 && IsPoreSizeReport())
    ReadOldPartList(archive);
  else
    archive.Transfer(*m_parts);
  if (v >= 2) {
    archive.Transfer(m_referenceFile);
    archive.Transfer(m_referenceModel);
    archive.Transfer(m_referenceRange);
  } else {
    m_referenceFile = CStr();
    m_referenceModel.SetDefaults();
    m_referenceRange.Set(1e-9, 1.0, 1);
  }
  if (v >= 4)
    archive.Transfer(m_branch);
  else
    m_branch = kAdsorption;
  if (!storing) {
    // Reading or resetting the models can change their kind, so the one from the traits is
    // restored.
    m_model.m_kind = GetModelKind();
    m_referenceModel.m_kind = GetModelKind();
  }
}

CStr CDFTReportType::GetBranchText() const {
  if (m_branch == kDesorption) return Text(5507);
  if (m_branch == kBothBranches) return FormatStr(CStr(u"%1% + %2% "), Text(5506), Text(5507));
  return Text(5506);
}

// Pages.

std::vector<CDFTSubReport*> CDFTReportType::EnabledParts() const {
  // Rebuilt on each call, so page numbers follow the current enabled flags. The pointers are
  // borrowed from m_parts.
  std::vector<CDFTSubReport*> parts;
  for (uint16_t i = 0; i < m_parts->GetCount(); ++i) {
    auto* part = dynamic_cast<CDFTSubReport*>(m_parts->GetAt(i));
    if (part && part->IsEnabled()) parts.push_back(part);
  }
  return parts;
}

// With errors and four enabled parts the count is 5: page 0 is the error page, pages 1 to 4 the
// parts. Invalid results leave at most the error page.
uint16_t CDFTReportType::GetPartCount() const {
  const size_t parts = m_resultsValid != 0 ? EnabledParts().size() : 0;
  return static_cast<uint16_t>((m_hasErrors != 0 ? 1 : 0) + parts);
}

CDFTSubReport* CDFTReportType::FindPagePart(int partIndex) const {
  const int j = partIndex - (m_hasErrors != 0 ? 1 : 0);
  const std::vector<CDFTSubReport*> parts = EnabledParts();
  return j >= 0 && j < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(j)] : nullptr;
}

void CDFTReportType::GetPartName(CStr& name, int partIndex) const {
  name = GetResultTitle().Concat(u" ");
  if (m_hasErrors != 0 && partIndex == 0) {
    name = name.Concat(u" ").Concat(Text(8118));
    return;
  }
  const CBaseReport* part = FindPagePart(partIndex);
  if (!part) part = m_parts->GetAt(0);
  if (part) name = name.Concat(part->GetDisplayName());
}

CReportDataItemBase* CDFTReportType::EmitPart(int partIndex, CReportPageData& page, const GADList& list,
                                              CReportDataItemBase* after) {
  CReportDataItemBase* anchor = AddValidationWarning(list, page, after);
  if (m_hasErrors != 0 && partIndex == 0) return BuildErrorReportItem(page, anchor);
  CDFTSubReport* part = FindPagePart(partIndex);
  // Returning the anchor keeps the chain of page items intact when there is nothing to draw. The
  // test for empty m_calcs also protects parts such as CDFTResultGraph, which reads the first
  // calculation unasked.
  if (!part || m_calcs.empty()) return anchor;
  return part->AddToPage(*this, list, m_calcs, page, anchor);
}

bool CDFTReportType::IsPerDataSet() const {
  for (uint16_t i = 0; i < m_parts->GetCount(); ++i) {
    const auto* part = dynamic_cast<const CDFTSubReport*>(m_parts->GetAt(i));
    if (part && part->NeedsOverlayDataSets()) return true;
  }
  return false;
}

// Options report.

CReportDataItemBase* CDFTReportType::ExportToReport(CReportPageData& page, const CExportOptions& options,
                                                    CReportDataItemBase* after) {
  auto table = CReportLabelValueTable::CReportLabelValueTableShowTitle(options.ShowsHeadings(), &page,
                                                                       SUnitAwareText(GetDisplayName()), 75, 775);
  table->AddTextRowById(7411, DFTTypeName(m_model.m_type));
  table->AddTextRowById(7412, DFTGeometryName(m_model.m_geometry));
  table->AddTextRowById(7410, m_model.m_identifier);
  if (IsDualModel()) {
    table->AddTextRowById(7414, CFileSpec(m_referenceFile).GetCompactPath(54));
    table->AddTextRowById(7413, m_referenceModel.m_identifier);
  }
  table->AddTextRowById(7409, m_regularization.GetText());
  if (IsPoreSizeReport()) table->AddTextRowById(7408, GetBranchText());
  CReportDataItemBase* last = table->PlaceAfter(after);
  return m_parts->AddOptionsTable(page, options.ShowsHeadings(), last);
}

// Validation.

bool CDFTReportType::CheckDFTData(const GADList& list, CReportLabelValueTable* table) const {
  const GAD* set = list.GetAt(0);
  if (!set) return false;
  // Data set 0 may carry its own options of this report type; their pressure range then selects
  // the points, otherwise this object's range does.
  const CDFTReportType* own = dynamic_cast<const CDFTReportType*>(set->FindReportType(GetReportTypeId()));
  TPointPairs points;
  set->GetPointsInRange(points, kRelativeColumn, GetReportTypeId(), (own ? own : this)->GetPressureRange(),
                        kAdsorptionBranch, true);
  if (points.empty()) return false;
  const double first = points.front().first;
  const double last = points.back().first;
  bool flagged = false;
  const auto row = [&](const CStr& label, bool failed, uint32_t status, uint32_t note) {
    // Gathered before the table test, so FailsValidation, which passes no table, gets the same
    // verdict as the printed rows.
    flagged = flagged || failed;
    if (!table) return;
    table->AddTextRow(label, Text(failed ? status : 10022));
    table->AddTextRow(CStr(u" "), failed ? Text(note) : CStr());
    table->AddBlankRow();
  };
  // The limit is about 0.000132: a first point at 0.001 is flagged with texts 8046 and 8047, one
  // at 0.0001 passes with text 10022.
  row(Text(8013), first > kLowPressureLimit, 8046, 8047);
  if (IsPoreSizeReport())
    row(CStr(u" "), last > 0.9, 8048, 8049);
  else
    row(CStr(u" "), last > 0.6, 8050, 8051);
  return flagged;
}

CReportDataItemBase* CDFTReportType::AddValidationItems(CReportPageData& page, const GADList& list,
                                                        CReportDataItemBase* after) {
  CReportDataItemBase* note = AddNotGeneratedNote(list, page, after);
  if (note != after) return note;
  CReportLabelValueTable table(&page, SUnitAwareText(GetDisplayName()), 75, 775);
  CheckDFTData(list, &table);
  table.AddBlankRow();
  return table.PlaceAfter(after);
}

// Results of data set 0.

bool CDFTReportType::GetSPCValue(uint16_t variableId, double& value) const {
  // IsSummaryAvailable must come first, since it rules out an empty m_calcs before element 0 is
  // read.
  if (!IsSummaryAvailable() || !m_calcs[0] || !m_calcs[0]->IsValid()) return false;
  const int id = GetReportTypeId();
  // The variable has to belong to this report type: 139 asked of type 119 returns false and leaves
  // value untouched.
  if ((id == 118 && variableId == 138) || (id == 119 && variableId == 140) || (id == 125 && variableId == 155)) {
    value = GetTotalSurfaceArea();
    return true;
  }
  if ((id == 118 && variableId == 139) || (id == 125 && variableId == 156)) {
    value = GetTotalPoreVolume();
    return true;
  }
  return false;
}

void CDFTReportType::GetResultValues(std::vector<std::pair<CStr, double>>& values, int dataSetIndex) {
  if (dataSetIndex < 0 || static_cast<size_t>(dataSetIndex) >= m_calcs.size()) return;
  const CDFTCalc& calc = *m_calcs[static_cast<size_t>(dataSetIndex)];
  if (!calc.IsValid()) return;
  values.emplace_back(Text(7493), calc.TotalArea());
  if (IsPoreSizeReport()) values.emplace_back(Text(7491), calc.TotalVolume());
}

// Installation.

namespace {

// The id and the class both come from T, so a further report type needs just one more call below.
template <typename T>
void InstallOne() {
  InstallReportTypeFactory(T::kReportTypeId,
                           [](const CFileSpec& spec, int hubMode) { return std::make_unique<T>(spec, hubMode); });
}

}  // namespace

void InstallDFTReportTypes() {
  InstallOne<CDFTDualModelReportType>();
  InstallOne<CDFTPoreSizeReportType>();
  InstallOne<CDFTSurfaceEnergyReportType>();
  RegisterDFTDescriptions();
}
