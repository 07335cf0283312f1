// libFuzzer target: an arbitrary compiled script run by the demonstration analyzer's script channel, the
// program asking for its state and records meanwhile.
#include <cstdint>

#include "foundation/runtime/TickTimer.h"
#include "instrument/demo/DemoPhysicalK614.h"
#include "LinkFuzzSupport.h"
#include "platform/os/Clock.h"
#include "platform/win/WindowSystem.h"
#include "scripts/ScrCommTransport.h"

namespace {
void Pump() {
  for (int i = 0; i < 10000 && platform::win::System().DispatchPending() != 0; ++i) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NFuzz::PlayingInput playing;
  platform::clock::FakeClock clock(1000, 1700000000);
  CDemoPhysicalK614 demo;
  CCommDataLink link(&demo);
  CScrCommTransport script(&link);
  script.SendScript(data, static_cast<uint32_t>(size));
  Pump();
  // Long enough for a few hundred steps; loops may hold the script longer, which is theirs.
  for (int tick = 0; tick < 3000; ++tick) {
    clock.Advance(100);
    TickTimerService();
    if (tick % 10 == 0) {
      script.RequestStatus();
      script.RequestRecords(0, 0, nullptr);
    }
    Pump();
  }
  return 0;
}
