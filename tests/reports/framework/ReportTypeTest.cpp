// Helpers of the report types: graph series and their styles, the validation warning, the column
// number descriptions.
#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/graph/ReportGraphLine.h"
#include "reports/render/model/ColorBlend.h"
#include "reports/render/text/ReportTextData.h"
#include "sample/document/GasAdsSample.h"

namespace {

using frameworktest::CStandInReportType;
using frameworktest::SStandIn;

// Each case gives the AddCurve arguments and the expected look. Without twin or alternative index,
// marker and colour come straight from the series index. The draw style is 2 for a curve with a
// zero line or with twin mode 1, and 3 in the other cases.
TEST(ReportTypeCurveTest, SeriesStylesFollowTheIndexTwinModeAndInteractiveFlag) {
  struct SCase {
    bool interactive;
    int i, twinMode, altIndex;
    bool zeroLine;
    int marker;
    platform::win::ColorRef color;
    int drawStyle;
  };
  // The paler variant of a curve colour, expected for the zero line, for the twin of mode 1 and
  // for the series with alternative index 1.
  const auto light = [](int k) { return BlendColorToGray(GetCurveColor(k), 0.4); };
  const SCase cases[] = {
      {false, 2, 0, 0, false, GetCurveMarker(2), GetCurveColor(2), 3},
      {false, 1, 0, 0, true, GetCurveMarker(1), GetCurveColor(1), 2},
      {true, 0, 1, 0, false, 4, GetCurveColor(0), 2},
      {true, 7, 1, 0, false, 4, GetCurveColor(7), 2},  // (7 mod 6) + 3
      {true, 0, 0, 3, false, GetCurveMarker(3), GetCurveColor(3), 3},
      {true, 2, 2, 0, false, 11, GetCurveColor(4), 3},
      {true, 2, 0, 1, false, 11, light(4), 3},
  };
  for (const SCase& c : cases) {
    CStandInReportType type(nullptr, SStandIn{});
    type.SetInteractive(c.interactive);
    CReportGraphData graph;
    SReportCurve* curve = type.AddCurve(graph, SUnitAwareText(u"S1"), 1, 2, c.i, c.twinMode, c.zeroLine, c.altIndex);
    ASSERT_EQ(graph.GetCurves().size(), 1u);
    EXPECT_EQ(curve->markerShape, c.marker) << c.i << " " << c.twinMode;
    EXPECT_EQ(curve->lineColor, c.color) << c.i << " " << c.twinMode;
    EXPECT_EQ(curve->drawStyle, c.drawStyle) << c.i << " " << c.twinMode;
    EXPECT_EQ(curve->GetXAxisId(), 1);
    EXPECT_TRUE(curve->GetYColumn());
    // The zero line is held in fitLine, which stays null when none was asked for.
    EXPECT_EQ(curve->fitLine != nullptr, c.zeroLine);
    if (c.zeroLine) {
      EXPECT_EQ(curve->fitLine->color, light(c.i));
    }
    // Both twin modes link a second curve, and mode 0 must link none. Asserted because the block
    // below dereferences the twin.
    ASSERT_EQ(curve->GetLinkedTwin() != nullptr, c.twinMode != 0);
    if (c.twinMode == 1) {
      const SReportCurve& twin = *curve->GetLinkedTwin();
      // Twin markers alternate between two shapes: series 0 gets 7, and series 7 gets 7 % 2 + 7 =
      // 8.
      EXPECT_EQ(twin.markerShape, (c.i % 2) + 7);
      // The twin carries a fixed name from the string table instead of the series name "S1".
      EXPECT_EQ(twin.GetNameText(), CStr::CStrFromId(5062));
      EXPECT_EQ(twin.lineColor, light(c.i));
      // The twin has an X column of its own, so its points are kept apart from those of the main
      // curve.
      EXPECT_NE(twin.GetXColumn(), curve->GetXColumn());
    }
  }
}

class ReportTypeValidationTest : public ::testing::Test {
 protected:
  // Three types take part: 102 fails its validation, 103 is an ordinary type, and 122 is the
  // validation report, set to check 102. List and factories must be in place before a sample is
  // built, because its options take their types from them.
  void SetUp() override {
    SStandIn validation{122, 331, 0, 1, true, u"Validation"};
    validation.checks = 102;
    SStandIn failing{102, 313, 0, 1, true, u"Isotherm"};
    failing.failsValidation = true;
    SetDefaultReportList(frameworktest::MakeStandInList({failing, {103, 311, 0, 1, true, u"BET"}, validation}));
    InstallReportOptionsFactories();
  }
  frameworktest::CSampleDocumentsScope m_documents;
};

// IsValidated answers true when a warning is due, not when a type has passed. Both the validation
// report and the checked type must be selected: 102 or 122 alone gives false, and the two together
// give true.
TEST_F(ReportTypeValidationTest, WarningOnlyWhenTheValidationReportChecksAFailingSelectedType) {
  CGasAdsSample sample(CFileSpec(u"/tmp/V.SMP"), kHVIEditing);
  ASSERT_TRUE(sample.HasAllParts());
  auto* options = dynamic_cast<CGasAdsReportOpt*>(sample.GetReportOptions());
  GADList list;
  // The list entry refers to the sample by pointer. The sample is declared first, so it is
  // destroyed after the list.
  list.Add(std::make_unique<GAD>(&sample));
  auto* isotherm = dynamic_cast<CReportType*>(options->GetReportList()->FindTypeById(102));
  auto* bet = dynamic_cast<CReportType*>(options->GetReportList()->FindTypeById(103));
  struct SCase {
    std::vector<int> selected;
    bool isothermValidated;
  };
  const SCase cases[] = {{{102}, false}, {{122}, false}, {{102, 122}, true}, {{103, 122}, false}};
  for (const SCase& c : cases) {
    // All cases share the same options, so the selection of the previous case has to be removed
    // first.
    for (int id : {102, 103, 122}) options->DeselectReport(id);
    for (int id : c.selected) options->SelectReport(id);
    EXPECT_EQ(isotherm->IsValidated(list), c.isothermValidated) << c.selected.size();
    CReportPageData page(u"p");
    // Returns the text item it put on the page, or null when no warning is due.
    CReportDataItemBase* added = isotherm->AddValidationWarning(list, page, nullptr);
    if (c.isothermValidated) {
      ASSERT_NE(added, nullptr);
      EXPECT_EQ(dynamic_cast<CReportTextData*>(added)->GetText(), CStr::CStrFromId(8054));
    } else {
      EXPECT_EQ(added, nullptr);
    }
  }
  // The validation report does not check BET: no warning even when both are selected.
  options->SelectReport(103);
  EXPECT_FALSE(bet->IsValidated(list));
  // Without a sample nothing is validated.
  GADList empty;
  EXPECT_FALSE(isotherm->IsValidated(empty));
}

// Faces are found by report type id at the moment of each call. The type is created before
// anything is installed, yet it answers once the faces are there and stops answering after their
// removal.
TEST(ReportTypeFacesTest, FacesByIdAndFalseUntilInstalled) {
  SStandIn behaviour;
  behaviour.id = 977;
  CStandInReportType type(nullptr, behaviour);
  SInteractiveEditorArgs args;
  EXPECT_EQ(type.MakeOptionsEditor(platform::win::kNoWindow), nullptr);
  EXPECT_FALSE(type.EditOptionsModal(nullptr));
  EXPECT_FALSE(type.CreateInteractiveEditor(args));

  // Counts the calls of both faces; ++calls > 0 holds each time, so the result of a face depends
  // on the second condition alone.
  int calls = 0;
  SReportTypeFaces faces;
  faces.dialog = [&calls](CReportType& t, CWnd*) { return ++calls > 0 && t.GetReportTypeId() == 977; };
  faces.window = [&calls](CReportType&, const SInteractiveEditorArgs& a) { return ++calls > 0 && a.entry == 2; };
  InstallReportTypeFaces(977, faces);
  EXPECT_TRUE(type.EditOptionsModal(nullptr));
  // The window face accepts entry 2 only, which shows that the arguments reach it unchanged.
  args.entry = 2;
  EXPECT_TRUE(type.CreateInteractiveEditor(args));
  // No page face installed: still no page.
  EXPECT_EQ(type.MakeOptionsEditor(platform::win::kNoWindow), nullptr);
  // One call for the dialog and one for the window: asking for the page that was not installed ran
  // neither face.
  EXPECT_EQ(calls, 2);
  // Another id has none.
  behaviour.id = 978;
  CStandInReportType other(nullptr, behaviour);
  EXPECT_FALSE(other.EditOptionsModal(nullptr));
  // The faces are held outside the test and capture the local counter by reference, so they must
  // be removed before it goes out of scope.
  RemoveReportTypeFaces(977);
  EXPECT_EQ(FindReportTypeFaces(977), nullptr);
  EXPECT_FALSE(type.CreateInteractiveEditor(args));
}

}  // namespace
