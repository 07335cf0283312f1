// libFuzzer target: arbitrary messages of a degas unit on its operation and manual channels (26 and 27) to the
// program's front ends with a full ring of requesters on each, the manual answers feeding a manual status
// source; then the same bytes as the two channels' terminal streams, and a link reset.
#include <cstdint>
#include <vector>

#include "degas/link/ComKTRMan.h"
#include "degas/link/ComKTROp.h"
#include "degas/link/ManualKTRSrc.h"
#include "LinkFuzzSupport.h"

namespace {

void Touch(const void* p, size_t n) {
  NFuzz::LinkListener::Touch(static_cast<const uint8_t*>(p), static_cast<uint32_t>(n));
}

struct Requester : CComKTROpFENotify, CComKTRManFENotify {
  CManualKTRSrc* source = nullptr;
  void OnUnitReply(const SKTRUnitReply& r) override { Touch(&r, sizeof r); }
  void OnCalibration(const SKTRCalRecord& r) override { Touch(&r, sizeof r); }
  void OnStatus(const SKTRStatus& s) override { Touch(&s, sizeof s); }
  void OnManualStatus(const SKTRManualStatus& s) override {
    if (source != nullptr) source->Update(s);
  }
};

struct Sink : CManualKTRSnk {
  void OnPortListA(const std::vector<int>& ports) override { Touch(ports.data(), ports.size() * sizeof(int)); }
  void OnManualStatus(const SKTRManualStatus& s) override { Touch(&s, sizeof s); }
};

struct DegasRig {
  NFuzz::PlayingInput playing;
  CCommPhysicalLocal local;
  CCommDataLink link{&local};
  CComKTROpFE op{&link};
  CComKTRManFE manual{&link};
  CManualKTRSrc source{SKTRManualStatus{}, &manual};
  Sink sink;
  Requester requesters[33];
  NFuzz::RawChannel channels[2] = {{&local.GetInstrumentLink(), 26}, {&local.GetInstrumentLink(), 27}};
  DegasRig() {
    ResetUserMessagesForTest();
    sink.Connect(&source);
    for (Requester& r : requesters) {
      r.source = &source;
      op.GetStatus(&r);
      manual.QueryManualStatus(&r);
    }
    NFuzz::LinkRig::Pump();
  }
  void SendMessages(const uint8_t* data, size_t size) {
    NFuzz::ForEachMessage(data, size, 2, [this](int channel, uint8_t type, const uint8_t* bytes, uint32_t n) {
      channels[channel].Send(type, bytes, n);
      NFuzz::LinkRig::Pump();
    });
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DegasRig rig;
  rig.SendMessages(data, size);
  const size_t half = size / 2;
  for (CCommTransport* t : {static_cast<CCommTransport*>(&rig.op), static_cast<CCommTransport*>(&rig.manual)}) {
    t->OnTerminalData(data, static_cast<uint32_t>(half));
    t->OnTerminalData(data + half, static_cast<uint32_t>(size - half));
  }
  NFuzz::LinkRig::Pump();
  rig.link.ResetState(true);
  return 0;
}
