/*
 * Holds the calibration record as one raw byte block and moves it between memory and its subset
 * file. Both constructors fill in the defaults before trying the file, so the record has values
 * even when nothing is read. ReadMembers then replaces it as a whole or not at all.
 */
#include "instrument/model/CalData.h"

#include <cstring>
#include <istream>
#include <ostream>

#include "persistence/files/HVIHub.h"
#include "persistence/subsetfile/SubsetFile.h"

CCalData::CCalData(const CFileSpec& file) : CCoordSubset(file, kHVIEditing, false) {
  SetDefaults();
  InitFromFile();
  CSubsetFile* own = GetSubsetFile();
  if (IsLoaded() && own && !own->HasSubset(kSubsetType)) SaveAsFile(CFileSpec());
}

CCalData::CCalData(const CFileSpec& file, int hubMode) : CCoordSubset(file, hubMode, false) {
  SetDefaults();
  if (file.FileExists()) InitFromFile();
}

void CCalData::SetDefaults() { NAnalyzer::FillDefaultCalibration(m_record.data()); }

bool CCalData::ReadMembers(std::istream& in) {
  // Read into a local first: a short or failed read returns false and leaves m_record as it was.
  std::array<uint8_t, NAnalyzer::kCalibrationSize> record{};
  if (GetStoredVersion() >= 2) {
    in.read(reinterpret_cast<char*>(record.data()), NAnalyzer::kCalibrationSize);
  } else {
    // Version 1 has no port volumes: no date and value of item 2, no words 58 to 60.
    auto readWords = [&](int first, int count) {
      in.read(reinterpret_cast<char*>(record.data() + 4 * first), 4 * count);
    };
    // The pieces add up to version 1's 224 bytes: 21 + 2 + 15 + 2 + 15 + 1 = 56 words. Skipped
    // words stay zero, so item 2 counts as undated.
    readWords(0, kWordDate);
    readWords(kWordDate, kItemPortVolumes);
    readWords(kWordDate + kItemPortVolumes + 1, kItemCount - kItemPortVolumes - 1);
    readWords(kWordValue, kItemPortVolumes);
    readWords(kWordValue + kItemPortVolumes + 1, kItemCount - kItemPortVolumes - 1);
    readWords(kWordLowPressureFlag, 1);
  }
  if (!in.good()) return false;
  m_record = record;
  return true;
}

bool CCalData::WriteMembers(std::ostream& out) {
  out.write(reinterpret_cast<const char*>(m_record.data()), NAnalyzer::kCalibrationSize);
  return out.good();
}

void CCalData::GetRecord(uint8_t* buffer) const { std::memcpy(buffer, m_record.data(), m_record.size()); }

void CCalData::SetRecord(const uint8_t* record) { std::memcpy(m_record.data(), record, m_record.size()); }

bool CCalData::IsComplete() const {
  const bool lowPressure = HasLowPressureTransducer();
  for (int item = 0; item < kItemCount; ++item) {
    if (item == kItemSeventeen) continue;
    if ((item == kItemScale + 5 || item == kItemOffset + 5) && !lowPressure) continue;
    if (GetDate(item) == 0) return false;
  }
  return true;
}
