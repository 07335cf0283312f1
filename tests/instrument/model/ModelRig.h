// A device on the in-process link whose far side keeps every request (the analyzer's channel 1) and can
// answer with any message.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "instrument/link/CommPhysicalLocal.h"
#include "instrument/link/CommTransport.h"
#include "instrument/link/DeviceK614.h"
#include "platform/win/WindowSystem.h"

namespace modeltest {

using Bytes = std::vector<uint8_t>;

// Receiving end on channel 1 of the instrument side's link. Each message that arrives is kept in
// got as a type and a copy of its bytes, so buffer may be overwritten by the next one.
struct SRequests : CCommTransport {
  explicit SRequests(CCommDataLink* link) : CCommTransport(link, 1, false) {}
  std::vector<std::pair<int, Bytes>> got;
  Bytes buffer;
  std::vector<Bytes> sent;
  void Answer(uint8_t type, Bytes data) {
    // The block is stored first and sent from there, so its bytes stay valid for as long as the
    // rig lives; growing sent moves the vectors but not their heap blocks.
    sent.push_back(std::move(data));
    SendMessage(type, sent.back().data(), static_cast<uint32_t>(sent.back().size()));
  }

 protected:
  uint8_t* GetReceiveBuffer(uint8_t, uint32_t size) override {
    buffer.assign(size, 0);
    return buffer.data();
  }
  void OnMessage(uint8_t type, uint8_t* data, uint32_t size) override {
    got.emplace_back(type, data ? Bytes(data, data + size) : Bytes());
  }
};

struct SDeviceRig {
  SDeviceRig() { Pump(); }
  static void Pump() {
    while (platform::win::System().DispatchPending() != 0) {
    }
  }
  // Declaration order matters: each member below takes the address of one above it, and
  // destruction runs the other way.
  CCommPhysicalLocal local;
  CCommDataLink link{&local};
  CDeviceK614 device{&link};
  SRequests requests{&local.GetInstrumentLink()};
};

}  // namespace modeltest
