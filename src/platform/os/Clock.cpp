/*
 * Supplies the current tick count and wall time through a replaceable clock, and turns local time
 * fields into text. CurrentClock answers the installed clock or, without one, the static system
 * clock. Locale formatting runs through FormatWith, which locks one shared cache, lets
 * PrepareFormats rebuild the ICU formatters when the locale name has changed, and formats the
 * fields as if they were GMT so that they are not shifted. SetFormatLocale just stores a name
 * under the same lock; the next formatting call picks it up.
 */
#include "platform/os/Clock.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/text/Text.h"

namespace platform::clock {

namespace {

class SystemClock : public Clock {
 public:
  uint32_t TickCount() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The sum is made in 64 bits so that the cast below wraps cleanly: 4294967296 ms becomes tick
    // 0.
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
  }
  int64_t WallTime() override { return static_cast<int64_t>(std::time(nullptr)); }
};

SystemClock g_systemClock;
// Not owned: whoever installs a clock must keep it alive until it is replaced.
std::atomic<Clock*> g_installed{nullptr};

// ---- locale formats

struct FormatCache {
  // Held for the whole of a formatting call, since the formatters are shared and may be rebuilt by
  // it.
  std::mutex mutex;
  // The name as passed to SetFormatLocale; while empty, the environment decides.
  std::string override;
  std::string name;  // locale of the formatters below
  // Also remembers a failure, so an unknown locale is not looked up again on each call.
  bool valid = false;
  std::unique_ptr<icu::DateFormat> date;
  std::unique_ptr<icu::DateFormat> time;
};

FormatCache& Cache() {
  static FormatCache cache;
  return cache;
}

std::string EnvironmentLocale() {
  // The first variable with a non-empty value wins, in the C library's order of precedence.
  for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && *value != 0) return value;
  }
  return "C";
}

// ICU locale id of a C runtime locale name such as "de_DE.UTF-8@euro"; "C" and "POSIX" are en_US_POSIX.
std::string IcuLocaleName(std::string name) {
  // "de_DE.UTF-8@euro" is cut at the dot to "de_DE"; a name that is nothing but a suffix becomes
  // empty and is treated like "C".
  auto cut = name.find_first_of(".@");
  if (cut != std::string::npos) name.erase(cut);
  if (name.empty() || name == "C" || name == "POSIX") return "en_US_POSIX";
  return name;
}

// True when ICU has data for the locale or its language.
bool IsKnownLocale(const icu::Locale& locale) {
  if (locale.isBogus()) return false;
  int32_t count = 0;
  const icu::Locale* available = icu::Locale::getAvailableLocales(count);
  // A match on the bare language is enough, so an unlisted region of a listed language is
  // accepted.
  for (int32_t i = 0; i < count; ++i)
    if (std::strcmp(available[i].getName(), locale.getName()) == 0 ||
        std::strcmp(available[i].getName(), locale.getLanguage()) == 0)
      return true;
  return false;
}

// The short date pattern with a two-digit year widened to the full year ("M/d/yy" -> "M/d/y").
void WidenYear(icu::DateFormat& format) {
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(&format);
  if (simple == nullptr) return;
  icu::UnicodeString pattern;
  simple->toPattern(pattern);
  icu::UnicodeString widened;
  bool quoted = false;
  for (int32_t i = 0; i < pattern.length();) {
    char16_t c = pattern.charAt(i);
    // Quoted text in a pattern is literal, so a y inside it is left alone. A doubled quote toggles
    // twice and leaves the state unchanged.
    if (c == u'\'') quoted = !quoted;
    if (!quoted && c == u'y') {
      int32_t run = 0;
      while (i + run < pattern.length() && pattern.charAt(i + run) == u'y') ++run;
      // Just a run of exactly two is replaced: "dd.MM.yy" becomes "dd.MM.y", while "y" and "yyyy"
      // stay as they are.
      widened.append(run == 2 ? icu::UnicodeString(u"y") : icu::UnicodeString(run, u'y', run));
      i += run;
      continue;
    }
    widened.append(c);
    ++i;
  }
  simple->applyPattern(widened);
}

// Makes the formatters of the current locale; false when the locale is unknown.
bool PrepareFormats(FormatCache& cache) {
  std::string name = IcuLocaleName(cache.override.empty() ? EnvironmentLocale() : cache.override);
  // The cached name starts empty and IcuLocaleName does not return an empty name, so the first
  // call always gets past this test.
  if (name == cache.name) return cache.valid;
  cache.name = name;
  cache.valid = false;
  cache.date.reset();
  cache.time.reset();
  icu::Locale locale = icu::Locale::createCanonical(name.c_str());
  if (!IsKnownLocale(locale)) return false;
  cache.date.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  cache.time.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
  if (cache.date == nullptr || cache.time == nullptr) {
    cache.date.reset();
    cache.time.reset();
    return false;
  }
  WidenYear(*cache.date);
  // The fields are already local: format them as they stand.
  cache.date->setTimeZone(*icu::TimeZone::getGMT());
  cache.time->setTimeZone(*icu::TimeZone::getGMT());
  cache.valid = true;
  return true;
}

bool FormatWith(bool dateText, const std::tm& fields, std::u16string& out) {
  out.clear();
  FormatCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (!PrepareFormats(cache)) return false;
  icu::DateFormat& format = dateText ? *cache.date : *cache.time;
  UErrorCode status = U_ZERO_ERROR;
  // The calendar uses the same zone as the formatters, so the conversion to UDate and back returns
  // the same fields.
  icu::GregorianCalendar calendar(*icu::TimeZone::getGMT(), icu::Locale::getRoot(), status);
  if (U_FAILURE(status)) return false;
  // A new calendar holds the present moment; clearing it keeps the current milliseconds out of the
  // result.
  calendar.clear();
  // tm_year counts from 1900, while months start at 0 on both sides: 5 March 2024 is passed in as
  // 124, 2, 5 and set as 2024, 2, 5.
  calendar.set(fields.tm_year + 1900, fields.tm_mon, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
  UDate when = calendar.getTime(status);
  if (U_FAILURE(status)) return false;
  icu::UnicodeString text;
  format.format(when, text);
  // Recent locale data puts a narrow no-break space before the day period; keep the plain blank.
  text.findAndReplace(icu::UnicodeString(u"\u202F"), icu::UnicodeString(u" "));
  out.assign(reinterpret_cast<const char16_t*>(text.getBuffer()), static_cast<size_t>(text.length()));
  return !out.empty();
}

}  // namespace

Clock& CurrentClock() {
  Clock* clock = g_installed.load();
  return clock != nullptr ? *clock : g_systemClock;
}

Clock* InstallClock(Clock* clock) { return g_installed.exchange(clock); }

// Remembers the clock it displaces, so nested fakes must be destroyed in reverse order for the
// right one to come back.
FakeClock::FakeClock(uint32_t tick, int64_t wallTime)
    : tick_(tick), wallTime_(wallTime), previous_(InstallClock(this)) {}

FakeClock::~FakeClock() { InstallClock(previous_); }

bool LocalTime(int64_t time, std::tm& out) {
  std::time_t t = static_cast<std::time_t>(time);
  // Catches times that a narrower time_t would truncate.
  if (static_cast<int64_t>(t) != time) return false;
  return localtime_r(&t, &out) != nullptr;
}

int64_t MakeLocalTime(const std::tm& fields) {
  // mktime rewrites its argument while normalising, so it gets a copy. The tm_isdst value of the
  // caller is passed on and affects the result.
  std::tm copy = fields;
  return static_cast<int64_t>(std::mktime(&copy));
}

std::u16string FormatFields(const std::tm& fields, const char* format) {
  std::wstring wideFormat(format, format + std::strlen(format));
  wchar_t buffer[128];
  // wcsftime answers 0 when the text and its terminator do not fit, which makes the view below
  // empty.
  size_t n = std::wcsftime(buffer, 128, wideFormat.c_str(), &fields);
  return text::WideToUtf16(std::wstring_view(buffer, n));
}

bool FormatLocaleDate(const std::tm& fields, std::u16string& out) { return FormatWith(true, fields, out); }

bool FormatLocaleTime(const std::tm& fields, std::u16string& out) { return FormatWith(false, fields, out); }

void SetFormatLocale(const std::string& name) {
  FormatCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.override = name;
}

}  // namespace platform::clock
