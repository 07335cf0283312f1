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

constexpr int kBETId = 103;

std::vector<CHVPoint> BranchPoints(const GAD& set, int id, const CPressureRange& range, int branch) {
  TPointPairs pairs;
  set.GetPointsInRange(pairs, kRelativeColumn, id, range, branch, false);
  std::vector<CHVPoint> points;
  for (const auto& [x, y] : pairs) points.emplace_back(x, y);
  return points;
}

double SampleDensity(const GAD& set) {
  CGasAdsSample* sample = set.GetSample();
  const CGasAdsSmpInfo* info = sample ? sample->GetGasAdsSmpInfo() : nullptr;
  return info ? info->GetMass().density.GetValue() : 0.0;
}

// The type's run for the instances it asks over the data sets, with its errors kept out of its list.
bool RunReportType(CReportType* type, const GADList& list) {
  if (!type) return false;
  return type->DoInitReport(list, type->GetInstanceCount(list));
}

// The sources of one emission: the sample's own report types and which of them computed.
struct SSummarySources {
  CBETReportType* bet = nullptr;
  CLangmuirReportType* langmuir = nullptr;
  CTPlotReportType* tplot = nullptr;
  CFreundlichReportType* freundlich = nullptr;
  CTemkinReportType* temkin = nullptr;
  CDubininReportType* dubinin = nullptr;
  CAlphaSReportType* alphas = nullptr;
  bool betComputed = false, langmuirComputed = false, tplotComputed = false;
  // BJH adsorption, BJH desorption, Dollimore-Heal adsorption and desorption, in that order.
  std::array<CReportType*, 4> mesoTypes{};
  std::array<const CBJHSummaryFace*, 4> meso{};
  std::array<bool, 4> mesoComputed{};
  CReportType* hkType = nullptr;
  CReportType* mpType = nullptr;

  std::vector<CReportType*> All() const {
    return {bet,          langmuir,     tplot,        freundlich,   temkin, dubinin, alphas,
            mesoTypes[0], mesoTypes[1], mesoTypes[2], mesoTypes[3], hkType, mpType};
  }
};

constexpr std::array<int, 4> kMesoIds = {106, 107, 120, 121};
constexpr int kHKId = 108;
constexpr int kMPId = 110;

// The type's face when the type is present and its run computed data set 0's values.
template <typename Face>
const Face* RunPoreType(CReportType* type, const GADList& list) {
  const auto* face = dynamic_cast<const Face*>(type);
  return face && RunReportType(type, list) && face->IsSummaryAvailable() ? face : nullptr;
}

// "between lower and upper (dimension)" of a BJH or Dollimore-Heal report.
CStr MesoRangeLabel(const CBJHSummaryFace& face, const CStr& dimension) {
  return FormatId(6047, face.GetLowerSizeLimit().FormatWithUnit(), face.GetUpperSizeLimit().FormatWithUnit(),
                  dimension);
}

CStr PoreDimensionText() {
  CStr text = GetUnitSelection_BJHPoreDim()->GetSelectedText();
  text.MakeLower();
  return text;
}

}  // namespace

// Single-point and derived values.

bool CSummaryReportType::ComputeSinglePointArea(const GAD& set) {
  double p = m_singlePointAreaPressure;
  const bool automatic = p <= 0;
  CPressureRange range;
  range.Set(0.0, 1.0, 1);
  if (automatic) {
    p = 0.3;
    const auto* bet = dynamic_cast<const CBETReportType*>(set.FindReportType(kBETId));
    if (!bet) return false;
    const CPressureRange& own = bet->GetPressureRange();
    range.Set(std::max(own.GetStart(), bet->GetFitRangeStart()), std::min(own.GetEnd(), bet->GetFitRangeEnd()), 1);
  }
  double quantity = 0.0;
  const bool found = FindNearestIsothermPoint(BranchPoints(set, kBETId, range, kAdsorptionBranch), range.GetStart(),
                                              range.GetEnd(), p, quantity);
  if (found && automatic) m_singlePointAreaPressureUsed = p;
  m_singlePointAreaValid = found && quantity > 0 ? 1 : 0;
  m_singlePointAreaValue =
      m_singlePointAreaValid != 0 ? SinglePointSurfaceArea(p, quantity, set.Record().m_crossSectionalArea) : 0.0;
  return m_singlePointAreaValid != 0;
}

bool CSummaryReportType::ComputeSinglePointPoreVolumes(const GADList& list, const CReportType* bjhAdsorption) {
  if (list.GetCount() == 0) return false;
  const GAD& set = *list.GetAt(0);
  m_adsPressureUsed = m_adsPoreVolumePressure;
  m_desPressureUsed = m_desPoreVolumePressure;
  CPressureRange range;
  range.Set(0.0, 1.0, 1);
  for (int branch = 0; branch < 2; ++branch) {
    const size_t i = static_cast<size_t>(branch);
    m_poreVolumeValid[i] = 0;
    double& pressure = branch == 0 ? m_adsPressureUsed : m_desPressureUsed;
    double quantity = 0.0;
    if (!FindQuantityAtPressure(BranchPoints(set, kReportTypeId, range, branch), 0.0, 1.0, pressure, quantity) ||
        quantity <= 0)
      continue;
    m_poreVolumeValid[i] = 1;
    m_poreVolume[i] = set.Record().m_densityConversionFactor * quantity;
    if (!bjhAdsorption) continue;
    // The size of the largest pores filled at the pressure, from a BJH adsorption type made for the file.
    m_poreSizeLimit[i] = 0.0;
    const BJHAdReportTypeMaker& maker = GetBJHAdReportTypeMaker();
    CGasAdsSample* sample = set.GetSample();
    if (pressure > 0.9998 || !maker || !sample) continue;
    const std::unique_ptr<CReportType> temporary = maker(sample->GetFileName(), 2);
    if (const auto* face = dynamic_cast<const CBJHSummaryFace*>(temporary.get()))
      m_poreSizeLimit[i] = face->GetPoreSizeAtPressure(pressure, set.Record().m_gasName);
  }
  return m_poreVolumeValid[0] != 0 || m_poreVolumeValid[1] != 0;
}

bool CSummaryReportType::ComputeAveragePoreWidths(const GADList& list, const CBETReportType* bet,
                                                  const CLangmuirReportType* langmuir,
                                                  const CReportType* bjhAdsorption) {
  double area = 0.0;
  if (bet && bet->GetFirstSurfaceArea() > 0) {
    area = bet->GetFirstSurfaceArea();
    m_areaBasisText = Text(6065).TrimRight();  // the text ends with a space to head the BET part names
  }
  if (area == 0.0 && langmuir && langmuir->GetResult(0).computed) {
    area = langmuir->GetResult(0).surfaceArea;
    m_areaBasisText = Text(6066);
  }
  if (area == 0.0 && m_singlePointAreaValid != 0) {
    area = m_singlePointAreaValue;
    m_areaBasisText = Text(6067);
  }
  if (area == 0.0) return false;
  if (bjhAdsorption && (m_poreVolumeValid[0] == 0 || m_poreVolumeValid[1] == 0))
    ComputeSinglePointPoreVolumes(list, bjhAdsorption);
  for (size_t i = 0; i < 2; ++i) {
    m_averageWidthValid[i] = m_poreVolumeValid[i];
    if (m_poreVolumeValid[i] != 0) m_averageWidth[i] = AveragePoreWidth4VA(m_poreVolume[i], area);
  }
  return true;
}

bool CSummaryReportType::DoInitReport(const GADList& list, uint16_t /*instanceCount*/) {
  if (list.GetCount() == 0) return true;
  const GAD& set = *list.GetAt(0);
  ComputeSinglePointArea(set);
  ComputeSinglePointPoreVolumes(list, set.FindReportType(kMesoIds[0]));
  const auto* langmuir = dynamic_cast<const CLangmuirReportType*>(set.FindReportType(104));
  ComputeAveragePoreWidths(list, dynamic_cast<const CBETReportType*>(set.FindReportType(kBETId)),
                           langmuir && langmuir->GetResult(0).computed ? langmuir : nullptr);
  return true;
}

bool CSummaryReportType::GetSPCValue(uint16_t variableId, double& value) const {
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

class CSummaryPage {
 public:
  CSummaryPage(CReportPageData& page, CReportDataItemBase* after) : m_page(page), m_last(after) {}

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

}  // namespace

CReportDataItemBase* CSummaryReportType::EmitPart(int /*partIndex*/, CReportPageData& page, const GADList& list,
                                                  CReportDataItemBase* after) {
  if (list.GetCount() == 0) {
    // No sample: the header and the nothing-shown note.
    CReportLabelValueTable header(&page, SUnitAwareText(GetReportTitle()), 75, 775);
    CReportDataItemBase* headerItem = header.PlaceAfter(after);
    CReportTextData* note = page.AddTextItem();
    note->SetText(Text(6161));
    note->SetRect(SItemRect{75, 0, 775, 25}, false);
    note->AnchorTo(headerItem, 12);
    return headerItem;
  }
  const GAD& set = *list.GetAt(0);
  const double density = SampleDensity(set);
  // The liquid volume per cm3 STP that every pore volume below needs.
  const double factor = set.Record().m_densityConversionFactor;
  const bool porosity = GetFlag(kShowPorosity) != 0;
  SSummarySources s;
  s.bet = dynamic_cast<CBETReportType*>(set.FindReportType(103));
  s.langmuir = dynamic_cast<CLangmuirReportType*>(set.FindReportType(104));
  s.tplot = dynamic_cast<CTPlotReportType*>(set.FindReportType(105));
  s.dubinin = dynamic_cast<CDubininReportType*>(set.FindReportType(109));
  s.freundlich = dynamic_cast<CFreundlichReportType*>(set.FindReportType(113));
  s.temkin = dynamic_cast<CTemkinReportType*>(set.FindReportType(114));
  s.alphas = dynamic_cast<CAlphaSReportType*>(set.FindReportType(116));
  for (size_t k = 0; k < kMesoIds.size(); ++k) s.mesoTypes[k] = set.FindReportType(kMesoIds[k]);
  s.hkType = set.FindReportType(kHKId);
  s.mpType = set.FindReportType(kMPId);
  for (CReportType* type : s.All())
    if (type) type->SetCollectErrors(false);
  s.betComputed = RunReportType(s.bet, list);
  s.langmuirComputed = RunReportType(s.langmuir, list) && s.langmuir->GetResult(0).computed;
  s.tplotComputed = RunReportType(s.tplot, list) && s.tplot->GetCalc(0).m_status == CTPlotCalc::kComputed;
  for (size_t k = 0; k < kMesoIds.size(); ++k) {
    s.meso[k] = RunPoreType<CBJHSummaryFace>(s.mesoTypes[k], list);
    s.mesoComputed[k] = s.meso[k] != nullptr;
  }
  const CStr dimension = PoreDimensionText();
  constexpr std::array<int, 4> kMesoAreaFlags = {kShowBJHAdsArea, kShowBJHDesArea, kShowDHAdsArea, kShowDHDesArea};
  constexpr std::array<int, 4> kMesoVolumeFlags = {kShowBJHAdsPoreVolume, kShowBJHDesPoreVolume, kShowDHAdsPoreVolume,
                                                   kShowDHDesPoreVolume};
  constexpr std::array<int, 4> kMesoWidthFlags = {kShowBJHAdsAveragePoreWidth, kShowBJHDesAveragePoreWidth,
                                                  kShowDHAdsAveragePoreWidth, kShowDHDesAveragePoreWidth};
  const auto mesoRow = [this, &s](const std::array<int, 4>& flags, size_t k) {
    return GetFlag(flags[k]) != 0 && s.mesoComputed[k];
  };
  const auto anyMesoRow = [&mesoRow](const std::array<int, 4>& flags) {
    return mesoRow(flags, 0) || mesoRow(flags, 1) || mesoRow(flags, 2) || mesoRow(flags, 3);
  };

  CSummaryPage out(page, after);
  CReportLabelValueTable header(&page, SUnitAwareText(GetReportTitle()), 75, 775);
  out.Place(header);
  CReportDataItemBase* headerItem = out.Last();

  // Surface area.
  const bool singlePoint = GetFlag(kShowSinglePointArea) != 0 && ComputeSinglePointArea(set);
  const bool betRow = GetFlag(kShowBETArea) != 0 && s.betComputed;
  const bool langmuirRow = GetFlag(kShowLangmuirArea) != 0 && s.langmuirComputed;
  const bool microRow = GetFlag(kShowTPlotMicroporeArea) != 0 && s.tplotComputed;
  const bool externalRow = GetFlag(kShowTPlotExternalArea) != 0 && s.tplotComputed;
  if (singlePoint || betRow || langmuirRow || microRow || externalRow || anyMesoRow(kMesoAreaFlags)) {
    auto t = out.Table(6188);
    if (singlePoint) {
      t->AddTextRow(
          FormatId(6040, DPressureRel().GetUnitLabel(), DPressureRel(m_singlePointAreaPressureUsed).FormatValue()),
          DSurfaceArea(m_singlePointAreaValue).FormatWithUnit());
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
      if (!mesoRow(kMesoAreaFlags, k)) continue;
      t->AddTextRow(Text(kHeadings[k]), CStr(u" "));
      t->AddTextRow(MesoRangeLabel(*s.meso[k], dimension), s.meso[k]->GetCumulativeArea().FormatWithUnit());
      t->AddBlankRow();
    }
    out.Place(*t);
  }

  // Pore volume.
  ComputeSinglePointPoreVolumes(list, s.mesoTypes[0]);
  const bool adsVolume =
      GetFlag(kShowSinglePointAdsPoreVolume) != 0 && m_poreVolumeValid[0] != 0 && m_poreVolume[0] > 0;
  const bool desVolume =
      GetFlag(kShowSinglePointDesPoreVolume) != 0 && m_poreVolumeValid[1] != 0 && m_poreVolume[1] > 0;
  const bool microVolume = GetFlag(kShowTPlotMicroporeVolume) != 0 && s.tplotComputed;
  if (adsVolume || desVolume || microVolume || anyMesoRow(kMesoVolumeFlags)) {
    auto t = out.Table(6189);
    for (int branch = 0; branch < 2; ++branch) {
      if (!(branch == 0 ? adsVolume : desVolume)) continue;
      const size_t i = static_cast<size_t>(branch);
      t->AddTextRow(Text(branch == 0 ? 6050 : 6051), CStr(u" "));
      const double limit = m_poreSizeLimit[i];
      t->AddTextRow(
          FormatId(6052, limit > 0 ? DPoreSize(limit).FormatWithUnit() : Text(3140), dimension,
                   DPressureRel().GetUnitLabel(), DPressureRel(GetSinglePointPressureUsed(branch)).FormatValue()),
          DPoreVolume(m_poreVolume[i]).FormatWithUnit());
      PorosityRow(*t, porosity, m_poreVolume[i], density);
      t->AddBlankRow();
    }
    if (microVolume) {
      const double volume = s.tplot->GetCalc(0).m_microporeVolume;
      if (!AddMissingDensityFactorRow(*t, 6056, factor)) {
        t->AddTextRowById(6056, DPoreVolume(volume).FormatWithUnit());
        PorosityRow(*t, porosity, volume, density);
      }
      t->AddBlankRow();
    }
    constexpr std::array<uint32_t, 4> kHeadings = {6057, 6058, 6059, 6060};
    for (size_t k = 0; k < kMesoIds.size(); ++k) {
      if (!mesoRow(kMesoVolumeFlags, k)) continue;
      const DPoreVolume volume = s.meso[k]->GetCumulativeVolume();
      t->AddTextRow(Text(kHeadings[k]), CStr(u" "));
      t->AddTextRow(MesoRangeLabel(*s.meso[k], dimension), volume.FormatWithUnit());
      PorosityRow(*t, porosity, volume.GetValue(), density);
      t->AddBlankRow();
    }
    out.Place(*t);
  }

  // Pore size.
  {
    const bool widths = GetFlag(kShowAveragePoreWidth) != 0;
    if (widths)
      ComputeAveragePoreWidths(list, s.betComputed ? s.bet : nullptr, s.langmuirComputed ? s.langmuir : nullptr);
    const auto shown = [this, widths](size_t i) {
      return widths && m_averageWidthValid[i] != 0 && m_poreVolume[i] > 0;
    };
    if (shown(0) || shown(1) || anyMesoRow(kMesoWidthFlags)) {
      auto t = out.Table(6190);
      for (size_t i = 0; i < 2; ++i) {
        if (!shown(i)) continue;
        t->AddTextRow(FormatId(i == 0 ? 6061 : 6062, m_areaBasisText), DPoreWidth3(m_averageWidth[i]).FormatWithUnit());
        t->AddBlankRow();
      }
      // Radius is 2V/A, width and diameter 4V/A.
      const CStr word = Text(GetUnitSelection_BJHPoreDim()->GetSelectedId() == 30 ? 6064 : 6063);
      constexpr std::array<uint32_t, 4> kLabels = {6070, 6071, 6078, 6079};
      for (size_t k = 0; k < kMesoIds.size(); ++k) {
        if (!mesoRow(kMesoWidthFlags, k)) continue;
        t->AddTextRow(FormatId(kLabels[k], dimension, word), s.meso[k]->GetAverageWidth().FormatWithUnit());
        t->AddBlankRow();
      }
      out.Place(*t);
    }
  }

  // Freundlich.
  if (GetFlag(kShowFreundlich) != 0 && s.freundlich && RunReportType(s.freundlich, list)) {
    const SFreundlichResult& r = s.freundlich->GetResult(0);
    auto t = out.Table(6191);
    // K and its error are held in the display units already: printed as they stand, with the unit label.
    t->AddNumberPlusMinusRow(7216, 4, r.constant, r.constantError, DVolumeAds().GetUnitLabel());
    t->AddBlankRow();
    t->AddNumberPlusMinusRow(7214, 4, r.exponent, r.exponentError);
    t->AddBlankRow();
    out.Place(*t);
  }

  // Temkin.
  if (GetFlag(kShowTemkin) != 0 && s.temkin && RunReportType(s.temkin, list)) {
    const STemkinResult& r = s.temkin->GetResult(0);
    auto t = out.Table(6192);
    t->AddNumberPlusMinusRow(7244, 6, r.b, r.bError, FormatId(7245, DVolumeAds().GetUnitLabel()));
    t->AddBlankRow();
    t->AddNumberPlusMinusRow(7251, 4, r.bindingConstant, r.bindingConstantError, DPressureAbs().GetUnitLabel());
    t->AddBlankRow();
    out.Place(*t);
  }

  // Alpha-s: the area against the reference's, and the micropore volume from the intercept; no blank rows.
  if (GetFlag(kShowAlphaS) != 0 && s.alphas && RunReportType(s.alphas, list)) {
    auto t = out.Table(6193);
    if (s.alphas->GetReferenceArea().GetValue() > 0) {
      DSurfaceArea0 area;
      t->AddTextRowById(8153, s.alphas->ComputeSurfaceArea(area) ? area.FormatWithUnit() : Text(8155));
    }
    const double volume = s.alphas->GetFitResult().m_intercept * factor;
    if (!AddMissingDensityFactorRow(*t, 8154, factor)) {
      t->AddTextRowById(8154, DPoreVolume(volume).FormatWithUnit());
      PorosityRow(*t, porosity, volume, density);
    }
    out.Place(*t);
  }

  // DFT blocks: a DFT type whose data set 0 computed appends its own summary table.
  for (const auto& [flag, id] :
       {std::pair{kShowDFTPoreSize, 118}, std::pair{kShowDFTSurfaceEnergy, 119}, std::pair{kShowDFTDualModel, 125}}) {
    auto* type = dynamic_cast<CReportType*>(set.FindReportType(id));
    auto* dft = dynamic_cast<CDFTSummaryFace*>(type);
    if (GetFlag(flag) == 0 || !dft || !RunReportType(type, list) || !dft->IsSummaryAvailable()) continue;
    out.Follow(dft->AppendSummaryTable(out.Page(), out.Last()));
  }

  // Nanoparticle size.
  if (GetFlag(kShowNanoparticleSize) != 0 && s.betComputed) {
    auto t = out.Table(6106);
    t->AddTextRowById(6162, MakeNanoparticleSize(s.bet->GetFirstSurfaceArea(), density).FormatWithUnit());
    t->AddBlankRow();
    out.Place(*t);
  }

  // Horvath-Kawazoe.
  if (GetFlag(kShowHKPoreVolume) != 0 || GetFlag(kShowHKPoreWidth) != 0) {
    if (const auto* hk = RunPoreType<CHKSummaryFace>(s.hkType, list)) {
      auto t = out.Table(6194);
      if (GetFlag(kShowHKPoreVolume) != 0) {
        const DPoreVolume volume = hk->GetPoreVolume();
        const CStr label = FormatId(6072, DPressureRel().GetUnitLabel(), hk->GetPoreVolumePressure().FormatValue());
        if (!AddMissingDensityFactorRow(*t, label, factor)) {
          t->AddTextRow(label, volume.FormatWithUnit());
          PorosityRow(*t, porosity, volume.GetValue(), density);
        }
        t->AddBlankRow();
      }
      if (GetFlag(kShowHKPoreWidth) != 0) {
        t->AddTextRowById(6073, hk->GetMedianWidth().FormatWithUnit());
        t->AddBlankRow();
      }
      out.Place(*t);
    }
  }

  // Dubinin.
  const bool drRows = GetFlag(kShowDRArea) != 0 || GetFlag(kShowDRVolume) != 0;
  const bool daRows = GetFlag(kShowDAArea) != 0 || GetFlag(kShowDAVolume) != 0;
  if ((drRows || daRows) && s.dubinin && RunReportType(s.dubinin, list)) {
    if (s.dubinin->m_methodFlags[CDubininReportType::kRadushkevich] != 0 && drRows) {
      auto t = out.Table(6195);
      if (GetFlag(kShowDRArea) != 0) {
        t->AddTextRowById(6074, s.dubinin->GetRadushkevichArea().FormatWithUnit());
        t->AddBlankRow();
      }
      if (GetFlag(kShowDRVolume) != 0) {
        t->AddTextRowById(6075, s.dubinin->GetRadushkevichVolume().FormatWithUnit());
        t->AddBlankRow();
      }
      out.Place(*t);
    }
    if (s.dubinin->m_methodFlags[CDubininReportType::kAstakhov] != 0 && daRows) {
      auto t = out.Table(6198);
      if (GetFlag(kShowDAArea) != 0) {
        t->AddTextRowById(6074, s.dubinin->GetAstakhovArea().FormatWithUnit());
        t->AddBlankRow();
      }
      if (GetFlag(kShowDAVolume) != 0) {
        const double volume = s.dubinin->GetAstakhovVolume().GetValue();
        if (!AddMissingDensityFactorRow(*t, 6076, factor)) {
          t->AddTextRowById(6076, DPoreVolume(volume).FormatWithUnit());
          PorosityRow(*t, porosity, volume, density);
        }
        t->AddBlankRow();
      }
      out.Place(*t);
    }
  }

  // MP.
  if (GetFlag(kShowMPArea) != 0 || GetFlag(kShowMPVolume) != 0 || GetFlag(kShowMPPoreWidth) != 0) {
    if (const auto* mp = RunPoreType<CMPSummaryFace>(s.mpType, list)) {
      auto t = out.Table(6199);
      const CStr range = FormatId(6081, mp->GetFirstWidth().FormatWithUnit(), mp->GetLastWidth().FormatWithUnit());
      if (GetFlag(kShowMPArea) != 0) {
        t->AddTextRow(Text(6077), CStr(u" "));
        t->AddTextRow(range, mp->GetCumulativeArea().FormatWithUnit());
        t->AddBlankRow();
      }
      if (GetFlag(kShowMPVolume) != 0) {
        const DPoreVolume volume = mp->GetCumulativeVolume();
        t->AddTextRow(Text(6080), CStr(u" "));
        t->AddTextRow(range, volume.FormatWithUnit());
        PorosityRow(*t, porosity, volume.GetValue(), density);
        t->AddBlankRow();
      }
      if (GetFlag(kShowMPPoreWidth) != 0) {
        t->AddTextRowById(6082, mp->GetAverageWidth().FormatWithUnit());
        t->AddBlankRow();
      }
      out.Place(*t);
    }
  }

  // Pass/fail tests: a source that is missing or fails leaves its test not evaluated.
  bool anyTest = false;
  for (const CSummaryPassFail& entry : m_passFail) anyTest = anyTest || entry.m_enabled != 0;
  if (anyTest) {
    auto t = out.Table(6163);
    for (const CSummaryPassFail& entry : m_passFail) {
      if (entry.m_enabled == 0) continue;
      double value = 0.0;
      bool available = true;
      switch (entry.GetKind()) {
        case EPassFailType::SinglePointArea:
          available = s.bet && ComputeSinglePointArea(set);
          value = m_singlePointAreaValue;
          break;
        case EPassFailType::BETArea:
          available = s.betComputed;
          value = available ? s.bet->GetFirstSurfaceArea() : 0.0;
          break;
        case EPassFailType::LangmuirArea:
          available = s.langmuirComputed;
          value = available ? s.langmuir->GetResult(0).surfaceArea : 0.0;
          break;
        case EPassFailType::TPlotMicroporeArea:
        case EPassFailType::TPlotExternalArea:
        case EPassFailType::TPlotMicroporeVolume: {
          available = s.tplotComputed;
          if (!available) break;
          const CTPlotCalc& calc = s.tplot->GetCalc(0);
          value = entry.GetKind() == EPassFailType::TPlotMicroporeArea  ? calc.m_microporeArea
                  : entry.GetKind() == EPassFailType::TPlotExternalArea ? calc.m_externalArea
                                                                        : calc.m_microporeVolume;
          break;
        }
        case EPassFailType::SinglePointAdsPoreVolume:
        case EPassFailType::SinglePointDesPoreVolume: {
          // Tested at the entry's own pressure, the one its name shows.
          const int branch = entry.GetKind() == EPassFailType::SinglePointAdsPoreVolume ? 0 : 1;
          const double ads = m_adsPoreVolumePressure, des = m_desPoreVolumePressure;
          m_adsPoreVolumePressure = entry.m_adsPoreVolumePressure;
          m_desPoreVolumePressure = entry.m_desPoreVolumePressure;
          ComputeSinglePointPoreVolumes(list);
          available = m_poreVolumeValid[static_cast<size_t>(branch)] != 0;
          value = available ? m_poreVolume[static_cast<size_t>(branch)] : 0.0;
          m_adsPoreVolumePressure = ads;
          m_desPoreVolumePressure = des;
          ComputeSinglePointPoreVolumes(list);
          break;
        }
        case EPassFailType::AveragePoreWidth:
          ComputeSinglePointPoreVolumes(list);
          available = ComputeAveragePoreWidths(list, s.betComputed ? s.bet : nullptr,
                                               s.langmuirComputed ? s.langmuir : nullptr, s.mesoTypes[0]) &&
                      (m_averageWidthValid[0] != 0 || m_averageWidthValid[1] != 0);
          value = m_averageWidthValid[0] != 0 ? m_averageWidth[0] : m_averageWidth[1];
          break;
        case EPassFailType::NanoparticleSize:
          available = s.betComputed;
          value = available ? MakeNanoparticleSize(s.bet->GetFirstSurfaceArea(), density).GetValue() : 0.0;
          break;
        case EPassFailType::DAArea:
        case EPassFailType::DAVolume:
        case EPassFailType::DRArea:
        case EPassFailType::DRVolume: {
          const bool astakhov = entry.GetKind() == EPassFailType::DAArea || entry.GetKind() == EPassFailType::DAVolume;
          available =
              s.dubinin && RunReportType(s.dubinin, list) &&
              s.dubinin->m_methodFlags[astakhov ? CDubininReportType::kAstakhov : CDubininReportType::kRadushkevich] !=
                  0;
          if (!available) break;
          switch (entry.GetKind()) {
            case EPassFailType::DAArea: value = s.dubinin->GetAstakhovArea().GetValue(); break;
            case EPassFailType::DAVolume: value = s.dubinin->GetAstakhovVolume().GetValue(); break;
            case EPassFailType::DRArea: value = s.dubinin->GetRadushkevichArea().GetValue(); break;
            default: value = s.dubinin->GetRadushkevichVolume().GetValue();
          }
          break;
        }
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
          const SMesoKind kind = MesoKind(entry.GetKind());
          available = s.mesoComputed[kind.source];
          if (!available) break;
          const CBJHSummaryFace& face = *s.meso[kind.source];
          value = kind.quantity == 0   ? face.GetCumulativeArea().GetValue()
                  : kind.quantity == 1 ? face.GetCumulativeVolume().GetValue()
                                       : face.GetAverageWidth().GetValue();
          break;
        }
        case EPassFailType::HKPoreVolume:
        case EPassFailType::HKPoreWidth: {
          const auto* hk = RunPoreType<CHKSummaryFace>(s.hkType, list);
          available = hk != nullptr;
          if (!available) break;
          value = entry.GetKind() == EPassFailType::HKPoreVolume ? hk->GetPoreVolume().GetValue()
                                                                 : hk->GetMedianWidth().GetValue();
          break;
        }
        case EPassFailType::MPArea:
        case EPassFailType::MPVolume:
        case EPassFailType::MPPoreWidth: {
          const auto* mp = RunPoreType<CMPSummaryFace>(s.mpType, list);
          available = mp != nullptr;
          if (!available) break;
          value = entry.GetKind() == EPassFailType::MPArea     ? mp->GetCumulativeArea().GetValue()
                  : entry.GetKind() == EPassFailType::MPVolume ? mp->GetCumulativeVolume().GetValue()
                                                               : mp->GetAverageWidth().GetValue();
          break;
        }
        default: available = false;
      }
      if (!available) {
        t->AddTextRow(GetPassFailTestName(entry), Text(6168));
        continue;
      }
      for (const SPassFailRow& row : MakePassFailRows(entry, value)) t->AddTextRow(row.label, row.value);
    }
    out.Place(*t);
  }

  if (out.Last() == headerItem) {
    CReportTextData* note = page.AddTextItem();
    note->SetText(Text(6161));
    note->SetRect(SItemRect{75, 0, 775, 25}, false);
    note->AnchorTo(headerItem, 12);
  }
  for (CReportType* type : s.All())
    if (type) type->SetCollectErrors(true);
  return out.Last();
}
