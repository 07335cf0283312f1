// libFuzzer target: the unit start-up's decisions on arbitrary boot, board, application and event records
// (and any other start-up message) of the instrument; with a first byte of 0 the rest is a firmware image
// whose version text and checksum are read, with 1 a log item of the script channel (parsed, formatted and
// routed by the script log monitor).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/units/CommInstInitBase.h"
#include "instrument/units/InstInitStartup.h"
#include "instrument/units/LogItemFormat.h"
#include "instrument/units/service/ScrLogMonitor.h"
#include "LinkFuzzSupport.h"

namespace {

struct SFuzzOwner : CCommInstInitBase {
  CStr GetUnitName() const override { return CStr(u"Unit 1"); }
  void Finish(bool) override {}
  void Abandon() override {}
  void ShowError(uint32_t) override {}
  SMessageReply Ask(const CStr&) override { return SMessageReply::kNo; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 0) {
    const std::string file = NFuzz::WriteTempFile("image.bin", data + 1, size - 1);
    std::array<char, 32> text{};
    uint16_t crc = 0;
    ReadFirmwareVersionText(CStr::FromUtf8(file), text);
    ComputeFileCrc16(CStr::FromUtf8(file), crc);
    return 0;
  }
  if (size > 0 && data[0] == 1) {
    // Exactly the bytes of the item, so that a read past them shows.
    std::vector<uint8_t> bytes(data + 1, data + size);
    SLogItem item;
    if (ParseLogItem(bytes.data(), static_cast<uint32_t>(bytes.size()), item)) FormatLogItem(item);
    // The script log monitor routes it (its text table by the item's first code; no instrument log).
    static auto monitorConfig = std::make_shared<CInstConfigK614>(1);
    CScrLogMonitor monitor(monitorConfig, nullptr);
    monitor.SetTextTable({{0, CStr(u"zero")}, {7, CStr(u"seven")}});
    monitor.OnLogItem(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ResetUserMessagesForTest();  // the notices shown wait for a log front end: not kept across runs
    return 0;
  }
  NFuzz::PlayingInput playing;
  static auto config = std::make_shared<CInstConfigK614>(1);
  CCommPhysicalLocal local;
  CCommDataLink link(&local);
  SFuzzOwner owner;
  CInstInitStartup startup(&link, &owner, config);
  NFuzz::RawChannel peer(&local.GetInstrumentLink(), 0);
  // The input as channel 0 messages: type byte, u16 size, that many bytes.
  for (size_t at = size > 0 ? 1 : 0; at + 3 <= size;) {
    const uint8_t type = data[at];
    size_t n = static_cast<size_t>(data[at + 1] | (data[at + 2] << 8));
    at += 3;
    n = std::min(n, size - at);
    peer.Send(type, data + at, static_cast<uint32_t>(n));
    at += n;
    NFuzz::LinkRig::Pump();
  }
  return 0;
}
