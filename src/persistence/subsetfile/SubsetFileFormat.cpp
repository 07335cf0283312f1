/*
 * Converts file and block headers between memory and fixed little-endian byte layouts, and decodes
 * directory entries, so the stored form depends on neither the machine's byte order nor struct
 * padding. Callers supply buffers of the sizes in the signatures; no length is checked here.
 * Decoding a file header passes no verdict on it: that comes from a separate IsValid call on the
 * decoded header.
 */
#include "persistence/subsetfile/SubsetFileFormat.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace NSubsetFile {

namespace {
constexpr uint8_t kSignature[12] = {'^', 'v', 'H', 'V', 'L', '#', '#', '&', '&', 'F', 'S', 0};
constexpr uint8_t kLegacySignature[12] = {0x43, 0x2B, 0x2B, 0x20, 0x49, 0x53, 0x20, 0x47, 0x4F, 0x4F, 0x44, 0x00};

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The top byte is widened to unsigned before its shift, because a byte of 0x80 or more shifted by
// 24 would not fit a signed int.
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
}  // namespace

// One second past the limit, 2147483648, gives 2147483647 instead of wrapping to a negative time.
int32_t ClampTime(int64_t seconds) {
  if (seconds < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (seconds > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(seconds);
}

SFileHeader SFileHeader::MakeNew(int64_t now) {
  SFileHeader h;
  std::memcpy(h.signature.data(), kSignature, 12);
  h.version = {'0', '2'};
  h.reserved = {'0', '0'};
  h.created = h.modified = ClampTime(now);
  h.directoryOffset = 0xFFFFFFFF;
  h.directoryLength = 0;
  return h;
}

// Either signature goes with either version, but the reserved pair must be two '0' characters, not
// zero bytes.
bool SFileHeader::IsValid() const {
  bool signatureOk =
      std::memcmp(signature.data(), kSignature, 12) == 0 || std::memcmp(signature.data(), kLegacySignature, 12) == 0;
  bool versionOk = version[0] == '0' && (version[1] == '2' || version[1] == '1');
  return signatureOk && versionOk && reserved[0] == '0' && reserved[1] == '0';
}

void SFileHeader::Encode(uint8_t out[kHeaderSize]) const {
  std::memcpy(out, signature.data(), 12);
  std::memcpy(out + 12, version.data(), 2);
  std::memcpy(out + 14, reserved.data(), 2);
  Put32(out + 16, static_cast<uint32_t>(created));
  Put32(out + 20, static_cast<uint32_t>(modified));
  Put32(out + 24, directoryOffset);
  Put32(out + 28, directoryLength);
}

void SFileHeader::Decode(const uint8_t in[kHeaderSize]) {
  std::memcpy(signature.data(), in, 12);
  std::memcpy(version.data(), in + 12, 2);
  std::memcpy(reserved.data(), in + 14, 2);
  created = static_cast<int32_t>(Get32(in + 16));
  modified = static_cast<int32_t>(Get32(in + 20));
  directoryOffset = Get32(in + 24);
  directoryLength = Get32(in + 28);
}

void SBlockHeader::Encode(uint8_t out[kBlockHeaderSize]) const {
  std::memset(out, 0, kBlockHeaderSize);
  // Bytes 0 to 11 form a readable label, 12 to 17 the binary fields. Type 100 gives "SUBSET",
  // "100", three zeros, then 64 00 and the length.
  std::memcpy(out, type == kTypeFree ? "FREE  " : "SUBSET", 6);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(type));
  std::memcpy(out + 6, digits, std::strlen(digits));  // at most five digits, then zeros
  Put16(out + 12, type);
  Put32(out + 14, static_cast<uint32_t>(length));
}

// Type and length come from the binary fields; the label plays no part.
void SBlockHeader::Decode(const uint8_t in[kBlockHeaderSize]) {
  type = Get16(in + 12);
  length = static_cast<int32_t>(Get32(in + 14));
}

SDirEntry SDirEntry::Decode(const uint8_t in[kEntrySize]) { return {Get16(in), Get32(in + 2), Get32(in + 6)}; }

}  // namespace NSubsetFile
