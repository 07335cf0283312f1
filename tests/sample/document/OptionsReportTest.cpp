/*
 * Builds gas-adsorption samples and checks the report pages made from them by the order, titles
 * and labels of their items. Small helpers reduce a page or a table to a list of strings, and the
 * expected strings are mostly looked up by id in the program's own text table. Which sections and
 * rows appear depends on the export options, the sample's status and data type, the capabilities
 * of its product family and its report options. Capabilities, part sections and part factories are
 * registered outside the sample, so they have to be set and removed around the code that uses
 * them.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/framework/rpo/ReportOptionsFace.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"
#include "sample/document/SamplePart.h"
#include "sample/FakeReportOptions.h"
#include "sample/FileTestEnvironment.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/log/SampleLog.h"
#include "sample/RecordFixtures.h"
#include "sample/tube/SampleTube.h"

namespace {

// Expected and actual texts come from the same table. If it were not loaded, both sides could be
// equally empty and still match, which is why SetUp compares one id with its literal wording.
std::string Text(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }

// The outline of a degas section of layout 0 with titles.
std::vector<std::string> DegasOutline() {
  // One entry for each of the five tables, in page order. The tables carry their titles
  // themselves, so these do not appear as lines of an outline.
  return {"[" + Text(8321), "[" + Text(8338), "[" + Text(8344), "[" + Text(8347), "[" + Text(8348)};
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The page as lines: a title's text, or "[" and a table's first label.
std::vector<std::string> Outline(const CReportPageData& page) {
  std::vector<std::string> lines;
  for (const auto& item : page) {
    // Items that are neither text nor table leave no line, so a test that must notice them has to
    // count the page's items too.
    if (const auto* text = dynamic_cast<const CReportTextData*>(item.get())) {
      lines.push_back(text->GetText().ToUtf8());
    } else if (const auto* table = dynamic_cast<const CReportTableData*>(item.get())) {
      const auto column = table->GetColumnCount() > 0 ? table->GetColumn(0) : nullptr;
      // A table without columns or rows still yields a bare bracket. An empty points table can
      // therefore be told from a missing one.
      const bool rows = column && column->GetData()->GetCount() > 0;
      lines.push_back("[" + (rows ? column->GetCellText(0).ToUtf8() : std::string()));
    }
  }
  return lines;
}

// The column of a table's labels.
std::vector<std::string> Labels(const CReportDataItemBase* item) {
  std::vector<std::string> labels;
  const auto* table = dynamic_cast<const CReportTableData*>(item);
  // An item that is null or no table gives an empty list, so the caller's comparison fails instead
  // of the test crashing. A table passed here must have at least one column.
  if (!table) return labels;
  const auto column = table->GetColumn(0);
  for (size_t row = 0; row < column->GetData()->GetCount(); ++row) labels.push_back(column->GetCellText(row).ToUtf8());
  return labels;
}

// The four values are headings, sample log, setup parts and collected data, in that order; the
// other fields keep the defaults of CExportOptions.
CExportOptions Options(uint8_t headings, uint8_t log, uint8_t parts, uint8_t data) {
  CExportOptions options;
  options.m_headings = headings;
  options.m_sampleLog = log;
  options.m_setupParts = parts;
  options.m_dataTwo = data;
  return options;
}

class OptionsReportTest : public sampletest::CFileTestEnvironment {
 protected:
  void SetUp() override {
    CFileTestEnvironment::SetUp();
    RegisterGasAdsSubsetTypes();
    ClearProductCaps();
    ASSERT_EQ(Text(1821), "Sample Information");  // the outlines compare texts
  }
  void TearDown() override {
    // A section set by a test captures that test's locals by reference, so it must not stay
    // registered once the test has ended.
    NOptionsReport::SetPartSection(CGasAdsSample::kAnalysisConditionsType, nullptr);
    ClearProductCaps();
    CFileTestEnvironment::TearDown();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }
  // A product with the capabilities, made the document's own set.
  static void UseCapabilities(CCoordSubset& doc, std::initializer_list<uint32_t> ids) {
    auto caps = std::make_shared<CSubsetOptions>();
    // Each listed id is set to 1. The set is registered under the family name Test, and the
    // document is tied to it by that name.
    for (uint32_t id : ids) caps->SetFlag(id, 1);
    RegisterProductCaps(CStr(u"Test"), caps);
    doc.SetProductFamily(CStr(u"Test"));
  }

  testsupport::TempFolder m_tmp{"optrep-", "/tmp"};
  CReportPageData m_page{u"page"};
};

// Without data the default report adds nothing to the page and returns null, so there is no last
// item for a caller to anchor to.
TEST_F(OptionsReportTest, DefaultReportOfASampleWithoutDataIsEmpty) {
  CGasAdsSample sample(Path("a.SMP"), kHVIEditing);
  ASSERT_EQ(sample.GetStatus(), kSampleNoData);
  EXPECT_EQ(sample.AddDefaultOptionsReport(m_page), nullptr);
  EXPECT_EQ(m_page.GetItemCount(), 0u);
}

TEST_F(OptionsReportTest, PartsInOrderAndTheTubeByCapability) {
  CGasAdsSample sample(Path("a.SMP"), kHVIEditing);
  sample.GetGasAdsSmpInfo()->SetMethodDescription(CStr());
  CCoordSubset* seen = nullptr;
  bool collected = false;
  NOptionsReport::SetPartSection(
      CGasAdsSample::kAnalysisConditionsType,
      [&](CCoordSubset& part, CReportPageData& page, CReportDataItemBase* previous, bool collectedData) {
        seen = &part;
        collected = collectedData;
        CReportDataItemBase* item = page.AddTextItem();
        // The section must hang its item on the previous one and return it, since the following
        // item is anchored to what it returns. The item has no text and shows up as an empty line
        // in the outlines below.
        item->AnchorTo(previous, 0);
        return item;
      });
  CReportDataItemBase* last = sample.AddOptionsReport(m_page, Options(1, 0, 1, 0), nullptr);
  EXPECT_EQ(seen, sample.GetAnalysisConditions());
  EXPECT_TRUE(collected);
  // Without capability 0x40b no tube; the conditions' adsorptive follows their section.
  const std::string info = "[" + sample.GetGasAdsSmpInfo()->GetLineLabel(1).ToUtf8();
  EXPECT_EQ(Outline(m_page), Joined({{Text(1821), info, Text(8323)},
                                     DegasOutline(),
                                     {Text(1835), "", Text(3240), "[" + Text(3203), Text(1898)}}));
  EXPECT_EQ(last, m_page.GetItems().back().get());
  // Every item is anchored to the one right before it, so the page forms a single chain even where
  // the section supplied the item.
  for (size_t i = 1; i < m_page.GetItemCount(); ++i)
    EXPECT_EQ(m_page.GetItems()[i]->GetAnchor(), m_page.GetItems()[i - 1].get()) << i;

  m_page.ClearItems();
  sample.AddPartsOptionsReport(m_page, CExportOptions(), nullptr);
  EXPECT_EQ(Outline(m_page), Joined({{Text(1821), info, Text(6961), "[" + Text(7591), Text(8323)},
                                     DegasOutline(),
                                     {Text(1835), "", Text(3240), "[" + Text(3203)}}));

  m_page.ClearItems();
  UseCapabilities(sample, {0x40b});
  sample.AddOptionsReport(m_page, Options(0, 0, 1, 0), nullptr);
  // No titles: the information, tube and five degas tables, the conditions' section and the adsorptive.
  const auto outline = Outline(m_page);
  ASSERT_EQ(outline.size(), 9u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(outline[i][0], '[') << i;
  EXPECT_EQ(outline[7], "");
  EXPECT_EQ(outline[8][0], '[');
  // Manual data makes the last argument of the section false. The page is not cleared first
  // because only that flag is checked here.
  sample.GetGasAdsSmpInfo()->SetDataType(kDataManual);
  sample.AddOptionsReport(m_page, Options(0, 0, 1, 0), nullptr);
  EXPECT_FALSE(collected);
}

// The rows of the information block and of the tube's section.
TEST_F(OptionsReportTest, InformationAndTubeRows) {
  CGasAdsSample sample(Path("a.SMP"), kHVIEditing);
  CGasAdsSmpInfo& info = *sample.GetGasAdsSmpInfo();
  info.SetLineLabel(1, u"L1");
  info.SetLineLabel(2, u"L2");
  info.SetLineLabel(3, u"L3");
  info.SetLineLabel(4, u"L4");
  info.SetLineHidden(3, true);
  info.SetLineHidden(4, false);
  info.SetMethodDescription(u"M");
  info.GetMass().massType = CSampleMass::kFromTubeMasses;
  info.GetMass().sampleMass = DSampleMass(0.125);
  const std::vector<std::string> rows{Text(3090), "L1",       "L2",       "L4",       Text(3092), Text(3096),
                                      Text(3095), Text(3091), Text(3097), Text(1824), Text(1831), Text(10346)};
  CReportDataItemBase* block = info.AddReportBlock(m_page, true, nullptr);
  EXPECT_EQ(Labels(block), rows);
  const auto* table = dynamic_cast<const CReportTableData*>(block);
  EXPECT_EQ(table->GetColumn(1)->GetCellText(4).ToUtf8(), Text(3094));  // mass from the tube masses
  EXPECT_EQ(table->GetColumn(1)->GetCellText(9).ToUtf8(), Text(1825));  // collected data

  CSampleTubeData& tube = sample.GetSampleTube()->GetData();
  struct SCase {
    uint16_t type;
    uint16_t seal;
    std::vector<uint32_t> labels;
    // Zero stands for a case without a seal row, for which no value is compared.
    uint32_t sealText;
  };
  // The tube type decides the rows: the first type shows 7590 and 7601 where the second shows 6995
  // and 6996. In the second case the seal type 2 adds a sixth row, 7000, whose value is the text
  // 7003.
  const SCase cases[] = {{CSampleTubeData::kTypeK610, 0, {7591, 7590, 7601, 7602, 7603}, 0},
                         {CSampleTubeData::kTypeK614, 2, {7591, 6995, 6996, 7602, 7603, 7000}, 7003}};
  for (const SCase& c : cases) {
    tube.tubeType = c.type;
    tube.sealType = c.seal;
    // The sections pile up on the same page. That does no harm, as each one is examined through
    // the item returned for it.
    CReportDataItemBase* section = sample.GetSampleTube()->AddReportItems(m_page, true, nullptr);
    std::vector<std::string> expected;
    for (uint32_t id : c.labels) expected.push_back(Text(id));
    EXPECT_EQ(Labels(section), expected) << c.type;
    if (c.sealText != 0) {
      EXPECT_EQ(dynamic_cast<const CReportTableData*>(section)->GetColumn(1)->GetCellText(5).ToUtf8(),
                Text(c.sealText));
    }
  }
}

TEST_F(OptionsReportTest, CollectedDataAndLogByStatusAndFlags) {
  CGasAdsSample sample(Path("a.SMP"), kHVIEditing);
  ASSERT_TRUE(sample.AddLogEntry(1700000000, u"entry"));
  // The expected row is taken from the log itself, because its first cell is formatted by the log
  // and is not a fixed text.
  const std::string logRow = "[" + sample.GetSampleLog()->MakeReportRows()[0][0].ToUtf8();
  // Collected data is asked for in both reports below. In the first the status is still no data,
  // so just the log title and its table appear.
  const CExportOptions dataAndLog = Options(1, 1, 0, 1);
  sample.AddOptionsReport(m_page, dataAndLog, nullptr);
  EXPECT_EQ(Outline(m_page), (std::vector<std::string>{Text(3313), logRow}));

  m_page.ClearItems();
  // With this status the same options also produce the collected data, placed before the log.
  sample.SetStatus(kSampleDataEntered);
  sample.GetGasAdsSmpInfo()->SetDataType(kDataManual);
  sample.AddOptionsReport(m_page, dataAndLog, nullptr);
  // Header, Po and temperature, free space, the tube, the points (none).
  const std::string po = "[" + FormatId(6231, GetUT_GasPo().GetLabel()).ToUtf8();
  // The free space follows the method of the analysis conditions the sample handed over.
  EXPECT_EQ(Outline(m_page), (std::vector<std::string>{Text(1916), "[" + Text(7012), po, "[" + Text(6687),
                                                       "[" + Text(7591), "[", Text(3313), logRow}));
}

// The collected data's listing: header, Po and temperature, free space and the sample's tube, then the
// points with or without their details.
TEST_F(OptionsReportTest, CollectedDataListingSections) {
  CGasAdsSample sample(Path("a.SMP"), kHVIEditing);
  CGasAdsCollectedData& data = *sample.GetCollectedData();
  // Po turns the second point's 150 into the relative pressure 150 / 750 = 0.2, the value checked
  // at the end of the loop.
  data.GetPoAndT().SetEnteredPo(750.0);
  data.SetPoint(0, 75.0, 10.0, 3, true);
  data.SetPoint(1, 150.0, 20.0, 7, true);
  const CStr unit = GetUT_GasPo().GetLabel();
  for (const bool details : {true, false}) {
    // A new page for each round keeps the item count at five and the indexes below valid.
    CReportPageData page{u"p"};
    SListingOptions listing;
    listing.m_pointDetails = details;
    const CReportDataItemBase* last = data.AddReportListing(page, nullptr, listing);
    ASSERT_EQ(page.GetItemCount(), 5u);
    const auto& items = page.GetItems();
    EXPECT_EQ(Labels(items[0].get())[0], Text(7012));
    EXPECT_EQ(Labels(items[1].get()),
              (std::vector<std::string>{FormatId(6231, unit).ToUtf8(), FormatId(6238, unit).ToUtf8(), Text(8263),
                                        Text(6335)}));
    const auto* po = dynamic_cast<const CReportTableData*>(items[1].get());
    EXPECT_EQ(po->GetColumn(1)->GetCellText(0).ToUtf8(), Text(6232));
    // Row 0 names how Po was obtained and row 1 gives its value, here the entered 750 with its
    // unit.
    EXPECT_EQ(po->GetColumn(1)->GetCellText(1), DPoPress(750.0).FormatWithUnit());
    EXPECT_EQ(Labels(items[2].get())[0], Text(6687));
    EXPECT_EQ(Labels(items[3].get())[0], Text(7591));
    const auto* points = dynamic_cast<const CReportTableData*>(last);
    ASSERT_TRUE(points);
    // The listing returns its last item, the points table, so that a caller can anchor further
    // items to it.
    EXPECT_EQ(points, items[4].get());
    for (size_t i = 1; i < items.size(); ++i) EXPECT_EQ(items[i]->GetAnchor(), items[i - 1].get()) << i;
    std::vector<std::string> headings;
    for (const auto& column : points->GetColumns()) headings.push_back(column->GetHeadingText(false).ToUtf8());
    const std::string rel = FormatId(6295, DPressureRel().GetUnitLabel()).ToUtf8();
    const std::string ads = FormatId(6301, DVolumeAds().GetUnitLabel()).ToUtf8();
    // With details there are five columns: absolute pressure in column 0, relative pressure in 1,
    // the dosed quantity in 2 and the fourth argument of SetPoint in 4. Without them just relative
    // pressure and quantity adsorbed remain.
    if (details) {
      ASSERT_EQ(headings.size(), 5u);
      EXPECT_EQ(headings[1], rel);
      EXPECT_EQ(points->GetColumn(0)->GetCellText(1), DPressureAbs(150.0).FormatValue());
      EXPECT_EQ(points->GetColumn(2)->GetCellText(1), DQuantityDosed(20.0).FormatValue());
      EXPECT_EQ(points->GetColumn(4)->GetCellText(1).ToUtf8(), "7");
    } else {
      EXPECT_EQ(headings, (std::vector<std::string>{rel, ads}));
    }
    // The relative pressure moves from column 1 to column 0 when the details are left out.
    EXPECT_EQ(points->GetColumn(details ? 1 : 0)->GetCellText(1), DPressureRel(0.2).FormatValue());
  }
}

using sampletest::CFakeReportOptions;

TEST_F(OptionsReportTest, OptionalValueWithItsCapabilityAndSwitch) {
  // The factory has to be in place while the sample is constructed, as that is when the part 304
  // is made. It is removed right afterwards, so later samples are not built with the fake options.
  SetSamplePartFactory(304, [](CCoordSubset* sample) { return std::make_unique<CFakeReportOptions>(sample); });
  CGasAdsSample sample(Path("a.SMP"), kHVIEditing);
  SetSamplePartFactory(304, nullptr);
  ASSERT_NE(AsReportOptions(sample.GetReportOptions()), nullptr);
  sample.GetGasAdsSmpInfo()->SetMethodDescription(u"M");
  // The sections that appear in all four rounds. The empty line seen with a registered part
  // section is missing here, because none is set for the conditions.
  const std::vector<std::string> parts =
      Joined({{Text(1821), "[" + Text(3090), Text(6961), "[" + Text(7591), Text(8323)},
              DegasOutline(),
              {Text(1835), Text(3240), "[" + Text(3203)}});
  // Capabilities stay registered once set, so the two rounds without them must come first.
  for (const bool capability : {false, true})
    for (const uint16_t on : {0, 1}) {
      CFakeReportOptions::on = on;
      if (capability) UseCapabilities(sample, {0x2014});
      CReportPageData page{u"p"};
      CReportDataItemBase* last = sample.AddPartsOptionsReport(page, CExportOptions(), nullptr);
      std::vector<std::string> expected = parts;
      if (capability && on != 0) {
        expected.push_back(Text(1898));
        expected.push_back("[" + Text(6715));
        EXPECT_EQ(dynamic_cast<CReportTableData*>(last)->GetTitle().templateText, CStr::CStrFromId(6972));
      }
      EXPECT_EQ(Outline(page), expected) << capability << on;
    }
}

// The gas name travels from the analysis conditions through the sample to its report options, and
// it does so on the notice for a changed adsorptive and not on notice 1.
TEST_F(OptionsReportTest, AdsorptiveNoticeHandsTheAnalysisGasToTheReportOptions) {
  SetSamplePartFactory(304, [](CCoordSubset* sample) { return std::make_unique<CFakeReportOptions>(sample); });
  CGasAdsSample sample(Path("g.SMP"), kHVIEditing);
  SetSamplePartFactory(304, nullptr);
  auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions());
  ASSERT_TRUE(conditions);
  conditions->GetAnalysisAdsorptive().SetMnemonic(u"Ar");
  // The list is static and shared by all fake options, so it is emptied to leave just what the
  // notices below add.
  CFakeReportOptions::told.clear();
  sample.Notify(1);
  EXPECT_TRUE(CFakeReportOptions::told.empty());
  sample.Notify(CGasAdsSample::kNoticeAdsorptiveChanged);
  EXPECT_EQ(CFakeReportOptions::told, (std::vector<CStr>{CStr(u"Ar")}));
}

// The free-space lines by method code and capability 0x407.
TEST_F(OptionsReportTest, FreeSpaceLinesFollowTheMethod) {
  struct SCase {
    uint16_t method;
    bool simple;
    std::vector<uint32_t> labels;
  };
  const SCase cases[] = {
      {0, false, {6687, 6693, 6694}},
      {0, true, {6687, 8252}},
      {1, true, {8249, 6693, 8252}},
      {2, false, {6692, 6693, 6694}},
      {3, false, {6690}},
      {4, false, {6691, 6693, 6694}},
      {5, true, {6691, 8252, 6698}},
      {9, true, {6691, 8252, 6698}},
      {6, false, {6700, 8252}},
      {7, true, {6701}},
  };
  for (const SCase& c : cases) {
    // Each case gets new data, so no method code or volume is carried over from the case before.
    CGasAdsCollectedData data(Path("fs.SMP"), kHVIEditing);
    if (c.simple) UseCapabilities(data, {0x407});
    data.GetFreeSpace().SetMethodCode(c.method);
    data.GetFreeSpace().SetVolumes(15.0, 25.0);
    CReportPageData page{u"p"};
    std::vector<std::string> expected;
    for (uint32_t id : c.labels) expected.push_back(Text(id));
    EXPECT_EQ(Labels(data.AddFreeSpaceReportItems(page, nullptr)), expected) << c.method << " " << c.simple;
    // Without this a later case with simple set to false would start while the capability set is
    // still registered.
    ClearProductCaps();
  }
  // Reference data and the port volume.
  CGasAdsCollectedData data(Path("ref.SMP"), kHVIEditing);
  // With these two capabilities the table gains the rows 6720, 6721 and 8148. The last is row 3
  // and holds the port volume of 3.25.
  UseCapabilities(data, {0x2010, 0x2012});
  data.GetFreeSpace().SetPortVolume(3.25);
  CReportPageData page{u"p"};
  const auto* table = dynamic_cast<const CReportTableData*>(data.AddFreeSpaceReportItems(page, nullptr));
  EXPECT_EQ(Labels(table), (std::vector<std::string>{Text(6692), Text(6720), Text(6721), Text(8148)}));
  EXPECT_EQ(table->GetColumn(1)->GetCellText(3), DFreespaceVolume(3.25).FormatWithUnit());
}

}  // namespace

namespace {

// The degas conditions' tables by layout: each table's title (or "-" when hidden) and first label.
TEST_F(OptionsReportTest, DegasSectionsFollowTheLayout) {
  CGasAdsSample sample(Path("a.SMP"), kHVIEditing);
  auto tables = [&](bool titles) {
    // A fresh page per call keeps the tables of earlier calls out of the result.
    CReportPageData page{u"p"};
    CExportOptions options;
    options.m_headings = titles ? 1 : 0;
    sample.GetDegasConditions()->AddToOptionsReport(page, options, nullptr);
    std::vector<std::string> out;
    for (const auto& item : page) {
      const auto* table = dynamic_cast<const CReportTableData*>(item.get());
      if (!table) continue;
      const auto labels = Labels(table);
      // A dash means the title is hidden. A title that is shown but empty leaves nothing before
      // the bar, as with the first table of layout 0.
      out.push_back((table->IsTitleShown() ? table->GetTitle().templateText.ToUtf8() : std::string("-")) + "|" +
                    (labels.empty() ? std::string() : labels[0]));
    }
    return out;
  };
  ASSERT_EQ(sample.GetDegasConditions()->GetLayout(), 0);
  EXPECT_EQ(tables(true),
            (std::vector<std::string>{"|" + Text(8321), Text(8349) + "|" + Text(8338), Text(8350) + "|" + Text(8344),
                                      Text(8351) + "|" + Text(8347), Text(8474) + "|" + Text(8348)}));
  // Heating and hold keep their titles when the others are hidden.
  const auto hidden = tables(false);
  // Hiding the titles must not drop tables, and the indexes below need all five.
  ASSERT_EQ(hidden.size(), 5u);
  EXPECT_EQ(hidden[1].substr(0, 2), "-|");
  // Comparing just the beginning checks the title and leaves the label after the bar open.
  EXPECT_EQ(hidden[2].substr(0, Text(8350).size()), Text(8350));
  EXPECT_EQ(hidden[3].substr(0, Text(8351).size()), Text(8351));

  // The layout follows the product family of the existing sample: after this call it is 2 instead
  // of 0, with three tables where there were five.
  UseCapabilities(sample, {3072});
  ASSERT_EQ(sample.GetDegasConditions()->GetLayout(), 2);
  const auto combined = tables(true);
  ASSERT_EQ(combined.size(), 3u);
  EXPECT_EQ(combined[1], Text(8337) + "|" + Text(8348));
  EXPECT_EQ(combined[2].substr(0, Text(8350).size()), Text(8350));  // the step table
}

}  // namespace
