#include <algorithm>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "common/TempFolder.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/subsetfile/SeqFileSegment.h"
#include "persistence/subsetfile/SubsetFile.h"

namespace fs = std::filesystem;

namespace {

// ---- A reader of the stored bytes, written from the format's tables ---------------------------

struct SImage {
  struct SBlock {
    std::string tag, number;
    uint16_t type = 0;
    int32_t length = 0;
  };
  struct SEntry {
    uint16_t type;
    uint32_t offset, length;
  };
  struct SFree {
    uint32_t offset, length;
    bool operator==(const SFree&) const = default;
  };

  std::string bytes;

  explicit SImage(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  uint16_t U16(size_t at) const { return uint8_t(bytes.at(at)) | uint8_t(bytes.at(at + 1)) << 8; }
  uint32_t U32(size_t at) const { return U16(at) | uint32_t(U16(at + 2)) << 16; }

  // Header: signature 12, version 2, "00" 2, created 4, modified 4, directory offset 4 and length 4.
  uint32_t DirOffset() const { return U32(24); }
  uint32_t DirLength() const { return U32(28); }
  // Block header: tag 6, decimal number with a zero 6, type 2, signed length 4.
  SBlock BlockAt(uint32_t at) const {
    SBlock b;
    b.tag = bytes.substr(at, 6);
    b.number = std::string(bytes.c_str() + at + 6);
    b.type = U16(at + 12);
    b.length = int32_t(U32(at + 14));
    return b;
  }
  // Directory payload: version 1, count 2, 1410 entries of type 2, offset 4, length 4; then the free
  // list: version 1, capacity 2, n 2, capacity slots of offset 4, length 4.
  size_t DirPayload() const { return DirOffset() + 18; }
  std::vector<SEntry> Entries() const {
    std::vector<SEntry> list;
    for (size_t i = 0; i < U16(DirPayload() + 1); ++i) {
      size_t at = DirPayload() + 3 + 10 * i;
      list.push_back({U16(at), U32(at + 2), U32(at + 6)});
    }
    return list;
  }
  SEntry Entry(uint16_t type) const {
    for (auto e : Entries())
      if (e.type == type) return e;
    return {0, 0, 0};
  }
  size_t FreeListAt() const { return DirPayload() + 3 + 14100; }
  uint16_t Capacity() const { return U16(FreeListAt() + 1); }
  std::vector<SFree> FreeBlocks() const {
    const size_t at = FreeListAt(), n = U16(at + 3);
    std::vector<SFree> list;
    for (size_t i = 1; i + 1 < n; ++i) list.push_back({U32(at + 5 + 8 * i), U32(at + 9 + 8 * i)});
    return list;
  }
  std::string StreamPayload(uint16_t type) const {
    SEntry e = Entry(type);
    return e.type ? bytes.substr(e.offset + 18, e.length - 18) : std::string();
  }
};

// Everything the format promises: marks and capacity of the free list, block headers that match
// their entries, no live block over another or over the directory, free blocks clear of live ones,
// and (when named) the stream block last.
::testing::AssertionResult IsSound(const SImage& img, uint16_t lastStream = 0, uint16_t threshold = 2000) {
  auto fail = [] { return ::testing::AssertionFailure(); };
  if (img.bytes.size() < 32 || img.bytes.compare(0, 12, std::string("^vHVL##&&FS\0", 12)) != 0 ||
      img.bytes.compare(12, 4, "0200") != 0)
    return fail() << "bad header";
  SImage::SBlock dir = img.BlockAt(img.DirOffset());
  if (dir.type != 101 || uint32_t(dir.length) != img.DirLength() || img.bytes[img.DirPayload()] != 2)
    return fail() << "bad directory block";
  const size_t at = img.FreeListAt(), cap = img.Capacity(), n = img.U16(at + 3);
  if (img.DirLength() != 3 + 14100 + 5 + 8 * cap || cap % 50 != 0 || n >= cap || n < 2 ||
      img.U32(at + 5) != 0xFFFFFFFF || img.U32(at + 5 + 8 * (n - 1)) != 0x7FFFFFFF)
    return fail() << "bad free list record";
  struct SRange {
    uint64_t begin, end;
    uint16_t type;
  };
  std::vector<SRange> live{{img.DirOffset(), uint64_t(img.DirOffset()) + 18 + img.DirLength(), 101}};
  for (auto e : img.Entries()) {
    const bool stream = e.type >= threshold;
    SImage::SBlock b = img.BlockAt(e.offset);
    if (b.tag != "SUBSET" || b.number != std::to_string(e.type) || b.type != e.type ||
        b.length != (stream ? 0 : int32_t(e.length)))
      return fail() << "block header of " << e.type << " at " << e.offset;
    live.push_back({e.offset, uint64_t(e.offset) + e.length + (stream ? 0 : 18), e.type});
  }
  std::sort(live.begin(), live.end(), [](auto& a, auto& b) { return a.begin < b.begin; });
  for (size_t i = 0; i < live.size(); ++i) {
    if (live[i].begin < 32 || live[i].end > img.bytes.size()) return fail() << "block outside the file";
    if (i > 0 && live[i].begin < live[i - 1].end)
      return fail() << "block " << live[i].type << " lies over " << live[i - 1].type;
  }
  for (auto f : img.FreeBlocks())
    for (auto r : live)
      if (f.offset < r.end && r.begin < uint64_t(f.offset) + f.length)
        return fail() << "free block at " << f.offset << " over block " << r.type;
  if (lastStream != 0 && live.back().type != lastStream) return fail() << "stream block not last";
  return ::testing::AssertionSuccess();
}

// ---- Test participants and records --------------------------------------------------------------

struct Owner : CBaseHVI {};

// A record stored as exactly its bytes.
struct Record : CFileHVI {
  uint16_t type;
  std::string bytes;
  Record(uint16_t t, size_t size, char fill = 'r') : type(t), bytes(size, fill) {}
  uint16_t GetSubsetType() const override { return type; }
  void SetDefaults() override {}
  bool Write(std::ostream& out) override {
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return out.good();
  }
};

std::string Pattern(size_t n, unsigned seed = 1) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char((i * 31 + seed * 7 + i / 251) & 0xFF);
  return s;
}

using S = CSeqFileSegment;

class StreamSubsets : public ::testing::Test {
 protected:
  void SetUp() override {
    CSubsetFile::SetClock([] { return int64_t(1700000000); });
  }
  void TearDown() override { CSubsetFile::SetClock(nullptr); }
  CFileSpec Spec(const char* name) const { return CFileSpec(CStr::FromUtf8((dir / name).string())); }
  // A file on disk with its owner joined to the hub under it.
  std::unique_ptr<CSubsetFile> NewFile(const char* name, Owner& who) {
    CFileSpec spec = Spec(name);
    SHVIIdentity id = hub.JoinSubset(&who, 300, spec, kHVIEditing);
    auto file = std::make_unique<CSubsetFile>(spec, id, CSubsetFile::kModeCreate);
    EXPECT_TRUE(file->CreateOnDisk());
    return file;
  }
  SImage Image(const char* name) const { return SImage(dir / name); }
  static std::string ReadAll(CSubsetFile& file, uint16_t type, CBaseHVI* who) {
    CSeqSegmentStreambuff buf(file.OpenReadSegment(who, type, true));
    std::istream in(&buf);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testsupport::TempFolder tmp{"streams-"};
  fs::path dir = tmp.Path();
  CHVIHub hub;
  Owner owner;
};

// ---- Writing and reading ----------------------------------------------------------------------

TEST_F(StreamSubsets, WrittenPieceByPieceAndReadBackByteForByte) {
  const std::string data = Pattern(10000);
  {
    auto file = NewFile("a.SMP", owner);
    auto segment = file->OpenWriteSegment(&owner, 0);
    ASSERT_EQ(segment->GetState(), S::kStateOpen);
    ASSERT_EQ(segment->GetType(), 2000);
    CSeqSegmentStreambuff buf(segment);
    std::ostream out(&buf);
    size_t done = 0;
    for (size_t piece : {1, 7, 2047, 2048, 3000, 10000}) {
      size_t n = std::min(piece, data.size() - done);
      out.write(data.data() + done, std::streamsize(n));
      done += n;
      EXPECT_EQ(size_t(out.tellp()), done);
    }
    out.flush();
    ASSERT_TRUE(out.good());
    EXPECT_EQ(buf.GetBytesWritten(), data.size());
    // After each flush the stored directory records the length reached.
    SImage img = Image("a.SMP");
    EXPECT_TRUE(IsSound(img, 2000));
    EXPECT_EQ(img.Entry(2000).length, 18 + data.size());
    EXPECT_EQ(img.BlockAt(img.Entry(2000).offset).length, 0);
    EXPECT_EQ(img.StreamPayload(2000), data);
  }
  CSubsetFile file(Spec("a.SMP"), hub.FindIdentity(300, Spec("a.SMP")), CSubsetFile::kModeReadWrite);
  ASSERT_TRUE(file.IsOpened());
  auto reader = file.OpenReadSegment(&owner, 2000, true);
  ASSERT_EQ(reader->GetPosition(), 0u);
  CSeqSegmentStreambuff buf(reader, 100);  // smaller than the least buffer: 2048 is used
  std::istream in(&buf);
  std::string back(data.size(), '\0');
  in.read(back.data(), 4000);
  EXPECT_EQ(in.tellg(), 4000);
  in.read(back.data() + 4000, std::streamsize(data.size() - 4000));
  EXPECT_EQ(back, data);
  // The last byte was delivered; the next read ends the data and closes the segment.
  EXPECT_TRUE(reader->IsUsable());
  EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
  EXPECT_EQ(reader->GetState(), 0x41);
}

// Records read through the stream with ordinary routines: counts are checked against what remains,
// and the text reader steps back over its look-ahead, here across a buffer boundary.
TEST_F(StreamSubsets, RecordsReadThroughOrdinaryStreamRoutines) {
  struct Rec : CDataContainer {
    std::string filler;
    CStr text;
    std::vector<bool> bits;
    void SetDefaults() override {}
    void SerializeMembers(CDataArchive& ar, uint8_t) override {
      filler.resize(2046);
      ar.Transfer(filler.data(), filler.size());
      ar.Transfer(text);
      ar.TransferBits(bits);
    }
  };
  auto file = NewFile("r.SMP", owner);
  {
    CSeqSegmentStreambuff buf(file->OpenWriteSegment(&owner, 0));
    std::ostream out(&buf);
    // Version byte, 2046 filler bytes, then the older narrow text form straddling offset 2048.
    out.put(1);
    out.write(std::string(2046, 'f').data(), 2046);
    const char narrow[] = {0x68, 0x57, 0x76, 0x05, 3, 0, 0, 0, 'a', 'b', 'c', 0};
    out.write(narrow, sizeof narrow);
    CDataArchive ar(out);
    std::vector<bool> bits(3000, true);
    bits[7] = false;
    ar.TransferBits(bits);
  }
  Rec back;
  CSeqSegmentStreambuff buf(file->OpenReadSegment(&owner, 2000, true));
  std::istream in(&buf);
  ASSERT_TRUE(back.Read(in));
  EXPECT_EQ(back.text, CStr(u"abc"));
  ASSERT_EQ(back.bits.size(), 3000u);
  EXPECT_FALSE(back.bits[7]);
  EXPECT_TRUE(back.bits[2999]);
  // Seeks beyond the bytes held fail rather than claim to have moved.
  EXPECT_EQ(in.rdbuf()->pubseekoff(0, std::ios::end, std::ios::in), std::streampos(-1));
  EXPECT_EQ(in.rdbuf()->pubseekpos(0, std::ios::in), std::streampos(-1));
}

TEST_F(StreamSubsets, ReadSegmentsOfUnlistedOrShortEntriesAreEmptyAndClosed) {
  auto file = NewFile("u.SMP", owner);
  Record fixed(300, 40);
  ASSERT_TRUE(file->WriteSubset(fixed));
  const auto* e = file->FindEntry(300);
  file->GetDirectory().GetData().SetEntry(2005, e->offset, 5);  // a stream entry shorter than its header
  struct Case {
    uint16_t type;
    bool usable;
    uint32_t length;
  } cases[] = {{2001, false, 0}, {2005, false, 0}, {300, true, 40}};
  for (auto c : cases) {
    auto seg = file->OpenReadSegment(&owner, c.type, true);
    EXPECT_EQ(seg->IsUsable(), c.usable) << c.type;
    EXPECT_EQ(seg->GetPayloadLength(), c.length) << c.type;
    char buf[64];
    uint32_t count = 99;
    seg->Read(buf, sizeof buf, &count);
    EXPECT_EQ(count, c.length) << c.type;
    if (!c.usable) {
      EXPECT_EQ(seg->GetState(), 0x41) << c.type;
    }
  }
}

// ---- The stream block stays last ----------------------------------------------------------------

// A record needing room at the end (larger than any free block) goes behind the stream block being
// written, never over bytes the stored directory still names; the block moves behind the record by the
// needed size rounded down to 64 KiB plus 128 KiB, the rest of that step becomes one free block, and the
// block's old range is freed by the same save.
TEST_F(StreamSubsets, RecordNeedingRoomAtTheEndGoesBehindTheStreamBlockBeingWritten) {
  struct Case {
    uint32_t payload, shift;
  } cases[] = {{20000, 131072}, {70000, 65536 + 131072}};
  for (auto c : cases) {
    SCOPED_TRACE(c.payload);
    const std::string name = "m" + std::to_string(c.payload) + ".SMP";
    auto file = NewFile(name.c_str(), owner);
    Record first(300, 50);
    ASSERT_TRUE(file->WriteSubset(first));
    auto segment = file->OpenWriteSegment(&owner, 0);
    ASSERT_TRUE(segment->IsUsable());
    SImage img = Image(name.c_str());
    ASSERT_TRUE(IsSound(img, 2000));
    const uint32_t offset = img.Entry(2000).offset;
    EXPECT_EQ(img.Entry(2000).length, 18u);

    const std::string a = Pattern(5000, 2), b = Pattern(3000, 3);
    ASSERT_EQ(segment->Write(a.data(), uint32_t(a.size())), S::kStateOpen);
    img = Image(name.c_str());
    ASSERT_TRUE(IsSound(img, 2000));
    EXPECT_EQ(img.StreamPayload(2000), a);

    Record rec(302, c.payload, 'n');
    ASSERT_TRUE(file->WriteSubset(rec));
    img = Image(name.c_str());
    ASSERT_TRUE(IsSound(img, 2000));
    const uint32_t base = offset + 18 + uint32_t(a.size());
    EXPECT_EQ(img.Entry(302).offset, base);
    EXPECT_EQ(img.bytes.substr(base + 18, c.payload), rec.bytes);
    EXPECT_EQ(img.Entry(2000).offset, base + c.shift);
    EXPECT_EQ(img.StreamPayload(2000), a);
    const uint32_t gap = c.shift - (18 + c.payload);
    const auto free = img.FreeBlocks();
    EXPECT_NE(std::find(free.begin(), free.end(), SImage::SFree{base + 18 + c.payload, gap}), free.end());
    SImage::SBlock freed = img.BlockAt(base + 18 + c.payload);
    EXPECT_EQ(freed.tag, "FREE  ");
    EXPECT_EQ(freed.type, 1);
    EXPECT_EQ(freed.length, int32_t(gap));
    // The old range is free now; the directory of this save may lie in it.
    auto covers = [&](uint32_t at) {
      return std::any_of(free.begin(), free.end(), [&](auto f) { return f.offset <= at && at < f.offset + f.length; });
    };
    EXPECT_TRUE(covers(offset) || img.DirOffset() == offset);
    EXPECT_TRUE(covers(base - 1) || img.DirOffset() + 18 + img.DirLength() >= base);
    EXPECT_EQ(segment->GetPayloadStart(), base + c.shift + 18);

    // The segment followed its block: further writes land behind the moved bytes.
    ASSERT_EQ(segment->Write(b.data(), uint32_t(b.size())), S::kStateOpen);
    img = Image(name.c_str());
    ASSERT_TRUE(IsSound(img, 2000));
    EXPECT_EQ(img.StreamPayload(2000), a + b);
    EXPECT_EQ(img.Entry(302).offset, base);
  }
}

// A writer over a block that other blocks lie behind (here a record and, after the free list grew,
// the directory) first moves behind them; neither its growth nor a record placed for it overwrites
// them.
TEST_F(StreamSubsets, WriterOverABlockThatIsNotLastMovesBehindTheOthers) {
  enum { kBehindRecord, kBehindDirectory };
  for (int layout : {kBehindRecord, kBehindDirectory}) {
    SCOPED_TRACE(layout);
    const std::string name = "n" + std::to_string(layout) + ".SMP";
    auto file = NewFile(name.c_str(), owner);
    std::vector<std::unique_ptr<Record>> small;
    if (layout == kBehindDirectory)
      for (uint16_t t = 400; t < 500; ++t) {
        small.push_back(std::make_unique<Record>(t, 30));
        ASSERT_TRUE(file->WriteSubset(*small.back()));
      }
    const std::string a = Pattern(4000, 4);
    {
      auto w = file->OpenWriteSegment(&owner, 0);
      ASSERT_EQ(w->Write(a.data(), uint32_t(a.size())), S::kStateOpen);
    }
    Record behind(301, 16000, 'b');  // too large for the free blocks: it goes behind the stream block
    if (layout == kBehindRecord) {
      ASSERT_TRUE(file->WriteSubset(behind));
    } else {
      // Enough separate free blocks to grow the free list: the directory moves to the end.
      for (uint16_t t = 400; t < 500; t += 2) file->DeleteSubset(t);
      ASSERT_TRUE(file->WriteDirectory());
    }
    SImage img = Image(name.c_str());
    ASSERT_TRUE(IsSound(img));
    const uint32_t old = img.Entry(2000).offset;
    ASSERT_GT(layout == kBehindRecord ? img.Entry(301).offset : img.DirOffset(), old);

    auto oldRangeFree = [&](const SImage& i) {
      const auto blocks = i.FreeBlocks();
      return std::any_of(blocks.begin(), blocks.end(), [&](auto f) {
        return f.offset <= old && uint64_t(f.offset) + f.length >= old + 18 + a.size();
      });
    };

    CWriteSegment writer(file.get(), &owner, 2000, true);
    writer.SetWritable();
    // Too large for any free block: room is made at the end, in front of the stream block.
    Record rec(302, 40000, 'n');
    ASSERT_TRUE(file->WriteSubset(rec));
    img = Image(name.c_str());
    ASSERT_TRUE(IsSound(img, 2000));
    EXPECT_EQ(img.bytes.substr(img.Entry(302).offset + 18, 40000), rec.bytes);
    EXPECT_EQ(img.StreamPayload(2000), a);
    EXPECT_TRUE(oldRangeFree(img));
    if (layout == kBehindRecord) {
      EXPECT_EQ(img.bytes.substr(img.Entry(301).offset + 18, 16000), behind.bytes);
    }

    const std::string b = Pattern(3000, 5);
    ASSERT_EQ(writer.Write(b.data(), uint32_t(b.size())), S::kStateOpen);
    img = Image(name.c_str());
    ASSERT_TRUE(IsSound(img, 2000));
    EXPECT_EQ(img.StreamPayload(2000), a + b);
    EXPECT_EQ(img.bytes.substr(img.Entry(302).offset + 18, 40000), rec.bytes);
  }
}

// A segment that grows in place never runs over a block behind it.
TEST_F(StreamSubsets, GrowingSegmentOverABlockThatIsNotLastMovesFirst) {
  auto file = NewFile("g.SMP", owner);
  const std::string a = Pattern(100, 8), b = Pattern(5000, 9);
  {
    auto w = file->OpenWriteSegment(&owner, 0);
    ASSERT_EQ(w->Write(a.data(), uint32_t(a.size())), S::kStateOpen);
  }
  Record behind(301, 200, 'b');
  ASSERT_TRUE(file->WriteSubset(behind));
  CWriteSegment writer(file.get(), &owner, 2000, true);
  writer.SetWritable();
  ASSERT_EQ(writer.Write(b.data(), uint32_t(b.size())), S::kStateOpen);
  SImage img = Image("g.SMP");
  ASSERT_TRUE(IsSound(img, 2000));
  EXPECT_EQ(img.StreamPayload(2000), a + b);
  EXPECT_EQ(img.bytes.substr(img.Entry(301).offset + 18, 200), behind.bytes);
}

// ---- Opening, failing and closing ---------------------------------------------------------------

TEST_F(StreamSubsets, WriteSegmentsThatCannotOpenCarryTheirReason) {
  auto file = NewFile("w.SMP", owner);
  Owner stranger;
  EXPECT_EQ(file->OpenWriteSegment(&stranger, 0)->GetState(), 0x11);
  EXPECT_FALSE(file->HasSubset(2000));  // a refused owner leaves no empty subset behind
  EXPECT_EQ(file->OpenWriteSegment(&owner, 1410)->GetState(), 0x61);
  {
    auto first = file->OpenWriteSegment(&owner, 0);
    ASSERT_TRUE(first->IsUsable());
    EXPECT_EQ(file->OpenWriteSegment(&owner, 0)->GetState(), 0x21);
  }
  EXPECT_EQ(S(nullptr, &owner, 2000, false).GetState(), 0x31);
  // A write segment's block is a stream block: numbering starts at the threshold.
  file->SetDirectoryWord(3100);
  auto late = file->OpenWriteSegment(&owner, 0);
  EXPECT_EQ(late->GetType(), 3100);
  late->Close(0);
  file.reset();

  CSubsetFile readOnly(Spec("w.SMP"), {}, CSubsetFile::kModeRead);
  ASSERT_TRUE(readOnly.IsOpened());
  EXPECT_EQ(readOnly.OpenWriteSegment(&owner, 0)->GetState(), 0x91);
}

// Writing past the longest payload fails the segment; the stream over it fails in turn.
TEST_F(StreamSubsets, WritePastTheLongestPayloadFails) {
  auto file = NewFile("big.SMP", owner);
  auto w = file->OpenWriteSegment(&owner, 0);
  std::string bytes(S::kMaxPayload, 'x');
  ASSERT_EQ(w->Write(bytes.data(), uint32_t(bytes.size())), S::kStateOpen);
  CSeqSegmentStreambuff buf(w);
  std::ostream out(&buf);
  out.put('y');
  EXPECT_TRUE(out.good());  // still waiting in the buffer
  out.flush();
  EXPECT_TRUE(out.bad());
  EXPECT_EQ(w->GetState(), 0x81);
  EXPECT_EQ(file->GetSubsetLength(2000), 18 + S::kMaxPayload + 1);  // the bytes reached stay recorded
  EXPECT_EQ(buf.sputc('z'), std::char_traits<char>::eof());
  EXPECT_EQ(w->Write("z", 1), 0x81);
  EXPECT_EQ(file->GetSubsetLength(2000), 18 + S::kMaxPayload + 1);
}

TEST_F(StreamSubsets, ReleaseClosesTheSegmentsOfOwnersThatLeftTheHub) {
  Owner other;
  auto file = NewFile("h.SMP", owner);
  hub.JoinSubset(&other, 302, Spec("h.SMP"), kHVIEditing);
  file->AddUser();
  file->AddUser();
  auto writer = file->OpenWriteSegment(&owner, 0);
  writer->Write("abc", 3);
  auto mine = file->OpenReadSegment(&owner, 2000, true);
  auto theirs = file->OpenReadSegment(&other, 2000, true);
  ASSERT_TRUE(mine->IsUsable() && theirs->IsUsable());

  hub.RemoveParticipant(&owner);
  EXPECT_EQ(file->Release(), 1);
  EXPECT_EQ(writer->GetState(), 0x11);
  EXPECT_EQ(mine->GetState(), 0x11);
  EXPECT_TRUE(theirs->IsUsable());
  EXPECT_EQ(writer->GetFile(), nullptr);
  EXPECT_EQ(file->GetSegments().size(), 1u);
  // A closed writer no longer holds the file's one write slot.
  EXPECT_EQ(file->OpenWriteSegment(&other, 0)->GetType(), 2001);
  // The file's end closes what is left (reason 0).
  file.reset();
  EXPECT_EQ(theirs->GetState(), 0x01);
}

// ---- Copying -----------------------------------------------------------------------------------

TEST_F(StreamSubsets, DynamicSubsetsAreCopiedUnderTheirNumbers) {
  auto source = NewFile("src.SVT", owner);
  source->SetDirectoryWord(3100);
  Record whole(2000, 300, 'w');  // below the threshold: a record written whole
  ASSERT_TRUE(source->WriteSubset(whole));
  const std::string s1 = Pattern(9000, 6), s2 = Pattern(10, 7);
  for (const std::string* s : {&s1, &s2, &s2}) {
    auto w = source->OpenWriteSegment(&owner, 1100);
    w->Write(s->data(), uint32_t(s->size()));
  }
  source->DeleteSubset(3101);  // a gap: 3100 and 3102 remain
  ASSERT_TRUE(source->WriteDirectory());

  auto target = NewFile("dst.SVT", owner);
  target->SetDirectoryWord(3100);
  ASSERT_TRUE(source->CopyDynamicSubsets(owner, *target));
  EXPECT_EQ(target->ListSubsetTypes(), (std::set<uint16_t>{2000, 3100, 3102}));
  SImage img = Image("dst.SVT");
  EXPECT_TRUE(IsSound(img, 0, 3100));
  EXPECT_EQ(img.Entry(2000).length, 300u);
  EXPECT_EQ(img.bytes.substr(img.Entry(2000).offset + 18, 300), whole.bytes);
  EXPECT_EQ(img.StreamPayload(3100), s1);
  EXPECT_EQ(img.StreamPayload(3102), s2);
  EXPECT_TRUE(target->GetSegments().empty());

  // A second copy finds the numbers taken.
  source->SetLastError(0);
  EXPECT_FALSE(source->CopyDynamicSubsets(owner, *target));
  EXPECT_EQ(source->GetLastError(), 1010);
}

}  // namespace
