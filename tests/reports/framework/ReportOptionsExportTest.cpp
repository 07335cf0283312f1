// The report options in a document export: the name, class and overlay rows, then a yes/no line per
// type of the list in list order with each selected type's own options after its line.
#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ExportOptions.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportTextData.h"

namespace {

using frameworktest::CStandInReportType;
using frameworktest::SStandIn;

// A stand-in that appends one line of its own options.
class CExportingStandIn : public CStandInReportType {
 public:
  using CStandInReportType::CStandInReportType;
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CExportingStandIn(owner, m_own); }
  CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions&,
                                      CReportDataItemBase* after) override {
    CReportTextData* text = page.AddTextItem();
    text->SetText(CStr(u"own ") + GetDisplayName());
    text->AnchorTo(after, 6);
    return text;
  }
  SStandIn m_own;
};

std::unique_ptr<CReportListBase> ExportingList() {
  auto list = std::make_unique<CReportListBase>();
  // The types below are made with plain new, so the list has to own them for them to be deleted.
  list->SetOwnsTypes(true);
  const SStandIn types[] = {{101, 305, 0, 1, true, u"Options"},
                            {102, 313, 0, 1, true, u"Isotherm"},
                            {103, 311, 0, 1, true, u"BET"},
                            {104, 312, 0, 1, true, u"Langmuir"}};
  for (const SStandIn& type : types) {
    auto* standIn = new CExportingStandIn(nullptr, type);
    // The inherited constructor passes the values only to the base class. m_own needs its own
    // assignment, because CreateInOwner() builds each copy from it.
    standIn->m_own = type;
    list->Add(standIn);
  }
  return list;
}

// Turns an item into comparable text. Anything that is not a text item becomes a fixed marker, so
// one list of strings can describe the whole page.
std::string Line(const CReportDataItemBase* item) {
  if (const auto* text = dynamic_cast<const CReportTextData*>(item)) return text->GetText().ToUtf8();
  return "[table]";
}

// Reads the first column from top to bottom. An item that is not a table gives an empty list, so
// the comparison fails with a readable difference instead of following a null pointer.
std::vector<std::string> ExportLabels(const CReportDataItemBase* item) {
  std::vector<std::string> labels;
  const auto* table = dynamic_cast<const CReportTableData*>(item);
  if (!table) return labels;
  const auto column = table->GetColumn(0);
  for (size_t row = 0; row < column->GetData()->GetCount(); ++row) labels.push_back(column->GetCellText(row).ToUtf8());
  return labels;
}

// Expected labels are looked up by id, so the tests don't depend on their wording.
std::string ExportText(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }

class ReportOptionsExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    InstallFakeLog(record);
    keys.SetFlag(0, 1);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    ClearProductCaps();
    SetDefaultReportList(ExportingList());
    InstallReportOptionsFactories();
  }
  void TearDown() override {
    ClearProductCaps();
    ClearSubsetTypeRegistry();
    SetDefaultReportList(nullptr);
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  std::unique_ptr<CReportOptionsSubset> MakeOptions(bool capability) {
    const CFileSpec path(CStr::FromUtf8((tmp.Path() / "a.RPO").string()));
    std::unique_ptr<CCoordSubset> subset = CreateGasAdsReportOpt(path, 3);
    auto* options = dynamic_cast<CReportOptionsSubset*>(subset.get());
    if (!options) return nullptr;
    // Ownership is given up only after the cast has succeeded; on the early return above, subset
    // still deletes the object.
    subset.release();
    auto caps = std::make_shared<CSubsetOptions>();
    if (capability) caps->SetFlag(0x2014, 1);
    RegisterProductCaps(CStr(u"Test"), caps);
    options->SetProductFamily(CStr(u"Test"));
    options->SetName(u"Standard");
    return std::unique_ptr<CReportOptionsSubset>(options);
  }

  testsupport::TempFolder tmp{"rpoexport-", "/tmp"};
  COptionKeyTable keys;
  std::shared_ptr<SFakeLogRecord> record;
  CReportPageData page{u"page"};
  CExportOptions exportOptions;
};

TEST_F(ReportOptionsExportTest, SelectedTypesShowYesAndTheirOwnOptionsInListOrder) {
  auto options = MakeOptions(false);
  ASSERT_TRUE(options);
  options->ClearSelection();
  // The types are selected in the opposite order to the list, so finding 102 ahead of 103 in the
  // export proves that the list decides the order.
  options->SelectReport(103);
  options->SelectReport(102);
  // Only slots 0 and 3 of the 25 are filled, so the empty slots between and after them must leave
  // no rows.
  std::vector<CStr> overlays(25);
  overlays[0] = u"first.SMP";
  overlays[3] = u"fourth.SMP";
  options->GetOverlayList()->Assign(overlays);
  exportOptions.m_headings = 1;

  CReportDataItemBase* last = options->ExportToReport(page, exportOptions, nullptr);
  std::vector<std::string> lines;
  std::vector<const CReportDataItemBase*> items;
  for (const auto& item : page) {
    lines.push_back(Line(item.get()));
    items.push_back(item.get());
  }
  const std::string yes = ExportText(10348), no = ExportText(10349);
  // One table, four yes/no lines and one extra line each for 102 and 103 make seven items.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "[table]");
  EXPECT_EQ(lines[1].substr(0, 8), "        ");
  EXPECT_EQ(lines[1].substr(lines[1].size() - no.size()), no);  // options type: not selected
  // Only the end of the line is compared, because the yes or no word closes it.
  EXPECT_EQ(lines[2].substr(lines[2].size() - yes.size()), yes);
  EXPECT_EQ(lines[3], "own Isotherm");
  EXPECT_EQ(lines[4].substr(lines[4].size() - yes.size()), yes);
  EXPECT_EQ(lines[5], "own BET");
  EXPECT_EQ(lines[6].substr(lines[6].size() - no.size()), no);
  // The caller gets the last item back and can hang whatever follows from it.
  EXPECT_EQ(last, items.back());
  // Each line hangs 6 below the item before it.
  for (size_t i = 1; i < items.size(); ++i) EXPECT_EQ(items[i]->GetAnchor(), items[i - 1]) << i;

  // The table: the name row, no transpiration rows without the capability, the two overlays in order.
  EXPECT_EQ(ExportLabels(items[0]), (std::vector<std::string>{ExportText(1894), ExportText(1896), ExportText(1896)}));
  const auto* table = dynamic_cast<const CReportTableData*>(items[0]);
  EXPECT_EQ(table->GetColumn(1)->GetCellText(0).ToUtf8(), "Standard");
  // The overlays move up to rows 1 and 2, although the second came from slot 3.
  EXPECT_EQ(table->GetColumn(1)->GetCellText(1).ToUtf8(), "first.SMP");
  EXPECT_EQ(table->GetColumn(1)->GetCellText(2).ToUtf8(), "fourth.SMP");
}

TEST_F(ReportOptionsExportTest, TheTranspirationRowsNeedTheCapabilityAndTheDiameterTheSwitch) {
  struct SCase {
    bool capability;
    uint16_t transpiration;
    std::vector<std::string> labels;
  };
  // In the first case the switch is on but the capability is missing, and neither row appears, so
  // the capability decides first. With it, the switch row 6842 appears even at 0, and the diameter
  // row 6840 joins it only at 1.
  const SCase cases[] = {
      {false, 1, {ExportText(1894)}},
      {true, 0, {ExportText(1894), ExportText(6842)}},
      {true, 1, {ExportText(1894), ExportText(6842), ExportText(6840)}},
  };
  for (const SCase& c : cases) {
    // The label counts 1, 2 and 3 differ, so they are enough to name the failing case.
    SCOPED_TRACE(c.labels.size());
    // Each case exports to a page of its own, so the first item is the table of this export.
    CReportPageData own{u"page"};
    auto options = MakeOptions(c.capability);
    ASSERT_TRUE(options);
    options->SetTranspirationSwitch(c.transpiration);
    // The diameter is set in every case, so a missing row can't be put down to a missing value.
    options->SetTubeDiameter(6.35);
    options->ExportToReport(own, exportOptions, nullptr);
    const CReportDataItemBase* first = own.begin()->get();
    EXPECT_EQ(ExportLabels(first), c.labels);
    if (c.labels.size() == 3) {
      const auto* table = dynamic_cast<const CReportTableData*>(first);
      // Only the number is compared; whatever the cell shows after "6.35" is left open.
      EXPECT_EQ(table->GetColumn(1)->GetCellText(2).ToUtf8().substr(0, 4), "6.35");
    }
  }
}

}  // namespace
