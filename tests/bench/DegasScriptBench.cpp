// A degas script of 2,000 steps, every step type in turn: stored, read back and compiled.
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "degas/link/ScrScriptKTR.h"
#include "degas/steps/KTRScriptSteps.h"
#include "scripts/library/ScrAnlScript.h"
#include "scripts/ScriptVariableTable.h"

namespace {

// Times three operations on one 2,000-step script: writing it to a stream, reading it back and
// compiling it into a buffer. StoredScript builds the script from the library's prototypes and
// hands over its bytes. The store and compile runs parse those bytes before the timed loop, while
// the read run parses them inside it. DegasLibrary registers the steps before it looks the library
// up, and each script is made on that library.
constexpr size_t kDegasScriptSteps = 2000;
constexpr uint32_t kDegasScriptCapacity = 1u << 20;

const SScriptVariableTable& DegasLibrary() {
  RegisterKTRScriptSteps();
  return GetScriptVariableTable(NKTRSteps::kVariant);
}

// The eleven types in type order over and over: record and repeat blocks stay closed.
std::string StoredScript() {
  CScrAnlScript script(DegasLibrary());
  for (size_t i = 0; i < kDegasScriptSteps; ++i) {
    // The prototype belongs to the shared library, so the script gets a clone that can be changed
    // below without touching it.
    auto step = DegasLibrary().GetStepPrototype(static_cast<uint16_t>(i % NKTRSteps::kStepTypeCount))->Clone();
    // The quotient grows once per full pass over the eleven types: steps 0 to 10 give 0, steps 11
    // to 21 give 1, and step 121 starts again at 0.
    if (auto* wait = dynamic_cast<CScrKTRWait*>(step.get())) wait->m_type = static_cast<int16_t>(i / 11 % 11);
    if (auto* record = dynamic_cast<CScrKTRRecordStart*>(step.get())) record->m_record.Select(i / 11 % 11, true);
    script.AddStep(std::move(step));
  }
  std::ostringstream out;
  script.Write(out);
  return out.str();
}

void BM_DegasScript2000StepsStore(benchmark::State& state) {
  const std::string bytes = StoredScript();
  CScrAnlScript script(DegasLibrary());
  std::istringstream in(bytes);
  if (!script.Read(in) || script.GetSteps().size() != kDegasScriptSteps) state.SkipWithError("the script did not read");
  for (auto _ : state) {
    std::ostringstream out;
    script.Write(out);
    benchmark::DoNotOptimize(out.tellp());
  }
}
BENCHMARK(BM_DegasScript2000StepsStore);

void BM_DegasScript2000StepsRead(benchmark::State& state) {
  const std::string bytes = StoredScript();
  for (auto _ : state) {
    CScrAnlScript script(DegasLibrary());
    std::istringstream in(bytes);
    if (!script.Read(in) || script.GetSteps().size() != kDegasScriptSteps)
      state.SkipWithError("the script did not read");
  }
}
BENCHMARK(BM_DegasScript2000StepsRead);

void BM_DegasScript2000StepsCompile(benchmark::State& state) {
  const std::string bytes = StoredScript();
  CScrAnlScript script(DegasLibrary());
  std::istringstream in(bytes);
  if (!script.Read(in) || script.GetSteps().size() != kDegasScriptSteps) state.SkipWithError("the script did not read");
  for (auto _ : state) {
    // Made anew in each pass so that no pass adds to the output of the one before; its
    // construction is therefore timed too.
    CScrScriptKTR buffer(kDegasScriptCapacity);
    if (!script.Compile(buffer)) state.SkipWithError("the script did not compile");
    benchmark::DoNotOptimize(buffer.GetSize());
  }
}
BENCHMARK(BM_DegasScript2000StepsCompile);

}  // namespace
