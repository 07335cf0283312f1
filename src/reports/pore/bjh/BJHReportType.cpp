// The BJH and Dollimore-Heal types' identity, options, record and installation.
#include "reports/pore/bjh/BJHReportType.h"

#include "persistence/containers/DataArchive.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/LegacySummaryFlags.h"

namespace {

// Sets up, stores and installs the four pore-size report types, which share one base class and
// differ in their ids and in the branch and method answers the base asks for. Both constructors
// register the descriptions and then reset the options. Saving and loading run through a single
// routine that writes the current layout and, on loading, decides by method and version which
// members a record holds. The thickness equations are separate members reached through one lookup
// by curve number, which the reset and the curve selection share.
CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// Upper bound for the reset loop, the stored curve and the selected equation. A curve numbered
// above it needs this constant moved and its own case in GetEquation, or it falls through to
// Harkins.
constexpr int32_t kLastCurve = CThicknessFunction::kKrukJaroniecSayari;

}  // namespace

CBJHBaseReportType::CBJHBaseReportType(CCoordSubset* owner) : CReportType(owner, 0) {
  RegisterBJHDescriptions();
  // The qualified name fixes the call to this class: the derived part does not exist yet during
  // construction, so an override there could not run.
  CBJHBaseReportType::SetDefaults();
}

CBJHBaseReportType::CBJHBaseReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) {
  RegisterBJHDescriptions();
  CBJHBaseReportType::SetDefaults();
}

CBJHBaseReportType::~CBJHBaseReportType() = default;

CStr CBJHBaseReportType::GetMethodName() const { return Text(GetMethodNameId()); }
CStr CBJHBaseReportType::GetBranchName() const { return Text(GetBranchNameId()); }
CStr CBJHBaseReportType::GetDisplayName() const { return Text(GetCaptionId()); }
void CBJHBaseReportType::GetTypeName(CStr& name) const { name = Text(GetTitleId()); }

void CBJHBaseReportType::SetDefaults() {
  m_thicknessCurve = CThicknessFunction::kHarkinsJura;
  for (int32_t type = 0; type <= kLastCurve; ++type) GetEquation(type).SetDefaults();
  m_minPoreSize = 17.0;
  m_maxPoreSize = 3000.0;
  m_poreFraction = 0.0;
  m_parts.fill(0);
  m_tabularKind = 1;
  m_poreDimensionFlag = 0;
  m_correction = CBJHCalc::kThinningCore;
  m_cumulativePlotData = 0;
  m_fixedTable.SetDefaults();
  m_adsParameters.SetDefaults();
  m_adsParameters.Set(CStr(u"N2"), 9.53, 0.0);
  m_adsParameters.Set(CStr(u"Ar"), 10.44, 0.0);
  m_columns.SetDefaults();
  for (int i = 0; i < kPlotCount; ++i) {
    m_plots[static_cast<size_t>(i)].SetDefaults();
    // Plots 0 to 5 start with quantities 2 to 7; loading falls back to the same numbering.
    m_plots[static_cast<size_t>(i)].SetYQuantity(static_cast<uint16_t>(i + 2));
  }
  GetPressureRange().Set(0.1, 0.995, 1);
}

// An unknown number yields the Harkins equation, so the reference is always valid. Callers that
// must detect a bad selection use GetThicknessEquation, which gives null instead.
Equation& CBJHBaseReportType::GetEquation(int32_t type) {
  switch (type) {
    case CThicknessFunction::kHalsey: return m_halsey;
    case CThicknessFunction::kCarbonBlack: return m_carbon;
    case CThicknessFunction::kBroekhoffDeBoer: return m_broekhoff;
    case CThicknessFunction::kTable: return m_userDefined;
    case CThicknessFunction::kKrukJaroniecSayari: return m_kjs;
    default: return m_harkins;
  }
}

const Equation& CBJHBaseReportType::GetEquation(int32_t type) const {
  return const_cast<CBJHBaseReportType*>(this)->GetEquation(type);
}

const Equation* CBJHBaseReportType::GetThicknessEquation() const {
  return m_thicknessCurve >= 0 && m_thicknessCurve <= kLastCurve ? &GetEquation(m_thicknessCurve) : nullptr;
}

void CBJHBaseReportType::SetPoreSizeRange(double minimum, double maximum) {
  m_minPoreSize = minimum;
  m_maxPoreSize = maximum;
}

void CBJHBaseReportType::MarkOldOptions(bool selected) {
  for (int slot : {LegacySummaryFlags::kBjhAdsorption, LegacySummaryFlags::kBjhOther})
    LegacySummaryFlags::Set(LegacySummaryFlags::kSelected, slot, selected ? 1 : 0);
}

bool CBJHBaseReportType::IsPerDataSet() const {
  // Plot i is switched on by part word i + 1, because word 0 belongs to the tabular report.
  for (int i = 0; i < kPlotCount; ++i)
    if (m_parts[static_cast<size_t>(i + 1)] != 0 && GetPlotData(i).GetOverlay() == 1) return true;
  return false;
}

// Record. Older versions lack members by family: the Dollimore-Heal records had every equation from the
// start and gained the pore fraction and correction later than the BJH records.
void CBJHBaseReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool storing = archive.IsStoring();
  const bool dh = !IsBJHMethod();
  // Saving ignores the version passed in and uses the current one.
  const int v = storing ? kCurrentVersion : version;
  if (!storing && v < 8 && !SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  // Takes the first version holding a member, for BJH and then for Dollimore-Heal; 0 means every
  // record of that family. With (5, 0), a version 4 BJH record lacks the member while a version 4
  // Dollimore-Heal record has it.
  const auto readsFrom = [&](int bjhVersion, int dhVersion) { return storing || v >= (dh ? dhVersion : bjhVersion); };
  uint16_t curve = static_cast<uint16_t>(m_thicknessCurve);
  archive.Transfer(curve);
  // A number past the last curve leaves the previous selection in place.
  if (archive.IsLoadingAndGood() && curve <= kLastCurve) m_thicknessCurve = curve;
  archive.Transfer(m_halsey);
  archive.Transfer(m_harkins);
  if (readsFrom(4, 0)) {
    archive.Transfer(m_carbon);
    archive.Transfer(m_broekhoff);
    archive.Transfer(m_userDefined);
  } else {
    // Resetting keeps a reused object from showing equations of an earlier load.
    m_carbon.SetDefaults();
    m_broekhoff.SetDefaults();
    m_userDefined.SetDefaults();
  }
  if (readsFrom(5, 0))
    archive.Transfer(m_kjs);
  else
    m_kjs.SetDefaults();
  archive.Transfer(m_minPoreSize);
  archive.Transfer(m_maxPoreSize);
  if (readsFrom(0, 7)) archive.Transfer(m_poreFraction);
  for (uint16_t& word : m_parts) archive.Transfer(word);
  archive.Transfer(m_tabularKind);
  if (!storing && !dh && archive.IsGood())
    LegacySummaryFlags::Set(LegacySummaryFlags::kIncluded,
                            IsAdsorptionBranch() ? LegacySummaryFlags::kBjhAdsorption : LegacySummaryFlags::kBjhOther,
                            m_parts[7]);
  if (readsFrom(2, 0)) archive.Transfer(m_poreDimensionFlag);
  if (readsFrom(5, 7)) {
    uint16_t correction = static_cast<uint16_t>(m_correction);
    archive.Transfer(correction);
    m_correction = correction;
  } else {
    m_correction = CBJHCalc::kThinningCore;
  }
  if (readsFrom(6, 2))
    archive.Transfer(m_cumulativePlotData);
  else
    m_cumulativePlotData = 0;
  archive.Transfer(m_fixedTable);
  archive.Transfer(m_adsParameters);
  archive.Transfer(m_columns);
  for (int i = 0; i < kPlotCount; ++i) {
    CBJHPlotData& plot = m_plots[static_cast<size_t>(i)];
    archive.Transfer(plot);
    // Quantities outside 2 to 8 return to the plot's default: plot 3 holding 0 gets 5.
    if (!storing && (plot.GetYQuantity() < 2 || plot.GetYQuantity() > 8))
      plot.SetYQuantity(static_cast<uint16_t>(i + 2));
  }
  if (readsFrom(3, 0))
    archive.Transfer(GetPressureRange());
  else
    GetPressureRange().SetDefaults();
  // These records end with eight plot kinds. All eight are read to keep the archive position
  // right, though only six have a plot. Kinds 1 to 6 replace the quantity loaded above, so kind 3
  // becomes quantity 4; other kinds change nothing.
  if (!storing && ((dh && v <= 2) || (!dh && v >= 3 && v <= 6))) {
    std::array<uint16_t, 8> kinds{};
    for (uint16_t& kind : kinds) archive.Transfer(kind);
    for (int i = 0; i < kPlotCount && archive.IsGood(); ++i) {
      const uint16_t kind = kinds[static_cast<size_t>(i)];
      if (kind >= 1 && kind <= 6) m_plots[static_cast<size_t>(i)].SetYQuantity(static_cast<uint16_t>(kind + 1));
    }
  }
}

namespace {

template <typename T>
void InstallOne() {
  // The lambda captures nothing, so each T gets an independent factory under its own id.
  InstallReportTypeFactory(T::kReportTypeId,
                           [](const CFileSpec& spec, int hubMode) { return std::make_unique<T>(spec, hubMode); });
}

}  // namespace

void InstallBJHReportTypes() {
  RegisterBJHDescriptions();
  InstallOne<CBJHAdReportType>();
  InstallOne<CBJHDesReportType>();
  InstallOne<CDHAdReportType>();
  InstallOne<CDHDesReportType>();
  GetBJHAdReportTypeMaker() = [](const CFileSpec& path, int hubMode) -> std::unique_ptr<CReportType> {
    return std::make_unique<CBJHAdReportType>(path, hubMode);
  };
}
