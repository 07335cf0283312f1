// The replies of a preparation unit: the serial number ("GSN"), the identity ("QRY") and the status of
// the six ports ("STT"). Pure readers of outside bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace NOndrix {

inline constexpr int kPorts = 6;

// Phases and messages of a port record.
enum EPhase : int32_t { kPhaseIdle = 0, kPhaseRamping = 1, kPhaseSoaking = 2, kPhaseComplete = 3 };
enum EMessage : int32_t {
  kMessageNone = 0,
  kMessageS = 1,
  kMessageF = 2,
  kMessageT = 3,
  kMessageE = 4,
  kMessageK = 5,
  kMessageC = 6,
};

struct SPortRecord {
  uint16_t temperature = 0;
  uint16_t setPoint = 0;
  uint16_t valve = 0;  // 1 open
  int32_t phase = kPhaseIdle;
  uint16_t step = 0;
  uint16_t remaining = 0;
  int32_t message = kMessageNone;
  uint16_t messageStep = 0;
  uint16_t minute = 0;
  uint16_t first = 0;   // message T: first temperature
  uint16_t second = 0;  // message T: second temperature
};
using StatusTable = std::array<SPortRecord, kPorts>;

// The serial number of a "GSN" reply on the channel; false (the caller shows "---") when the first
// character is not the channel's digit or the rest is not a decimal number of 0 to 999999999.
bool ParseSerialReply(std::string_view reply, int32_t address, std::string& serial);
// The first field and the model field of a "QRY" reply (key "=" value ":" twice after the digit).
void ParseIdentityReply(std::string_view reply, std::string& first, std::string& model);
// The six port records of an "STT" reply; false when any fails, a ":" is missing or text follows.
bool ParseStatusReply(std::string_view reply, StatusTable& table);

// A status number at the position: blanks, then at most five digits without a leading zero (none read
// as 0); false above 65535. Advances the position.
bool ReadStatusNumber(std::string_view text, size_t& at, uint16_t& value);

// The request texts.
std::string TemperatureCommand(int port, uint32_t celsius);
struct SDegasStep {
  uint32_t temperature = 0;
  int32_t rate = 0;
  uint32_t time = 0;
};
std::string DegasTableCommand(int port, const SDegasStep* steps, int count);

}  // namespace NOndrix
