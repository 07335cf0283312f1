// The persistent form of one adsorptive gas: a subset that owns its property record, stored inside
// another document or as the main subset of an "*.ADP" file.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "gas/adsorptive/AdsorptiveData.h"
#include "persistence/subsets/CoordSubset.h"

class CGasCompressibilityBase;
class CReportDataItemBase;
class CReportPageData;

class CAdsorptiveDataSubset : public CCoordSubset {
 public:
  static constexpr uint16_t kSubsetType = 320;
  static constexpr uint8_t kRecordVersion = 16;
  static constexpr int kEditorTemplateId = 1380;

  enum ECompressibilityCorrection : uint16_t { kCompressibilityData = 0, kNonIdealityFactor = 1 };
  enum EVaporPressureRelation : uint16_t { kPsatTable = 0, kAntoine = 1 };

  // Bound to the file.
  CAdsorptiveDataSubset(const CFileSpec& path, int openMode, uint16_t subsetType, const CStr& defaultMnemonic);
  // Held inside the owner.
  CAdsorptiveDataSubset(CCoordSubset* owner, uint16_t subsetType, const CStr& defaultMnemonic);
  ~CAdsorptiveDataSubset() override;

  uint16_t GetSubsetType() const override { return m_subsetType; }
  void SetDefaults() override;
  uint8_t GetVersion() const override { return kRecordVersion; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  // Records of versions 5 to 8 keep their compressibility data in a subset of their own.
  bool ReadFromFile(CSubsetFile* file) override;
  // The main subset of its own file also sets the file's attributes 0, 1, 2, 4, 6, 10 and 11.
  bool WriteToFile(CSubsetFile* file) override;
  // While the gas name is the placeholder, takes the record of the first "*.ADP" file of the default
  // folder whose mnemonic attribute is the given one (unless that file's gas name is the placeholder).
  void LoadDefaultGas(const CStr& mnemonic);
  // The gas's description as a label/value table placed after the previous item (with the saturation
  // table below it when the document shows one); answers the last item added.
  CReportDataItemBase* WriteReport(CReportPageData* page, bool showTitle, CReportDataItemBase* previous) const;

  // The gas as the exchange file's JSON document (no digest line): the gas, then its composition or
  // its properties; the note names the time text and the file that holds this subset.
  std::string GetFpiText(const CStr& timeText) const;
  // The same, noted with the current local date and time.
  std::string GetFpiText() const;
  // The gas's JSON document as narrow text, for scripts.
  void WriteJsonText(std::string& out) const { out = GetFpiText(); }

  // Imports from foreign data files (the message text collects what the user is told).
  // Three header constants; the library is not searched.
  void SetImportedConstants(CStr& message, float crossSectionalArea, float densityConversionFactor, float nonIdeality);
  // The gas named by an isotherm file, from the default folder, else from the file's own values.
  void SetImportedGasFromIsothermFile(CStr& message, const CStr& gasText, double molarMass, bool condensable);
  void SetImportedGasByName(CStr& message, const CStr& gasText);
  void SetImportedGasFromCodeA(CStr& message, uint16_t code);
  void SetImportedGasFromCodeB(CStr& message, uint16_t code, double hardSphereDiameter);
  // Gas name 8235, mnemonic "??".
  void SetUnidentifiedGas();
  // Whether the document has the product capability.
  bool HasCapability(uint32_t id) const;
  virtual int GetEditorTemplateId() const { return kEditorTemplateId; }

  SAdsorptiveData& GetProperties() { return *m_record; }
  const SAdsorptiveData& GetProperties() const { return *m_record; }
  void CopyPropertiesFrom(const CAdsorptiveDataSubset& other) { *m_record = *other.m_record; }
  // Copies the property record only; type, file binding and flags stay.
  CAdsorptiveDataSubset& Assign(const CAdsorptiveDataSubset& other) {
    if (this != &other) CopyPropertiesFrom(other);
    return *this;
  }
  // The mnemonic ("N2").
  CStr GetGasName() const { return m_record->mnemonic; }
  void SetMnemonic(const CStr& mnemonic) { m_record->mnemonic = mnemonic; }
  const CStr& GetFullName() const { return m_record->gasName; }
  void SetName(const CStr& name) { m_record->gasName = name; }
  uint16_t GetDosingMode() const { return m_record->dosingMode; }
  // The stored value, below 0.975 times the saturation pressure of the compressibility table at T.
  DManifoldPress GetMaxManifoldPressure(double temperature) const;
  const DNonIdeality& GetNonIdealityFactor() const { return m_record->nonIdeality; }
  double GetNonIdealityFactorValue() const { return m_record->nonIdeality.GetValue(); }
  const DDCF& GetDensityConversionFactorMember() const { return m_record->densityConversionFactor; }
  // The record's factor with the non-ideality factor correction and no fluid-library model; else the
  // model's liquid molar volume at T / 22414, never negative.
  double GetDensityConversionFactor(double temperature, CGasCompressibilityBase& model) const;
  double GetHardSphereDiameter() const { return m_record->hardSphereDiameter; }
  const DAdsorbateCSArea& GetCrossSectionalArea() const { return m_record->crossSectionalArea; }
  double GetCrossSectionalAreaValue() const { return m_record->crossSectionalArea.GetValue(); }
  const DAdsorbateMolWeight& GetMolecularWeight() const { return m_record->molecularWeight; }
  void SetMolecularWeight(double value) { m_record->molecularWeight.SetValue(value); }
  double GetMolarMass() const { return m_record->molecularWeight.GetValue(); }
  void SetMolarMass(double value) { SetMolecularWeight(value); }
  bool IsNonCondensable() const { return m_record->nonCondensable != 0; }
  bool IsPropertyFlagSet() const { return IsNonCondensable(); }
  uint16_t GetType() const { return m_record->compressibilityCorrection; }
  bool IsModeFlagSet() const { return m_record->compressibilityCorrection == kNonIdealityFactor; }
  void SetCompressibilityCorrection(bool factor) {
    m_record->compressibilityCorrection = factor ? kNonIdealityFactor : kCompressibilityData;
  }
  CCompressibilityDataContainer& GetCompressibilityContainer() { return m_record->compressibility; }
  const CCompressibilityDataContainer& GetCompressibilityContainer() const { return m_record->compressibility; }
  CGasCompressibilityTable& GetCompressibilityTable() { return m_record->compressibility.GetTable(); }
  const CGasCompressibilityTable& GetCompressibilityTable() const { return m_record->compressibility.GetTable(); }
  void ResetCompressibilityTable() { m_record->compressibility.GetTable() = CGasCompressibilityTable(); }
  const CStr& GetCompressibilityText() const { return m_record->compressibilityText; }
  CPsatVsTDC& GetPsatTable() { return m_record->psatTable; }
  const CPsatVsTDC& GetPsatTable() const { return m_record->psatTable; }
  CMassSpecList& GetMassSpecList() { return m_record->massSpecList; }
  const CMassSpecList& GetMassSpecList() const { return m_record->massSpecList; }
  bool IsBlend() const { return m_record->blend != 0; }
  DThermalConductivity GetThermalConductivity() const { return m_record->thermalConductivity; }
  // The blend's MFC gas constant and thermal conductivity from its active and balance gases, mixed by
  // the active-gas share (clamped to 0 to 1); a value that cannot be mixed is left as it was.
  void ComputeBlendProperties(const CAdsorptiveDataSubset& active, const CAdsorptiveDataSubset& balance);
  // Collected data attach the fluid-library model of the gas for the analysis temperature: the flag is
  // set and, while still 0, the non-condensable flag becomes 1 when T is not below the model's critical
  // temperature or the model has no vapour pressure at T.
  void AttachFluidLibraryModel(CGasCompressibilityBase& model, double analysisTemperature);
  // The model the adsorptive uses at that temperature (not owned); null when none is linked.
  void UseLinkedCompressibility(CGasCompressibilityBase* model, double analysisTemperature) {
    m_linkedModel = model;
    m_linkedTemperature = analysisTemperature;
  }
  CGasCompressibilityBase* GetLinkedCompressibility() const { return m_linkedModel; }
  double GetLinkedTemperature() const { return m_linkedTemperature; }
  // Name used by callers elsewhere.
  void FillUnsetGas(const CStr& mnemonic) { LoadDefaultGas(mnemonic); }
  // Set once collected data attached the fluid-library model of the gas.
  bool IsFluidLibraryAttached() const { return m_fluidLibrary; }
  // Whether the record came from the file when the subset was bound to it (not the defaults of a damaged or
  // missing record).
  bool WasRecordRead() const { return m_recordRead; }
  void SetFluidLibraryAttached(bool attached) { m_fluidLibrary = attached; }

 protected:
  std::unique_ptr<SAdsorptiveData> m_record;
  CStr m_defaultMnemonic;

 private:
  bool IsMainSubsetOfOwnFile() const { return GetOwner() == nullptr && GetSubsetFile() != nullptr; }

  uint16_t m_subsetType;
  bool m_fluidLibrary = false;
  bool m_recordRead = false;
  CGasCompressibilityBase* m_linkedModel = nullptr;
  double m_linkedTemperature = 0;
};

// The gas-adsorption adsorptive: the subset of "*.ADP" documents and of the analysis conditions. Its
// editor template follows the document's product capabilities.
class CGasAdsAdsorptiveData : public CAdsorptiveDataSubset {
 public:
  using CAdsorptiveDataSubset::CAdsorptiveDataSubset;
  int GetEditorTemplateId() const override;
};

// Every "*.ADP" file of the adsorptive library folders, opened as a type-320 adsorptive; empty when the
// adsorptive folder is not an existing library file.
std::vector<std::shared_ptr<CGasAdsAdsorptiveData>> LoadAdsorptiveLibrary(int openMode);

// The factory of subset type 320 (default mnemonic "N2"), under single and shared ownership.
std::unique_ptr<CGasAdsAdsorptiveData> MakeGasAdsAdsorptiveSubset(const CFileSpec& path, int openMode);
std::shared_ptr<CGasAdsAdsorptiveData> MakeSharedGasAdsAdsorptive(const CFileSpec& path, int openMode);

// The adsorptive of the Po and temperature options: type 336, gas "N2"; it answers 320 while it is
// read from or written to a file with the extension of "*.ADP".
class CPsatAdsorptiveData : public CGasAdsAdsorptiveData {
 public:
  static constexpr uint16_t kPsatSubsetType = 336;

  explicit CPsatAdsorptiveData(CCoordSubset* owner);
  uint16_t GetSubsetType() const override { return m_asAdp ? kSubsetType : kPsatSubsetType; }
  bool ReadFromFile(CSubsetFile* file) override;
  bool WriteToFile(CSubsetFile* file) override;

 private:
  bool m_asAdp = false;
};
