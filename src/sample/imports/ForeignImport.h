// Imports of foreign and older data files into a sample: recognises the file, reads its record within
// its bounds and hands it to the sample's parts in their order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "conditions/RecordBlock.h"
#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "gas/adsorptive/GasDataRecords.h"
#include "sample/imports/HighPressureData.h"

enum class EForeignKind { None, Kvx, HighPressure, Si, Sk, Sm, Text };

constexpr size_t kKvxRecordSize = 19604;
constexpr size_t kOlderRecordSize = 3072;
constexpr uint8_t kUnreadableRecord = 127;
// Values an older record holds before the next field begins.
constexpr uint16_t kMaxOlderValueCount = 20;

// By the extension (".KVX", ".HIsh", ".TXT" for an isotherm text table) or the first two letters of the name
// ("SI", "SK", "SM"), ignoring case.
EForeignKind RecogniseForeignFile(const CFileSpec& file);

// The first 3072 bytes of the file; byte 0 becomes 127 when the file cannot be read whole.
void ReadOlderDataRecord(std::array<uint8_t, kOlderRecordSize>& record, const CFileSpec& file);

// An older record as its parts receive it.
struct SOlderImport {
  EForeignKind m_kind = EForeignKind::None;
  std::array<uint8_t, kOlderRecordSize> m_record{};
  double m_averagedValue = 0.0;
  uint8_t m_gasCode = 0;
  // The gas data record (SI: GASDAT.DAT, SM: GASDATM.DAT; their defaults when the file is missing or
  // short) and the file it came from, empty when none was found.
  SGasDataRecord m_gasRecord;
  SGasDataRecordM m_gasRecordM;
  CFileSpec m_gasDataFile;

  CRecordBlock Block() const { return CRecordBlock(m_record); }
  uint8_t RecordKind() const { return m_record[0]; }
};

// The sample's side of an import. The gas-adsorption sample implements it.
class CForeignImportTarget {
 public:
  virtual ~CForeignImportTarget() = default;
  // The sample information, adsorptive, analysis conditions and report options take the record.
  virtual void ImportKvxParts(CStr& errors, const CRecordBlock& record) = 0;
  // As above, with the collected data taking the data before the report options.
  virtual void ImportHighPressureParts(CStr& errors, const NZerith::SData& data) = 0;
  // As for KVX records; then the collected data takes the analysis conditions.
  virtual void ImportOlderParts(CStr& errors, const SOlderImport& record) = 0;
  // The free-space volumes of the analysis conditions.
  virtual std::array<double, 2> GetConditionsFreeSpaceVolumes() const = 0;
  virtual void SetStatus(uint16_t status) = 0;
  // The collected data takes the analysis conditions, then the record.
  virtual void ImportCollectedKvx(const CRecordBlock& record) = 0;
  // The collected data takes the points of a measured (kind 3) or entered (kind 4) record.
  virtual void ImportCollectedOlder(const SOlderImport& record) = 0;
  // The collected data recomputes its points; the pressure table converts its point selections.
  virtual void FinishImport() = 0;
  // The collected data takes the points of an isotherm text table and recomputes them; answers the lines
  // parsed (0: none).
  virtual int ImportTextTable(CStr& /*errors*/, const CFileSpec& /*file*/) { return 0; }
};

// Answers the number of samples found in the file; 0 when nothing was imported (texts of failures are
// appended to the error text).
int ImportForeignFile(CForeignImportTarget& target, CStr& errors, const CFileSpec& file, uint16_t sampleIndex);

// The gas data file of an older record: beside the imported file's folder first, then in the folder
// above the current one (as the older program looked), each found ignoring case.
CFileSpec FindGasDataFile(const CFileSpec& imported, const CStr& name);
