// The header of collected data: which instrument collected the points, when, and for whom. Shared by
// the gas-adsorption collected data and that of scripted service tests.
#pragma once

#include <cstdint>

#include "foundation/runtime/DateTime.h"
#include "foundation/text/Str.h"
#include "persistence/subsets/CoordSubset.h"

// NOLINTNEXTLINE(readability-identifier-naming): the name its callers know.
class CollectedDataBase : public CCoordSubset {
 public:
  static constexpr uint8_t kHeaderMarker = 0xE0;
  static constexpr uint16_t kHeaderVersion = 5;
  // Width of the fixed narrow serial-number field of the oldest header.
  static constexpr size_t kLegacySerialWidth = 24;

  CollectedDataBase(const CFileSpec& path, int hubMode);
  explicit CollectedDataBase(CCoordSubset* owner);

  void SetDefaults() override;
  // Joins the target, then writes normally or merges into the copy another participant owns.
  bool WriteToFile(CSubsetFile* file) override;
  EHVIResponse AskOnDataWrite(const SHVIIdentity& id, int value) override;

  // The header record in its current form; any stored header version is read.
  void TransferHeader(CDataArchive& archive);
  // The fields of the oldest header form, as records of versions 1 and 2 hold them.
  void ReadLegacyHeaderFields(CDataArchive& archive);

  uint8_t GetModelLetterCode() const { return m_modelLetter; }
  void SetModelLetterCode(uint8_t code) { m_modelLetter = code; }
  // Below 32 'A' plus the code, 32 to 126 the character itself, anything else 'Z'.
  char16_t GetModelLetter() const;
  uint16_t GetUnitNumber() const { return m_unit; }
  void SetUnitNumber(uint16_t unit) { m_unit = unit; }
  uint16_t GetPortNumber() const { return m_port; }
  void SetPortNumber(uint16_t port) { m_port = port; }
  const CStr& GetModelId() const { return m_modelId; }
  void SetModelId(const CStr& id) { m_modelId = id; }
  const CStr& GetApplicationName() const { return m_application; }
  void SetApplicationName(const CStr& name) { m_application = name; }
  const CStr& GetSerialNumber() const { return m_serial; }
  void SetSerialNumber(const CStr& serial) { m_serial = serial; }
  const CStr& GetAnalyst() const { return m_analyst; }
  void SetAnalyst(const CStr& analyst) { m_analyst = analyst; }
  const CStr& GetReportHeaderText() const { return m_reportHeader; }
  uint16_t GetNoticeFlag() const { return m_notice; }
  void SetNoticeFlag(uint16_t flag) { m_notice = flag; }
  CStr GetStartText() const;
  CStr GetEndText() const;
  const CDateTime& GetStart() const { return m_start; }
  const CDateTime& GetEnd() const { return m_end; }
  void SetStart(int64_t time) { m_start.SetFromTime64(time); }
  void SetEnd(int64_t time) { m_end.SetFromTime64(time); }
  void ClearEnd() { m_end.Clear(); }
  bool IsForeignCopy() const { return m_foreignCopy; }
  uint64_t GetSpareTimeValue() const { return m_spareTime[0] | (static_cast<uint64_t>(m_spareTime[1]) << 32); }
  CStr GetSpareDateText() const;

 protected:
  // Takes the stored copy's header fields that a merge carries over.
  void TakeMergedHeader(const CollectedDataBase& stored);
  // Writes into a file whose record another participant owns.
  virtual bool MergeIntoFile(CSubsetFile* file) { return CCoordSubset::WriteToFile(file); }
  // Decided once, when the subset has joined its file.
  void DecideForeignCopy();

 private:
  uint8_t m_modelLetter = 32;
  uint16_t m_unit = 0;
  uint16_t m_port = 0;
  CStr m_modelId;
  CStr m_application;
  CStr m_serial;
  CStr m_reportHeader;
  CStr m_analyst;
  uint16_t m_notice = 0;
  CDateTime m_start;
  CDateTime m_end;
  uint32_t m_spareTime[2] = {0, 0};
  CDateTime m_spareDate;
  bool m_foreignCopy = false;
};

// Reads or writes a date-time in its 18-byte form.
void TransferDateTime(CDataArchive& archive, CDateTime& value);
// Reads a fixed-width narrow text field (Windows-1252, cut at the first zero byte).
void ReadFixedText(CDataArchive& archive, CStr& text, size_t width);
