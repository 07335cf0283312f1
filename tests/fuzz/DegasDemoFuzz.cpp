// libFuzzer target: the demonstration degas unit walking arbitrary records: the input as a manual script on
// channel 27, as a compiled script on channel 28 and as requests of every type and size on channel 26, while
// the program polls the manual status and the unit's steps run on the virtual clock.
#include <algorithm>
#include <cstdint>

#include "degas/demo/DemoPhysicalQ41.h"
#include "degas/link/ComKTRMan.h"
#include "degas/link/ComKTROp.h"
#include "foundation/runtime/TickTimer.h"
#include "LinkFuzzSupport.h"
#include "platform/os/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NFuzz::PlayingInput playing;
  ResetUserMessagesForTest();
  platform::clock::FakeClock clock(1000, 1700000000);
  CDemoPhysicalQ41 demo;
  CCommDataLink link(&demo);
  CComKTRManFE manual(&link);
  NFuzz::RawChannel operations(&link, CComKTROpTypes::kChannel);
  NFuzz::RawChannel script(&link, CDemoUnitQ41::kScriptChannel);
  manual.RunManualScript(static_cast<uint32_t>(size), data);
  script.Send(3, data, static_cast<uint32_t>(size));
  NFuzz::LinkRig::Pump();
  // Requests: type byte, u16 size, that many bytes (cut at the end).
  for (size_t at = 0; at + 3 <= size;) {
    const uint8_t type = data[at];
    size_t n = static_cast<size_t>(data[at + 1] | (data[at + 2] << 8));
    at += 3;
    n = std::min(n, size - at);
    operations.Send(type, data + at, static_cast<uint32_t>(n));
    NFuzz::LinkRig::Pump();
    at += n;
  }
  for (int tick = 0; tick < 600; ++tick) {
    clock.Advance(100);
    TickTimerService();
    if (tick % 5 == 0) {
      manual.QueryManualStatus(nullptr);
      operations.Send(CComKTROpTypes::kGetStatus, nullptr, 0);
    }
    NFuzz::LinkRig::Pump();
  }
  return 0;
}
