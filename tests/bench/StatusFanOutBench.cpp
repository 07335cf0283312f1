// The status fan-out: a port part in which every one of the 41 items changed, sent to ten listeners.
#include <vector>

#include <benchmark/benchmark.h>

#include "instrument/model/StatusSrc.h"

namespace {

// Adding up the received values gives the handlers a visible effect, so the deliveries cannot be
// optimized away. Items without an override here go to the handlers of CStatusSnk.
struct SCounting : CStatusSnk {
  using CStatusSnk::CStatusSnk;
  void OnPortPressures(int, uint8_t, float pressure, float) override { sum += pressure; }
  void OnPortState(int, uint8_t, bool, uint32_t progress) override { sum += progress; }
  void OnOutgasRate(float rate) override { sum += rate; }
  double sum = 0;
};

// Two port parts that differ in every field that raises an item (the port samples aside, which only
// SetPortSample raises).
std::vector<uint8_t> PortPart(int variant) {
  namespace port = NAnalyzer::NPort;
  // The buffer holds the port part alone, while the offsets in NPort count from the start of the
  // larger status block. Each one therefore has base subtracted before it is used as an index.
  std::vector<uint8_t> part(CStatusSrc::kPortPartSize, 0);
  const uint32_t base = NAnalyzer::NStatus::kPortPart;
  NAnalyzer::PutF32(part.data(), 4.0e-6f + 1.0e-7f * static_cast<float>(variant));
  for (int p = 0; p < NAnalyzer::kPortCount; ++p) {
    uint8_t* b = part.data() + port::Block(p) - base;
    // These one-byte flags are 0 in one variant and 1 in the other, so each of them flips on every
    // update.
    for (uint32_t f : {port::kActive, port::kFailed, port::kStepShown, port::kPressureValid, port::kQuantityValid,
                       port::kPoValid, port::kMessageFormat, port::kSealPrompt})
      b[f] = static_cast<uint8_t>(variant);
    b[port::kMessage] = static_cast<uint8_t>(variant ? 0 : 5);
    b[port::kRunState] = static_cast<uint8_t>(variant + 1);
    // The four parameters are 1, 2, 3, 4 in variant 0 and 2, 3, 4, 5 in variant 1, so each slot
    // differs from itself in the other variant.
    for (int i = 0; i < 4; ++i) NAnalyzer::PutF32(b + port::kMessageParameters + 4 * i, 1.0f + variant + i);
    NAnalyzer::Put16(b + port::kStepA, static_cast<uint16_t>(variant + 1));
    NAnalyzer::PutF32(b + port::kPressure, 100.0f + variant);
    NAnalyzer::PutF32(b + port::kQuantity, 10.0f + variant);
    NAnalyzer::PutF32(b + port::kPo, 760.0f + variant);
    NAnalyzer::Put16(b + port::kElapsed, static_cast<uint16_t>(60 + variant));
    NAnalyzer::Put32(b + port::kProgress, static_cast<uint32_t>(variant + 7));
    NAnalyzer::Put32(part.data() + port::FreeSpaceMarks(p) - base, static_cast<uint32_t>(variant + 1));
    NAnalyzer::Put32(part.data() + port::PoMarks(p) - base, static_cast<uint32_t>(variant + 1));
    NAnalyzer::Put32(part.data() + port::PointMarks(p) - base, static_cast<uint32_t>(variant + 1));
  }
  return part;
}

void BM_UpdateStatus41ItemsTenListeners(benchmark::State& state) {
  const std::vector<uint8_t> parts[2] = {PortPart(0), PortPart(1)};
  // Starting from variant 1 makes the very first update, which sends variant 0, a full change as
  // well.
  CStatusSrc source(parts[1].data(), nullptr, nullptr);
  // The sinks hold a pointer to the source and are declared after it, so they are destroyed first.
  // Filling all kMaxSinks places measures the largest fan-out the source accepts.
  std::vector<std::unique_ptr<SCounting>> sinks;
  for (int i = 0; i < CStatusSrc::kMaxSinks; ++i) {
    sinks.push_back(std::make_unique<SCounting>(&source));
    if (!sinks.back()->Register()) state.SkipWithError("a listener was refused");
  }
  int next = 0;
  for (auto _ : state) {
    source.UpdateStatus(parts[next].data());
    // Switches between 0 and 1. Sending the same part twice would leave nothing changed, and that
    // pass would time only the comparison.
    next ^= 1;
  }
  benchmark::DoNotOptimize(sinks.front()->sum);
}
BENCHMARK(BM_UpdateStatus41ItemsTenListeners);

}  // namespace
