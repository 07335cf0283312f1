/*
 * Checks CSubsetFile from two sides: hand-written helpers build and parse the stored bytes, and
 * the tests compare them with what the class writes and reads. The builders append little-endian
 * fields to a byte string in stored order, so that a header, blocks and a directory join into a
 * complete file, while ReadBack walks the same layout the other way. The fixture supplies a
 * temporary folder and a fixed clock. The clock, the write fault and the step hook are set through
 * static calls, not per file object, so whatever a test sets has to be cleared before the next one
 * runs.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsetfile/TestRecord.h"
#include "platform/os/files/File.h"

namespace fs = std::filesystem;
using namespace NSubsetFile;

namespace {

using SubsetBytes = std::string;

// Stores the low byte first: type 300 (0x012C) becomes the bytes 2C 01.
void Put16(SubsetBytes& b, uint16_t v) {
  b.push_back(char(v & 0xFF));
  b.push_back(char(v >> 8));
}
void Put32(SubsetBytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
}
// The casts to uint8_t matter because char may be signed: a stored 0xFF would widen to -1 and set
// all the upper bits. There is no range check, so the caller must know that the bytes at this
// position exist.
uint16_t Get16(const SubsetBytes& b, size_t at) { return uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8); }
uint32_t Get32(const SubsetBytes& b, size_t at) {
  // The top byte is widened to unsigned before the shift, because a value of 0x80 or more shifted
  // by 24 does not fit a 32-bit int.
  return uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8) | (uint8_t(b[at + 2]) << 16) | (uint32_t(uint8_t(b[at + 3])) << 24);
}

// The format written out by hand from the tables of the file format.
SubsetBytes FileHeader(const char* version, int32_t created, int32_t modified, uint32_t dirOffset, uint32_t dirLength) {
  // The fields add up to 32 bytes: 12 for the signature with its zero byte, 2 for the version, 2
  // for "00" and four 32-bit numbers. That puts the directory offset at 24 and its length at 28,
  // positions that ReadBack and the damage cases rely on.
  SubsetBytes b("^vHVL##&&FS", 11);
  b.push_back('\0');
  b.append(version, 2);
  b.append("00", 2);
  Put32(b, uint32_t(created));
  Put32(b, uint32_t(modified));
  Put32(b, dirOffset);
  Put32(b, dirLength);
  return b;
}

// A block header takes 18 bytes: a 6-byte tag, the type as 6 bytes of text, the type again as a
// number at offset 12 and the payload length at offset 14. The length does not count the header
// itself.
SubsetBytes BlockHeader(uint16_t type, int32_t length) {
  SubsetBytes b(type == 1 ? "FREE  " : "SUBSET", 6);
  SubsetBytes digits = std::to_string(type);
  // Type 300 becomes "300" and three zero bytes. A 16-bit number has at most five digits, so the
  // resize pads and never cuts.
  digits.resize(6, '\0');
  b += digits;
  Put16(b, type);
  Put32(b, uint32_t(length));
  return b;
}

// The offset is that of the block's header, while the length covers the payload alone, so the
// block ends at offset + 18 + length.
struct Entry {
  uint16_t type;
  uint32_t offset, length;
};
// Unlike an Entry, the length here includes the 18-byte block header: a given-up directory of
// 14508 bytes becomes a free block of 14526.
struct Free {
  uint32_t offset, length;
};

// The payload has a fixed size whatever it lists: 3 + 1410 * 10 bytes for the table, then 5 + 50 *
// 8 for the free list, 14508 in all at the default capacity. Callers must pass at most 1410
// entries, since later ones would be counted but not written, and a capacity of at least
// free.size() + 2, or the padding size below wraps around.
SubsetBytes DirectoryPayload(const std::vector<Entry>& entries, const std::vector<Free>& free, uint16_t capacity = 50) {
  SubsetBytes b;
  b.push_back(2);
  Put16(b, uint16_t(entries.size()));
  for (size_t i = 0; i < 1410; ++i) {
    Entry e = i < entries.size() ? entries[i] : Entry{0, 0, 0};
    Put16(b, e.type);
    Put32(b, e.offset);
    Put32(b, e.length);
  }
  b.push_back(1);
  Put16(b, capacity);
  // The count includes the two markers that enclose the list, offsets 0xFFFFFFFF and 0x7FFFFFFF
  // with length 0, so a list without free blocks is stored with count 2.
  Put16(b, uint16_t(free.size() + 2));
  Put32(b, 0xFFFFFFFF);
  Put32(b, 0);
  for (const auto& f : free) {
    Put32(b, f.offset);
    Put32(b, f.length);
  }
  Put32(b, 0x7FFFFFFF);
  Put32(b, 0);
  b.append(size_t(capacity - free.size() - 2) * 8, '\0');
  return b;
}

// This has to match what CTestRecord serializes behind its version byte; "abc" gives 1 + 4 + 3 = 8
// bytes.
SubsetBytes RecordPayload(const SubsetBytes& data) {
  SubsetBytes b;
  b.push_back(1);
  Put32(b, uint32_t(data.size()));
  return b + data;
}

SubsetBytes Wide(const std::u16string& text) {  // a text in its binary form
  SubsetBytes b;
  b.push_back(char(0xE0));
  Put16(b, 1);
  // An empty text is stored with length 0 and no terminator, 7 bytes in all. Any other text counts
  // its terminator in the length: "Sample" is stored with 2 * 6 + 2 = 14.
  if (text.empty()) {
    Put32(b, 0);
    return b;
  }
  Put32(b, uint32_t(2 * text.size() + 2));
  for (char16_t c : text) Put16(b, c);
  Put16(b, 0);
  return b;
}

// The fixed part takes 17 bytes including the empty text, and each attribute adds 2 for its id and
// the bytes of its text. Two texts of six characters give 17 + 2 * 23 = 63.
SubsetBytes AttributePayload(const std::vector<std::pair<uint16_t, std::u16string>>& attrs) {
  SubsetBytes b;
  b.push_back(2);  // attribute subset record version
  Put16(b, 0xFFFF);
  b.push_back(1);  // table record version
  Put16(b, uint16_t(attrs.size()));
  Put16(b, 0);
  Put16(b, 0x7FFF);
  b += Wide(u"");
  for (const auto& [id, text] : attrs) {
    Put16(b, id);
    b += Wide(text);
  }
  return b;
}

// An independent reader of the stored form: header, directory, free list and record payloads.
struct SReadBack {
  // Stays false on every early return; the other fields may be partly filled then, so tests check
  // this one first.
  bool ok = false;
  uint32_t dirOffset = 0, dirLength = 0;
  std::map<uint16_t, Entry> entries;
  std::vector<Free> free;
  std::map<uint16_t, SubsetBytes> payloads;
};

SReadBack ReadBack(const SubsetBytes& f) {
  SReadBack r;
  // The size check comes first because the directory offset and length are read from bytes 24 to
  // 31. The explicit length of 12 keeps the signature's zero byte in the comparison.
  if (f.size() < 32 || f.compare(0, 12, SubsetBytes("^vHVL##&&FS\0", 12)) != 0) return r;
  r.dirOffset = Get32(f, 24);
  r.dirLength = Get32(f, 28);
  size_t d = r.dirOffset;
  // The directory is described twice, in the file header and in its own block header, and both
  // lengths must agree. Type 101 marks a directory block.
  if (d + 18 + r.dirLength > f.size() || Get16(f, d + 12) != 101 || Get32(f, d + 14) != r.dirLength) return r;
  size_t p = d + 18;
  if (f[p] != 2) return r;
  uint16_t count = Get16(f, p + 1);
  for (uint16_t i = 0; i < count; ++i) {
    size_t e = p + 3 + 10 * i;
    Entry entry{Get16(f, e), Get32(f, e + 2), Get32(f, e + 6)};
    // Keyed by type, so a type listed twice would keep its later entry.
    r.entries[entry.type] = entry;
  }
  // The free list starts behind the version byte, the 16-bit count and the whole table of 1410
  // slots, used or not.
  size_t fl = p + 3 + 14100;
  uint16_t n = Get16(f, fl + 3);
  // Slots 0 and n - 1 hold the markers and are skipped. The sum i + 1 is computed as int, so a
  // count of 0 or 1 gives no blocks rather than wrapping.
  for (uint16_t i = 1; i + 1 < n; ++i) r.free.push_back({Get32(f, fl + 5 + 8 * i), Get32(f, fl + 9 + 8 * i)});
  for (const auto& [type, e] : r.entries) {
    // Each entry must agree with the header of the block it points to in type and length, so a
    // directory that names a moved or freed block is not accepted.
    if (Get16(f, e.offset + 12) != type || Get32(f, e.offset + 14) != e.length) return r;
    r.payloads[type] = f.substr(e.offset + 18, e.length);
  }
  r.ok = true;
  return r;
}

class SubsetFileTest : public ::testing::Test {
 protected:
  // With the clock fixed, the creation and modification times in the header are known in advance,
  // which the byte-for-byte comparison needs. The value equals the member now.
  void SetUp() override {
    ResetUserMessagesForTest();
    CSubsetFile::SetClock([] { return int64_t(1'700'000'000); });
  }
  void TearDown() override {
    CSubsetFile::SetClock(nullptr);
    platform::File::SetWriteFaultForTests(nullptr);
  }
  CFileSpec Path(const char* name) const { return CFileSpec::CFileSpecFromCStr(CStr::FromUtf8((dir / name).string())); }
  SubsetBytes Contents(const char* name) const {
    std::ifstream in((dir / name).string(), std::ios::binary);
    return SubsetBytes(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const char* name, const SubsetBytes& bytes) const {
    std::ofstream((dir / name).string(), std::ios::binary) << bytes;
  }
  // Opens the file anew, so the result shows what is stored and not what another object holds in
  // memory. The error is fetched before the local file object goes away and is 0 on success.
  std::string ReadRecord(const char* name, uint16_t type, int* error = nullptr) {
    CSubsetFile file(Path(name), SHVIIdentity(), CSubsetFile::kModeRead);
    CTestRecord r(type);
    bool ok = file.IsOpened() && file.ReadSubsetFromFile(r);
    if (error) *error = ok ? 0 : file.GetLastError();
    return ok ? r.data : "<failed>";
  }

  // Must stay declared before dir, which is initialized from it; members are initialized in the
  // order of their declaration.
  testsupport::TempFolder tmp{"subsetfile-"};
  fs::path dir = tmp.Path();
  const int32_t now = 1'700'000'000;
};

TEST_F(SubsetFileTest, NewFileMatchesTheFormatByteForByte) {
  {
    CSubsetFile file(Path("a.smp"), SHVIIdentity(), CSubsetFile::kModeCreate);
    ASSERT_TRUE(file.IsOpened());
    CTestRecord sample(300, "abc");
    ASSERT_TRUE(file.WriteSubset(sample));
    file.SetAttribute(kAttrFormatVersion, CStr(u"V01.00"));
    file.SetAttribute(kAttrKind, CStr(u"Sample"));
    ASSERT_TRUE(file.WriteSubset(file.GetAttributeSubset()));
  }
  // Each save writes the record, then the directory behind it, and gives up the old directory.
  const uint32_t dirLength = 14508;
  SubsetBytes sample = RecordPayload("abc");
  SubsetBytes attrs = AttributePayload({{1, u"V01.00"}, {2, u"Sample"}});
  // With a record of 8 bytes the first directory lands at 32 + 18 + 8 = 58, the attributes at 58 +
  // 18 + 14508 = 14584 and the final directory at 14584 + 18 + 63 = 14665.
  const uint32_t sampleAt = 32, firstDirAt = sampleAt + 18 + uint32_t(sample.size());
  const uint32_t attrsAt = firstDirAt + 18 + dirLength, dirAt = attrsAt + 18 + uint32_t(attrs.size());
  const Entry sampleEntry{300, sampleAt, uint32_t(sample.size())};
  // The first directory's payload is expected unchanged below a FREE header: giving up a block
  // rewrites its header and leaves the old bytes in place.
  SubsetBytes expected =
      FileHeader("02", now, now, dirAt, dirLength) + BlockHeader(300, int32_t(sample.size())) + sample +
      BlockHeader(1, dirLength) + DirectoryPayload({sampleEntry}, {}) + BlockHeader(100, int32_t(attrs.size())) +
      attrs + BlockHeader(101, dirLength) +
      DirectoryPayload({sampleEntry, {100, attrsAt, uint32_t(attrs.size())}}, {{firstDirAt, 18 + dirLength}});
  SubsetBytes actual = Contents("a.smp");
  ASSERT_EQ(actual.size(), expected.size());
  EXPECT_TRUE(actual == expected);

  CSubsetFile again(Path("a.smp"), SHVIIdentity(), CSubsetFile::kModeRead);
  ASSERT_TRUE(again.IsOpened());
  EXPECT_EQ(again.GetAttribute(kAttrKind).Text(), u"Sample");
  EXPECT_EQ(again.ListSubsetTypes(), (std::set<uint16_t>{100, 300}));
}

TEST_F(SubsetFileTest, RewriteMoveDeleteAgreeWithAnIndependentReader) {
  CSubsetFile file(Path("b.smp"), SHVIIdentity(), CSubsetFile::kModeCreate);
  CTestRecord a(300, "aaaa"), b(301, "bbbbbbbb");
  ASSERT_TRUE(file.WriteSubset(a));
  ASSERT_TRUE(file.WriteSubset(b));
  // Whatever the size, the new copy goes to free space; the old record and directory blocks are
  // freed once the header names the new directory.
  auto isFree = [](const SReadBack& r, uint32_t offset, uint32_t length) {
    // Tests for containment and not equality, so a block that was joined with a free neighbour
    // still counts. The sums are made in 64 bits because offset plus length could wrap in 32.
    for (const auto& f : r.free)
      if (f.offset <= offset && uint64_t(offset) + length <= uint64_t(f.offset) + f.length) return true;
    return false;
  };
  // The three texts cover a rewrite of the same size, a longer one and a shorter one.
  for (const char* text : {"AAAA", "AAAAA", "aaaa"}) {
    // The file object is still open here, so each WriteSubset must have brought its record,
    // directory and header to the file by the time it returns.
    SReadBack before = ReadBack(Contents("b.smp"));
    ASSERT_TRUE(before.ok);
    a.data = text;
    ASSERT_TRUE(file.WriteSubset(a));
    SReadBack after = ReadBack(Contents("b.smp"));
    ASSERT_TRUE(after.ok) << text;
    const Entry old = before.entries.at(300);
    EXPECT_NE(after.entries.at(300).offset, old.offset) << text;
    EXPECT_EQ(after.payloads.at(300), RecordPayload(text));
    EXPECT_EQ(after.entries.at(301).offset, before.entries.at(301).offset);
    EXPECT_NE(after.dirOffset, before.dirOffset);
    EXPECT_TRUE(isFree(after, old.offset, old.length + 18)) << text;
    EXPECT_TRUE(isFree(after, before.dirOffset, before.dirLength + 18)) << text;
    EXPECT_EQ(Contents("b.smp").substr(old.offset, 6), "FREE  ");
  }

  // Deleted: the entry goes, its block joins the free list with the next directory write.
  const Entry b301 = ReadBack(Contents("b.smp")).entries.at(301);
  file.DeleteSubset(301);
  // DeleteSubset alone is not relied on to change the stored directory; this call writes it.
  ASSERT_TRUE(file.WriteDirectory());
  SReadBack deleted = ReadBack(Contents("b.smp"));
  ASSERT_TRUE(deleted.ok);
  EXPECT_EQ(deleted.entries.count(301), 0u);
  EXPECT_TRUE(isFree(deleted, b301.offset, b301.length + 18));
  EXPECT_EQ(file.ListSubsetTypes(), (std::set<uint16_t>{300}));
  EXPECT_EQ(ReadRecord("b.smp", 300), "aaaa");
  int error = 0;
  EXPECT_EQ(ReadRecord("b.smp", 301, &error), "<failed>");
  EXPECT_EQ(error, kErrNoSubset);
}

TEST_F(SubsetFileTest, WritesThatFailKeepThePreviousContentAndReportTheirErrno) {
  {
    // A full disk at a new file's first save: no file appears, the errno is the error.
    platform::File::SetWriteFaultForTests([](uint64_t, size_t) -> size_t { return 0; });
    CSubsetFile file(Path("full.smp"), SHVIIdentity(), CSubsetFile::kModeCreate);
    CTestRecord a(300, "first");
    EXPECT_FALSE(file.WriteSubset(a));
    EXPECT_EQ(file.GetLastError(), ENOSPC);
    platform::File::SetWriteFaultForTests(nullptr);
  }
  // Checked after the file object is gone, so closing it must not leave a file behind either.
  EXPECT_TRUE(fs::is_empty(dir));
  {
    CSubsetFile file(Path("c.smp"), SHVIIdentity(), CSubsetFile::kModeCreate);
    CTestRecord a(300, "first");
    ASSERT_TRUE(file.WriteSubset(a));
    // Taken after the successful save, so the fault below lets writes inside the existing file
    // through and stops only growth. With a size of 1000, a write of 20 bytes at 990 is cut to 10.
    const uint64_t size = fs::file_size(dir / "c.smp");
    // The disk is full: writes beyond the current end stop after 10 bytes.
    platform::File::SetWriteFaultForTests([size](uint64_t offset, size_t n) -> size_t {
      return offset + n <= size ? n : (offset >= size ? std::min<size_t>(n, 10) : size_t(size - offset));
    });
    a.data = "second, longer";
    EXPECT_FALSE(file.WriteSubset(a));
    EXPECT_EQ(file.GetLastError(), ENOSPC);
    platform::File::SetWriteFaultForTests(nullptr);
    // A later write stores no free block behind the end of the file.
    CTestRecord b(301, "after the failure");
    // Uses the same object that just failed: its directory in memory must still point at the old
    // copy of record 300, since this save writes that directory out.
    ASSERT_TRUE(file.WriteSubset(b));
  }
  EXPECT_EQ(ReadRecord("c.smp", 300), "first");
  EXPECT_EQ(ReadRecord("c.smp", 301), "after the failure");
}

TEST_F(SubsetFileTest, ReadOnlyFileRefusesWrites) {
  { CSubsetFile(Path("d.smp"), SHVIIdentity(), CSubsetFile::kModeCreate).CreateOnDisk(); }
  CSubsetFile file(Path("d.smp"), SHVIIdentity(), CSubsetFile::kModeRead);
  ASSERT_TRUE(file.IsOpened());
  CTestRecord a(300, "x");
  EXPECT_FALSE(file.WriteSubset(a));
  EXPECT_EQ(file.GetLastError(), kErrReadOnly);
  // Reopening syncs only what was written since the last sync: a file that was only read is not synced.
  int syncs = 0;
  // The hook captures the local counter by reference, so it must be removed before the test ends.
  platform::File::SetStepHookForTests([&](platform::File::Step step) { syncs += step == platform::File::Step::Sync; });
  EXPECT_TRUE(file.Reopen());
  CSubsetFile writable(Path("d.smp"), SHVIIdentity(), CSubsetFile::kModeReadWrite);
  EXPECT_TRUE(writable.Reopen());
  EXPECT_EQ(syncs, 0);
  CTestRecord b(301, "y");
  ASSERT_TRUE(writable.WriteSubset(b));
  const int afterWrite = syncs;
  EXPECT_TRUE(writable.Reopen());
  EXPECT_TRUE(writable.Reopen());
  EXPECT_LE(syncs - afterWrite, 1) << "at most the one sync of what the write left";
  platform::File::SetStepHookForTests({});
  CSubsetFile missing(Path("none.smp"), SHVIIdentity(), CSubsetFile::kModeReadWrite);
  EXPECT_FALSE(missing.IsOpened());
  EXPECT_EQ(missing.GetLastError(), kErrMissingFile);
}

// Inside a keep-open scope Reopen leaves a read stream as it is; outside, it reads the file that replaced the
// old one.
TEST_F(SubsetFileTest, AKeepOpenScopeKeepsAReadStreamOpen) {
  for (const auto& [name, text] : {std::pair{"k.smp", "old"}, std::pair{"k2.smp", "new"}}) {
    CSubsetFile made(Path(name), SHVIIdentity(), CSubsetFile::kModeCreate);
    CTestRecord record(300, text);
    ASSERT_TRUE(made.WriteSubset(record));
  }
  CSubsetFile file(Path("k.smp"), SHVIIdentity(), CSubsetFile::kModeRead);
  ASSERT_TRUE(file.IsOpened());
  // The rename puts another file on the path while the open stream still refers to the old one, so
  // the text read tells which of the two is in use.
  fs::rename(dir / "k2.smp", dir / "k.smp");
  const auto readBack = [&] {
    CTestRecord record(300);
    return file.ReadSubsetFromFile(record) ? record.data : "<failed>";
  };
  {
    const CSubsetFile::CKeepOpenScope keepOpen(&file);
    EXPECT_TRUE(file.Reopen());
    EXPECT_EQ(readBack(), "old");
  }
  EXPECT_TRUE(file.Reopen());
  EXPECT_EQ(readBack(), "new");
}

// A read-all scope holds the file's shared lock over all its reads (no writer gets in between them); a write
// inside it takes the exclusive lock and is read back.
TEST_F(SubsetFileTest, AReadAllScopeLocksTheFileOverItsReads) {
  for (const char* name : {"r.smp", "w.smp"}) {
    CSubsetFile made(Path(name), SHVIIdentity(), CSubsetFile::kModeCreate);
    CTestRecord record(300, "kept");
    ASSERT_TRUE(made.WriteSubset(record));
  }
  // Whether another writer (LOCK_EX) or reader (LOCK_SH) could take the file's lock now, through an open of its
  // own.
  const auto canLock = [&](const char* name, int operation) {
    // An flock belongs to the open that took it, so a descriptor of its own conflicts with the
    // tested object even within one process. LOCK_NB makes a conflict return at once instead of
    // blocking the test, and closing the descriptor releases a lock the probe did get.
    const int fd = ::open((dir / name).c_str(), O_RDONLY);
    const bool locked = fd >= 0 && ::flock(fd, operation | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return locked;
  };
  const auto writerCanLock = [&](const char* name) { return canLock(name, LOCK_EX); };
  const auto readBack = [](CSubsetFile& file) {
    CTestRecord record(300);
    return file.ReadSubsetFromFile(record) ? record.data : "<failed>";
  };
  CSubsetFile file(Path("r.smp"), SHVIIdentity(), CSubsetFile::kModeRead);
  CSubsetFile writable(Path("w.smp"), SHVIIdentity(), CSubsetFile::kModeReadWrite);
  ASSERT_TRUE(file.IsOpened() && writable.IsOpened());
  {
    const CSubsetFile::CReadAllScope readAll(&file);
    const CSubsetFile::CReadAllScope writableReadAll(&writable);
    // The second round shows that the lock outlives the first read and is not taken afresh for
    // each one.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(readBack(file), "kept");
      EXPECT_FALSE(writerCanLock("r.smp")) << "between reads " << i;
    }
    // A shared probe succeeds while the scope has only read. The same probe fails after the write
    // below, which shows the change to an exclusive lock.
    EXPECT_TRUE(canLock("w.smp", LOCK_SH));
    EXPECT_EQ(readBack(writable), "kept");
    CTestRecord changed(300, "changed");
    EXPECT_TRUE(writable.WriteSubset(changed));
    EXPECT_EQ(readBack(writable), "changed");
    EXPECT_FALSE(canLock("w.smp", LOCK_SH)) << "the write's exclusive lock is kept to the scope's end";
  }
  EXPECT_TRUE(writerCanLock("r.smp"));
  EXPECT_TRUE(writerCanLock("w.smp"));
  CSubsetFile reread(Path("w.smp"), SHVIIdentity(), CSubsetFile::kModeRead);
  EXPECT_EQ(readBack(reread), "changed");
}

// A reader that opened the file before another writer saved to it reads what the writer saved, in a read-all
// scope and outside one, and after a Reopen that finds the same file on the path.
TEST_F(SubsetFileTest, ASaveByAnotherWriterIsReadAnew) {
  {
    CSubsetFile made(Path("o.smp"), SHVIIdentity(), CSubsetFile::kModeCreate);
    CTestRecord record(300, "first");
    ASSERT_TRUE(made.WriteSubset(record));
  }
  CSubsetFile reader(Path("o.smp"), SHVIIdentity(), CSubsetFile::kModeRead);
  ASSERT_TRUE(reader.IsOpened());
  const auto readBack = [&](uint16_t type) {
    CTestRecord record(type);
    return reader.ReadSubsetFromFile(record) ? record.data : "<failed>";
  };
  const auto save = [&](uint16_t type, const char* text) {
    CSubsetFile writer(Path("o.smp"), SHVIIdentity(), CSubsetFile::kModeReadWrite);
    CTestRecord record(type, text);
    return writer.WriteSubset(record);
  };
  ASSERT_TRUE(save(300, "second"));
  {
    const CSubsetFile::CReadAllScope readAll(&reader);
    EXPECT_EQ(readBack(300), "second");
  }
  // Type 301 is not in the directory the reader loaded at its open, so finding it requires a
  // directory read again from the file.
  ASSERT_TRUE(save(301, "added"));
  EXPECT_TRUE(reader.Reopen());
  EXPECT_EQ(readBack(301), "added");
  EXPECT_TRUE(reader.HasSubset(301));
  ASSERT_TRUE(save(300, "third"));
  // No Reopen comes before this read: the read itself has to notice the other writer's save.
  EXPECT_EQ(readBack(300), "third");
}

// A record read from its block sees what remains of the block, as a count check asks, and can go back in it.
TEST_F(SubsetFileTest, ARecordReadsItsBlockAsASeekableStream) {
  class CRemainingRecord : public CTestRecord {
   public:
    using CTestRecord::CTestRecord;
    // Measures the stream, reads the count and goes back, so the base class then reads the same
    // count again. If the seek did not take effect, the base class would take text bytes for the
    // count and the data would differ.
    void SerializeMembers(CDataArchive& archive, uint8_t version) override {
      if (archive.IsLoading()) {
        std::istream& in = archive.GetInput();
        remaining = StreamRemaining(in);
        const auto start = in.tellg();
        uint32_t count = 0;
        archive.Transfer(count);
        in.seekg(start);
        reread = in.tellg() == start;
      }
      CTestRecord::SerializeMembers(archive, version);
    }
    std::optional<uint64_t> remaining;
    bool reread = false;
  };
  {
    CSubsetFile file(Path("remaining.smp"), SHVIIdentity(), CSubsetFile::kModeCreate);
    CTestRecord record(300, "twelve bytes");
    ASSERT_TRUE(file.WriteSubset(record));
  }
  CSubsetFile file(Path("remaining.smp"), SHVIIdentity(), CSubsetFile::kModeReadWrite);
  CRemainingRecord record(300);
  ASSERT_TRUE(file.ReadSubsetFromFile(record));
  EXPECT_EQ(record.remaining, std::optional<uint64_t>(4 + 12));  // the count and the bytes after the version
  EXPECT_TRUE(record.reread);
  EXPECT_EQ(record.data, "twelve bytes");
}

TEST_F(SubsetFileTest, OlderLayoutsRead) {
  // Legacy signature, version "01", a version-1 directory of 60 entries and no free list, an
  // attribute group in its older form inside a version-2 record.
  SubsetBytes sample = RecordPayload("old");
  SubsetBytes attrs;
  attrs.push_back(2);
  const char pool[] = "Samplex\0";
  // Each text takes three slots: id, length and position in the pool. So 2, 6, 0 is "Sample" at
  // the start and 4, 1, 6 is the "x" right behind it; the remaining slots are zero.
  uint16_t slots[36] = {2, 6, 0, 4, 1, 6};  // (2, "Sample"), (4, "x")
  for (auto& s : slots) Put16(attrs, s);
  SubsetBytes poolBytes(128, '\0');
  std::memcpy(poolBytes.data(), pool, 7);
  attrs += poolBytes;
  Put16(attrs, 0);
  Put16(attrs, 2);
  SubsetBytes directory;
  directory.push_back(1);
  const uint32_t dirLength = 1 + 2 + 600;
  // Here the directory sits directly behind the file header and ahead of the records: the sample
  // block starts at 32 + 18 + 603 = 653 and the attributes at 653 + 18 + 8 = 679.
  const uint32_t sampleAt = 32 + 18 + dirLength, attrsAt = sampleAt + 18 + uint32_t(sample.size());
  Put16(directory, 2);
  std::vector<Entry> entries = {{300, sampleAt, uint32_t(sample.size())}, {100, attrsAt, uint32_t(attrs.size())}};
  for (size_t i = 0; i < 60; ++i) {
    Entry e = i < entries.size() ? entries[i] : Entry{0, 0, 0};
    Put16(directory, e.type);
    Put32(directory, e.offset);
    Put32(directory, e.length);
  }
  SubsetBytes header = FileHeader("01", 1, 2, 32, dirLength);
  std::memcpy(header.data(), "C++ IS GOOD\0", 12);
  WriteFile("old.smp", header + BlockHeader(101, dirLength) + directory + BlockHeader(300, int32_t(sample.size())) +
                           sample + BlockHeader(100, int32_t(attrs.size())) + attrs);
  {
    CSubsetFile file(Path("old.smp"), SHVIIdentity(), CSubsetFile::kModeReadWrite);
    ASSERT_TRUE(file.IsOpened());
    EXPECT_EQ(file.GetAttribute(kAttrKind).Text(), u"Sample");
    CTestRecord r(300);
    ASSERT_TRUE(file.ReadSubsetFromFile(r));
    EXPECT_EQ(r.data, "old");
    r.data = "old but longer";
    ASSERT_TRUE(file.WriteSubset(r));
  }
  SubsetBytes after = Contents("old.smp");
  EXPECT_EQ(after.substr(12, 2), "01");  // the version text is never rewritten
  EXPECT_EQ(ReadRecord("old.smp", 300), "old but longer");
}

TEST_F(SubsetFileTest, DamagedFilesGiveTheirErrorNumbers) {
  SubsetBytes good;
  {
    CSubsetFile file(Path("good.smp"), SHVIIdentity(), CSubsetFile::kModeCreate);
    CTestRecord a(300, "payload");
    ASSERT_TRUE(file.WriteSubset(a));
  }
  good = Contents("good.smp");
  const uint32_t dirAt = Get32(good, 24);
  const size_t entry0 = dirAt + 18 + 3;
  const size_t freeList = dirAt + 18 + 3 + 14100;
  // Overwrites bytes in a copy of the good file without changing its size, as long as the range
  // lies inside it, so each case carries one kind of damage and offsets stay valid.
  auto with = [&](size_t at, const SubsetBytes& bytes) {
    SubsetBytes b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  auto u32 = [](uint32_t v) {
    SubsetBytes b;
    Put32(b, v);
    return b;
  };
  auto u16 = [](uint16_t v) {
    SubsetBytes b;
    Put16(b, v);
    return b;
  };
  struct Case {
    const char* name;
    SubsetBytes bytes;
    int openError;  // 0: opens, then reading type 300 fails with readError (0: reads "payload")
    int readError;
  };
  const uint32_t recordAt = Get32(good, entry0 + 2), recordBlock = Get32(good, entry0 + 6) + 18;
  auto freeList1 = [&](uint32_t offset, uint32_t length) {
    // Count 3 stands for one free block between the two markers. The end marker's length is not
    // written, because that slot is still zero from the padding.
    return with(freeList + 3, u16(3) + u32(0xFFFFFFFF) + u32(0) + u32(offset) + u32(length) + u32(0x7FFFFFFF));
  };
  // The record's block holds three bytes more than its record: the directory and block header say so.
  SubsetBytes withTail = good;
  {
    const uint32_t length = Get32(good, entry0 + 6);
    withTail.insert(recordAt + 18 + length, "xyz");
    SubsetBytes longer;
    Put32(longer, length + 3);
    withTail.replace(recordAt + 14, 4, longer);
    // The three added bytes push a directory behind the record along, so its entry is patched at
    // the new place and the header offset follows: from 62 to 65 for this file, whose record
    // payload grows from 12 to 15 bytes.
    const uint32_t movedDir = dirAt > recordAt ? dirAt + 3 : dirAt;
    withTail.replace(movedDir + 18 + 3 + 6, 4, longer);
    if (dirAt > recordAt) {
      SubsetBytes at;
      Put32(at, movedDir);
      withTail.replace(24, 4, at);
    }
  }
  // Damage to the directory's structure stops the open, while damage to a single record shows only
  // when that record is read. A bad free block is neither: the file opens and the record reads, as
  // free space is only needed for saving.
  const Case cases[] = {
      {"truncated header", good.substr(0, 20), kErrFileHeader, 0},
      {"bad signature", with(0, "^vHVL##&&FX"), kErrFileHeader, 0},
      {"version 03", with(12, "03"), kErrFileHeader, 0},
      {"reserved 01", with(14, "01"), kErrFileHeader, 0},
      {"directory beyond the end", with(24, u32(uint32_t(good.size()) + 100)), kErrFileHeader, 0},
      {"directory block header", with(dirAt + 12, u16(102)), kErrBlockHeader, 0},
      {"directory cut short", good.substr(0, dirAt + 100), kErrFileHeader, 0},
      {"file cut before its directory", good.substr(0, dirAt - 3), kErrFileHeader, 0},
      {"entry count beyond the table", with(dirAt + 19, u16(1411)), EIO, 0},
      {"unused entry not zero", with(entry0 + 10 * 5 + 9, "\x01"), EIO, 0},
      {"unused entry behind the count", with(dirAt + 19, u16(0)), EIO, 0},
      {"entry past the end", with(entry0 + 2, u32(uint32_t(good.size()))), 0, kErrSeekMismatch},
      {"entry length overruns the directory", with(entry0 + 6, u32(0x7FFFFFF0)), kErrFileHeader, 0},
      {"entry over the header", with(entry0 + 2, u32(20)), kErrFileHeader, 0},
      {"entry inside the directory", with(entry0 + 2, u32(dirAt + 100)), kErrFileHeader, 0},
      {"free-list count beyond capacity", with(freeList + 3, u16(51)), EIO, 0},
      {"free-list count at capacity", with(freeList + 3, u16(50)), EIO, 0},
      {"free-list capacity 0", with(freeList + 1, u16(0)), EIO, 0},
      {"free-list capacity 1", with(freeList + 1, u16(1) + u16(0)), EIO, 0},
      {"free-list capacity 49", with(freeList + 1, u16(49)), EIO, 0},
      {"free-list capacity 75", with(freeList + 1, u16(75)), EIO, 0},
      {"free block past the end", freeList1(uint32_t(good.size()) - 4, 40), 0, 0},
      {"free block over the record", freeList1(recordAt, recordBlock), 0, 0},
      {"free block inside the directory", freeList1(dirAt + 18, 1000), 0, 0},
      {"record block header", with(Get32(good, entry0 + 2) + 12, u16(299)), 0, kErrBlockHeader},
      {"record count overruns", with(Get32(good, entry0 + 2) + 19, u32(1000)), 0, EIO},
      {"bytes behind the record", withTail, 0, kErrBlockHeader},
  };
  for (const auto& c : cases) {
    WriteFile("bad.smp", c.bytes);
    ResetUserMessagesForTest();
    CSubsetFile file(Path("bad.smp"), SHVIIdentity(), CSubsetFile::kModeRead);
    // Neither the open nor a read shows anything: the caller says what it could not open or read.
    EXPECT_TRUE(GetQueuedMessages().empty()) << c.name;
    if (c.openError != 0) {
      EXPECT_FALSE(file.IsOpened()) << c.name;
      EXPECT_EQ(file.GetLastError(), c.openError) << c.name;
      continue;
    }
    ASSERT_TRUE(file.IsOpened()) << c.name;
    // Opened for writing and closed with nothing written: every byte stays, a repaired free list too.
    { CSubsetFile opened(Path("bad.smp"), SHVIIdentity(), CSubsetFile::kModeReadWrite); }
    EXPECT_TRUE(Contents("bad.smp") == c.bytes) << c.name << ": changed by an open and close";
    CTestRecord r(300);
    EXPECT_EQ(file.ReadSubsetFromFile(r), c.readError == 0) << c.name;
    if (c.readError != 0) {
      EXPECT_EQ(file.GetLastError(), c.readError) << c.name;
    }
    // A failed read must leave the record empty, even with bytes behind the record, where the
    // record itself is complete.
    EXPECT_EQ(r.data, c.readError == 0 ? "payload" : "") << c.name;
    EXPECT_TRUE(GetQueuedMessages().empty()) << c.name;
    {
      // Read from the copy a read-all scope takes of the file: the same answer.
      CSubsetFile scoped(Path("bad.smp"), SHVIIdentity(), CSubsetFile::kModeRead);
      const CSubsetFile::CReadAllScope readAll(&scoped);
      CTestRecord again(300);
      EXPECT_EQ(scoped.ReadSubsetFromFile(again), c.readError == 0) << c.name << " in a read-all scope";
      if (c.readError != 0) {
        EXPECT_EQ(scoped.GetLastError(), c.readError) << c.name << " in a read-all scope";
      }
      EXPECT_EQ(again.data, r.data) << c.name << " in a read-all scope";
    }
    if (c.readError != 0) continue;
    // A save that the dropped free block would have held goes elsewhere: nothing stored is overwritten.
    {
      CSubsetFile writer(Path("bad.smp"), SHVIIdentity(), CSubsetFile::kModeReadWrite);
      // The text is sized so that the new block equals the old record's block: 30 - 18 - 5 = 7
      // characters, stored as a block of 30 bytes. It would fit exactly into a free block wrongly
      // listed over record 300, and the reads below would then show the loss.
      CTestRecord fits(301, std::string(recordBlock - 18 - 5, 'x'));
      ASSERT_TRUE(writer.WriteSubset(fits)) << c.name;
    }
    EXPECT_EQ(ReadRecord("bad.smp", 300), "payload") << c.name;
    EXPECT_EQ(ReadRecord("bad.smp", 301), std::string(recordBlock - 18 - 5, 'x')) << c.name;
    EXPECT_TRUE(ReadBack(Contents("bad.smp")).ok) << c.name;
  }
}

}  // namespace
