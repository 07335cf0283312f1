// The options tables of the comparison types (alpha-s and f-plot): the type's own rows, its two switches and,
// with the plot on, the plot's rows in the type's own quantities.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/isotherm/alphas/AlphaSReportType.h"
#include "reports/isotherm/fplot/FPlotReportType.h"
#include "reports/isotherm/OptionTableRows.h"

namespace {

// Fixed axes from (0.1, 2) to (0.9, 8), the overlay on. A quantity adsorbed of 2 cm3 STP/g shows as
// 2 / 22.414 mmol/g.
void FixAxes(CPlotData& plot) {
  // With automatic scaling off, the two points below become the axis limits, and the options table
  // then lists a range row for each axis. The same raw y limits serve both types: alpha-s prints
  // them as 0.08923 to 0.35692 mmol/g, since 8 / 22.414 is 0.35692, while the f-plot prints them
  // unconverted as 2.0000 to 8.0000.
  plot.SetFlag(kPlotOverlay, 1);
  plot.SetFlag(kPlotAutoX, 0);
  plot.SetFlag(kPlotAutoY, 0);
  plot.SetPoint(kPlotMinimum, SPlotPoint{0.1, 2.0});
  plot.SetPoint(kPlotMaximum, SPlotPoint{0.9, 8.0});
}

TEST(ComparisonOptionsTableTest, OwnRowsSwitchesAndPlotRowsOfEachType) {
  CAlphaSReportType alphas(nullptr);
  alphas.SetReferenceName(CStr(u"SILICA.ALS"));
  alphas.SetFitRange(0.5, 1.5);
  alphas.SetReferenceArea(150.0);
  CFPlotReportType fplot(nullptr);
  fplot.SetReferenceFile(CFileSpec(CStr(u"/data/REF.SMP")));
  // The type is held by reference, so the two cases of a type work on one object and the settings
  // made by the first are still there in the second.
  struct SCase {
    const char* name;
    CReportType& type;
    std::function<void()> set;
    std::vector<std::string> rows;
  };
  const std::vector<std::string> alphasRows{"Reference: | SILICA.ALS", "Alpha-S Fit Range: | 0.5000 to 1.5000 ",
                                            "Reference Surface Area: | 150.0000 m²/g"};
  const std::vector<std::string> fplotRows{"Reference File | /data/REF.SMP"};
  // The base rows come in by value, so the append changes a copy and alphasRows and fplotRows can
  // serve two cases each.
  const auto with = [](std::vector<std::string> rows, const std::vector<std::string>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  };
  const SCase cases[] = {
      {"alpha-s, plot off", alphas, [&] { alphas.SetShowPlot(0); },
       with(alphasRows, {"Tabular Report | Yes", "Alpha-S Plot | No"})},
      {"alpha-s, fixed axes", alphas,
       [&] {
         alphas.SetShowPlot(1);
         // The case before expects the tabular report as Yes without having set it, so switching
         // it off here shows that the row follows the switch.
         alphas.SetShowTabular(0);
         FixAxes(alphas.GetPlotOptions());
       },
       with(alphasRows, {"Tabular Report | No", "Alpha-S Plot | Yes", "Overlay Data Sets: | Yes",
                         "Autoscale X-Axis: | No", "X-Axis Range: | 0.1000 to 0.9000 ", "Autoscale Y-Axis: | No",
                         "Y-Axis Range: | 0.08923 to 0.35692 mmol/g"})},
      {"f-plot, plot off", fplot, [&] { fplot.SetShowPlot(0); },
       with(fplotRows, {"Tabular Report | Yes", "f-Ratio Plot | No"})},
      {"f-plot, fixed axes", fplot,
       [&] {
         fplot.SetShowPlot(1);
         FixAxes(fplot.GetPlotOptions());
       },
       with(fplotRows, {"Tabular Report | Yes", "f-Ratio Plot | Yes", "Overlay Data Sets: | Yes",
                        "Autoscale X-Axis: | No", "X-Axis Range: | 0.100000000 to 0.900000000 P/Po",
                        "Autoscale Y-Axis: | No", "Y-Axis Range: | 2.0000 to 8.0000 "})},
  };
  EXPECT_EQ(alphas.GetDisplayName().ToUtf8(), "Alpha-S Report");
  EXPECT_EQ(fplot.GetDisplayName().ToUtf8(), "f-Ratio Report");
  for (const SCase& c : cases) {
    // The setter has to run right before the rows are read. Applying all the setters first would
    // leave both cases of a type in the state of its last one.
    c.set();
    EXPECT_EQ(OptionTableRows(c.type), c.rows) << c.name;
  }
}

}  // namespace
