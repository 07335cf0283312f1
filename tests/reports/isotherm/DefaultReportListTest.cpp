// The default report list: the 25 rows in their order from the installed factories, rows without one
// left out, a type that cannot be made ending the build with its name.
#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/IsothermReportType.h"

namespace {

using frameworktest::CStandInReportType;
using frameworktest::SStandIn;

// The factories, the message log and the default list are reached through free functions and
// outlive a single test, so the fixture clears the factories and resets the messages on both sides
// of each test. The log writes into m_record, which is where the tests look for notes and boxes.
class DefaultReportListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    InstallApplicationLog(std::make_unique<CFakeLogUI>(m_record));
    ClearReportTypeFactories();
  }
  void TearDown() override {
    ClearReportTypeFactories();
    ResetUserMessagesForTest();
  }
  // Stand-ins for every row but the isotherm, which is the real type; failing makes that id's factory fail.
  void InstallAll(int failing = 0) {
    InstallIsothermReportType();
    for (const SDefaultReportRow& row : DefaultReportRows()) {
      if (row.reportTypeId == CIsothermReportType::kReportTypeId) continue;
      const SStandIn behaviour{row.reportTypeId, row.subsetType, 0, 1, true, row.className};
      InstallReportTypeFactory(row.reportTypeId,
                               [behaviour, failing](const CFileSpec&, int) -> std::unique_ptr<CReportTypeBase> {
                                 // A null result stands for a type that cannot be made, which is a
                                 // different case from a row with no factory at all.
                                 if (behaviour.id == failing) return nullptr;
                                 return std::make_unique<CStandInReportType>(nullptr, behaviour);
                               });
    }
  }
  // A missing list gives an empty vector, so a failed build shows up as a mismatch of ids and not
  // as a crash.
  static std::vector<int> Ids() {
    std::vector<int> ids;
    const CReportListBase* list = GetDefaultReportList();
    for (int i = 0; list && i < list->GetCount(); ++i) ids.push_back(list->GetTypeAt(i)->GetReportTypeId());
    return ids;
  }

  frameworktest::CSampleDocumentsScope m_documents;
  std::shared_ptr<SFakeLogRecord> m_record = std::make_shared<SFakeLogRecord>();
};

TEST_F(DefaultReportListTest, EveryRowInTheTablesOrder) {
  InstallAll();
  ASSERT_TRUE(BuildDefaultReportList(CFileSpec(u"/tmp/settings/"), u"aldrane"));
  std::vector<int> expected;
  for (const SDefaultReportRow& row : DefaultReportRows()) expected.push_back(row.reportTypeId);
  EXPECT_EQ(Ids(), expected);
  const CReportListBase& list = *GetDefaultReportList();
  // The index counts from zero, so id 101 sits in the 22nd row: the table's order is not the
  // numeric order of the ids.
  EXPECT_EQ(list.IndexOfReportTypeId(101), 21);
  EXPECT_EQ(list.FindTypeById(123), nullptr);
  EXPECT_TRUE(dynamic_cast<CIsothermReportType*>(list.FindTypeById(102)));
  EXPECT_TRUE(m_record->boxes.empty());
}

TEST_F(DefaultReportListTest, RowsWithoutAFactoryAreLeftOutInOrder) {
  InstallIsothermReportType();
  InstallReportTypeFactory(101, [](const CFileSpec&, int) -> std::unique_ptr<CReportTypeBase> {
    return std::make_unique<CStandInReportType>(nullptr, SStandIn{101, 305, 0, 1, true, u"Options"});
  });
  ASSERT_TRUE(BuildDefaultReportList(CFileSpec(u"/tmp/settings/"), u"aldrane"));
  // Id 102 comes before 101 because the rows keep their place in the table; sorting by id would
  // give the reverse.
  EXPECT_EQ(Ids(), (std::vector<int>{102, 101}));
  // The table has 25 rows and two factories are installed, which leaves 23 notes. A row left out
  // is logged without a message box.
  EXPECT_EQ(m_record->added.size(), 23u);  // one note per row left out
  EXPECT_TRUE(m_record->boxes.empty());
}

TEST_F(DefaultReportListTest, ATypeThatCannotBeMadeEndsTheBuild) {
  InstallAll(113);
  EXPECT_FALSE(BuildDefaultReportList(CFileSpec(u"/tmp/settings/"), u"aldrane"));
  // Id 113 is the fifth row. The four types made before it stay in the list after the failure, and
  // nothing behind it is made.
  EXPECT_EQ(Ids(), (std::vector<int>{100, 102, 103, 104}));
  ASSERT_EQ(m_record->boxes.size(), 1u);
  EXPECT_EQ(m_record->boxes[0].text, FormatId(1560, CStr::CStrFromId(7211)));
}

}  // namespace
