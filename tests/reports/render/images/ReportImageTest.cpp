/*
 * Checks how report images are loaded from files. A valid bitmap exposes its headers and pixel
 * bits through a cache that counts its users, while other content, even a single byte, is taken as
 * a metafile and stays out of that cache. The fixture writes byte vectors into a temporary folder
 * and the tests load them by path. One generated bitmap serves as the valid baseline, which the
 * damage cases then spoil.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "reports/render/images/BitmapCache.h"
#include "reports/render/images/ReportImageData.h"

namespace {

// Stores v low byte first, the order of the bitmap header fields, so 54 becomes 36 00 00 00 in
// hex. The vector must already hold at + 4 bytes, because the index operator does not check.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A whole 2 by 2 bitmap of 24 bits: file header, 40-byte information header, two rows of 8 bytes.
std::vector<uint8_t> MakeBitmap() {
  std::vector<uint8_t> b(14 + 40 + 16, 0);
  b[0] = 'B';
  b[1] = 'M';
  // The size field gets 70, and the bits offset 54 is the sum of the two headers, 14 + 40.
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  // Two pixels of three bytes make 6 bytes, padded to a multiple of four: 8 per row, 16 for both
  // rows.
  Put32(b, 18, 2);
  Put32(b, 22, 2);
  b[26] = 1;
  b[28] = 24;
  // A pixel byte holds its own file offset, so a test that reads 54 knows the bits pointer starts
  // at the right place.
  for (size_t i = 54; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i);
  return b;
}

class ReportImageTest : public ::testing::Test {
 protected:
  CStr Write(const char* name, const std::vector<uint8_t>& bytes) {
    const auto path = m_folder.Path() / name;
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before a test loads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return CStr::FromUtf8(path.string());
  }
  testsupport::TempFolder m_folder{"image"};
};

TEST_F(ReportImageTest, KindsOfFiles) {
  CReportImageData image;
  EXPECT_FALSE(image.LoadFile(CStr::FromUtf8((m_folder.Path() / "missing.bmp").string())));
  EXPECT_EQ(image.GetKind(), CReportImageData::kNone);
  EXPECT_TRUE(image.LoadFile(Write("logo.emf", {1, 0, 0, 0, 'x'})));
  EXPECT_TRUE(image.IsMetafile());
  EXPECT_EQ(image.GetBitmapBits(), nullptr);
  EXPECT_EQ(NBitmapCache::GetUseCount(image.GetPath()), 0u) << "a picture never enters the cache";
  EXPECT_TRUE(image.LoadFile(Write("short", {'B'})));
  EXPECT_TRUE(image.IsMetafile());
  const CStr bmp = Write("logo.bmp", MakeBitmap());
  EXPECT_TRUE(image.LoadFile(bmp));
  EXPECT_TRUE(image.IsBitmap());
  ASSERT_NE(image.GetBitmapInfo(), nullptr);
  // 40 is the low byte of the information header's size, which shows that the pointer skips the
  // 14-byte file header.
  EXPECT_EQ(image.GetBitmapInfo()[0], 40);
  ASSERT_NE(image.GetBitmapBits(), nullptr);
  EXPECT_EQ(image.GetBitmapBits()[0], 54);
  EXPECT_EQ(image.GetBitmapBitsSize(), 16u);
}

TEST_F(ReportImageTest, DamagedBitmapsAreRefused) {
  struct SCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // A case spoils one field or the length of the valid 70 bytes. An offset of 20 points into the
  // headers, which end at 54, and the width 0xFFFFFFFE reads as -2 when signed.
  const std::vector<SCase> cases = {
      {"header only", [](auto& b) { b.resize(14); }},
      {"cut information header", [](auto& b) { b.resize(30); }},
      {"information beyond the file", [](auto& b) { Put32(b, 14, 4000); }},
      {"information size too small", [](auto& b) { Put32(b, 14, 8); }},
      {"bits offset beyond the file", [](auto& b) { Put32(b, 10, 0x7FFFFFF0); }},
      {"bits offset inside the header", [](auto& b) { Put32(b, 10, 20); }},
      {"bits cut short", [](auto& b) { b.resize(b.size() - 1); }},
      {"height beyond the bits", [](auto& b) { Put32(b, 22, 0x7FFFFFFF); }},
      {"negative width", [](auto& b) { Put32(b, 18, 0xFFFFFFFE); }},
      {"huge width", [](auto& b) { Put32(b, 18, 0x7FFFFFFF); }},
      {"odd bit count", [](auto& b) { b[28] = 7; }},
  };
  for (const SCase& c : cases) {
    std::vector<uint8_t> bytes = MakeBitmap();
    c.damage(bytes);
    EXPECT_FALSE(CheckBitmapFileBytes(bytes.data(), bytes.size())) << c.name;
    CReportImageData image;
    EXPECT_FALSE(image.LoadFile(Write("damaged.bmp", bytes))) << c.name;
    EXPECT_EQ(image.GetKind(), CReportImageData::kNone) << c.name;
    EXPECT_EQ(image.GetBitmapBits(), nullptr) << c.name;
    // A refused file must not leave an entry in use behind.
    EXPECT_EQ(NBitmapCache::GetUseCount(image.GetPath()), 0u) << c.name;
  }
  std::vector<uint8_t> topDown = MakeBitmap();
  // A negative height means the rows are stored top first; only its magnitude counts for the size,
  // so the 16 bytes are enough for -2.
  Put32(topDown, 22, static_cast<uint32_t>(-2));
  EXPECT_TRUE(CheckBitmapFileBytes(topDown.data(), topDown.size())) << "a top-down bitmap";
}

TEST_F(ReportImageTest, ItemsNamingOneBitmapShareItsCacheEntry) {
  const CStr path = Write("shared.bmp", MakeBitmap());
  auto first = std::make_unique<CReportImageData>();
  auto second = std::make_unique<CReportImageData>();
  ASSERT_TRUE(first->LoadFile(path));
  ASSERT_TRUE(second->LoadFile(path));
  // Equal pointers prove that both images read one copy of the bits, not two equal ones.
  EXPECT_EQ(first->GetBitmapBits(), second->GetBitmapBits());
  EXPECT_EQ(NBitmapCache::GetUseCount(path), 2u);
  first.reset();
  EXPECT_EQ(NBitmapCache::GetUseCount(path), 1u);
  second->LoadFile(Write("other.emf", {0}));
  EXPECT_EQ(NBitmapCache::GetUseCount(path), 0u) << "loading another file releases the entry";
}

}  // namespace
