#include <sstream>

#include <gtest/gtest.h>

#include "conditions/ScanData.h"
#include "conditions/ScanRecord.h"

namespace {

SScanRecord Numbered(double base) {
  SScanRecord r;
  r.m_first = {base, base + 1, base + 2};
  r.m_firstWords = {7, 8};
  r.m_second[6] = base + 3;
  r.m_dosed = {base + 4, base + 5};
  r.m_shortWords = {9, 10};
  r.m_words = {11, 12, 13, 14};
  r.m_last = {base + 6, base + 7, base + 8, base + 9};
  return r;
}

TEST(ScanRecord, SubsetRecordsUpToTheEnd) {
  std::ostringstream out;
  out.put(1);
  Numbered(1).Write(out);
  Numbered(100).Write(out);
  const std::string bytes = out.str();
  ASSERT_EQ(bytes.size(), 1 + 2 * SScanRecord::kStoredSize);

  std::istringstream whole(bytes);
  EXPECT_EQ(ReadScanRecords(whole), (std::vector<SScanRecord>{Numbered(1), Numbered(100)}));
  std::istringstream cut(bytes.substr(0, bytes.size() - 1));
  EXPECT_EQ(ReadScanRecords(cut), std::vector<SScanRecord>{Numbered(1)}) << "a cut last record is dropped";
  std::istringstream versionOnly(bytes.substr(0, 1));
  EXPECT_TRUE(ReadScanRecords(versionOnly).empty());
  std::istringstream empty;
  EXPECT_TRUE(ReadScanRecords(empty).empty());
}

TEST(ScanData, NoScansWithoutSubsetTypeOrData) {
  CScanData scans;
  EXPECT_TRUE(scans.LoadScans(nullptr).empty());
  scans.SetSubsetType(40);
  EXPECT_TRUE(scans.LoadScans(nullptr).empty());
}

}  // namespace
