#include "security/log/OldTextLog.h"

#include <algorithm>
#include <ctime>

#include "platform/os/Clock.h"

namespace {

using View = std::u16string_view;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The fields of a dated line: date, time, optional marker and the message after them.
struct SStampMatch {
  View fields[6];  // month, day, year, hour, minute, second
  View marker;
  View message;
};

// A run of one or more digits at pos; answers its end, or npos.
size_t DigitsEnd(View line, size_t pos) {
  size_t end = pos;
  while (end < line.size() && IsDigit(line[end])) ++end;
  return end == pos ? View::npos : end;
}

// Matches "d+/d+/d+ d+:d+:d+( [AaPp][Mm])? .*" at pos ("." stops at a carriage return).
bool MatchAt(View line, size_t pos, SStampMatch& match) {
  static constexpr char16_t kSeparators[6] = {u'/', u'/', u' ', u':', u':', u' '};
  for (int i = 0; i < 6; ++i) {
    size_t end = DigitsEnd(line, pos);
    if (end == View::npos) return false;
    match.fields[i] = line.substr(pos, end - pos);
    pos = end;
    if (i == 5) break;
    if (pos >= line.size() || line[pos] != kSeparators[i]) return false;
    ++pos;
  }
  match.marker = {};
  if (pos + 3 < line.size() && line[pos] == u' ') {
    char16_t first = static_cast<char16_t>(line[pos + 1] | 0x20);
    char16_t second = static_cast<char16_t>(line[pos + 2] | 0x20);
    if ((first == u'a' || first == u'p') && second == u'm' && line[pos + 3] == u' ') {
      match.marker = line.substr(pos + 1, 2);
      pos += 3;
    }
  }
  if (pos >= line.size() || line[pos] != u' ') return false;
  ++pos;
  size_t end = line.find(u'\r', pos);
  match.message = line.substr(pos, end == View::npos ? View::npos : end - pos);
  return true;
}

// The leftmost match in the line. A start inside a run of digits matches exactly when the run's first
// digit does, so each run is tried once.
bool FindStamp(View line, SStampMatch& match) {
  for (size_t pos = 0; pos < line.size();) {
    if (!IsDigit(line[pos])) {
      ++pos;
      continue;
    }
    if (MatchAt(line, pos, match)) return true;
    pos = DigitsEnd(line, pos);
  }
  return false;
}

// A field of at most width digits (leading zeros count) in [low, high].
bool FieldValue(View text, size_t width, int low, int high, int& value) {
  if (text.empty() || text.size() > width) return false;
  value = 0;
  for (char16_t c : text) value = value * 10 + (c - u'0');
  return value >= low && value <= high;
}

}  // namespace

namespace NOldTextLog {

bool ReadStamp(View month, View day, View year, View hour, View minute, View second, View marker, int64_t& time) {
  // Digits beyond a field's width would stop the "%m/%d/%Y %H:%M:%S" reading.
  int fields[6] = {};
  if (!FieldValue(month, 2, 1, 12, fields[0]) || !FieldValue(day, 2, 1, 31, fields[1]) ||
      !FieldValue(year, 4, 0, 9999, fields[2]) || !FieldValue(minute, 2, 0, 59, fields[4]) ||
      !FieldValue(second, 2, 0, 60, fields[5]))
    return false;
  if (year.size() == 2) fields[2] += 2000;
  // The hour is moved to the afternoon before it is read, so "003 PM" reads as 15.
  View hourDigits = hour.substr(std::min(hour.find_first_not_of(u'0'), hour.size()));
  int hourValue = 12;
  if (hourDigits.size() <= 2) FieldValue(hourDigits.empty() ? View(u"0") : hourDigits, 2, 0, 99, hourValue);
  bool afternoon = !marker.empty() && (marker[0] == u'P' || marker[0] == u'p');
  if (afternoon && hourValue < 12) {
    fields[3] = hourValue + 12;
  } else if (!FieldValue(hour, 2, 0, 23, fields[3])) {
    return false;
  }
  std::tm local{};
  local.tm_year = fields[2] - 1900;
  local.tm_mon = fields[0] - 1;
  local.tm_mday = fields[1];
  local.tm_hour = fields[3];
  local.tm_min = fields[4];
  local.tm_sec = fields[5];
  local.tm_isdst = -1;  // the zone's rule for that date decides
  int64_t t = platform::clock::MakeLocalTime(local);
  time = t > 0 ? t : 0;
  return true;
}

std::vector<SOldLogEntry> Parse(std::string_view bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  std::vector<SOldLogEntry> entries;
  SOldLogEntry pending;
  View all(text);
  for (size_t start = 0; start < all.size();) {
    size_t end = all.find(u'\n', start);
    View line = all.substr(start, end == View::npos ? View::npos : end - start);
    start = end == View::npos ? all.size() : end + 1;
    SStampMatch match;
    if (!FindStamp(line, match)) {
      pending.text += CStr(line);
      pending.text += u'\n';
      continue;
    }
    if (!pending.text.IsEmpty()) {
      entries.push_back(pending);
      pending.text = CStr();
    }
    int64_t time = 0;
    if (!ReadStamp(match.fields[0], match.fields[1], match.fields[2], match.fields[3], match.fields[4], match.fields[5],
                   match.marker, time))
      continue;
    pending.time = time;
    pending.text = CStr(match.message) + CStr(u"\r\n");
  }
  if (!pending.text.IsEmpty()) entries.push_back(pending);
  return entries;
}

}  // namespace NOldTextLog
