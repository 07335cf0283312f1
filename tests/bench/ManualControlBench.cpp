// The analyzer's schematic following a status block in which all 33 manual items changed: the fan-out to the
// schematic's pictures and readouts, and the one flush that draws them.
#include <vector>

#include <benchmark/benchmark.h>

#include "instrument/manual/ManualControlViewK614.h"
#include "instrument/model/InstConfigK614.h"
#include "platform/resources/Resources.h"
#include "platform/win/WindowSystem.h"
#include "ui/views/ViewFrame.h"

namespace {

namespace win = platform::win;

class CBenchFrame : public CHVViewFrame {
 public:
  bool BuildContents() override { return true; }
};

// Two manual parts of the status block that differ in every item: valves, temperatures, pressures, servo,
// elevator.
std::vector<uint8_t> ManualPart(int variant) {
  namespace st = NAnalyzer::NStatus;
  std::vector<uint8_t> block(NAnalyzer::kStatusSize, 0);
  NAnalyzer::Put32(block.data() + st::kValveWord, variant ? 0x1FFFF : 0);
  NAnalyzer::PutF32(block.data() + st::kManifoldTemperature, 25.0f + static_cast<float>(variant));
  for (int i = 0; i < 6; ++i) NAnalyzer::PutF32(block.data() + st::kPressures + 4 * i, 5.0f + i + variant);
  NAnalyzer::PutF32(block.data() + st::kServoTarget, 100.0f + variant);
  NAnalyzer::Put16(block.data() + st::kServoOn, static_cast<uint16_t>(variant));
  block[st::kElevator + (variant ? 2 : 3)] = 1;
  return block;
}

void BM_SchematicStatusUpdate33ItemsOneFlush(benchmark::State& state) {
  platform::resources::LoadFolder("resources");
  win::WindowSystem& s = win::System();
  s.Reset();
  win::CreateParams p;
  p.className = win::kPlainWindowClass;
  p.style = win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE;
  p.rect = {0, 0, 1000, 800};
  s.SetMainWindow(s.CreateWindowEx(p));
  auto* frame = new CBenchFrame;
  if (!frame->CreateFrame({0, 0, 760, 420})) state.SkipWithError("no frame");
  const std::vector<uint8_t> blocks[2] = {ManualPart(0), ManualPart(1)};
  auto config = std::make_shared<CInstConfigK614>(1);
  config->SetLowPressureTransducer(true);
  config->SetManualControl(true);
  CManualSrc source(nullptr, blocks[1].data());
  auto* view = new CManualControlViewK614(frame, {0, 0, 700, 360}, &source, config);
  if (view->FindValve(6) == nullptr || view->FindValve(6)->GetSize().cx == 0) state.SkipWithError("no schematic");
  int next = 0;
  for (auto _ : state) {
    source.OnStatus(blocks[next].data());
    next ^= 1;
  }
  benchmark::DoNotOptimize(view->FindValve(6)->GetFrame());
  s.Reset();
}
BENCHMARK(BM_SchematicStatusUpdate33ItemsOneFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
