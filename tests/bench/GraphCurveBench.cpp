// Drawing a smoothed curve of 200,000 points on an image.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/picture/ImageDeviceContext.h"
#include "reports/render/graph/painters/GraphCurvePainter.h"
#include "reports/render/graph/ReportGraphData.h"

namespace {

// Times two stages of painting one 200,000-point smoothed curve: building the curve painter, and
// drawing with a painter that is already built. SSmoothedCurve prepares the graph, the curve and
// the two laid-out axis painters outside the timed loops, and both benchmarks build their painter
// from these. The main function comes from here too, and runs the benchmarks linked into the
// program.
constexpr int kCurvePoints = 200000;

struct SSmoothedCurve {
  SSmoothedCurve() {
    graph.AddAxis(SReportGraphAxis::kBottom, 1, u"x")->SetScale(true, false, false, 0, kCurvePoints);
    graph.AddAxis(SReportGraphAxis::kLeft, 2, u"y")->SetScale(true, false, false, -1.5, 1.5);
    std::vector<double> x(kCurvePoints);
    std::vector<double> y(kCurvePoints);
    for (int i = 0; i < kCurvePoints; ++i) {
      x[static_cast<size_t>(i)] = i;
      // A slow wave of about 6,283 points carries a ripple of about 17 points. The sum stays
      // within 1.1 of zero, inside the axis range of -1.5 to 1.5.
      y[static_cast<size_t>(i)] = std::sin(i * 0.001) + 0.1 * std::sin(i * 0.37);
    }
    curve = graph.AddCurve(u"curve", 1, 2);
    curve->SetPoints(x, y);
    curve->smoothed = 1;
    xAxis = std::make_unique<CGraphAxisPainter>(*graph.FindAxis(1));
    yAxis = std::make_unique<CGraphAxisPainter>(*graph.FindAxis(2));
    xAxis->Layout(40, 560, 1560, 40, false);
    yAxis->Layout(40, 560, 1560, 40, false);
  }

  // Declared before the axis painters so that it is destroyed after them, as they are built from
  // its axes.
  CReportGraphData graph;
  SReportCurve* curve = nullptr;
  std::unique_ptr<CGraphAxisPainter> xAxis;
  std::unique_ptr<CGraphAxisPainter> yAxis;
};

void BuildSmoothedCurvePainter(benchmark::State& state) {
  SSmoothedCurve setup;
  for (auto _ : state) {
    CGraphCurvePainter painter(*setup.curve, *setup.xAxis, *setup.yAxis);
    benchmark::DoNotOptimize(painter.GetSegments().size());
  }
}
BENCHMARK(BuildSmoothedCurvePainter)->Unit(benchmark::kMillisecond);

void DrawSmoothedCurveOnImage(benchmark::State& state) {
  SSmoothedCurve setup;
  CGraphCurvePainter painter(*setup.curve, *setup.xAxis, *setup.yAxis);
  // The same four numbers as in the axis layout; the two must agree for the curve to line up with
  // its axes.
  painter.SetPlotRect(40, 560, 1560, 40);
  for (auto _ : state) {
    platform::win::ImageDeviceContext dc(1600, 600, 0xFFFFFF);
    painter.Draw(dc);
    benchmark::DoNotOptimize(dc.Calls().size());
  }
}
BENCHMARK(DrawSmoothedCurveOnImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
