/*
 * Checks the report header window and the image window against a simulated window system. Opening
 * a header creates its child windows and lays them out, which writes the resulting rectangles back
 * into the header's items, where the tests read them. Image windows take a decoded picture from a
 * shared cache when they draw and give it back on a change or on destruction. Small bitmap,
 * metafile and SVG files are written to a temporary folder for this.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "common/WindowTestSupport.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/images/ReportImageData.h"
#include "reports/render/itemwin/MakeItemWindow.h"
#include "reports/render/itemwin/PictureCache.h"
#include "reports/render/itemwin/ReportHeaderWin.h"
#include "reports/render/itemwin/ReportImageWin.h"
#include "reports/render/text/ReportHeaderData.h"

namespace {

using platform::win::Hwnd;
using platform::win::Rect;
using platform::win::System;

class ReportHeaderWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window system is shared between tests, so it is emptied before and after each one. The
    // reset in TearDown runs while m_window still exists, since members are destroyed later.
    System().Reset();
    m_parent = testsupport::CreateTopLevel(u"page");
  }
  void TearDown() override { System().Reset(); }

  void Open(CReportHeaderData& header) {
    ASSERT_TRUE(m_window.CreateItemWindow(&header, m_parent));
    // Fitting comes after creation because it needs the child windows; it also sets the item
    // rectangles that the tests compare.
    m_window.FitHeightToContent();
  }
  CStr Write(const char* name, const std::vector<uint8_t>& bytes) {
    const auto path = m_folder.Path() / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return CStr::FromUtf8(path.string());
  }

  testsupport::TempFolder m_folder{"header-win-"};
  Hwnd m_parent = platform::win::kNoWindow;
  CReportHeaderWin m_window;
};

TEST_F(ReportHeaderWinTest, ChildrenFollowEachOtherWithoutGapsForHiddenOnes) {
  CReportHeaderData header;
  header.SetTitle(u"Title");
  header.SetApplicationName(u"Program");
  Open(header);
  EXPECT_NE(dynamic_cast<CReportHeaderWin*>(MakeItemWindow(header).get()), nullptr);
  ASSERT_EQ(m_window.GetChildWindows().size(), header.GetChildren().size());

  const SItemRect title = header.GetTitleItem().GetRect();
  const SItemRect identity = header.GetIdentityTable().GetRect();
  const SItemRect pair = header.GetPairTable().GetRect();
  const SItemRect info = header.GetInfoTable().GetRect();
  const SItemRect notes = header.GetNotesTable().GetRect();
  // The children are inset by the same margin at the top, left and right; the bottom edge adds it
  // once more below the last gap.
  EXPECT_EQ(title.top, header.GetRect().top + platform::win::SM_CXEDGE);
  EXPECT_EQ(title.left, header.GetRect().left + platform::win::SM_CXEDGE);
  EXPECT_EQ(title.right, header.GetRect().right - platform::win::SM_CXEDGE);
  EXPECT_EQ(identity.top, title.bottom + CReportHeaderWin::kChildGap);
  EXPECT_EQ(pair.top, identity.bottom + CReportHeaderWin::kChildGap);
  EXPECT_EQ(info.top, pair.bottom + CReportHeaderWin::kChildGap);
  // The labelled line is empty: the notes follow the information table directly.
  EXPECT_EQ(header.GetLabelledLine().GetRect().left, CReportHeaderWin::kOffPage);
  // A hidden child is parked at kOffPage and skipped, so neither its height nor its gap counts.
  EXPECT_EQ(notes.top, info.bottom + CReportHeaderWin::kChildGap);
  // The logo is off (SetTitle hides it) and takes no room.
  EXPECT_EQ(header.GetLogo().GetRect().left, CReportHeaderWin::kOffPage);
  const SItemRect prep = header.GetPrepTable().GetRect();
  // The header's height follows from its last child: one gap and the margin below the preparation
  // table.
  EXPECT_EQ(header.GetRect().bottom, prep.bottom + CReportHeaderWin::kChildGap + platform::win::SM_CXEDGE);

  std::u16string text;
  m_window.WriteText(text);
  EXPECT_NE(text.find(u"Title"), std::u16string::npos);
  EXPECT_NE(text.find(u"Program"), std::u16string::npos);
}

TEST_F(ReportHeaderWinTest, LabelledLineTakesItsPlaceWhenItHasText) {
  CReportHeaderData header;
  header.SetLabelledLine(u"line");
  Open(header);
  const SItemRect labelled = header.GetLabelledLine().GetRect();
  // With text, the line is placed between the information table and the notes and takes a gap of
  // its own.
  EXPECT_EQ(labelled.top, header.GetInfoTable().GetRect().bottom + CReportHeaderWin::kChildGap);
  EXPECT_EQ(header.GetNotesTable().GetRect().top, labelled.bottom + CReportHeaderWin::kChildGap);
}

TEST_F(ReportHeaderWinTest, NumberCellTakesOneNumberOrAPairAndIsRestored) {
  CReportHeaderData header;
  header.SetNumberCell(7);
  Open(header);
  const CStr saved = m_window.GetNumberText();
  EXPECT_EQ(saved, CStr(u"Page 7"));
  m_window.SetNumberPair(2, 4);
  EXPECT_EQ(m_window.GetNumberText(), CStr(u"2 of 4"));
  // A total of zero means there is no count to show, so the text falls back to the form for a
  // single number.
  m_window.SetNumberPair(3, 0);
  EXPECT_EQ(m_window.GetNumberText(), CStr(u"Page 3"));
  m_window.SetNumberText(saved);
  // Reads the header's data and not the window, to show that the restored text was written through
  // to the item.
  EXPECT_EQ(header.GetIdentityTable().GetColumn(2)->GetData()->GetTexts()[0].templateText, CStr(u"Page 7"));
}

TEST_F(ReportHeaderWinTest, WithoutItemTheHeaderHasNoChildrenAndNoHeight) {
  CReportHeaderWin window;
  // Both calls must cope with a window that was never given an item: the layout has zero height
  // and creates no children.
  EXPECT_EQ(window.LayoutChildren(), 0);
  window.FitHeightToContent();
  EXPECT_TRUE(window.GetChildWindows().empty());
}

void HeaderPut32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A 2 by 2 bitmap of 24 bits; rowsInFile rows of pixels follow the headers.
std::vector<uint8_t> MakeHeaderBitmap(int32_t height, size_t rowsInFile) {
  std::vector<uint8_t> b(14 + 40 + 8 * rowsInFile, 0);
  b[0] = 'B';
  b[1] = 'M';
  HeaderPut32(b, 2, static_cast<uint32_t>(b.size()));
  HeaderPut32(b, 10, 54);
  HeaderPut32(b, 14, 40);
  HeaderPut32(b, 18, 2);
  HeaderPut32(b, 22, static_cast<uint32_t>(height));
  b[26] = 1;
  b[28] = 24;
  for (size_t i = 54; i < b.size(); ++i) b[i] = 0x7F;
  return b;
}

TEST_F(ReportHeaderWinTest, ImageWindowsShareOnePictureUntilBothReleaseIt) {
  CReportImageData image;
  ASSERT_TRUE(image.LoadFile(Write("logo.bmp", MakeHeaderBitmap(2, 2))));
  platform::win::RecordingDeviceContext dc;
  {
    CReportImageWin first;
    first.Attach(&image);
    CReportImageWin second;
    second.Attach(&image);
    EXPECT_TRUE(first.DrawImage(dc, {0, 0, 20, 20}));
    EXPECT_TRUE(second.DrawImage(dc, {0, 0, 20, 20}));
    // The uses are counted after both windows have drawn, since drawing is what takes the picture.
    EXPECT_EQ(NPictureCache::GetUseCount(image.GetPath()), 2U);
    first.OnDataChanged(0);  // releases; the next draw takes it again
    EXPECT_EQ(NPictureCache::GetUseCount(image.GetPath()), 1U);
  }
  // The second window gave up the last use when it was destroyed; the first had already released
  // its own and must not release it twice.
  EXPECT_EQ(NPictureCache::GetUseCount(image.GetPath()), 0U);
}

TEST_F(ReportHeaderWinTest, ImagesThatCannotBePlayedDrawNothing) {
  platform::win::RecordingDeviceContext dc;
  CReportImageData empty;
  CReportImageData damaged;
  // The stored height claims 64 rows; the file holds two.
  damaged.LoadFile(Write("short.bmp", MakeHeaderBitmap(64, 2)));
  CReportImageData unreadable;
  // Loading accepts these five bytes because they do not start like a bitmap; that they hold no
  // playable picture shows only when drawing.
  ASSERT_TRUE(unreadable.LoadFile(Write("logo.emf", {1, 0, 0, 0, 'x'})));
  // Three ways to have nothing to draw: no file loaded, a bitmap shorter than its header claims,
  // and a metafile that cannot be decoded.
  for (CReportImageData* image : {&empty, &damaged, &unreadable}) {
    CReportImageWin window;
    window.Attach(image);
    EXPECT_FALSE(window.DrawImage(dc, {0, 0, 20, 20}));
  }
}

TEST_F(ReportHeaderWinTest, AVectorPictureFileIsPlayedAsAPicture) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
      "<rect x='0' y='0' width='20' height='20' fill='#ff0000'/></svg>";
  CReportImageData image;
  ASSERT_TRUE(image.LoadFile(Write("logo.svg", std::vector<uint8_t>(svg.begin(), svg.end()))));
  EXPECT_TRUE(image.IsMetafile());
  CReportImageWin window;
  window.Attach(&image);
  platform::win::RecordingDeviceContext dc;
  ASSERT_TRUE(window.DrawImage(dc, {0, 0, 80, 40}));
  const auto& drawn = dc.Calls().back();
  EXPECT_EQ(drawn.op, platform::win::RecordingDeviceContext::Op::Picture);
  // The target is 80 by 40, yet the recorded image size stays the picture's own 40 by 20; the
  // scaling happens in the drawing call.
  EXPECT_EQ(drawn.imageSize.cx, 40);
  EXPECT_EQ(drawn.imageSize.cy, 20);
  // The window is still alive here and keeps the cache entry in use, so the picture can be looked
  // up.
  const platform::picture::Picture* picture = NPictureCache::Find(image.GetPath());
  ASSERT_NE(picture, nullptr);
  // The colour is in the low 24 bits and the opacity in the top 8. The rectangle covers x from 0
  // to 19, so x = 5 is red and x = 30 was never painted.
  EXPECT_EQ(picture->Pixels().Pixel(5, 5) & 0x00FFFFFFu, 0xFF0000u);  // the red half
  EXPECT_EQ(picture->Pixels().Pixel(30, 5) >> 24, 0u);                // the transparent half
}

}  // namespace
