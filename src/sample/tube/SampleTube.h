// The sample tube (subset 1021): a part of every sample and method, and the main subset of a tube
// file "*.STB". The record holds the tube's volumes, options and seal, and either its stem size with
// the system volumes (first layout) or its free spaces and non-ideality (the other layouts).
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/subsets/CoordSubset.h"
#include "sample/SampleTubeFace.h"

enum ESampleTubeStemSize : uint16_t { kStemSizeCount = 3 };

// The system volumes per stem size.
class CSampleTubeSystemData : public CDataContainer {
 public:
  uint8_t GetVersion() const override { return 2; }
  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  bool operator==(const CSampleTubeSystemData& other) const;

  DSampleTubeVolume ambientVolume;
  std::array<DSampleTubeVolume, kStemSizeCount> ambientStemVolume;
  std::array<DSampleTubeVolume, kStemSizeCount> coldStemVolume;
  std::array<DSampleTubeVolume, kStemSizeCount> ambientExtraVolume;
  std::array<DSampleTubeVolume, kStemSizeCount> coldExtraVolume;
};

class CSampleTubeData : public CDataContainer, public CLinkSubsetOptions {
 public:
  enum ESampleTubeType : uint16_t { kTypeK610 = 0, kTypeK603 = 1, kTypeK614 = 2 };
  enum ESealType : uint16_t { kSealNone = 0, kSealFrit = 1, kSealOther = 2 };

  explicit CSampleTubeData(CCoordSubset* subset = nullptr);

  uint8_t GetVersion() const override { return 5; }
  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  double GetAmbientZoneVolume() const;
  double GetColdZoneVolume() const;
  DSampleTubeVolume GetTubeVolume() const { return tubeVolume; }
  DNonIdeality GetNonIdeality() const { return nonIdeality; }
  void SetTubeType(uint16_t type) { tubeType = type; }
  void SetFreeSpaces(double warm, double cold);
  // The stem size as an index of the system volumes; a stored size outside 0 to 2 is kept in the
  // record but reads the first volumes.
  uint16_t GetStemIndex() const { return stemSize < kStemSizeCount ? stemSize : 0; }
  bool IsStemSizeValid() const { return stemSize < kStemSizeCount; }
  // Copies the members, not the link.
  void CopyValues(const CSampleTubeData& other);

  // The process-wide default tube type (set once at start-up).
  static void SetDefaultSampleTubeType(uint16_t type);
  static uint16_t GetDefaultSampleTubeType();
  // Texts of the enumerations; 3433 outside their values.
  static CStr StemSizeText(uint16_t size);
  static CStr TubeTypeText(uint16_t type);
  static CStr SealTypeText(uint16_t type);

  CStr description;
  uint16_t tubeType = kTypeK614;
  uint16_t optionFlag1 = 0;
  uint16_t optionFlag2 = 0;
  uint16_t stemSize = 1;
  DSampleTubeVolume tubeVolume;
  uint16_t hasSystemData = 0;
  CSampleTubeSystemData systemData;
  DFreespaceVolume warmFreeSpace;
  DFreespaceVolume coldFreeSpace;
  DNonIdeality nonIdeality;
  uint16_t sealType = kSealNone;

 private:
  bool HasCapability(uint32_t id) const;
};

class CReportDataItemBase;
class CReportPageData;

// The tube answers the collected free space through its face: the first layout by its zone volumes,
// the others as calibrated tubes with their own free spaces.
class CSampleTube : public CCoordSubset, public CSampleTubeFace {
 public:
  static constexpr uint16_t kSubsetType = 1021;

  // The main subset of a tube file: binds and reads it.
  CSampleTube(const CFileSpec& path, int hubMode);
  // A part of a sample document.
  explicit CSampleTube(CCoordSubset* owner);

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override { m_data.SetDefaults(); }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  // The record; as the main subset of its own file also the tube file's attributes, saved.
  bool WriteToFile(CSubsetFile* file) override;
  CStr GetDescription() const override { return m_data.description; }
  void SetDescription(const CStr& text) override { m_data.description = text; }

  // The tube's report section below the previous item (untitled unless showTitle); answers the table.
  CReportDataItemBase* AddReportItems(CReportPageData& page, bool showTitle, CReportDataItemBase* previous) const;
  CReportDataItemBase* AddReportItems(CReportPageData* page, CReportDataItemBase* previous,
                                      bool showTitle) const override {
    return page != nullptr ? AddReportItems(*page, showTitle, previous) : previous;
  }
  // The tube editor's template by tube type.
  uint32_t GetEditorTemplateId() const;
  // A tube file's window: the tube editor on that template (message 1771 when the template is missing).
  int CreateEditPages(CContainer* container) override;

  CSampleTubeData& GetData() { return m_data; }
  const CSampleTubeData& GetData() const { return m_data; }

  uint16_t GetFreeSpaceMode() const override;
  double GetColdZoneVolume() const override { return m_data.GetColdZoneVolume(); }
  double GetAmbientZoneVolume() const override { return m_data.GetAmbientZoneVolume(); }
  double GetCalibratedWarmFreeSpace() const override { return m_data.warmFreeSpace.GetValue(); }
  double GetCalibratedColdFreeSpace() const override { return m_data.coldFreeSpace.GetValue(); }
  double GetNonIdeality() const override { return m_data.nonIdeality.GetValue(); }

 private:
  CSampleTubeData m_data;
};
