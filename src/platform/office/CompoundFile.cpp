/*
 * Lays out named byte streams in sectors and writes the finished container into one string.
 * BuildCompoundFile checks names and sizes, gathers the small streams, counts the sectors and only
 * then numbers them, because the allocation table must also cover itself. Numbering and writing
 * are separate passes that have to take the parts in the same order: large streams, mini stream,
 * directory, mini FAT, FAT, DIFAT. Nothing compares the two passes, so a part moved in one of them
 * alone would leave chains pointing at the wrong data.
 */
#include "platform/office/CompoundFile.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "platform/office/LittleEndian.h"

namespace platform::office {

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kMiniSectorSize = 64;
constexpr uint32_t kMiniStreamCutoff = 4096;
constexpr uint32_t kEntriesPerFatSector = kSectorSize / 4;
constexpr uint32_t kHeaderDifatEntries = 109;
constexpr uint32_t kDirEntrySize = 128;

constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kNoStream = 0xFFFFFFFF;

constexpr uint8_t kTypeStream = 2;
constexpr uint8_t kTypeRoot = 5;
constexpr uint8_t kBlack = 1;

// Streams up to 2 GiB, which every reader of version 3 files accepts.
constexpr uint64_t kMaxStreamSize = 0x7FFFFFFF;

uint64_t CeilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// Directory order: shorter names first, then by upper-case code units.
bool NameLess(const std::u16string& a, const std::u16string& b) {
  // Upper-casing keeps the number of units, so the lengths of the names as given can be compared
  // first.
  if (a.size() != b.size()) return a.size() < b.size();
  return UpperCaseName(a) < UpperCaseName(b);
}

bool NameIsValid(std::u16string_view name) {
  // 31 units and a terminating zero fill the 64-byte name field of a directory entry exactly.
  if (name.empty() || name.size() > 31) return false;
  return std::none_of(name.begin(), name.end(),
                      [](char16_t c) { return c == u'/' || c == u'\\' || c == u':' || c == u'!'; });
}

struct DirEntry {
  std::u16string name;
  uint8_t type = 0;
  uint32_t left = kNoStream;
  uint32_t right = kNoStream;
  uint32_t child = kNoStream;
  uint32_t start = kEndOfChain;
  uint64_t size = 0;
};

void AppendDirEntry(std::string& out, const DirEntry& e) {
  size_t begin = out.size();
  for (char16_t c : e.name) Append16(out, c);
  // Pads the name to its fixed 64 bytes, which also supplies the terminating zero; a name over 32
  // units would be cut here.
  out.resize(begin + 64, '\0');
  // Counts bytes including the terminating zero: "Workbook" has 8 units and gives 18.
  Append16(out, e.type == 0 ? 0 : static_cast<uint16_t>((e.name.size() + 1) * 2));
  Append8(out, e.type);
  Append8(out, e.type == 0 ? 0 : kBlack);
  Append32(out, e.left);
  Append32(out, e.right);
  Append32(out, e.child);
  out.append(16 + 4 + 8 + 8, '\0');  // class id, state bits, creation and modification times
  Append32(out, e.start);
  Append64(out, e.size);
}

// A balanced binary tree over the entries [lo, hi) of order; answers its root.
uint32_t BuildTree(std::vector<DirEntry>& entries, const std::vector<uint32_t>& order, size_t lo, size_t hi) {
  // An empty range becomes the "no entry" link, which ends the recursion and also serves a root
  // without streams.
  if (lo >= hi) return kNoStream;
  // Halving keeps the depth logarithmic: for [0, 4) the middle is 2, leaving [0, 2) on the left
  // and [3, 4) on the right.
  size_t mid = lo + (hi - lo) / 2;
  uint32_t node = order[mid];
  entries[node].left = BuildTree(entries, order, lo, mid);
  entries[node].right = BuildTree(entries, order, mid + 1, hi);
  return node;
}

void PadTo(std::string& out, uint64_t multiple) { out.resize(CeilDiv(out.size(), multiple) * multiple, '\0'); }

}  // namespace

std::u16string UpperCaseName(std::u16string_view name) {
  std::u16string upper(name);
  // Each unit is replaced by one unit, so the length never changes; halves of surrogate pairs stay
  // as they are.
  for (char16_t& c : upper)
    if (!U16_IS_SURROGATE(c)) c = static_cast<char16_t>(u_toupper(c));
  return upper;
}

bool BuildCompoundFile(const std::vector<CompoundStream>& streams, std::string& out) {
  out.clear();
  for (size_t i = 0; i < streams.size(); ++i) {
    if (!NameIsValid(streams[i].name) || streams[i].data.size() > kMaxStreamSize) return false;
    for (size_t j = 0; j < i; ++j)
      if (UpperCaseName(streams[j].name) == UpperCaseName(streams[i].name)) return false;
  }

  // Entry 0 is the root and stream i is entry i + 1; the later passes rely on this offset.
  std::vector<DirEntry> entries(1 + streams.size());
  entries[0].name = u"Root Entry";
  entries[0].type = kTypeRoot;

  // Small streams share the mini stream; their chains run in the mini FAT.
  std::string mini;
  std::vector<uint32_t> miniFat;
  uint64_t largeSectors = 0;
  for (size_t i = 0; i < streams.size(); ++i) {
    DirEntry& e = entries[i + 1];
    e.name = streams[i].name;
    e.type = kTypeStream;
    e.size = streams[i].data.size();
    // An empty stream takes no sector and keeps the end-of-chain mark as its start.
    if (e.size == 0) continue;
    if (e.size < kMiniStreamCutoff) {
      // Exact, because mini is padded after every stream. Streams of 100 and 10 bytes get mini
      // sectors 0 to 1 and 2.
      auto first = static_cast<uint32_t>(mini.size() / kMiniSectorSize);
      auto count = static_cast<uint32_t>(CeilDiv(e.size, kMiniSectorSize));
      e.start = first;
      for (uint32_t k = 0; k < count; ++k) miniFat.push_back(k + 1 < count ? first + k + 1 : kEndOfChain);
      mini += streams[i].data;
      PadTo(mini, kMiniSectorSize);
    } else {
      largeSectors += CeilDiv(e.size, kSectorSize);
    }
  }
  const uint64_t miniStreamSectors = CeilDiv(mini.size(), kSectorSize);
  const uint64_t dirSectors = CeilDiv(entries.size() * kDirEntrySize, kSectorSize);
  const uint64_t miniFatSectors = CeilDiv(miniFat.size() * 4, kSectorSize);
  const uint64_t contentSectors = largeSectors + miniStreamSectors + dirSectors + miniFatSectors;

  // The FAT covers every sector including its own and those of the DIFAT.
  uint64_t fatSectors = 0;
  uint64_t difatSectors = 0;
  // Table sectors need table entries themselves, so the counts are recomputed until they stop
  // changing. With 128 content sectors the first round asks for 1 FAT sector, the next sees 129
  // sectors and asks for 2, and the third confirms 2.
  for (;;) {
    uint64_t total = contentSectors + fatSectors + difatSectors;
    uint64_t needFat = CeilDiv(total, kEntriesPerFatSector);
    // The header lists the first 109 FAT sectors; a DIFAT sector holds 127 more, its last entry
    // being the link to the next one.
    uint64_t needDifat = needFat > kHeaderDifatEntries ? CeilDiv(needFat - kHeaderDifatEntries, 127) : 0;
    if (needFat == fatSectors && needDifat == difatSectors) break;
    fatSectors = needFat;
    difatSectors = needDifat;
  }
  const uint64_t totalSectors = contentSectors + fatSectors + difatSectors;
  // Higher numbers are reserved marks. The check has to come before the table is allocated and
  // before counts are narrowed to 32 bits.
  if (totalSectors >= kMaxRegularSector) return false;

  // Entries beyond the last sector keep the free mark.
  std::vector<uint32_t> fat(fatSectors * kEntriesPerFatSector, kFreeSector);
  uint32_t next = 0;
  // Takes the next count sectors as one consecutive chain. With next at 5 and a count of 3,
  // entries 5, 6 and 7 become 6, 7 and end of chain, and 5 is answered; a count of 0 takes
  // nothing.
  auto chain = [&](uint64_t count) {
    uint32_t first = count == 0 ? kEndOfChain : next;
    for (uint64_t k = 0; k < count; ++k, ++next) fat[next] = k + 1 < count ? next + 1 : kEndOfChain;
    return first;
  };
  for (size_t i = 0; i < streams.size(); ++i) {
    DirEntry& e = entries[i + 1];
    if (e.size >= kMiniStreamCutoff) e.start = chain(CeilDiv(e.size, kSectorSize));
  }
  // The root entry's start and size describe the mini stream, not data of its own.
  entries[0].start = chain(miniStreamSectors);
  entries[0].size = mini.size();
  const uint32_t dirStart = chain(dirSectors);
  const uint32_t miniFatStart = chain(miniFatSectors);
  const uint32_t fatStart = next;
  for (uint64_t k = 0; k < fatSectors; ++k) fat[next++] = kFatSector;
  const uint32_t difatStart = difatSectors ? next : kEndOfChain;
  for (uint64_t k = 0; k < difatSectors; ++k) fat[next++] = kDifatSector;

  std::vector<uint32_t> order(streams.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i + 1;
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return NameLess(entries[a].name, entries[b].name); });
  entries[0].child = BuildTree(entries, order, 0, order.size());

  out.reserve((totalSectors + 1) * kSectorSize);
  // Header.
  out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  out.append(16, '\0');
  Append16(out, 0x003E);
  Append16(out, 0x0003);
  Append16(out, 0xFFFE);
  // The two sector sizes as powers of two (512 and 64); they must change together with the
  // constants.
  Append16(out, 9);
  Append16(out, 6);
  out.append(6, '\0');
  Append32(out, 0);  // directory sectors (always 0 in version 3)
  Append32(out, static_cast<uint32_t>(fatSectors));
  Append32(out, dirStart);
  Append32(out, 0);
  Append32(out, kMiniStreamCutoff);
  Append32(out, miniFatSectors ? miniFatStart : kEndOfChain);
  Append32(out, static_cast<uint32_t>(miniFatSectors));
  Append32(out, difatStart);
  Append32(out, static_cast<uint32_t>(difatSectors));
  // These 109 entries bring the header to exactly 512 bytes, so sector n begins at (n + 1) * 512.
  for (uint32_t k = 0; k < kHeaderDifatEntries; ++k) Append32(out, k < fatSectors ? fatStart + k : kFreeSector);

  for (const CompoundStream& s : streams) {
    if (s.data.size() < kMiniStreamCutoff) continue;
    out += s.data;
    PadTo(out, kSectorSize);
  }
  out += mini;
  PadTo(out, kSectorSize);
  for (const DirEntry& e : entries) AppendDirEntry(out, e);
  while (out.size() % kSectorSize) AppendDirEntry(out, DirEntry{});
  for (uint32_t v : miniFat) Append32(out, v);
  while (out.size() % kSectorSize) Append32(out, kFreeSector);
  for (uint32_t v : fat) Append32(out, v);
  // DIFAT sectors: 127 further FAT sector numbers each, then the next DIFAT sector.
  for (uint64_t d = 0; d < difatSectors; ++d) {
    for (uint64_t k = 0; k < 127; ++k) {
      // For example, the first entry of the second DIFAT sector (d = 1, k = 0) is FAT sector 236.
      uint64_t index = kHeaderDifatEntries + d * 127 + k;
      Append32(out, index < fatSectors ? fatStart + static_cast<uint32_t>(index) : kFreeSector);
    }
    Append32(out, d + 1 < difatSectors ? difatStart + static_cast<uint32_t>(d) + 1 : kEndOfChain);
  }
  return true;
}

}  // namespace platform::office
