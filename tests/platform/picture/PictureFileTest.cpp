/*
 * Checks how pictures get from files or bytes to pixels, and how a picture is blended onto a
 * device context. The PNG and SVG cases write files into a temporary folder and load them by path,
 * while the metafile cases build the bytes in memory, so that one word can be changed or the end
 * cut off for each kind of damage. A loaded picture is judged by its size and by single pixels
 * read as 0xAARRGGBB, with alpha 0 meaning that nothing was drawn there.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "platform/picture/EmfPicture.h"
#include "platform/picture/PainterDeviceContext.h"
#include "platform/picture/Picture.h"
#include "platform/win/paint/RecordingDeviceContext.h"

namespace platform::win {
namespace {

namespace fs = std::filesystem;

TEST(PictureFileTest, PngAndSvgFilesLoadAndOtherFilesDoNot) {
  testsupport::TempFolder tmp{"picfile-"};
  const fs::path png = tmp.Path() / "Bkgnd.png";
  auto dc = PainterDeviceContext::OverImage(12, 7, Rgb(0, 0, 255));
  ASSERT_TRUE(dc->SavePng(png.string()));
  const auto fromPng = picture::LoadPictureFile(png.string());
  ASSERT_TRUE(fromPng.has_value());
  EXPECT_EQ(fromPng->Width(), 12);
  EXPECT_EQ(fromPng->Height(), 7);
  EXPECT_EQ(fromPng->Pixels().Pixel(3, 3), 0xFF0000FFu);

  // An SVG takes its own size; its transparent parts stay transparent.
  const fs::path svg = tmp.Path() / "icon.svg";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded below. A named stream could still hold the text in its buffer.
  std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20">)"
                     << R"(<rect x="0" y="0" width="10" height="20" fill="#ff0000"/></svg>)";
  const auto fromSvg = picture::LoadPictureFile(svg.string());
  ASSERT_TRUE(fromSvg.has_value()) << "the desktop's SVG image reader (libqt6svg6) is missing";
  EXPECT_EQ(fromSvg->Width(), 30);
  EXPECT_EQ(fromSvg->Height(), 20);
  EXPECT_EQ(fromSvg->Pixels().Pixel(5, 10), 0xFFFF0000u);
  EXPECT_EQ(fromSvg->Pixels().Pixel(25, 10) >> 24, 0u);

  std::ofstream(tmp.Path() / "text.png") << "not a picture";
  std::ofstream(tmp.Path() / "empty.png");
  // The empty name joins to the folder's own path, so a directory must be refused like a missing,
  // malformed or empty file.
  for (const char* name : {"missing.png", "text.png", "empty.png", ""})
    EXPECT_FALSE(picture::LoadPictureFile((tmp.Path() / name).string()).has_value()) << name;
}

// A small enhanced metafile: a header framing 100 x 50 pixels, a red brush selected, a rectangle, the end.
std::vector<std::uint8_t> SmallMetafile() {
  // Each record starts with its type and its length in bytes. The header takes 22 words, or 88
  // bytes, and its frame is in hundredths of a millimetre: 26.46 mm on a device of 1024 pixels
  // over 270 mm is about 100 pixels, and 13.23 mm at 768 over 203 is about 50. The header also
  // counts 5 records, so adding or removing one means changing that word.
  std::vector<std::uint32_t> words = {
      1,  88, 0,  0,    99,  49,  0,   0,  2646, 1323, 0x464D4520, 0x10000,    0, 5, 2,
      0,  0,  0,  1024, 768, 270, 203, 39, 24,   1,    0,          0x000000FF, 0,  // a solid red brush, handle 1
      37, 12, 1,                                                                   // selected
      43, 24, 10, 10,   90,  40,                                                   // a rectangle
      14, 20, 0,  16,   20,                                                        // end of file
  };
  // Word 12 holds the length of the whole file, here 42 words * 4 = 168 bytes, so it is filled in
  // once the list is complete.
  words[12] = static_cast<std::uint32_t>(words.size() * 4);
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t w : words)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(w >> shift));
  return bytes;
}

TEST(PictureFileTest, MetafilesPlayAtTheirFrameAndDamagedOnesAreRefused) {
  const std::vector<std::uint8_t> emf = SmallMetafile();
  const auto picture = picture::LoadPicture(emf.data(), emf.size());
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->Width(), 100);
  EXPECT_EQ(picture->Height(), 50);
  EXPECT_EQ(picture->HimetricWidth(), 2646);
  EXPECT_EQ(picture->HimetricHeight(), 1323);
  EXPECT_EQ(picture->Pixels().Pixel(50, 25), 0xFFFF0000u);
  EXPECT_EQ(picture->Pixels().Pixel(3, 3) >> 24, 0u) << "outside the rectangle nothing is drawn";

  struct SCase {
    const char* what;
    std::size_t offset;  // the word to change, or the size to cut to
    std::uint32_t value;
    bool cut;
  };
  // Byte 22 * 4 + 4 = 92 is the length of the brush record, the first after the header, and 24
  // when sound. Byte 8 * 4 = 32 is the frame's right edge, where 0 leaves no width. Cutting 20
  // bytes removes exactly the last record, and cutting 6 ends inside it.
  const SCase cases[] = {
      {"no end-of-file record", emf.size() - 20, 0, true},
      {"cut inside a record", emf.size() - 6, 0, true},
      {"a record length not a multiple of 4", 22 * 4 + 4, 26, false},
      {"a record of no length", 22 * 4 + 4, 0, false},
      {"a record past the end", 22 * 4 + 4, 0x7FFFFFF0, false},
      {"an empty frame", 8 * 4, 0, false},
      {"a frame of 20 metres", 8 * 4, 2000000, false},
      {"a header too short", 4, 40, false},
      {"a description past the header", 15 * 4, 200, false},
  };
  for (const SCase& c : cases) {
    std::vector<std::uint8_t> bad = emf;
    if (c.cut) {
      bad.resize(c.offset);
    } else {
      for (int i = 0; i < 4; ++i) bad[c.offset + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
    }
    // Reading the frame must refuse damage in later records too, so looking at the header alone is
    // not enough.
    EXPECT_FALSE(picture::ReadEmfFrame(bad.data(), bad.size()).has_value()) << c.what;
    EXPECT_FALSE(picture::LoadPicture(bad.data(), bad.size()).has_value()) << c.what;
  }

  // A frame beyond the largest drawn size is drawn at that size.
  std::vector<std::uint8_t> large = emf;
  // This is 9 metres, below the 20 refused above. At 1024 pixels over 270 mm it would be about
  // 34133 pixels, so the pixel width is capped while the himetric width stays as given.
  const std::uint32_t wide = 900000;
  for (int i = 0; i < 4; ++i) large[8 * 4 + i] = static_cast<std::uint8_t>(wide >> (8 * i));
  const auto frame = picture::ReadEmfFrame(large.data(), large.size());
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(frame->pixelWidth, picture::kMaxEmfPixels);
  EXPECT_EQ(frame->himetricWidth, 900000);
}

TEST(PictureFileTest, APictureBlendsWithAConstantOpacity) {
  picture::Image red(4, 4, 0xFFFF0000u);
  auto dc = PainterDeviceContext::OverImage(8, 8, Rgb(255, 255, 255));
  dc->AlphaBlendPicture(Rect{0, 0, 4, 4}, red, 37);
  // Opacity runs to 255: red at 37 over white leaves green and blue at 255 - 37 = 218, with 1
  // allowed for rounding.
  const picture::Argb p = dc->Bits().Pixel(1, 1);
  EXPECT_EQ((p >> 16) & 0xFF, 255u);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 255 - 37, 1);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 255 - 37, 1);
  EXPECT_EQ(dc->Bits().Pixel(6, 6), 0xFFFFFFFFu);

  RecordingDeviceContext rec;
  rec.AlphaBlendPicture(Rect{2, 3, 6, 7}, red, 37);
  rec.StretchPicture(Rect{0, 0, 1, 1}, red);
  ASSERT_EQ(rec.Calls().size(), 2u);
  EXPECT_EQ(rec.Calls()[0].op, RecordingDeviceContext::Op::Picture);
  EXPECT_EQ(rec.Calls()[0].rect, (Rect{2, 3, 6, 7}));
  EXPECT_EQ(rec.Calls()[0].alpha, 37);
  EXPECT_EQ(rec.Calls()[1].alpha, 255);
}

}  // namespace
}  // namespace platform::win
