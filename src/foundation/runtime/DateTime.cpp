/*
 * Converts between an instant in seconds and nine local-time fields, and builds display texts from
 * them. The formatting methods do not print the fields directly: they turn them into an instant
 * and back through LocalFields, so out-of-range fields come out normalised. The texts are cached
 * in the object and returned by reference, so a later formatting call changes what an earlier
 * reference shows. Changing the fields does not refresh the texts.
 */
#include "foundation/runtime/DateTime.h"

#include <istream>
#include <ostream>

#include "platform/os/Clock.h"

namespace {

// Keeps the low 16 bits: 70000 becomes 4464, and -1 stays -1.
int16_t Truncate(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

}  // namespace

CDateTime::CDateTime() { SetFromTime64(platform::clock::WallTime()); }

void CDateTime::SetFromTime64(int64_t time) {
  std::tm local{};
  if (platform::clock::LocalTime(time, local))
    SetFromTm(local);
  else
    Clear();
}

void CDateTime::SetFromTm(const std::tm& fields) {
  seconds = Truncate(fields.tm_sec);
  minutes = Truncate(fields.tm_min);
  hours = Truncate(fields.tm_hour);
  dayOfMonth = Truncate(fields.tm_mday);
  month = Truncate(fields.tm_mon);
  year = Truncate(fields.tm_year);
  dayOfWeek = Truncate(fields.tm_wday);
  dayOfYear = Truncate(fields.tm_yday);
  daylightSaving = Truncate(fields.tm_isdst);
}

// The value starts zeroed because std::tm may have members beyond the nine copied here.
std::tm CDateTime::ToTm() const {
  std::tm fields{};
  fields.tm_sec = seconds;
  fields.tm_min = minutes;
  fields.tm_hour = hours;
  fields.tm_mday = dayOfMonth;
  fields.tm_mon = month;
  fields.tm_year = year;
  fields.tm_wday = dayOfWeek;
  fields.tm_yday = dayOfYear;
  fields.tm_isdst = daylightSaving;
  return fields;
}

void CDateTime::Clear() {
  seconds = minutes = hours = dayOfMonth = month = year = dayOfWeek = dayOfYear = daylightSaving = 0;
}

// A converted time cannot look cleared, because its day of the month is at least 1.
bool CDateTime::IsClear() const {
  return seconds == 0 && minutes == 0 && hours == 0 && dayOfMonth == 0 && month == 0 && year == 0 && dayOfWeek == 0 &&
         dayOfYear == 0 && daylightSaving == 0;
}

// Failure (-1), times before 1970 and the epoch itself all become 0, so the order comparisons
// treat them as the same instant.
int64_t CDateTime::ToTime64() const {
  int64_t time = platform::clock::MakeLocalTime(ToTm());
  return time > 0 ? time : 0;
}

// Compares fields, not instants: 32 January and 1 February name the same day but are unequal here.
// The cached texts play no part.
bool CDateTime::IsEqual(const CDateTime& other) const {
  return seconds == other.seconds && minutes == other.minutes && hours == other.hours &&
         dayOfMonth == other.dayOfMonth && month == other.month && year == other.year && dayOfWeek == other.dayOfWeek &&
         dayOfYear == other.dayOfYear && daylightSaving == other.daylightSaving;
}

// The round trip normalises the fields: month 0 with day 32 comes back as month 1, day 1.
bool CDateTime::LocalFields(std::tm& out) const {
  int64_t time = ToTime64();
  return time > 0 && platform::clock::LocalTime(time, out);
}

void CDateTime::FillLocalDate(const std::tm* local) {
  std::u16string text;
  // Clearing also drops whatever a failed formatter may have left in the text.
  if (local == nullptr || !platform::clock::FormatLocaleDate(*local, text)) text.clear();
  m_dateText = CStr(std::move(text));
}

void CDateTime::FillLocalTime(const std::tm* local) {
  std::u16string text;
  if (local == nullptr || !platform::clock::FormatLocaleTime(*local, text)) text.clear();
  m_timeText = CStr(std::move(text));
}

void CDateTime::JoinTexts() {
  m_dateTimeText = m_dateText;
  m_dateTimeText.AppendChar(u' ');
  m_dateTimeText.Append(m_timeText);
}

const CStr& CDateTime::FormatLocal() {
  std::tm local{};
  const std::tm* fields = LocalFields(local) ? &local : nullptr;
  FillLocalDate(fields);
  FillLocalTime(fields);
  // Emptied first, so that a failure answers an empty text instead of the previous one.
  m_dateTimeText.Empty();
  if (!m_dateText.IsEmpty() && !m_timeText.IsEmpty()) JoinTexts();
  return m_dateTimeText;
}

// Refreshes the date text alone; the joined text stays as the last formatting call left it.
const CStr& CDateTime::GetDateText() {
  std::tm local{};
  FillLocalDate(LocalFields(local) ? &local : nullptr);
  return m_dateText;
}

const CStr& CDateTime::GetTimeText() {
  std::tm local{};
  FillLocalTime(LocalFields(local) ? &local : nullptr);
  return m_timeText;
}

const CStr& CDateTime::FormatFixed() {
  if (IsClear()) return m_dateTimeText;
  std::tm local{};
  if (LocalFields(local)) {
    // 5 March 2024, 14:07:09 gives "03/05/2024" and "14:07:09", whatever the locale's own date
    // order.
    m_dateText = CStr(platform::clock::FormatFields(local, "%m/%d/%Y"));
    m_timeText = CStr(platform::clock::FormatFields(local, "%H:%M:%S"));
  } else {
    m_dateText.Empty();
    m_timeText.Empty();
  }
  if (!m_dateText.IsEmpty() && !m_timeText.IsEmpty()) JoinTexts();
  return m_dateTimeText;
}

bool CDateTime::ReadBinary(std::istream& in) {
  // Read into a buffer first, so that a short read leaves the fields untouched.
  unsigned char bytes[kBinarySize];
  if (!in.read(reinterpret_cast<char*>(bytes), kBinarySize)) return false;
  // This order is the stored format and must match the array in WriteBinary; the year, for
  // instance, takes bytes 10 and 11.
  int16_t* fields[] = {&seconds, &minutes, &hours, &dayOfMonth, &month, &year, &dayOfWeek, &dayOfYear, &daylightSaving};
  for (int i = 0; i < 9; ++i)
    *fields[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
  return true;
}

bool CDateTime::WriteBinary(std::ostream& out) const {
  const int16_t fields[] = {seconds, minutes, hours, dayOfMonth, month, year, dayOfWeek, dayOfYear, daylightSaving};
  unsigned char bytes[kBinarySize];
  for (int i = 0; i < 9; ++i) {
    // Made unsigned before the split, so a negative field keeps its bit pattern: -1 is written as
    // FF FF and read back as -1.
    auto v = static_cast<uint16_t>(fields[i]);
    bytes[2 * i] = static_cast<unsigned char>(v & 0xFF);
    bytes[2 * i + 1] = static_cast<unsigned char>(v >> 8);
  }
  return static_cast<bool>(out.write(reinterpret_cast<const char*>(bytes), kBinarySize));
}
