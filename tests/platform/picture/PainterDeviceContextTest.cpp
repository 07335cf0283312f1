/*
 * Draws through device contexts onto images, PDF files and a printer with file output, and checks
 * the result pixel by pixel or with the poppler command line tools. The image tests pin down GDI's
 * edge, pen, brush, clip and raster rules, and draw on a fresh canvas for each case. The document
 * tests follow the order StartDoc, StartPage, drawing, EndPage, EndDoc, then turn pages back into
 * pixels or text. Where drawing has a faster path, such as marker copies or repeated texts, its
 * result is compared with plain drawing.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <QImage>
#include <QPainter>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "platform/picture/ImageDeviceContext.h"
#include "platform/picture/PainterDeviceContext.h"

namespace platform::win {
namespace {

constexpr picture::Argb kWhite = 0xFFFFFFFF;
constexpr picture::Argb kBlack = 0xFF000000;
constexpr picture::Argb kRed = 0xFFFF0000;

// Counts anything but pure white, so the faint edges of smoothed glyphs are ink too.
bool Inked(picture::Argb p) { return p != kWhite; }

std::unique_ptr<PainterDeviceContext> WhiteImage(int width = 40, int height = 40) {
  return PainterDeviceContext::OverImage(width, height, Rgb(255, 255, 255));
}

// One drawing on a white 40 x 40 image and the pixels it must (and must not) set.
struct PixelCase {
  // Shown with the pixel's position when a check fails.
  const char* rule;
  std::function<void(DeviceContext&)> draw;
  std::vector<std::pair<Point, picture::Argb>> expected;
};

TEST(PainterDeviceContextTest, ImagePixelsKeepGdiRules) {
  // Two closed squares in one point list, both running the same way round. Under the winding rule
  // the inner one would be filled as well; under the even-odd rule it is a hole. The strokes that
  // join the two squares run there and back and enclose nothing.
  const Point outerAndHole[] = {{0, 0},   {30, 0},  {30, 30}, {0, 30},  {0, 0},
                                {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};
  const PixelCase cases[] = {
      {"rectangle edges: right and bottom excluded",
       [](DeviceContext& dc) {
         // Without a brush the inside stays white, so (8, 8) shows the canvas and the black comes
         // from the default pen. With right at 15 and bottom at 12, the last frame pixel is (14,
         // 11).
         dc.SelectBrush(NullBrush());
         dc.Rectangle({5, 5, 15, 12});
       },
       {{{5, 5}, kBlack},
        {{14, 11}, kBlack},
        {{14, 5}, kBlack},
        {{15, 5}, kWhite},
        {{5, 12}, kWhite},
        {{8, 8}, kWhite}}},
      {"rectangle brush fills inside the frame",
       [](DeviceContext& dc) {
         dc.SelectPen(MakePen(PS_SOLID, 1, Rgb(0, 0, 0)));
         dc.SelectBrush(SolidBrush(Rgb(255, 0, 0)));
         // The frame takes column 14, so the red ends at column 13.
         dc.Rectangle({5, 5, 15, 12});
       },
       {{{8, 8}, kRed}, {{13, 10}, kRed}, {{14, 10}, kBlack}, {{15, 10}, kWhite}}},
      {"LineTo leaves out its end pixel",
       [](DeviceContext& dc) {
         dc.MoveTo({2, 2});
         dc.LineTo({12, 2});
         dc.MoveTo({3, 6});
         dc.LineTo({3, 16});
       },
       {{{2, 2}, kBlack}, {{11, 2}, kBlack}, {{12, 2}, kWhite}, {{3, 15}, kBlack}, {{3, 16}, kWhite}}},
      {"dash on a 1-pixel pen: 18 on, 6 off",
       [](DeviceContext& dc) {
         dc.SetBkMode(TRANSPARENT);
         // Pixels 0 to 17 are black, 18 to 23 are a gap, and 24 starts the next dash.
         dc.SelectPen(MakePen(PS_DASH, 1, Rgb(0, 0, 0)));
         dc.MoveTo({0, 5});
         dc.LineTo({39, 5});
       },
       {{{0, 5}, kBlack}, {{17, 5}, kBlack}, {{18, 5}, kWhite}, {{23, 5}, kWhite}, {{24, 5}, kBlack}}},
      {"a wider dashed pen draws solid",
       [](DeviceContext& dc) {
         dc.SetBkMode(TRANSPARENT);
         // Width 3 covers rows 4 to 6. Pixel 18, a gap with the 1-pixel pen above, is black here.
         dc.SelectPen(MakePen(PS_DASH, 3, Rgb(0, 0, 0)));
         dc.MoveTo({0, 5});
         dc.LineTo({39, 5});
       },
       {{{18, 5}, kBlack}, {{20, 4}, kBlack}, {{20, 6}, kBlack}, {{30, 5}, kBlack}}},
      {"opaque background fills the gaps of dots",
       [](DeviceContext& dc) {
         // Dots are 3 on and 3 off: pixels 0 to 2 are black, 3 to 5 take the background colour,
         // and 6 is black again. The background fills the line's own gaps and does not reach row
         // 6.
         dc.SetBkMode(OPAQUE);
         dc.SetBkColor(Rgb(255, 0, 0));
         dc.SelectPen(MakePen(PS_DOT, 1, Rgb(0, 0, 0)));
         dc.MoveTo({0, 5});
         dc.LineTo({39, 5});
       },
       {{{0, 5}, kBlack}, {{2, 5}, kBlack}, {{3, 5}, kRed}, {{5, 5}, kRed}, {{6, 5}, kBlack}, {{0, 6}, kWhite}}},
      {"null pen draws nothing",
       [](DeviceContext& dc) {
         dc.SelectPen(NullPen());
         dc.MoveTo({0, 5});
         dc.LineTo({39, 5});
       },
       {{{0, 5}, kWhite}, {{20, 5}, kWhite}}},
      {"ellipse within its rectangle, right and bottom excluded",
       [](DeviceContext& dc) {
         dc.SelectBrush(SolidBrush(Rgb(0, 0, 0)));
         // The outermost pixels are columns 4 and 19 and rows 4 and 13. The corners of the box
         // stay white, which tells the ellipse from a filled rectangle.
         dc.Ellipse({4, 4, 20, 14});
       },
       {{{4, 9}, kBlack},
        {{19, 9}, kBlack},
        {{20, 9}, kWhite},
        {{3, 9}, kWhite},
        {{12, 4}, kBlack},
        {{12, 13}, kBlack},
        {{12, 14}, kWhite},
        {{12, 3}, kWhite},
        {{4, 4}, kWhite},
        {{19, 13}, kWhite}}},
      {"even-odd polygon leaves the inner ring a hole",
       [&outerAndHole](DeviceContext& dc) {
         // Without a pen the fill alone decides the edge: (29, 29) is covered and (30, 30) is not.
         dc.SelectPen(NullPen());
         dc.SelectBrush(SolidBrush(Rgb(0, 0, 0)));
         dc.Polygon(outerAndHole);
       },
       {{{5, 5}, kBlack}, {{25, 25}, kBlack}, {{15, 15}, kWhite}, {{29, 29}, kBlack}, {{30, 30}, kWhite}}},
      {"clip kept across SaveDC and RestoreDC",
       [](DeviceContext& dc) {
         dc.IntersectClipRect({10, 10, 20, 20});
         const int outer = dc.SaveDC();
         // Takes the clip away before the second save. Undoing just that inner save would leave no
         // clip and blacken (9, 15), while keeping the 0..12 clip would leave (15, 15) white.
         dc.SelectClipRect(std::nullopt);
         dc.SaveDC();
         dc.IntersectClipRect({0, 0, 12, 12});
         dc.RestoreDC(outer);  // back to 10..20, dropping the inner save too
         dc.FillRect({0, 0, 40, 40}, Rgb(0, 0, 0));
       },
       {{{10, 10}, kBlack}, {{19, 19}, kBlack}, {{15, 15}, kBlack}, {{9, 15}, kWhite}, {{20, 15}, kWhite}}},
  };
  for (const PixelCase& c : cases) {
    // A new canvas per case keeps pens, modes and clips of one drawing from reaching the next.
    auto dc = WhiteImage();
    c.draw(*dc);
    const picture::Image bits = dc->Bits();
    for (const auto& [p, color] : c.expected)
      EXPECT_EQ(bits.Pixel(p.x, p.y), color) << c.rule << " at (" << p.x << ", " << p.y << ")";
  }
}

// Canvases of a few pixels and of several MiB (whose pixels lie in a block of their own) take their fill
// and a drawing to the last row and column, and a copy of the pixels stays good after the canvas goes.
TEST(PainterDeviceContextTest, CanvasesOfEverySizeHoldTheirPixels) {
  // At 4 bytes a pixel these take 6,400 bytes, exactly 3 MiB, and 8,406,000 bytes, which is just
  // over 8 MiB.
  const Size sizes[] = {{40, 40}, {1024, 768}, {1500, 1401}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(size.cx);
    picture::Image copy;
    {
      auto dc = PainterDeviceContext::OverImage(size.cx, size.cy, Rgb(255, 0, 0));
      dc->SelectPen(MakePen(PS_NULL, 0, Rgb(0, 0, 0)));
      dc->SelectBrush(SolidBrush(Rgb(0, 0, 0)));
      // Reaches one past the canvas on the right and at the bottom. As those edges are excluded, a
      // rectangle ending at the size itself could miss the last row and column.
      dc->Rectangle({size.cx - 10, size.cy - 10, size.cx + 1, size.cy + 1});
      EXPECT_EQ(kRed, dc->BitsPixel(0, 0));
      EXPECT_EQ(kRed, dc->BitsPixel(size.cx - 11, size.cy - 1));
      EXPECT_EQ(kBlack, dc->BitsPixel(size.cx - 1, size.cy - 1));
      // Taken just before the canvas is destroyed; the checks below read it afterwards.
      copy = dc->Bits();
    }
    ASSERT_EQ(size.cx, copy.Width());
    ASSERT_EQ(size.cy, copy.Height());
    EXPECT_EQ(kRed, copy.Pixels().front());
    EXPECT_EQ(kBlack, copy.Pixels().back());
  }
}

TEST(PainterDeviceContextTest, HatchesRepeatEveryEightDevicePixels) {
  // Goes through the hatch styles by number, relying on the HS_ values being consecutive.
  for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
      auto dc = WhiteImage();
      dc->SetBkMode(mode);
      dc->SetBkColor(Rgb(255, 0, 0));
      dc->SelectPen(NullPen());
      dc->SelectBrush(HatchBrush(hatch, Rgb(0, 0, 0)));
      dc->Rectangle({3, 3, 35, 35});
      const picture::Image bits = dc->Bits();
      int inked = 0, background = 0;
      // The window ends at 26, so the pixel compared 8 further on is at most 34, still inside the
      // rectangle filled from 3 to 34.
      for (int y = 3; y < 27; ++y)
        for (int x = 3; x < 27; ++x) {
          const picture::Argb p = bits.Pixel(x, y);
          ASSERT_EQ(p, bits.Pixel(x + 8, y)) << hatch << " at " << x << ", " << y;
          ASSERT_EQ(p, bits.Pixel(x, y + 8)) << hatch << " at " << x << ", " << y;
          inked += p == kBlack;
          // In transparent mode the gaps show the white canvas, in opaque mode the red background
          // colour.
          background += p == (mode == OPAQUE ? kRed : kWhite);
        }
      EXPECT_GT(inked, 0) << hatch;
      // The two counts must cover the whole window of 576 pixels: a blended colour between ink and
      // background would belong to neither.
      EXPECT_EQ(inked + background, 24 * 24) << hatch << " mode " << mode;
      EXPECT_EQ(bits.Pixel(35, 20), kWhite);
    }
  }
}

// The bounding box of the pixels that differ from white.
Rect InkBox(const picture::Image& bits) {
  // Starts inside out, so the first inked pixel sets all four sides. Right and bottom lie one past
  // the ink: a single pixel at (5, 7) gives {5, 7, 6, 8}. Without ink the box stays inside out.
  Rect box{bits.Width(), bits.Height(), 0, 0};
  for (int y = 0; y < bits.Height(); ++y)
    for (int x = 0; x < bits.Width(); ++x)
      if (Inked(bits.Pixel(x, y))) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

TEST(PainterDeviceContextTest, RotatedTextTurnsAboutItsReferencePoint) {
  FontDesc desc;
  desc.face = u"Arial";
  desc.pixelHeight = 16;
  const Point ref{30, 90};
  auto plain = WhiteImage(120, 120);
  plain->SetBkMode(TRANSPARENT);
  plain->SelectFont(CreateFont(desc));
  // The measured extent bounds the ink in both directions of the text; after the turn its width
  // limits the height and its height the width.
  const Size extent = plain->GetTextExtent(u"HHHH");
  plain->TextOut(ref, u"HHHH");
  const Rect flat = InkBox(plain->Bits());
  // Unrotated, top-left aligned: right of and below the reference point.
  EXPECT_GE(flat.left, ref.x);
  EXPECT_GE(flat.top, ref.y);
  EXPECT_LE(flat.right, ref.x + extent.cx + 1);
  // Four capitals are clearly wider than high, so swapped sides show up after the turn.
  EXPECT_GT(flat.Width(), flat.Height());

  desc.escapement = 900;  // a quarter turn counter-clockwise: the text runs upwards from the point
  auto turned = WhiteImage(120, 120);
  turned->SetBkMode(TRANSPARENT);
  turned->SelectFont(CreateFont(desc));
  turned->TextOut(ref, u"HHHH");
  const Rect up = InkBox(turned->Bits());
  EXPECT_GE(up.left, ref.x);
  EXPECT_LE(up.right, ref.x + extent.cy + 1);
  EXPECT_LE(up.bottom, ref.y + 1);
  EXPECT_GE(up.top, ref.y - extent.cx - 1);
  // The ink turns with the reference point as its centre (glyph rasterizing may differ by a pixel).
  EXPECT_NEAR(up.Height(), flat.Width(), 1);
  // Turning swaps the sides of the ink box.
  EXPECT_NEAR(up.Width(), flat.Height(), 1);
  // A quarter turn takes a point dx right of and dy below the reference to dy right of and dx
  // above it. The old gap at the top thus becomes the gap on the left, and the old gap on the left
  // the one at the bottom.
  EXPECT_NEAR(up.left - ref.x, flat.top - ref.y, 1);
  EXPECT_NEAR(ref.y - up.bottom, flat.left - ref.x, 1);
}

TEST(PainterDeviceContextTest, TextAlignmentAndOpaqueBackgroundUseTheMeasuredBox) {
  auto dc = WhiteImage(120, 60);
  FontDesc desc;
  desc.pixelHeight = 14;
  dc->SelectFont(CreateFont(desc));
  dc->SetBkMode(OPAQUE);
  dc->SetBkColor(Rgb(255, 0, 0));
  // The reference point becomes the bottom right corner of the text's box. For an extent of 30 x
  // 16, say, the box would cover columns 70 to 99 and rows 34 to 49.
  dc->SetTextAlign(TA_RIGHT | TA_BOTTOM);
  const Size extent = dc->GetTextExtent(u"Wide");
  dc->TextOut({100, 50}, u"Wide");
  const picture::Image bits = dc->Bits();
  // The opaque box is exactly the text's extent, ending at the reference point.
  EXPECT_EQ(bits.Pixel(100 - extent.cx, 50 - extent.cy), kRed);
  EXPECT_EQ(bits.Pixel(99, 49), kRed);
  EXPECT_EQ(bits.Pixel(100, 49), kWhite);
  EXPECT_EQ(bits.Pixel(99, 50), kWhite);
  EXPECT_EQ(bits.Pixel(100 - extent.cx - 1, 49), kWhite);
}

TEST(PainterDeviceContextTest, TextMeasuredAtSixHundredDpiScalesAsAtNinetySix) {
  auto screen = WhiteImage();
  // The last argument is the resolution. The canvas is tiny because this context serves for
  // measuring alone.
  auto printer = PainterDeviceContext::OverImage(10, 10, Rgb(255, 255, 255), 600);
  EXPECT_EQ(screen->GetDpiY(), 96);
  EXPECT_EQ(printer->GetDpiX(), 600);
  EXPECT_EQ(printer->GetDpiY(), 600);
  FontDesc desc;
  desc.face = u"Times New Roman";
  desc.pixelHeight = 12;  // 13 hundredths of an inch at 96 dpi
  screen->SelectFont(CreateFont(desc));
  desc.pixelHeight = 78;  // and at 600 dpi
  printer->SelectFont(CreateFont(desc));
  const std::u16string text = u"Surface area 1234.5678 m\u00B2/g";
  const Size small = screen->GetTextExtent(text), large = printer->GetTextExtent(text);
  // 6.5 is the ratio of the two pixel heights, not the 6.25 of the resolutions: 12 pixels at 96
  // dpi are 0.125 inch and 78 at 600 dpi are 0.13. The tolerances below leave room for rounding at
  // the small size.
  const double scale = 78.0 / 12.0;
  EXPECT_NEAR(large.cx, small.cx * scale, small.cx * scale * 0.03);
  EXPECT_NEAR(large.cy, small.cy * scale, small.cy * scale * 0.05);
  // A printer of the same resolution measures alike.
  PrinterTarget target;
  // No document is started on this target; the context is just measured with.
  target.outputFile = (std::filesystem::temp_directory_path() / "unused-measure.pdf").string();
  auto real = PainterDeviceContext::OverPrinter(target);
  real->SelectFont(printer->CurrentFont());
  EXPECT_EQ(real->GetDpiY(), 600);
  EXPECT_EQ(real->GetTextExtent(text), large);
  const TextMetrics m = printer->GetTextMetrics();
  EXPECT_EQ(m.height, large.cy);
  EXPECT_EQ(m.ascent + m.descent, m.height);
  // 78 * 3 / 4 is 58 in whole numbers, so most of the height must lie above the baseline.
  EXPECT_GT(m.ascent, 78 * 3 / 4);
}

TEST(PainterDeviceContextTest, PicturesStretchAndBlitsCopyPixels) {
  picture::Image source(2, 1);
  source.SetPixel(0, 0, kRed);
  source.SetPixel(1, 0, kBlack);
  auto dc = WhiteImage();
  // Two pixels are stretched over 20 x 10, so each source pixel becomes a 10 x 10 block. The
  // border between columns 19 and 20 must be sharp, without blended colours.
  dc->StretchPicture({10, 10, 30, 20}, source);
  picture::Image bits = dc->Bits();
  EXPECT_EQ(bits.Pixel(10, 10), kRed);
  EXPECT_EQ(bits.Pixel(19, 19), kRed);
  EXPECT_EQ(bits.Pixel(20, 10), kBlack);
  EXPECT_EQ(bits.Pixel(29, 19), kBlack);
  EXPECT_EQ(bits.Pixel(30, 15), kWhite);
  EXPECT_EQ(bits.Pixel(15, 20), kWhite);

  auto copy = WhiteImage();
  // The block starts at (18, 18) of the source, across the picture's lower right part. Target (2,
  // 0) is source (20, 18), in the black half, and target (2, 2) is source (20, 20), below the
  // picture.
  copy->BitBlt({0, 0, 5, 5}, *dc, {18, 18});
  bits = copy->Bits();
  EXPECT_EQ(bits.Pixel(0, 0), kRed);
  EXPECT_EQ(bits.Pixel(2, 0), kBlack);
  EXPECT_EQ(bits.Pixel(2, 2), kWhite);
  EXPECT_EQ(bits.Pixel(5, 0), kWhite);

  // The same copy into a memory context, which must read a painter context as its source just as
  // well.
  ImageDeviceContext memory(5, 5, Rgb(255, 255, 255));
  memory.BitBlt({0, 0, 5, 5}, *dc, {18, 18});
  EXPECT_EQ(memory.Bits().Pixel(0, 0), kRed);
  EXPECT_EQ(memory.Bits().Pixel(2, 0), kBlack);
  EXPECT_EQ(memory.Bits().Pixel(2, 2), kWhite);
}

// A canvas at pixel ratio 2 reaches a painter of the same ratio pixel for pixel, within the painter's clip;
// single pixels read as the whole copy shows them.
TEST(PainterDeviceContextTest, ACanvasDrawsOntoAPainterAsItsBits) {
  auto dc = PainterDeviceContext::OverScaledImage(6, 4, 2.0, Rgb(255, 255, 255));
  // At ratio 2 the square from 1 to 3 covers device pixels 2 to 5 in both directions.
  dc->FillRect({1, 1, 3, 3}, Rgb(255, 0, 0));
  const picture::Image bits = dc->Bits();
  ASSERT_EQ(bits.Width(), 12);
  ASSERT_EQ(bits.Pixel(2, 2), kRed);
  QImage screen(12, 8, QImage::Format_ARGB32);
  // Zero marks the pixels that the painter did not touch, as no colour of the canvas is fully
  // transparent.
  screen.fill(0);
  screen.setDevicePixelRatio(2.0);
  {
    // The block ends the painter before the screen's pixels are read.
    QPainter painter(&screen);
    painter.setClipRect(QRect(0, 0, 2, 4));  // the left third, in device-independent pixels
    dc->DrawOnto(painter);
  }
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 12; ++x) {
      EXPECT_EQ(dc->BitsPixel(x, y), bits.Pixel(x, y)) << x << "," << y;
      // The clip of 2 units is 4 device pixels wide; from column 4 on the screen keeps its zeros.
      EXPECT_EQ(static_cast<picture::Argb>(screen.pixel(x, y)), x < 4 ? bits.Pixel(x, y) : 0u) << x << "," << y;
    }
  }
  // Positions outside the canvas read as 0 instead of failing.
  EXPECT_EQ(dc->BitsPixel(12, 0), 0u);
  EXPECT_EQ(dc->BitsPixel(-1, 0), 0u);
}

// A two-pixel monochrome strip (black, white) combined onto a destination by each raster operation, on a
// painter image and on a memory context: black takes the text colour, white the background colour first.
TEST(PainterDeviceContextTest, RasterOperationsCombineAnExpandedMonochromeSource) {
  ImageDeviceContext strip(2, 1, Rgb(255, 255, 255));
  strip.Bits().SetPixel(0, 0, kBlack);
  strip.SetMonochrome(true);
  struct Case {
    unsigned rop;
    ColorRef text, back, under;  // colours of the destination context and its pixels before
    ColorRef black, white;       // what the strip's two pixels leave
  };
  // SRCINVERT is an exclusive or: text 0x00C000 on 0xFFFFFF leaves 0xFF3FFF. SRCERASE keeps the
  // source bits where the destination has none: a background of 0xFFFFFF over 0x0000FF leaves
  // 0xFFFF00. The rows use different text and background colours, so a source that was not
  // expanded first gives other results.
  const Case cases[] = {
      {SRCCOPY, 0x00C000, 0xFFFFFF, 0x123456, 0x00C000, 0xFFFFFF},
      {SRCINVERT, 0x00C000, 0x000000, 0x00C000, 0x000000, 0x00C000},
      {SRCINVERT, 0x00C000, 0x000000, 0xFFFFFF, 0xFF3FFF, 0xFFFFFF},
      {SRCERASE, 0x000000, 0xFFFFFF, 0x0000FF, 0x000000, 0xFFFF00},
      {SRCERASE, 0x0000FF, 0xFFFFFF, 0x000000, 0x0000FF, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    auto painter = PainterDeviceContext::OverImage(4, 2, c.under);
    ImageDeviceContext memory(4, 2, c.under);
    // Both contexts are cast to the base class because the list needs a single type.
    for (DeviceContext* dc : {static_cast<DeviceContext*>(painter.get()), static_cast<DeviceContext*>(&memory)}) {
      dc->SetTextColor(c.text);
      dc->SetBkColor(c.back);
      // The block is 2 x 1 pixels at (1, 1) of a 4 x 2 canvas, which leaves (0, 0) as a pixel that
      // must not change.
      dc->BitBltRop({1, 1, 3, 2}, strip, {0, 0}, c.rop);
      EXPECT_EQ(dc->GetPixel({1, 1}), c.black) << std::hex << c.rop;
      EXPECT_EQ(dc->GetPixel({2, 1}), c.white) << std::hex << c.rop;
      EXPECT_EQ(dc->GetPixel({0, 0}), c.under) << "outside the block";
    }
  }
  ImageDeviceContext small(2, 2, Rgb(0, 0, 0));
  // No value, rather than some colour, for a point outside the canvas or for a context that holds
  // no pixels.
  EXPECT_EQ(small.GetPixel({5, 5}), std::nullopt);
  RecordingDeviceContext none;
  EXPECT_EQ(none.GetPixel({0, 0}), std::nullopt);
}

// Gives each test its own folder and shares the drawing and checking of whole documents. A failed
// ASSERT in these helpers leaves the helper alone, and the calling test goes on.
class PainterPdfTest : public ::testing::Test {
 protected:
  testsupport::TempFolder folder{"pdfdc"};

  std::string PathOf(const char* name) const { return (folder.Path() / name).string(); }

  // Draws one page per text, each text near the top left of its page.
  static void DrawPages(DeviceContext& dc, const std::vector<std::u16string>& texts) {
    ASSERT_TRUE(dc.StartDoc(u"Report")) << std::string(dc.LastError().begin(), dc.LastError().end());
    for (const auto& text : texts) {
      ASSERT_TRUE(dc.StartPage());
      FontDesc desc;
      desc.face = u"Arial";
      // 13 hundredths of an inch: 12 pixels at 96 dpi and 78 at 600. Sizes and places follow from
      // the resolution, so the same pages suit both the PDF writer and the printer.
      desc.pixelHeight = dc.GetDpiY() * 13 / 100;
      dc.SelectFont(CreateFont(desc));
      dc.TextOut({dc.GetDpiX(), dc.GetDpiY()}, text);
      dc.SelectPen(MakePen(PS_DASH, 1, Rgb(0, 0, 255)));
      dc.SelectBrush(HatchBrush(HS_CROSS, Rgb(0, 128, 0)));
      dc.Rectangle({dc.GetDpiX(), 2 * dc.GetDpiY(), 3 * dc.GetDpiX(), 3 * dc.GetDpiY()});
      ASSERT_TRUE(dc.EndPage());
    }
    ASSERT_TRUE(dc.EndDoc()) << std::string(dc.LastError().begin(), dc.LastError().end());
  }

  static void ExpectA4Pages(const std::string& path, int pages, const std::vector<std::string>& texts) {
    const std::string info = testsupport::RunProgram({"pdfinfo", path}).output;
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    // Skips the 6 characters of "Pages:"; stoi passes over the blanks before the number.
    EXPECT_EQ(std::stoi(info.substr(at + 6)), pages) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const std::string fonts = testsupport::RunProgram({"pdffonts", path}).output;
    EXPECT_NE(fonts.find("DejaVu"), std::string::npos) << fonts;
    // Every font line (after the dashes under the heading) says "yes" in the embedded column.
    std::istringstream table(fonts);
    std::size_t lines = 0, embedded = 0;
    bool body = false;
    for (std::string line; std::getline(table, line);) {
      if (body && !line.empty()) {
        ++lines;
        embedded += line.find(" yes ") != std::string::npos;
      }
      // Set after the line has been examined, so the row of dashes itself is not counted as a
      // font.
      body = body || line.starts_with("-----");
    }
    // Without this an empty table would pass, as 0 embedded fonts equal 0 lines.
    EXPECT_GT(lines, 0u) << fonts;
    EXPECT_EQ(embedded, lines) << fonts;
    const std::string text = testsupport::RunProgram({"pdftotext", path, "-"}).output;
    for (const auto& t : texts) EXPECT_NE(text.find(t), std::string::npos) << t << " in " << text;
  }
};

TEST_F(PainterPdfTest, PdfWriterMakesA4PagesWithEmbeddedFontsAndTexts) {
  const std::string path = PathOf("report.pdf");
  auto dc = PainterDeviceContext::OverPdf({path, 96});
  EXPECT_EQ(dc->GetDpiX(), 96);
  EXPECT_FALSE(dc->IsRasterPrinter());
  // A4 at 96 dpi: 8.27 x 11.69 inches.
  EXPECT_NEAR(dc->GetDeviceSize().cx, 794, 2);
  EXPECT_NEAR(dc->GetDeviceSize().cy, 1123, 2);
  DrawPages(*dc, {u"First page", u"Second page", u"Third page"});
  ExpectA4Pages(path, 3, {"First page", "Second page", "Third page"});
  // The name with ".part" must be gone once the document is finished.
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

// The pixels of a page of the PDF at the resolution, grey (pdftoppm's PGM) or red, green and blue (PPM), row
// by row; empty when it cannot.
std::vector<unsigned char> PagePixels(const std::string& path, int page, int dpi, bool grey, int& width) {
  // The same number for first and last page picks a single page. Without an output name pdftoppm
  // writes the image to its standard output.
  std::vector<std::string> args{"pdftoppm",           "-r", std::to_string(dpi), "-f",
                                std::to_string(page), "-l", std::to_string(page)};
  if (grey) args.push_back("-gray");
  args.push_back(path);
  std::istringstream in(testsupport::RunProgram(args).output);
  std::string magic;
  int height = 0, maximum = 0;
  // The header is the magic, width, height and largest value. 255 is required because the size
  // below counts one byte per channel.
  if (!(in >> magic >> width >> height >> maximum) || magic != (grey ? "P5" : "P6") || maximum != 255) return {};
  // Exactly one separator byte stands before the pixels. Skipping blanks in general could swallow
  // pixels whose values happen to be blanks.
  in.get();
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * (grey ? 1 : 3));
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  // A short read sets the stream's fail state, so a truncated image comes back empty instead of
  // padded with zeros.
  return in ? pixels : std::vector<unsigned char>{};
}

TEST_F(PainterPdfTest, TextOnAPageTakesTheTextColourWhateverPenCameBefore) {
  const std::string path = PathOf("colours.pdf");
  auto dc = PainterDeviceContext::OverPdf({path, 96});
  ASSERT_TRUE(dc->StartDoc(u"Colours"));
  ASSERT_TRUE(dc->StartPage());
  FontDesc desc;
  desc.face = u"Arial";
  desc.pixelHeight = 30;
  dc->SelectFont(CreateFont(desc));
  const ColorRef red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
  dc->SelectPen(MakePen(PS_SOLID, 1, red));
  dc->MoveTo({10, 20});
  dc->LineTo({200, 20});
  dc->SetTextColor(red);
  dc->TextOut({10, 40}, u"WWWW");  // after a pen of its colour
  dc->SetTextColor(blue);
  // The pen is still red while the text colour is blue; the glyphs must not follow the pen.
  dc->TextOut({10, 90}, u"WWWW");  // after the same red pen
  dc->MoveTo({10, 150});
  // The pen was not selected again, so its red has to return after the blue text.
  dc->LineTo({200, 150});  // the red pen again
  ASSERT_TRUE(dc->EndPage());
  ASSERT_TRUE(dc->EndDoc());
  int width = 0;
  const std::vector<unsigned char> rgb = PagePixels(path, 1, 96, false, width);
  ASSERT_FALSE(rgb.empty());
  // Reddish and bluish pixels in rows top to bottom (at 96 dpi a device pixel is a page pixel).
  const auto count = [&](int top, int bottom, int& reds, int& blues) {
    reds = blues = 0;
    for (int row = top; row < bottom; ++row)
      for (int col = 0; col < width; ++col) {
        const unsigned char* p = &rgb[(static_cast<size_t>(row) * static_cast<size_t>(width) + col) * 3];
        // The margin of 80 passes over grey and faint edge pixels, which have no clear colour.
        reds += p[0] > p[1] + 80 && p[0] > p[2] + 80;
        blues += p[2] > p[0] + 80 && p[2] > p[1] + 80;
      }
  };
  int reds = 0, blues = 0;
  // The bands are chosen around one item each: the text at 40, the text at 90 and the line at 150.
  count(35, 80, reds, blues);
  EXPECT_GT(reds, 50);
  EXPECT_EQ(blues, 0);
  count(85, 130, reds, blues);
  EXPECT_EQ(reds, 0);
  EXPECT_GT(blues, 50);
  count(145, 155, reds, blues);
  EXPECT_GT(reds, 100);
  EXPECT_EQ(blues, 0);
}

TEST_F(PainterPdfTest, MarkerCopiesOnAPageLookAsDrawnOneByOne) {
  // Each shape at overlapping and lone places, filled in the pen's colour and hollow: the copies as the
  // page writes them (page 1) against each copy drawn alone (page 2). A parallelogram and a cross of two
  // widths are no rectangles or cross of one width.
  struct Shape {
    const char* name;
    std::vector<Point> points;  // none: the circle of ellipseBox
  };
  // As right and bottom are excluded, 5 makes the circle cover -4 to 4, evenly around its place.
  const Rect ellipseBox{-4, -4, 5, 5};
  const Shape shapes[] = {
      {"square", {{-4, -4}, {-4, 4}, {4, 4}, {4, -4}}},
      {"diamond", {{0, 4}, {4, 0}, {0, -4}, {-4, 0}}},
      {"plus",
       {{-5, 2}, {-2, 2}, {-2, 5}, {2, 5}, {2, 2}, {5, 2}, {5, -2}, {2, -2}, {2, -5}, {-2, -5}, {-2, -2}, {-5, -2}}},
      {"cross",
       {{-3, 0}, {-6, 3}, {-3, 6}, {0, 3}, {3, 6}, {6, 3}, {3, 0}, {6, -3}, {3, -6}, {0, -3}, {-3, -6}, {-6, -3}}},
      {"bowtie", {{-4, 4}, {4, 4}, {-4, -4}, {4, -4}}},
      {"triangle", {{-4, 0}, {4, -4}, {4, 4}}},
      {"parallelogram", {{-4, -4}, {-2, 4}, {4, 4}, {2, -4}}},
      {"cross of two widths",
       {{-5, 2}, {-1, 2}, {-1, 5}, {1, 5}, {1, 2}, {5, 2}, {5, -2}, {1, -2}, {1, -5}, {-1, -5}, {-1, -2}, {-5, -2}}},
      {"circle", {}},
  };
  std::vector<Point> offsets;
  // The places are 3 pixels apart while the shapes are 8 to 12 wide, so neighbours cover each
  // other. The small changes in height keep them off a single line.
  for (int i = 0; i < 12; ++i) offsets.push_back({30 + i * 3, 30 + (i * i) % 5});  // neighbours overlap
  offsets.push_back({120, 20});
  offsets.push_back({-200, -200});  // off the page
  const std::string path = PathOf("markers.pdf");
  auto dc = PainterDeviceContext::OverPdf({path, 96});
  ASSERT_TRUE(dc->StartDoc(u"Markers"));
  // Page 1 takes the copying calls, page 2 the plain ones, with the same shapes, colours and
  // places.
  for (const bool oneByOne : {false, true}) {
    ASSERT_TRUE(dc->StartPage());
    for (size_t s = 0; s < std::size(shapes); ++s)
      for (const bool filled : {true, false}) {
        // Each shape has a band of 80 pixels, filled in the upper half and hollow 40 below. The
        // checks cut the page into the same bands.
        const Point shift{0, static_cast<int>(s) * 80 + (filled ? 0 : 40)};
        const ColorRef colour = Rgb(40 * static_cast<int>(s), 0, 200);
        dc->SelectPen(MakePen(PS_SOLID, 1, colour));
        dc->SelectBrush(filled ? SolidBrush(colour) : NullBrush());
        std::vector<Point> at;
        for (const Point& o : offsets) at.push_back({o.x + shift.x, o.y + shift.y});
        const std::vector<Point>& points = shapes[s].points;
        if (!oneByOne) {
          if (points.empty())
            dc->EllipseCopies(ellipseBox, at);
          else
            dc->PolygonCopies(points, at);
          continue;
        }
        for (const Point& o : at) {
          if (points.empty()) {
            // The box is moved by hand, as Ellipse takes absolute coordinates; the polygon's
            // points below are moved the same way.
            dc->Ellipse({ellipseBox.left + o.x, ellipseBox.top + o.y, ellipseBox.right + o.x, ellipseBox.bottom + o.y});
            continue;
          }
          std::vector<Point> copy;
          for (const Point& p : points) copy.push_back({p.x + o.x, p.y + o.y});
          dc->Polygon(copy);
        }
      }
    ASSERT_TRUE(dc->EndPage());
  }
  ASSERT_TRUE(dc->EndDoc());
  int width = 0, oneByOneWidth = 0;
  const std::vector<unsigned char> copies = PagePixels(path, 1, 300, true, width),
                                   alone = PagePixels(path, 2, 300, true, oneByOneWidth);
  ASSERT_FALSE(copies.empty());
  // One index is used for both pages below, so they must have the same size.
  ASSERT_EQ(copies.size(), alone.size());
  // Per band of one shape: the ink alike to a hundredth, and no pixel apart by more than an edge's shading.
  const size_t bandRows = 80 * 300 / 96;
  for (size_t s = 0; s < std::size(shapes); ++s) {
    long inkCopies = 0, inkAlone = 0;
    int worst = 0;
    for (size_t row = s * bandRows; row < (s + 1) * bandRows; ++row)
      for (size_t col = 0; col < static_cast<size_t>(width); ++col) {
        const size_t i = row * static_cast<size_t>(width) + col;
        // Ink is darkness, 255 less the grey value, so smoothed edges count in part.
        inkCopies += 255 - copies[i];
        inkAlone += 255 - alone[i];
        worst = std::max(worst, std::abs(int(copies[i]) - int(alone[i])));
      }
    // Two blank bands would also agree, so there must be some ink.
    EXPECT_GT(inkAlone, 0) << shapes[s].name;
    EXPECT_NEAR(double(inkCopies), double(inkAlone), inkAlone * 0.01) << shapes[s].name;
    // The total could hide a copy in the wrong place; the worst single pixel would not. 96 of 255
    // allows for differently shaded edges.
    EXPECT_LE(worst, 96) << shapes[s].name;
  }
}

TEST_F(PainterPdfTest, ATextDrawnAgainLooksAndReadsAsWhenFirstDrawn) {
  // Each text three times, 100 pixels apart (its first drawing, its second that lays it out, its third):
  // the same text in a second font, and a second text with the first's start, must not take the glyphs
  // laid out for the first. A ligature ("fi") and a rotated drawing go the same ways.
  const std::string path = PathOf("again.pdf");
  auto dc = PainterDeviceContext::OverPdf({path, 96});
  ASSERT_TRUE(dc->StartDoc(u"Again"));
  ASSERT_TRUE(dc->StartPage());
  FontDesc plain;
  plain.face = u"Arial";
  plain.pixelHeight = 20;
  FontDesc bold = plain;
  bold.weight = 700;
  bold.pixelHeight = 26;
  FontDesc turned = plain;
  turned.escapement = 900;
  struct Drawn {
    const FontDesc* font;
    Point at;
    const char16_t* text;
  };
  // The second entry has the first one's text in another font, and the third shares the font and
  // the start "office 12.". Laid-out glyphs found by text alone, or by the start of a text, would
  // come out wrong here.
  const Drawn drawn[] = {{&plain, {20, 20}, u"office 12.5 cm\u00B3"},
                         {&bold, {300, 20}, u"office 12.5 cm\u00B3"},
                         {&plain, {560, 20}, u"office 12.75"},
                         {&turned, {720, 80}, u"office"}};
  // The repeats form the outer loop, so the other texts are drawn between two drawings of the same
  // one.
  for (int time = 0; time < 3; ++time)
    for (const Drawn& d : drawn) {
      dc->SelectFont(CreateFont(*d.font));
      dc->TextOut({d.at.x, d.at.y + 100 * time}, d.text);
    }
  ASSERT_TRUE(dc->EndPage());
  ASSERT_TRUE(dc->EndDoc());
  int width = 0;
  const std::vector<unsigned char> grey = PagePixels(path, 1, 96, true, width);
  ASSERT_FALSE(grey.empty());
  const auto pixel = [&](int row, int col) { return grey[static_cast<size_t>(row) * size_t(width) + size_t(col)]; };
  long ink = 0;
  int worst = 0;
  for (int row = 10; row < 110; ++row)
    for (int col = 0; col < width; ++col) {
      ink += 255 - pixel(row, col);
      // Rows 10 to 109 hold the first drawing; the other two must show the same pixels 100 and 200
      // rows further down.
      for (const int time : {1, 2}) worst = std::max(worst, std::abs(pixel(row, col) - pixel(row + 100 * time, col)));
    }
  // Keeps an empty page from passing as three equal drawings.
  EXPECT_GT(ink, 20000);
  EXPECT_LE(worst, 8);
  const std::string text = testsupport::RunProgram({"pdftotext", path, "-"}).output;
  const auto count = [&](const std::string& what) {
    int n = 0;
    // Moves on by one place after each hit to look for the next.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  // Two fonts with this text, three drawings each.
  EXPECT_EQ(count("12.5 cm\u00B3"), 6) << text;
  EXPECT_EQ(count("12.75"), 3) << text;
  // All four texts hold "office", three times each. Its last two letters are counted because they
  // stand outside the ligature, however that is read back.
  EXPECT_EQ(count("ce"), 12) << text;
}

TEST_F(PainterPdfTest, PrinterWithFileOutputPrintsA4PagesAsARasterPrinter) {
  const std::string path = PathOf("printed.pdf");
  PrinterTarget target;
  target.outputFile = path;
  target.dpi = 600;
  auto dc = PainterDeviceContext::OverPrinter(target);
  EXPECT_TRUE(dc->IsRasterPrinter());
  EXPECT_EQ(dc->GetDpiY(), 600);
  // A4 is about 4,960 pixels wide at 600 dpi, and the margins must leave more than 4,000 of them.
  EXPECT_GT(dc->GetDeviceSize().cx, 4000);  // the printable width of A4 at 600 dpi
  DrawPages(*dc, {u"Printed one", u"Printed two"});
  ExpectA4Pages(path, 2, {"Printed one", "Printed two"});
}

TEST_F(PainterPdfTest, AnUnwritablePathIsReportedAndWritesNothing) {
  const std::string blocker = PathOf("plainfile");
  std::ofstream(blocker) << "x";
  const std::string path = blocker + "/report.pdf";  // a folder that is a file: unwritable even for root
  auto dc = PainterDeviceContext::OverPdf({path, 96});
  EXPECT_FALSE(dc->StartDoc(u"Report"));
  const std::u16string error = dc->LastError();
  // The message must name the file that could not be written.
  EXPECT_NE(error.find(u"report.pdf"), std::u16string::npos);
  // After a failed StartDoc the later calls fail too, instead of working on a document that does
  // not exist.
  EXPECT_FALSE(dc->StartPage());
  EXPECT_FALSE(dc->EndDoc());
  dc->TextOut({10, 10}, u"ignored");  // drawing without a document does nothing

  PrinterTarget target;
  target.outputFile = path;
  // The printer path must report the same failure by itself.
  auto printer = PainterDeviceContext::OverPrinter(target);
  EXPECT_FALSE(printer->StartDoc(u"Report"));
  EXPECT_FALSE(printer->LastError().empty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PainterPdfTest, AnUnfinishedDocumentLeavesTheOldFileAlone) {
  const std::string path = PathOf("kept.pdf");
  std::ofstream(path) << "old";
  {
    auto dc = PainterDeviceContext::OverPdf({path, 96});
    ASSERT_TRUE(dc->StartDoc(u"Report"));
    dc->StartPage();
    dc->TextOut({10, 10}, u"never finished");
  }
  std::ifstream in(path);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The old content shows that the unfinished pages did not reach the target, and the check below
  // that no partial file stays beside it.
  EXPECT_EQ(content, "old");
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

}  // namespace
}  // namespace platform::win
