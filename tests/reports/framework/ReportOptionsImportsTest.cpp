// The report options' selection from imported foreign and older instrument records, and each type's
// old-options converter handed the record.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/OptionKeyTable.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/framework/GasAdsReportOpt.h"
#include "reports/framework/OldReportConverter.h"
#include "reports/framework/StandInReportTypes.h"

namespace {

using frameworktest::CStandInReportType;
using frameworktest::ReadFixture;
using frameworktest::SStandIn;

// What the converters and the imported-data defaults were handed, in order.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class CRecordingConverter : public COldReportConverter {
 public:
  explicit CRecordingConverter(int id) : m_id(id) {}
  void ConvertKvxRecord(int first, const CRecordBlock& record) override { Log("kvx", first, record, 0); }
  void ConvertExtendedRecord(int first, const CRecordBlock& record, int third) override {
    Log("extended", first, record, third);
  }
  void ConvertBasicRecord(int first, const CRecordBlock& record, int third) override {
    Log("basic", first, record, third);
  }

 private:
  void Log(const char* kind, int first, const CRecordBlock& record, int third) const {
    Calls().push_back(std::to_string(m_id) + " " + kind + " " + std::to_string(first) + " " +
                      std::to_string(record.GetSize()) + " " + std::to_string(third));
  }
  int m_id;
};

// A stand-in whose converter logs; ids below 103 and 124 also have one, the others none.
class CConvertingStandIn : public CStandInReportType {
 public:
  CConvertingStandIn(CCoordSubset* owner, const SStandIn& behaviour)
      : CStandInReportType(owner, behaviour), m_own(behaviour) {}
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CConvertingStandIn(owner, m_own); }
  void CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const override {
    if (m_own.id <= 103 || m_own.id == 124) converter = std::make_unique<CRecordingConverter>(m_own.id);
  }
  void SetDefaultsForImportedData(bool relative) override {
    Calls().push_back(std::to_string(m_own.id) + " imported " + (relative ? "relative" : "absolute"));
  }
  SStandIn m_own;
};

std::unique_ptr<CReportListBase> ImportList(bool withUserDefined) {
  auto list = std::make_unique<CReportListBase>();
  list->SetOwnsTypes(true);
  std::vector<int> ids = {100, 102, 103, 104, 105, 106, 107, 108, 109, 110};
  if (withUserDefined) ids.push_back(124);
  for (int id : ids) list->Add(new CConvertingStandIn(nullptr, SStandIn{id, static_cast<uint16_t>(200 + id)}));
  return list;
}

std::vector<uint16_t> Selected(const CReportOptionsBase& options) {
  const auto& ids = options.GetSelectedIds();
  return {ids.begin(), ids.begin() + options.GetSelectedCount()};
}

CRecordBlock Block(const std::string& bytes) {
  return CRecordBlock(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

class ReportOptionsImportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    InstallFakeLog(record);
    keys.SetFlag(0, 1);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    Calls().clear();
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    SetDefaultReportList(nullptr);
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  std::unique_ptr<CReportOptionsSubset> MakeOptions(bool withUserDefined = false) {
    SetDefaultReportList(ImportList(withUserDefined));
    InstallReportOptionsFactories();
    const CFileSpec path(CStr::FromUtf8((tmp.Path() / "a.RPO").string()));
    std::unique_ptr<CCoordSubset> subset = CreateGasAdsReportOpt(path, 3);
    auto* options = dynamic_cast<CReportOptionsSubset*>(subset.get());
    if (!options) return nullptr;
    subset.release();
    options->SetName(u"Before");
    options->SetTubeDiameter(9.53);
    options->SetTranspirationSwitch(1);
    options->ClearSelection();
    options->SelectReport(109);
    Calls().clear();
    return std::unique_ptr<CReportOptionsSubset>(options);
  }

  testsupport::TempFolder tmp{"rpoimport-", "/tmp"};
  COptionKeyTable keys;
  std::shared_ptr<SFakeLogRecord> record;
};

TEST_F(ReportOptionsImportsTest, KvxSelectsInOrderKeepsNameAndHandsTheRecordToEachConverter) {
  auto options = MakeOptions();
  ASSERT_TRUE(options);
  const std::string bytes = ReadFixture("import_kvx.bin");
  ASSERT_EQ(bytes.size(), 19604u);
  ASSERT_TRUE(options->ImportSelectionFromKvx(Block(bytes)));
  // Branch flags 2: desorption (107) only; Langmuir not asked for.
  EXPECT_EQ(Selected(*options), (std::vector<uint16_t>{102, 103, 105, 107, 100}));
  EXPECT_EQ(options->GetName(), CStr(u"Before"));
  EXPECT_EQ(options->GetTranspirationSwitch(), 1);
  // List order, types without a converter skipped.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"100 kvx 0 19604 0", "102 kvx 0 19604 0", "103 kvx 0 19604 0"}));
}

TEST_F(ReportOptionsImportsTest, OlderRecordsTakeNameSwitchDiameterAndSelection) {
  struct SCase {
    const char* file;
    bool extended;
    std::vector<uint16_t> selected;
    const char16_t* name;
    uint16_t transpiration;
    double diameter;
  };
  const SCase cases[] = {
      // Diameter 15 lies outside 1 to 12: the diameter is kept, the rest is taken.
      {"import_extended_d15.bin", true, {102, 103, 108, 100}, u"Imported", 1, 9.53},
      {"import_extended_d6.bin", true, {102, 103, 108, 100}, u"Imported", 1, 6.35},
      {"import_basic.bin", false, {102, 103, 104, 106, 100}, u"Basic one", 0, 9.53},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.file);
    auto options = MakeOptions();
    ASSERT_TRUE(options);
    const std::string bytes = ReadFixture(c.file);
    const bool taken = c.extended ? options->ImportSelectionFromExtendedRecord(5, Block(bytes), 9)
                                  : options->ImportSelectionFromBasicRecord(5, Block(bytes), 9);
    ASSERT_TRUE(taken);
    EXPECT_EQ(Selected(*options), c.selected);
    EXPECT_EQ(options->GetName(), CStr(c.name));
    EXPECT_EQ(options->GetTranspirationSwitch(), c.transpiration);
    EXPECT_NEAR(options->GetTubeDiameter(), c.diameter, 1e-6);
    const std::string kind = c.extended ? " extended 5 3072 9" : " basic 5 3072 9";
    EXPECT_EQ(Calls(), (std::vector<std::string>{"100" + kind, "102" + kind, "103" + kind}));
  }
}

TEST_F(ReportOptionsImportsTest, ShortRecordsAreRefusedAndChangeNothing) {
  auto options = MakeOptions();
  ASSERT_TRUE(options);
  const std::string kvx = ReadFixture("import_kvx.bin").substr(0, 8372);
  const std::string older = ReadFixture("import_extended_d6.bin").substr(0, 3066);
  EXPECT_FALSE(options->ImportSelectionFromKvx(Block(kvx)));
  EXPECT_FALSE(options->ImportSelectionFromExtendedRecord(0, Block(older), 0));
  EXPECT_FALSE(options->ImportSelectionFromBasicRecord(0, Block(older.substr(0, 71)), 0));
  EXPECT_FALSE(options->ImportSelectionFromBasicRecord(0, CRecordBlock(), 0));
  EXPECT_EQ(Selected(*options), (std::vector<uint16_t>{109}));
  EXPECT_EQ(options->GetName(), CStr(u"Before"));
  EXPECT_EQ(options->GetTranspirationSwitch(), 1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ReportOptionsImportsTest, HishSelectsIsothermThenBetOrTheUserRangeThenLangmuir) {
  {
    auto options = MakeOptions(true);
    ASSERT_TRUE(options);
    options->ImportSelectionFromHish(true);
    EXPECT_EQ(Selected(*options), (std::vector<uint16_t>{102, 103, 104}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"102 imported relative"}));
  }
  {
    auto options = MakeOptions(true);
    ASSERT_TRUE(options);
    options->ImportSelectionFromHish(false);
    EXPECT_EQ(Selected(*options), (std::vector<uint16_t>{102, 104}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"102 imported absolute"}));
    const auto* userDefined = dynamic_cast<const CReportType*>(options->GetTypes().FindTypeById(124));
    ASSERT_TRUE(userDefined);
    EXPECT_EQ(userDefined->GetPressureRange().GetStart(), 0.0);
    EXPECT_EQ(userDefined->GetPressureRange().GetEnd(), DPressureAbsFull::Definition().maximum);
    EXPECT_FALSE(userDefined->GetPressureRange().IsRelative());
  }
}

}  // namespace
