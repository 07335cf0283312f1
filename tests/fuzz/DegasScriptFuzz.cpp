// libFuzzer target: arbitrary bytes as a stored degas script (library "Kestrova", its eleven step types).
// A script that reads compiles into a buffer (a full one is flagged, never overrun) and writes a form that
// reads again to the same steps and the same bytes; a refused one keeps no step.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "degas/link/ScrScriptKTR.h"
#include "degas/steps/KTRScriptSteps.h"
#include "FuzzSupport.h"
#include "scripts/library/ScrAnlScript.h"
#include "scripts/ScriptVariableTable.h"

namespace {

const SScriptVariableTable& Library() {
  RegisterKTRScriptSteps();
  return GetScriptVariableTable(NKTRSteps::kVariant);
}

// One step of every type, with the blocks closed, written by the library itself.
void AddSeeds() {
  if (!NFuzz::WantsSeeds()) return;
  CScrAnlScript script(Library());
  for (uint16_t type = 0; type < NKTRSteps::kStepTypeCount; ++type) {
    auto step = Library().GetStepPrototype(type)->Clone();
    if (auto* wait = dynamic_cast<CScrKTRWait*>(step.get())) wait->m_type = 5;
    if (auto* repeat = dynamic_cast<CScrKTRRepeatStart*>(step.get())) repeat->m_mode = 1;
    script.AddStep(std::move(step));
  }
  std::ostringstream out;
  script.Write(out);
  NFuzz::AddSeed("every-step.SVT-Q41", out.str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  AddSeeds();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CScrAnlScript script(Library());
  std::istringstream in(bytes);
  if (!script.Read(in)) {
    if (!script.GetSteps().empty()) std::abort();
    return 0;
  }
  script.CheckScript();
  CScrScriptKTR buffer(1u << 16);
  script.Compile(buffer);
  std::ostringstream out;
  if (!script.Write(out)) std::abort();
  CScrAnlScript again(Library());
  std::istringstream back(out.str());
  if (!again.Read(back) || again.GetSteps().size() != script.GetSteps().size()) std::abort();
  std::ostringstream twice;
  if (!again.Write(twice) || twice.str() != out.str()) std::abort();
  return 0;
}
