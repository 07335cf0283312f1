/*
 * Scan records are written behind a leading byte and read back until the stream ends, first from
 * plain strings and then from a subset of a real file. The file test writes the subset through a
 * stream buffer, notes its type, and lets CScanData find it again through CFileScans. Cut, absent
 * and empty input is expected to give the whole records before the end, or none, without an error.
 */
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "conditions/FakeCollectedData.h"
#include "conditions/pressure/ScanData.h"
#include "conditions/pressure/ScanRecord.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsetfile/SeqFileSegment.h"
#include "persistence/subsetfile/SubsetFile.h"

namespace {

// The doubles count up from `base`, so records with bases 1 and 100 differ while their words stay
// the same. One element of m_second is set; the rest keep their initial values.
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
  // One byte stands before the first record and is not repeated, hence 1 + 2 * kStoredSize below.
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

// Collected data whose scan subsets are the stream subsets of a real subset file.
class CFileScans : public conditionstest::CFakeCollectedData {
 public:
  // Both pointers are borrowed and must outlive this object. A null file makes OpenScanSegment
  // return null, which stands for data without a file.
  CFileScans(CSubsetFile* file, CBaseHVI* owner) : m_file(file), m_owner(owner) {}
  std::shared_ptr<CReadSegment> OpenScanSegment(uint16_t subsetType) override {
    return m_file ? m_file->OpenReadSegment(m_owner, subsetType, true) : nullptr;
  }

 private:
  CSubsetFile* m_file;
  CBaseHVI* m_owner;
};

TEST(ScanData, LoadsTheRecordsOfTheScanSubsetInTheFile) {
  struct SOwner : CBaseHVI {};
  testsupport::TempFolder folder{"scans-"};
  const CFileSpec spec(CStr::FromUtf8((folder.Path() / "s.SMP").string()));
  CHVIHub hub;
  SOwner owner;
  CSubsetFile file(spec, hub.JoinSubset(&owner, 300, spec, kHVIEditing), CSubsetFile::kModeCreate);
  ASSERT_TRUE(file.CreateOnDisk());
  auto segment = file.OpenWriteSegment(&owner, 0);
  // The type must be taken now, because the segment is moved into the stream buffer below.
  const uint16_t type = segment->GetType();
  {
    // The block ends the stream and its buffer, which took over the segment, before the same
    // subset is opened for reading.
    CSeqSegmentStreambuff buffer(std::move(segment));
    std::ostream out(&buffer);
    out.put(1);
    Numbered(1).Write(out);
    out.write("cut", 3);  // a record cut by the end of the subset
  }
  CFileScans data(&file, &owner);
  CScanData scans;
  scans.SetSubsetType(type);
  EXPECT_EQ(scans.LoadScans(&data), std::vector<SScanRecord>{Numbered(1)});
  // The next type number has no subset in this file, so the load must come back empty.
  scans.SetSubsetType(static_cast<uint16_t>(type + 1));
  EXPECT_TRUE(scans.LoadScans(&data).empty()) << "no subset of that type";
  CFileScans noFile(nullptr, &owner);
  scans.SetSubsetType(type);
  EXPECT_TRUE(scans.LoadScans(&noFile).empty());
}

TEST(ScanData, NoScansWithoutSubsetTypeOrData) {
  CScanData scans;
  EXPECT_TRUE(scans.LoadScans(nullptr).empty());
  scans.SetSubsetType(40);
  EXPECT_TRUE(scans.LoadScans(nullptr).empty());
}

}  // namespace
