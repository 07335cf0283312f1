// The bytes of a subset file: the 32-byte header, 18-byte block headers, 10-byte directory entries.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>

namespace NSubsetFile {

constexpr size_t kHeaderSize = 32;
constexpr size_t kBlockHeaderSize = 18;
constexpr size_t kEntrySize = 10;
constexpr uint16_t kDirectoryEntries = 1410;
constexpr uint16_t kDirectoryEntriesV1 = 60;

constexpr uint16_t kTypeFree = 1;
constexpr uint16_t kTypeAttributes = 100;
constexpr uint16_t kTypeDirectory = 101;
constexpr uint16_t kFirstDynamicType = 2000;
constexpr uint16_t kLastDynamicType = 3409;
constexpr uint16_t kDefaultStreamThreshold = 2000;

// Error numbers kept as a subset file's last error (below 1000: C runtime errno values).
enum ESubsetFileError : int {
  kErrMissingFile = 2,
  kErrReadOnly = 13,
  kErrHubRefused = 1001,
  kErrNoSubset = 1002,
  kErrSeekMismatch = 1003,
  kErrBlockHeader = 1004,
  kErrHandOverRefused = 1005,
  kErrFileHeader = 1006,
  kErrWriteSize = 1007,
  kErrCopyStreams = 1010,
};

// Seconds since 1970 clamped to the signed 32-bit range.
int32_t ClampTime(int64_t seconds);

struct SFileHeader {
  std::array<uint8_t, 12> signature{};
  std::array<char, 2> version{};
  std::array<char, 2> reserved{};
  int32_t created = 0;
  int32_t modified = 0;
  uint32_t directoryOffset = 0;
  uint32_t directoryLength = 0;

  // A header for a new file: version "02", both times now, no directory yet.
  static SFileHeader MakeNew(int64_t now);
  bool IsValid() const;
  // True for version "01": its directory record carries no free list.
  bool IsLegacyLayout() const { return version[0] == '0' && version[1] == '1'; }

  void Encode(uint8_t out[kHeaderSize]) const;
  void Decode(const uint8_t in[kHeaderSize]);
};

struct SBlockHeader {
  uint16_t type = 0;
  int32_t length = 0;

  void Encode(uint8_t out[kBlockHeaderSize]) const;
  void Decode(const uint8_t in[kBlockHeaderSize]);
};

struct SDirEntry {
  uint16_t type = 0;
  uint32_t offset = 0;
  uint32_t length = 0;

  // A directory slot as stored: type, offset and length, little-endian.
  static SDirEntry Decode(const uint8_t in[kEntrySize]);
};

}  // namespace NSubsetFile
