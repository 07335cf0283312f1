// libFuzzer target: a degas unit's log items as its script channel hands them over: parsed (the values
// bounded by the declared size, the bytes and eight), formatted by kind and id, and routed by their flags
// through the script log monitor of a degas unit.
#include <cstdint>
#include <memory>
#include <vector>

#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/KTRLogItem.h"
#include "foundation/messages/UserMessage.h"
#include "FuzzSupport.h"
#include "instrument/units/service/ScrLogMonitor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly the bytes of the item, so that a read past them shows.
  std::vector<uint8_t> bytes(data, data + size);
  static const bool registered = [] {
    RegisterKTRMessages();
    return true;
  }();
  (void)registered;
  static auto config = std::make_shared<CInstConfigQ41>(1);
  CScrLogMonitor monitor(config, nullptr);
  monitor.SetTextTable({{0, CStr(u"zero")}, {7, CStr(u"seven")}});
  float pending = 0;
  HandleKTRLogItem(bytes.data(), static_cast<uint32_t>(bytes.size()), monitor, config.get(),
                   [&pending](float value) { pending = value; });
  ResetUserMessagesForTest();  // the notices shown wait for a log front end: not kept across runs
  return 0;
}
