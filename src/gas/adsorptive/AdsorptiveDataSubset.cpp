/*
 * Ties a gas record to the subset file that stores it and derives working values from the record.
 * ReadMembers and WriteMembers hand the stream to the record, while ReadFromFile and WriteToFile
 * add the file-level work: separately stored compressibility data of older versions, and the
 * file's attributes. LoadDefaultGas relies on those attributes to find a gas by mnemonic and check
 * its name. The fluid-library flag and the compressibility correction together decide where the
 * density conversion factor comes from.
 */
#include "gas/adsorptive/AdsorptiveDataSubset.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <rapidjson/document.h>

#include "foundation/runtime/DateTime.h"
#include "gas/fpi/FpiWriter.h"
#include "gas/models/CompressibilityData.h"
#include "gas/models/GasCompressibilityBase.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetOptions.h"
#include "ui/fileselect/FileSelectorInfo.h"

CAdsorptiveDataSubset::CAdsorptiveDataSubset(const CFileSpec& path, int openMode, uint16_t subsetType,
                                             const CStr& defaultMnemonic)
    : CCoordSubset(path, openMode, false),
      m_record(std::make_unique<SAdsorptiveData>()),
      m_defaultMnemonic(defaultMnemonic),
      m_subsetType(subsetType) {
  SetDefaults();
  InitFromFile();
  LoadDefaultGas(defaultMnemonic);
  m_recordRead = ReadFromFile(GetSubsetFile());
}

CAdsorptiveDataSubset::CAdsorptiveDataSubset(CCoordSubset* owner, uint16_t subsetType, const CStr& defaultMnemonic)
    : CCoordSubset(owner),
      m_record(std::make_unique<SAdsorptiveData>()),
      m_defaultMnemonic(defaultMnemonic),
      m_subsetType(subsetType) {
  SetDefaults();
  InitFromFile();
  // A failed record read has already gone back to the defaults, and with them to the placeholder
  // name that LoadDefaultGas requires before it does anything.
  if (!ReadFromFile(GetSubsetFile())) LoadDefaultGas(defaultMnemonic);
}

CAdsorptiveDataSubset::~CAdsorptiveDataSubset() = default;

namespace {
constexpr char16_t kVersionAttribute[] = u"V01.00";
constexpr char16_t kKindAttribute[] = u"AdsProp";
// The file-kind key of adsorptive property files.
constexpr int32_t kAdsorptiveKindKey = 0;
}  // namespace

bool CAdsorptiveDataSubset::HasCapability(uint32_t id) const { return GetSharedState().HasCapability(id) != 0; }

void CAdsorptiveDataSubset::SetDefaults() {
  m_fluidLibrary = false;
  m_record->SetDefaults();
  if (HasCapability(0x2012)) m_record->maxManifoldPressure.SetValue(1050.0);
  if (IsMainSubsetOfOwnFile()) {
    CSubsetFile* file = GetSubsetFile();
    // An existing family name is kept here, whereas WriteToFile replaces it.
    if (file->GetAttribute(0).IsEmpty())
      if (CFileManager* manager = CFileManager::GetFileManager())
        file->SetAttribute(0, manager->GetFamilyName(GetSubsetType()));
    file->SetAttribute(1, kVersionAttribute);
    file->SetAttribute(2, kKindAttribute);
  }
  // Has to follow the record's own SetDefaults, which sets the correction to 0 regardless of the
  // capabilities.
  m_record->compressibilityCorrection = HasCapability(0x2011) ? kNonIdealityFactor : kCompressibilityData;
}

bool CAdsorptiveDataSubset::ReadMembers(std::istream& in) {
  // The record knows nothing of the document, so it gets the capability lookup as a callback.
  return m_record->ReadBody(in, GetStoredVersion(), [this](uint32_t id) { return HasCapability(id); });
}

bool CAdsorptiveDataSubset::WriteMembers(std::ostream& out) { return m_record->WriteBody(out); }

bool CAdsorptiveDataSubset::ReadFromFile(CSubsetFile* file) {
  if (!file) return false;
  bool ok = file->ReadSubset(*this, true);
  // Drops whatever a broken read left behind, so a failure does not leave a half-filled record.
  if (!ok) SetDefaults();
  uint8_t version = GetStoredVersion();
  // Up to version 4 the table goes back to its defaults; versions 5 to 8 read it from the separate
  // subset. If only that second read fails, the answer is false but the rest of the record stays
  // as read.
  if (version <= 4) {
    m_record->compressibility.SetDefaults();
  } else if (version <= 8) {
    CCompressibilityData legacy(this, m_record->compressibility, CCompressibilityData::kAdsorptiveType);
    ok = ok && legacy.ReadFromFile(file, version);
  }
  return ok;
}

bool CAdsorptiveDataSubset::WriteToFile(CSubsetFile* file) {
  if (!file || !file->WriteSubset(*this)) return false;
  // Only the file's own main subset describes the file. A record written into another file, or
  // held by an owner, leaves the attributes alone.
  if (IsMainSubsetOfOwnFile() && file == GetSubsetFile()) {
    if (CFileManager* manager = CFileManager::GetFileManager())
      file->SetAttribute(0, manager->GetFamilyName(GetSubsetType()));
    file->SetAttribute(1, kVersionAttribute);
    file->SetAttribute(2, kKindAttribute);
    file->SetAttribute(4, m_record->gasName);
    file->SetAttribute(6, m_record->mnemonic);
    file->SetAttribute(10, CStr::FromUtf8(std::to_string(m_record->blend)));
    file->SetAttribute(11, CStr::FromUtf8(std::to_string(m_record->dosingMode)));
    return file->SaveAttributes();
  }
  return true;
}

void CAdsorptiveDataSubset::LoadDefaultGas(const CStr& mnemonic) {
  if (!(m_record->gasName == UnsetGasName())) return;
  CFileSpec found = FindKindFileInFolder(kAdsorptiveKindKey, 6, mnemonic);
  if (found.IsEmpty()) return;
  CFileManager* manager = CFileManager::GetFileManager();
  // Attribute 4 is the gas name that WriteToFile stores, so a file never filled in is passed over
  // without reading its record.
  if (!manager || manager->GetAttributeText(found, 4) == UnsetGasName()) return;
  CGasAdsAdsorptiveData other(found, 2, kSubsetType, CStr::FromUtf8("N2"));
  // The assignment leaves this record's MFC gas constant as it was.
  if (other.IsLoaded()) *m_record = *other.m_record;
}

DManifoldPress CAdsorptiveDataSubset::GetMaxManifoldPressure(double temperature) const {
  DManifoldPress result = m_record->maxManifoldPressure;
  CGasCompressibilityTable table = m_record->compressibility.GetTable();
  // Without a table in use, or with temperature 0, the stored limit stands unchanged.
  if (m_record->compressibilityCorrection != kCompressibilityData || table.IsTableEmpty() || temperature == 0)
    return result;
  double p = 0;
  // The second call is made only when the first finds no pressure; if both fail, the stored limit
  // stays. With a stored limit of 1050 and a saturation pressure of 760, the result is 0.975 * 760
  // = 741.
  if (table.CalcSaturationPressure(p, temperature, false) || table.CalcSaturationPressure(p, temperature, true))
    result.SetValue(std::min(0.975 * p, result.GetValue()));
  return result;
}

double CAdsorptiveDataSubset::GetDensityConversionFactor(double temperature, CGasCompressibilityBase& model) const {
  if (m_record->compressibilityCorrection == kNonIdealityFactor && !m_fluidLibrary)
    return m_record->densityConversionFactor.GetValue();
  // A liquid molar volume of 34.7 gives about 0.00155; a negative one gives 0.
  double value = model.CalcLiquidMolarVolume(temperature) / 22414.0;
  return value < 0 ? 0.0 : value;
}

void CAdsorptiveDataSubset::AttachFluidLibraryModel(CGasCompressibilityBase& model, double analysisTemperature) {
  m_fluidLibrary = true;
  // The flag is only ever raised here: a later call at a lower temperature does not clear it.
  if (m_record->nonCondensable != 0) return;
  double p = 0;
  // The critical temperature is tested first, so the model is asked for a vapour pressure only
  // below it. The pressure itself is not used, only whether there is one.
  if (analysisTemperature >= model.GetCriticalTemperature() ||
      !model.CalcSaturationPressure(p, analysisTemperature, false))
    m_record->nonCondensable = 1;
}

int CGasAdsAdsorptiveData::GetEditorTemplateId() const {
  // The order is the priority: a document with both 0x405 and 0x2007 gets 5369. With none of these
  // capabilities it gets 5178.
  static constexpr std::pair<uint32_t, int> kTemplates[] = {
      {0x405, 5369}, {0x2001, 5177}, {0x2007, 5176}, {0x200A, 5177}, {0x41C, 5181}};
  for (const auto& [capability, id] : kTemplates)
    if (HasCapability(capability)) return id;
  return 5178;
}

std::unique_ptr<CGasAdsAdsorptiveData> MakeGasAdsAdsorptiveSubset(const CFileSpec& path, int openMode) {
  return std::make_unique<CGasAdsAdsorptiveData>(path, openMode, CAdsorptiveDataSubset::kSubsetType,
                                                 CStr::FromUtf8("N2"));
}

std::shared_ptr<CGasAdsAdsorptiveData> MakeSharedGasAdsAdsorptive(const CFileSpec& path, int openMode) {
  return MakeGasAdsAdsorptiveSubset(path, openMode);
}

CPsatAdsorptiveData::CPsatAdsorptiveData(CCoordSubset* owner)
    : CGasAdsAdsorptiveData(owner, kPsatSubsetType, CStr::FromUtf8("N2")) {}

namespace {
// A null file counts as not being an ADP file.
bool IsAdpFile(const CSubsetFile* file) {
  static const CFileSpec kAdp(u"*.ADP");
  return file && file->GetFileSpec().IsSameExtension(kAdp);
}
}  // namespace

bool CPsatAdsorptiveData::ReadFromFile(CSubsetFile* file) {
  // While the flag is set, GetSubsetType answers 320, so the base class works with the ADP type.
  // It must be cleared afterwards, or the subset would go on answering 320 inside its owner.
  m_asAdp = IsAdpFile(file);
  bool ok = CGasAdsAdsorptiveData::ReadFromFile(file);
  m_asAdp = false;
  return ok;
}

bool CPsatAdsorptiveData::WriteToFile(CSubsetFile* file) {
  // The base class also takes the family name for attribute 0 from GetSubsetType, so the flag
  // covers that as well.
  m_asAdp = IsAdpFile(file);
  bool ok = CGasAdsAdsorptiveData::WriteToFile(file);
  m_asAdp = false;
  return ok;
}

void CAdsorptiveDataSubset::ComputeBlendProperties(const CAdsorptiveDataSubset& active,
                                                   const CAdsorptiveDataSubset& balance) {
  const SAdsorptiveData& a = *active.m_record;
  const SAdsorptiveData& b = *balance.m_record;
  // The concentration is a percentage: 25 gives a share of 0.25.
  const double share = std::clamp(m_record->activeGasConcentration.GetValue() * 0.01, 0.0, 1.0);
  const double cA = a.mfcGasConstant.GetValue();
  const double cB = b.mfcGasConstant.GetValue();
  // A pure end takes that gas's constant as it is. In between, the reciprocals are mixed by share:
  // constants 1 and 2 at share 0.5 give 2 / (0.5 + 1), about 1.33. A constant that is not positive
  // leaves the old value, which also avoids a division by zero.
  if (share >= 1)
    m_record->mfcGasConstant.SetValue(cA);
  else if (share <= 0)
    m_record->mfcGasConstant.SetValue(cB);
  else if (cA > 0 && cB > 0)
    m_record->mfcGasConstant.SetValue(cA * cB / (cA * (1 - share) + cB * share));

  if (share >= 1) {
    m_record->thermalConductivity = active.GetThermalConductivity();
    return;
  }
  if (share <= 0) {
    m_record->thermalConductivity = balance.GetThermalConductivity();
    return;
  }
  const double dA = a.hardSphereDiameter;
  const double dB = b.hardSphereDiameter;
  const double mA = a.molecularWeight.GetValue();
  const double mB = b.molecularWeight.GetValue();
  // Diameters and masses are divisors below. When one is not positive, the old conductivity stays,
  // though the gas constant above may already be new.
  if (!(dA > 0 && dB > 0 && mA > 0 && mB > 0)) return;
  // Balance gas per part of active gas; the early returns for shares 0 and 1 keep both r and 1 / r
  // finite.
  const double r = (1 - share) / share;
  const double kA = active.GetThermalConductivity().GetValue();
  const double kB = balance.GetThermalConductivity().GetValue();
  const double sum = dA + dB;
  // Each gas's conductivity is reduced by the amount, size and mass of the other. Two gases with
  // equal diameters, masses and conductivity k at share 0.25 have r = 3, so the terms are 0.75 k
  // and 0.25 k and the sum is k again.
  const double termB = kB / (1 + (1 / r) * std::pow(sum / (2 * dB), 2) * std::sqrt((mA + mB) / (2 * mA)));
  const double termA = kA / (1 + r * std::pow(sum / (2 * dA), 2) * std::sqrt((mA + mB) / (2 * mB)));
  m_record->thermalConductivity.SetValue(termA + termB);
}

std::string CAdsorptiveDataSubset::GetFpiText(const CStr& timeText) const {
  rapidjson::Document document;
  BuildFpiDocument(document, *m_record, timeText, GetFileName().GetFullPath());
  return FpiDocumentText(document);
}

std::string CAdsorptiveDataSubset::GetFpiText() const { return GetFpiText(CDateTime().FormatLocal()); }
