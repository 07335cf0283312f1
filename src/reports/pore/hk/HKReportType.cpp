// The HK type's identity, options, record, converter of the older records and installation.
#include "reports/pore/hk/HKReportType.h"

#include "persistence/containers/DataArchive.h"
#include "reports/framework/options/AdsParameters.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/LegacySummaryFlags.h"
#include "reports/pore/common/OldRecordFields.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// A plot content outside 2-7 is put back to the plot's own.
void RepairPlotKinds(std::array<HKPlotData, CHKReportType::kPlotCount>& plots) {
  // A plot's own content is its index plus 2, the value SetDefaults also gives. A stored 9 in the
  // second plot becomes 3, and in the first it becomes 2.
  for (int i = 0; i < CHKReportType::kPlotCount; ++i) {
    HKPlotData& plot = plots[static_cast<size_t>(i)];
    if (plot.GetYQuantity() < 2 || plot.GetYQuantity() > 7) plot.SetYQuantity(i + 2);
  }
}

}  // namespace

// Both constructors create the physical parameters in the initializer list, because SetDefaults in
// the body dereferences them.
CHKReportType::CHKReportType(CCoordSubset* owner)
    : CReportType(owner, 0), m_physicalParams(std::make_unique<CHKPhysicalParams>()) {
  RegisterHKReportDescriptions();
  CHKReportType::SetDefaults();
}

CHKReportType::CHKReportType(const CFileSpec& path, int hubMode)
    : CReportType(path, hubMode, 0), m_physicalParams(std::make_unique<CHKPhysicalParams>()) {
  RegisterHKReportDescriptions();
  CHKReportType::SetDefaults();
}

CHKReportType::~CHKReportType() = default;

CStr CHKReportType::GetDisplayName() const { return Text(5789); }
void CHKReportType::GetTypeName(CStr& name) const { name = Text(5791); }

void CHKReportType::SetDefaults() {
  // In the order of HKReportEnum: the tabular report and both plots are on, the summary is off.
  m_reportParts = {1, 1, 1, 0};
  m_ipSelection = kHKCalculatedIP;
  m_enteredIP = 3.49e-43;
  m_poreModel = CHKCalc::kSlit;
  m_chengYangCorrection = 0;
  m_physicalParams->SetDefaults();
  m_columns.SetDefaults();
  for (int i = 0; i < kPlotCount; ++i) {
    m_plots[static_cast<size_t>(i)].SetDefaults();
    // Follows the plot's own SetDefaults, so the content set here is the one that stays.
    m_plots[static_cast<size_t>(i)].SetYQuantity(i + 2);
  }
  // The general range defaults come first; the two bounds after them then narrow the range to 1e-9
  // to 0.18 and would be lost in the reverse order.
  GetPressureRange().SetDefaults();
  GetPressureRange().SetStart(1e-9);
  GetPressureRange().SetEnd(0.18);
  m_smoothDistribution = 0;
}

// Version 1 kept the diameters of the selected adsorbent and the entered parameter (in 1e-43) ahead of
// the parts, and per adsorptive an older table of names and diameters; versions 3 and 4 kept the plot
// contents in a word block after the plots; versions below 6 begin with the legacy header.
void CHKReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool storing = archive.IsStoring();
  // Storing ignores the version passed in and writes the current layout, so the order of transfers
  // below is the file format for both directions.
  const int v = storing ? kCurrentVersion : version;
  if (!storing && v < 6 && !SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  if (storing || v >= 2) {
    for (uint16_t& word : m_reportParts) archive.Transfer(word);
    // Keeps the place of one word in the record: written as 0, and whatever is read is dropped.
    uint16_t reserved = 0;
    archive.Transfer(reserved);
    archive.Transfer(m_ipSelection);
    archive.Transfer(m_enteredIP);
    // The model is 32 bits wide in memory but 16 in the record, so it passes through a local in
    // both directions.
    uint16_t model = static_cast<uint16_t>(m_poreModel);
    archive.Transfer(model);
    m_poreModel = model;
    archive.Transfer(m_chengYangCorrection);
    archive.Transfer(*m_physicalParams);
    archive.Transfer(m_columns);
    for (HKPlotData& plot : m_plots) archive.Transfer(plot);
  } else {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    archive.Transfer(a);
    archive.Transfer(b);
    archive.Transfer(c);
    for (uint16_t& word : m_reportParts) archive.Transfer(word);
    uint16_t reserved = 0;
    archive.Transfer(reserved);
    archive.Transfer(m_columns);
    std::array<AdsData, AdsParameters::kCount> old;
    // The entries lie between the columns and the plots, so each must be read even if its name is
    // later unknown; after a failure no more are loaded.
    for (AdsData& entry : old)
      if (archive.IsGood() && !entry.Load(archive.GetInput())) archive.SetFail();
    for (HKPlotData& plot : m_plots) archive.Transfer(plot);
    m_physicalParams->SetDefaults();
    // Entry 5 is selected before the adsorbent is fetched to take the two old diameters; the
    // extended record's converter keeps the same order.
    m_physicalParams->SetSelection(5);
    m_physicalParams->GetAdsorbent().m_values.m_diameter = a;
    m_physicalParams->GetAdsorbent().m_values.m_secondDiameter = b;
    for (const AdsData& entry : old) {
      // Entries with an empty name or one missing from the current table are skipped, leaving the
      // defaults set above.
      const int index = entry.GetName().IsEmpty() ? -1 : m_physicalParams->IndexOfName(entry.GetName());
      if (index < 0) continue;
      CPhysParameter& adsorptive = m_physicalParams->Adsorbates().EntryOrDefault(index);
      adsorptive.m_values.m_diameter = entry.Value(0);
      adsorptive.m_values.m_secondDiameter = entry.Value(1);
    }
    m_ipSelection = kHKEnteredIP;
    m_poreModel = CHKCalc::kSlit;
    m_chengYangCorrection = 0;
    // A stored 3.49 becomes 3.49e-43, the same magnitude as the default.
    m_enteredIP = c * 1e-43;
  }
  // Storing ends here, so saving changes neither the plot contents nor the summary flags.
  if (storing) {
    archive.Transfer(GetPressureRange());
    archive.Transfer(m_smoothDistribution);
    return;
  }
  // Runs even after a failed read, so the plots end up with contents from 2 to 7 in that case too.
  RepairPlotKinds(m_plots);
  if (archive.IsGood()) {
    if (v == 3 || v == 4) {
      // All four words are read to reach the pressure range behind them, though just words 1 and 2
      // are used, for plots 0 and 1. Words {0, 1, 2, 0} give the first plot content 2 and the
      // second content 3.
      std::array<uint16_t, 4> kinds{};
      for (uint16_t& kind : kinds) archive.Transfer(kind);
      for (int i = 0; i < kPlotCount && archive.IsGood(); ++i) {
        const uint16_t kind = kinds[static_cast<size_t>(i + 1)];
        m_plots[static_cast<size_t>(i)].SetYQuantity(kind == 2 ? 3 : 2);
      }
    }
    if (v >= 3)
      archive.Transfer(GetPressureRange());
    else
      GetPressureRange().SetDefaults();
    // For records before version 4 the smoothing flag keeps the value it had before the read.
    if (archive.IsGood() && v >= 4) archive.Transfer(m_smoothDistribution);
  }
  // The summary value stays with these options as well as in the process-wide table.
  m_legacySummary = m_reportParts[kHKSummary];
  LegacySummaryFlags::Set(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kHorvathKawazoe, m_legacySummary);
}

// Writes this object's own copy back first, since reading another HK record replaces the
// process-wide value.
void CHKReportType::MarkOldOptions(bool selected) {
  LegacySummaryFlags::Set(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kHorvathKawazoe, m_legacySummary);
  LegacySummaryFlags::Set(LegacySummaryFlags::kSelected, LegacySummaryFlags::kHorvathKawazoe, selected ? 1 : 0);
}

bool CHKReportType::IsPerDataSet() const {
  // Plot i is switched by part word i + 1; a plot that is off does not count, whatever its
  // overlay.
  for (int i = 0; i < kPlotCount; ++i)
    if (m_reportParts[static_cast<size_t>(i + 1)] != 0 && GetPlotData(i).GetOverlay() == 1) return true;
  return false;
}

// Old extended record.

namespace {

// Byte offsets into the record. Diameters are pairs of 4-byte floats (156 and 160, 164 and 168),
// the six column choices take 177 to 182, and the plot blocks 183 to 202 and 203 to 222, ending at
// kFieldEnd, 223.
constexpr size_t kOldSummary = 43;
constexpr size_t kOldAdsorptiveDiameters = 156;
constexpr size_t kOldAdsorbentDiameters = 164;
constexpr size_t kOldInteraction = 172;
constexpr size_t kOldTabular = 176;
constexpr size_t kOldColumns = 177;
constexpr size_t kOldPlots[CHKReportType::kPlotCount] = {183, 203};
constexpr size_t kOldPlotSize = 20;

}  // namespace

void COldHKReportConverter::ConvertExtendedRecord(const CStr& /*first*/, const CRecordBlock& record,
                                                  const CStr& gasName) {
  if (!HoldsOldRecordFields(record, kFieldEnd, CStr(u"Horvath-Kawazoe"))) return;
  CHKPhysicalParams& params = m_type.GetPhysicalParams();
  // A gas already in the table keeps its present diameters; the record's are used just for a gas
  // that has to be added.
  if (params.IndexOfName(gasName) < 0) {
    CPhysParameter added(gasName, CHKPhysicalParams::DefaultParameter().m_values);
    added.m_values.m_diameter = record.F32(kOldAdsorptiveDiameters);
    added.m_values.m_secondDiameter = record.F32(kOldAdsorptiveDiameters + 4);
    params.SetParameter(added);
  }
  params.SetSelection(5);
  params.GetAdsorbent().m_values.m_diameter = record.F32(kOldAdsorbentDiameters);
  params.GetAdsorbent().m_values.m_secondDiameter = record.F32(kOldAdsorbentDiameters + 4);
  m_type.SetPoreModel(CHKCalc::kSlit);
  m_type.SetChengYangCorrection(0);
  m_type.SetIPSelection(kHKEnteredIP);
  // Scaled in double, as a result near 1e-43 lies below the normal range of a 32-bit float.
  m_type.SetEnteredIP(static_cast<double>(record.F32(kOldInteraction)) * 1e-43);
  m_type.SetPartWord(kHKTabular, record.U8(kOldTabular) != 0 ? 1 : 0);
  // The first byte of a plot block serves as the plot's switch and is also passed on with the
  // whole block below.
  m_type.SetPartWord(kHKFirstPlot, record.U8(kOldPlots[0]) != 0 ? 1 : 0);
  m_type.SetPartWord(kHKSecondPlot, record.U8(kOldPlots[1]) != 0 ? 1 : 0);
  m_type.SetPartWord(kHKSummary, record.U8(kOldSummary) != 0 ? 1 : 0);
  for (int i = 0; i < 6; ++i) {
    // Read as signed, so byte 255 becomes -1. Choices 1 and 2 trade places and others pass
    // unchanged: 1, 2, 3 become 2, 1, 3.
    const int choice = static_cast<int8_t>(record.U8(kOldColumns + static_cast<size_t>(i)));
    m_type.GetColumns().SetColumn(i, choice == 1 ? 2 : choice == 2 ? 1 : choice);
  }
  for (int i = 0; i < CHKReportType::kPlotCount; ++i) {
    std::array<uint8_t, kOldPlotSize> block{};
    for (size_t k = 0; k < block.size(); ++k) block[k] = record.U8(kOldPlots[i] + k);
    m_type.GetPlotData(i).ConvertOldOptions(SOldPlotBlock::FromBytes(block.data(), block.size()));
  }
}

void CHKReportType::CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const {
  // The converter holds a reference and writes into this object despite the const method, so it
  // must not outlive the type.
  converter = std::make_unique<COldHKReportConverter>(const_cast<CHKReportType&>(*this));
}

void InstallHKReportType() {
  InstallReportTypeFactory(CHKReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CHKReportType>(spec, hubMode);
  });
  // The constructors register too; doing it here makes the descriptions available before any HK
  // object exists.
  RegisterHKReportDescriptions();
}
