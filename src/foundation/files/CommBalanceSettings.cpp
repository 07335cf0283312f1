/*
 * Loads and stores a balance's serial settings and matches the stored port to the devices present.
 * Load fills the port list and sets m_selected as an index into it; CanOk takes such an index back
 * and writes the text found there. A stored port that is absent stays in the list, so OK can write
 * it unchanged.
 */
#include "foundation/files/CommBalanceSettings.h"

#include <algorithm>

#include "platform/os/SerialPorts.h"

namespace {

constexpr int kPrivateSection = 1;
const char16_t* const kBalancesKey = u"Balances";
const char16_t* const kParamKey = u"BalanceParam";
const char16_t* const kPortKey = u"BalancePort";

// A stored Windows port name: "COM" and a number.
bool IsComName(const std::string& text) {
  return text.size() > 3 && text.compare(0, 3, "COM") == 0 &&
         std::all_of(text.begin() + 3, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void CCommBalanceSettings::Load(const CFileSpec& ini, const std::string& devFolder) {
  int32_t choice = 0;
  ini.GetProfileIntBySection(kPrivateSection, kBalancesKey, choice, 0);
  m_choice = std::clamp<int32_t>(choice, 0, 1);
  ini.GetProfileStringBySection(kPrivateSection, kParamKey, m_param, kTextBufferSize, CStr(u"9600,n,7,2"));
  CStr stored;
  ini.GetProfileStringBySection(kPrivateSection, kPortKey, stored, kTextBufferSize, CStr(u"COM1"));

  m_ports.clear();
  m_selected = -1;
  std::vector<std::string> devices = platform::serial::ListSerialDevices(devFolder);
  for (size_t i = 0; i < devices.size(); ++i)
    m_ports.push_back(SBalancePortItem{CStr::FromUtf8(devices[i]), static_cast<int>(i + 1)});

  std::string storedText = stored.ToUtf8();
  auto exact = std::find(devices.begin(), devices.end(), storedText);
  // Only a text such as "COM3" that names no device itself is translated. After a match the
  // selected item carries the device's name, so a later OK stores that name in place of "COM3".
  if (exact == devices.end() && IsComName(storedText))
    exact = std::find(devices.begin(), devices.end(), platform::serial::DeviceForPortName(storedText, devFolder));
  if (exact != devices.end()) {
    // The items were added in the order of the devices, so the index holds for both lists.
    m_selected = static_cast<int>(exact - devices.begin());
    return;
  }
  m_ports.push_back(SBalancePortItem{stored, 0});
  m_selected = static_cast<int>(m_ports.size() - 1);
}

bool CCommBalanceSettings::CanOk(const CFileSpec& ini, bool baseAnswer, int selectedPort) const {
  if (!baseAnswer) return false;
  if (selectedPort < 0 || static_cast<size_t>(selectedPort) >= m_ports.size()) return false;
  ini.WriteProfileIntBySection(kPrivateSection, kBalancesKey, m_choice);
  ini.WriteProfileStringBySection(kPrivateSection, kParamKey, m_param);
  ini.WriteProfileStringBySection(kPrivateSection, kPortKey, m_ports[static_cast<size_t>(selectedPort)].text);
  return true;
}
