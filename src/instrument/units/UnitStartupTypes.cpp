/*
 * Links the start-up interface of the program to the unit registry and the functions that start
 * units. Posting a type stores its menu base and sends the main window a message; the units
 * themselves are started through StartUnitByIndex. Releasing a type or ending the systems shuts
 * down the units of both types.
 */
#include "instrument/units/UnitStartupTypes.h"

#include "app/StartupServices.h"
#include "foundation/messages/UserMessage.h"
#include "instrument/units/InstInitK614.h"
#include "instrument/units/InstrumentOperation.h"
#include "instrument/units/UnitRegistry.h"
#include "platform/win/WindowSystem.h"

namespace {

constexpr unsigned kMsgFirstUnitStart = 1334;
constexpr uint32_t kTextOperationRunning = 1988;

std::function<void()>& DegasStart() {
  static std::function<void()> start;
  return start;
}

class CUnitStartupTypes : public CStartupTypes {
 public:
  bool PostStartupType(int index, int32_t value) override {
    if (index < 0 || index >= CUnitRegistry::kTypes) return false;
    // Stored before the message is posted, because AddSystemAtBase reads the base when the units
    // enter. Index 1 posts message 1334 + 1 = 1335.
    CUnitRegistry::SetMenuBase(index, static_cast<uint32_t>(value));
    auto& system = platform::win::System();
    const platform::win::Hwnd main = system.GetMainWindow();
    return main != platform::win::kNoWindow && system.PostMessage(main, kMsgFirstUnitStart + index);
  }
  void ReleaseStartupType(int) override { CUnitRegistry::ShutDownAllUnits(); }
  uint16_t CanEndOperations(uint16_t questionId) override {
    for (int type = 0; type < CUnitRegistry::kTypes; ++type) {
      // The question is asked at most once, as the first type with units during a running
      // operation returns the answer.
      if (CUnitRegistry::CountSystems(type) == 0 || !IsInstrumentOperationActive()) continue;
      const uint32_t id = questionId != 0 ? questionId : kTextOperationRunning;
      return AskYesNoId(id, nullptr, kSeverityNormal).IsYesOrOk() ? 1 : 0;
    }
    return 1;
  }
  void EndInstrumentSystems() override { CUnitRegistry::ShutDownAllUnits(); }
  void StartUnitByIndex(int index) override {
    if (index == CStartupTypes::kAnalyzer) StartAnalyzerUnits();
    // Tested first, since calling an empty std::function throws.
    if (index == CStartupTypes::kDegas && DegasStart()) DegasStart()();
  }
};

}  // namespace

void SetUnitStartFunction(int index, std::function<void()> start) {
  if (index == CStartupTypes::kDegas) DegasStart() = std::move(start);
}

void InstallUnitStartupTypes() {
  // Static because Install receives only its address.
  static CUnitStartupTypes types;
  CStartupTypes::Install(&types);
}
