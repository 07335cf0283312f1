// The report options' selection from imported foreign and older instrument records, and each type's
// old-options converter handed the record.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetOptions.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/pore/HKPhysicalParams.h"

namespace {

using frameworktest::CStandInReportType;
using frameworktest::ReadFixture;
using frameworktest::SStandIn;

// What the converters and the imported-data defaults were handed, in order.
std::vector<std::string>& Calls() {
  // One log shared by all types and converters, so the order of calls across different objects can
  // be checked. SetUp() and MakeOptions() empty it.
  static std::vector<std::string> calls;
  return calls;
}

class CRecordingConverter : public COldReportConverter {
 public:
  explicit CRecordingConverter(int id) : m_id(id) {}
  // This kind of record comes without a third argument, so a dash takes its place and all entries
  // keep the same shape.
  void ConvertKvxRecord(const CStr& first, const CRecordBlock& record) override {
    Log("kvx", first, record, CStr(u"-"));
  }
  void ConvertExtendedRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override {
    Log("extended", first, record, third);
  }
  void ConvertBasicRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override {
    Log("basic", first, record, third);
  }

 private:
  // Builds entries such as "100 extended [SI text] 2870 Ar": the type's id, the kind of record,
  // the first argument, the record's size and the third argument.
  void Log(const char* kind, const CStr& first, const CRecordBlock& record, const CStr& third) const {
    Calls().push_back(std::to_string(m_id) + " " + kind + " [" + first.ToUtf8() + "] " +
                      std::to_string(record.GetSize()) + " " + third.ToUtf8());
  }
  int m_id;
};

// A stand-in whose converter logs; ids below 103 and 124 also have one, the others none.
class CConvertingStandIn : public CStandInReportType {
 public:
  CConvertingStandIn(CCoordSubset* owner, const SStandIn& behaviour)
      : CStandInReportType(owner, behaviour), m_own(behaviour) {}
  // The constructor stores the values in m_own again, so a copy, and a copy of that copy, still
  // logs under the right id.
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CConvertingStandIn(owner, m_own); }
  // Of the ids in the list, 100, 102, 103 and 124 get a converter. For the others the pointer is
  // left as it came in, and the import passes over the type.
  void CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const override {
    if (m_own.id <= 103 || m_own.id == 124) converter = std::make_unique<CRecordingConverter>(m_own.id);
  }
  void SetDefaultsForImportedData(bool relative) override {
    Calls().push_back(std::to_string(m_own.id) + " imported " + (relative ? "relative" : "absolute"));
  }
  // The cast drops the decimals to keep the log text short: 1500.0 is logged as "1500".
  void SetImportPressureRange(double pressure) override {
    Calls().push_back(std::to_string(m_own.id) + " range " + std::to_string(static_cast<int>(pressure)));
  }
  // The name also goes to real parameters, so a test can check what they make of it and not only
  // that the call was made.
  void TakeAdsorptiveGasName(const CStr& gasName) override {
    params.TakeGasName(gasName);
    Calls().push_back(std::to_string(m_own.id) + " gas " + gasName.ToUtf8());
  }
  void ClearGasDependentSettings() override { Calls().push_back(std::to_string(m_own.id) + " cleared"); }
  CHKPhysicalParams params;
  SStandIn m_own;
};

// 100 stands first in the list, although the imported selections put it last. That lets the tests
// tell list order, which the converters follow, from selection order.
std::unique_ptr<CReportListBase> ImportList(bool withUserDefined) {
  auto list = std::make_unique<CReportListBase>();
  list->SetOwnsTypes(true);
  std::vector<int> ids = {100, 102, 103, 104, 105, 106, 107, 108, 109, 110};
  if (withUserDefined) ids.push_back(124);
  for (int id : ids) list->Add(new CConvertingStandIn(nullptr, SStandIn{id, static_cast<uint16_t>(200 + id)}));
  return list;
}

// Only the first GetSelectedCount() ids are part of the selection, so the array is cut there
// before it is compared.
std::vector<uint16_t> Selected(const CReportOptionsBase& options) {
  const auto& ids = options.GetSelectedIds();
  return {ids.begin(), ids.begin() + options.GetSelectedCount()};
}

// The span only views the string's bytes. A temporary such as older.substr(0, 71) lives until the
// whole calling expression ends, which covers the import.
CRecordBlock Block(const std::string& bytes) {
  return CRecordBlock(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// SetUp() leaves out the type list and the factories; MakeOptions() installs them, because the
// tests need different lists.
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
  // Brings the options into a known state that differs from what the records hold: name "Before",
  // diameter 9.53, switch on and only 109 selected. A test can then see what an import changed and
  // what it left alone.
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
    // Setting up may already have logged calls, so the log is emptied last and holds only what the
    // import does.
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
  // The size is checked first because it comes back in the expected converter calls below.
  ASSERT_EQ(bytes.size(), 19604u);
  ASSERT_TRUE(options->ImportSelectionFromKvx(Block(bytes)));
  // Branch flags 2: desorption (107) only; Langmuir not asked for.
  EXPECT_EQ(Selected(*options), (std::vector<uint16_t>{102, 103, 105, 107, 100}));
  EXPECT_EQ(options->GetName(), CStr(u"Before"));
  // This import leaves the switch at the 1 set by MakeOptions().
  EXPECT_EQ(options->GetTranspirationSwitch(), 1);
  // List order, types without a converter skipped.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"100 kvx [] 19604 -", "102 kvx [] 19604 -", "103 kvx [] 19604 -"}));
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
  // Every case starts from diameter 9.53 and switch 1. A 9.53 at the end is therefore the starting
  // value, 6.35 was read from the record, and the basic record has turned the switch to 0.
  const SCase cases[] = {
      // Diameter 15 lies outside 1 to 12: the diameter is kept, the rest is taken.
      {"import_extended_d15.bin", true, {102, 103, 108, 100}, u"Imported", 1, 9.53},
      {"import_extended_d6.bin", true, {102, 103, 108, 100}, u"Imported", 1, 6.35},
      // The name fills its 25 bytes and stops at the first request byte.
      {"import_basic.bin", false, {102, 103, 104, 106, 100}, u"Basic record of 25 chars!", 0, 9.53},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.file);
    // New options for each case, so nothing taken from one record carries over to the next.
    auto options = MakeOptions();
    ASSERT_TRUE(options);
    const std::string bytes = ReadFixture(c.file);
    const CStr text(u"SI text"), gas(u"Ar");
    // The text and the gas name pass through the import unchanged and reach each converter as its
    // first and third argument.
    const bool taken = c.extended ? options->ImportSelectionFromExtendedRecord(text, Block(bytes), gas)
                                  : options->ImportSelectionFromBasicRecord(text, Block(bytes), gas);
    ASSERT_TRUE(taken);
    EXPECT_EQ(Selected(*options), c.selected);
    EXPECT_EQ(options->GetName(), CStr(c.name));
    EXPECT_EQ(options->GetTranspirationSwitch(), c.transpiration);
    EXPECT_NEAR(options->GetTubeDiameter(), c.diameter, 1e-6);
    const std::string kind = c.extended ? " extended [SI text] 2870 Ar" : " basic [SI text] 2870 Ar";
    // 104, 106 and 108 are selected in some of these cases too, but they have no converter and so
    // leave no entry.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"100" + kind, "102" + kind, "103" + kind}));
  }
}

TEST_F(ReportOptionsImportsTest, ShortRecordsAreRefusedAndChangeNothing) {
  auto options = MakeOptions();
  ASSERT_TRUE(options);
  // A valid record cut from 19604 to 8372 bytes: what remains is unchanged, so only the length can
  // be the reason to refuse it.
  const std::string kvx = ReadFixture("import_kvx.bin").substr(0, 8372);
  const std::string older = ReadFixture("import_extended_d6.bin").substr(0, 401);
  EXPECT_FALSE(options->ImportSelectionFromKvx(Block(kvx)));
  EXPECT_FALSE(options->ImportSelectionFromExtendedRecord(CStr(), Block(older), CStr()));
  EXPECT_FALSE(options->ImportSelectionFromBasicRecord(CStr(), Block(older.substr(0, 71)), CStr()));
  // An entirely empty record is refused in the same way as a short one.
  EXPECT_FALSE(options->ImportSelectionFromBasicRecord(CStr(), CRecordBlock(), CStr()));
  // After four refusals everything still stands as MakeOptions() left it and no converter has run,
  // so the length is tested before anything is written.
  EXPECT_EQ(Selected(*options), (std::vector<uint16_t>{109}));
  EXPECT_EQ(options->GetName(), CStr(u"Before"));
  EXPECT_EQ(options->GetTranspirationSwitch(), 1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ReportOptionsImportsTest, HishSelectsIsothermThenBetOrTheUserRangeThenLangmuir) {
  {
    auto options = MakeOptions(true);
    ASSERT_TRUE(options);
    options->ImportSelectionFromHish(true, 1500.0);
    // With relative data BET (103) is selected between the isotherm (102) and Langmuir (104).
    EXPECT_EQ(Selected(*options), (std::vector<uint16_t>{102, 103, 104}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"102 imported relative", "104 range 1500"}));
  }
  {
    auto options = MakeOptions(true);
    ASSERT_TRUE(options);
    options->ImportSelectionFromHish(false, 25000.0);
    // With absolute data 103 drops out. The range of 124 is set instead, but 124 itself is not
    // selected.
    EXPECT_EQ(Selected(*options), (std::vector<uint16_t>{102, 104}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"102 imported absolute", "104 range 25000"}));
    const auto* userDefined = dynamic_cast<const CReportType*>(options->GetTypes().FindTypeById(124));
    ASSERT_TRUE(userDefined);
    EXPECT_EQ(userDefined->GetPressureRange().GetStart(), 0.0);
    // The range runs from 0 to the top of the full absolute scale and does not depend on the 25000
    // passed in, which goes to 104 alone.
    EXPECT_EQ(userDefined->GetPressureRange().GetEnd(), DPressureAbsFull::Definition().maximum);
    EXPECT_FALSE(userDefined->GetPressureRange().IsRelative());
  }
}

TEST_F(ReportOptionsImportsTest, NewAdsorptiveAdaptsHkSummaryAndTheUserRangeByCapability) {
  struct SCase {
    const char* gas;
    bool propertyFlag;
    bool highPressure;
    double rangeEnd;  // 0: the user-defined range is left as it was
  };
  // Kr has neither flag and keeps its range. Ar has the property flag and gets the normal absolute
  // maximum; H2 also has the capability and gets the higher one.
  const SCase cases[] = {
      {"Kr", false, false, 0.0},
      {"Ar", true, false, DPressureAbs::Definition().maximum},
      {"H2", true, true, DPressureAbsHigh::Definition().maximum},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.gas);
    auto options = MakeOptions(true);
    ASSERT_TRUE(options);
    auto caps = std::make_shared<CSubsetOptions>();
    if (c.highPressure) caps->SetFlag(8208, 1);
    // Each case registers its own product name, such as "Gas Kr", because the caps are not cleared
    // between cases and one case must not read another's.
    const CStr product = CStr::FromUtf8(std::string("Gas ") + c.gas);
    RegisterProductCaps(product, caps);
    options->SetProductFamily(product);
    CAdsorptiveDataSubset gas(CFileSpec(CStr::FromUtf8((tmp.Path() / "g.ADP").string())), 3, 320, CStr(u"N2"));
    // The subset is built with N2 and renamed here, so a result of Kr, Ar or H2 can only come from
    // the mnemonic.
    gas.SetMnemonic(CStr::FromUtf8(c.gas));
    gas.GetProperties().nonCondensable = c.propertyFlag ? 1 : 0;
    options->ApplyAdsorptive(gas);
    const std::string hk = std::string("108 gas ") + c.gas;
    // 108 takes the gas name before 100 is cleared, although 100 comes first in the list, so these
    // calls don't follow list order.
    EXPECT_EQ(Calls(), (std::vector<std::string>{hk, "100 cleared"}));
    const auto* hkType = dynamic_cast<const CConvertingStandIn*>(options->GetTypes().FindTypeById(108));
    ASSERT_TRUE(hkType);
    EXPECT_EQ(hkType->params.GetAdsorbateName(), CStr::FromUtf8(c.gas));
    // An index of 0 or more means the parameters can also find the gas by that name, which holds
    // for all three gases.
    EXPECT_GE(hkType->params.IndexOfName(CStr::FromUtf8(c.gas)), 0);
    const auto* userDefined = dynamic_cast<const CReportType*>(options->GetTypes().FindTypeById(124));
    ASSERT_TRUE(userDefined);
    if (c.rangeEnd == 0.0) {
      // Unchanged means still relative and ending at 1.0, as the type was created.
      EXPECT_TRUE(userDefined->GetPressureRange().IsRelative());
      EXPECT_EQ(userDefined->GetPressureRange().GetEnd(), 1.0);
    } else {
      EXPECT_FALSE(userDefined->GetPressureRange().IsRelative());
      EXPECT_EQ(userDefined->GetPressureRange().GetStart(), 0.0);
      // For H2 this is the maximum of DPressureAbsHigh, for Ar that of DPressureAbs; the
      // capability flag makes the difference.
      EXPECT_EQ(userDefined->GetPressureRange().GetEnd(), c.rangeEnd);
    }
  }
}

}  // namespace
