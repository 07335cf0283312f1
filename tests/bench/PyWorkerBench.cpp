// The Python worker: its start with the first job (the interpreter with NumPy and matplotlib loaded), a
// warm job (its forked process; 1,000 points of 9 curves in and back) and a contour job on a 100 x 100 grid.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/PyWorkerPath.h"
#include "python/engine/PyEngine.h"
#include "reports/pore/hysteresis/ContourCalc.h"

namespace {

// A small job with a known answer: the program multiplies each curve by x and returns as many
// points as it was sent. PrepareInput fills the values the program reads from _inData, and
// ReadOutput counts what it left in _outData, so a caller can compare the points with 9 * 1000.
class CCurvesJob : public CSimplePyScript {
 public:
  CStr GetName() const override { return u"Curves"; }
  std::string GetProgram() const override {
    return "import hvlSimple, numpy\n"
           "x = numpy.array(hvlSimple._inData['x'])\n"
           "hvlSimple._outData['curves'] = [list(numpy.array(y) * x) for y in hvlSimple._inData['curves']]\n";
  }
  bool PrepareInput(CPyValue& input) override {
    std::vector<CPyValue> x;
    for (int i = 0; i < 1000; ++i) x.push_back(CPyValue::Float(i * 0.001));
    // The nine curves are copies of x, so they must be made before x is moved into the input on
    // the next line.
    std::vector<CPyValue> curves(9, CPyValue::List(x));
    input.Set("x", CPyValue::List(std::move(x)));
    input.Set("curves", CPyValue::List(std::move(curves)));
    return true;
  }
  bool ReadOutput(const CPyValue& output) override {
    const CPyValue* curves = output.Find("curves");
    points = 0;
    // Missing curves are not reported as a failure here: points stays 0, and the warm benchmark's
    // check for 9000 catches it.
    if (curves)
      for (const CPyValue& curve : curves->Items()) points += curve.Items().size();
    return true;
  }
  size_t points = 0;
};

void BM_PyWorkerStartAndFirstJob(benchmark::State& state) {
  for (auto _ : state) {
    // The engine is built inside the loop so that every pass pays for a new worker. Its
    // destruction falls within the timed pass too. The low fixed iteration count keeps this slow
    // case short.
    CPyEngine engine(testsupport::PythonWorkerOptions());
    auto job = std::make_shared<CCurvesJob>();
    if (!testsupport::RunPythonJobOn(engine, job)) state.SkipWithError("the first job failed");
  }
}
BENCHMARK(BM_PyWorkerStartAndFirstJob)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PyWorkerWarmJob(benchmark::State& state) {
  CPyEngine engine(testsupport::PythonWorkerOptions());
  // This untimed job takes the cost of starting the worker, so the loop times warm jobs only. If
  // it fails, the loop runs no pass.
  if (!testsupport::RunPythonJobOn(engine, std::make_shared<CCurvesJob>()))
    state.SkipWithError("the worker did not start");
  size_t points = 0;
  for (auto _ : state) {
    auto job = std::make_shared<CCurvesJob>();
    if (!testsupport::RunPythonJobOn(engine, job)) state.SkipWithError("the job failed");
    points = job->points;
  }
  // Only the last job's points are kept, so this checks the final pass.
  if (points != 9000) state.SkipWithError("the curves did not come back");
}
BENCHMARK(BM_PyWorkerWarmJob)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PyWorkerContour100x100(benchmark::State& state) {
  std::vector<double> x;
  for (int i = 0; i < 100; ++i) x.push_back(1 + i * 0.1);
  std::vector<std::vector<double>> z;
  // One row per y and one value per x, with the same 100 coordinates, 1 to 10.9, on both axes. The
  // sine and cosine product has several peaks and troughs, which gives the contouring bands to
  // find.
  for (double y : x) {
    std::vector<double> row;
    for (double v : x) row.push_back(std::sin(v) * std::cos(y));
    z.push_back(std::move(row));
  }
  CPyEngine engine(testsupport::PythonWorkerOptions());
  if (!testsupport::RunPythonJobOn(engine, std::make_shared<CCurvesJob>()))
    state.SkipWithError("the worker did not start");
  size_t polygons = 0;
  for (auto _ : state) {
    auto job = std::make_shared<CContourCalc>(x, x, z);
    if (!testsupport::RunPythonJobOn(engine, job)) state.SkipWithError("the contour job failed");
    polygons = job->GetPolygons().size();
  }
  if (polygons == 0) state.SkipWithError("no contour bands");
}
BENCHMARK(BM_PyWorkerContour100x100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
