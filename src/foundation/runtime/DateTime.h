// CDateTime: a calendar date and time as the nine 16-bit fields of a broken-down local time, with
// cached texts in the system default locale or in a fixed month/day/year form.
#pragma once

#include <cstdint>
#include <ctime>
#include <iosfwd>

#include "foundation/text/Str.h"

class CDateTime {
 public:
  static constexpr int kBinarySize = 18;

  // The current time.
  CDateTime();
  explicit CDateTime(int64_t time) { SetFromTime64(time); }

  // Fields from the local time of a time (seconds since 1970); all 0 when it cannot be converted.
  void SetFromTime64(int64_t time);
  // Copies the nine fields, each truncated to 16 bits.
  void SetFromTm(const std::tm& fields);
  std::tm ToTm() const;

  void Clear();
  bool IsClear() const;

  // The time of the fields as local time (normalised like mktime); 0 when it is not positive.
  int64_t ToTime64() const;

  // Field by field.
  bool IsEqual(const CDateTime& other) const;
  bool IsNotEqual(const CDateTime& other) const { return !IsEqual(other); }
  // By instant.
  bool IsEarlierThan(const CDateTime& other) const { return ToTime64() < other.ToTime64(); }
  bool IsLaterThan(const CDateTime& other) const { return ToTime64() > other.ToTime64(); }

  // Date and time texts in the system default locale; answers "date time" (empty unless both exist).
  const CStr& FormatLocal();
  const CStr& GetDateText();
  const CStr& GetTimeText();
  // "%m/%d/%Y" and "%H:%M:%S"; a cleared value keeps its texts.
  const CStr& FormatFixed();
  const CStr& GetDateTimeText() const { return m_dateTimeText; }

  // Nine 16-bit little-endian fields in the order of the members. A failed read keeps the value.
  bool ReadBinary(std::istream& in);
  bool WriteBinary(std::ostream& out) const;

  bool IsYear1970OrEarlier() const { return year <= 70; }

  int16_t seconds = 0;
  int16_t minutes = 0;
  int16_t hours = 0;
  int16_t dayOfMonth = 0;
  int16_t month = 0;  // 0 = January
  int16_t year = 0;   // years since 1900
  int16_t dayOfWeek = 0;
  int16_t dayOfYear = 0;
  int16_t daylightSaving = 0;

 private:
  // The local fields of ToTime64; false when there is no valid time.
  bool LocalFields(std::tm& out) const;
  void FillLocalDate(const std::tm* local);
  void FillLocalTime(const std::tm* local);
  void JoinTexts();

  CStr m_dateText;
  CStr m_timeText;
  CStr m_dateTimeText;
};
