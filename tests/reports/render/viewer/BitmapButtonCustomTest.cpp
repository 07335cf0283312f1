/*
 * Checks toolbar buttons that draw a picture, first their geometry alone and then within a real
 * report view. The second test creates a frame window and a view, finds the buttons through the
 * toolbar and sends window messages to them to turn the hover state on and off.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/win/WindowSystem.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/viewer/BitmapButtonCustom.h"
#include "reports/render/viewer/ReportModelView.h"
#include "reports/render/viewer/ReportModelViewToolBar.h"

namespace {

using namespace platform::win;

TEST(BitmapButtonCustomTest, PicturesKeepTheirRatioInsideTheButton) {
  const struct {
    // The ratio is width to height. At 0.769 a width of 40 needs a height of 52, which fits into
    // 60. With only 30 in height the width shrinks to 23 and is centred, from 8 to 31.
    double ratio;
    Rect client;
    Rect picture;
  } cases[] = {{0.769, {0, 0, 40, 60}, {0, 0, 40, 52}},
               {0.769, {0, 0, 40, 30}, {8, 0, 31, 30}},
               {1.0, {0, 0, 40, 30}, {5, 0, 35, 30}}};
  for (const auto& c : cases) EXPECT_EQ(CBitmapButtonCustom(400, 401, c.ratio).PictureRect(c.client), c.picture);
  EXPECT_FALSE(CBitmapButtonCustom(9999, 9998, 1.0).HasPicture());
}

TEST(BitmapButtonCustomTest, ToolbarButtonsShowTheirPicturesAndHover) {
  // The window system is shared between tests, so this one starts from a clean state.
  System().Reset();
  CreateParams frame;
  frame.className = kPlainWindowClass;
  frame.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  frame.rect = {0, 0, 800, 600};
  const Hwnd parent = System().CreateWindowEx(frame);
  auto model = std::make_shared<CReportModel>(u"Report");
  model->AddPage(u"Page");
  CReportModelView view(model, CFileSpec());
  ASSERT_TRUE(view.Create(parent, System().GetClientRect(parent), 1));
  CReportModelViewToolBar& toolBar = view.GetToolBar();
  for (const int32_t id :
       {CReportModelViewToolBar::kReopen, CReportModelViewToolBar::kExportPdf, CReportModelViewToolBar::kExportExcel,
        CReportModelViewToolBar::kExportText, CReportModelViewToolBar::kPrint, CReportModelViewToolBar::kStyle})
    EXPECT_NE(toolBar.GetPictureButton(id), nullptr) << id;
  const CBitmapButtonCustom& pdf = *toolBar.GetPictureButton(CReportModelViewToolBar::kExportPdf);
  EXPECT_FALSE(pdf.IsHover());
  // The message goes to the button's window, while the hover state is read from the picture button
  // attached to it.
  System().SendMessage(toolBar.GetButton(CReportModelViewToolBar::kExportPdf), WM_MOUSEMOVE, 0, MakeLParam(3, 3));
  EXPECT_TRUE(pdf.IsHover());
  // This message ends the hover that the mouse move began.
  System().SendMessage(toolBar.GetButton(CReportModelViewToolBar::kExportPdf), 0x02A3, 0, 0);
  EXPECT_FALSE(pdf.IsHover());
  System().Reset();
}

}  // namespace
