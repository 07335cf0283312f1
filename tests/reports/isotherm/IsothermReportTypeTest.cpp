// The isotherm report type: its record in every stored version, the preparation of a run's data sets
// with its messages and parts, the quantity factor and the molar mass for weight percent.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "common/TempFolder.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/containers/Meta.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ExportOptions.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/paint/RecordingDeviceContext.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/SurfaceAreaSource.h"
#include "reports/render/graph/painters/GraphAxisPainter.h"
#include "reports/render/graph/painters/GraphCurvePainter.h"
#include "reports/render/graph/painters/GraphLegendPainter.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ColorBlend.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

using frameworktest::ReadFixture;

using frameworktest::ReadRecord;
using frameworktest::WriteRecord;

using CType = CIsothermReportType;

TEST(IsothermRecordTest, VersionSevenReadsEveryFieldAndWritesTheSameBytes) {
  const std::string fixture = ReadFixture("iso_v7.bin");
  // One version byte, five blocks of plot options of 47 bytes each and 42 bytes for the remaining
  // fields make 278. The offsets 1 and 48 used for version 1 below are the starts of the first two
  // blocks.
  ASSERT_EQ(fixture.size(), 1u + 5u * 47u + 42u);
  CType type(nullptr);
  ASSERT_TRUE(ReadRecord(type, fixture));
  EXPECT_EQ(type.GetPlotOptions(2).GetFlag(kPlotOverlay), 1);
  EXPECT_EQ(type.GetPlotOptions(2).GetPoint(kPlotMaximum).y, 250.0);
  EXPECT_EQ(type.GetPlotOptions(4).GetFlag(kPlotCurve1), 0);
  EXPECT_EQ(type.GetTableColumn(CType::kIntervalColumn), 1);
  EXPECT_EQ(type.GetQuantityBasis(), CType::kPerEnteredArea);
  EXPECT_EQ(type.GetSurfaceArea().GetValue(), 12.5);
  EXPECT_FALSE(type.IsBranchOn(CType::kDesorption));
  EXPECT_FALSE(type.IsPartOn(CType::kLinearRelativePlot));
  EXPECT_TRUE(type.IsPartOn(CType::kWeightPercentPlot));
  EXPECT_EQ(type.GetMolarMass().GetValue(), 83.8);
  EXPECT_EQ(type.GetInterPlotType(), CType::kInterAbsolute);
  EXPECT_FALSE(type.IsVersionBelow6());
  EXPECT_TRUE(type.IsPerDataSet());
  // The record goes back byte for byte, so a field that was read wrongly or written in another
  // order shows up even without its own check above.
  EXPECT_EQ(WriteRecord(type), fixture);

  // A record cut anywhere fails and leaves the defaults.
  CType cut(nullptr);
  // Only the last byte is gone, so the earlier fields could have been read in full. The defaults
  // checked next show that a failed read does not leave the type half changed.
  EXPECT_FALSE(ReadRecord(cut, fixture.substr(0, fixture.size() - 1)));
  EXPECT_EQ(cut.GetQuantityBasis(), CType::kAsMeasured);
  EXPECT_TRUE(cut.IsPartOn(CType::kLinearRelativePlot));
  // A newer version is refused.
  std::string newer = fixture;
  // The version is the first byte, and 7 is the highest one accepted.
  newer[0] = 8;
  EXPECT_FALSE(ReadRecord(cut, newer));
}

TEST(IsothermRecordTest, OlderVersionsReadAsStored) {
  {
    // Version 1 with the single plot flag set and an old kind of 0: the plot becomes plot 2.
    CType type(nullptr);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("iso_v1.bin")));
    EXPECT_FALSE(type.IsPartOn(CType::kLinearRelativePlot));
    EXPECT_TRUE(type.IsPartOn(CType::kLogRelativePlot));
    // The record is written in the current layout, where bytes 48 to 94 are plot 2 and bytes 1 to
    // 47 plot 1. Their equality shows that the single stored set of options was given to both.
    EXPECT_EQ(WriteRecord(type).substr(48, 47), WriteRecord(type).substr(1, 47));
    EXPECT_EQ(type.GetPlotOptions(2).GetPoint(kPlotMaximum).y, 99.0);
    EXPECT_FALSE(type.IsBranchOn(CType::kDesorption));
    EXPECT_FALSE(type.IsPartOn(CType::kLinearAbsolutePlot));
    EXPECT_TRUE(type.IsVersionBelow6());
  }
  {
    // Version 2: plots 3 to 5 take default options, plots 3 and 4 are off, only the time column is on.
    CType type(nullptr);
    // These two settings differ from what a version 2 record must leave behind. They make sure
    // that the read resets the fields the record lacks instead of passing over them.
    type.SetTableColumn(CType::kWeightPercentColumn, true);
    type.GetPlotOptions(5).SetFlag(kPlotOverlay, 1);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("iso_v2.bin")));
    const CPlotData defaults;
    for (int plot = 3; plot <= 5; ++plot) {
      EXPECT_EQ(type.GetPlotOptions(plot).GetFlag(kPlotOverlay), defaults.GetFlag(kPlotOverlay)) << plot;
      EXPECT_EQ(type.GetPlotOptions(plot).GetPoint(kPlotMaximum).y, 1000.0) << plot;
    }
    EXPECT_FALSE(type.IsPartOn(CType::kLinearAbsolutePlot));
    EXPECT_FALSE(type.IsPartOn(CType::kLogAbsolutePlot));
    EXPECT_FALSE(type.IsPartOn(CType::kLinearRelativePlot));
    EXPECT_TRUE(type.IsPartOn(CType::kLogRelativePlot));
    EXPECT_EQ(type.GetTableColumn(CType::kTimeColumn), 1);
    EXPECT_EQ(type.GetTableColumn(CType::kIntervalColumn), 0);
    EXPECT_EQ(type.GetTableColumn(CType::kWeightPercentColumn), 0);
    EXPECT_EQ(type.GetPlotOptions(2).GetFlag(kPlotOverlay), 1);
    EXPECT_EQ(type.GetInterPlotType(), CType::kInterRelative);
  }
  {
    // Version 5: the fields of version 7 behind the legacy header.
    CType type(nullptr);
    ASSERT_TRUE(ReadRecord(type, ReadFixture("iso_v5.bin")));
    EXPECT_TRUE(type.IsVersionBelow6());
    EXPECT_EQ(type.GetInterPlotType(), CType::kInterAbsolute);
    // Saving brings an old record up to the current version. The bytes equal those of version 7
    // although IsVersionBelow6 is true for this type and false for one read from the version 7
    // record, so that mark is not stored and does not outlast a save.
    std::string current = WriteRecord(type);
    EXPECT_EQ(current, ReadFixture("iso_v7.bin"));
  }
}

TEST(IsothermOptionsTest, ImportedDataDefaultsAndLabels) {
  // Imported data without relative pressures must not start with plots that need them, so the flag
  // switches both relative plots and the interpolation together. The logarithmic absolute plot is
  // on either way.
  for (bool relative : {false, true}) {
    CType type(nullptr);
    type.SetDefaultsForImportedData(relative);
    EXPECT_EQ(type.GetTableColumn(CType::kTimeColumn), 0);
    EXPECT_TRUE(type.IsPartOn(CType::kTabularReport));
    EXPECT_EQ(type.IsPartOn(CType::kLinearRelativePlot), relative);
    EXPECT_EQ(type.IsPartOn(CType::kLogRelativePlot), relative);
    EXPECT_TRUE(type.IsPartOn(CType::kLogAbsolutePlot));
    EXPECT_FALSE(type.IsPartOn(CType::kWeightPercentPlot));
    EXPECT_EQ(type.GetInterPlotType(), relative ? CType::kInterRelative : CType::kInterAbsolute);
  }
  EXPECT_EQ(CType::PartLabel(3), CStr::CStrFromId(3594).Concat(CStr(u", ")).Concat(CStr::CStrFromId(3544)));
  EXPECT_EQ(CType::QuantityBasisLabel(2),
            CStr::CStrFromId(3627).Concat(CStr(u" (")).Concat(CStr::CStrFromId(3609)).Concat(CStr(u")")));
  // Indexes outside the choices, 2 here and -1 below, get the same stand-by text 3433 instead of
  // running past the labels.
  EXPECT_EQ(CType::BranchLabel(2), CStr::CStrFromId(3433));
  EXPECT_EQ(CType::InterPlotLabel(-1), CStr::CStrFromId(3433));
}

// A BET type that answers a fixed surface area.
class CAreaBet : public CIsothermReportType, public CSurfaceAreaSource {
 public:
  // The class inherits the whole isotherm report and replaces only its identity and the area,
  // which is enough for the lookup of a BET type and the call to ComputeSurfaceArea.
  CAreaBet(CCoordSubset* owner, double area) : CIsothermReportType(owner), m_area(area) {}
  uint16_t GetSubsetType() const override { return 311; }
  int GetReportTypeId() const override { return 103; }
  CStr GetTypeKey() const override { return u"BETReportType"; }
  // A copy made for another owner has to carry the area along, otherwise the type in a sample's
  // own list would answer something else than the one in the default list.
  CReportTypeBase* CreateInOwner(CCoordSubset* owner) const override { return new CAreaBet(owner, m_area); }
  double ComputeSurfaceArea(const GAD&) const override { return m_area; }
  double m_area;
};

class IsothermRunTest : public ::testing::Test {
 protected:
  void SetUp() override { UseBetArea(50.0); }
  void TearDown() override {
    // The data sets are built on pointers to the samples, so they have to go first. Tests that
    // start over in the middle clear the two in the same order.
    m_list.RemoveAll();
    m_samples.clear();
  }
  // The default list: isotherm and, when an area is given, a BET type answering it.
  void UseBetArea(double area) {
    // The new default list serves samples created afterwards. A test that changes the area
    // therefore drops its old samples first and adds new ones after this call.
    auto list = std::make_unique<CReportListBase>();
    list->SetOwnsTypes(true);
    list->Add(new CIsothermReportType(nullptr));
    if (area >= 0) list->Add(new CAreaBet(nullptr, area));
    SetDefaultReportList(std::move(list));
    InstallReportOptionsFactories();
  }
  // A sample of the relative pressures (first split of them adsorption), quantity 100 p each.
  CGasAdsSample& AddSample(const std::string& name, const std::vector<double>& relative, uint32_t split,
                           double shift = 0) {
    m_samples.push_back(std::make_unique<CGasAdsSample>(Path(name), kHVIEditing));
    CGasAdsSample& sample = *m_samples.back();
    EXPECT_TRUE(sample.HasAllParts());
    std::vector<double> absolute;
    std::vector<double> adsorbed;
    for (double p : relative) {
      // At p = 0.5 this is 380 without a shift. A shift of 100 turns the first point of kIsotherm,
      // p = 0.05, into 38 - 100 = -62 while its relative pressure stays positive, which is how a
      // test gets negative absolute pressures.
      absolute.push_back(760.0 * p - shift);
      adsorbed.push_back(100.0 * p);
    }
    // With no pressures the table stays empty. The sample and its data set still exist, which
    // gives the tests a data set that fails for lack of points.
    if (!relative.empty())
      sample.GetCollectedData()->GetPressureTable().SetPointsFromArrays(
          absolute, relative, adsorbed, std::vector<double>(relative.size(), 0.0), split);
    // The data set is filled from the sample, so this comes after the points are in the table.
    // Later changes to the sample need a new data set, as Table makes one.
    auto set = std::make_unique<GAD>(&sample);
    set->Fill();
    m_list.Add(std::move(set));
    return sample;
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }
  // The messages name a file by its shortened path. Expected texts need the same limit of 54, or a
  // long temporary folder name would make them differ.
  std::string PathText(const std::string& name) const { return Path(name).GetCompactPath(54).ToUtf8(); }
  // The type belongs to the sample's own report options, so changing it leaves the other samples
  // alone. It is looked up by the id 102 because a cast by class would also accept CAreaBet, which
  // derives from the isotherm type and answers 103.
  CType& OwnType(CGasAdsSample& sample) const {
    auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
    return *dynamic_cast<CType*>(options->GetReportList()->FindTypeById(102));
  }
  std::vector<std::string> Errors(const CType& type) const {
    std::vector<std::string> texts;
    for (const CStr& text : type.GetErrors()) texts.push_back(text.ToUtf8());
    return texts;
  }
  static std::string Id(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }
  // The linear relative-pressure plot with overlays, after a run over every data set of the list.
  CReportGraphData* OverlayPlot(CType& type, CReportPageData& page) {
    // The flag is set before the instances are counted, so that the overlays are part of the run.
    // A failed run gives a null pointer, which callers have to check before they use the plot.
    type.GetPlotOptions(1).SetFlag(kPlotOverlay, 1);
    if (!type.DoInitReport(m_list, type.GetInstanceCount(m_list))) return nullptr;
    return dynamic_cast<CReportGraphData*>(type.EmitPlotPart(page, m_list, nullptr, type.GetPlotOptions(1), 1));
  }

  // Members are destroyed in reverse order: the data sets go before the samples they point to, the
  // samples before their folder, and the documents scope last.
  frameworktest::CSampleDocumentsScope m_documents;
  testsupport::TempFolder m_tmp{"isotherm-", "/tmp"};
  std::vector<std::unique_ptr<CGasAdsSample>> m_samples;
  GADList m_list;
};

const std::vector<double> kIsotherm = {0.05, 0.1, 0.2, 0.3, 0.5, 0.9, 0.5, 0.3};

TEST_F(IsothermRunTest, AGoodSampleGivesItsPartsAndTheSameTextsEveryRun) {
  CType& type = OwnType(AddSample("S1.SMP", kIsotherm, 5));
  // Both runs must give the same texts and parts, so a run has to clear what the one before it
  // left.
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(type.DoInitReport(m_list, 1));
    EXPECT_EQ(Errors(type), (std::vector<std::string>{Id(5422), Id(5420)})) << run;
    EXPECT_FALSE(type.HasErrorPart());
    ASSERT_EQ(type.GetPartCount(), 6);
  }
  const SIsothermDataSet* set = type.GetDataSet(0);
  ASSERT_TRUE(set);
  EXPECT_TRUE(set->hasData);
  EXPECT_EQ(set->relative.size(), kIsotherm.size());
  // The maximum, 0.9 at index 5, belongs to both branches: adsorption is indexes 0 to 5 and
  // desorption 5 to 7. The counts therefore add up to 9 for 8 points.
  EXPECT_EQ(set->adsorptionCount, 6);
  EXPECT_EQ(set->desorptionCount, 3);  // with the shared turning point
  EXPECT_EQ(set->file.GetFileName(), CStr(u"S1.SMP"));
  // The names are in part order, the table first and then the five plots. With no error part in
  // front, index 0 is the table.
  const uint32_t names[] = {5489, 7615, 7616, 8122, 8124, 8123};
  for (int part = 0; part < 6; ++part) {
    CStr name;
    type.GetPartName(name, part);
    EXPECT_EQ(name, CStr::CStrFromId(names[part])) << part;
  }
  CStr beyond;
  // An index just past the last part gets a name ending in "Unknown" and no read beyond the list.
  type.GetPartName(beyond, 6);
  EXPECT_EQ(beyond, CStr::CStrFromId(5488).Concat(CStr(u" Unknown")));
}

TEST_F(IsothermRunTest, RunsThatCannotReport) {
  CType& type = OwnType(AddSample("EMPTY.SMP", {}, 0));
  // With a count of 0 the run stops before it looks at the list, although the list does hold a
  // data set. That case has its own internal message.
  EXPECT_FALSE(type.DoInitReport(m_list, 0));
  EXPECT_EQ(Errors(type)[0], "1056-  INTERNAL: no GADs in CIsothermReportType::DoPlotReport.");
  EXPECT_EQ(Errors(type)[1].substr(0, 5), "1001-");
  EXPECT_TRUE(type.HasErrorPart());

  // Here the data set is counted but has no points. The texts are compared as a whole list, which
  // also shows that those of the run before are gone.
  EXPECT_FALSE(type.DoInitReport(m_list, 1));
  EXPECT_EQ(Errors(type),
            (std::vector<std::string>{Id(5422), Id(8147), std::string("Isotherm: the report cannot be produced.")}));
  // The error part comes first and prints the texts.
  CStr name;
  type.GetPartName(name, 0);
  EXPECT_EQ(name, CStr::CStrFromId(5488).Concat(CStr::CStrFromId(3070)));
  CReportPageData page(u"p");
  // The error part can be put on a page after a failed run; it is how the reader gets to see why
  // there is no report.
  EXPECT_NE(type.EmitPart(0, page, m_list, nullptr), nullptr);
}

TEST_F(IsothermRunTest, BranchAndPlotChoicesDecideWhatIsPlotted) {
  struct SCase {
    bool adsorption, desorption, plots;
    std::vector<double> points;
    uint32_t split;
    bool plottable, has1055;
    int parts;
  };
  // With the plots off, no branch is needed and the table stands alone. With plots on but no
  // branch chosen, message 1055 appears and an error part joins the table. The third case wants
  // desorption from a sample with one point after its 0.9 maximum and ends the same way, while
  // kIsotherm has two there and is plotted. Six parts are the table and five plots.
  const SCase cases[] = {
      {false, false, false, kIsotherm, 5, false, false, 1},
      {false, false, true, kIsotherm, 5, false, true, 2},  // error part and table
      {false, true, true, {0.1, 0.2, 0.3, 0.9, 0.5}, 4, false, true, 2},
      {false, true, true, kIsotherm, 5, true, false, 6},
      {true, false, true, kIsotherm, 5, true, false, 6},
  };
  int n = 0;
  for (const SCase& c : cases) {
    m_list.RemoveAll();
    CType& type = OwnType(AddSample("B" + std::to_string(++n) + ".SMP", c.points, c.split));
    type.SetBranch(CType::kAdsorption, c.adsorption);
    type.SetBranch(CType::kDesorption, c.desorption);
    for (int k = 1; k <= 5; ++k) type.SetPart(k, c.plots);
    // The run succeeds in all five cases, since a lack of anything to plot does not stop the
    // table.
    ASSERT_TRUE(type.DoInitReport(m_list, 1));
    EXPECT_EQ(type.IsPlottable(), c.plottable) << c.adsorption << c.desorption << c.plots;
    const std::vector<std::string> errors = Errors(type);
    // The number has to stand at the start of the text, so a message that merely mentions 1055
    // further on does not count.
    const bool has1055 =
        std::any_of(errors.begin(), errors.end(), [](const std::string& e) { return e.find("1055-") == 0; });
    EXPECT_EQ(has1055, c.has1055) << c.adsorption << c.desorption << c.plots;
    EXPECT_EQ(type.GetPartCount(), c.parts) << c.adsorption << c.desorption << c.plots;
  }
}

TEST_F(IsothermRunTest, OverlayMessagesHeadingsAndFailedDataSets) {
  CGasAdsSample& sample = AddSample("S1.SMP", kIsotherm, 5);
  AddSample("EMPTY.SMP", {}, 0);
  CGasAdsSample& negative = AddSample("NEG.SMP", kIsotherm, 5, 100.0);
  CGasAdsSample& measured = AddSample("BASIS0.SMP", kIsotherm, 5);
  CType& type = OwnType(sample);
  type.GetPlotOptions(1).SetFlag(kPlotOverlay, 1);
  // The basis is set on each sample's own type: per BET area for the first, per entered area for
  // NEG.SMP, and BASIS0.SMP keeps the default, as measured. An overlay is judged by its own type's
  // choice.
  type.SetQuantityBasis(CType::kPerBetArea);
  OwnType(negative).SetQuantityBasis(CType::kPerEnteredArea);
  (void)measured;
  const uint16_t count = type.GetInstanceCount(m_list);
  ASSERT_EQ(count, 4);
  ASSERT_TRUE(type.DoInitReport(m_list, count));
  const std::string overlayHeading = Id(5416);
  // The first sample's texts come first, then a block for each overlay in list order, opened by
  // text 5417 and its heading. BASIS0.SMP has a heading with nothing under it because its points
  // are good. The complaint about its factor follows after the last overlay, behind another 5417.
  const std::vector<std::string> expected = {
      Id(5422), Id(5420), Id(5417), overlayHeading + PathText("EMPTY.SMP"), Id(8147), Id(5417),
      overlayHeading + PathText("NEG.SMP"), Id(5484), Id(5417), overlayHeading + PathText("BASIS0.SMP"),
      // Quantity per BET area with overlays: the overlay measured as is has no factor.
      Id(5417), Id(5483) + PathText("BASIS0.SMP")};
  EXPECT_EQ(Errors(type), expected);
  EXPECT_TRUE(type.HasErrorPart());
  EXPECT_TRUE(type.IsFailed(1));
  // Negative absolute pressures bring message 5484 but leave the data set usable, unlike the empty
  // one at index 1.
  EXPECT_FALSE(type.IsFailed(2));
}

TEST_F(IsothermRunTest, QuantityFactorNeedsAnAreaAboveZero) {
  CGasAdsSample& sample = AddSample("S1.SMP", kIsotherm, 5);
  CType& type = OwnType(sample);
  // The start value of -1 is no valid factor, so a call that returned true without setting it
  // would be caught.
  double factor = -1;
  EXPECT_TRUE(type.GetQuantityFactor(m_list, 0, factor));
  EXPECT_EQ(factor, 1.0);

  type.SetQuantityBasis(CType::kPerEnteredArea);
  type.GetSurfaceArea().SetValue(12.5);
  EXPECT_TRUE(type.GetQuantityFactor(m_list, 0, factor));
  // The factor is the reciprocal of the area: 1 / 12.5 = 0.08 for the entered one and 1 / 50 =
  // 0.02 for the BET type that SetUp installs.
  EXPECT_DOUBLE_EQ(factor, 0.08);
  type.SetQuantityBasis(CType::kPerBetArea);
  EXPECT_TRUE(type.GetQuantityFactor(m_list, 0, factor));
  EXPECT_DOUBLE_EQ(factor, 0.02);
  EXPECT_FALSE(type.GetQuantityFactor(m_list, 1, factor));  // no such data set

  for (double area : {0.0, -3.0, std::nan("")}) {
    m_list.RemoveAll();
    m_samples.clear();
    UseBetArea(area);
    CType& own = OwnType(AddSample("S2.SMP", kIsotherm, 5));
    own.SetQuantityBasis(CType::kPerBetArea);
    EXPECT_FALSE(own.GetQuantityFactor(m_list, 0, factor)) << area;
    // A refused factor is set to 0 and does not keep the value of an earlier call.
    EXPECT_EQ(factor, 0.0);
  }
  m_list.RemoveAll();
  m_samples.clear();
  UseBetArea(-1);  // no BET type
  CType& own = OwnType(AddSample("S3.SMP", kIsotherm, 5));
  own.SetQuantityBasis(CType::kPerBetArea);
  EXPECT_FALSE(own.GetQuantityFactor(m_list, 0, factor));
}

TEST_F(IsothermRunTest, MolarMassForWeightPercentLeavesTheSampleAlone) {
  struct SCase {
    const char16_t* gas;
    double stored;
    double expected;
  };
  // The type's own mass is 83.8. It replaces the stored 28.01 for Kr, but the same 28.01 stands
  // when the gas is N2, and a mass of 39.948 stands for Ar. The rule thus depends on the gas and
  // the stored mass together.
  const SCase cases[] = {{u"Kr", 28.01, 83.8}, {u"N2", 28.01, 28.01}, {u"Ar", 39.948, 39.948}};
  int n = 0;
  for (const SCase& c : cases) {
    m_list.RemoveAll();
    CGasAdsSample& sample = AddSample("M" + std::to_string(++n) + ".SMP", kIsotherm, 5);
    std::unique_ptr<CGasAdsAdsorptiveData> owned = MakeGasAdsAdsorptiveSubset(CFileSpec(), kHVIEditing);
    CAdsorptiveDataSubset* adsorptive = owned.get();
    ASSERT_TRUE(adsorptive);
    sample.GetCollectedData()->SetAdsorptive(adsorptive);
    adsorptive->SetMnemonic(c.gas);
    adsorptive->SetMolecularWeight(c.stored);
    CType& type = OwnType(sample);
    type.GetMolarMass().SetValue(83.8);
    EXPECT_DOUBLE_EQ(type.GetAdsorbateMolarMass(m_list, 0), c.expected) << CStr(c.gas).ToUtf8();
    // The replacement is made for the calculation alone; the adsorptive still answers with the
    // mass it was given.
    EXPECT_DOUBLE_EQ(adsorptive->GetMolarMass(), c.stored);
    // The local pointer owns the adsorptive and frees it at the end of this pass, while the sample
    // lives on in m_samples. The sample has to let go of it first.
    sample.GetCollectedData()->SetAdsorptive(nullptr);
  }
}

// The table over a sample whose points were taken at the minutes, with Po readings (minute, value).
class IsothermTableTest : public IsothermRunTest {
 protected:
  // The table returned sits on m_page. The next call replaces that page, so a reference from an
  // earlier call must not be used after it.
  CReportTableData& Table(CGasAdsSample& sample, const std::vector<uint16_t>& minutes,
                          const std::vector<std::pair<uint32_t, double>>& readings) {
    CGasCollPressTable& table = sample.GetCollectedData()->GetPressureTable();
    for (uint32_t i = 0; i < minutes.size(); ++i) table.GetPointTable().PointAt(i)->SetMinutes(minutes[i]);
    CGasCollPoAndT& po = sample.GetCollectedData()->GetPoAndT();
    // Measured Po: the readings are table A's.
    po.SetPoOption(1);
    po.GetTableA().Clear();
    for (const auto& [minute, value] : readings) po.GetTableA().Add(CPoPoint(value, static_cast<uint16_t>(minute)));
    // The data set from AddSample was filled before the minutes and readings were set. It is
    // replaced by one filled now, so that the run sees the changes.
    m_list.RemoveAll();
    m_list.Add(std::make_unique<GAD>(&sample));
    m_list.GetAt(0)->Fill();
    CType& type = OwnType(sample);
    type.SetTableColumn(CType::kIntervalColumn, true);
    type.SetTableColumn(CType::kWeightPercentColumn, true);
    EXPECT_TRUE(type.DoInitReport(m_list, 1));
    m_page = std::make_unique<CReportPageData>(u"table");
    return *dynamic_cast<CReportTableData*>(type.EmitPart(0, *m_page, m_list, nullptr));
  }
  // The column whose heading starts with the text of the id; none when it is missing.
  static std::shared_ptr<CTableColumnInfo> Column(const CReportTableData& table, uint32_t id) {
    // The first eight characters are compared because a heading can carry more than the plain
    // resource text, such as the molar mass in the weight-percent column. If two headings began
    // alike, the first column would be taken.
    const CStr start = CStr::CStrFromId(id).Left(8);
    for (size_t i = 0; i < table.GetColumnCount(); ++i)
      if (table.GetColumn(i)->GetHeading().templateText.Left(8) == start) return table.GetColumn(i);
    return nullptr;
  }
  // A missing column gives an empty list, the same as a column without rows, so tests that care
  // about the difference ask Column itself.
  static std::vector<std::string> Texts(const CReportTableData& table, uint32_t id) {
    std::vector<std::string> texts;
    auto column = Column(table, id);
    for (size_t row = 0; column && row < column->GetData()->GetCount(); ++row)
      texts.push_back(column->GetCellText(row).ToUtf8());
    return texts;
  }
  // An absolute pressure in its display unit.
  static double Display(double pressure) { return DPressureAbs::Definition().units.ToDisplay(pressure); }
  std::unique_ptr<CReportPageData> m_page;
};

TEST_F(IsothermTableTest, PoReadingsInterleaveByMinute) {
  CGasAdsSample& sample = AddSample("T1.SMP", {0.1, 0.2, 0.3}, 1);
  // A reading at the start, one before the second point, one in the third point's minute.
  CReportTableData& table = Table(sample, {12, 40, 125}, {{0, 760.0}, {30, 761.0}, {125, 762.0}});
  EXPECT_EQ(table.GetTitleText(), CStr::CStrFromId(5489));
  // Three points and three readings make five rows, because the reading at minute 125 shares the
  // row of the point taken then. The readings at 0 and 30 get rows of their own. The time at
  // minute 0 is blank, and 125 minutes read as 02:05.
  EXPECT_EQ(Texts(table, 7612), (std::vector<std::string>{"", "00:12", "00:30", "00:40", "02:05"}));
  // The interval counts from the row above, even if that is a reading: 12 - 0 = 12, 30 - 12 = 18,
  // 40 - 30 = 10 and 125 - 40 = 85.
  EXPECT_EQ(Texts(table, 7613), (std::vector<std::string>{"", "0012", "0018", "0010", "0085"}));
  auto po = Column(table, 7614);
  ASSERT_TRUE(po);
  ASSERT_EQ(po->GetData()->GetCount(), 5u);
  std::vector<double> poValues;
  for (size_t row = 0; row < 5; ++row) poValues.push_back(po->GetCellNumber(row));
  EXPECT_DOUBLE_EQ(poValues[0], Display(760.0));
  EXPECT_TRUE(std::isnan(poValues[1]));
  EXPECT_DOUBLE_EQ(poValues[2], Display(761.0));
  EXPECT_TRUE(std::isnan(poValues[3]));
  EXPECT_DOUBLE_EQ(poValues[4], Display(762.0));
  // A row that holds just a reading has no quantity, and NaN marks the empty cell.
  EXPECT_TRUE(std::isnan(Column(table, 7611)->GetData()->GetNumbers()[0]));
  // A point at minute 0 shows no time.
  EXPECT_EQ(FormatElapsedMinutes(0), CStr());
}

// Each pressure and quantity cell reads as its value does elsewhere in the program, at every
// magnitude and in another pressure unit; never in one significant digit.
TEST_F(IsothermTableTest, CellsReadAsTheValuesDisplayFormat) {
  const std::vector<double> relative = {0.000789, 1e-7, 0.5, 0.999999};
  // The unit selection is shared by the whole program. It is put back at the end, or the tests
  // that run later would see kPa.
  const int32_t saved = GetUnitSelection_GasPressure()->GetSelectedId();
  for (const int32_t unit : {saved, 32}) {  // the default and kPa
    GetUnitSelection_GasPressure()->Select(unit);
    NotifyUnitSelectionChanged();
    m_list.RemoveAll();
    m_samples.clear();
    CGasAdsSample& sample = AddSample("D" + std::to_string(unit) + ".SMP", relative, 1);
    CReportTableData& table = Table(sample, {1, 2, 3, 4}, {});
    const std::vector<std::string> rel = Texts(table, 5490), abs = Texts(table, 7610), q = Texts(table, 7611);
    ASSERT_EQ(rel.size(), relative.size());
    ASSERT_EQ(abs.size(), relative.size());
    ASSERT_EQ(q.size(), relative.size());
    for (size_t i = 0; i < relative.size(); ++i) {
      // The expected texts come from the filled data set and not from the numbers passed in, since
      // the quantities are recomputed when it is filled.
      const CPressureData& point = m_list.GetAt(0)->GetMainPoints()[i];
      EXPECT_EQ(rel[i], DPressureRel(point.GetValue(kRelativeColumn)).FormatValue().ToUtf8()) << i;
      EXPECT_EQ(abs[i], DPressureAbs(point.GetValue(kAbsoluteColumn)).FormatValue().ToUtf8()) << i;
      EXPECT_EQ(q[i], DVolumeAds(point.GetValue(kQuantityColumn)).FormatValue().ToUtf8()) << i;
      EXPECT_EQ(rel[i].find('e'), std::string::npos) << rel[i];
    }
    // Relative pressures are written with nine decimals and no exponent, so 1e-7 still shows its
    // digits as 0.000000100.
    EXPECT_EQ(rel[0], "0.000789000");
    EXPECT_EQ(rel[1], "0.000000100");
  }
  GetUnitSelection_GasPressure()->Select(saved);
  NotifyUnitSelectionChanged();
}

// A table built before a change of units reads in the new unit: cells and headings.
TEST_F(IsothermTableTest, ABuiltTableFollowsAChangeOfUnits) {
  const int32_t saved = GetUnitSelection_GasPressure()->GetSelectedId();
  CGasAdsSample& sample = AddSample("U.SMP", {0.1, 0.5}, 1);
  CReportTableData& table = Table(sample, {1, 2}, {{1, 760.0}});
  // The table is not built again after this. Its cells and headings must convert when they are
  // read, so a value turned into text at building time would fail the checks below.
  GetUnitSelection_GasPressure()->Select(32);  // kPa
  NotifyUnitSelectionChanged();
  const std::vector<std::string> abs = Texts(table, 7610), po = Texts(table, 7614);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(abs[i],
              DPressureAbs(m_list.GetAt(0)->GetMainPoints()[i].GetValue(kAbsoluteColumn)).FormatValue().ToUtf8())
        << i;
  // The reading and the first point are both at minute 1 and share row 0, which is why the Po
  // value is looked for there.
  EXPECT_EQ(po[0], DPressureAbs(760.0).FormatValue().ToUtf8());
  EXPECT_EQ(Column(table, 7610)->GetHeadingText(true), FormatId(7610, CStr(u"kPa")));
  GetUnitSelection_GasPressure()->Select(saved);
  NotifyUnitSelectionChanged();
}

TEST_F(IsothermTableTest, ManualDataPutsEveryReadingFirst) {
  CGasAdsSample& sample = AddSample("T2.SMP", {0.1, 0.2}, 1);
  // The data type has to be set before Table makes the run, because it decides the order of the
  // rows and which columns exist.
  sample.GetGasAdsSmpInfo()->SetDataType(1);
  CReportTableData& table = Table(sample, {10, 20}, {{10, 760.0}, {20, 761.0}});
  auto column = Column(table, 7614);
  // By minute, the readings at 10 and 20 would share the rows of the two points and give two rows.
  // Four rows mean that the readings come first and the points after them.
  ASSERT_EQ(column->GetData()->GetCount(), 4u);
  std::vector<double> po;
  for (size_t row = 0; row < 4; ++row) po.push_back(column->GetCellNumber(row));
  EXPECT_DOUBLE_EQ(po[0], Display(760.0));
  EXPECT_DOUBLE_EQ(po[1], Display(761.0));
  EXPECT_TRUE(std::isnan(po[2]) && std::isnan(po[3]));
  // Manual data have no weight-percent, time or interval columns.
  EXPECT_FALSE(Column(table, 8126));
  EXPECT_FALSE(Column(table, 7613));
}

TEST_F(IsothermTableTest, WeightPercentExclusionsAndSupercriticalGas) {
  CGasAdsSample& sample = AddSample("T3.SMP", {0.1, 0.2, 0.3}, 1);
  // Without an adsorptive the type's molar mass stands.
  OwnType(sample).GetMolarMass().SetValue(28.0134);
  CGasCollPressTable& points = sample.GetCollectedData()->GetPressureTable();
  points.GetPointTable().PointAt(1)->SetValue(kQuantityColumn, 100.0);
  // The report type 102 is entered in the point table before its exclusions are set. The list then
  // marks the third point as left out for this type.
  points.GetPointTable().SetReportTypes({102});
  CReportType::SetPointExclusions(points, 102, {0, 0, 1});
  {
    // The block keeps this reference from being used after the second call to Table, which
    // replaces the page behind it.
    CReportTableData& table = Table(sample, {1, 2, 3}, {});
    const std::vector<double> weight = Column(table, 8126)->GetData()->GetNumbers();
    ASSERT_EQ(weight.size(), 2u);  // the excluded point is left out
    // The collected data recompute their quantities when the run fills the data set.
    const double q = m_list.GetAt(0)->GetMainPoints()[1].GetValue(kQuantityColumn);
    // For a quantity of 100 the uptake would be 100 / 22414 · 28.0134 · 100, about 12.5 percent.
    // The check uses the recomputed quantity q instead of the 100 entered above.
    EXPECT_NEAR(weight[1], q / 22414.0 * 28.0134 * 100.0, 1e-9);
    EXPECT_NE(Column(table, 8126)->GetHeading().templateText.FindText(u"M = 28.01"), -1);
    EXPECT_TRUE(Column(table, 5490));
  }
  std::unique_ptr<CGasAdsAdsorptiveData> owned = MakeGasAdsAdsorptiveSubset(CFileSpec(), kHVIEditing);
  owned->GetProperties().nonCondensable = 1;
  sample.GetCollectedData()->SetAdsorptive(owned.get());
  CReportTableData& table = Table(sample, {1, 2, 3}, {});
  // For a gas marked as not condensable the relative pressure and Po columns are dropped, and the
  // absolute pressure remains to read the points by.
  EXPECT_FALSE(Column(table, 5490));
  EXPECT_FALSE(Column(table, 7614));
  EXPECT_TRUE(Column(table, 7610));
  sample.GetCollectedData()->SetAdsorptive(nullptr);
}

TEST_F(IsothermRunTest, OneDataSetPlotShowsBothBranches) {
  CGasAdsSample& sample = AddSample("P1.SMP", kIsotherm, 5);
  CType& type = OwnType(sample);
  type.SetQuantityBasis(CType::kPerEnteredArea);
  type.GetSurfaceArea().SetValue(2.0);
  CPlotData plot;
  plot.SetFlag(kPlotCurve0, 0);
  plot.SetFlag(kPlotCurve1, 0);
  plot.SetFlag(kPlotAutoX, 0);
  // The range is given backwards on purpose. The axis has to store it in order, 0.2 to 0.8, and
  // keep the direction in its reversed mark.
  plot.SetPoint(kPlotMinimum, {0.8, 0.0});
  plot.SetPoint(kPlotMaximum, {0.2, 100.0});
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  CReportPageData page(u"plot");
  auto* graph = dynamic_cast<CReportGraphData*>(type.EmitPlotPart(page, m_list, nullptr, plot, 1));
  ASSERT_TRUE(graph);
  ASSERT_EQ(graph->GetCurves().size(), 2u);
  const SReportCurve& adsorption = *graph->GetCurve(0);
  const SReportCurve& desorption = *graph->GetCurve(1);
  const std::string description = sample.GetGasAdsSmpInfo()->GetDescription().ToUtf8();
  EXPECT_EQ(adsorption.GetNameText().ToUtf8(), "P1.SMP : " + description + " : " + CStr::CStrFromId(5506).ToUtf8());
  // With both curve flags off there would be nothing to see, so the curve is still given a draw
  // style.
  EXPECT_EQ(adsorption.drawStyle, 3);  // both display flags off
  EXPECT_EQ(adsorption.lineColor, GetCurveColor(0));
  // Desorption takes the colour of its adsorption curve blended half way to gray, which keeps the
  // two branches recognisable as one sample.
  EXPECT_EQ(desorption.lineColor, BlendColorToGray(GetCurveColor(0), 0.5));
  EXPECT_EQ(adsorption.GetYColumn()->GetCount(), 6u);
  EXPECT_EQ(desorption.GetXColumn()->GetCount(), 3u);
  // Quantities per entered area of 2, shown in the quantity's display unit.
  EXPECT_DOUBLE_EQ(adsorption.GetYColumn()->GetNumbers()[5], type.GetDataSet(0)->relative[5].second / 2.0);
  EXPECT_DOUBLE_EQ(graph->FindAxis(2)->ToDisplay(1.0), DVolumeAds::Definition().units.ToDisplay(1.0));
  const SReportGraphAxis* x = graph->FindAxis(1);
  EXPECT_TRUE(x->reversed);
  EXPECT_DOUBLE_EQ(x->minimum, 0.2);
  EXPECT_DOUBLE_EQ(x->maximum, 0.8);
  EXPECT_NE(graph->FindAxis(2)->GetTitleText(false).FindText(u"/(m\u00b2/g)"), -1);
}

TEST_F(IsothermRunTest, OverlayPlotDrawsEveryUsableDataSet) {
  CGasAdsSample& sample = AddSample("S1.SMP", kIsotherm, 5);
  AddSample("EMPTY.SMP", {}, 0);
  AddSample("O2.SMP", kIsotherm, 5);
  CType& type = OwnType(sample);
  CReportPageData page(u"plot");
  CReportGraphData* graph = OverlayPlot(type, page);
  ASSERT_TRUE(graph);
  // The failed overlay is left out; each desorption curve is its adsorption curve's twin.
  ASSERT_EQ(graph->GetCurves().size(), 2u);
  EXPECT_EQ(graph->GetCurve(0)->markerShape, GetCurveMarker(4));
  EXPECT_EQ(graph->GetCurve(0)->lineColor, GetCurveColor(0));
  EXPECT_EQ(graph->GetCurve(1)->markerShape, GetCurveMarker(2));
  // The colour follows the place in the list and not the number of the curve: the empty overlay at
  // index 1 is not drawn, but O2.SMP keeps colour 2.
  EXPECT_EQ(graph->GetCurve(1)->lineColor, GetCurveColor(2));
  ASSERT_TRUE(graph->GetCurve(1)->GetLinkedTwin());
  EXPECT_EQ(graph->GetCurve(1)->GetLinkedTwin()->GetNameText(), CStr::CStrFromId(5507));
  EXPECT_EQ(graph->GetCurve(1)->GetNameText().Right(3), CStr(u"   "));
}

// The sample and its 25 overlays: every data set has its entry in the legend the graph window draws.
TEST_F(IsothermRunTest, TheLegendListsEveryDataSetOfAFullOverlayPlot) {
  CGasAdsSample& sample = AddSample("S0.SMP", kIsotherm, 5);
  // The shift lowers each overlay's absolute pressures by its index. Even 25 leaves the lowest at
  // 38 - 25 = 13, so no overlay gets a message about negative pressures.
  for (int i = 1; i < CType::kMaxDataSets; ++i) AddSample("O" + std::to_string(i) + ".SMP", kIsotherm, 5, i);
  CType& type = OwnType(sample);
  CReportPageData page(u"plot");
  CReportGraphData* graph = OverlayPlot(type, page);
  ASSERT_TRUE(graph);
  ASSERT_EQ(graph->GetCurves().size(), static_cast<size_t>(CType::kMaxDataSets));
  CGraphAxisPainter x(*graph->FindAxis(1));
  CGraphAxisPainter y(*graph->FindAxis(2));
  // The curve painters refer to the two axis painters and the legend takes plain pointers to the
  // curve painters, so the axes are declared first and this vector keeps the painters alive to the
  // end.
  std::vector<std::unique_ptr<CGraphCurvePainter>> painters;
  std::vector<CGraphCurvePainter*> curves;
  for (const auto& curve : graph->GetCurves()) {
    painters.push_back(std::make_unique<CGraphCurvePainter>(*curve, x, y));
    curves.push_back(painters.back().get());
  }
  CGraphLegendPainter legend(graph->GetLegendMode(), graph->GetLegendMaximum(), curves);
  platform::win::RecordingDeviceContext dc;
  legend.Measure(dc, 700);
  // The entries are read after Measure with a height of 26 curves to fit; none may be dropped, and
  // they must stand in the order of the curves.
  ASSERT_EQ(legend.GetEntries().size(), static_cast<size_t>(CType::kMaxDataSets));
  for (size_t i = 0; i < curves.size(); ++i) EXPECT_EQ(legend.GetEntries()[i], curves[i]);
}

// The weight-percent plot: uptake q / 22414 x M x 100 on a linear axis titled with the gas, against the
// absolute pressure on a logarithmic one.
TEST_F(IsothermRunTest, WeightPercentPlotAxesAndValues) {
  CGasAdsSample& sample = AddSample("W1.SMP", kIsotherm, 5);
  std::unique_ptr<CGasAdsAdsorptiveData> owned = MakeGasAdsAdsorptiveSubset(CFileSpec(), kHVIEditing);
  // A gas with a mass of its own makes sure that the type's default molar mass is not the one used
  // in the values below.
  owned->SetMnemonic(u"Ar");
  owned->SetMolecularWeight(39.948);
  sample.GetCollectedData()->SetAdsorptive(owned.get());
  CType& type = OwnType(sample);
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  CReportPageData page(u"plot");
  auto* graph = dynamic_cast<CReportGraphData*>(type.EmitPlotPart(page, m_list, nullptr, type.GetPlotOptions(5), 4));
  ASSERT_TRUE(graph);
  const SReportGraphAxis& x = *graph->FindAxis(1);
  const SReportGraphAxis& y = *graph->FindAxis(2);
  EXPECT_EQ(x.GetTitleText(false), FormatId(5516, CStr(u"Ar")));
  EXPECT_TRUE(x.linear && x.autoMinimum && x.autoMaximum);
  EXPECT_FALSE(y.linear);
  const SReportCurve& curve = *graph->GetCurve(0);
  const SIsothermDataSet& record = *type.GetDataSet(0);
  ASSERT_EQ(curve.GetXColumn()->GetCount(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_NEAR(curve.GetXColumn()->GetNumbers()[k], record.relative[k].second / 22414.0 * 39.948 * 100.0, 1e-12);
    // The pressures are in the column as the data set has them. Changing the unit later therefore
    // needs no new plot, only another answer from the axis.
    EXPECT_DOUBLE_EQ(curve.GetYColumn()->GetNumbers()[k], record.absolute[k].first);
  }
  // The pressure axis shows the current unit once, in its title and its values.
  const int32_t saved = GetUnitSelection_GasPressure()->GetSelectedId();
  GetUnitSelection_GasPressure()->Select(32);
  EXPECT_EQ(y.GetTitleText(true), FormatId(5515, CStr(u"kPa")));
  // The plot was made before the switch to kPa, and 760 mmHg = 101.325 kPa shows that the axis
  // looks up the unit when it is asked.
  EXPECT_NEAR(y.ToDisplay(760.0), 101.325, 1e-3);
  GetUnitSelection_GasPressure()->Select(saved);
  sample.GetCollectedData()->SetAdsorptive(nullptr);
}

TEST_F(IsothermRunTest, LoopsAfterTheMainIsothermArePlottedLegByLeg) {
  // The main isotherm up to 0.9 and back to 0.1, then a second loop up to 0.8 and down to 0.2.
  const std::vector<double> points = {0.1, 0.3, 0.6, 0.9, 0.6, 0.3, 0.1, 0.4, 0.8, 0.5, 0.2};
  CGasAdsSample& sample = AddSample("C1.SMP", points, 3);
  CType& type = OwnType(sample);
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  const SIsothermDataSet* record = type.GetDataSet(0);
  ASSERT_TRUE(record);
  ASSERT_TRUE(record->series);
  ASSERT_EQ(record->relative.size(), points.size());
  CReportPageData page(u"cycles");
  auto* graph = dynamic_cast<CReportGraphData*>(type.EmitPlotPart(page, m_list, nullptr, type.GetPlotOptions(2), 0));
  ASSERT_TRUE(graph);
  ASSERT_EQ(graph->GetCurves().size(), 4u);
  // The plotted values are turned back into internal units and rounded to one decimal, which
  // removes the rounding of the conversion and lets them be compared with the plain numbers above.
  const auto xs = [&](size_t i) {
    std::vector<double> out;
    for (double x : graph->GetCurve(i)->GetXColumn()->GetNumbers())
      out.push_back(std::round(DPressureRel::Definition().units.ToInternal(x) * 10.0) / 10.0);
    return out;
  };
  // Each leg's points; a later leg starts at the point before it, so the loop is drawn closed.
  const size_t a = record->adsorptionCount;
  const size_t d = record->desorptionStart;
  const size_t u = d + record->desorptionCount;
  EXPECT_EQ(xs(0), std::vector<double>(points.begin(), points.begin() + static_cast<long>(a)));
  EXPECT_EQ(xs(1), std::vector<double>(points.begin() + static_cast<long>(d), points.begin() + static_cast<long>(u)));
  EXPECT_EQ(xs(2), (std::vector<double>{points[u - 1], 0.4, 0.8}));
  EXPECT_EQ(xs(3), (std::vector<double>{0.8, 0.5, 0.2}));
  // The two legs of a loop share its number at the end of the name and its colour, grayed for the
  // falling leg. The markers tell rising from falling legs instead and are the same in both loops.
  const struct {
    const char* cycle;
    platform::win::ColorRef color;
  } expected[] = {{"-1", GetCurveColor(0)},
                  {"-1", BlendColorToGray(GetCurveColor(0), 0.5)},
                  {"-2", GetCurveColor(2)},
                  {"-2", BlendColorToGray(GetCurveColor(2), 0.5)}};
  for (size_t i = 0; i < 4; ++i) {
    const std::string name = graph->GetCurve(i)->GetNameText().ToUtf8();
    EXPECT_EQ(name.substr(name.size() - 2), expected[i].cycle) << i;
    EXPECT_EQ(graph->GetCurve(i)->lineColor, expected[i].color) << i;
    EXPECT_EQ(graph->GetCurve(i)->markerShape, GetCurveMarker(i % 2 == 0 ? 2 : 3)) << i;
  }
}

TEST_F(IsothermRunTest, OptionsLinesEndWithTheAxisSummaryOfEachPlot) {
  CType& type = OwnType(AddSample("A1.SMP", kIsotherm, 5));
  // Plots 1 and 4 stay on. The page therefore gets three items: the table of options and one axis
  // summary for each of these plots.
  for (int k = 1; k <= 5; ++k) type.SetPart(k, k == 1 || k == 4);
  CPlotData& plot = type.GetPlotOptions(4);
  plot.SetFlag(kPlotAutoY, 0);
  plot.SetFlag(kPlotOverlay, 1);
  plot.SetPoint(kPlotMinimum, {0.0, 10.0});
  plot.SetPoint(kPlotMaximum, {1.0, 250.0});
  CReportPageData page(u"options");
  CExportOptions options;
  options.SetExportDefaults();
  // No run comes before this: the options alone are enough, and the last table put on the page is
  // returned.
  auto* last = dynamic_cast<CReportTableData*>(type.ExportToReport(page, options, nullptr));
  ASSERT_TRUE(last);
  ASSERT_EQ(page.GetItemCount(), 3u);
  // The last summary: plot 4's, with its range in display units.
  EXPECT_EQ(last->GetTitleText(), CStr::CStrFromId(8124).Concat(CStr(u" axis data")));
  std::vector<std::string> labels;
  std::vector<std::string> values;
  for (size_t row = 0; row < last->GetColumn(0)->GetData()->GetCount(); ++row) {
    labels.push_back(last->GetColumn(0)->GetCellText(row).ToUtf8());
    values.push_back(last->GetColumn(1)->GetCellText(row).ToUtf8());
  }
  const auto id = [](uint32_t i) { return CStr::CStrFromId(i).ToUtf8(); };
  EXPECT_EQ(labels, (std::vector<std::string>{id(1905), id(1906), id(1909), id(1907), id(1908), id(1911)}));
  // Text 10348 stands for an option that is on and 10349 for one that is off, as the parts in the
  // description test below also show.
  EXPECT_EQ(values[2], id(10348));
  EXPECT_EQ(values[4], id(10349));
  const DGeneric1 low(DVolumeAds::Definition().units.ToDisplay(10.0));
  const DGeneric1 high(DVolumeAds::Definition().units.ToDisplay(250.0));
  // Both ends of the range are converted before they are formatted, and the unit is written once
  // behind the second: the stored 10 and 250 appear as "low - high unit".
  EXPECT_EQ(values[5], (low.FormatValue() + CStr(u" - ") + high.FormatValue() + CStr(u" ") +
                        DVolumeAds::Definition().units.GetLabel())
                           .ToUtf8());
}

TEST(IsothermDescriptionTest, OptionsInRecordOrder) {
  // Registration comes first, since the description read below is the one it enters for this type.
  ASSERT_TRUE(RegisterIsothermReportDescription());
  CType type(nullptr);
  // One part is switched off so that both display texts, on and off, can be checked. The part's
  // index in the description is the number of the part.
  type.SetPart(CType::kWeightPercentPlot, false);
  type.SetQuantityBasis(CType::kPerEnteredArea);
  const NMeta::STypeValue tree = NMeta::DescribeObject<CReportTypeBase>(&type);
  ASSERT_EQ(tree.members.size(), 12u);
  EXPECT_EQ(tree.members[0].label, CStr::CStrFromId(3569) + CStr(u" (") + CStr::CStrFromId(3568) + CStr(u", ") +
                                       CStr::CStrFromId(3580) + CStr(u")"));
  const NMeta::STypeValue& parts = tree.members[9];
  ASSERT_EQ(parts.members.size(), 6u);
  EXPECT_EQ(parts.members[5].label, CType::PartLabel(5));
  EXPECT_EQ(parts.members[5].display, CStr::CStrFromId(10349));
  EXPECT_EQ(parts.members[0].display, CStr::CStrFromId(10348));
  // A choice is described twice: the value keeps the number as text, here 2 for the entered area,
  // and the display carries the label a reader sees.
  EXPECT_EQ(tree.members[6].value, CStr(u"2"));
  EXPECT_EQ(tree.members[6].display, CType::QuantityBasisLabel(2));
  EXPECT_EQ(tree.members[10].value.ToUtf8(), "28.01");
  EXPECT_EQ(tree.members[11].display, CType::InterPlotLabel(0));
}

}  // namespace
