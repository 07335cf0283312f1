/*
 * Holds one gas record inside a file subset and derives from it the values that depend on
 * temperature. The constructors fill the record with defaults, and the one given a path then
 * initialises from the file. The Psat variant reuses the ordinary load and save, with a flag
 * raised around the call.
 */
#include "gas/AdsorptiveDataSubset.h"

#include <algorithm>

#include "gas/GasCompressibilityBase.h"

CAdsorptiveDataSubset::CAdsorptiveDataSubset(const CFileSpec& path, int openMode, uint16_t subsetType,
                                             const CStr& defaultMnemonic)
    : CCoordSubset(path, openMode, false),
      m_record(std::make_unique<SAdsorptiveData>()),
      m_defaultMnemonic(defaultMnemonic),
      m_subsetType(subsetType) {
  SetDefaults();
  InitFromFile();
}

CAdsorptiveDataSubset::CAdsorptiveDataSubset(CCoordSubset* owner, uint16_t subsetType, const CStr& defaultMnemonic)
    : CCoordSubset(owner),
      m_record(std::make_unique<SAdsorptiveData>()),
      m_defaultMnemonic(defaultMnemonic),
      m_subsetType(subsetType) {
  SetDefaults();
}

CAdsorptiveDataSubset::~CAdsorptiveDataSubset() = default;

// The assignment of a fresh record does not touch the MFC gas constant, so that value survives a
// reset. The mnemonic must be set after it, or it would be overwritten.
void CAdsorptiveDataSubset::SetDefaults() {
  m_fluidLibrary = false;
  *m_record = SAdsorptiveData();
  m_record->mnemonic = m_defaultMnemonic;
}

// The record body is not stored yet: neither direction claims success.
bool CAdsorptiveDataSubset::ReadMembers(std::istream& /*in*/) { return false; }
bool CAdsorptiveDataSubset::WriteMembers(std::ostream& /*out*/) { return false; }

// With a filled table and a nonzero temperature, the stored limit is capped at 97.5 % of the
// saturation pressure: for p = 760 the cap is 741, so a stored 925 gives 741 and a stored 700
// stays. If both calculations fail, the stored limit is returned.
DManifoldPress CAdsorptiveDataSubset::GetMaxManifoldPressure(double temperature) const {
  DManifoldPress result = m_record->maxManifoldPressure;
  CGasCompressibilityTable table = m_record->compressibility.GetTable();
  if (m_record->compressibilityCorrection != kCompressibilityData || table.IsTableEmpty() || temperature == 0)
    return result;
  double p = 0;
  if (table.CalcSaturationPressure(p, temperature, false) || table.CalcSaturationPressure(p, temperature, true))
    result.SetValue(std::min(0.975 * p, result.GetValue()));
  return result;
}

double CAdsorptiveDataSubset::GetDensityConversionFactor(double temperature, CGasCompressibilityBase& model) const {
  if (m_record->compressibilityCorrection == kNonIdealityFactor && !m_fluidLibrary)
    return m_record->densityConversionFactor.GetValue();
  double value = model.CalcLiquidMolarVolume(temperature) / 22414.0;
  // A negative volume from the model gives 0 rather than a negative factor.
  return value < 0 ? 0.0 : value;
}

CPsatAdsorptiveData::CPsatAdsorptiveData(CCoordSubset* owner)
    : CGasAdsAdsorptiveData(owner, kPsatSubsetType, CStr::FromUtf8("N2")) {}

bool CPsatAdsorptiveData::LoadFromAdp(const CFileSpec& path, int openMode) {
  // The flag must be up before LoadFromFile runs and down afterwards, so that later ordinary loads
  // are unaffected.
  m_asAdp = true;
  bool ok = LoadFromFile(path, openMode);
  m_asAdp = false;
  return ok;
}

bool CPsatAdsorptiveData::SaveToAdp(const CFileSpec& path) {
  m_asAdp = true;
  bool ok = SaveAsFile(path);
  m_asAdp = false;
  return ok;
}
