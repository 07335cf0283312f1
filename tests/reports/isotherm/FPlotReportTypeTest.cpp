// The f-plot report type: its record in every stored version, the ratio of a model isotherm to its
// reference, the failures and the parts with an overlay read against its own sample's reference.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/containers/Meta.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/isotherm/fplot/FPlotReportType.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphAxis.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "sample/document/GasAdsSample.h"
#include "SurfaceAreaRunTest.h"

namespace {

using frameworktest::ReadFixture;
using frameworktest::ReadRecord;
using frameworktest::WriteRecord;
using FPlotType = CFPlotReportType;

// This line feeds both sides of the ratio: AddModelSample takes it times a factor for the sample's
// quantities and unscaled for the reference points, so the expected f at each shared x is the
// factor itself. It gives 15 at 0.1, 25 at 0.3 and 35 at 0.5, the quantities written out by hand
// in the unordered reference list further down.
double Reference(double x) { return 10.0 + 50.0 * x; }

TEST(FPlotRecordTest, DefaultsAndTheCurrentRecord) {
  FPlotType fresh(nullptr);
  ASSERT_EQ(fresh.GetReferencePoints().size(), 1u);
  EXPECT_EQ(fresh.GetReferencePoints()[0], CHVPoint(0.0, 0.0));
  EXPECT_TRUE(fresh.GetReferenceFile().GetFullPath().IsEmpty());
  EXPECT_EQ(fresh.GetShowTabular(), 1);
  EXPECT_EQ(fresh.GetShowPlot(), 1);
  EXPECT_EQ(fresh.GetPressureRange().GetEnd(), 1.0);
  EXPECT_EQ(fresh.GetTypeKey(), CStr(u"FPlotReportType"));
  EXPECT_EQ(fresh.GetSubsetType(), 327);

  const std::string fixture = ReadFixture("fplot_v4.bin");
  FPlotType type(nullptr);
  ASSERT_TRUE(ReadRecord(type, fixture));
  ASSERT_EQ(type.GetReferencePoints().size(), 3u);
  EXPECT_EQ(type.GetReferencePoints()[1], CHVPoint(0.3, 40.0));
  EXPECT_EQ(type.GetReferenceFile().GetFullPath(), CStr(u"SILICA.SMP"));
  EXPECT_EQ(type.GetReferenceText(), CStr(u"kept"));
  EXPECT_EQ(type.GetShowPlot(), 0);
  EXPECT_EQ(type.GetPlotOptions().GetFlag(kPlotAutoY), 0);
  EXPECT_EQ(type.GetPressureRange().GetStart(), 0.02);
  EXPECT_FALSE(type.IsPerDataSet());
  // Writing back what was just read has to give the stored bytes exactly, which also covers the
  // fields that have no expectation of their own here.
  EXPECT_EQ(WriteRecord(type), fixture);
  FPlotType cut(nullptr);
  EXPECT_FALSE(ReadRecord(cut, fixture.substr(0, fixture.size() - 4)));
  std::string counted = fixture;
  // The record keeps its length and only its second byte changes, so this refusal comes from the
  // contents and not from a short read like the one before.
  counted[1] = '\xff';
  FPlotType big(nullptr);
  EXPECT_FALSE(ReadRecord(big, counted));
}

// Each version is read into a new type, so a value checked here cannot be left over from the
// record read before it.
TEST(FPlotRecordTest, OlderVersions) {
  FPlotType v3(nullptr);
  ASSERT_TRUE(ReadRecord(v3, ReadFixture("fplot_v3.bin")));
  EXPECT_EQ(v3.GetPressureRange().GetEnd(), 0.9);
  EXPECT_TRUE(v3.IsPerDataSet());
  FPlotType v2(nullptr);
  ASSERT_TRUE(ReadRecord(v2, ReadFixture("fplot_v2.bin")));
  EXPECT_EQ(v2.GetPressureRange().GetStart(), 0.1);
  EXPECT_EQ(v2.GetPressureRange().GetEnd(), 0.7);
  EXPECT_TRUE(v2.GetPressureRange().IsRelative());
  EXPECT_EQ(v2.GetReferenceText(), CStr(u"kept"));
  FPlotType v1(nullptr);
  ASSERT_TRUE(ReadRecord(v1, ReadFixture("fplot_v1.bin")));
  // In the version 1 record the reference text reads SILICA.SMP, the name that version 4 holds as
  // the file's path next to a separate text, "kept".
  EXPECT_EQ(v1.GetReferenceText(), CStr(u"SILICA.SMP"));
  EXPECT_EQ(v1.GetShowTabular(), 0);
  EXPECT_EQ(v1.GetShowPlot(), 1);
}

// Samples added through this fixture join m_list in the order of the calls. The tests report on
// the first one and treat a later one as its overlay.
class FPlotRunTest : public TSurfaceAreaRunTest<FPlotType> {
 protected:
  FPlotRunTest() : TSurfaceAreaRunTest<FPlotType>("fplot-") {}
  // Q = factor * reference at x = 0.02, 0.04, ... 0.8; its f-plot reference from 0.04 to 0.7.
  CGasAdsSample& AddModelSample(const std::string& name, double factor) {
    std::vector<double> xs;
    std::vector<double> qs;
    for (size_t k = 1; k <= 40; ++k) {
      const double x = 0.02 * static_cast<double>(k);
      xs.push_back(x);
      qs.push_back(factor * Reference(x));
    }
    CGasAdsSample& sample = AddSample(name, xs, qs);
    FPlotType& type = Own(sample);
    // A new type already holds the point (0, 0). Left in front, it would start the range at 0 and
    // let the sample's point at 0.02 in, so the list is emptied first.
    type.GetReferencePoints().clear();
    for (size_t k = 2; k <= 35; ++k) {
      // The same product as in the sample's loop gives bit-identical x values, so the points at
      // the two bounds, 0.04 and 0.7, count as inside the range.
      const double x = 0.02 * static_cast<double>(k);
      type.GetReferencePoints().emplace_back(x, Reference(x));
    }
    // A run needs a reference file as well as the points: with an empty one it fails, as case 0 of
    // the failures test shows.
    type.SetReferenceFile(Path("REF.SMP"));
    return sample;
  }
};

TEST_F(FPlotRunTest, TheRatioToTheReferenceAtEveryKeptPoint) {
  FPlotType& type = Own(AddModelSample("A.SMP", 1.7));
  // The second run must replace the messages and results of the first. If it appended, the error
  // list below would hold four texts instead of two.
  for (int run = 0; run < 2; ++run) ASSERT_TRUE(type.DoInitReport(m_list, 1));
  EXPECT_EQ(Errors(type), (std::vector<std::string>{Id(5422), Id(5420)}));
  const SFPlotResult& r = type.GetResult(0);
  // The points from 0.04 to 0.7, the bounds included.
  ASSERT_EQ(r.isotherm.size(), 34u);
  ASSERT_EQ(r.reference.size(), 34u);
  for (size_t k = 0; k < r.isotherm.size(); ++k) {
    EXPECT_EQ(r.isotherm[k].GetX(), r.reference[k].GetX());
    EXPECT_NEAR(r.isotherm[k].GetY() / r.reference[k].GetY(), 1.7, 1e-12) << k;
  }
  EXPECT_EQ(type.GetPartCount(), 2);

  // A first reference point that is not the smallest limits the range from its x.
  type.GetReferencePoints() = {CHVPoint(0.3, 25.0), CHVPoint(0.1, 15.0), CHVPoint(0.5, 35.0)};
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  // The range runs from the first listed point, 0.3, to 0.5: k = 15 to 25, which is 11 points.
  // Starting from the smallest x, 0.1, would give 21.
  EXPECT_EQ(type.GetResult(0).isotherm.size(), 11u);
  EXPECT_NEAR(type.GetResult(0).isotherm.front().GetX(), 0.3, 1e-12);
}

TEST_F(FPlotRunTest, FailuresAndTheirTexts) {
  // The kind picks the one option that is spoiled, and the text is the id of the message the run
  // must end with.
  struct SCase {
    int kind;
    uint32_t text;
  };
  const SCase cases[] = {{0, 7346}, {1, 7347}, {2, 7345}, {3, 7344}};
  int n = 0;
  for (const SCase& c : cases) {
    m_list.RemoveAll();
    FPlotType& type = Own(AddModelSample("F" + std::to_string(++n) + ".SMP", 1.0));
    if (c.kind == 0) type.SetReferenceFile(CFileSpec());
    // The sample ends at x = 0.8, so a range of 0.9 to 1.0 holds none of its points. Case 3 leaves
    // the range alone and gets the same lack of points from a reference that starts at 0.9, yet
    // has a message of its own.
    if (c.kind == 1) type.GetPressureRange().Set(0.9, 1.0, 1);
    if (c.kind == 2) type.GetReferencePoints().clear();
    if (c.kind == 3) type.GetReferencePoints() = {CHVPoint(0.9, 1.0), CHVPoint(0.95, 2.0)};
    EXPECT_FALSE(type.DoInitReport(m_list, 1)) << n;
    EXPECT_EQ(Errors(type).back(), Id(c.text)) << n;
    EXPECT_TRUE(type.HasRunFailed());
    // A failed run puts an error part in front of the table and the plot, so there are three parts
    // where a good run has two.
    EXPECT_EQ(type.GetPartCount(), 3);
    CStr name;
    type.GetPartName(name, 0);
    EXPECT_EQ(name, CStr::CStrFromId(7321).Concat(CStr::CStrFromId(3070)));
  }
  FPlotType& type = Own(*m_samples.back());
  EXPECT_FALSE(type.DoInitReport(m_list, 0));
}

TEST_F(FPlotRunTest, PartsAndAnOverlayAgainstItsOwnReference) {
  FPlotType& type = Own(AddModelSample("P.SMP", 1.7));
  CGasAdsSample& overlay = AddModelSample("Q.SMP", 2.0);
  // The overlay's own reference is half its quantities: f = 4 against it.
  for (CHVPoint& point : Own(overlay).GetReferencePoints()) point.SetY(point.GetY() / 2.0);
  ASSERT_TRUE(overlay.SaveAsFile(CFileSpec()));
  type.GetPlotOptions().SetFlag(kPlotOverlay, 1);
  ASSERT_TRUE(type.DoInitReport(m_list, 2));
  ASSERT_EQ(type.GetPartCount(), 2);
  CStr name;
  type.GetPartName(name, 1);
  EXPECT_EQ(name, CStr::CStrFromId(7321).Concat(CStr::CStrFromId(3072)));

  CReportPageData tablePage(u"t");
  auto* data = dynamic_cast<CReportTableData*>(type.EmitPart(0, tablePage, m_list, nullptr));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(tablePage.GetItems().size(), 2u);

  // The x range counts only with automatic scaling off. A minimum of 0.9 above a maximum of 0.1 is
  // accepted and turns the axis round.
  type.GetPlotOptions().SetFlag(kPlotAutoX, 0);
  type.GetPlotOptions().SetPoint(kPlotMinimum, SPlotPoint{0.9, 0.0});
  type.GetPlotOptions().SetPoint(kPlotMaximum, SPlotPoint{0.1, 5.0});
  CReportPageData graphPage(u"g");
  auto* graph = dynamic_cast<CReportGraphData*>(type.EmitPart(1, graphPage, m_list, nullptr));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->FindAxis(1)->reversed, 1);
  ASSERT_NE(graph->GetCurve(0), nullptr);
  ASSERT_NE(graph->GetCurve(1), nullptr);
  const std::vector<double>& f0 = graph->GetCurve(0)->GetYColumn()->GetNumbers();
  const std::vector<double>& f1 = graph->GetCurve(1)->GetYColumn()->GetNumbers();
  ASSERT_EQ(f0.size(), 34u);
  ASSERT_EQ(f1.size(), 34u);
  // Index 5 is x = 0.14, since the kept points start at 0.04. The reference there is 17 and the
  // sample's quantity 28.9, so f = 1.7.
  EXPECT_NEAR(f0[5], 1.7, 1e-12);
  // The overlay has 34 at x = 0.14 and its own halved reference 8.5, so f = 4. Read against the
  // first sample's reference it would come out as 2.
  EXPECT_NEAR(f1[5], 4.0, 1e-12);
  EXPECT_NE(graph->GetCurve(0)->GetNameText().ToUtf8().find("REF.SMP"), std::string::npos);

  // A reference quantity of 0: no ratio in the table, no plot point.
  type.GetReferencePoints() = {CHVPoint(0.1, 0.0), CHVPoint(0.5, 0.0)};
  type.GetPlotOptions().SetFlag(kPlotOverlay, 0);
  // The run still succeeds and the curve still exists. The points between 0.1 and 0.5 are dropped
  // from it because a division by 0 would put infinities on the plot.
  ASSERT_TRUE(type.DoInitReport(m_list, 1));
  CReportPageData zeroPage(u"z");
  auto* zero = dynamic_cast<CReportGraphData*>(type.EmitPart(1, zeroPage, m_list, nullptr));
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->GetCurve(0)->GetYColumn()->GetCount(), 0u);
}

// Builds "a (b)" from two resource texts, the form in which the description labels an option that
// needs a second text beside its own.
CStr FPlotParen(uint32_t a, uint32_t b) { return CStr::CStrFromId(a) + CStr(u" (") + CStr::CStrFromId(b) + CStr(u")"); }

TEST(FPlotDescriptionTest, OptionsInRecordOrder) {
  // The description has to be registered before DescribeObject is asked for the members.
  ASSERT_TRUE(RegisterFPlotReportDescription());
  FPlotType type(nullptr);
  type.SetReferenceFile(CFileSpec(u"REF.SMP"));
  const NMeta::STypeValue tree = NMeta::DescribeObject<CReportTypeBase>(&type);
  ASSERT_EQ(tree.members.size(), 7u);
  EXPECT_EQ(tree.members[0].label, FPlotParen(3580, 3570));
  EXPECT_EQ(tree.members[1].label, CStr::CStrFromId(3563));
  EXPECT_EQ(tree.members[1].value, CStr(u"REF.SMP"));
  EXPECT_EQ(tree.members[2].label, CStr::CStrFromId(3464));
  EXPECT_EQ(tree.members[3].label, CStr::CStrFromId(3567));
  EXPECT_EQ(tree.members[5].label, FPlotParen(3569, 3568));
  EXPECT_EQ(tree.members[6].label, FPlotParen(3514, 3566));
}

}  // namespace
