// Shared rig of the instrument-link fuzz targets: the program's side of a unit (data link, start-up front
// end, device with its listeners armed, script channel) on the in-process link, and the instrument's side
// sending what the input says.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/messages/UserMessage.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "instrument/link/CommStartupFE.h"
#include "instrument/link/DeviceK614.h"
#include "platform/win/WindowSystem.h"
#include "scripts/ScrCommTransport.h"

// No buffer is sized by a count of the peer: while an input is played, an allocation beyond 1 MiB (the
// largest record, the analysis block, is 170,392 bytes) is a finding. The fuzzer's own buffers are not. Every
// unaligned form is replaced, so that the sanitizer sees malloc and free paired.
inline constexpr size_t kMostAllowed = 1 << 20;
inline bool gPlayingInput = false;
inline void* LinkFuzzAllocate(size_t n) {
  if (gPlayingInput && n > kMostAllowed) __builtin_trap();
  return std::malloc(n ? n : 1);
}
void* operator new(size_t n) {
  if (void* p = LinkFuzzAllocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return LinkFuzzAllocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return LinkFuzzAllocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace NFuzz {

// The span of one input, in which the allocation bound holds.
struct PlayingInput {
  PlayingInput() { gPlayingInput = true; }
  ~PlayingInput() { gPlayingInput = false; }
};

struct LinkStartup : CCommStartupFE {
  using CCommStartupFE::CCommStartupFE;
  void OnBootInfo(const uint8_t*) override {}
  void OnApplicationInfo(const uint8_t*) override {}
  void OnBoardInfo(const uint8_t*) override {}
  void OnLoaderReady() override {}
  void OnApplicationStarted() override {}
  void OnLinkIdle() override {}
  void OnSessionId(uint32_t) override {}
  void OnEventRecord(const uint8_t*) override {}
  void OnTimeRequest(const uint8_t*) override {}
};

struct LinkListener : CDeviceK614Notify, CScrDataNotify {
  explicit LinkListener(CScrCommTransport* t) : CScrDataNotify(t) {}
  // Reads every byte the device says a record has: a short buffer shows under the sanitizer.
  static void Touch(const uint8_t* p, uint32_t n) {
    volatile uint8_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum = static_cast<uint8_t>(sum + p[i]);
  }
  void OnStatusBlock(const uint8_t* p) override { Touch(p, 524); }
  void OnReply103(const uint8_t* p) override { Touch(p, 16); }
  void OnReply104(const uint8_t* p) override { Touch(p, 12); }
  void OnReply105(const uint8_t* p) override { Touch(p, 16004); }
  void OnReply106(const uint8_t* p) override { Touch(p, 12); }
  void OnReply107(const uint8_t* p) override { Touch(p, 32008); }
  void OnReply108(const uint8_t* p) override { Touch(p, 20); }
  void OnRecords(const uint8_t* p, uint32_t n) override { Touch(p, n); }
};

// The instrument's side of one channel, sending raw transport messages.
struct RawChannel : CCommTransport {
  RawChannel(CCommDataLink* link, int32_t channel) : CCommTransport(link, channel, false) {}
  std::vector<std::vector<uint8_t>> out;
  void Send(uint8_t type, const uint8_t* data, uint32_t size) {
    out.emplace_back(data, data + size);
    SendMessage(type, out.back().data(), size);
  }
};

// The input as messages: channel byte (modulo the channel count), type byte, u16 size, that many bytes (cut at
// the end).
template <class F>
void ForEachMessage(const uint8_t* data, size_t size, int channelCount, F send) {
  size_t at = 0;
  while (at + 4 <= size) {
    const int channel = data[at] % channelCount;
    const uint8_t type = data[at + 1];
    size_t n = static_cast<size_t>(data[at + 2] | (data[at + 3] << 8));
    at += 4;
    n = std::min(n, size - at);
    send(channel, type, data + at, static_cast<uint32_t>(n));
    at += n;
  }
}

struct LinkRig {
  PlayingInput playing;
  CCommPhysicalLocal local;
  CCommDataLink link{&local};
  LinkStartup startup{&link};
  CDeviceK614 device{&link};
  CScrCommTransport script{&link};
  LinkListener listener{&script};
  RawChannel channels[3] = {
      {&local.GetInstrumentLink(), 0}, {&local.GetInstrumentLink(), 1}, {&local.GetInstrumentLink(), 2}};
  LinkRig() {
    // The program's window loop takes the log's messages as they come; here each input starts with none.
    ResetUserMessagesForTest();
    listener.Register();
    device.RequestStatus(&listener);
    device.SetReferencePressureListener(&listener);
    device.SetScaleResultListener(&listener);
    for (uint8_t p = 0; p < 3; ++p) {
      device.RequestFreeSpaceRecord(p, &listener);
      device.RequestPoReadingList(p, &listener);
      device.RequestPointList(p, &listener);
    }
    device.RequestValves(0, 0x1E00, &listener);
    script.RequestRecords(0, 0, &listener);
    Pump();
  }
  static void Pump() {
    for (int i = 0; i < 10000 && platform::win::System().DispatchPending() != 0; ++i) {
    }
  }
  void SendMessages(const uint8_t* data, size_t size) {
    ForEachMessage(data, size, 3, [this](int channel, uint8_t type, const uint8_t* bytes, uint32_t n) {
      channels[channel].Send(type, bytes, n);
      Pump();
    });
  }
};

}  // namespace NFuzz
