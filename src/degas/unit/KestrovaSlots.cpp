/*
 * Reads and writes the unit sections of settings files and decides whether a new serial number can
 * be added. A section with a serial number is a configured unit; the stored "Kestrovas" count
 * follows from the sections and is brought into line by CompactKTRSlots. AddKTRUnit first checks
 * the serial number against the other applications' units and its own, then needs an address and a
 * free section. The state lives in the files, so each call sees what the one before has written.
 */
#include "degas/unit/KestrovaSlots.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/text/Format.h"
#include "instrument/model/UnitAddresses.h"
#include "platform/os/files/Profile.h"

namespace {
constexpr int kSerialLength = 64;
constexpr uint32_t kTextUsedElsewhere = 8414;
constexpr uint32_t kTextNoAddress = 8415;
constexpr uint32_t kTextNoSlot = 8416;
constexpr uint32_t kTextUsedHere = 8423;

const CStr& PrivateSection() {
  static const CStr section(u"private");
  return section;
}

// A demonstration unit: the serial number begins with DEM in any letter case.
bool IsDemoSerial(const CStr& serial) {
  return serial.GetLength() >= 3 && serial.Left(3).CompareNoCaseText(u"DEM") == 0;
}

}  // namespace

CStr KTRSectionName(int unitNumber) { return FormatStr(CStr(u"Kestrova %1%"), unitNumber); }

CStr KTRSerialOf(const CFileSpec& settings, int unitNumber) {
  CStr serial;
  settings.GetProfileString(KTRSectionName(unitNumber), CStr(u"Serial"), serial, kSerialLength, CStr());
  return serial;
}

std::vector<int> ListConfiguredSlots(const CFileSpec& settings) {
  std::vector<int> slots;
  for (int slot = 0; slot < kKTRSlots; ++slot)
    if (!KTRSerialOf(settings, slot + 1).IsEmpty()) slots.push_back(slot);
  return slots;
}

int ReadKTRCount(const CFileSpec& settings) {
  int32_t count = 0;
  settings.GetProfileInt(PrivateSection(), CStr(u"Kestrovas"), count, 0);
  return count;
}

int CompactKTRSlots(const CFileSpec& settings, bool move) {
  const std::vector<int> slots = ListConfiguredSlots(settings);
  // The slots are in ascending order, so a section moves only downwards into an empty one. For
  // slots 0, 2 and 3 the second step swaps sections 2 and 3 and the third swaps sections 3 and 4,
  // which leaves units 1 to 3 in their old order.
  if (move)
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i] != static_cast<int>(i))
        settings.SwapSections(KTRSectionName(static_cast<int>(i) + 1), KTRSectionName(slots[i] + 1));
  const int count = static_cast<int>(slots.size());
  // Written only when it differs, so a count that already fits leaves the file untouched.
  if (ReadKTRCount(settings) != count) settings.WriteProfileInt(PrivateSection(), CStr(u"Kestrovas"), count);
  return count;
}

// Reads the digits after leading blanks and stops at the first other character: "0123A" gives 123,
// "DEM5" gives 0. The value is capped at INT32_MAX after each digit, so a long number cannot
// overflow.
int32_t LeadingDecimal(const CStr& text) {
  const std::u16string& s = text.Text();
  size_t at = 0;
  while (at < s.size() && (s[at] == u' ' || s[at] == u'\t')) ++at;
  int64_t value = 0;
  for (; at < s.size() && s[at] >= u'0' && s[at] <= u'9'; ++at)
    value = std::min<int64_t>(value * 10 + (s[at] - u'0'), INT32_MAX);
  return static_cast<int32_t>(value);
}

std::vector<SOtherSerial> CollectOtherSerials(const std::vector<CFileSpec>& files, const CFileSpec& own) {
  std::vector<SOtherSerial> found;
  const std::filesystem::path ownPath(own.GetFullPath().ToUtf8());
  for (const CFileSpec& file : files) {
    std::error_code error;
    // Compares the files themselves, not their path texts, so another spelling of the own path is
    // skipped too. If the comparison fails, the file is treated as another application's.
    if (std::filesystem::equivalent(std::filesystem::path(file.GetFullPath().ToUtf8()), ownPath, error)) continue;
    const std::filesystem::path path(file.GetFullPath().ToUtf8());
    for (int unit = 1; unit <= kKTRMaxUnits; ++unit) {
      const int32_t number = LeadingDecimal(KTRSerialOf(file, unit));
      // Serial numbers without a leading number are left out. For a repeated number the first file
      // in the list supplies the name and folder shown to the user.
      if (number <= 0 ||
          std::any_of(found.begin(), found.end(), [number](const SOtherSerial& s) { return s.number == number; }))
        continue;
      found.push_back({number, CStr::FromUtf8(path.stem().string()), CStr::FromUtf8(path.parent_path().string())});
    }
  }
  return found;
}

SKTRAddResult AddKTRUnit(const CStr& serialText, const CFileSpec& settings, const std::vector<SOtherSerial>& others,
                         const std::vector<CFileSpec>& installed) {
  SKTRAddResult result;
  CStr serial = serialText;
  serial.Trim();
  const int32_t number = LeadingDecimal(serial);
  // The comparison with the other applications' units is numeric ("0123" is 123).
  for (const SOtherSerial& other : others)
    if (number > 0 && other.number == number) {
      result.message = kTextUsedElsewhere;
      result.text = FormatId(kTextUsedElsewhere, other.name, other.folder, number, other.name);
      result.keepOpen = true;
      return result;
    }
  // Within the own settings the text is compared, not the number: "0123" and "123" count as
  // different here.
  for (int unit = 1; unit <= kKTRMaxUnits; ++unit)
    if (!serial.IsEmpty() && KTRSerialOf(settings, unit) == serial) {
      result.message = kTextUsedHere;
      result.text = FormatId(kTextUsedHere, serial);
      result.keepOpen = true;
      return result;
    }
  CStr pcip;
  settings.GetProfileString(PrivateSection(), CStr(u"PCIP"), pcip, kSerialLength, CStr());
  std::vector<CFileSpec> files{settings};
  files.insert(files.end(), installed.begin(), installed.end());
  const CStr address = FindFreeInstrumentAddress(files, pcip);
  // A demonstration unit needs no address; the same rule as the unit's configuration.
  if (address.IsEmpty() && !IsDemoSerial(serial)) {
    result.message = kTextNoAddress;
    result.text = FormatId(kTextNoAddress, pcip);
    return result;
  }
  // The lowest free section is taken, so a gap left by a removal is filled first: with units 1 and
  // 3 present the new one becomes unit 2. A serial number of blanks alone counts as free.
  for (int unit = 1; unit <= kKTRMaxUnits; ++unit) {
    CStr taken = KTRSerialOf(settings, unit);
    if (!taken.Trim().IsEmpty()) continue;
    settings.WriteProfileString(KTRSectionName(unit), CStr(u"Serial"), serial);
    settings.WriteProfileString(KTRSectionName(unit), CStr(u"TCPAddr"), address);
    // Renews the count without moving sections; a move could make the unit number returned below
    // point at another section.
    CompactKTRSlots(settings, false);
    result.unitNumber = unit;
    return result;
  }
  result.message = kTextNoSlot;
  result.text = FormatId(kTextNoSlot, serial);
  return result;
}

void WriteProgramRegistryValue(const CFileSpec& settings) {
  const std::string hive = RegistryHiveFile("HKEY_LOCAL_MACHINE");
  // Without a hive file nothing is written, and a folder that cannot be created is not reported;
  // the added unit does not depend on this value.
  if (hive.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(hive).parent_path(), error);
  platform::profile::WriteString(hive, u"SOFTWARE\\Classes\\Harvelle\\Q41\\path", u"@", settings.GetFullPath().Text());
}
