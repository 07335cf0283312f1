// The collected data of a gas-adsorption sample: the header, the collected points with their Po and
// free-space parts, the free-space factor and non-ideality correction, the mass-spectrum data, the
// data's own compressibility table and the scan data.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <utility>
#include <vector>

#include "conditions/parts/GasCollFreespace.h"
#include "conditions/parts/GasCollPoAndT.h"
#include "conditions/pressure/ScanData.h"
#include "conditions/RecordBlock.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/models/CompressibilityDataContainer.h"
#include "gas/models/DoubleMatrix.h"
#include "gas/models/FreeSpace.h"
#include "gas/models/GasCompressibilityBase.h"
#include "gas/po/PoAndT.h"
#include "persistence/containers/DoubleArray.h"
#include "sample/collected/CollectedDataBase.h"
#include "sample/collected/CollPsatAdsorptiveData.h"
#include "sample/collected/GasAdsCollectedDataFace.h"
#include "sample/collected/GasCollPressTable.h"
#include "sample/imports/ForeignImport.h"
#include "sample/tube/OwnSampleTube.h"

class CGasAdsCollectedData;
class CGasAdsFreespace;
class CNISTRefProp;
class CPoAndTDC;
class CSampleTube;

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

class CReportDataItemBase;
class CReportPageData;

// What the report listing of collected data holds.
struct SListingOptions {
  bool m_headerLines = true;
  bool m_conditions = true;
  // The points' quantities dosed and minutes (automatically collected data).
  bool m_pointDetails = true;
};

namespace NZerith {
struct SData;
}

// The isotherm record a report run works on, as the collected data fill it.
struct SIsothermRecord {
  double m_densityConversionFactor = 0.0;
  double m_crossSectionalArea = 0.0;
  double m_hardSphereDiameter = 0.0;
  double m_analysisTemperature = 0.0;
  uint32_t m_adsorptionCount = 0;
  uint32_t m_desorptionCount = 0;
  CStr m_gasName;
  char16_t m_modelLetter = u' ';
  std::vector<CPressureData> m_points;
  // Without report options, the record's own thermal-transpiration switch.
  bool m_thermalTranspiration = false;
};

struct SFillResult {
  int m_status = 0;
  uint32_t m_pointCount = 0;
};

// The smoothing of an isotherm's low-pressure points: (Po, points of (pressure, quantity adsorbed)) ->
// whether it smoothed; it changes pressures only and keeps the number of points.
using IsothermSmoother = std::function<bool(double po, std::vector<std::pair<double, double>>& points)>;

// Status codes of a recompute.
enum EReductionStatus : int { kReduced = 0, kNegativeTemperature = 1, kSmoothingFailed = 2, kPoNotPositive = 3 };

class CGasAdsCollectedData : public CollectedDataBase, public CGasAdsCollectedDataFace {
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
  // Records of versions 9 to 11 keep their compressibility data in a subset of their own.
  // Then the kept adsorptive, when the file holds one.
  bool ReadFromFile(CSubsetFile* file) override;
  // The record, then the kept adsorptive; true only when both were written.
  bool WriteToFile(CSubsetFile* file) override;
  bool IsEditState() const override { return false; }
  void OnCollectedData(const SHVIIdentity& id, int value) override;

  CGasCollPressTable& GetPressureTable() { return m_pressureTable; }
  const CGasCollPressTable& GetPressureTable() const { return m_pressureTable; }
  CGasCollPoAndT& GetPoAndT() override { return m_poAndT; }
  CPressureTable& GetCollectedPoints() override { return m_pressureTable.GetPointTable(); }
  // The scan subset opened for reading in the data's file; null without a file or such a subset.
  std::shared_ptr<CReadSegment> OpenScanSegment(uint16_t subsetType) override;
  CGasCollFreespace& GetFreeSpace() { return m_freeSpace; }
  // The run's copy of the tube record that the free space keeps.
  COwnSampleTube& GetOwnTube() { return m_ownTube; }
  const CGasCollFreespace& GetFreeSpace() const { return m_freeSpace; }
  uint32_t GetPointCount() const { return m_pressureTable.GetPointCount(); }
  uint16_t GetAdsorptionCount() const { return m_pressureTable.GetAdsorptionCount(); }
  bool HasNoData() const { return GetAdsorptionCount() == 0 || GetPointCount() == 0; }
  double GetPortVolume() const { return m_freeSpace.GetPortVolume(); }
  CScanData GetScanData() const { return m_scanData; }
  CScanData& ScanData() { return m_scanData; }
  // The adsorptive with its Po table kept with the data.
  CCollPsatAdsorptiveData& GetPsatAdsorptive() { return *m_psatAdsorptive; }
  CCompressibilityDataContainer& GetCompressibilityContainer() { return m_compressibility; }
  // The stored description of the compressibility data in use.
  const CStr& GetCompressibilityText() const { return m_compressibilityText; }
  void SetCompressibilityText(const CStr& text) { m_compressibilityText = text; }
  // The linked model's fluid with the library's name, or text 6637 when none is linked.
  CStr GetCompressibilitySourceText() const;
  CDoubleMatrix& GetMassSpectra() { return m_massSpectra; }
  CDoubleArray& GetMassList() { return m_massList; }
  uint16_t GetFreeSpaceOptionWord(int index) const { return m_freeSpace.GetOptionWord(index); }
  // The Po-at-time flag: Po was measured as a point.
  uint16_t GetPoPointWord() const { return m_poAndT.HasPoAtTime() ? 1 : 0; }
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
  bool HasCapability(uint32_t id) const override;
  bool HasFileModel(const char* model) const override;

  void SetSampleInfo(const CSampleMassSource* info) { m_sampleInfo = info; }
  // The sample's tube, whose section follows the free-space lines of the listing.
  void SetSampleTube(const CSampleTube* tube);
  const CSampleTube* GetSampleTube() const { return m_sampleTube; }
  void SetReportOptions(const CReductionOptions* options) { m_reportOptions = options; }
  // Hands the adsorptive's saturation-pressure table to the Po and temperature part and, for records
  // stored before version 10, its compressibility data to the data's own copy.
  void SetAdsorptive(CAdsorptiveDataSubset* adsorptive);
  CAdsorptiveDataSubset* GetAdsorptive() const { return m_adsorptive; }
  // At the start of an analysis and when a sample is built, read or imported: the Po and temperature
  // part takes the conditions' choices; the free-space part the conditions' method and volumes with the
  // adsorptive's mode flag, non-ideality factor and the port volume; the data's own compressibility
  // table and its text are the adsorptive's; Po option 4 turns the pressure table's Po-point switch on.
  void SetAnalysisConditions(const CPoAndTDC& poAndT, const CGasAdsFreespace& freeSpace,
                             const CAdsorptiveDataSubset* adsorptive, double portVolume);
  // Links a gas model (owned), named by its fluid.
  void SetLinkedCompressibility(std::unique_ptr<CGasCompressibilityBase> model, const CStr& fluid = CStr());
  CGasCompressibilityBase* GetLinkedCompressibility() const { return m_linkedModel.get(); }
  // Links the fluid-property library's model of the adsorptive's gas and has the adsorptive use it at
  // the analysis temperature; false (nothing linked) without an adsorptive or a usable library.
  bool MakeLinkedCompressibility();
  bool MakeLinkedCompressibility(CNISTRefProp& binding);

  // Reduction of the points.
  std::shared_ptr<CPoAndT> GetPoSource() const { return m_poAndT.MakePoSource(); }
  std::shared_ptr<CFreeSpace> MakeFreeSpaceCalculator() const;
  double GetPo() const;
  double GetAnalysisTemperature() const;
  // The calculator's warm and cold free space.
  void GetFreeSpaceValues(bool additional, double& warm, double& cold) const;
  double GetNonIdealityFactor() const;
  bool HasReferenceModelId() const override;
  bool IsReferenceData() const;
  // The linked model for reference data when one is linked, otherwise the data's own table.
  CGasCompressibilityBase* GetCompressibilitySource() override;
  // The adsorptive's density conversion factor at the temperature from the compressibility source; when
  // that holds no liquid volume there, from the fluid-property library's model of the gas (the process's
  // binding unless given). 0 without one.
  double GetDensityConversionFactor(double temperature, CNISTRefProp* binding = nullptr);
  int CopyPointsToArrays(bool thermalTranspiration);
  // The smoothing the reduction runs under the report options' switch: the isotherm smoothing of the
  // analysis conditions unless replaced (none restores it).
  static void SetIsothermSmoother(IsothermSmoother smoother);
  static bool SmoothWithIsothermSmooth(double po, std::vector<std::pair<double, double>>& points);
  int RecomputePoints();
  uint32_t CopyColumnsToArrays(std::vector<double>& pressures, std::vector<double>& relative,
                               std::vector<double>& adsorbed, bool thermalTranspiration);
  void ComputeComposition();
  void DeriveDosedQuantities(double sampleMass);
  void UpgradeBelowVersion5();
  void UpgradeBelowVersion7(uint16_t conditionsMethod);
  SFillResult FillIsothermRecord(SIsothermRecord& record);
  // The points of a text table (pressures in mmHg or relative, quantities in cm³/g STP); the number of
  // points afterwards, -1 when they could not be reduced (no Po source or calculator).
  int ImportTextPoints(bool relative, const std::vector<double>& pressures, const std::vector<double>& quantities);
  // Reads an isotherm text table; answers the lines parsed (0 when nothing was imported) and shows
  // what happened.
  int ImportIsothermText(std::istream& in, const CFileSpec* file);

  // The Po and temperature summary below the previous item; answers the last item added.
  CReportDataItemBase* AddPoAndTReportItems(CReportPageData& page, CReportDataItemBase* previous) const;
  // The free-space table (warm and cold free space by the method, the port volume) below the previous
  // item, then the linked tube's section; answers the last item added.
  CReportDataItemBase* AddFreeSpaceReportItems(CReportPageData& page, CReportDataItemBase* previous) const;
  // The header lines, the Po and temperature and free-space lines, then the points recomputed and
  // listed; answers the last item added.
  CReportDataItemBase* AddReportListing(CReportPageData& page, CReportDataItemBase* previous,
                                        const SListingOptions& options = SListingOptions());

  // Listeners: at most five; a sixth is ignored.
  void AddListener(CCollectedDataListener* listener);
  void RemoveListener(CCollectedDataListener* listener);
  void BeginUpdate() { ++m_updateNesting; }
  void EndUpdate();
  void NotifyListeners() override;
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
  // The operation of an older record by its file kind ("SI", "SK", "SM") and record kind (3 measured,
  // 4 entered).
  void ImportOlderRecord(const SOlderImport& record);

 protected:
  bool MergeIntoFile(CSubsetFile* file) override;

 public:
  // Registers the member descriptions of the collected data and its pressure table (scripts, exports).
  static bool RegisterMemberDescriptions();
  // The sample mass (g) the quantities per gram are reckoned with; 1.0 without sample information.
  double GetSampleMass() const { return m_sampleInfo ? m_sampleInfo->GetSampleMass() : 1.0; }

 private:
  void ReadLegacyRecord(CDataArchive& archive, uint8_t version);
  void ReadBody(CDataArchive& archive, uint8_t version);
  void WriteBody(CDataArchive& archive);
  // What every legacy source but the high-pressure one resets.
  void ResetForLegacySource();
  double GetSampleDensity() const { return m_sampleInfo ? m_sampleInfo->GetSampleDensity() : 0.0; }
  // Quantities adsorbed per gram from dosed quantities and pressures; empty without a Po source or
  // calculator, or for a sample mass not above 0.
  std::vector<double> ComputeAdsorbedPerGram(const std::vector<double>& dosed, const std::vector<double>& pressures,
                                             const std::vector<uint32_t>& times, const CPoAndT& po,
                                             const CFreeSpace& space);
  // Takes the smoothed pressures back into the reduction's pressures; false when the smoothing failed.
  static bool SmoothPressures(std::vector<double>& pressures, const std::vector<double>& adsorbed, double po);
  // Dosed quantities from quantities adsorbed (whole sample) by the free-space model run backwards.
  std::vector<double> DosedFromAdsorbed(const std::vector<double>& adsorbed, const std::vector<double>& pressures,
                                        const CPoAndT& po, const CFreeSpace& space, bool compressibility);

  CStr m_compressibilityText;
  CGasCollPressTable m_pressureTable;
  CGasCollPoAndT m_poAndT;
  // The free space keeps this tube record inside its own.
  COwnSampleTube m_ownTube{this};
  CGasCollFreespace m_freeSpace;
  const CSampleMassSource* m_sampleInfo = nullptr;
  const CSampleTube* m_sampleTube = nullptr;
  const CReductionOptions* m_reportOptions = nullptr;
  double m_freeSpaceFactor = 0.0075;
  double m_nonIdealityCorrection = 0.0;
  std::array<CCollectedDataListener*, kMaxListeners> m_listeners{};
  uint16_t m_updateNesting = 0;
  CDoubleArray m_massList;
  CDoubleMatrix m_massSpectra;
  CCompressibilityDataContainer m_compressibility;
  CScanData m_scanData;
  CAdsorptiveDataSubset* m_adsorptive = nullptr;
  std::unique_ptr<CGasCompressibilityBase> m_linkedModel;
  CStr m_linkedFluid;
  std::unique_ptr<CCollPsatAdsorptiveData> m_psatAdsorptive;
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
