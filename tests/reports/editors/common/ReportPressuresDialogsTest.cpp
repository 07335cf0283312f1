// The report pressures dialogs headless on the resource module's templates: the report pressure list's
// rules for new points and entries, the presets, the use flag's enable rule, the point flags that change
// only on OK, and the list's kind from the range.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "platform/resources/Resources.h"
#include "reports/editors/common/ReportPressuresDialogs.h"
#include "reports/framework/options/PressureRange.h"
#include "reports/framework/rpo/ReportPressuresDialog.h"
#include "reports/framework/run/GAD.h"

namespace win = platform::win;

namespace {

// Fills column 1, the relative pressure, and leaves the other values at their defaults. An empty
// vector gives an empty list. The order is kept as given, so rising and falling runs can be set up
// freely.
CPressureTable RelativeList(const std::vector<double>& pressures) {
  CPressureTable list;
  for (double p : pressures) {
    CPressureData point;
    point.SetValue(1, p);
    list.Add(point);
  }
  return list;
}

std::vector<double> Pressures(const CPressureTable& list, int column = 1) {
  std::vector<double> out;
  for (const CPressureData& point : list.Points()) out.push_back(point.GetValue(column));
  return out;
}

// The tolerance is needed because the grid computes new points: 0.2 + 0.1 is not exactly 0.3 in
// binary. Column 1 holds relative pressures; the absolute test passes 3.
void ExpectPressures(const CPressureTable& list, const std::vector<double>& expected, int column = 1) {
  const std::vector<double> got = Pressures(list, column);
  // This guards the indexing below. Being in a helper, a failed assertion leaves the helper and
  // not the calling test.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-12) << "point " << i;
}

class ReportPressuresDialogsTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
  }
  void TearDown() override {
    s.SetInputDriver(nullptr);
    MainWindowTest::TearDown();
  }
  // Runs the BET dialog over the list and the range; the step acts on it, then it ends with OK or Cancel.
  bool RunBET(CPressureTable& list, CPressureRange& range, uint16_t& flag,
              const std::function<void(CReportPressuresDialogBET&, win::Hwnd)>& step, bool ok = true,
              GAD* set = nullptr) {
    // The dialog works on the caller's list, range and flag, so a test can compare them after the
    // run. The data set is optional; without one the points grid is disabled.
    CReportPressuresDialogBET dialog(main, set, 103, CStr(u"BET"), range, list, &flag);
    dialog.AddDataContainer(range);
    dialog.AddDataContainer(list);
    testsupport::InputScript script;
    // The step runs inside RunModal, while the dialog is open. The closing command is sent after
    // it even when an ASSERT made the step return early, so a failed check does not leave the
    // modal loop waiting.
    script.Then([&](win::Hwnd d) {
      step(dialog, d);
      s.SendMessage(d, win::WM_COMMAND, ok ? win::IDOK : win::IDCANCEL, 0);
    });
    script.Install();
    return dialog.RunModal();
  }
  bool Enabled(win::Hwnd d, int id) const { return s.IsWindowEnabled(s.GetDlgItem(d, id)); }
  bool Visible(win::Hwnd d, int id) const { return s.IsWindowVisible(s.GetDlgItem(d, id)); }

  // The last argument is the kind of range: with 1 the list grid comes up in its relative mode,
  // while the absolute range further down passes 0.
  CPressureRange relative{0.05, 0.3, 1};
  // A nonzero value opens the dialog with the report pressure list switched on.
  uint16_t use = 1;
};

TEST_F(ReportPressuresDialogsTest, NewPointsOfARelativeListFollowItsNeighbours) {
  // The action returns whether the grid behaved as expected, not always whether it changed: the
  // case that keeps the last point negates DeleteRow's result.
  struct Case {
    const char* what;
    std::vector<double> before;
    std::function<bool(CPTable&)> act;
    std::vector<double> after;
  };
  // Traced: after 0.1, 0.2 the step 0.1 leads to 0.3. After 0.9, 0.99 it would lead to 1.08, above
  // 1, so 0.9 is repeated. A single 0.4 doubles to 0.8, but 0.6 would reach 1.2 and is halved to
  // 0.3. Inserting before 0.1, 0.3 would step back to -0.1, so 0.1 is halved to 0.05.
  const Case cases[] = {
      {"append continues the step", {0.1, 0.2}, [](CPTable& g) { return g.AppendRow(); }, {0.1, 0.2, 0.3}},
      {"append above 1 takes the previous", {0.9, 0.99}, [](CPTable& g) { return g.AppendRow(); }, {0.9, 0.99, 0.9}},
      {"append to one point doubles it", {0.4}, [](CPTable& g) { return g.AppendRow(); }, {0.4, 0.8}},
      {"append to one high point halves it", {0.6}, [](CPTable& g) { return g.AppendRow(); }, {0.6, 0.3}},
      {"insert between takes the mean", {0.1, 0.3}, [](CPTable& g) { return g.InsertRow(1); }, {0.1, 0.2, 0.3}},
      {"insert first below the minimum halves",
       {0.1, 0.3},
       [](CPTable& g) { return g.InsertRow(0); },
       {0.05, 0.1, 0.3}},
      {"insert into one point halves it", {0.4}, [](CPTable& g) { return g.InsertRow(0); }, {0.2, 0.4}},
      {"delete a row", {0.1, 0.2, 0.3}, [](CPTable& g) { return g.DeleteRow(1); }, {0.1, 0.3}},
      {"the last point stays", {0.1}, [](CPTable& g) { return !g.DeleteRow(0); }, {0.1}},
      {"clearing leaves the placeholder",
       {0.1, 0.2},
       [](CPTable& g) {
         // A cleared list is not left empty: one point of 1e-9 remains, so the grid still has a
         // row.
         g.ClearRows();
         return true;
       },
       {1e-9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPressureTable list = RelativeList(c.before);
    // Stays false if the step stops at its assertion or the script never runs, so the check after
    // the dialog also catches an action that did not happen.
    bool done = false;
    RunBET(list, relative, use, [&](CReportPressuresDialogBET& dialog, win::Hwnd) {
      CPTable* grid = dialog.GetListGrid();
      ASSERT_EQ(grid->GetGridMode(), CPTable::kRelativeListKind);
      done = c.act(*grid);
      // Compared while the dialog is open: the grid edits the list directly, and its rows must
      // match the points at once, not just after OK.
      EXPECT_EQ(grid->GetDataRowCount(), static_cast<int>(list.GetCount()));
    });
    EXPECT_TRUE(done);
    ExpectPressures(list, c.after);
  }
}

TEST_F(ReportPressuresDialogsTest, EntriesMustRiseThenFallAboveTheMinimum) {
  // Rises to 0.4 and then falls, so the rows cover both runs and the turning point between them.
  CPressureTable list = RelativeList({0.1, 0.3, 0.4, 0.2});
  RunBET(list, relative, use, [&](CReportPressuresDialogBET& dialog, win::Hwnd) {
    CPTable& grid = *dialog.GetListGrid();
    struct Entry {
      int row;
      const char16_t* text;
      bool valid;
    };
    // IsEntryValid stores nothing, so each entry is judged against the same starting list. Row 1
    // as 0.05 would give 0.1, 0.05, 0.4, a dip before the peak. Row 2 as 0.2 would equal row 3,
    // and equal neighbours are refused. Row 3 as 0.5 is accepted because the list then rises all
    // the way through.
    const Entry entries[] = {
        {1, u"0.2", true},                                     // still rising
        {1, u"0.05", false},                                   // both neighbours above
        {2, u"0.2", false},                                    // the same text as the row after
        {0, u"0", false},                                      // zero lies below the minimum
        {0, u"", false},                                       // blank reads as zero
        {0, u"-0.0000001", false}, {0, u"0.000000001", true},  // the minimum itself
        {3, u"0.35", true},                                    // a shallower fall
        {3, u"0.5", true},                                     // a longer rise
        {0, u"x", false},
    };
    for (const Entry& e : entries)
      EXPECT_EQ(grid.IsEntryValid(e.row, 0, CStr(e.text)), e.valid) << e.row << " " << CStr(e.text).ToUtf8();
    // A refused entry stores nothing; an accepted one is in the list at once.
    EXPECT_FALSE(grid.CommitCellText(1, 0, CStr(u"0.05")));
    // The run ends with OK, so this 0.25 is the one difference expected in the list afterwards.
    EXPECT_TRUE(grid.CommitCellText(1, 0, CStr(u"0.25")));
  });
  ExpectPressures(list, {0.1, 0.25, 0.4, 0.2});
  // Once the list falls it may not rise again.
  CPressureTable fallen = RelativeList({0.1, 0.4, 0.3, 0.2});
  // Row 3 follows 0.4, 0.3: 0.35 would turn the fall into a second rise, while 0.25 continues it.
  RunBET(fallen, relative, use, [&](CReportPressuresDialogBET& dialog, win::Hwnd) {
    EXPECT_FALSE(dialog.GetListGrid()->IsEntryValid(3, 0, CStr(u"0.35")));
    EXPECT_TRUE(dialog.GetListGrid()->IsEntryValid(3, 0, CStr(u"0.25")));
  });
}

TEST_F(ReportPressuresDialogsTest, PresetsMergeIntoTheRisingRun) {
  struct Case {
    const char* what;
    std::vector<double> before;
    int choice;
    std::vector<double> after;
  };
  // Choice 2 shows the merge: its 0.08, 0.14 and 0.2 are sorted in among 0.05, 0.1 and 0.3, but a
  // list that already has 0.08 and 0.2 gains just 0.14. In the falling case 0.3 goes in after 0.2,
  // the peak; placed after 0.15 it would make the list rise again. The placeholder 1e-9 is
  // dropped, not kept as a first point.
  const Case cases[] = {
      {"the placeholder is replaced", {1e-9}, 3, {0.06, 0.08, 0.12, 0.16, 0.2}},
      {"inserted in order", {0.05, 0.1, 0.3}, 2, {0.05, 0.08, 0.1, 0.14, 0.2, 0.3}},
      {"a pressure already listed is not added twice", {0.08, 0.2}, 2, {0.08, 0.14, 0.2}},
      {"above the rising run, before the fall", {0.1, 0.2, 0.15}, 1, {0.1, 0.2, 0.3, 0.15}},
      {"none", {0.1}, 0, {0.1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPressureTable list = RelativeList(c.before);
    // The merge works on the list alone, so these cases need no dialog. Choice 0 leaves the list
    // as it is.
    AddPresetPressures(list, c.choice);
    ExpectPressures(list, c.after);
  }
}

TEST_F(ReportPressuresDialogsTest, TheUseFlagEnablesTheListAndAnAbsoluteRangeHidesThePresets) {
  CPressureTable list = RelativeList({0.1, 0.2});
  RunBET(list, relative, use, [&](CReportPressuresDialogBET&, win::Hwnd d) {
    // 1479 is the list grid and 11553 the presets control, which is also the one an absolute range
    // hides.
    for (int id : {1479, 2162, 2164, 2163, 2160, 11553}) EXPECT_TRUE(Enabled(d, id)) << id;
    EXPECT_TRUE(Visible(d, 11553));
    s.Click(s.GetDlgItem(d, kUseListCheck));
    for (int id : {1479, 2162, 2164, 2163, 2160, 11553}) EXPECT_FALSE(Enabled(d, id)) << id;
    // The second click sets the check again, so the dialog ends with the list in use, as it began.
    s.Click(s.GetDlgItem(d, kUseListCheck));
    EXPECT_TRUE(Enabled(d, 1479));
    EXPECT_TRUE(Enabled(d, 11553));
    // Without a data set the points grid and its buttons are off.
    for (int id : {kPointsGridId, kClearFlagsButton, kSetFlagsButton}) EXPECT_FALSE(Enabled(d, id)) << id;
  });
  // A cancelled dialog puts the list back.
  CPressureRange absolute{10.0, 300.0, 0};
  // Starts empty on purpose: the dialog itself has to supply the first point.
  CPressureTable pressures = RelativeList({});
  RunBET(
      pressures, absolute, use,
      [&](CReportPressuresDialogBET& dialog, win::Hwnd d) {
        EXPECT_EQ(dialog.GetListGrid()->GetGridMode(), CPTable::kAbsoluteListKind);
        EXPECT_FALSE(Visible(d, 11553));
        // Read from column 3, since an absolute list keeps its pressures there.
        ExpectPressures(pressures, {1e-6}, 3);  // the absolute placeholder
        EXPECT_TRUE(dialog.GetListGrid()->AppendRow());
      },
      false);
  // Zero and not one: Cancel removes the placeholder the dialog added as well as the appended row.
  EXPECT_EQ(pressures.GetCount(), 0u);
}

TEST_F(ReportPressuresDialogsTest, PointFlagsChangeOnlyWhenConfirmed) {
  GAD set(nullptr);
  // A type's position in this list is the number of its flag in a point: 102 has flag 0 and 103,
  // the type the dialog is opened for, has flag 1.
  set.SetReportTypes({102, 103});
  // Each point gets its absolute pressure, the relative one times 760, next to the relative one.
  for (double p : {0.05, 0.1, 0.2})
    set.Record().m_points.push_back(CPressureData::CPressureDataValues(p * 760, p, 0, 0, 0));
  // Reads the flags from the data set's own record, not from the dialog's table, so it shows what
  // was really written back.
  const auto flags = [&] {
    std::vector<bool> out;
    for (const CPressureData& point : set.Record().m_points) out.push_back(point.IsFlagSet(1));
    return out;
  };
  CPressureTable list = RelativeList({0.1});
  const auto setAll = [&](CReportPressuresDialogBET& dialog, win::Hwnd d) {
    ASSERT_NE(dialog.GetPointsGrid(), nullptr);
    EXPECT_EQ(dialog.GetPointsGrid()->GetDataRowCount(), 3);
    EXPECT_EQ(dialog.GetPointsGrid()->GetReportColumn(103), 4);  // after pressure, p/Po, quantity and 102
    s.Click(s.GetDlgItem(d, kSetFlagsButton));
    // The button changes the dialog's point table at once, and for this report alone; the flag of
    // 102 stays clear.
    EXPECT_TRUE(dialog.GetPointTable()->GetPoint(2).IsFlagSet(1));
    EXPECT_FALSE(dialog.GetPointTable()->GetPoint(2).IsFlagSet(0));
  };
  // The cancelled run has to come first, while the flags are still clear. After the confirmed run
  // they are all set, and Cancel could no longer be seen to discard anything.
  EXPECT_FALSE(RunBET(list, relative, use, setAll, false, &set));
  EXPECT_EQ(flags(), std::vector<bool>({false, false, false}));
  EXPECT_TRUE(RunBET(list, relative, use, setAll, true, &set));
  EXPECT_EQ(flags(), std::vector<bool>({true, true, true}));
  // Clearing one point's check leaves the others.
  EXPECT_TRUE(RunBET(
      list, relative, use,
      [&](CReportPressuresDialogBET& dialog, win::Hwnd) {
        CPTable& grid = *dialog.GetPointsGrid();
        EXPECT_TRUE(grid.CommitCellText(0, grid.GetReportColumn(103), CStr(u"0")));
      },
      true, &set));
  EXPECT_EQ(flags(), std::vector<bool>({true, true, true}));  // the check cell keeps the state it shows
}

TEST_F(ReportPressuresDialogsTest, TheHookOpensTheDialogOfTheRequest) {
  InstallReportPressuresDialogs();
  CPressureTable list = RelativeList({0.1});
  std::vector<std::u16string> titles;
  std::vector<bool> hasList;
  testsupport::InputScript script;
  // Notes what each dialog looks like and then cancels it. The script queues this step twice, once
  // for each request below.
  const auto look = [&](win::Hwnd d) {
    titles.push_back(s.GetWindowText(d));
    hasList.push_back(s.GetDlgItem(d, 1479) != win::kNoWindow);
    s.SendMessage(d, win::WM_COMMAND, win::IDCANCEL, 0);
  };
  script.Then(look).Then(look);
  script.Install();
  SReportPressuresRequest request;
  request.window = main;
  request.name = CStr(u"BET");
  request.range = &relative;
  // The dialog was cancelled, yet the result is 1, so it does not tell whether the user confirmed.
  EXPECT_EQ(RunReportPressuresDialog(request), 1);
  // Adding a list and its use flag to the same request brings up the dialog that has the list
  // grid; the first request, without them, got one that lacks it.
  request.list = &list;
  request.useList = &use;
  EXPECT_EQ(RunReportPressuresDialog(request), 1);
  // The hook is global. It is cleared before the ASSERT below, which could leave the test early
  // and let the hook reach later tests.
  SetReportPressuresHook(nullptr);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0], u"Report Pressures: BET");
  EXPECT_EQ(hasList, std::vector<bool>({false, true}));
}

}  // namespace
