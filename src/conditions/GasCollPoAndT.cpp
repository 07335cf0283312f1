/*
 * Keeps the Po source, the single Po and temperature values and three tables of Po with time, and
 * moves them to and from archives. The legacy fillers read the Po table at offsets particular to
 * each record kind and set the source code to 1 when they take it, or to 0 when they do not.
 * Merging takes over a stored copy member by member and counts the differences.
 */
#include "conditions/GasCollPoAndT.h"

#include <algorithm>

namespace {

// Bytes per entry in the archive: 8 for the double and 4 for the 32-bit time. It is not
// sizeof(SPoEntry), which may include padding.
constexpr uint64_t kStoredEntrySize = 12;

// The stream holds a 32-bit count and then the pairs. A load collects them in a separate vector
// and replaces the table only when the whole read succeeded, so a refused count or a broken stream
// leaves the old entries in place.
void TransferTable(CDataArchive& archive, std::vector<SPoEntry>& table) {
  auto count = static_cast<uint32_t>(table.size());
  archive.Transfer(count);
  if (archive.IsLoading()) {
    if (!archive.CheckCount(count, kStoredEntrySize)) return;
    std::vector<SPoEntry> read;
    for (uint32_t i = 0; i < count && archive.IsGood(); ++i) {
      auto& entry = read.emplace_back();
      archive.Transfer(entry.m_po);
      archive.Transfer(entry.m_time);
    }
    if (archive.IsGood()) table = std::move(read);
    return;
  }
  for (auto& entry : table) {
    archive.Transfer(entry.m_po);
    archive.Transfer(entry.m_time);
  }
}

}  // namespace

void CGasCollPoAndT::SetDefaults() {
  m_poSource = 0;
  m_poPointWord = 0;
  m_poOption = 0;
  m_po = 760.0;
  m_analysisTemperature = 77.35;
  m_ambientTemperature = 298.0;
  m_fourthValue = 0.0;
  ClearTables();
}

void CGasCollPoAndT::ClearTables() {
  m_poTable.clear();
  m_secondTable.clear();
  m_thirdTable.clear();
}

// The three tables follow the single values, each with its own count, so their order is part of
// the format. The version makes no difference here.
void CGasCollPoAndT::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(m_poSource);
  archive.Transfer(m_poPointWord);
  archive.Transfer(m_poOption);
  archive.Transfer(m_po);
  archive.Transfer(m_analysisTemperature);
  archive.Transfer(m_ambientTemperature);
  archive.Transfer(m_fourthValue);
  TransferTable(archive, m_poTable);
  TransferTable(archive, m_secondTable);
  TransferTable(archive, m_thirdTable);
}

// The two lists run in parallel: index i of both belongs to the same entry. Their earlier contents
// are dropped.
void CGasCollPoAndT::GetPoValues(std::vector<double>& values, std::vector<uint32_t>& times) const {
  values.clear();
  times.clear();
  for (const auto& entry : m_poTable) {
    values.push_back(entry.m_po);
    times.push_back(entry.m_time);
  }
}

// Reads a version byte and a single table, not the full member layout. Version 0 is refused and
// marks the archive as failed; after a failure the table and the source stay as they were.
bool CGasCollPoAndT::ReadLegacyPoTable(std::istream& in) {
  CDataArchive archive(in);
  uint8_t version = 0;
  archive.Transfer(version);
  if (!archive.IsGood() || version == 0) {
    archive.SetFail();
    return false;
  }
  TransferTable(archive, m_poTable);
  if (!archive.IsGood()) return false;
  if (m_poTable.empty() && m_poSource == 1) m_poSource = 0;
  return true;
}

// The Po value, the temperatures and the option word keep what they held.
void CGasCollPoAndT::FillFromKvxRecord() {
  ClearTables();
  m_poSource = 0;
  m_poPointWord = 0;
}

// The helium temperature goes into m_fourthValue; the ambient temperature is not changed.
void CGasCollPoAndT::FillFromHighPressure(double po, double analysisTemperature, double heliumTemperature) {
  ClearTables();
  m_po = po;
  m_analysisTemperature = analysisTemperature;
  m_fourthValue = heliumTemperature;
  m_poSource = 0;
  m_poOption = 0;
  m_poPointWord = 0;
}

// Replaces the table with at most kMaxLegacyPoCount entries. Twenty 4-byte values from 2952 end at
// 3032, where the times start, so a stored count of 25 is read as 20.
void CGasCollPoAndT::FillPoTable(const CRecordBlock& record, size_t countAt, size_t valuesAt, size_t timesAt) {
  // The Po values end where the times begin: a larger stored count is cut there.
  const auto count = std::min<uint16_t>(record.U16(countAt), kMaxLegacyPoCount);
  m_poTable.clear();
  for (uint16_t i = 0; i < count; ++i)
    m_poTable.push_back({static_cast<double>(record.F32At(valuesAt, i)), record.U16At(timesAt, i)});
}

void CGasCollPoAndT::FillFromK601K605Record(const CRecordBlock& record) {
  m_poPointWord = 0;
  m_secondTable.clear();
  m_thirdTable.clear();
  // This record kind brings no Po table, so the table is emptied and the source set to 0.
  if (record.U8(0) == 4) {
    m_poTable.clear();
    m_poSource = 0;
    return;
  }
  FillPoTable(record, 2950, 2952, 3032);
  m_poSource = 1;
}

void CGasCollPoAndT::FillFromK606Record(const CRecordBlock& record) {
  m_poPointWord = 0;
  m_secondTable.clear();
  m_thirdTable.clear();
  // Byte 694 and a nonzero count decide here instead of byte 0, so the source becomes 1 only with
  // at least one entry in the table.
  if (record.U8(694) != 0 && record.U16(2950) > 0) {
    FillPoTable(record, 2950, 2952, 3032);
    m_poSource = 1;
  } else {
    m_poSource = 0;
  }
}

void CGasCollPoAndT::FillFromK609Record(const CRecordBlock& record) {
  m_poPointWord = 0;
  m_secondTable.clear();
  m_thirdTable.clear();
  if (record.U8(0) == 4) {
    m_poTable.clear();
    m_poSource = 0;
    return;
  }
  // The same arrangement as in the K601K605 record, with the count, values and times each 9 bytes
  // lower.
  FillPoTable(record, 2941, 2943, 3023);
  m_poSource = 1;
}

// Each member counts once, a table as a whole: a different Po value and two different tables
// answer 3. A new member must be added here, in operator== and in SerializeMembers.
int CGasCollPoAndT::MergeStored(const CGasCollPoAndT& stored) {
  int changes = 0;
  // Generic, so the one lambda serves the words, the doubles and the tables.
  auto take = [&changes](auto& mine, const auto& theirs) {
    if (!(mine == theirs)) {
      mine = theirs;
      ++changes;
    }
  };
  take(m_poSource, stored.m_poSource);
  take(m_poPointWord, stored.m_poPointWord);
  take(m_poOption, stored.m_poOption);
  take(m_po, stored.m_po);
  take(m_analysisTemperature, stored.m_analysisTemperature);
  take(m_ambientTemperature, stored.m_ambientTemperature);
  take(m_fourthValue, stored.m_fourthValue);
  take(m_poTable, stored.m_poTable);
  take(m_secondTable, stored.m_secondTable);
  take(m_thirdTable, stored.m_thirdTable);
  return changes;
}

// Tables are equal only with the same entries in the same order, times included.
bool CGasCollPoAndT::operator==(const CGasCollPoAndT& other) const {
  return m_poSource == other.m_poSource && m_poPointWord == other.m_poPointWord && m_poOption == other.m_poOption &&
         m_po == other.m_po && m_analysisTemperature == other.m_analysisTemperature &&
         m_ambientTemperature == other.m_ambientTemperature && m_fourthValue == other.m_fourthValue &&
         m_poTable == other.m_poTable && m_secondTable == other.m_secondTable && m_thirdTable == other.m_thirdTable;
}
