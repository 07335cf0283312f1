/*
 * Checks two helpers of the interactive reports: the marking of curve points by value range and
 * mask, and the window size kept in a settings file. Marks go into the curve's selection column as
 * 0 or 1 per point. A size is read back with a fallback, and it is replaced only after a frame has
 * reported one.
 */
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "reports/render/graph/ReportCurve.h"
#include "reports/render/interactive/InteractiveSize.h"
#include "reports/render/interactive/MarkPoints.h"
#include "ui/container/Container.h"

namespace {

TEST(MarkPointsTest, RangeAndMaskChooseThePoints) {
  SReportCurve curve;
  auto x = CDataSetColumn::Create();
  const double values[] = {1, 2, 3, 4};
  x->SetNumbers(values, 4);
  curve.slots[SReportCurve::kSlotX].column = x;
  // Both ends belong to the range, so 2 and 3 are marked. The selection column does not exist
  // before this call, which creates it.
  MarkPointsInRange(curve, 2, 3);
  const auto marks = curve.slots[SReportCurve::kSlotSelection].column;
  ASSERT_NE(marks, nullptr);
  EXPECT_EQ(marks->GetNumbers(), (std::vector<double>{0, 1, 1, 0}));
  // A nonzero mask entry excludes its point, and points past the end of the mask count as
  // unmasked. Point 1 is dropped although its value 2 is in range; point 2 has no entry and stays
  // marked.
  MarkPointsInRangeMasked(curve, 2, 3, {0, 1});
  EXPECT_EQ(marks->GetNumbers(), (std::vector<double>{0, 0, 1, 0})) << "the same column is reused";
  MarkAllPoints(curve, {1});
  EXPECT_EQ(marks->GetNumbers(), (std::vector<double>{0, 1, 1, 1}));
}

TEST(InteractiveSizeTest, StoredSizeIsReadWithItsDefaultAndWrittenOnlyWhenReported) {
  testsupport::TempFolder folder("isize-");
  const CFileSpec profile(CStr::FromUtf8((folder.Path() / "settings.ini").string()));
  const std::pair<int32_t, int32_t> fallback{950, 700};
  EXPECT_EQ(CInteractiveSize::ReadStoredSize(profile, u"PhysiReportSize", fallback), fallback);
  // A zero width spoils the whole pair: the height 12 is not used either.
  profile.WriteProfileStringBySection(1, u"PhysiReportSize", u"0 12");
  EXPECT_EQ(CInteractiveSize::ReadStoredSize(profile, u"PhysiReportSize", fallback), fallback);
  profile.WriteProfileStringBySection(1, u"PhysiReportSize", u"800 600");
  EXPECT_EQ(CInteractiveSize::ReadStoredSize(profile, u"PhysiReportSize", fallback), (std::pair{800, 600}));

  CContainer container(nullptr);
  { CInteractiveSize size(&container, profile, u"PhysiReportSize", 950, 700); }
  EXPECT_EQ(CInteractiveSize::ReadStoredSize(profile, u"PhysiReportSize", fallback), (std::pair{800, 600}))
      << "a frame that never reported a size keeps the stored one";
  {
    // The block ends the object's life before the file is read, so whatever its destructor writes
    // is included in the check.
    CInteractiveSize size(&container, profile, u"PhysiReportSize", 950, 700);
    size.Reported(1024, 768);
  }
  EXPECT_EQ(CInteractiveSize::ReadStoredSize(profile, u"PhysiReportSize", fallback), (std::pair{1024, 768}));
}

}  // namespace
