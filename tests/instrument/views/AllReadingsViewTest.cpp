// The all-readings view over a status source: every row's two values from the status block, the rows of
// the low-pressure transducer hidden without it, every block refreshing every field.
#include <array>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/StatusSrc.h"
#include "instrument/units/ConfigBoardID.h"
#include "instrument/views/AllReadingsView.h"

namespace allreadings_test {

namespace win = platform::win;

class AllReadingsViewTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    frame = OpenPlainFrame({0, 0, 700, 500});
    ASSERT_NE(frame, nullptr);
  }
  bool Visible(CAllReadingsView* view, int id) const {
    return s.IsWindowVisible(s.GetDlgItem(view->GetEditorWindow(), id));
  }

  testsupport::TempFolder folder{"allreadings"};
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  CHVViewFrame* frame = nullptr;
  std::array<uint8_t, CStatusSrc::kPortPartSize> part{};
};

TEST_F(AllReadingsViewTest, RowsShowBothValuesOfTheStatusBlock) {
  CStatusSrc source(part.data(), nullptr, nullptr);
  auto config = std::make_shared<CInstConfigK614>(1);
  auto* view = new CAllReadingsViewK61x(frame, &source, config);
  // Without the low-pressure transducer its row and label are hidden.
  for (int id : {1603, 1589, 1599, 1594}) EXPECT_FALSE(Visible(view, id)) << id;
  EXPECT_TRUE(Visible(view, 1588));
  std::array<uint8_t, NAnalyzer::kStatusSize> block{};
  const std::pair<uint32_t, float> values[] = {{8, 101.5f}, {40, 99.25f}, {4, 35.5f},   {32, 36.0f},
                                               {12, 1.5f},  {44, 2.5f},   {24, 760.0f}, {56, 761.0f}};
  for (const auto& [offset, value] : values) NAnalyzer::PutF32(block.data() + offset, value);
  view->OnStatusBlock(block.data());
  auto shown = [&](int id, const STypedNumberDef<double>& definition, double value) {
    EXPECT_EQ(definition.FormatDoubleText(value).Text(), view->GetControlText(id).Text()) << id;
  };
  shown(1588, DPressure2::Definition(), 101.5);
  shown(1598, DPressure2::Definition(), 99.25);
  shown(1591, DManifoldTemperatureDegC::Definition(), 35.5);
  shown(1601, DManifoldTemperatureDegC::Definition(), 36.0);
  shown(1570, DPressure2::Definition(), 1.5);
  shown(1582, DPressure2::Definition(), 2.5);
  shown(1585, DPressure2::Definition(), 761.0);
  EXPECT_EQ(DPressure2::Definition().GetUnitLabelText().Text(), view->GetControlText(1593).Text());
  // A block that changes only the second temperature updates its field at once.
  NAnalyzer::PutF32(block.data() + 32, 37.25f);
  view->OnStatusBlock(block.data());
  shown(1601, DManifoldTemperatureDegC::Definition(), 37.25);
  shown(1588, DPressure2::Definition(), 101.5);
}

TEST_F(AllReadingsViewTest, TheLowPressureRowShowsWithTheTransducer) {
  CStatusSrc source(part.data(), nullptr, nullptr);
  auto config = std::make_shared<CInstConfigK614>(1);
  config->SetLowPressureTransducer(true);
  auto* view = new CAllReadingsViewK61x(frame, &source, config);
  for (int id : {1603, 1589, 1599, 1594}) EXPECT_TRUE(Visible(view, id)) << id;
}

// The board dialog: a slot's base address as eight upper-case hexadecimal digits, the backplane's
// model and serial; texts end at their first zero byte.
TEST_F(AllReadingsViewTest, BoardDialogShowsTheChosenRecord) {
  std::array<uint8_t, 16 * 128> boards{};
  auto put = [&](int board, size_t at, const char* text) {
    for (size_t i = 0; text[i]; ++i) boards[static_cast<size_t>(board) * 128 + at + i] = static_cast<uint8_t>(text[i]);
  };
  boards[0] = 7;
  put(0, 1, "240131");
  put(0, 24, "K618");
  put(0, 28, "1234");
  put(3, 7, "PN-42");
  NAnalyzer::Put32(boards.data() + 3 * 128 + 24, 0xABCDEF12u);
  boards[3 * 128 + 28] = 0x0C;
  // Modeless for the test: it deletes itself with its window.
  auto* shown = new CConfigBoardID(main, boards.data());
  ASSERT_TRUE(shown->CreateModeless(main));
  CConfigBoardID& dialog = *shown;
  dialog.ShowBoard(0);
  EXPECT_EQ(u"7", dialog.GetFieldText(1300).Text());
  EXPECT_EQ(u"240131", dialog.GetFieldText(1304).Text());
  EXPECT_EQ(u"Model:", dialog.GetFieldText(1213).Text());
  EXPECT_EQ(u"K618", dialog.GetFieldText(1312).Text());
  EXPECT_EQ(u"1234", dialog.GetFieldText(1314).Text());
  dialog.ShowBoard(3);
  EXPECT_EQ(u"PN-42", dialog.GetFieldText(1307).Text());
  EXPECT_EQ(u"0xABCDEF12", dialog.GetFieldText(1312).Text());
  EXPECT_EQ(u"0x0C", dialog.GetFieldText(1314).Text());
  dialog.ShowBoard(16);  // no such board: unchanged
  EXPECT_EQ(u"PN-42", dialog.GetFieldText(1307).Text());
  s.DestroyWindow(dialog.GetEditorWindow());
}

TEST_F(AllReadingsViewTest, AddressDialogFormatsBothAddresses) {
  const uint8_t addresses[8] = {192, 168, 77, 101, 10, 0, 0, 255};
  CAddressDlg dialog(main, addresses, 2);
  EXPECT_EQ(u"192.168.77.101", dialog.GetAddressText(0).Text());
  EXPECT_EQ(u"10.0.0.255", dialog.GetAddressText(1).Text());
}

}  // namespace allreadings_test
