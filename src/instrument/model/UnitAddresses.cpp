/*
 * Picks an unused IPv4 address for an instrument from what the settings files of installed
 * programs already claim. ListInstalledSettingsFiles turns registry entries, kept as profile
 * files, into the .ini files that exist. FindFreeInstrumentAddress takes such a list, gathers the
 * address texts in it and searches the base's network for a gap. ParseIPv4 and FormatIPv4 convert
 * between text and a number, so that differently written texts of one address compare equal. No
 * state is kept between calls.
 */
#include "instrument/model/UnitAddresses.h"

#include <algorithm>
#include <set>

#include "foundation/text/Format.h"
#include "platform/os/files/Profile.h"
#include "platform/os/process/Environment.h"

namespace {

constexpr int kPrivateSection = 1;
constexpr int kPrivateLength = 512;
constexpr int kMaxUnitsOfKind = 6;

// Folds only A to Z and keeps the length, which lets Subkeys cut a section name at the length of
// the folded prefix.
std::u16string Lower(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

// The names of the direct subkeys of key in a hive file, in file order, each once.
std::vector<std::u16string> Subkeys(const std::string& file, const std::u16string& key) {
  std::vector<std::u16string> names;
  // The trailing backslash keeps a key that merely begins with the same letters from matching.
  const std::u16string prefix = Lower(key + u"\\");
  for (const std::u16string& section : platform::profile::GetSectionNames(file)) {
    if (section.size() <= prefix.size() || Lower(section.substr(0, prefix.size())) != prefix) continue;
    std::u16string name = section.substr(prefix.size());
    // Deeper sections count for their direct subkey: under "Harvelle", the section
    // "Harvelle\Abc\path" gives "Abc", even when "Harvelle\Abc" has no section of its own.
    name = name.substr(0, name.find(u'\\'));
    if (!name.empty() &&
        std::none_of(names.begin(), names.end(), [&](const std::u16string& n) { return Lower(n) == Lower(name); }))
      names.push_back(name);
  }
  return names;
}

std::u16string Value(const std::string& file, const std::u16string& key, const std::u16string& name) {
  return platform::profile::GetString(file, key, name, u"", 1024);
}

void AddIfExists(std::vector<CFileSpec>& list, const std::u16string& path) {
  if (path.empty()) return;
  CFileSpec file{CStr(path)};
  // The registry names a program; its settings file has the same path and name with the extension
  // .ini.
  file.SetExtension(CStr(u".ini"));
  if (file.FileExists()) list.push_back(file);
}

}  // namespace

bool ParseIPv4(const CStr& text, uint32_t& result) {
  const std::u16string& s = text.Text();
  uint32_t address = 0;
  size_t pos = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (pos >= s.size() || s[pos] != u'.') return false;
      ++pos;
    }
    bool negative = false;
    // A minus sign passes only before zero: "-0" is read as 0, "-1" is refused below.
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) negative = s[pos++] == u'-';
    const size_t digits = pos;
    uint32_t value = 0;
    while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
      value = value * 10 + static_cast<uint32_t>(s[pos++] - u'0');
      // Checked at each digit, so a long run of digits stops here before value can overflow.
      if (value > 255) return false;
    }
    if (pos == digits || (negative && value != 0)) return false;
    address = (address << 8) | value;
  }
  if (pos != s.size()) return false;
  result = address;
  return true;
}

CStr FormatIPv4(uint32_t address) {
  return FormatStr(CStr(u"%1%.%2%.%3%.%4%"), address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                   address & 0xFF);
}

CStr FindFreeInstrumentAddress(const std::vector<CFileSpec>& settingsFiles, const CStr& base) {
  std::vector<CStr> texts;
  for (const CFileSpec& file : settingsFiles) {
    CStr pcip;
    file.GetProfileStringBySection(kPrivateSection, CStr(u"PCIP"), pcip, kPrivateLength, CStr());
    if (!pcip.IsEmpty()) texts.push_back(pcip);
    static const struct {
      const char16_t* countKey;
      const char16_t* sectionFormat;
    } kinds[] = {{u"Units", u"Unit %1%"}, {u"Kestrovas", u"Kestrova %1%"}};
    for (const auto& kind : kinds) {
      int32_t count = 0;
      file.GetProfileIntBySection(kPrivateSection, CStr(kind.countKey), count, 0);
      // A count of 9 reads sections 1 to 6, a negative one reads none.
      count = std::clamp(count, 0, kMaxUnitsOfKind);
      for (int unit = 1; unit <= count; ++unit) {
        CStr address;
        file.GetProfileString(FormatStr(CStr(kind.sectionFormat), unit), CStr(u"TCPAddr"), address, 81, CStr());
        if (!address.IsEmpty()) texts.push_back(address);
      }
    }
  }
  // Texts that do not parse take no address, and a file listed twice changes nothing in a set.
  std::set<uint32_t> taken;
  for (const CStr& text : texts) {
    uint32_t address = 0;
    if (ParseIPv4(text, address)) taken.insert(address);
  }
  uint32_t network = 0;
  if (!ParseIPv4(base, network)) return CStr();
  for (uint32_t last = 2; last <= 253; ++last) {
    const uint32_t candidate = (network & 0xFFFFFF00u) | last;
    if (!taken.count(candidate)) return FormatIPv4(candidate);
  }
  return CStr();
}

std::string RegistryHiveFile(const std::string& hive) {
  std::string base = platform::environment::Get("XDG_CONFIG_HOME");
  if (base.empty()) {
    const std::string home = platform::environment::Get("HOME");
    // With neither variable set there is no folder to look in; the empty name makes
    // ListInstalledSettingsFiles skip the hive.
    if (home.empty()) return std::string();
    base = home + "/.config";
  }
  return base + "/Harvelle/" + hive + ".ini";
}

std::vector<CFileSpec> ListInstalledSettingsFiles() {
  std::vector<CFileSpec> list;
  const std::string classes = RegistryHiveFile("HKEY_CLASSES_ROOT");
  if (!classes.empty())
    for (const std::u16string& name : Subkeys(classes, u"Harvelle"))
      AddIfExists(list, Value(classes, u"Harvelle\\" + name + u"\\path", u"@"));
  const std::string machine = RegistryHiveFile("HKEY_LOCAL_MACHINE");
  if (!machine.empty())
    for (const std::u16string& name : Subkeys(machine, u"SOFTWARE\\Harvelle")) {
      const std::u16string key = u"SOFTWARE\\Harvelle\\" + name;
      const std::u16string app = Value(machine, key, u"App");
      const std::u16string path = Value(machine, key, u"Path");
      if (!app.empty() && !path.empty()) AddIfExists(list, path + u"/" + app);
    }
  return list;
}
