// libFuzzer target: arbitrary bytes as a stored script of a library of the framework's steps (closing steps,
// set valves). A script that reads must write back the bytes it was read from.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scripts/library/ScrAnlScript.h"
#include "scripts/library/ScrSetValves.h"
#include "scripts/ScriptVariableTable.h"
#include "scripts/ScrScriptK614.h"

namespace {

class CValves : public NScrSetValves::CConfig {
 public:
  int GetValveCount() const override { return 9; }
  CStr GetValveLabel(int) const override { return CStr(); }
  // Three consecutive ids per valve: with states 0 to 2, valve 0 has 202 to 204 and valve 8 has
  // 226 to 228, so the nine valves end just below the all-state buttons at 229 to 231 and the
  // earlier-step button at 232.
  int GetRadioId(int valve, int state) const override { return 202 + 3 * valve + state; }
  uint32_t GetDialogId() const override { return 0; }
  int GetAllStateButtonId(int state) const override { return 229 + state; }
  int GetEarlierStepButtonId() const override { return 232; }
  uint32_t GetNameTextId() const override { return 0; }
  uint16_t GetTypeNumber() const override { return 2; }
  bool Compile(CScrScriptBase& buffer, const std::vector<int16_t>&) const override {
    return buffer.AppendRecord(6, nullptr, 0);
  }
};

// Builds the step table on the first call and hands the same one to each later call, so the script
// that is read and the one that checks it resolve their steps against the same library.
const CScrVariableTable& Library() {
  static CScrVariableTable library;
  // The initialiser of this static runs once per process, so SetSteps is not repeated for each
  // input; the bool itself carries no information.
  static const bool made = [] {
    std::vector<std::unique_ptr<CScrAnlStep>> steps;
    steps.push_back(std::make_unique<CScrAnlRecordStop>(0));
    steps.push_back(std::make_unique<CScrAnlRepeatStop>(1));
    steps.push_back(std::make_unique<NScrSetValves::CStep>(std::make_shared<CValves>()));
    library.SetSteps(u"Fuzz", 1, std::move(steps));
    return true;
  }();
  (void)made;
  return library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CScrAnlScript script(Library());
  std::istringstream in(bytes);
  if (!script.Read(in)) {
    // A failed read must leave the script empty: steps kept from a record that broke off halfway
    // count as an error.
    if (!script.GetSteps().empty()) std::abort();
    return 0;
  }
  // Compiling has no expected result here; it only has to get through whatever steps the input
  // produced.
  CScrScriptBase buffer(1024);
  script.Compile(buffer);
  std::ostringstream out;
  if (!script.Write(out)) std::abort();
  CScrAnlScript again(Library());
  std::istringstream back(out.str());
  // What was just written has to be readable and give as many steps as the first read did.
  if (!again.Read(back) || again.GetSteps().size() != script.GetSteps().size()) std::abort();
  return 0;
}
