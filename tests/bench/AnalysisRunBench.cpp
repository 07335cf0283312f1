// The running step's two heavy pieces: the analysis block of a sample whose adsorptive has a 250 x 150
// compressibility table (with 2,000 targets), and a 2,000-point answer 107 written into the sample and
// saved.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/pressure/PressureData.h"
#include "conditions/pressure/PressureTable.h"
#include "instrument/analysis/AnlysisState.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/analysis/SampleTubeFreeSpace.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "instrument/model/InstConfigK614.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ReportDest.h"
#include "sample/document/GasAdsSample.h"

namespace {

// Prepares a sample file on disk with a large compressibility table and 2,000 targets, and assigns
// it to a port of a samples object. One benchmark turns that sample into an analysis block again
// and again; the other replays one prepared points answer through the running step. Each benchmark
// owns its rig, and the checks after the loops make sure the work timed was really done.
struct SRunRig {
  SRunRig() {
    // A writable array, because mkdtemp replaces the X characters in place with the name it makes.
    char pattern[] = "/tmp/analysisbench-XXXXXX";
    folder = ::mkdtemp(pattern);
    CreateFileManager(u"Aldrane K618");
    RegisterGasAdsSubsetTypes();
    file = CFileSpec(CStr::FromUtf8(folder + "/bench.SMP"));
    {
      // The inner scope ends the editing sample once it is saved, before the same file is assigned
      // to the samples object below.
      CGasAdsSample sample(file, kHVIEditing);
      auto* cond = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions());
      CAdsorptiveDataSubset& gas = cond->GetAnalysisAdsorptive();
      gas.SetCompressibilityCorrection(false);
      CDoubleArray p, t;
      for (int i = 0; i < 250; ++i) p.Add(4.0 * i);
      for (int k = 0; k < 150; ++k) t.Add(60.0 + k);
      CDoubleMatrix z(250, 150);
      // Each cell gets a slightly different value, falling with the row and rising with the
      // column: the last one, row 249 and column 149, is 1 - 0.00249 + 0.000149 = 0.997659.
      for (uint32_t r = 0; r < 250; ++r)
        for (uint32_t k = 0; k < 150; ++k) z.SetAt(r, k, 1.0 - 1e-5 * r + 1e-6 * k);
      gas.GetCompressibilityTable().SetGrid(p, t, z);
      cond->GetPressureTable().RemoveAll();
      for (int i = 0; i < 2000; ++i) {
        CPressureData point;
        // The targets rise evenly from 0.0004 to 0.0004 * 2000 = 0.8.
        point.SetValue(1, 0.0004 * (i + 1));
        cond->GetPressureTable().Add(point);
      }
      sample.SaveAsFile(CFileSpec());
    }
    samples = std::make_shared<CGasAnalysisSamplesData>(3, 5, 72);
    samples->AssignSampleFile(1, file);
  }
  ~SRunRig() {
    // The samples are let go while the file manager still exists, and the folder goes last, when
    // neither is left to use its files.
    samples.reset();
    DestroyFileManager();
    std::filesystem::remove_all(folder);
  }
  std::string folder;
  CFileSpec file;
  std::shared_ptr<CGasAnalysisSamplesData> samples;
};

void BM_BuildAnalysisBlock(benchmark::State& state) {
  SRunRig rig;
  CInstConfigK614 config(1);
  std::vector<uint8_t> block(CAnlysisState::kBlockSize);
  const SAnalysisBlockContext context{&config, rig.samples.get(), 0, nullptr};
  for (auto _ : state) {
    // Clearing is part of the timed work: each build starts from zeros, so the check below can't
    // pass on values left by an earlier pass.
    std::fill(block.begin(), block.end(), 0);
    CAnlysisState::BuildAnalysisBlock(rig.samples->GetGasSamplePtr(1), context, 1, block.data());
    benchmark::DoNotOptimize(block.data());
  }
  if (NAnalyzer::Get32(block.data() + NAnalyzer::NBlock::kCompressibility) != 250 ||
      NAnalyzer::Get16(block.data() + NAnalyzer::NBlock::kTargetCount) != 2000)
    state.SkipWithError("the block lacks the table or the targets");
}
BENCHMARK(BM_BuildAnalysisBlock)->Unit(benchmark::kMicrosecond);

void BM_PointsAnswerWrittenAndSaved(benchmark::State& state) {
  SRunRig rig;
  CReportDest first, second;
  NSampleTubeFreeSpace::SSelection selection(3);
  // The step is given the addresses of the destinations and the selection, so these are declared
  // before it and outlive it.
  CAnlysisState step(nullptr, nullptr, rig.samples, 0, 0, &second, &first, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, &selection);
  step.OnPortsActive(0, 1, 0);
  using namespace NAnalyzer;
  std::vector<uint8_t> answer(NAnswer::kPointListSize, 0);
  Put16(answer.data(), 1);
  // The point count stands at both offset 2 and offset 4, and the points follow from offset 8.
  Put16(answer.data() + 2, 2000);
  Put16(answer.data() + 4, 2000);
  for (int i = 0; i < 2000; ++i) {
    // Each point takes 16 bytes, of which the first two floats are set and the rest stay zero. The
    // last point, i = 1999, has its floats at 31992 and 31996.
    PutF32(answer.data() + 8 + 16 * i, 0.3f * (i + 1));
    PutF32(answer.data() + 12 + 16 * i, 0.01f * (i + 1));
  }
  for (auto _ : state) step.OnPointsReply(answer.data());
  // The same answer is replayed on every pass, so a count of exactly 2000 also shows that repeats
  // do not add up.
  if (rig.samples->GetGasSamplePtr(1)->GetCollectedData()->GetPointCount() != 2000)
    state.SkipWithError("the points were not written");
}
BENCHMARK(BM_PointsAnswerWrittenAndSaved)->Unit(benchmark::kMillisecond);

}  // namespace
