// The collected data of a gas-adsorption sample: the header, the collected points with their Po and
// free-space parts, the free-space factor and non-ideality correction, the mass-spectrum data, the
// data's own compressibility table and the scan data.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "conditions/GasCollFreespace.h"
#include "conditions/GasCollPoAndT.h"
#include "conditions/RecordBlock.h"
#include "conditions/ScanData.h"
#include "gas/CompressibilityDataContainer.h"
#include "gas/DoubleMatrix.h"
#include "persistence/containers/DoubleArray.h"
#include "sample/CollectedDataBase.h"
#include "sample/GasCollPressTable.h"

class CGasAdsCollectedData;

// Told of every change of the collected data.
class CCollectedDataListener {
 public:
  virtual ~CCollectedDataListener() = default;
  virtual void OnCollectedDataChanged(CGasAdsCollectedData& data) = 0;
};

// The sample mass (g) and density the reduction takes from the sample information.
class CSampleMassSource {
 public:
  virtual ~CSampleMassSource() = default;
  virtual double GetSampleMass() const = 0;
  virtual double GetSampleDensity() const = 0;
};

// The report options' values the reduction uses.
class CReductionOptions {
 public:
  virtual ~CReductionOptions() = default;
  virtual bool GetThermalTranspiration() const = 0;
  virtual double GetTranspirationDiameter() const = 0;
  virtual bool GetSmoothing() const = 0;
};

namespace NZerith {
struct SData;
}

class CGasAdsCollectedData : public CollectedDataBase {
 public:
  static constexpr uint16_t kSubsetType = 303;
  static constexpr uint8_t kVersion = 14;
  static constexpr size_t kMaxListeners = 5;
  // The older narrow text form's marker, which tells the two version-9 variants apart.
  static constexpr uint32_t kNarrowTextMarker = 0x5765768;
  static constexpr size_t kLegacyModelIdWidth = 62;

  CGasAdsCollectedData(const CFileSpec& path, int hubMode);
  explicit CGasAdsCollectedData(CCoordSubset* owner);
  ~CGasAdsCollectedData() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  uint8_t GetVersion() const override { return kVersion; }
  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  bool IsEditState() const override { return false; }
  void OnCollectedData(const SHVIIdentity& id, int value) override;

  CGasCollPressTable& GetPressureTable() { return m_pressureTable; }
  const CGasCollPressTable& GetPressureTable() const { return m_pressureTable; }
  CGasCollPoAndT& GetPoAndT() { return m_poAndT; }
  CGasCollFreespace& GetFreeSpace() { return m_freeSpace; }
  const CGasCollFreespace& GetFreeSpace() const { return m_freeSpace; }
  uint32_t GetPointCount() const { return m_pressureTable.GetPointCount(); }
  uint16_t GetAdsorptionCount() const { return m_pressureTable.GetAdsorptionCount(); }
  bool HasNoData() const { return GetAdsorptionCount() == 0 || GetPointCount() == 0; }
  double GetPortVolume() const { return m_freeSpace.GetPortVolume(); }
  CScanData GetScanData() const { return m_scanData; }
  CScanData& ScanData() { return m_scanData; }
  CCompressibilityDataContainer& GetCompressibilityContainer() { return m_compressibility; }
  const CStr& GetCompressibilitySourceText() const { return m_compressibilityText; }
  void SetCompressibilitySourceText(const CStr& text) { m_compressibilityText = text; }
  CDoubleMatrix& GetMassSpectra() { return m_massSpectra; }
  CDoubleArray& GetMassList() { return m_massList; }
  uint16_t GetFreeSpaceOptionWord(int index) const { return m_freeSpace.GetOptionWord(index); }
  uint16_t GetPoPointWord() const { return m_poAndT.GetPoPointWord(); }
  bool NeedsPostAnalysisFreeSpace() const;

  double GetFreeSpaceFactor() const { return m_freeSpaceFactor; }
  void SetFreeSpaceFactor(double factor) { m_freeSpaceFactor = factor; }
  double GetNonIdealityCorrection() const { return m_nonIdealityCorrection; }
  void SetNonIdealityCorrection(double value) { m_nonIdealityCorrection = value; }
  // The stored values after the profile overrides.
  double GetEffectiveFreeSpaceFactor() const;
  double GetEffectiveNonIdealityCorrection() const;
  // The byte flag of a capability of the file's product set, or of the current set for a subset
  // whose file has none.
  bool HasCapability(uint32_t id) const;

  void SetSampleInfo(const CSampleMassSource* info) { m_sampleInfo = info; }
  void SetReportOptions(const CReductionOptions* options) { m_reportOptions = options; }

  // Listeners: at most five; a sixth is ignored.
  void AddListener(CCollectedDataListener* listener);
  void RemoveListener(CCollectedDataListener* listener);
  void BeginUpdate() { ++m_updateNesting; }
  void EndUpdate();
  void NotifyListeners();
  // Setters of the analysis run; each notifies.
  void SetPoint(uint32_t index, double pressure, double dosed, uint16_t minutes, bool advance);
  void SetFreeSpaceValues(double first, double second);
  void SetPoAndTValues(double po, double analysisTemperature, double ambientTemperature);

  // Legacy sources: each fills the header, lets the parts and the pressure table take the record.
  void ImportKvxRecord(const CRecordBlock& record);
  void ImportHighPressureRecord(const NZerith::SData& data);
  void ImportK601K605Record(const CRecordBlock& record);
  void ImportK606Record(const CRecordBlock& record);
  void ImportK609Record(const CRecordBlock& record);
  void ImportVelmacoreRecord(const CRecordBlock& record, bool k609Layout);

 protected:
  bool MergeIntoFile(CSubsetFile* file) override;

 private:
  void ReadLegacyRecord(CDataArchive& archive, uint8_t version);
  void ReadBody(CDataArchive& archive, uint8_t version);
  void WriteBody(CDataArchive& archive);
  // What every legacy source but the high-pressure one resets.
  void ResetForLegacySource();

  CStr m_compressibilityText;
  CGasCollPressTable m_pressureTable;
  CGasCollPoAndT m_poAndT;
  CGasCollFreespace m_freeSpace;
  const CSampleMassSource* m_sampleInfo = nullptr;
  const CReductionOptions* m_reportOptions = nullptr;
  double m_freeSpaceFactor = 0.0075;
  double m_nonIdealityCorrection = 0.0;
  std::array<CCollectedDataListener*, kMaxListeners> m_listeners{};
  uint16_t m_updateNesting = 0;
  CDoubleArray m_massList;
  CDoubleMatrix m_massSpectra;
  CCompressibilityDataContainer m_compressibility;
  CScanData m_scanData;
};

// The profile values of the free-space factor and the non-ideality correction, read once per process.
struct SFreeSpaceProfile {
  bool m_disabled = false;
  bool m_override = false;
  double m_factor = 0.003;
  double m_nonIdeality = 0.0;
  double ProfileFactor() const { return m_disabled ? 0.0 : m_factor; }
  double ProfileNonIdeality() const { return m_disabled ? 0.0 : m_nonIdeality; }
};
const SFreeSpaceProfile& GetFreeSpaceProfile();
// Forgets the cached values so that the next use reads the profile again.
void ResetFreeSpaceProfile();
