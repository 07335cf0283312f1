/*
 * Turns reply text into values and values into request text, without keeping any state. The status
 * reader is layered: ParseStatusReply walks the ports, ReadRecord reads one port, and Take and
 * ReadStatusNumber consume single characters and numbers. They share one position that only moves
 * forward, so the fields must be read in exactly the order in which they are sent.
 */
#include "degas/prep/OndrixReply.h"

#include <cstdio>

namespace NOndrix {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool ParseSerialReply(std::string_view reply, int32_t address, std::string& serial) {
  if (reply.empty() || reply[0] != static_cast<char>('0' + address)) return false;
  std::string_view rest = reply.substr(1);
  // At most nine characters, sign included, remain after the channel digit, so the sum below stays
  // under 1000000000 and cannot overflow 32 bits.
  if (rest.empty() || rest.size() > 9) return false;
  size_t at = 0;
  bool negative = false;
  if (rest[0] == '+' || rest[0] == '-') {
    negative = rest[0] == '-';
    at = 1;
  }
  if (at >= rest.size()) return false;
  uint32_t value = 0;
  for (; at < rest.size(); ++at) {
    if (!IsDigit(rest[at])) return false;
    value = value * 10 + static_cast<uint32_t>(rest[at] - '0');
  }
  // "-0" passes and becomes "0"; other negative numbers are refused.
  if (negative && value != 0) return false;
  serial = std::to_string(value);
  return true;
}

void ParseIdentityReply(std::string_view reply, std::string& first, std::string& model) {
  first.clear();
  model.clear();
  std::string_view rest = reply.empty() ? reply : reply.substr(1);
  // Each call consumes one key, "=" and value up to ":" from rest, so call order decides which
  // field is which. "0A=x:B=y" gives first "x" and model "y". Without a "=" the output stays empty
  // and so does everything after it.
  auto field = [&rest](std::string& out) {
    const size_t eq = rest.find('=');
    if (eq == std::string_view::npos) {
      rest = {};
      return;
    }
    rest.remove_prefix(eq + 1);
    const size_t colon = rest.find(':');
    out.assign(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  };
  field(first);
  field(model);
}

// On failure value is left untouched, but the position may already have moved, so callers must
// give up the whole reply. "65535" is read, while "65536", "007" and a sixth digit fail. Five
// digits reach at most 99999, which fits v.
bool ReadStatusNumber(std::string_view text, size_t& at, uint16_t& value) {
  while (at < text.size() && text[at] == ' ') ++at;
  const size_t start = at;
  uint32_t v = 0;
  while (at < text.size() && IsDigit(text[at])) {
    if (at - start == 5) return false;
    v = v * 10 + static_cast<uint32_t>(text[at] - '0');
    ++at;
  }
  if (at - start >= 2 && text[start] == '0') return false;
  if (v > 0xFFFF) return false;
  value = static_cast<uint16_t>(v);
  return true;
}

namespace {

bool Take(std::string_view text, size_t& at, char c) {
  if (at < text.size() && text[at] == c) {
    ++at;
    return true;
  }
  return false;
}

// Reads one record up to, but not including, its ":". For example " 25 350OD2S40M0" gives
// temperature 25, set point 350, valve open, step 2 soaking with 40 remaining, and no message.
// Neighbouring numbers need a blank between them, or they would be read as one.
bool ReadRecord(std::string_view text, size_t& at, SPortRecord& r) {
  uint16_t unused = 0;
  if (!ReadStatusNumber(text, at, r.temperature) || !ReadStatusNumber(text, at, r.setPoint)) return false;
  if (Take(text, at, 'O'))
    r.valve = 1;
  else if (Take(text, at, 'C'))
    r.valve = 0;
  else
    return false;
  // The same letter means different things by position: in "CC" the first is the closed valve and
  // the second the complete phase.
  if (Take(text, at, 'I')) {
    r.phase = kPhaseIdle;
  } else if (Take(text, at, 'C')) {
    r.phase = kPhaseComplete;
  } else if (Take(text, at, 'D')) {
    if (!ReadStatusNumber(text, at, r.step)) return false;
    if (Take(text, at, 'R')) {
      r.phase = kPhaseRamping;
    } else if (Take(text, at, 'S')) {
      r.phase = kPhaseSoaking;
      if (!ReadStatusNumber(text, at, r.remaining)) return false;
    } else {
      return false;
    }
  } else {
    return false;
  }
  if (!Take(text, at, 'M')) return false;
  if (Take(text, at, '0')) {
    r.message = kMessageNone;
  } else if (Take(text, at, 'S')) {
    r.message = kMessageS;
    return ReadStatusNumber(text, at, r.messageStep) && ReadStatusNumber(text, at, r.minute);
  } else if (Take(text, at, 'F')) {
    r.message = kMessageF;
    return ReadStatusNumber(text, at, r.minute);
  } else if (Take(text, at, 'T')) {
    r.message = kMessageT;
    return ReadStatusNumber(text, at, r.first) && ReadStatusNumber(text, at, r.second) &&
           ReadStatusNumber(text, at, r.minute);
  } else if (Take(text, at, 'E')) {
    r.message = kMessageE;
    return ReadStatusNumber(text, at, r.minute);
  } else if (Take(text, at, 'C')) {
    r.message = kMessageC;
    // The number ahead of the minute is read only to move past it.
    return ReadStatusNumber(text, at, unused) && ReadStatusNumber(text, at, r.minute);
  } else if (Take(text, at, 'K')) {
    r.message = kMessageK;
    return ReadStatusNumber(text, at, unused) && ReadStatusNumber(text, at, r.minute);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ParseStatusReply(std::string_view reply, StatusTable& table) {
  if (reply.empty()) return false;
  // Records are collected in a local table, so the caller's table keeps its old contents when any
  // port fails.
  StatusTable read{};
  // The leading character is skipped without being compared with a channel.
  size_t at = 1;
  for (SPortRecord& r : read)
    if (!ReadRecord(reply, at, r) || !Take(reply, at, ':')) return false;
  if (at != reply.size()) return false;
  table = read;
  return true;
}

// The modulo leaves at most three digits after the port digit: port 2 and 350 give "TMP2350".
std::string TemperatureCommand(int port, uint32_t celsius) {
  return "TMP" + std::string(1, static_cast<char>('0' + port)) + std::to_string(celsius % 1000);
}

// The step count follows the port digit as one character, so count must not exceed 9. Port 1 with
// steps 100/10/30 and 350/5/120 gives "DEG12100 10 30 350 5 120 ", including the final blank.
std::string DegasTableCommand(int port, const SDegasStep* steps, int count) {
  std::string text = "DEG";
  text += static_cast<char>('0' + port);
  text += static_cast<char>('0' + count);
  for (int i = 0; i < count; ++i) {
    // Three ints of at most 11 characters, three blanks and the terminator need 37 bytes, so no
    // group is cut short.
    char group[64];
    std::snprintf(group, sizeof group, "%d %d %d ", static_cast<int>(steps[i].temperature), steps[i].rate,
                  static_cast<int>(steps[i].time));
    text += group;
  }
  return text;
}

}  // namespace NOndrix
