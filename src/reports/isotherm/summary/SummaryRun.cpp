// The summary's own values over data set 0 (single-point area and pore volumes, 4V/A widths) and its
// page: the surface-area, pore-volume and pore-size sections, the Freundlich, Temkin, alpha-s, DFT, Dubinin and
// nanoparticle sections and the pass/fail tests, each from the sample's own report types run anew.
#include <array>

#include "calc/LinearRegression.h"
#include "foundation/numbers/UnitSelection.h"
#include "reports/framework/run/GAD.h"
#include "reports/isotherm/alphas/AlphaSReportType.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "reports/isotherm/dubinin/DubininReportType.h"
#include "reports/isotherm/freundlich/FreundlichReportType.h"
#include "reports/isotherm/langmuir/LangmuirReportType.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "reports/isotherm/summary/SummaryValues.h"
#include "reports/isotherm/temkin/TemkinReportType.h"
#include "reports/isotherm/tplot/TPlotReportType.h"
#include "reports/pore/PoreSummaryFace.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// Collects one branch of the data set as plain points, with relative pressure as x and the
// adsorbed quantity as y, so that the point searches below need no knowledge of the data set. The
// order of the points is the one GetPointsInRange delivers, and a range without points gives an
// empty vector.
std::vector<CHVPoint> BranchPoints(const GAD& set, int id, const CPressureRange& range, int branch) {
  TPointPairs pairs;
  set.GetPointsInRange(pairs, kRelativeColumn, id, range, branch, false);
  std::vector<CHVPoint> points;
  for (const auto& [x, y] : pairs) points.emplace_back(x, y);
  return points;
}

// Gives 0 when the data set has no sample or the sample has no info. The result goes unchanged
// into the porosity and nanoparticle values through SSummaryEmission::density.
double SampleDensity(const GAD& set) {
  CGasAdsSample* sample = set.GetSample();
  const CGasAdsSmpInfo* info = sample ? sample->GetGasAdsSmpInfo() : nullptr;
  return info ? info->GetMass().density.GetValue() : 0.0;
}

// The type's run for the instances it asks over the data sets, with its errors kept out of its list.
bool RunReportType(CReportType* type, const GADList& list) {
  // A null type counts as a failed run, so callers can pass the result of FindReportType or of a
  // cast without testing it first.
  if (!type) return false;
  // Every call computes the type anew, even when an earlier block has already run it. The errors
  // are kept out by the SetCollectErrors(false) pass in FindSources, so that pass has to come
  // before the first call made for a page.
  return type->DoInitReport(list, type->GetInstanceCount(list));
}

// The sources of one emission: the sample's own report types and which of them computed.
struct SSummarySources {
  // The pointers are borrowed from data set 0, are never deleted here and stay null for a report
  // type the sample does not have.
  CBETReportType* bet = nullptr;
  CLangmuirReportType* langmuir = nullptr;
  CTPlotReportType* tplot = nullptr;
  CFreundlichReportType* freundlich = nullptr;
  CTemkinReportType* temkin = nullptr;
  CDubininReportType* dubinin = nullptr;
  CAlphaSReportType* alphas = nullptr;
  // These are filled once by FindSources and tell that the values of data set 0 exist, which is
  // more than the pointer being set. Blocks and tests read a result only behind its flag.
  bool betComputed = false, langmuirComputed = false, tplotComputed = false;
  // BJH adsorption, BJH desorption, Dollimore-Heal adsorption and desorption, in that order.
  std::array<CReportType*, 4> mesoTypes{};
  // An entry is non-null exactly where mesoComputed is true, which is why the blocks dereference
  // it after testing only the flag.
  std::array<const CBJHSummaryFace*, 4> meso{};
  std::array<bool, 4> mesoComputed{};
  CReportType* hkType = nullptr;
  CReportType* mpType = nullptr;

  // The list may hold nulls, which both loops over it test. It is used once to switch error
  // collection off and once to switch it on again, so a source added as a member has to be added
  // here as well to be covered by both.
  std::vector<CReportType*> All() const {
    return {bet,          langmuir,     tplot,        freundlich,   temkin, dubinin, alphas,
            mesoTypes[0], mesoTypes[1], mesoTypes[2], mesoTypes[3], hkType, mpType};
  }
};

// The position in this array is the index k used throughout: mesoTypes, meso, mesoComputed, the
// three flag arrays, the heading and label ids of the sections and the source numbers in MesoKind
// all follow this order. Reordering one of them alone would print one method's values under
// another's heading.
constexpr std::array<int, 4> kMesoIds = {SPoreReportTypeIds::kBJHAdsorption, SPoreReportTypeIds::kBJHDesorption,
                                         SPoreReportTypeIds::kDHAdsorption, SPoreReportTypeIds::kDHDesorption};

// The type's face when the type is present and its run computed data set 0's values.
template <typename Face>
const Face* RunPoreType(CReportType* type, const GADList& list) {
  // The cast gives null for a missing type as well as for one without this face, and then nothing
  // is run. Availability is asked last because it describes the outcome of the run just made.
  const auto* face = dynamic_cast<const Face*>(type);
  return face && RunReportType(type, list) && face->IsSummaryAvailable() ? face : nullptr;
}

// "between lower and upper (dimension)" of a BJH or Dollimore-Heal report.
CStr MesoRangeLabel(const CBJHSummaryFace& face, const CStr& dimension) {
  return FormatId(6047, face.GetLowerSizeLimit().FormatWithUnit(), face.GetUpperSizeLimit().FormatWithUnit(),
                  dimension);
}

// The selected dimension name is put in lower case because it is inserted into the middle of row
// labels.
CStr PoreDimensionText() {
  CStr text = GetUnitSelection_BJHPoreDim()->GetSelectedText();
  text.MakeLower();
  return text;
}

}  // namespace

// Single-point and derived values.

bool CSummaryReportType::ComputeSinglePointArea(const GAD& set) {
  // A pressure of zero or below stands for the automatic choice. A pressure set by the user is
  // searched for over the whole relative range from 0 to 1, while the automatic one aims at 0.3
  // and stays within what the BET report uses. In both cases the adsorption points are fetched
  // under the BET report type's id.
  double p = m_singlePointAreaPressure;
  const bool automatic = p <= 0;
  CPressureRange range;
  range.Set(0.0, 1.0, 1);
  if (automatic) {
    p = 0.3;
    const auto* bet = dynamic_cast<const CBETReportType*>(set.FindReportType(CBETReportType::kReportTypeId));
    if (!bet) return false;
    const CPressureRange& own = bet->GetPressureRange();
    // The search range is the overlap of the BET report's pressure range and its fit range. With a
    // pressure range of 0.05 to 0.30 and a fit range of 0.06 to 0.20, the search runs from 0.06 to
    // 0.20 although the target of 0.3 lies above it.
    range.Set(std::max(own.GetStart(), bet->GetFitRangeStart()), std::min(own.GetEnd(), bet->GetFitRangeEnd()), 1);
  }
  double quantity = 0.0;
  const bool found =
      FindNearestIsothermPoint(BranchPoints(set, CBETReportType::kReportTypeId, range, kAdsorptionBranch),
                               range.GetStart(), range.GetEnd(), p, quantity);
  // Only the automatic choice records the pressure here, taking p as it stands after the search,
  // so that the row label can name the point behind the area.
  if (found && automatic) m_singlePointAreaPressureUsed = p;
  // A point whose quantity is zero or negative is treated like no point at all: the value is
  // marked invalid and the area is set to 0.
  m_singlePointAreaValid = found && quantity > 0 ? 1 : 0;
  m_singlePointAreaValue =
      m_singlePointAreaValid != 0 ? SinglePointSurfaceArea(p, quantity, set.Record().m_crossSectionalArea) : 0.0;
  return m_singlePointAreaValid != 0;
}

// Finds the adsorbed quantity at the requested pressure on each branch, 0 for adsorption and 1 for
// desorption, and converts it to a liquid volume. The branches are independent, so one can fail
// while the other stays usable, and the result is true when at least one succeeded.
bool CSummaryReportType::ComputeSinglePointPoreVolumes(const GADList& list, const CReportType* bjhAdsorption) {
  if (list.GetCount() == 0) return false;
  const GAD& set = *list.GetAt(0);
  // The search works on these copies, so the pressures chosen in the options stay as they are
  // whatever happens to the working values.
  m_adsPressureUsed = m_adsPoreVolumePressure;
  m_desPressureUsed = m_desPoreVolumePressure;
  CPressureRange range;
  range.Set(0.0, 1.0, 1);
  for (int branch = 0; branch < 2; ++branch) {
    const size_t i = static_cast<size_t>(branch);
    // Only the validity is cleared. After a failed search m_poreVolume still holds its earlier
    // number, so readers have to test the validity before they use the volume.
    m_poreVolumeValid[i] = 0;
    double& pressure = branch == 0 ? m_adsPressureUsed : m_desPressureUsed;
    double quantity = 0.0;
    if (!FindQuantityAtPressure(BranchPoints(set, kReportTypeId, range, branch), 0.0, 1.0, pressure, quantity) ||
        quantity <= 0)
      continue;
    m_poreVolumeValid[i] = 1;
    // With a conversion factor of 0.0015 and an adsorbed quantity of 200, the volume is 0.3. A
    // factor of 0 gives a volume of 0 that still counts as valid, which is why the page also
    // requires a volume above 0 before it shows a row.
    m_poreVolume[i] = set.Record().m_densityConversionFactor * quantity;
    // The passed type is only a switch that asks for the pore-size limit; its own results are not
    // read. Without it the limits keep the values of the last call that asked for them, so a
    // volume can be recomputed without disturbing them.
    if (!bjhAdsorption) continue;
    // The size of the largest pores filled at the pressure, from a BJH adsorption type made for the file.
    m_poreSizeLimit[i] = 0.0;
    const BJHAdReportTypeMaker& maker = GetBJHAdReportTypeMaker();
    CGasAdsSample* sample = set.GetSample();
    // In these cases the limit stays 0, which means not determined, and the volume row prints a
    // fixed text in place of a size. The volume computed above remains valid.
    if (pressure > 0.9998 || !maker || !sample) continue;
    // The temporary type is destroyed at the end of each pass of the loop, and the sample's own
    // BJH report is left as it is. If the maker returns null, the cast below gives null too and
    // the limit stays 0.
    const std::unique_ptr<CReportType> temporary = maker(sample->GetFileName(), 2);
    if (const auto* face = dynamic_cast<const CBJHSummaryFace*>(temporary.get()))
      m_poreSizeLimit[i] = face->GetPoreSizeAtPressure(pressure, set.Record().m_gasName);
  }
  return m_poreVolumeValid[0] != 0 || m_poreVolumeValid[1] != 0;
}

// Divides each valid single-point pore volume by one surface area, taken from the first source
// that has one: BET, then Langmuir, then the single-point area. With a BET area of 250 and a
// Langmuir area of 340, both widths use 250. The single-point area is read from the members, so
// ComputeSinglePointArea has to run beforehand for that last choice to be current.
bool CSummaryReportType::ComputeAveragePoreWidths(const GADList& list, const CBETReportType* bet,
                                                  const CLangmuirReportType* langmuir,
                                                  const CReportType* bjhAdsorption) {
  double area = 0.0;
  if (bet && bet->GetFirstSurfaceArea() > 0) {
    area = bet->GetFirstSurfaceArea();
    m_areaBasisText = Text(6065).TrimRight();  // the text ends with a space to head the BET part names
  }
  // An area of exactly 0 means that no source has been accepted yet. A Langmuir result that is
  // computed but has an area of 0 therefore still lets the single-point area take over, which then
  // replaces the basis text as well.
  if (area == 0.0 && langmuir && langmuir->GetResult(0).computed) {
    area = langmuir->GetResult(0).surfaceArea;
    m_areaBasisText = Text(6066);
  }
  if (area == 0.0 && m_singlePointAreaValid != 0) {
    area = m_singlePointAreaValue;
    m_areaBasisText = Text(6067);
  }
  if (area == 0.0) return false;
  // The volumes are computed again only when the caller passes a BJH type and a branch is missing.
  // Callers that leave it out rely on ComputeSinglePointPoreVolumes having run before.
  if (bjhAdsorption && (m_poreVolumeValid[0] == 0 || m_poreVolumeValid[1] == 0))
    ComputeSinglePointPoreVolumes(list, bjhAdsorption);
  for (size_t i = 0; i < 2; ++i) {
    // A width is valid exactly when its branch's volume is. By 4V/A, a volume of 0.5 cm3/g over
    // 250 m2/g gives 8 nm.
    m_averageWidthValid[i] = m_poreVolumeValid[i];
    if (m_poreVolumeValid[i] != 0) m_averageWidth[i] = AveragePoreWidth4VA(m_poreVolume[i], area);
  }
  return true;
}

// The order of the three steps matters: the widths need the pore volumes and may fall back on the
// single-point area, so they come last. The BET and Langmuir reports are not run here; their
// results are taken as they stand. A value that cannot be computed shows only in its validity,
// never in the return value.
bool CSummaryReportType::DoInitReport(const GADList& list, uint16_t /*instanceCount*/) {
  if (list.GetCount() == 0) return true;
  const GAD& set = *list.GetAt(0);
  ComputeSinglePointArea(set);
  ComputeSinglePointPoreVolumes(list, set.FindReportType(kMesoIds[0]));
  const auto* langmuir =
      dynamic_cast<const CLangmuirReportType*>(set.FindReportType(CLangmuirReportType::kReportTypeId));
  ComputeAveragePoreWidths(list, dynamic_cast<const CBETReportType*>(set.FindReportType(CBETReportType::kReportTypeId)),
                           langmuir && langmuir->GetResult(0).computed ? langmuir : nullptr);
  return true;
}

bool CSummaryReportType::GetSPCValue(uint16_t variableId, double& value) const {
  // The variable number is turned into a branch index by subtraction: 114 and 153 give 0 for
  // adsorption, 115 and 154 give 1 for desorption. For a known variable the value is written even
  // when the result is false, so the caller has to go by the result; an unknown variable leaves
  // the value untouched.
  switch (variableId) {
    case 107: value = m_singlePointAreaValue; return m_singlePointAreaValid != 0;
    case 114:
    case 115: value = m_poreVolume[variableId - 114u]; return m_poreVolumeValid[variableId - 114u] != 0;
    case 153:
    case 154: value = m_averageWidth[variableId - 153u]; return m_averageWidthValid[variableId - 153u] != 0;
    default: return false;
  }
}

// Emission.

namespace {

// The source (index into the BJH and Dollimore-Heal types) and quantity (area, volume, width) of a kind.
struct SMesoKind {
  size_t source;
  int quantity;
};
// The source number is a position in kMesoIds. The default stands for the Dollimore-Heal
// desorption width and would also catch any unrelated kind, so only the twelve BJH and
// Dollimore-Heal kinds may be passed, as PassFailValue does.
SMesoKind MesoKind(EPassFailType kind) {
  switch (kind) {
    case EPassFailType::BJHAdsArea: return {0, 0};
    case EPassFailType::BJHDesArea: return {1, 0};
    case EPassFailType::BJHAdsPoreVolume: return {0, 1};
    case EPassFailType::BJHDesPoreVolume: return {1, 1};
    case EPassFailType::BJHAdsAveragePoreWidth: return {0, 2};
    case EPassFailType::BJHDesAveragePoreWidth: return {1, 2};
    case EPassFailType::DHAdsArea: return {2, 0};
    case EPassFailType::DHDesArea: return {3, 0};
    case EPassFailType::DHAdsPoreVolume: return {2, 1};
    case EPassFailType::DHDesPoreVolume: return {3, 1};
    case EPassFailType::DHAdsAveragePoreWidth: return {2, 2};
    default: return {3, 2};
  }
}

// Keeps the item that the next one is placed below. Each section builds its table apart from this
// position and then hands it to Place, which moves the position on; a section that returns early
// leaves no gap. EmitPart also uses the position to tell whether anything was placed after the
// header.
class CSummaryPage {
 public:
  CSummaryPage(CReportPageData& page, CReportDataItemBase* after) : m_page(page), m_last(after) {}

  // The table belongs to the caller and takes no position in the chain until it is passed to
  // Place.
  std::unique_ptr<CReportLabelValueTable> Table(uint32_t titleId) const {
    return std::make_unique<CReportLabelValueTable>(&m_page, SUnitAwareText(Text(titleId)), 75, 775);
  }
  void Place(CReportLabelValueTable& table) { m_last = table.PlaceAfter(m_last); }
  // An item another report type appended below the last one.
  void Follow(CReportDataItemBase* item) { m_last = item; }
  CReportDataItemBase* Last() const { return m_last; }
  CReportPageData& Page() const { return m_page; }

 private:
  CReportPageData& m_page;
  CReportDataItemBase* m_last;
};

void PorosityRow(CReportLabelValueTable& table, bool show, double volume, double density) {
  if (show) table.AddTextRowById(6187, MakePorosity(volume, density).FormatWithUnit());
}

// The "nothing shown" note below the header.
void NothingShownNote(CReportPageData& page, CReportDataItemBase* headerItem) {
  CReportTextData* note = page.AddTextItem();
  note->SetText(Text(6161));
  note->SetRect(SItemRect{75, 0, 775, 25}, false);
  note->AnchorTo(headerItem, 12);
}

using CSummary = CSummaryReportType;
// The three flag arrays are indexed by the position in kMesoIds, so MesoRow can pair flags[k] with
// mesoComputed[k].
constexpr std::array<int, 4> kMesoAreaFlags = {CSummary::kShowBJHAdsArea, CSummary::kShowBJHDesArea,
                                               CSummary::kShowDHAdsArea, CSummary::kShowDHDesArea};
constexpr std::array<int, 4> kMesoVolumeFlags = {CSummary::kShowBJHAdsPoreVolume, CSummary::kShowBJHDesPoreVolume,
                                                 CSummary::kShowDHAdsPoreVolume, CSummary::kShowDHDesPoreVolume};
constexpr std::array<int, 4> kMesoWidthFlags = {
    CSummary::kShowBJHAdsAveragePoreWidth, CSummary::kShowBJHDesAveragePoreWidth, CSummary::kShowDHAdsAveragePoreWidth,
    CSummary::kShowDHDesAveragePoreWidth};

// One emission of the page: the summary, data set 0 and what every block reads.
struct SSummaryEmission {
  // Reads data set 0 at once, so the list must not be empty; EmitPart deals with that case before
  // it builds this object. The summary, list and data set are held by reference, so the object
  // must not outlive the emission.
  SSummaryEmission(CSummary& type, const GADList& sets, CReportPageData& page, CReportDataItemBase* after)
      : summary(type), list(sets), set(*sets.GetAt(0)), out(page, after) {}

  bool Flag(int flag) const { return summary.GetFlag(flag) != 0; }
  // The row of meso type k under one of the flag sets above is shown.
  bool MesoRow(const std::array<int, 4>& flags, size_t k) const { return Flag(flags[k]) && s.mesoComputed[k]; }
  // Tells a section whether a BJH or Dollimore-Heal row will appear, so that it can decide about
  // its table before creating it.
  bool AnyMesoRow(const std::array<int, 4>& flags) const {
    return MesoRow(flags, 0) || MesoRow(flags, 1) || MesoRow(flags, 2) || MesoRow(flags, 3);
  }
  void Porosity(CReportLabelValueTable& table, double volume) const { PorosityRow(table, porosity, volume, density); }

  // The summary is not const here because the blocks compute into its working members and later
  // blocks read them from there.
  CSummary& summary;
  const GADList& list;
  const GAD& set;
  CSummaryPage out;
  SSummarySources s;
  // The plain members from here on are filled by EmitPart after construction and before the first
  // block runs.
  double density = 0.0;
  // The liquid volume per cm3 STP that every pore volume needs.
  double factor = 0.0;
  bool porosity = false;
  CStr dimension;
};

// The sample's own report types found and run, their errors kept out of their lists.
void FindSources(SSummaryEmission& e) {
  SSummarySources& s = e.s;
  const GAD& set = e.set;
  s.bet = dynamic_cast<CBETReportType*>(set.FindReportType(CBETReportType::kReportTypeId));
  s.langmuir = dynamic_cast<CLangmuirReportType*>(set.FindReportType(CLangmuirReportType::kReportTypeId));
  s.tplot = dynamic_cast<CTPlotReportType*>(set.FindReportType(CTPlotReportType::kReportTypeId));
  s.dubinin = dynamic_cast<CDubininReportType*>(set.FindReportType(CDubininReportType::kReportTypeId));
  s.freundlich = dynamic_cast<CFreundlichReportType*>(set.FindReportType(CFreundlichReportType::kReportTypeId));
  s.temkin = dynamic_cast<CTemkinReportType*>(set.FindReportType(CTemkinReportType::kReportTypeId));
  s.alphas = dynamic_cast<CAlphaSReportType*>(set.FindReportType(CAlphaSReportType::kReportTypeId));
  for (size_t k = 0; k < kMesoIds.size(); ++k) s.mesoTypes[k] = set.FindReportType(kMesoIds[k]);
  s.hkType = set.FindReportType(SPoreReportTypeIds::kHK);
  s.mpType = set.FindReportType(SPoreReportTypeIds::kMP);
  // Error collection has to be off before the first run below. It stays off for the later runs
  // made by the blocks and is switched on again at the end of EmitPart.
  for (CReportType* type : s.All())
    if (type) type->SetCollectErrors(false);
  // BET, Langmuir, t-plot and the four BJH and Dollimore-Heal types run for every page, whatever
  // rows are on, because several sections and the pass/fail tests share their results. The other
  // types are run by the block or test that needs them.
  s.betComputed = RunReportType(s.bet, e.list);
  // A successful run alone does not say that data set 0 was computed, so its own state is tested
  // too. The run comes first because it fails for a null pointer, which keeps the second test from
  // dereferencing it.
  s.langmuirComputed = RunReportType(s.langmuir, e.list) && s.langmuir->GetResult(0).computed;
  s.tplotComputed = RunReportType(s.tplot, e.list) && s.tplot->GetCalc(0).m_status == CTPlotCalc::kComputed;
  for (size_t k = 0; k < kMesoIds.size(); ++k) {
    s.meso[k] = RunPoreType<CBJHSummaryFace>(s.mesoTypes[k], e.list);
    s.mesoComputed[k] = s.meso[k] != nullptr;
  }
}

void EmitSurfaceArea(SSummaryEmission& e) {
  const SSummarySources& s = e.s;
  // The switch is tested first, so the area is computed here only when its row is wanted. The
  // computation leaves the area and its pressure in the summary's members, where the row below
  // picks them up.
  const bool singlePoint = e.Flag(CSummary::kShowSinglePointArea) && e.summary.ComputeSinglePointArea(e.set);
  const bool betRow = e.Flag(CSummary::kShowBETArea) && s.betComputed;
  const bool langmuirRow = e.Flag(CSummary::kShowLangmuirArea) && s.langmuirComputed;
  const bool microRow = e.Flag(CSummary::kShowTPlotMicroporeArea) && s.tplotComputed;
  const bool externalRow = e.Flag(CSummary::kShowTPlotExternalArea) && s.tplotComputed;
  // Leaving before the table is made keeps a section without rows from showing its title alone.
  if (!(singlePoint || betRow || langmuirRow || microRow || externalRow || e.AnyMesoRow(kMesoAreaFlags))) return;
  auto t = e.out.Table(6188);
  if (singlePoint) {
    // Index 2 asks for the pressure of the single-point area; the pore-volume section uses 0 and 1
    // for its two branches.
    t->AddTextRow(FormatId(6040, DPressureRel().GetUnitLabel(),
                           DPressureRel(e.summary.GetSinglePointPressureUsed(2)).FormatValue()),
                  DSurfaceArea(e.summary.GetSinglePointAreaValue()).FormatWithUnit());
    t->AddBlankRow();
  }
  if (betRow) {
    t->AddTextRowById(6041, DSurfaceArea(s.bet->GetFirstSurfaceArea()).FormatWithUnit());
    t->AddBlankRow();
  }
  if (langmuirRow) {
    t->AddTextRowById(6042, DSurfaceArea(s.langmuir->GetResult(0).surfaceArea).FormatWithUnit());
    t->AddBlankRow();
  }
  // A negative micropore area drops this row only; the external area from the same fit is still
  // shown.
  if (microRow && s.tplot->GetCalc(0).m_microporeArea >= 0) {
    t->AddTextRowById(6043, DSurfaceArea(s.tplot->GetCalc(0).m_microporeArea).FormatWithUnit());
    t->AddBlankRow();
  }
  if (externalRow) {
    t->AddTextRowById(6044, DSurfaceArea(s.tplot->GetCalc(0).m_externalArea).FormatWithUnit());
    t->AddBlankRow();
  }
  constexpr std::array<uint32_t, 4> kHeadings = {6045, 6046, 6048, 6049};
  for (size_t k = 0; k < kMesoIds.size(); ++k) {
    if (!e.MesoRow(kMesoAreaFlags, k)) continue;
    // The heading takes a row of its own with a blank value, and the row below it carries the size
    // range and the number.
    t->AddTextRow(Text(kHeadings[k]), CStr(u" "));
    t->AddTextRow(MesoRangeLabel(*s.meso[k], e.dimension), s.meso[k]->GetCumulativeArea().FormatWithUnit());
    t->AddBlankRow();
  }
  e.out.Place(*t);
}

void EmitPoreVolume(SSummaryEmission& e) {
  const SSummarySources& s = e.s;
  CSummary& summary = e.summary;
  // This runs before any switch is tested because EmitPoreSize needs the volumes even when no
  // volume row is shown. Moving it below the early return would leave the widths to whatever
  // volumes an earlier computation left behind.
  summary.ComputeSinglePointPoreVolumes(e.list, s.mesoTypes[0]);
  // A valid volume can still be 0 when the conversion factor is 0, so the value is tested as well
  // as the validity.
  const std::array<bool, 2> branchRow = {
      e.Flag(CSummary::kShowSinglePointAdsPoreVolume) && summary.IsSinglePointPoreVolumeValid(0) &&
          summary.GetSinglePointPoreVolume(0) > 0,
      e.Flag(CSummary::kShowSinglePointDesPoreVolume) && summary.IsSinglePointPoreVolumeValid(1) &&
          summary.GetSinglePointPoreVolume(1) > 0};
  const bool microVolume = e.Flag(CSummary::kShowTPlotMicroporeVolume) && s.tplotComputed;
  if (!(branchRow[0] || branchRow[1] || microVolume || e.AnyMesoRow(kMesoVolumeFlags))) return;
  auto t = e.out.Table(6189);
  for (int branch = 0; branch < 2; ++branch) {
    if (!branchRow[static_cast<size_t>(branch)]) continue;
    t->AddTextRow(Text(branch == 0 ? 6050 : 6051), CStr(u" "));
    const double limit = (branch == 0 ? summary.GetAdsPoreSizeLimit() : summary.GetDesPoreSizeLimit()).GetValue();
    const double volume = summary.GetSinglePointPoreVolume(branch);
    // The label names the pore-size limit, or the fixed text when the limit is 0, together with
    // the pressure actually used for the branch, which is read from the working value and not from
    // the option.
    t->AddTextRow(
        FormatId(6052, limit > 0 ? DPoreSize(limit).FormatWithUnit() : Text(3140), e.dimension,
                 DPressureRel().GetUnitLabel(), DPressureRel(summary.GetSinglePointPressureUsed(branch)).FormatValue()),
        DPoreVolume(volume).FormatWithUnit());
    e.Porosity(*t, volume);
    t->AddBlankRow();
  }
  if (microVolume) {
    const double volume = s.tplot->GetCalc(0).m_microporeVolume;
    // A true result means that the row has already been written for the missing conversion factor,
    // so neither the volume nor its porosity is added. The alpha-s, Horvath-Kawazoe and Astakhov
    // volumes use the same pattern.
    if (!CReportType::AddMissingDensityFactorRow(*t, 6056, e.factor)) {
      t->AddTextRowById(6056, DPoreVolume(volume).FormatWithUnit());
      e.Porosity(*t, volume);
    }
    t->AddBlankRow();
  }
  constexpr std::array<uint32_t, 4> kHeadings = {6057, 6058, 6059, 6060};
  for (size_t k = 0; k < kMesoIds.size(); ++k) {
    if (!e.MesoRow(kMesoVolumeFlags, k)) continue;
    const DPoreVolume volume = s.meso[k]->GetCumulativeVolume();
    t->AddTextRow(Text(kHeadings[k]), CStr(u" "));
    t->AddTextRow(MesoRangeLabel(*s.meso[k], e.dimension), volume.FormatWithUnit());
    e.Porosity(*t, volume.GetValue());
    t->AddBlankRow();
  }
  e.out.Place(*t);
}

// Has to follow EmitPoreVolume, whose single-point volumes the widths are made from.
void EmitPoreSize(SSummaryEmission& e) {
  const SSummarySources& s = e.s;
  CSummary& summary = e.summary;
  const bool widths = e.Flag(CSummary::kShowAveragePoreWidth);
  if (widths)
    summary.ComputeAveragePoreWidths(e.list, s.betComputed ? s.bet : nullptr,
                                     s.langmuirComputed ? s.langmuir : nullptr);
  // The volume is tested in addition to the validity because a volume of 0 would give a width of
  // 0, which is not shown.
  const auto shown = [&summary, widths](int i) {
    return widths && summary.IsAveragePoreWidthValid(i) && summary.GetSinglePointPoreVolume(i) > 0;
  };
  if (!(shown(0) || shown(1) || e.AnyMesoRow(kMesoWidthFlags))) return;
  auto t = e.out.Table(6190);
  for (int i = 0; i < 2; ++i) {
    if (!shown(i)) continue;
    // The label includes the name of the area the width was divided by, as set by
    // ComputeAveragePoreWidths.
    t->AddTextRow(FormatId(i == 0 ? 6061 : 6062, summary.GetAreaBasisText()),
                  DPoreWidth3(summary.GetAveragePoreWidth(i)).FormatWithUnit());
    t->AddBlankRow();
  }
  // Radius is 2V/A, width and diameter 4V/A.
  const CStr word = Text(GetUnitSelection_BJHPoreDim()->GetSelectedId() == 30 ? 6064 : 6063);
  constexpr std::array<uint32_t, 4> kLabels = {6070, 6071, 6078, 6079};
  for (size_t k = 0; k < kMesoIds.size(); ++k) {
    if (!e.MesoRow(kMesoWidthFlags, k)) continue;
    t->AddTextRow(FormatId(kLabels[k], e.dimension, word), s.meso[k]->GetAverageWidth().FormatWithUnit());
    t->AddBlankRow();
  }
  e.out.Place(*t);
}

void EmitFreundlich(SSummaryEmission& e) {
  // The switch is tested before the run, so a report whose section is off costs no computation.
  // The Temkin and alpha-s blocks do the same.
  if (!e.Flag(CSummary::kShowFreundlich) || !e.s.freundlich || !RunReportType(e.s.freundlich, e.list)) return;
  const SFreundlichResult& r = e.s.freundlich->GetResult(0);
  auto t = e.out.Table(6191);
  // K and its error are held in the display units already: printed as they stand, with the unit label.
  t->AddNumberPlusMinusRow(7216, 4, r.constant, r.constantError, DVolumeAds().GetUnitLabel());
  t->AddBlankRow();
  t->AddNumberPlusMinusRow(7214, 4, r.exponent, r.exponentError);
  t->AddBlankRow();
  e.out.Place(*t);
}

void EmitTemkin(SSummaryEmission& e) {
  if (!e.Flag(CSummary::kShowTemkin) || !e.s.temkin || !RunReportType(e.s.temkin, e.list)) return;
  const STemkinResult& r = e.s.temkin->GetResult(0);
  auto t = e.out.Table(6192);
  t->AddNumberPlusMinusRow(7244, 6, r.b, r.bError, FormatId(7245, DVolumeAds().GetUnitLabel()));
  t->AddBlankRow();
  t->AddNumberPlusMinusRow(7251, 4, r.bindingConstant, r.bindingConstantError, DPressureAbs().GetUnitLabel());
  t->AddBlankRow();
  e.out.Place(*t);
}

// The area against the reference's, and the micropore volume from the intercept; no blank rows.
void EmitAlphaS(SSummaryEmission& e) {
  CAlphaSReportType* alphas = e.s.alphas;
  if (!e.Flag(CSummary::kShowAlphaS) || !alphas || !RunReportType(alphas, e.list)) return;
  auto t = e.out.Table(6193);
  // Without a positive reference area the row is left out altogether. With one, a computation that
  // fails still gets its row, with a text in place of the value.
  if (alphas->GetReferenceArea().GetValue() > 0) {
    DSurfaceArea0 area;
    t->AddTextRowById(8153, alphas->ComputeSurfaceArea(area) ? area.FormatWithUnit() : Text(8155));
  }
  // The intercept of the fit is an adsorbed quantity, so it needs the same conversion as the
  // single-point volumes: an intercept of 40 with a factor of 0.0015 gives 0.06.
  const double volume = alphas->GetFitResult().m_intercept * e.factor;
  if (!CReportType::AddMissingDensityFactorRow(*t, 8154, e.factor)) {
    t->AddTextRowById(8154, DPoreVolume(volume).FormatWithUnit());
    e.Porosity(*t, volume);
  }
  e.out.Place(*t);
}

// A DFT type whose data set 0 computed appends its own summary table.
void EmitDFT(SSummaryEmission& e) {
  for (const auto& [flag, id] : {std::pair{CSummary::kShowDFTPoreSize, SPoreReportTypeIds::kDFTPoreSize},
                                 std::pair{CSummary::kShowDFTSurfaceEnergy, SPoreReportTypeIds::kDFTSurfaceEnergy},
                                 std::pair{CSummary::kShowDFTDualModel, SPoreReportTypeIds::kDFTDualModel}}) {
    auto* type = dynamic_cast<CReportType*>(e.set.FindReportType(id));
    auto* dft = dynamic_cast<CDFTSummaryFace*>(type);
    // The order matters: the switch and the face are tested before the run, and availability only
    // after it, since it depends on the run. A type that fails any of them is skipped and the next
    // one is still tried.
    if (!e.Flag(flag) || !dft || !RunReportType(type, e.list) || !dft->IsSummaryAvailable()) continue;
    // The returned item has to become the last one, otherwise the next table would be attached to
    // the same item as this one.
    e.out.Follow(dft->AppendSummaryTable(e.out.Page(), e.out.Last()));
  }
}

void EmitNanoparticleSize(SSummaryEmission& e) {
  // The size is derived from the BET area and the sample's density, so no report type of its own
  // is run for it.
  if (!e.Flag(CSummary::kShowNanoparticleSize) || !e.s.betComputed) return;
  auto t = e.out.Table(6106);
  t->AddTextRowById(6162, MakeNanoparticleSize(e.s.bet->GetFirstSurfaceArea(), e.density).FormatWithUnit());
  t->AddBlankRow();
  e.out.Place(*t);
}

void EmitHorvathKawazoe(SSummaryEmission& e) {
  const bool volumeRow = e.Flag(CSummary::kShowHKPoreVolume), widthRow = e.Flag(CSummary::kShowHKPoreWidth);
  if (!volumeRow && !widthRow) return;
  const auto* hk = RunPoreType<CHKSummaryFace>(e.s.hkType, e.list);
  if (!hk) return;
  auto t = e.out.Table(6194);
  if (volumeRow) {
    const DPoreVolume volume = hk->GetPoreVolume();
    // The label is built first because both the missing-factor row and the normal one carry it,
    // including the pressure of the volume.
    const CStr label = FormatId(6072, DPressureRel().GetUnitLabel(), hk->GetPoreVolumePressure().FormatValue());
    if (!CReportType::AddMissingDensityFactorRow(*t, label, e.factor)) {
      t->AddTextRow(label, volume.FormatWithUnit());
      e.Porosity(*t, volume.GetValue());
    }
    t->AddBlankRow();
  }
  if (widthRow) {
    t->AddTextRowById(6073, hk->GetMedianWidth().FormatWithUnit());
    t->AddBlankRow();
  }
  e.out.Place(*t);
}

void EmitDubinin(SSummaryEmission& e) {
  CDubininReportType* dubinin = e.s.dubinin;
  const bool drRows = e.Flag(CSummary::kShowDRArea) || e.Flag(CSummary::kShowDRVolume);
  const bool daRows = e.Flag(CSummary::kShowDAArea) || e.Flag(CSummary::kShowDAVolume);
  // One run serves both methods, and it is made only when at least one of the four rows is
  // switched on.
  if (!(drRows || daRows) || !dubinin || !RunReportType(dubinin, e.list)) return;
  // A method gets its table only if the Dubinin report itself has it selected and one of its rows
  // is on here. The two area rows share one label, so the table title is what tells the methods
  // apart.
  if (dubinin->m_methodFlags[CDubininReportType::kRadushkevich] != 0 && drRows) {
    auto t = e.out.Table(6195);
    if (e.Flag(CSummary::kShowDRArea)) {
      t->AddTextRowById(6074, dubinin->GetRadushkevichArea().FormatWithUnit());
      t->AddBlankRow();
    }
    if (e.Flag(CSummary::kShowDRVolume)) {
      t->AddTextRowById(6075, dubinin->GetRadushkevichVolume().FormatWithUnit());
      t->AddBlankRow();
    }
    e.out.Place(*t);
  }
  if (dubinin->m_methodFlags[CDubininReportType::kAstakhov] != 0 && daRows) {
    auto t = e.out.Table(6198);
    if (e.Flag(CSummary::kShowDAArea)) {
      t->AddTextRowById(6074, dubinin->GetAstakhovArea().FormatWithUnit());
      t->AddBlankRow();
    }
    if (e.Flag(CSummary::kShowDAVolume)) {
      const double volume = dubinin->GetAstakhovVolume().GetValue();
      if (!CReportType::AddMissingDensityFactorRow(*t, 6076, e.factor)) {
        t->AddTextRowById(6076, DPoreVolume(volume).FormatWithUnit());
        e.Porosity(*t, volume);
      }
      t->AddBlankRow();
    }
    e.out.Place(*t);
  }
}

void EmitMP(SSummaryEmission& e) {
  const bool areaRow = e.Flag(CSummary::kShowMPArea), volumeRow = e.Flag(CSummary::kShowMPVolume);
  const bool widthRow = e.Flag(CSummary::kShowMPPoreWidth);
  if (!areaRow && !volumeRow && !widthRow) return;
  const auto* mp = RunPoreType<CMPSummaryFace>(e.s.mpType, e.list);
  if (!mp) return;
  auto t = e.out.Table(6199);
  // The area and the volume are cumulated over the same widths, so one range label serves both
  // rows.
  const CStr range = FormatId(6081, mp->GetFirstWidth().FormatWithUnit(), mp->GetLastWidth().FormatWithUnit());
  if (areaRow) {
    t->AddTextRow(Text(6077), CStr(u" "));
    t->AddTextRow(range, mp->GetCumulativeArea().FormatWithUnit());
    t->AddBlankRow();
  }
  if (volumeRow) {
    const DPoreVolume volume = mp->GetCumulativeVolume();
    t->AddTextRow(Text(6080), CStr(u" "));
    t->AddTextRow(range, volume.FormatWithUnit());
    e.Porosity(*t, volume.GetValue());
    t->AddBlankRow();
  }
  if (widthRow) {
    t->AddTextRowById(6082, mp->GetAverageWidth().FormatWithUnit());
    t->AddBlankRow();
  }
  e.out.Place(*t);
}

// A single-point pore volume tested at the entry's own pressure, the one its name shows.
bool PassFailPoreVolume(SSummaryEmission& e, const CSummaryPassFail& entry, double& value) {
  // The entry's pressures are put into the summary's options for one computation and the options
  // are then restored. With the page at 0.95 and the entry at 0.90, the test uses 0.90 while the
  // page's setting remains 0.95. No BJH type is passed, so the pore-size limits are left alone.
  CSummary& summary = e.summary;
  const int branch = entry.GetKind() == EPassFailType::SinglePointAdsPoreVolume ? 0 : 1;
  const double ads = summary.m_adsPoreVolumePressure, des = summary.m_desPoreVolumePressure;
  summary.m_adsPoreVolumePressure = entry.m_adsPoreVolumePressure;
  summary.m_desPoreVolumePressure = entry.m_desPoreVolumePressure;
  summary.ComputeSinglePointPoreVolumes(e.list);
  const bool available = summary.IsSinglePointPoreVolumeValid(branch);
  // The value has to be taken before the recomputation below, which overwrites the member with the
  // volume at the page's own pressure.
  value = available ? summary.GetSinglePointPoreVolume(branch) : 0.0;
  summary.m_adsPoreVolumePressure = ads;
  summary.m_desPoreVolumePressure = des;
  // Restoring the options alone would leave the working volumes at the entry's pressures; this
  // brings them back to the page's own for the tests that follow.
  summary.ComputeSinglePointPoreVolumes(e.list);
  return available;
}

bool PassFailDubinin(SSummaryEmission& e, EPassFailType kind, double& value) {
  CDubininReportType* dubinin = e.s.dubinin;
  const bool astakhov = kind == EPassFailType::DAArea || kind == EPassFailType::DAVolume;
  // The method being tested must be selected in the Dubinin report; otherwise the test is not
  // evaluated even though the run succeeded.
  if (!dubinin || !RunReportType(dubinin, e.list) ||
      dubinin->m_methodFlags[astakhov ? CDubininReportType::kAstakhov : CDubininReportType::kRadushkevich] == 0)
    return false;
  switch (kind) {
    case EPassFailType::DAArea: value = dubinin->GetAstakhovArea().GetValue(); break;
    case EPassFailType::DAVolume: value = dubinin->GetAstakhovVolume().GetValue(); break;
    case EPassFailType::DRArea: value = dubinin->GetRadushkevichArea().GetValue(); break;
    default: value = dubinin->GetRadushkevichVolume().GetValue();
  }
  return true;
}

// The value a pass/fail entry tests; false when its source is missing or fails.
bool PassFailValue(SSummaryEmission& e, const CSummaryPassFail& entry, double& value) {
  const SSummarySources& s = e.s;
  CSummary& summary = e.summary;
  const EPassFailType kind = entry.GetKind();
  switch (kind) {
    case EPassFailType::SinglePointArea:
      value = 0.0;
      if (!s.bet || !summary.ComputeSinglePointArea(e.set)) return false;
      value = summary.GetSinglePointAreaValue();
      return true;
    case EPassFailType::BETArea:
      if (!s.betComputed) return false;
      value = s.bet->GetFirstSurfaceArea();
      return true;
    case EPassFailType::LangmuirArea:
      if (!s.langmuirComputed) return false;
      value = s.langmuir->GetResult(0).surfaceArea;
      return true;
    case EPassFailType::TPlotMicroporeArea:
    case EPassFailType::TPlotExternalArea:
    case EPassFailType::TPlotMicroporeVolume: {
      if (!s.tplotComputed) return false;
      const CTPlotCalc& calc = s.tplot->GetCalc(0);
      value = kind == EPassFailType::TPlotMicroporeArea  ? calc.m_microporeArea
              : kind == EPassFailType::TPlotExternalArea ? calc.m_externalArea
                                                         : calc.m_microporeVolume;
      return true;
    }
    case EPassFailType::SinglePointAdsPoreVolume:
    case EPassFailType::SinglePointDesPoreVolume: return PassFailPoreVolume(e, entry, value);
    case EPassFailType::AveragePoreWidth: {
      // The volumes are computed afresh at the page's own pressures, so the test does not depend
      // on the switches of the page or on the entries before it.
      summary.ComputeSinglePointPoreVolumes(e.list);
      const bool available =
          summary.ComputeAveragePoreWidths(e.list, s.betComputed ? s.bet : nullptr,
                                           s.langmuirComputed ? s.langmuir : nullptr, s.mesoTypes[0]) &&
          (summary.IsAveragePoreWidthValid(0) || summary.IsAveragePoreWidthValid(1));
      // The adsorption width is tested when it is valid, and the desorption width only in its
      // place. When neither is valid the number read here has no meaning, and the false result
      // makes the caller drop it.
      value = summary.GetAveragePoreWidth(summary.IsAveragePoreWidthValid(0) ? 0 : 1);
      return available;
    }
    case EPassFailType::NanoparticleSize:
      if (!s.betComputed) return false;
      value = MakeNanoparticleSize(s.bet->GetFirstSurfaceArea(), e.density).GetValue();
      return true;
    case EPassFailType::DAArea:
    case EPassFailType::DAVolume:
    case EPassFailType::DRArea:
    case EPassFailType::DRVolume: return PassFailDubinin(e, kind, value);
    case EPassFailType::BJHAdsArea:
    case EPassFailType::BJHDesArea:
    case EPassFailType::BJHAdsPoreVolume:
    case EPassFailType::BJHDesPoreVolume:
    case EPassFailType::BJHAdsAveragePoreWidth:
    case EPassFailType::BJHDesAveragePoreWidth:
    case EPassFailType::DHAdsArea:
    case EPassFailType::DHDesArea:
    case EPassFailType::DHAdsPoreVolume:
    case EPassFailType::DHDesPoreVolume:
    case EPassFailType::DHAdsAveragePoreWidth:
    case EPassFailType::DHDesAveragePoreWidth: {
      const SMesoKind meso = MesoKind(kind);
      // This flag also guarantees that the face dereferenced below is not null.
      if (!s.mesoComputed[meso.source]) return false;
      const CBJHSummaryFace& face = *s.meso[meso.source];
      value = meso.quantity == 0   ? face.GetCumulativeArea().GetValue()
              : meso.quantity == 1 ? face.GetCumulativeVolume().GetValue()
                                   : face.GetAverageWidth().GetValue();
      return true;
    }
    case EPassFailType::HKPoreVolume:
    case EPassFailType::HKPoreWidth: {
      // The Horvath-Kawazoe run is made here as well because the section that shows it returns
      // without running it when its rows are off.
      const auto* hk = RunPoreType<CHKSummaryFace>(s.hkType, e.list);
      if (!hk) return false;
      value = kind == EPassFailType::HKPoreVolume ? hk->GetPoreVolume().GetValue() : hk->GetMedianWidth().GetValue();
      return true;
    }
    case EPassFailType::MPArea:
    case EPassFailType::MPVolume:
    case EPassFailType::MPPoreWidth: {
      const auto* mp = RunPoreType<CMPSummaryFace>(s.mpType, e.list);
      if (!mp) return false;
      value = kind == EPassFailType::MPArea     ? mp->GetCumulativeArea().GetValue()
              : kind == EPassFailType::MPVolume ? mp->GetCumulativeVolume().GetValue()
                                                : mp->GetAverageWidth().GetValue();
      return true;
    }
    default: return false;
  }
}

// A source that is missing or fails leaves its test not evaluated.
void EmitPassFail(SSummaryEmission& e) {
  // The section appears as soon as one entry is enabled, even if none of the enabled tests can be
  // evaluated.
  bool anyTest = false;
  for (int i = 0; i < CSummary::kPassFailCount; ++i) anyTest = anyTest || e.summary.PassFail(i).m_enabled != 0;
  if (!anyTest) return;
  auto t = e.out.Table(6163);
  for (int i = 0; i < CSummary::kPassFailCount; ++i) {
    const CSummaryPassFail& entry = e.summary.PassFail(i);
    if (entry.m_enabled == 0) continue;
    double value = 0.0;
    if (!PassFailValue(e, entry, value)) {
      // The test keeps its row with a text in place of the result, and the loop goes on, so one
      // missing source does not hide the other tests.
      t->AddTextRow(GetPassFailTestName(entry), Text(6168));
      continue;
    }
    for (const SPassFailRow& row : MakePassFailRows(entry, value)) t->AddTextRow(row.label, row.value);
  }
  e.out.Place(*t);
}

}  // namespace

CReportDataItemBase* CSummaryReportType::EmitPart(int /*partIndex*/, CReportPageData& page, const GADList& list,
                                                  CReportDataItemBase* after) {
  // This has to come before the emission object is made, because that object reads data set 0 in
  // its constructor.
  if (list.GetCount() == 0) {
    // No sample: the header and the nothing-shown note.
    CReportLabelValueTable header(&page, SUnitAwareText(GetReportTitle()), 75, 775);
    CReportDataItemBase* headerItem = header.PlaceAfter(after);
    NothingShownNote(page, headerItem);
    return headerItem;
  }
  SSummaryEmission e(*this, list, page, after);
  e.density = SampleDensity(e.set);
  e.factor = e.set.Record().m_densityConversionFactor;
  e.porosity = GetFlag(kShowPorosity) != 0;
  // Switches error collection off for the sample's report types. There is no return between here
  // and the loop at the end that switches it on again, and a new early exit would have to do the
  // same.
  FindSources(e);
  e.dimension = PoreDimensionText();

  CReportLabelValueTable header(&page, SUnitAwareText(GetReportTitle()), 75, 775);
  e.out.Place(header);
  // Kept so that the end of the method can tell whether a block moved the position on.
  CReportDataItemBase* headerItem = e.out.Last();
  // The order of the blocks is the order of the sections on the page, and part of it is also
  // needed for the values: EmitPoreVolume computes what EmitPoreSize divides. The pass/fail block
  // comes last because its tests recompute the summary's working values.
  for (void (*block)(SSummaryEmission&) :
       {EmitSurfaceArea, EmitPoreVolume, EmitPoreSize, EmitFreundlich, EmitTemkin, EmitAlphaS, EmitDFT,
        EmitNanoparticleSize, EmitHorvathKawazoe, EmitDubinin, EmitMP, EmitPassFail})
    block(e);
  // The position still being at the header means that every block returned without placing a
  // table, whether its rows were switched off or its sources failed.
  if (e.out.Last() == headerItem) NothingShownNote(page, headerItem);
  for (CReportType* type : e.s.All())
    if (type) type->SetCollectErrors(true);
  return e.out.Last();
}
