// Rows of the sample-information header by product capabilities and secured mode.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "common/TempFolder.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "conditions/pressure/GasAdsPressureOpt.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/framework/run/SampleInfoHeader.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/text/ReportHeaderData.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

// Starting values shared by the tests that bind plain values instead of a document. The function
// returns a fresh struct at each call, so a test may change its copy without touching the others.
SSampleHeaderValues Values() {
  SSampleHeaderValues v;
  v.applicationName = u"Analyzer";
  v.sampleLine = u"S1";
  v.gasName = u"N2";
  v.filePath = u"/data/S1.SMP";
  v.infoLabels = {u"Sample:", u"Operator:", u"Submitter:", u"Bath:"};
  v.infoTexts = {u"one", u"two", u"three", u"four"};
  v.infoHidden = {false, true, false, true};
  v.firstFreeSpace = 10.0;
  v.secondFreeSpace = 30.0;
  v.firstPoint = v.lastPoint = 5;
  v.comment = u"short comment";
  return v;
}

// Labels stand in columns 0 and 2 with their values to the right, in 1 and 3. They are gathered
// into a set so that a check does not depend on the row or column where a label lands.
std::set<std::u16string> InfoLabels(CReportHeaderData& header) {
  std::set<std::u16string> labels;
  CReportTableData& table = header.GetInfoTable();
  for (size_t column : {size_t{0}, size_t{2}}) {
    // GetColumn is dereferenced without a test below, so a table too narrow for a second label
    // column must be skipped here.
    if (column >= table.GetColumnCount()) continue;
    // Ten rows is the reach of this search. If a column ever holds more, raise the bound here and
    // in InfoRows, or labels further down go unseen.
    for (size_t row = 0; row < 10; ++row) {
      const CStr text = table.GetColumn(column)->GetCellText(row);
      if (!text.IsEmpty()) labels.insert(text.Text());
    }
  }
  return labels;
}

// Labels are compared through their string ids, so the tests hold whatever wording the resources
// give.
std::u16string Id(uint32_t id) { return CStr::CStrFromId(id).Text(); }

// `caps` holds the ids for which the capability query answers true. A row named in neither
// `present` nor `absent` is not checked, so a case lists just the rows that its capabilities or
// mode affect.
struct SHeaderCase {
  std::set<uint32_t> caps;
  bool secured;
  std::vector<uint32_t> present;
  std::vector<uint32_t> absent;
};

TEST(SampleInfoHeaderTest, RowsFollowCapabilitiesAndSecuredMode) {
  // The first case is the plain header; the others show what one change does. Capability 1030
  // drops rows 6867, 6871, 6873 and 6876 and brings 6930, 6940, 6937 and 6921; 8208 puts 8149 and
  // 8150 in place of 6873 and 6874; 8216 alone gives 6943, but together with 1055 it gives 6942
  // instead.
  const SHeaderCase cases[] = {
      {{}, false, {6864, 6865, 6867, 6870, 6871, 6872, 6873, 6874, 6876}, {6930, 3657, 3659, 8149, 6944, 6942}},
      {{1030}, false, {6930, 6940, 6937, 6921}, {6867, 6871, 6873, 6876}},
      {{}, true, {3657, 3659}, {}},
      {{8208}, false, {8149, 8150}, {6873, 6874}},
      {{8210}, false, {6944}, {}},
      {{8216}, false, {6943}, {6942}},
      {{8216, 1055}, false, {6942}, {6943}},
  };
  for (const SHeaderCase& c : cases) {
    // The writer is not handed this table, yet the secured rows hang on its flag 7, so the table
    // has to stay alive until the header is formatted.
    COptionKeyTable keys;
    keys.SetFlag(7, c.secured ? 1 : 0);
    SSampleHeaderValues values = Values();
    // A letter with a known model, so a model row cannot go missing merely because the code names
    // no instrument.
    values.modelLetterCode = 'T';
    CSampleInfoHeaderWriter writer;
    writer.Bind(values, [&](uint32_t id) { return c.caps.count(id) != 0; });
    // Fixed time and user texts keep the header independent of the clock and the account that runs
    // the test.
    writer.SetNowText([] { return CStr(u"12/17/2026 10:00:00"); });
    writer.SetUserText([] { return CStr(u"tester"); });
    CReportHeaderData header;
    writer.FormatSampleInfoHeader(header, false);
    const auto labels = InfoLabels(header);
    for (uint32_t id : c.present) EXPECT_TRUE(labels.count(Id(id))) << "row " << id << " missing";
    for (uint32_t id : c.absent) EXPECT_FALSE(labels.count(Id(id))) << "row " << id << " present";
  }
}

TEST(SampleInfoHeaderTest, PairRowsSkipHiddenLinesAndTheCommentFollowsItsPage) {
  CSampleInfoHeaderWriter writer;
  // One binding serves both headers below; just the second argument of FormatSampleInfoHeader
  // differs between them.
  writer.Bind(Values(), [](uint32_t id) { return id == 1045; });
  CReportHeaderData shortComment;
  writer.FormatSampleInfoHeader(shortComment, false);
  CReportTableData& pairs = shortComment.GetPairTable();
  EXPECT_EQ(pairs.GetColumn(0)->GetCellText(0), CStr(u"Sample:"));
  EXPECT_EQ(pairs.GetColumn(0)->GetCellText(1), CStr(u"Submitter:"));
  // The file path comes after the two visible lines, which puts it in row 2; with a hidden line
  // left as a blank row it would stand lower.
  EXPECT_EQ(pairs.GetColumn(1)->GetCellText(2), CStr(u"/data/S1.SMP"));
  EXPECT_NE(shortComment.GetLabelledLine().GetText().FindText(u"short comment"), -1);

  CReportHeaderData longComment;
  writer.FormatSampleInfoHeader(longComment, true);
  // The text is the same short comment as before, so it is the argument, not the length, that
  // keeps it out of this header.
  EXPECT_EQ(longComment.GetLabelledLine().GetText().FindText(u"short comment"), -1);
}

TEST(SampleInfoHeaderTest, InstrumentModelLetters) {
  // Letters in both cases are in use, and near neighbours differ by a suffix: T gives K643C while
  // U gives K643.
  const std::pair<char16_t, const char16_t*> models[] = {
      {u'L', u"K646"}, {u'M', u"K645"}, {u'N', u"K642"},   {u'S', u"K644"},   {u'T', u"K643C"},
      {u'U', u"K643"}, {u'V', u"K641"}, {u'a', u"K607 a"}, {u'p', u"K607 p"}, {u'C', u"INTERNAL: Not Pellion"}};
  for (const auto& [letter, model] : models) EXPECT_EQ(InstrumentModelOfLetter(letter), CStr(model));

  // A stored code below 32 is a letter from "A"; "Z" and codes past the printable range give no row.
  const std::pair<uint8_t, const char16_t*> codes[] = {
      {2, u"INTERNAL: Not Pellion"}, {'T', u"K643C"}, {'Z', nullptr}, {200, nullptr}, {'1', nullptr}};
  // Worked example: code 2 is below 32, so it becomes 65 + 2 = 67, the letter C. T is 84 and is
  // taken as it stands. The character 1 is printable but names no model, so it gives no row
  // either.
  for (const auto& [code, model] : codes) {
    SSampleHeaderValues values = Values();
    values.modelLetterCode = code;
    CSampleInfoHeaderWriter writer;
    // Both capabilities are on, the combination that shows row 6942 in the rows test.
    writer.Bind(values, [](uint32_t id) { return id == 8216 || id == 1055; });
    CReportHeaderData header;
    writer.InstrumentModelText(header);
    // InstrumentModelText is called alone on an empty header, so its row can only be row 0, with
    // the value in column 1.
    const CStr value = header.GetInfoTable().GetColumn(1)->GetCellText(0);
    // Without a row the cell reads as empty text, which is what a null model stands for. The cast
    // prints the code as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(value, model ? CStr(model) : CStr()) << int(code);
  }
}

TEST(SampleInfoHeaderTest, DegasStepsFormThePreparationTable) {
  SSampleHeaderValues values = Values();
  values.prepSwitch = true;
  values.tubeKind = 2;
  values.temperatureUnit = u"°C";
  values.prepSteps = {{u"90", u"10", u"60"}, {u"150", u"10", u"120"}, {u"300", u"5", u"600"}};
  CSampleInfoHeaderWriter writer;
  // No capability query is bound here, so formatting has to cope with an empty one.
  writer.Bind(values, nullptr);
  CReportHeaderData header;
  writer.FormatSampleInfoHeader(header, false);
  // Four columns: the step number and the three texts of a step.
  EXPECT_EQ(header.GetPrepColumnCount(), 4);
  CReportTableData& prep = header.GetPrepTable();
  ASSERT_EQ(prep.GetColumnCount(), 4u);
  EXPECT_EQ(prep.GetColumn(0)->GetCellText(0), CStr::CStrFromId(8325));
  EXPECT_NE(prep.GetColumn(1)->GetCellText(0).FindText(u"°C"), -1);
  // Row 0 holds the headings, so step 3 stands in row 3: 3, 300, 5, 600.
  EXPECT_EQ(prep.GetColumn(0)->GetCellText(3), CStr(u"3"));
  EXPECT_EQ(prep.GetColumn(1)->GetCellText(3), CStr(u"300"));
  EXPECT_EQ(prep.GetColumn(3)->GetCellText(3), CStr(u"600"));

  // The switch and the steps stay as they were; the tube kind alone takes the table away. The
  // header is a new one, so the count of 0 comes from this run.
  values.tubeKind = 1;
  writer.Bind(values, nullptr);
  CReportHeaderData noTable;
  writer.FormatSampleInfoHeader(noTable, false);
  EXPECT_EQ(noTable.GetPrepColumnCount(), 0);
}

// The information rows, label to value.
std::map<std::u16string, std::u16string> InfoRows(CReportHeaderData& header) {
  std::map<std::u16string, std::u16string> rows;
  CReportTableData& table = header.GetInfoTable();
  for (size_t column : {size_t{0}, size_t{2}}) {
    // A value stands one column to the right of its label, so label column 2 needs a table of four
    // columns.
    if (column + 1 >= table.GetColumnCount()) continue;
    for (size_t row = 0; row < 10; ++row) {
      const CStr label = table.GetColumn(column)->GetCellText(row);
      // The tests look rows up with operator[], so a missing label yields an empty text and a
      // failed comparison rather than an exception.
      if (!label.IsEmpty()) rows[label.Text()] = table.GetColumn(column + 1)->GetCellText(row).Text();
    }
  }
  return rows;
}

// Bound to a sample document, every row shows the sample's own values with their display digits
// and units.
TEST(SampleInfoHeaderTest, RowsOfASampleCarryItsValuesWithUnits) {
  testsupport::TempFolder tmp{"header-", "/tmp"};
  CreateFileManager(u"Aldrane K618");
  // The registry is emptied before the types are registered, so nothing an earlier test registered
  // is left in it.
  ClearSubsetTypeRegistry();
  RegisterGasAdsSubsetTypes();
  COptionKeyTable keys;
  keys.SetFlag(7, 1);  // secured: the run row too
  {
    // The inner block closes the sample before the registry is cleared and the file manager
    // destroyed below.
    CGasAdsSample sample(CFileSpec(CStr::FromUtf8((tmp.Path() / "H.SMP").string())), kHVIEditing);
    ASSERT_TRUE(sample.HasAllParts());
    CGasAdsCollectedData& data = *sample.GetCollectedData();
    data.GetPoAndT().SetBathTemperature(77.35);
    data.GetFreeSpace().SetMethodCode(CGasCollFreespace::kEntered);
    // The cold volume goes in first, whereas GetFreeSpaceValues gives the warm one first: 10.5
    // belongs to row 6873 and 30.1234 to row 6874.
    data.GetFreeSpace().SetVolumes(30.1234, 10.5);
    data.SetAnalyst(u"Ana Lyst");
    CSampleMass& mass = sample.GetGasAdsSmpInfo()->GetMass();
    mass.sampleMass.SetValue(0.1234);
    mass.density.SetValue(2.5);
    auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions());
    ASSERT_TRUE(conditions);
    conditions->GetPressureOptions().m_lowPressureDoseSwitch = 1;
    conditions->GetPressureOptions().m_lowPressureDose = 2.5;
    conditions->GetEquilibration().SetSingleInterval(12);

    CSampleInfoHeaderWriter writer;
    writer.Bind(sample);
    CReportHeaderData header;
    writer.FormatSampleInfoHeader(header, false);
    auto rows = InfoRows(header);
    // The unit label comes from the definition of the quantity, so the expected texts do not spell
    // out units.
    const auto unit = [](const CTypedNumberDefBase& d) { return std::u16string(u" ") + d.GetUnitLabelText().Text(); };
    double warm = 0;
    double cold = 0;
    data.GetFreeSpaceValues(false, warm, cold);
    EXPECT_NEAR(warm, 10.5, 1e-9);
    EXPECT_NEAR(cold, 30.1234, 1e-9);
    // The digits are fixed for each quantity: 77.35 is shown as 77.350, a density of 2.5 as 2.500
    // and a volume of 10.5 as 10.5000.
    EXPECT_EQ(rows[Id(6867)], u"77.350" + unit(DBathTemp::Definition()));
    EXPECT_EQ(rows[Id(6872)], u"0.1234" + unit(DSampleMass::Definition()));
    // The warm row also ends with the text for how the free space was obtained; the cold row does
    // not.
    EXPECT_EQ(rows[Id(6873)],
              u"10.5000" + unit(DFreespaceVolume::Definition()) + u" " + Id(data.GetFreeSpace().GetTypeTextId()));
    EXPECT_EQ(rows[Id(6874)], u"30.1234" + unit(DFreespaceVolume::Definition()));
    EXPECT_EQ(rows[Id(6876)], u"12 " + Id(10278));
    // A quantity per gram, shown in the unit the user chose.
    EXPECT_EQ(rows[Id(6877)], DLowPressDose(2.5).FormatWithUnit().Text());
    EXPECT_EQ(rows[Id(6900)], u"2.500" + unit(DSampleDensity::Definition()));
    EXPECT_EQ(rows[Id(3657)], u"Ana Lyst");
    // Guards the check of row 6873: with an empty method text that comparison could pass without
    // showing a method at all.
    EXPECT_FALSE(Id(data.GetFreeSpace().GetTypeTextId()).empty());
  }
  ClearSubsetTypeRegistry();
  DestroyFileManager();
}

}  // namespace
