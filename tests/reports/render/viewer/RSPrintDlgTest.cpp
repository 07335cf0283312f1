/*
 * Drives the print dialog of a report view from start to finish. Each test queues steps in an
 * input script and installs it before calling Print, because Print returns only after the dialog
 * has closed and the steps act on it in the meantime. Results are read from the dialog's controls,
 * from the messages recorded by the fake log and from the PDF files written, which external tools
 * inspect. The fixture supplies a report of three pages, two of them with the same name.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "platform/picture/PainterDeviceContext.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/text/ReportTextData.h"
#include "reports/render/viewer/ReportModelView.h"
#include "reports/render/viewer/ReportModelViewToolBar.h"
#include "reports/render/viewer/RSPrintDlg.h"

namespace {

namespace win = platform::win;
using win::Hwnd;
using win::System;

class RSPrintDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    System().Reset();
    ResetUserMessagesForTest();
    // The log object is handed over below, but the record is shared, so tests can still read the
    // messages from it.
    auto log = std::make_unique<CFakeLogUI>(m_record);
    InstallApplicationLog(std::move(log));
    win::CreateParams frame;
    frame.className = win::kPlainWindowClass;
    frame.style = win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE;
    frame.rect = {0, 0, 800, 600};
    m_frame = System().CreateWindowEx(frame);
    m_model = std::make_shared<CReportModel>(u"Report");
    // Two pages of one name: each prints its own text.
    for (const char16_t* text : {u"first alpha", u"beta page", u"second alpha"}) {
      CReportPageData* page = m_model->AddPage(text[0] == u'b' ? u"Beta" : u"Alpha");
      CReportTextData* item = page->AddTextItem();
      item->SetRect({75, 0, 775, 20}, false);
      item->SetText(CStr(text));
    }
    m_view = std::make_unique<CReportModelView>(m_model, CFileSpec());
    ASSERT_TRUE(m_view->Create(m_frame, System().GetClientRect(m_frame), 1));
  }
  void TearDown() override {
    // The view goes first, while the window system and the log it was created with are still in
    // place.
    m_view.reset();
    ResetUserMessagesForTest();
    System().Reset();
  }

  // Walks the model from its start, so the index must be below the number of pages.
  CReportPageData* Page(size_t i) const { return std::next(m_model->begin(), static_cast<long>(i))->get(); }
  // Returns the row numbers selected in the dialog's page list, in ascending order. In this
  // fixture they match the page indexes.
  static std::vector<int> Selected(Hwnd dialog) {
    const Hwnd list = System().GetDlgItem(dialog, CRSPrintDlg::kPages);
    std::vector<int> rows;
    for (int i = 0; i < win::listview::GetItemCount(list); ++i)
      if (win::listview::GetItemState(list, i, win::listview::LVIS_SELECTED)) rows.push_back(i);
    return rows;
  }
  // Only queues the press. The id is captured by value because the step runs after this function
  // has returned.
  void Press(int id) {
    m_steps.Then([id](Hwnd h) { System().SendMessage(h, win::WM_COMMAND, static_cast<win::WParam>(id), 0); });
  }

  testsupport::TempFolder m_folder{"print-dlg-"};
  std::shared_ptr<SFakeLogRecord> m_record = std::make_shared<SFakeLogRecord>();
  Hwnd m_frame = win::kNoWindow;
  std::shared_ptr<CReportModel> m_model;
  std::unique_ptr<CReportModelView> m_view;
  testsupport::InputScript m_steps;
};

TEST_F(RSPrintDlgTest, OpensWithTheOpenTabsAndItsButtonsChooseRows) {
  // Page 1 loses its tab but stays in the report, so the dialog lists it without selecting it at
  // the start.
  m_view->GetToolBar().CloseTab(Page(1));
  m_view->ShowPage(Page(2));
  m_steps.Then([&](Hwnd h) {
    EXPECT_EQ(Selected(h), (std::vector<int>{0, 2}));
    System().SendMessage(h, win::WM_COMMAND, CRSPrintDlg::kSelectNone, 0);
    EXPECT_TRUE(Selected(h).empty());
  });
  Press(win::IDOK);
  m_steps.Then([&](Hwnd h) {
    // Nothing chosen: the message, and the dialog stays.
    ASSERT_EQ(m_record->boxes.size(), 1U);
    EXPECT_TRUE(System().IsWindow(h));
    // Selecting all includes the page whose tab is closed, while kSelectShown leaves only the page
    // on display, set to page 2 above.
    System().SendMessage(h, win::WM_COMMAND, CRSPrintDlg::kSelectAll, 0);
    EXPECT_EQ(Selected(h), (std::vector<int>{0, 1, 2}));
    System().SendMessage(h, win::WM_COMMAND, CRSPrintDlg::kSelectShown, 0);
    EXPECT_EQ(Selected(h), (std::vector<int>{2}));
  });
  Press(win::IDCANCEL);
  m_steps.Install();
  EXPECT_FALSE(m_view->Print());
  // The checks inside the steps count only if the steps ran, so an empty script shows that none
  // was skipped.
  EXPECT_TRUE(m_steps.Empty());
  EXPECT_FALSE(m_view->IsPrinting());
}

TEST_F(RSPrintDlgTest, TheChosenPagesPrintThemselvesEvenWhenTheirNamesRepeat) {
  win::PrinterTarget target;
  target.outputFile = (m_folder.Path() / "printed.pdf").string();
  m_view->SetPrinterTarget(target);
  // Page 2 shares its name with page 0. If pages were looked up by name, "first alpha" could be
  // printed instead, which the text checks below rule out.
  m_view->ShowPage(Page(2));
  Press(CRSPrintDlg::kSelectShown);
  // One page in two copies makes the two pages expected in the file.
  m_steps.Then([](Hwnd h) { win::SetDlgItemText(h, CRSPrintDlg::kCopies, u"2"); });
  Press(win::IDOK);
  m_steps.Install();
  ASSERT_TRUE(m_view->Print());
  const std::string info = testsupport::RunProgram({"pdfinfo", target.outputFile}).output;
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  // The dash makes pdftotext write to standard output, where RunProgram picks the text up.
  const std::string text = testsupport::RunProgram({"pdftotext", target.outputFile, "-"}).output;
  EXPECT_NE(text.find("second alpha"), std::string::npos) << text;
  EXPECT_EQ(text.find("first alpha"), std::string::npos) << text;
  EXPECT_EQ(m_view->GetSelectedPages(), (std::vector<CReportPageData*>{Page(2)}));
  // An export after that print writes every page of the report.
  const std::string all = (m_folder.Path() / "all.pdf").string();
  // The selection left by the print is still in place, as checked above, but the export must not
  // be limited by it.
  ASSERT_TRUE(m_view->ExportReportModel(CFileSpec(CStr::FromUtf8(all))));
  const std::string allInfo = testsupport::RunProgram({"pdfinfo", all}).output;
  EXPECT_NE(allInfo.find("Pages:           3"), std::string::npos) << allInfo;
}

}  // namespace

namespace {

TEST_F(RSPrintDlgTest, PrintToFileWritesThePdfNamedAndAnEmptyNameIsRefused) {
  const std::string file = (m_folder.Path() / "to file.pdf").string();
  m_steps.Then([](Hwnd h) {
    const Hwnd name = System().GetDlgItem(h, CRSPrintDlg::kFileName);
    EXPECT_FALSE(System().IsWindowEnabled(name));
    // CheckDlgButton sets the mark without notifying the dialog, so the command a click would send
    // follows separately. Only then are the name field enabled and the printer list disabled.
    win::CheckDlgButton(h, CRSPrintDlg::kToFile, win::BST_CHECKED);
    System().SendMessage(h, win::WM_COMMAND, CRSPrintDlg::kToFile, 0);
    EXPECT_TRUE(System().IsWindowEnabled(name));
    EXPECT_FALSE(System().IsWindowEnabled(System().GetDlgItem(h, CRSPrintDlg::kPrinter)));
    // A name of blanks alone is treated as empty.
    win::SetDlgItemText(h, CRSPrintDlg::kFileName, u"  ");
  });
  Press(win::IDOK);
  // The refusal shows one message and leaves the dialog open, so this step can correct the name
  // and the next press of OK goes to the same dialog.
  m_steps.Then([&](Hwnd h) {
    ASSERT_EQ(m_record->boxes.size(), 1U);
    EXPECT_EQ(m_record->boxes[0].text, CStr::CStrFromId(CRSPrintDlg::kNoFileName));
    EXPECT_TRUE(System().IsWindow(h));
    win::SetDlgItemText(h, CRSPrintDlg::kFileName, CStr::FromUtf8(file).Text());
  });
  Press(win::IDOK);
  m_steps.Install();
  ASSERT_TRUE(m_view->Print());
  // No rows were chosen and no tab was closed, so all three pages are printed. The exit code shows
  // that pdfinfo could read the file.
  const auto info = testsupport::RunProgram({"pdfinfo", file});
  EXPECT_EQ(info.exitCode, 0) << info.output;
  EXPECT_NE(info.output.find("Pages:           3"), std::string::npos) << info.output;
}

}  // namespace
