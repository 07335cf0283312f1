// The options, sample log, validation and manufacturer isotherm report types: their records in every
// stored version, their parts over real samples and their member descriptions.
#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/settings/OptionKeyNotify.h"
#include "app/settings/OptionKeyTable.h"
#include "common/TempFolder.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/general/GeneralReportTypes.h"
#include "reports/general/ManuIsothermReport.h"
#include "reports/general/OptionsReportType.h"
#include "reports/general/SmpLogReportType.h"
#include "reports/general/ValidationReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/document/GasAdsSample.h"
#include "sample/log/SampleLog.h"

namespace {

using frameworktest::ReadFixture;

using frameworktest::ReadRecord;
using frameworktest::WriteRecord;

// Checks four report types from stored bytes to finished page items. The record tests read and
// rewrite fixtures of each version. The run tests build samples in a temporary folder, take each
// report type from the sample's own options, call DoInitReport and then EmitPart, and inspect the
// tables, texts and curves on the page. DoInitReport has to come before the parts are emitted, and
// again after a sample's capabilities change, since it builds the reference curves. The last test
// checks the order of the default report list.
std::string Id(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }

// The page keeps ownership of the item, and the index must be below its item count.
CReportDataItemBase* Item(const CReportPageData& page, size_t i) { return page.GetItems()[i].get(); }

// Every type's current record reads and writes back the same bytes; a cut one fails and keeps the
// defaults; a newer version is refused.
TEST(GeneralRecordTest, CurrentRecordsRoundTripAndBadOnesFail) {
  COptionsReportType options(nullptr);
  CSmpLogReportType log(nullptr);
  CManuIsothermReport manu(nullptr);
  CValidationReportType validation(nullptr);
  struct SCase {
    CReportType* type;
    const char* fixture;
    size_t size;
  };
  const SCase cases[] = {{&options, "options_v3.bin", 3},
                         {&log, "smplog_v2.bin", 3},
                         {&manu, "manu_v2.bin", 19},
                         {&validation, "validation_v3.bin", 45}};
  for (const SCase& c : cases) {
    const std::string fixture = ReadFixture(c.fixture);
    ASSERT_EQ(fixture.size(), c.size) << c.fixture;
    // Taken before the first read, while the object is fresh, to compare with its state after a
    // failed read.
    const std::string defaults = WriteRecord(*c.type);
    ASSERT_TRUE(ReadRecord(*c.type, fixture)) << c.fixture;
    EXPECT_EQ(WriteRecord(*c.type), fixture) << c.fixture;
    EXPECT_FALSE(ReadRecord(*c.type, fixture.substr(0, fixture.size() - 1))) << c.fixture;
    // The full record was loaded just before, so a cut read has to reset the object and not merely
    // leave it alone.
    EXPECT_EQ(WriteRecord(*c.type), defaults) << c.fixture;
    std::string newer = fixture;
    // The first byte is the version, so this makes it one higher than the current one.
    ++newer[0];
    EXPECT_FALSE(ReadRecord(*c.type, newer)) << c.fixture;
  }
  EXPECT_EQ(options.GetInclude(), 1);
  // The loop's last read of each object failed, so the fixture is loaded again before its values
  // are checked.
  ASSERT_TRUE(ReadRecord(manu, ReadFixture("manu_v2.bin")));
  EXPECT_EQ(manu.GetShowFlag(0), 1);
  EXPECT_EQ(manu.GetShowFlag(2), 0);
  EXPECT_EQ(manu.GetOverlayFlag(), 0);
  EXPECT_EQ(manu.GetScaleFactor(), 250.0);
  ASSERT_TRUE(ReadRecord(validation, ReadFixture("validation_v3.bin")));
  // A type's flag index is its id less 100, so id 113 is flag 13.
  EXPECT_TRUE(validation.IsTypeSelected(113));
  EXPECT_TRUE(validation.IsTypeSelected(120));
  EXPECT_FALSE(validation.IsTypeSelected(102));
  // Index 4 (id 104) is set, but ids 122 and 125 are never validated types.
  EXPECT_TRUE(validation.IsTypeSelected(104));
  // 122 and 125 would be flags 22 and 25, past the last flag, 21.
  EXPECT_FALSE(validation.IsTypeSelected(122));
  EXPECT_FALSE(validation.IsTypeSelected(125));
}

TEST(GeneralRecordTest, OlderVersionsSkipTheLegacyHeader) {
  {
    // Version 1 of the options report: the older block with three texts is read to its end.
    COptionsReportType type(nullptr);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("options_v1.bin")));
    EXPECT_EQ(type.GetInclude(), 0);
    // With the include flag at 0 the report has no part to emit.
    EXPECT_EQ(type.GetPartCount(), 0);
    COptionsReportType v2(nullptr);
    ASSERT_TRUE(ReadRecord(v2, ReadFixture("options_v2.bin")));
    // A version 2 record is written back in the version 3 layout.
    EXPECT_EQ(WriteRecord(v2), ReadFixture("options_v3.bin"));
    // A block whose texts run past the record fails and keeps the default.
    const std::string v1 = ReadFixture("options_v1.bin");
    COptionsReportType cut(nullptr);
    EXPECT_FALSE(ReadRecord(cut, v1.substr(0, v1.size() - 20)));
    // The stored flag is 0 and the default is 1, so a 1 here shows that nothing of the cut record
    // was kept.
    EXPECT_EQ(cut.GetInclude(), 1);
  }
  {
    CSmpLogReportType type(nullptr);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("smplog_v1.bin")));
    EXPECT_EQ(WriteRecord(type), ReadFixture("smplog_v2.bin"));
  }
  {
    CManuIsothermReport type(nullptr);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("manu_v1.bin")));
    EXPECT_EQ(WriteRecord(type), ReadFixture("manu_v2.bin"));
  }
  {
    // Version 1 holds 20 flags: the Dollimore-Heal flags become 0.
    CValidationReportType type(nullptr);
    // Set beforehand so that the read has to clear it. A fresh object already has 0 here and would
    // prove nothing.
    type.SetFlag(20, 1);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("validation_v1.bin")));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(type.GetFlag(i), 1) << i;
    EXPECT_FALSE(type.IsTypeSelected(120));
    EXPECT_FALSE(type.IsTypeSelected(121));
    // Id 119 is flag 19, the last that version 1 stores; 120 and 121 are the two added after it.
    EXPECT_TRUE(type.IsTypeSelected(119));
  }
}

TEST(GeneralRecordTest, DefaultsAndAnswers) {
  CManuIsothermReport manu(nullptr);
  // Only graph 2 is shown by default.
  EXPECT_EQ(manu.GetShowFlags(), (std::array<uint16_t, 4>{0, 0, 1, 0}));
  EXPECT_EQ(manu.GetOptionKey(), 6);
  EXPECT_TRUE(manu.IsPerDataSet());
  EXPECT_EQ(manu.GetOptionsTemplateId(), 5172);
  CValidationReportType validation(nullptr);
  // Flags 2 and 3 stand for ids 102 and 103, the isotherm and BET types.
  for (int i = 0; i < CValidationReportType::kFlagCount; ++i)
    EXPECT_EQ(validation.GetFlag(i), i == 2 || i == 3 ? 1 : 0) << i;
  // 22 is one past the last flag and gets the no-value text.
  EXPECT_EQ(CValidationReportType::SelLabel(22), CStr::CStrFromId(3433));
  EXPECT_EQ(CValidationReportType::SelLabel(11), CStr::CStrFromId(3411));
  COptionsReportType options(nullptr);
  EXPECT_EQ(options.GetReportTypeId(), 101);
  EXPECT_EQ(options.GetSubsetType(), 305);
  EXPECT_EQ(options.HasOptionsPage(), 0);
  EXPECT_FALSE(options.IsPerDataSet());
  GADList empty;
  // With no data sets the start fails and leaves exactly one error. Only its number is compared,
  // not the wording after it.
  EXPECT_FALSE(options.DoInitReport(empty, 0));
  ASSERT_EQ(options.GetErrors().size(), 1u);
  EXPECT_EQ(options.GetErrors()[0].ToUtf8().substr(0, 5), "1001-");
  EXPECT_FALSE(manu.DoInitReport(empty, 0));
  EXPECT_FALSE(validation.DoInitReport(empty, 0));
}

TEST(GeneralRecordTest, SampleLogNameFollowsTheSecuredMode) {
  COptionKeyTable keys;
  CSmpLogReportType type(nullptr);
  CStr name;
  type.GetTypeName(name);
  EXPECT_EQ(name, CStr::CStrFromId(3313));
  EXPECT_EQ(type.GetDisplayName(), CStr::CStrFromId(3313));
  // The type object is not rebuilt, so the name has to be worked out from the current option key
  // at each call.
  keys.SetFlag(COptionKeyNotify::kSecuredMode, 1);
  type.GetTypeName(name);
  EXPECT_EQ(name, CStr::CStrFromId(3724));
  EXPECT_EQ(type.GetDisplayName(), CStr::CStrFromId(3724));
  // The bytes are version 2 followed by the include flag 1 as a little-endian 16-bit number. The
  // name is not part of them.
  EXPECT_EQ(WriteRecord(type), std::string("\x02\x01\x00", 3));  // the record does not change
}

TEST(GeneralDescriptionTest, TypesDescribeTheirOptions) {
  ASSERT_TRUE(RegisterGeneralReportDescriptions());
  CManuIsothermReport manu(nullptr);
  // The object is passed as its base type, yet the tree has to list the members of the actual
  // type.
  const NMeta::STypeValue tree = NMeta::DescribeObject<CReportTypeBase>(&manu);
  ASSERT_EQ(tree.members.size(), 3u);
  const NMeta::STypeValue& shows = tree.members[0];
  EXPECT_EQ(shows.label, CStr::CStrFromId(3564));
  ASSERT_EQ(shows.members.size(), 4u);
  EXPECT_EQ(shows.members[2].value, CStr(u"1"));
  // The value keeps the stored number, while the display gives text 10348 for a set flag and 10349
  // for a cleared one.
  EXPECT_EQ(shows.members[2].display, CStr::CStrFromId(10348));
  EXPECT_EQ(shows.members[0].display, CStr::CStrFromId(10349));
  // Element labels count from 1, so index 3 ends in "(4)".
  EXPECT_EQ(shows.members[3].label, CStr::CStrFromId(3465).Concat(CStr(u" (4)")));
  EXPECT_EQ(tree.members[1].label,
            CStr::CStrFromId(3637).Concat(CStr(u" (")).Concat(CStr::CStrFromId(3434)).Concat(CStr(u")")));
  // The default scale factor is 400, printed without decimals.
  EXPECT_EQ(tree.members[2].value.ToUtf8(), "400");

  CValidationReportType validation(nullptr);
  const NMeta::STypeValue flags = NMeta::DescribeObject<CReportTypeBase>(&validation);
  ASSERT_EQ(flags.members.size(), 1u);
  ASSERT_EQ(flags.members[0].members.size(), 22u);
  EXPECT_EQ(flags.members[0].members[21].label, CStr::CStrFromId(3421));
  EXPECT_EQ(flags.members[0].members[3].value, CStr(u"1"));

  // Both types describe a single include flag, so one loop body serves for both. The loop owns the
  // two objects and deletes each after its checks.
  for (CReportTypeBase* type :
       std::initializer_list<CReportTypeBase*>{new COptionsReportType(nullptr), new CSmpLogReportType(nullptr)}) {
    const NMeta::STypeValue include = NMeta::DescribeObject(type);
    ASSERT_EQ(include.members.size(), 1u);
    ASSERT_EQ(include.members[0].members.size(), 1u);
    EXPECT_EQ(include.members[0].members[0].label, CStr::CStrFromId(3567));
    EXPECT_EQ(include.members[0].members[0].display, CStr::CStrFromId(10348));
    delete type;
  }
}

// A BET type whose checks fail, selectable by points so that the validation page lists it.
class CFailingBet : public frameworktest::CStandInReportType {
 public:
  // Id 103 belongs to validation flag 3, which is set by default, so the page lists this type
  // without further set-up.
  explicit CFailingBet(CCoordSubset* owner) : CStandInReportType(owner, {103, 311, 0, 1, true, u"BET", 0, true}) {}
  bool IsPointSelectable() const override { return true; }
  void GetTypeName(CStr& name) const override { name = u"BET"; }
  // Creates a CFailingBet again, so that a copy made for a sample's own list keeps these
  // overrides.
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CFailingBet(owner); }
  // Returns the text it added, so the caller can go on below it and the page can report it as its
  // last item.
  CReportDataItemBase* AddValidationItems(CReportPageData& page, const GADList&, CReportDataItemBase* after) override {
    CReportTextData* text = page.AddTextItem();
    text->SetText(CStr(u"BET details"));
    // With no item before it the text is left unanchored.
    if (after) text->AnchorTo(after, 6);
    return text;
  }
};

// Sets up a default report list with the real types and the failing BET type, and makes samples on
// demand. The list has to be in place before AddSample, because the tests look up report types in
// the options of each sample.
class GeneralRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto list = std::make_unique<CReportListBase>();
    // The types below are created with plain new, and the list frees them once it owns them.
    list->SetOwnsTypes(true);
    list->Add(new CIsothermReportType(nullptr));
    list->Add(new CFailingBet(nullptr));
    list->Add(new COptionsReportType(nullptr));
    list->Add(new CSmpLogReportType(nullptr));
    list->Add(new CValidationReportType(nullptr));
    list->Add(new CManuIsothermReport(nullptr));
    SetDefaultReportList(std::move(list));
    InstallReportOptionsFactories();
  }
  void TearDown() override {
    // The data sets point to the samples, so they have to go before the samples do.
    m_list.RemoveAll();
    m_samples.clear();
    // Registered capabilities are shared by the whole program and would otherwise reach the next
    // test.
    ClearProductCaps();
  }
  // A sample of the relative pressures (the first split adsorption), quantity 100 p, absolute 760 p.
  CGasAdsSample& AddSample(const std::string& name, const std::vector<double>& relative, uint32_t split) {
    // Each sample sits behind its own pointer, so references returned earlier stay valid when the
    // vector grows.
    m_samples.push_back(
        std::make_unique<CGasAdsSample>(CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())), kHVIEditing));
    CGasAdsSample& sample = *m_samples.back();
    std::vector<double> absolute;
    std::vector<double> adsorbed;
    for (double p : relative) {
      // A relative pressure of 0.05 gives an absolute one of 38 and a quantity of 5.
      absolute.push_back(760.0 * p);
      adsorbed.push_back(100.0 * p);
    }
    // An empty list leaves the pressure table untouched, which makes the sample without data that
    // the overlay test needs.
    if (!relative.empty())
      sample.GetCollectedData()->GetPressureTable().SetPointsFromArrays(
          absolute, relative, adsorbed, std::vector<double>(relative.size(), 0.0), split);
    auto set = std::make_unique<GAD>(&sample);
    // Filled only now, when the sample's pressure table already has its points.
    set->Fill();
    m_list.Add(std::move(set));
    return sample;
  }
  template <typename T>
  T& OwnType(CGasAdsSample& sample, int id) const {
    // The type comes from the sample's own list and not from the default one, so changes made
    // through the result affect this sample alone. The id must be in that list and belong to T.
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
    return *dynamic_cast<T*>(options->GetReportList()->FindTypeById(id));
  }
  // Collects the texts as the table shows them, one for each row of the column's data.
  static std::vector<std::string> Column(const CReportTableData& table, size_t column) {
    std::vector<std::string> texts;
    for (size_t row = 0; row < table.GetColumn(column)->GetData()->GetCount(); ++row)
      texts.push_back(table.GetColumn(column)->GetCellText(row).ToUtf8());
    return texts;
  }
  static void UseCapability(CGasAdsSample& sample, uint32_t id) {
    auto caps = std::make_shared<CSubsetOptions>();
    caps->SetFlag(id, 1);
    // The id is part of the name, so each capability gets its own registration, such as
    // "Caps1057".
    const CStr name = CStr(u"Caps") + CStr::FromUtf8(std::to_string(id));
    RegisterProductCaps(name, caps);
    // The family name links the sample to the capabilities registered under it, and a later call
    // replaces that link.
    sample.SetProductFamily(name);
  }

  // Members are destroyed in reverse order, so this scope outlives the samples and the data set
  // list declared below it.
  frameworktest::CSampleDocumentsScope m_documents;
  testsupport::TempFolder m_tmp{"general-", "/tmp"};
  std::vector<std::unique_ptr<CGasAdsSample>> m_samples;
  GADList m_list;
};

// Eight points that rise to 0.9 and fall back to 0.3, so an isotherm made from them has an
// adsorption and a desorption branch.
const std::vector<double> kIsotherm = {0.05, 0.1, 0.2, 0.3, 0.5, 0.9, 0.5, 0.3};

TEST_F(GeneralRunTest, OptionsAndLogReportsTakeTheirPartFromTheSample) {
  CGasAdsSample& sample = AddSample("S1.SMP", kIsotherm, 5);
  auto& options = OwnType<COptionsReportType>(sample, 101);
  ASSERT_TRUE(options.DoInitReport(m_list, 1));
  ASSERT_EQ(options.GetPartCount(), 1);
  CReportPageData page(u"options");
  CReportDataItemBase* last = options.EmitPart(0, page, m_list, nullptr);
  ASSERT_NE(last, nullptr);
  // The same items the sample's own parts report gives.
  CReportPageData expected(u"expected");
  // The sample writes the same report straight to a second page, so the expected item count does
  // not have to be fixed here.
  sample.AddPartsOptionsReport(expected, PartsOptionsReportOptions(), nullptr);
  EXPECT_EQ(page.GetItemCount(), expected.GetItemCount());
  EXPECT_GT(page.GetItemCount(), 4u);

  auto& log = OwnType<CSmpLogReportType>(sample, 112);
  // More entries than the report shows: it keeps the last 2000 of 2500, so the first row is entry
  // 500.
  for (int i = 0; i < 2500; ++i)
    sample.GetSampleLog()->AddEntry(CDateTime(), CStr::FromUtf8("entry " + std::to_string(i)));
  ASSERT_TRUE(log.DoInitReport(m_list, 1));
  CReportPageData logPage(u"log");
  auto* table = dynamic_cast<CReportTableData*>(log.EmitPart(0, logPage, m_list, nullptr));
  ASSERT_TRUE(table);
  const std::vector<std::string> texts = Column(*table, 2);
  ASSERT_EQ(texts.size(), 2000u);
  EXPECT_EQ(texts.front(), "entry 500");
  EXPECT_EQ(texts.back(), "entry 2499");
  // Clearing the flag takes effect without another DoInitReport.
  log.SetInclude(0);
  EXPECT_EQ(log.GetPartCount(), 0);
}

TEST_F(GeneralRunTest, ValidationPageListsTheChosenTypesInOrder) {
  CGasAdsSample& sample = AddSample("V1.SMP", kIsotherm, 5);
  auto& validation = OwnType<CValidationReportType>(sample, 122);
  ASSERT_TRUE(validation.DoInitReport(m_list, 1));
  {
    // Defaults: isotherm (passes), then BET (fails, with its details after the list).
    CReportPageData page(u"validation");
    CReportDataItemBase* last = validation.EmitPart(0, page, m_list, nullptr);
    // The three items are the heading, the list of results and the details that the failing type
    // added.
    ASSERT_EQ(page.GetItemCount(), 3u);
    auto* heading = dynamic_cast<CReportTableData*>(Item(page, 0));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->GetTitleText(), CStr::CStrFromId(7989));
    auto* results = dynamic_cast<CReportTableData*>(Item(page, 1));
    ASSERT_TRUE(results);
    EXPECT_EQ(Column(*results, 0), (std::vector<std::string>{Id(5488) + ":", "BET:"}));
    // The isotherm gets the text for a pass, 10022, and BET the one for a failure, 3110.
    EXPECT_EQ(Column(*results, 1), (std::vector<std::string>{Id(10022), Id(3110)}));
    auto* details = dynamic_cast<CReportTextData*>(last);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->GetText(), CStr(u"BET details"));
  }
  // All flags cleared, or only flags of ids that are never validated: the note 8055 and no rows.
  for (const std::vector<int>& set : {std::vector<int>{}, std::vector<int>{0, 1, 11, 12, 15, 16}}) {
    // The same report type is used for each set, so flags left from the previous round or the
    // defaults have to be cleared first.
    for (int i = 0; i < CValidationReportType::kFlagCount; ++i) validation.SetFlag(i, 0);
    for (int i : set) validation.SetFlag(i, 1);
    CReportPageData page(u"none");
    auto* note = dynamic_cast<CReportTextData*>(validation.EmitPart(0, page, m_list, nullptr));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->GetText(), CStr::CStrFromId(8055));
    // Heading and results table are there even when nothing is validated, followed by the note.
    ASSERT_EQ(page.GetItemCount(), 3u);
    EXPECT_EQ(dynamic_cast<CReportTableData*>(Item(page, 1))->GetColumnCount(), 0u);
  }
  // A selected type missing from the list counts: no note.
  validation.SetFlag(110 - 100, 1);
  CReportPageData page(u"missing");
  EXPECT_FALSE(dynamic_cast<CReportTextData*>(validation.EmitPart(0, page, m_list, nullptr)));
  // Only the heading and the results table remain.
  EXPECT_EQ(page.GetItemCount(), 2u);
}

TEST_F(GeneralRunTest, ValidationOptionsTableAndWhatItValidates) {
  CGasAdsSample& sample = AddSample("V2.SMP", kIsotherm, 5);
  auto& validation = OwnType<CValidationReportType>(sample, 122);
  // Flag 21 is off by default, so its row below can only be on because of this line.
  validation.SetFlag(121 - 100, 1);
  CReportPageData page(u"options");
  CExportOptions options;
  options.SetExportDefaults();
  auto* table = dynamic_cast<CReportTableData*>(validation.ExportToReport(page, options, nullptr));
  ASSERT_TRUE(table);
  const std::vector<std::string> labels = Column(*table, 0);
  // Of the 22 flags, six belong to ids that are never validated (0, 1, 11, 12, 15 and 16), which
  // leaves 16 rows.
  ASSERT_EQ(labels.size(), 16u);
  EXPECT_EQ(labels[0], Id(5488));
  EXPECT_EQ(labels[3], Id(7211));
  EXPECT_EQ(labels[15], Id(5951));
  const std::vector<std::string> values = Column(*table, 1);
  EXPECT_EQ(values[0], Id(10348));
  EXPECT_EQ(values[2], Id(10349));
  // Flag 21 appears in row 10 and not in the last row, so the table does not follow the order of
  // the flags.
  EXPECT_EQ(values[10], Id(10348));  // Dollimore-Heal desorption
  // The isotherm asks the validation type whether it is validated.
  auto& opts = *dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
  // Both the isotherm and the validation report are selected before the isotherm is asked.
  opts.SelectReport(102);
  opts.SelectReport(122);
  EXPECT_TRUE(OwnType<CIsothermReportType>(sample, 102).IsValidated(m_list));
  // Flag 2 is the isotherm's own, id 102. With it cleared the answer changes although both reports
  // stay selected.
  validation.SetFlag(2, 0);
  EXPECT_FALSE(OwnType<CIsothermReportType>(sample, 102).IsValidated(m_list));
}

TEST_F(GeneralRunTest, ManufacturerIsothermDefaultShowsTheIsothermAlone) {
  CGasAdsSample& sample = AddSample("M1.SMP", kIsotherm, 5);
  auto& manu = OwnType<CManuIsothermReport>(sample, 111);
  ASSERT_TRUE(manu.DoInitReport(m_list, 1));
  // Only graph 2 is shown by default, so it becomes part 0. Parts are numbered over the shown
  // graphs.
  ASSERT_EQ(manu.GetPartCount(), 1);
  CStr name;
  manu.GetPartName(name, 0);
  EXPECT_EQ(name, CStr::CStrFromId(6483));
  CReportPageData page(u"manu");
  auto* graph = dynamic_cast<CReportGraphData*>(manu.EmitPart(0, page, m_list, nullptr));
  ASSERT_TRUE(graph);
  ASSERT_EQ(graph->GetCurves().size(), 2u);
  const SReportCurve& adsorption = *graph->GetCurve(0);
  const SReportCurve& desorption = *graph->GetCurve(1);
  EXPECT_EQ(adsorption.GetNameText(), CStr::CStrFromId(6491));
  EXPECT_EQ(desorption.GetNameText(), CStr::CStrFromId(6492));
  EXPECT_EQ(adsorption.lineColor, 0u);
  EXPECT_EQ(desorption.lineColor, 0x000080u);
  EXPECT_EQ(adsorption.markerShape, 7);
  EXPECT_EQ(desorption.markerShape, 4);
  const std::vector<double> ax = adsorption.GetXColumn()->GetNumbers();
  const std::vector<double> dx = desorption.GetXColumn()->GetNumbers();
  const std::vector<CPressureData>& points = m_list.GetAt(0)->GetMainPoints();
  // The length of the branch is asked from the data set and not assumed to be the split of 5.
  const size_t a = m_list.GetAt(0)->GetAdsorptionCount();
  // Both checks protect the indexing below: there is a last adsorption point, and at least one
  // desorption point after it.
  ASSERT_GT(a, 1u);
  ASSERT_LT(a, points.size());
  ASSERT_EQ(ax.size(), a);
  // The desorption curve repeats the last adsorption point, hence one more than the points left.
  // Were the turn after six of the eight points, it would have three.
  ASSERT_EQ(dx.size(), points.size() - a + 1);
  // The desorption branch is mirrored at 2.000001 and starts at the last adsorption point.
  const double scale = DPressureRel::Definition().units.ToDisplay(1.0);
  // Mirroring puts a relative pressure of 0.9 at 1.100001 and 0.5 at 1.500001, so the falling
  // branch runs on to the right.
  EXPECT_NEAR(dx[0], (2.000001 - points[a - 1].GetValue(1)) * scale, 1e-12);
  EXPECT_NEAR(dx.back(), (2.000001 - points.back().GetValue(1)) * scale, 1e-12);
  // Both branches have the same quantity at the shared point, so the curve has no step there.
  EXPECT_NEAR(desorption.GetYColumn()->GetNumbers()[0], adsorption.GetYColumn()->GetNumbers().back(), 1e-12);
  // All shows off: no part.
  for (int g = 0; g < 4; ++g) manu.SetShowFlag(g, 0);
  EXPECT_EQ(manu.GetPartCount(), 0);
}

TEST_F(GeneralRunTest, ManufacturerReferenceCurvesByCapability) {
  CGasAdsSample& sample = AddSample("M2.SMP", kIsotherm, 5);
  auto& manu = OwnType<CManuIsothermReport>(sample, 111);
  ASSERT_TRUE(manu.DoInitReport(m_list, 1));
  // Without a capability only graph 3 has reference curves.
  EXPECT_EQ(manu.GetGraph(0).curveCount, 0);
  EXPECT_EQ(manu.GetGraph(1).curveCount, 0);
  EXPECT_EQ(manu.GetGraph(3).curveCount, 2);

  UseCapability(sample, 1057);
  // The second run shows that the curves are built anew. If they were added to the first run's,
  // the counts would grow.
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(manu.DoInitReport(m_list, 1));
    EXPECT_EQ(manu.GetGraph(0).curveCount, 6) << run;
    EXPECT_EQ(manu.GetGraph(1).curveCount, 2) << run;
  }
  // Showing graphs 0 and 1 alone makes their part numbers equal to their graph numbers.
  for (int g = 0; g < 4; ++g) manu.SetShowFlag(g, g < 2 ? 1 : 0);
  ASSERT_EQ(manu.GetPartCount(), 2);
  // Curves 0 and 1 are the sample's own branches, so the reference curves start at index 2.
  const auto refs = [](const CReportGraphData& graph) {
    std::vector<const SReportCurve*> curves;
    for (size_t i = 2; i < graph.GetCurves().size(); ++i) curves.push_back(graph.GetCurve(i));
    return curves;
  };
  CReportPageData page0(u"g0");
  auto* graph0 = dynamic_cast<CReportGraphData*>(manu.EmitPart(0, page0, m_list, nullptr));
  ASSERT_TRUE(graph0);
  const std::vector<const SReportCurve*> curves0 = refs(*graph0);
  ASSERT_EQ(curves0.size(), 6u);
  // The curves come in pairs of one colour. The first of a pair has no name of its own and is
  // called "Overlay" with its number counted from 1; the second is named by a string id.
  const std::vector<std::string> names = {"Overlay 1", Id(6497), "Overlay 3", Id(6498), "Overlay 5", Id(6499)};
  const std::vector<uint32_t> colours = {0x808000, 0x808000, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF};
  for (size_t c = 0; c < 6; ++c) {
    EXPECT_EQ(curves0[c]->GetNameText().ToUtf8(), names[c]) << c;
    EXPECT_EQ(curves0[c]->lineColor, colours[c]) << c;
    EXPECT_EQ(curves0[c]->drawStyle, 1);
  }

  // Graph 1: scaled by 400 and moved by 0.05 away from the factor; its range is 396 to 404.
  CReportPageData page1(u"g1");
  auto* graph1 = dynamic_cast<CReportGraphData*>(manu.EmitPart(1, page1, m_list, nullptr));
  ASSERT_TRUE(graph1);
  const auto display = [](double q) { return DVolumeAds::Definition().units.ToDisplay(q); };
  const std::vector<const SReportCurve*> curves1 = refs(*graph1);
  ASSERT_EQ(curves1.size(), 2u);
  // The curves lie half a percent either side of 400, at 398 and 402. Moving them out by 0.05
  // gives 397.95 and 402.05.
  EXPECT_NEAR(curves1[0]->GetYColumn()->GetNumbers()[0], display(397.95), 1e-9);
  EXPECT_NEAR(curves1[1]->GetYColumn()->GetNumbers()[0], display(402.05), 1e-9);
  EXPECT_EQ(curves1[1]->GetNameText(), CStr::CStrFromId(6493));
  const SReportGraphAxis* y = graph1->FindAxis(2);
  // The axis runs one percent either side of the factor: 4 below and 4 above 400.
  EXPECT_NEAR(y->minimum, display(396.0), 1e-9);
  EXPECT_NEAR(y->maximum, display(404.0), 1e-9);
  // The subtitle has to quote the scale factor; -1 is the answer for text that is not found.
  EXPECT_NE(graph1->GetSubtitle().GetText().FindText(u"400"), -1);
  // Scaled quantities: q * 760 / p of the sample's points.
  const std::vector<double> scaled = graph1->GetCurve(0)->GetYColumn()->GetNumbers();
  const CPressureData& first = m_list.GetAt(0)->GetMainPoints()[0];
  // For the first point this is 5 * 760 / 38 = 100. Value 4 is the quantity and value 3 the
  // absolute pressure.
  EXPECT_NEAR(scaled[0], display(first.GetValue(4) * 760.0 / first.GetValue(3)), 1e-9);

  // 1054 and 1058 give the same curves.
  const auto firstY = [&] { return manu.GetGraph(0).curves[0].points[2].second; };
  UseCapability(sample, 1058);
  // Changing the sample's family does not touch graphs already built, so the report is started
  // again.
  ASSERT_TRUE(manu.DoInitReport(m_list, 1));
  EXPECT_EQ(firstY(), -0.15);
}

TEST_F(GeneralRunTest, ManufacturerOverlaysAndTheirErrors) {
  CGasAdsSample& sample = AddSample("M3.SMP", kIsotherm, 5);
  AddSample("EMPTY.SMP", {}, 0);
  AddSample("O2.SMP", kIsotherm, 5);
  auto& manu = OwnType<CManuIsothermReport>(sample, 111);
  // The number of instances covers all three data sets here, where the tests above pass 1 for a
  // single sample.
  ASSERT_TRUE(manu.DoInitReport(m_list, manu.GetInstanceCount(m_list)));
  EXPECT_TRUE(manu.HasErrorPart());
  // Data set 1 has no points and is excluded, but the start as a whole still succeeds.
  EXPECT_TRUE(manu.IsExcluded(1));
  EXPECT_FALSE(manu.IsExcluded(2));
  // The same shortened path appears in the error list and as the name of the overlay's curves.
  const std::string empty = m_samples[1]->GetFileName().GetCompactPath(54).ToUtf8();
  const std::string o2 = m_samples[2]->GetFileName().GetCompactPath(54).ToUtf8();
  std::vector<std::string> errors;
  for (const CStr& e : manu.GetErrors()) errors.push_back(e.ToUtf8());
  // The whole list is compared in order. Text 5417 stands between the other entries, and the
  // overlays are named in data set order.
  EXPECT_EQ(errors, (std::vector<std::string>{Id(5415), Id(5417), Id(5416) + empty, Id(5417), Id(8147), Id(5417),
                                              Id(5416) + o2, Id(5417), Id(5420)}));
  // The list of errors takes part 0 and moves the graph to part 1.
  ASSERT_EQ(manu.GetPartCount(), 2);
  CStr name;
  manu.GetPartName(name, 0);
  EXPECT_EQ(name, CStr::CStrFromId(6494));
  CReportPageData page(u"overlays");
  EXPECT_TRUE(dynamic_cast<CReportTableData*>(manu.EmitPart(0, page, m_list, nullptr)));
  auto* graph = dynamic_cast<CReportGraphData*>(manu.EmitPart(1, page, m_list, nullptr));
  ASSERT_TRUE(graph);
  // Two pairs, the excluded overlay left out, named by file and coloured by data set.
  ASSERT_EQ(graph->GetCurves().size(), 4u);
  EXPECT_EQ(graph->GetCurve(2)->GetNameText().ToUtf8(), o2);
  // Colour and marker follow the data set's index, 2, and not the position among the drawn
  // overlays. Leaving one out therefore does not change the look of the others.
  EXPECT_EQ(graph->GetCurve(2)->lineColor, CManuIsothermReport::DataSetColor(2));
  EXPECT_EQ(graph->GetCurve(3)->markerShape, GetCurveMarker(2));
  // Overlay flag off: one pair of the sample only.
  manu.SetOverlayFlag(0);
  CReportPageData single(u"single");
  graph = dynamic_cast<CReportGraphData*>(manu.EmitPart(1, single, m_list, nullptr));
  ASSERT_EQ(graph->GetCurves().size(), 2u);
  // With one pair left, the curves go back to the names of the branches instead of the file name.
  EXPECT_EQ(graph->GetCurve(0)->GetNameText(), CStr::CStrFromId(6491));
}

TEST(ManuIsothermGraphTest, AddingReferenceCurves) {
  SManufactIsoGraph graph;
  // The points end at the first whose x is the largest double.
  ASSERT_TRUE(graph.AddReferenceCurve({{1, 2}, {3, 4}, {std::numeric_limits<double>::max(), 0}, {5, 6}}));
  // Two points count. The third only marks the end, and the point after it is dropped.
  EXPECT_EQ(graph.curves[0].count, 2);
  // The first reference curve gets this colour without one being passed.
  EXPECT_EQ(graph.curves[0].color, 0xFF0000u);
  // Slot 0 is already taken, so seven more fill the eight slots. The ninth curve is refused and
  // the count stays at 8.
  for (int i = 1; i < 8; ++i) ASSERT_TRUE(graph.AddReferenceCurve({{0, 0}}));
  EXPECT_FALSE(graph.AddReferenceCurve({{9, 9}}));
  EXPECT_EQ(graph.curveCount, 8);
  SManufactIsoGraph none;
  // With no curve there is no last one to name, and the call has to leave the graph unchanged.
  none.SetLastName(CStr(u"x"));
  EXPECT_EQ(none.curveCount, 0);
}

}  // namespace

namespace {

// The real types take their rows of the default report list, after the isotherm, in the table's order.
TEST(GeneralDefaultListTest, TheTypesFillTheirRows) {
  frameworktest::CSampleDocumentsScope documents;
  // Factories are shared by the whole program. Clearing them first keeps other types out of the
  // list, and clearing them at the end leaves none for later tests.
  ClearReportTypeFactories();
  InstallIsothermReportType();
  InstallGeneralReportTypes();
  ASSERT_TRUE(BuildDefaultReportList(CFileSpec(u"/tmp/settings/"), u"aldrane"));
  const CReportListBase* list = GetDefaultReportList();
  ASSERT_TRUE(list);
  std::vector<int> ids;
  for (int i = 0; i < list->GetCount(); ++i) ids.push_back(list->GetTypeAt(i)->GetReportTypeId());
  // The order is neither that of the ids nor that of any sorting, so it is compared as a whole.
  EXPECT_EQ(ids, (std::vector<int>{102, 101, 112, 122, 111}));
  // Finding the id is not enough: the entry has to be of the real class, which only its own
  // factory creates.
  EXPECT_TRUE(dynamic_cast<CValidationReportType*>(list->FindTypeById(122)));
  EXPECT_TRUE(dynamic_cast<CManuIsothermReport*>(list->FindTypeById(111)));
  ClearReportTypeFactories();
}

}  // namespace
