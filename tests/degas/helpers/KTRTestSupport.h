// Pieces of the degas tests: a bare unit side of a channel that keeps every request and sends the answers a
// test gives, the window layer's pump of the in-process link, and the struct fixtures of the records.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "instrument/helpers/LinkTestSupport.h"
#include "instrument/link/CommTransport.h"
#include "platform/win/WindowSystem.h"

namespace ktrtest {

struct KTRUnitEnd : CCommTransport {
  KTRUnitEnd(CCommDataLink* link, int32_t channel) : CCommTransport(link, channel, false) {}
  struct SMessage {
    uint8_t type;
    std::vector<uint8_t> data;
  };
  std::vector<SMessage> got;
  std::vector<std::unique_ptr<std::vector<uint8_t>>> out;
  std::vector<uint8_t> buffer;
  // Sends size bytes of 0x11, or the given bytes.
  void Answer(uint8_t type, uint32_t size) { Answer(type, std::vector<uint8_t>(size, uint8_t{0x11})); }
  void Answer(uint8_t type, std::vector<uint8_t> data) {
    out.push_back(std::make_unique<std::vector<uint8_t>>(std::move(data)));
    SendMessage(type, out.back()->data(), static_cast<uint32_t>(out.back()->size()));
  }

 protected:
  uint8_t* GetReceiveBuffer(uint8_t, uint32_t size) override {
    buffer.assign(size, 0);
    return buffer.data();
  }
  void OnMessage(uint8_t type, uint8_t* data, uint32_t size) override {
    got.push_back({type, data == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(data, data + size)});
  }
};

inline void Pump() {
  while (platform::win::System().DispatchPending() != 0) {
  }
}

inline const std::vector<uint8_t>& Fixture(const std::string& script, const std::string& name) {
  static std::map<std::string, std::map<std::string, std::vector<uint8_t>>> loaded;
  auto it = loaded.find(script);
  if (it == loaded.end())
    it = loaded.emplace(script, testsupport::LoadByteFixtures(std::string(ALDRANE_TEST_DATA_DIR "/") + script)).first;
  static const std::vector<uint8_t> none;
  auto f = it->second.find(name);
  return f == it->second.end() ? none : f->second;
}

template <class T>
std::vector<uint8_t> Bytes(const T& record) {
  const auto* p = reinterpret_cast<const uint8_t*>(&record);
  return std::vector<uint8_t>(p, p + sizeof record);
}

}  // namespace ktrtest
