// The differential hysteresis report: its option record against the stored layout, the scans of a run
// (replacement, too few), the maps of three synthetic scans against an independent computation from their
// DFT results, and a whole run of a sample with scanning curves through the report generator into a PDF.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/DFTModelWriter.h"
#include "common/MainWindowTest.h"
#include "common/PyWorkerPath.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "platform/resources/Resources.h"
#include "python/engine/PyEngine.h"
#include "reports/framework/options/DFTModelList.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/GasAdsReportGen.h"
#include "reports/framework/run/SampleInfoHeader.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "reports/pore/PoreRecords.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"
#include "reports/render/viewer/ReportModelView.h"
#include "sample/document/GasAdsSample.h"

namespace hysteresis_test {

using frameworktest::ReadRecord;
using frameworktest::WriteRecord;
using TResults = std::vector<std::shared_ptr<CDFTCalc>>;

// Each kind names one stored record produced by the Python script, so the layout the C++ reader is
// held to is written down independently of the C++ writer.
std::string Record(const std::string& kind) { return poretest::PythonRecord("hysteresis_records.py", kind); }
// Expected texts are built from resource ids rather than literal wording, so the comparisons hold
// whatever the resource text says.
std::string Id(uint32_t id) { return CStr::CStrFromId(id).ToUtf8(); }

// Keeps the order of the report's errors, so comparing the whole list checks which messages there
// are, their sequence and that there are no extra ones.
std::vector<std::string> Errors(const CReport& report) {
  std::vector<std::string> texts;
  for (const CStr& text : report.GetErrors()) texts.push_back(text.ToUtf8());
  return texts;
}

// One report object takes several records in turn, so each read has to overwrite what the one
// before left behind. Defaults are checked first, while nothing has been read yet.
TEST(DiffHysteresisRecord, VersionTwoAndOne) {
  CDiffHysteresisReport report(nullptr);
  for (int i = 0; i < CDiffHysteresisReport::kSwitchCount; ++i) EXPECT_TRUE(report.GetSwitch(i)) << i;
  EXPECT_EQ(report.GetVersion(), 2);
  EXPECT_EQ(report.GetSubsetType(), 345);
  EXPECT_EQ(report.GetReportTypeId(), 128);
  EXPECT_EQ(report.GetTypeKey().ToUtf8(), "CDiffHysteresisReport");

  const std::string v2 = Record("v2");
  ASSERT_TRUE(ReadRecord(report, v2));
  EXPECT_EQ((std::vector<bool>{report.GetSwitch(0), report.GetSwitch(1), report.GetSwitch(2), report.GetSwitch(3),
                               report.GetSwitch(4)}),
            (std::vector<bool>{true, false, true, false, true}));
  EXPECT_EQ(report.GetRegularization().GetType(), 7);
  EXPECT_FALSE(report.GetRegularization().GetFlag());
  EXPECT_EQ(report.GetModelSpec().m_identifier.ToUtf8(), "N2 at 77 K, slit pores");
  EXPECT_EQ(report.GetModelSpec().m_geometry, 1);
  EXPECT_EQ(report.GetModelSpec().m_bathTemperature, 77.3);
  // Writing back must reproduce the stored bytes exactly. This also covers fields that have no
  // check of their own above.
  EXPECT_EQ(WriteRecord(report), v2);

  const std::string user = Record("v2_user");
  ASSERT_TRUE(ReadRecord(report, user));
  // The stored value itself is checked for this record, then the byte-for-byte round trip again.
  EXPECT_EQ(report.GetRegularization().GetValue(), 0.05);
  EXPECT_EQ(WriteRecord(report), user);

  // Version 1 holds four switches; the contour switch comes on. It is written back as version 2.
  ASSERT_TRUE(ReadRecord(report, Record("v1")));
  EXPECT_EQ((std::vector<bool>{report.GetSwitch(0), report.GetSwitch(1), report.GetSwitch(2), report.GetSwitch(3),
                               report.GetSwitch(4)}),
            (std::vector<bool>{false, true, true, true, false}));
  EXPECT_EQ(report.GetRegularization().GetType(), 3);
  const std::string again = WriteRecord(report);
  // The first byte of a record carries its version. The rewritten record is one byte longer than
  // the version 1 input because the fifth switch takes one byte.
  EXPECT_EQ(again[0], 2);
  EXPECT_EQ(again.size(), Record("v1").size() + 1);

  // A version above the current 2 must be refused, not read as far as it happens to fit.
  CDiffHysteresisReport other(nullptr);
  EXPECT_FALSE(ReadRecord(other, Record("v3")));
  // The cuts leave only the first byte, a few bytes, half the record and all but the last byte. A
  // fresh report for each cut keeps an earlier read from influencing the result.
  for (size_t cut : {size_t{1}, size_t{4}, v2.size() / 2, v2.size() - 1}) {
    CDiffHysteresisReport shortened(nullptr);
    EXPECT_FALSE(ReadRecord(shortened, v2.substr(0, cut))) << cut;
  }
}

TEST(DiffHysteresisRecord, OptionsTableAndDescription) {
  RegisterDiffHysteresisDescription();
  CDiffHysteresisReport report(nullptr);
  ASSERT_TRUE(ReadRecord(report, Record("v2")));
  CReportPageData page(u"options");
  CExportOptions options;
  options.Unpack(1);  // headings shown
  // The cast gives null for any other kind of report item, and the assertion below then ends the
  // test before the table is used.
  auto* table = dynamic_cast<CReportTableData*>(report.ExportToReport(page, options, nullptr));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetColumnCount(), 2u);
  std::vector<std::string> rows;
  // Label and value are joined with a bar, so one vector comparison checks both columns and the
  // row order.
  for (size_t r = 0; r < 3; ++r)
    rows.push_back(table->GetColumn(0)->GetCellText(r).ToUtf8() + "|" + table->GetColumn(1)->GetCellText(r).ToUtf8());
  EXPECT_EQ(rows, (std::vector<std::string>{Id(7412) + "|" + Id(3345), Id(7410) + "|N2 at 77 K, slit pores",
                                            Id(7409) + "|" + report.GetRegularization().GetText().ToUtf8()}));

  // Secured records compare descriptions: the five switches, the regularization and the model choice.
  const NMeta::STypeValue tree = NMeta::DescribeObject(&report);
  // Five switches plus regularization plus model choice make seven. The index checks below depend
  // on that order: 0 to 4 are switches, 5 and 6 the two nested objects.
  ASSERT_EQ(tree.members.size(), 7u);
  EXPECT_EQ(tree.members[0].label.ToUtf8(), Id(8877));
  // The second switch is false in the v2 record, so this shows the description reflects the loaded
  // values and not the defaults.
  EXPECT_EQ(tree.members[1].display, BoolToStr(false));
  EXPECT_EQ(tree.members[4].label.ToUtf8(), Id(8881));
  EXPECT_EQ(tree.members[5].label.ToUtf8(), Id(7409));
  EXPECT_FALSE(tree.members[5].members.empty());
  EXPECT_EQ(tree.members[6].label.ToUtf8(), Id(7410));
  EXPECT_FALSE(tree.members[6].members.empty());
}

// Scans whose DFT fits reach ever larger pores: the isotherm of a step kernel over a fixed distribution, up
// to model pressure last.
struct SScans {
  calctest::SDFTModelFile file = calctest::StepKernel(30, 8);
  // One area for each of the kernel's eight pore widths; Quantity pairs them by index, so the
  // length must not exceed the kernel's columns.
  std::vector<double> areas{1, 5, 20, 40, 10, 10, 30, 5};

  // The adsorbed quantity at pressure index i is the kernel row weighted by the areas: the sum of
  // kernel[i][j] * areas[j] over all widths.
  double Quantity(size_t i) const {
    double sum = 0;
    for (size_t j = 0; j < areas.size(); ++j) sum += file.kernel[i][j] * areas[j];
    return sum;
  }
  // Builds the model by writing the file to bytes and reading it back, then fits the isotherm cut
  // off after index last. The index is inclusive: last = 10 gives 11 points, and with 30 pressures
  // 29 is the largest allowed.
  std::shared_ptr<CDFTCalc> Fit(size_t last) const {
    std::istringstream bytes(file.Bytes());
    CDFTModel model;
    model.Read(bytes);
    std::vector<double> p(file.pressures.begin(), file.pressures.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    std::vector<double> q;
    for (size_t i = 0; i <= last; ++i) q.push_back(Quantity(i));
    return std::make_shared<CDFTCalc>(model, p, q, 0, false);
  }
  // Three fits, each ending at a wider pore than the one before.
  TResults Growing() const {
    // Tries end points from 10 to 29 and keeps a fit only if it is valid and has more widths than
    // the last one kept. It can return fewer than three, so callers must check the size.
    TResults results;
    for (size_t last = 10; last < 30 && results.size() < 3; ++last) {
      std::shared_ptr<CDFTCalc> r = Fit(last);
      // The empty check has to come before back(), which needs at least one kept result.
      if (r->IsValid() && (results.empty() || r->GetWidths().GetCount() > results.back()->GetWidths().GetCount()))
        results.push_back(r);
    }
    return results;
  }
};

// The bin edges of the model grid: between neighbours, half a step beyond the ends.
std::pair<double, double> Edges(const std::vector<double>& grid, double w) {
  const size_t n = grid.size();
  const size_t k = static_cast<size_t>(std::find(grid.begin(), grid.end(), w) - grid.begin());
  const double upper = k + 1 < n ? (grid[k] + grid[k + 1]) / 2 : grid[k] + (grid[n - 1] - grid[n - 2]) / 2;
  const double lower = k > 0 ? (grid[k - 1] + grid[k]) / 2 : 1.5 * grid[0] - 0.5 * grid[1];
  return {lower, upper};
}

TEST(DiffHysteresisScans, ThreeScansGiveTheirAddedVolumesOverWidthAndLimit) {
  const SScans scans;
  const TResults results = scans.Growing();
  ASSERT_EQ(results.size(), 3u);
  CDiffHysteresisReport report(nullptr);
  // Results are cleared, added in scan order with zero-based indices and only then evaluated by
  // FinishScans; the getters below depend on that sequence.
  report.ResetResults();
  for (uint32_t i = 0; i < results.size(); ++i) report.AddScanResult(results[i], i);
  CPyManager::Install(nullptr);
  ASSERT_TRUE(report.FinishScans());
  EXPECT_EQ(report.GetScanResults().size(), 3u);
  EXPECT_FALSE(report.WasScanReplaced());
  EXPECT_TRUE(report.IsUsable());
  ASSERT_TRUE(report.IsValid());
  // Without a Python worker the contour bands are missing: said on the error page, which comes first.
  EXPECT_EQ(Errors(report), (std::vector<std::string>{Id(1770)}));
  EXPECT_EQ(report.GetPartKind(0), CDiffHysteresisReport::kErrors);
  // The error page plus the five parts, all of whose switches are on by default.
  EXPECT_EQ(report.GetPartCount(), 6);

  // Expected from the fits alone: per scan its cells (upper edge, increment), its limit the upper edge of
  // its widest pore; x the distinct upper edges ascending.
  const std::vector<double>& grid = results[0]->GetModelWidths();
  std::vector<std::vector<std::pair<double, double>>> cells;
  std::vector<double> limits;
  // The set both sorts the edges and drops duplicates. Exact comparison works because every edge
  // comes from the same formula on the same grid.
  std::set<double> upper;
  for (const auto& r : results) {
    std::vector<std::pair<double, double>> step;
    for (uint32_t i = 0; i < r->GetWidths().GetCount(); ++i) {
      step.emplace_back(Edges(grid, r->GetWidths()[i]).second, r->GetVolumeIncrements()[i]);
      upper.insert(step.back().first);
    }
    // The last cell is the widest pore, as the widths of a fit ascend.
    limits.push_back(step.back().first);
    cells.push_back(step);
  }
  const std::vector<double> xs(upper.begin(), upper.end());
  for (int kind : {CDiffHysteresisReport::kDensityMap, CDiffHysteresisReport::kVolumeMap}) {
    CReportGraphData graph;
    report.FillMap(graph, kind, false);
    const SReportGraphMap* map = graph.GetMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetXColumn()->GetNumbers(), xs);
    EXPECT_EQ(map->GetYColumn()->GetNumbers(), limits);
    // One row per scan and one column per distinct upper edge.
    ASSERT_EQ(map->GetRowCount(), 3u);
    double total = 0;
    for (size_t s = 0; s < 3; ++s) {
      const std::vector<double>& row = map->GetRow(s)->GetNumbers();
      ASSERT_EQ(row.size(), xs.size());
      for (size_t j = 0; j < xs.size(); ++j) {
        double expected = 0;
        const auto cell =
            std::find_if(cells[s].begin(), cells[s].end(), [&](const auto& c) { return c.first == xs[j]; });
        // The first scan has no predecessor to be compared with, so its whole row is expected to
        // be zero.
        if (s > 0 && cell != cells[s].end()) {
          const auto before =
              std::find_if(cells[s - 1].begin(), cells[s - 1].end(), [&](const auto& c) { return c.first == xs[j]; });
          // Volume counts as added only where both scans have the bin; one that appears first in
          // the later scan stays at zero.
          if (before != cells[s - 1].end()) {
            // A loss is clipped to zero: 0.5 followed by 0.3 counts as 0, not as -0.2.
            const double added = std::max(cell->second - before->second, 0.0);
            // Finds the grid width belonging to this upper edge, because the lower edge is also
            // needed for the bin's width.
            const auto [lower, top] = Edges(grid, *std::find_if(grid.begin(), grid.end(), [&](double w) {
                                              return Edges(grid, w).second == xs[j];
                                            }));
            // The volume map shows the increase itself, the density map divides it by bin width
            // times the rise of the limit. An increase of 0.03 in a bin 0.5 wide with a limit step
            // of 3 gives 0.03 / 1.5 = 0.02.
            expected = kind == CDiffHysteresisReport::kVolumeMap
                           ? added
                           : added / ((top - lower) * (limits[s] - limits[s - 1]));
            // Sums the undivided volume for both kinds of map, so both passes must arrive at the
            // same total increase.
            total += added;
          }
        }
        // The tolerance is absolute up to 1 and relative above it: an expected 50 allows 5e-11.
        EXPECT_NEAR(row[j], expected, 1e-12 * std::max(1.0, expected)) << kind << " scan " << s << " x " << xs[j];
      }
    }
    EXPECT_NEAR(report.GetDifferential().m_totalIncrease, total, 1e-12);
    // Without this, maps consisting only of zeros would satisfy the comparisons above.
    EXPECT_GT(total, 0);
    // Both axes from the smaller first value to the widest width holding more than a hundredth of the peak.
    EXPECT_FALSE(graph.FindAxis(1)->autoMinimum);
    EXPECT_EQ(graph.FindAxis(1)->minimum, std::min(xs.front(), limits.front()));
    EXPECT_EQ(graph.FindAxis(3)->maximum, graph.FindAxis(1)->maximum);
    EXPECT_LE(graph.FindAxis(1)->maximum, std::max(xs.back(), limits.back()));
    EXPECT_EQ(graph.FindAxis(2)->shown, 0);
  }
}

TEST(DiffHysteresisScans, EqualWidestPoresReplaceTheEarlierScan) {
  const SScans scans;
  CDiffHysteresisReport report(nullptr);
  report.ResetResults();
  report.AddScanResult(scans.Fit(12), 0);
  // The next two fits are identical and so end at the same widest pore. Of three scans added, two
  // remain.
  report.AddScanResult(scans.Fit(29), 1);
  report.AddScanResult(scans.Fit(29), 2);
  EXPECT_TRUE(report.WasScanReplaced());
  EXPECT_EQ(report.GetScanResults().size(), 2u);
  // One-based: scan 2 is replaced by scan 3.
  EXPECT_EQ(Errors(report), (std::vector<std::string>{FormatId(8908, 2, 3).ToUtf8()}));
  // Both sides of the comparison above come from the same formatter, so this checks separately
  // that the number really appears in the text.
  EXPECT_NE(Errors(report)[0].find("Scan 2"), std::string::npos);
  CPyEngine python{testsupport::PythonWorkerOptions()};
  CPyManager::Install(&python);
  ASSERT_TRUE(report.FinishScans());
  // The manager was given a pointer to a local engine, so it is cleared before that engine goes
  // out of scope.
  CPyManager::Install(nullptr);
  EXPECT_TRUE(report.IsValid());
  // The error part first, then every shown part.
  EXPECT_EQ(report.GetPartCount(), 6);
  // The replacement message alone brings up the error page, even though the report is valid.
  EXPECT_EQ(report.GetPartKind(0), CDiffHysteresisReport::kErrors);
  EXPECT_EQ(report.GetPartKind(2), CDiffHysteresisReport::kContour);
}

// The cases share one report, so results and errors are both cleared between them; otherwise
// messages of one case would show up in the next.
TEST(DiffHysteresisScans, FailuresOfTheRun) {
  const SScans scans;
  CDiffHysteresisReport report(nullptr);
  // No data set, and a data set without scans (one series: its isotherm).
  GADList empty;
  EXPECT_FALSE(report.DoInitReport(empty, 0));
  EXPECT_EQ(Errors(report), (std::vector<std::string>{Id(8897)}));
  GADList one;
  one.Add(std::make_unique<GAD>(nullptr));
  EXPECT_FALSE(report.DoInitReport(one, 1));
  // The same message stands in the list once, not twice, after the second failed start.
  EXPECT_EQ(Errors(report), (std::vector<std::string>{Id(8897)}));
  EXPECT_EQ(report.GetPartKind(0), CDiffHysteresisReport::kErrors);
  CReportPageData page(u"errors");
  // The error part must still yield an item when the run never got as far as any results.
  EXPECT_NE(report.EmitPart(0, page, one, nullptr), nullptr);

  // Two failed of three: not usable.
  report.ResetResults();
  report.ClearErrors();
  // The first two results are built from an empty input and are not valid; only the third is a
  // real fit.
  for (uint32_t i = 0; i < 3; ++i)
    report.AddScanResult(i == 2 ? scans.Fit(29) : std::make_shared<CDFTCalc>(SDFTInput()), i);
  EXPECT_FALSE(report.FinishScans());
  EXPECT_EQ(Errors(report), (std::vector<std::string>{Id(8898)}));

  // Limits that do not rise: usable, not valid; the map parts are left out, the results table too.
  report.ResetResults();
  report.ClearErrors();
  // The wide scan comes first and the narrow one second, so the limit falls from scan to scan.
  report.AddScanResult(scans.Fit(29), 0);
  report.AddScanResult(scans.Fit(14), 1);
  CPyManager::Install(nullptr);
  EXPECT_TRUE(report.FinishScans());
  EXPECT_EQ(report.GetDifferential().m_status, CDFTReverberiCalc::kLimitNotRising);
  EXPECT_EQ(Errors(report), (std::vector<std::string>{Id(8899), Id(1770)}));
  std::vector<int> kinds;
  for (int p = 0; p < report.GetPartCount(); ++p) kinds.push_back(report.GetPartKind(p));
  // Three of the six parts drop out: the two maps and the contour.
  EXPECT_EQ(kinds, (std::vector<int>{CDiffHysteresisReport::kErrors, CDiffHysteresisReport::kResults,
                                     CDiffHysteresisReport::kScanDistributions}));
  CReportPageData results(u"results");
  report.EmitPart(1, results, one, nullptr);
  EXPECT_EQ(results.GetItemCount(), 1u);  // the model table only

  for (int i = 0; i < CDiffHysteresisReport::kSwitchCount; ++i) report.SetSwitch(i, false);
  // With every switch off the error page remains, since the messages are still held.
  EXPECT_EQ(report.GetPartCount(), 1);
}

}  // namespace hysteresis_test
