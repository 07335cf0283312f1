// Pieces of the degas tests: a bare unit side of a channel that keeps every request and sends the answers a
// test gives, the window layer's pump of the in-process link, and the struct fixtures of the records.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "instrument/helpers/LinkTestSupport.h"
#include "platform/win/WindowSystem.h"

namespace ktrtest {

// The unit's side of a channel: keeps every request, sends the answers a test gives.
using KTRUnitEnd = testsupport::CapturingChannel;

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
