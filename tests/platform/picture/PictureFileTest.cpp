#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "platform/picture/PainterDeviceContext.h"
#include "platform/picture/Picture.h"
#include "platform/win/RecordingDeviceContext.h"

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
  for (const char* name : {"missing.png", "text.png", "empty.png", ""})
    EXPECT_FALSE(picture::LoadPictureFile((tmp.Path() / name).string()).has_value()) << name;
}

TEST(PictureFileTest, APictureBlendsWithAConstantOpacity) {
  picture::Image red(4, 4, 0xFFFF0000u);
  auto dc = PainterDeviceContext::OverImage(8, 8, Rgb(255, 255, 255));
  dc->AlphaBlendPicture(Rect{0, 0, 4, 4}, red, 37);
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
