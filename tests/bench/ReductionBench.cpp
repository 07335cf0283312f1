// The reduction of 1,000 collected points with mass spectra of five components, and the isotherm
// record a report run takes from them.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "persistence/subsets/ProductCaps.h"
#include "sample/collected/GasAdsCollectedData.h"

namespace {

constexpr uint32_t kReducedPoints = 1000;
constexpr uint32_t kComponents = 5;
constexpr uint32_t kMasses = 8;

// The fixture both benchmarks reduce: a full record with its spectra and adsorptive, built outside
// the timed loop. The product caps it registers are global, so the destructor clears them, and two
// fixtures should not be alive at once.
struct SReductionData {
  SReductionData() {
    auto caps = std::make_shared<CSubsetOptions>();
    caps->SetFlag(0x407, 1);
    RegisterProductCaps(CStr(u"Bench"), caps);
    SelectCurrentProductCaps(CStr(u"Bench"));
    data.SetAdsorptive(&adsorptive);
    data.GetPoAndT().SetEnteredPo(760.0);
    data.GetFreeSpace().SetVolumes(15.0, 25.0);
    CMassSpecList list;
    for (uint32_t c = 0; c < kComponents; ++c) {
      SMassSpecTableEntry entry;
      entry.name = CStr::FromUtf8("C" + std::to_string(c));
      // Each component has a strong line (80) and a weak one (20) at masses no other component
      // uses. Component 1 has 6 and 8.
      entry.masses.SetAt(0, 2.0 + 4.0 * c);
      entry.intensities.SetAt(0, 80.0);
      entry.masses.SetAt(1, 4.0 + 4.0 * c);
      entry.intensities.SetAt(1, 20.0);
      list.Append(entry);
    }
    adsorptive.GetMassSpecList().CopyFrom(list);
    std::vector<double> masses;
    for (uint32_t j = 0; j < kMasses; ++j) masses.push_back(2.0 + 2.0 * j);
    data.GetMassList() = CDoubleArray(masses);
    // The spectra are sized to one row per point and one column per mass before SetAt fills them.
    data.GetMassSpectra().Resize(kReducedPoints, kMasses);
    for (uint32_t i = 0; i < kReducedPoints; ++i) {
      // Pressure rises for the first half and falls for the second: 1 at i = 0, 749.5 at 499, a
      // peak of 751 at 500, then 2.5 at 999. It stays below the entered Po of 760, and the last
      // SetPoint argument is true only on the rise.
      const double p = i < kReducedPoints / 2 ? 1.0 + 1.5 * i : 1.0 + 1.5 * (kReducedPoints - i);
      data.SetPoint(i, p, 0.1 * p + 5.0, static_cast<uint16_t>(i), i < kReducedPoints / 2);
      // A repeatable pattern from 1 to 11, never zero. Point 2, mass 3 gives 1 + 23 % 11 = 2.
      for (uint32_t j = 0; j < kMasses; ++j) data.GetMassSpectra().SetAt(i, j, 1.0 + (i * 7 + j * 3) % 11);
    }
  }
  ~SReductionData() { ClearProductCaps(); }

  CGasAdsCollectedData data{static_cast<CCoordSubset*>(nullptr)};
  CAdsorptiveDataSubset adsorptive{static_cast<CCoordSubset*>(nullptr), 320, CStr(u"N2")};
};

void BM_ReduceCollectedPoints(benchmark::State& state) {
  SReductionData fixture;
  for (auto _ : state) benchmark::DoNotOptimize(fixture.data.CopyPointsToArrays(false));
}
BENCHMARK(BM_ReduceCollectedPoints);

void BM_FillIsothermRecord(benchmark::State& state) {
  SReductionData fixture;
  for (auto _ : state) {
    // A new record in each pass, so nothing filled by the previous pass is reused.
    SIsothermRecord record;
    benchmark::DoNotOptimize(fixture.data.FillIsothermRecord(record));
  }
}
BENCHMARK(BM_FillIsothermRecord);

}  // namespace
