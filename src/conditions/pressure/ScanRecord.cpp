/*
 * Converts scan records to and from their stored form and reads a whole subset of them. One
 * template serves both directions, so the field order cannot differ between them.
 */
#include "conditions/pressure/ScanRecord.h"

#include <istream>
#include <ostream>

#include "persistence/containers/DataArchive.h"

namespace {

template <typename Archive, typename Record>
void TransferScan(Archive& archive, Record& r) {
  // The order is the stored layout: 24 + 8 + 56 + 16 + 4 + 16 + 32 = 156 bytes.
  for (auto& v : r.m_first) archive.Transfer(v);
  for (auto& v : r.m_firstWords) archive.Transfer(v);
  for (auto& v : r.m_second) archive.Transfer(v);
  for (auto& v : r.m_dosed) archive.Transfer(v);
  for (auto& v : r.m_shortWords) archive.Transfer(v);
  for (auto& v : r.m_words) archive.Transfer(v);
  for (auto& v : r.m_last) archive.Transfer(v);
}

}  // namespace

bool SScanRecord::Read(std::istream& in) {
  CDataArchive archive(in);
  TransferScan(archive, *this);
  return archive.IsGood();
}

void SScanRecord::Write(std::ostream& out) const {
  CDataArchive archive(out);
  SScanRecord copy = *this;
  TransferScan(archive, copy);
}

std::vector<SScanRecord> ReadScanRecords(std::istream& in) {
  std::vector<SScanRecord> records;
  if (in.get() == std::char_traits<char>::eof()) return records;
  // Peeking ends the loop cleanly at a record boundary; 1 + 2 * 156 + 10 bytes give two records,
  // the last 10 bytes failing in Read.
  while (in.peek() != std::char_traits<char>::eof()) {
    SScanRecord record;
    if (!record.Read(in)) break;
    records.push_back(record);
  }
  return records;
}
