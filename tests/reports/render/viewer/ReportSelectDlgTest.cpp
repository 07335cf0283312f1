/*
 * Runs the report selection dialog modally against a fake set of options and checks what reaches
 * those options and where the controls end up. Each test queues steps that act on the open dialog
 * and installs them before RunModal, because control returns to the test only after a step has
 * sent IDOK or IDCANCEL. The ticks travel from the check list through the dialog into the fake's
 * list of ids. A last test checks, without a window, how growth is split between the two buttons.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/WindowTestSupport.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/viewer/ReportSelectDlg.h"
#include "reports/render/viewer/ReportSelectOptions.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/lists/CheckListBoxField.h"

namespace {

namespace win = platform::win;
using win::Hwnd;
using win::System;

struct SType {
  CStr name;
  uint16_t id;
  bool enabled;
};

class CFakeOptions : public CReportSelectOptions {
 public:
  explicit CFakeOptions(std::vector<SType> types) : m_types(std::move(types)) {}
  int32_t GetReportCount() const override { return static_cast<int32_t>(m_types.size()); }
  CStr GetReportName(int32_t i) const override { return m_types[static_cast<size_t>(i)].name; }
  uint16_t GetReportTypeId(int32_t i) const override { return m_types[static_cast<size_t>(i)].id; }
  bool IsReportFeatureEnabled(int32_t i) const override { return m_types[static_cast<size_t>(i)].enabled; }
  // Selection is held by type id while the query comes by index, so the index is translated first.
  // An id that was selected twice still counts as selected, and DeselectReport removes all its
  // entries.
  bool IsReportSelected(int32_t i) const override {
    return std::count(selected.begin(), selected.end(), m_types[static_cast<size_t>(i)].id) != 0;
  }
  void SelectReport(uint16_t id) override { selected.push_back(id); }
  void DeselectReport(uint16_t id) override {
    selected.erase(std::remove(selected.begin(), selected.end(), id), selected.end());
  }

  // Ids in the order they were selected. Public so that a test can preset them and compare them
  // directly.
  std::vector<uint16_t> selected;

 private:
  std::vector<SType> m_types;
};

class ReportSelectDlgTest : public ::testing::Test {
 protected:
  // The window system is shared by the whole process, so it is cleared before the main window is
  // created and again after the test.
  void SetUp() override {
    System().Reset();
    m_main = testsupport::CreateTopLevel(u"main");
  }
  void TearDown() override { System().Reset(); }

  Hwnd m_main = win::kNoWindow;
  testsupport::InputScript m_steps;
};

TEST_F(ReportSelectDlgTest, TicksReachTheOptionsAtOnceForTheTypeNamedOnTheLine) {
  CFakeOptions options({{u"BET", 10, true}, {u"Hidden", 11, false}, {u"Langmuir", 12, true}});
  options.selected = {10};
  CReportSelectDlg dialog(m_main, options);
  EXPECT_EQ(dialog.GetNames(), (std::vector<CStr>{u"BET", u"Langmuir"}));
  m_steps.Then([&](Hwnd) {
    CHVCheckListBoxField& list = *dialog.GetList();
    EXPECT_TRUE(list.IsChecked(0));
    EXPECT_FALSE(list.IsChecked(1));
    list.SetCheckNotify(1, true);
    EXPECT_EQ(options.selected, (std::vector<uint16_t>{10, 12}));
    list.SetCheckNotify(0, false);
    EXPECT_EQ(options.selected, (std::vector<uint16_t>{12}));
  });
  m_steps.Then([](Hwnd h) { System().SendMessage(h, win::WM_COMMAND, win::IDCANCEL, 0); });
  m_steps.Install();
  EXPECT_FALSE(dialog.RunModal());
  // Cancel keeps what the ticks changed.
  EXPECT_EQ(options.selected, (std::vector<uint16_t>{12}));
}

TEST_F(ReportSelectDlgTest, ALongNameWidensListAndDialogAtMostSixHundredPixels) {
  // Measurements are copied out while the dialog is open, since they are compared after RunModal
  // has returned.
  struct SShown {
    win::Rect list;
    win::Rect dialog;
    win::Rect ok;
    win::Rect cancel;
    int nameWidth = 0;
  };
  const auto show = [&](const std::u16string& name) {
    SShown shown;
    CFakeOptions options({{CStr(name), 1, true}});
    CReportSelectDlg dialog(m_main, options);
    m_steps.Then([&](Hwnd h) {
      shown.list = System().GetRectInParent(System().GetDlgItem(h, CReportSelectDlg::kListId));
      shown.dialog = System().GetWindowRect(h);
      shown.ok = System().GetRectInParent(System().GetDlgItem(h, win::IDOK));
      shown.cancel = System().GetRectInParent(System().GetDlgItem(h, win::IDCANCEL));
      // The extent depends on the selected font, so the dialog's font goes into the DC before the
      // name is measured.
      auto dc = System().GetDC(h);
      dc->SelectFont(GetDialogFont());
      shown.nameWidth = dc->GetTextExtent(name).cx;
      System().SendMessage(h, win::WM_COMMAND, win::IDOK, 0);
    });
    m_steps.Install();
    EXPECT_TRUE(dialog.RunModal());
    return shown;
  };
  const SShown plain = show(u"BET");
  // The short name must fit with its 30 pixels of margin, otherwise the plain dialog would itself
  // be widened and could not serve as the baseline.
  ASSERT_LE(plain.list.left + plain.nameWidth + 30, plain.list.right);
  for (const size_t length : {40U, 400U}) {
    const SShown wide = show(std::u16string(length, u'W'));
    // Growth is what the name lacks, margin included, up to 600. With a list from 10 to 200 and a
    // name of 300 pixels it would be 10 + 300 - 200 + 30 = 140.
    const int growth = std::min(600, plain.list.left + wide.nameWidth - plain.list.right + 30);
    ASSERT_GT(growth, 0);
    const auto [okShift, cancelShift] = CReportSelectDlg::ButtonShifts(growth);
    EXPECT_EQ(wide.list.Width(), plain.list.Width() + growth) << length;
    EXPECT_EQ(wide.dialog.Width(), plain.dialog.Width() + growth) << length;
    EXPECT_EQ(wide.ok.left, plain.ok.left + okShift) << length;
    EXPECT_EQ(wide.cancel.left, plain.cancel.left + cancelShift) << length;
  }
}

TEST(ReportSelectDlgButtons, ButtonsShareTheGrowthUnevenlyByItsSize) {
  // The shifts need not add up to the growth: 5 gives 2 + 2, 7 gives 2 + 4 and 9 gives 2 + 6, each
  // one pixel short, while 10 and 600 are used up in full.
  const struct {
    int growth;
    int ok;
    int cancel;
  } cases[] = {{5, 2, 2}, {7, 2, 4}, {9, 2, 6}, {10, 2, 8}, {600, 297, 303}};
  for (const auto& c : cases) {
    const auto [ok, cancel] = CReportSelectDlg::ButtonShifts(c.growth);
    EXPECT_EQ(ok, c.ok) << c.growth;
    EXPECT_EQ(cancel, c.cancel) << c.growth;
  }
}

}  // namespace
