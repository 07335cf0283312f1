#include "reports/framework/rpo/GasAdsReportOpt.h"

#include <algorithm>

#include "foundation/numbers/TypedNumberDefs.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetOptions.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/framework/types/ReportType.h"
#include "sample/document/GasAdsSample.h"
#include "sample/document/SamplePart.h"

namespace {

std::unique_ptr<CReportListBase>& DefaultList() {
  static std::unique_ptr<CReportListBase> list;
  return list;
}

}  // namespace

CReportOptionsSubset::CReportOptionsSubset(const CReportListBase& source, const CFileSpec& path, int hubMode)
    : CReportOptionsBase(path, hubMode) {
  FillReportList(source, this);
  FinishConstruction();
}

CReportOptionsSubset::CReportOptionsSubset(const CReportListBase& source, CCoordSubset* owner)
    : CReportOptionsBase(owner) {
  FillReportList(source, this);
  FinishConstruction();
}

void CReportOptionsSubset::FinishConstruction() {
  InitFromFile();
  BindTypes();
  m_overlays.SetColumnMode(2);
  m_overlays.SetSelectorFlags(7);
}

void CReportOptionsSubset::SetDefaults() {
  CReportOptionsBase::SetDefaults();
  m_tubeDiameter = kDefaultTubeDiameter;
  m_transpiration = 0;
  CSubsetFile* file = GetSubsetFile();
  if (!GetOwner() && file && GetHubState() == 3) StampAttributes(*file, false);
}

void CReportOptionsSubset::SetTubeDiameter(double diameter) {
  if (diameter >= 1.0 && diameter <= 12.0) m_tubeDiameter = diameter;
}

void CReportOptionsSubset::ApplyAdsorptive(const CAdsorptiveDataSubset& adsorptive) {
  constexpr int kSummary = 100;
  constexpr int kHorvathKawazoe = 108;
  constexpr int kUserDefined = 124;
  constexpr uint32_t kHighPressureCapability = 8208;
  const auto typeOfId = [this](int id) { return dynamic_cast<CReportType*>(m_reportList.FindTypeById(id)); };
  if (CReportType* hk = typeOfId(kHorvathKawazoe)) hk->TakeAdsorptiveGasName(adsorptive.GetGasName());
  if (CReportType* summary = typeOfId(kSummary)) summary->ClearGasDependentSettings();
  if (!adsorptive.IsPropertyFlagSet()) return;
  if (CReportType* userDefined = typeOfId(kUserDefined)) {
    const double top = GetSharedState().HasCapability(kHighPressureCapability) != 0
                           ? DPressureAbsHigh::Definition().maximum
                           : DPressureAbs::Definition().maximum;
    userDefined->SetReportPressureRange({0.0, top, 0});
  }
}

void CReportOptionsSubset::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsStoring()) {
    WriteBaseBody(archive);
    archive.Transfer(m_tubeDiameter);
    archive.Transfer(m_transpiration);
    archive.Transfer(m_imported);
    return;
  }
  if (version == 1) {
    ReadVersion1Body(archive);
    return;
  }
  ReadBaseBody(archive, version);
  if (!archive.IsGood()) return;
  archive.Transfer(m_tubeDiameter);
  archive.Transfer(m_transpiration);
  if (archive.IsGood() && version == 4) archive.Transfer(m_imported);
}

void CReportOptionsSubset::ReadVersion1Body(CDataArchive& archive) {
  uint16_t count = 0;
  std::array<uint16_t, kMaxSelected> ids{};
  archive.Transfer(count);
  for (uint16_t& id : ids) archive.Transfer(id);
  if (!archive.IsGood()) return;
  // A stored count above the 30 entries is taken as 30.
  count = std::min(count, kMaxSelected);
  for (uint16_t i = 0; i < count; ++i) SelectReport(ids[i]);
  for (int i = 0; i < m_reportList.GetCount(); ++i)
    if (IsSelectedAt(i))
      if (auto* type = dynamic_cast<CReportType*>(m_reportList.GetTypeAt(i))) type->MarkOldOptions(true);
  if (auto* summary = dynamic_cast<CReportType*>(m_reportList.FindTypeById(100))) summary->ApplyLegacySelection();
  std::istream& in = archive.GetInput();
  m_name.ReadNarrowChars(in, 41);
  CStr dropped;
  dropped.ReadNarrowChars(in, 51);
  archive.Transfer(m_tubeDiameter);
  archive.Transfer(m_transpiration);
  uint16_t skipped[2] = {0, 0};
  archive.Transfer(skipped[0]);
  archive.Transfer(skipped[1]);
  if (!archive.IsGood()) return;
  archive.Transfer(m_overlays);
  if (archive.IsGood()) SkipLegacyListBlock(archive);
}

bool CReportOptionsSubset::WriteToFile(CSubsetFile* file) {
  if (!CReportOptionsBase::WriteToFile(file)) return false;
  if (GetOwner()) return true;
  StampAttributes(*file, true);
  return file->SaveAttributes();
}

void CReportOptionsSubset::StampAttributes(CSubsetFile& file, bool always) {
  CFileManager* manager = GetFileManager();
  if (manager && (always || file.GetAttribute(kAttrProduct).IsEmpty()))
    file.SetAttribute(kAttrProduct, manager->GetFamilyName(kSubsetType));
  file.SetAttribute(kAttrFormatVersion, u"V01.00");
  file.SetAttribute(kAttrKind, u"ROpts");
  if (always) file.SetAttribute(kAttrDescription, GetName());
}

void SetDefaultReportList(std::unique_ptr<CReportListBase> list) {
  if (list) list->SetOwnsTypes(true);
  DefaultList() = std::move(list);
}

CReportListBase* GetDefaultReportList() { return DefaultList().get(); }

std::unique_ptr<CCoordSubset> CreateGasAdsReportOpt(const CFileSpec& path, int hubMode) {
  CReportListBase* source = GetDefaultReportList();
  if (!source) return nullptr;
  return std::make_unique<CGasAdsReportOpt>(*source, path, hubMode);
}

void InstallReportOptionsFactories() {
  RegisterSubsetType(
      CReportOptionsSubset::kSubsetType,
      [](const CFileSpec& path, EHVIState mode) { return CreateGasAdsReportOpt(path, static_cast<int>(mode)); }, 1);
  SetSamplePartFactory(CReportOptionsSubset::kSubsetType, [](CCoordSubset* sample) -> std::unique_ptr<CCoordSubset> {
    CReportListBase* source = GetDefaultReportList();
    if (!source) return nullptr;
    auto options = std::make_unique<CGasAdsReportOpt>(*source, sample);
    if (auto* gasSample = dynamic_cast<CGasAdsSample*>(sample))
      if (CGasAdsCollectedData* data = gasSample->GetCollectedData()) data->SetReportOptions(options.get());
    return options;
  });
}
