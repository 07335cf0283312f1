/*
 * Reads and writes one unit's settings in its own section of the settings file, giving the
 * caller's default when no value is found.
 */
#include "instrument/link/InstConfigBase.h"

#include "app/settings/Defaults.h"
#include "foundation/text/Format.h"

namespace {

CFileSpec SettingsFile() {
  const CDefaults* defaults = CDefaults::Get();
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}

}  // namespace

CInstConfigBase::CInstConfigBase(int32_t unitNumber, const CStr& serialNumber, const CFileSpec& dataFolder)
    : m_unitNumber(unitNumber), m_serialNumber(serialNumber), m_dataFolder(dataFolder) {}

CStr CInstConfigBase::GetDataFolder() const {
  CStr folder = m_dataFolder.GetFullPath();
  // An empty path stays empty; adding the slash would turn it into the root folder.
  if (!folder.IsEmpty() && folder.Text().back() != u'/') folder = folder + CStr(u"/");
  return folder;
}

CStr CInstConfigBase::GetSectionName() const { return FormatStr(CStr(u"Unit %1%"), m_unitNumber); }

CStr CInstConfigBase::GetUnitSettingFrom(const CFileSpec& profile, const CStr& key, const CStr& defaultValue) const {
  CStr value;
  if (!profile.IsEmpty()) profile.GetProfileString(GetSectionName(), key, value, kSettingSize, CStr());
  // A key stored with an empty value cannot be told from a missing one: both give the default.
  return value.IsEmpty() ? defaultValue : value;
}

CStr CInstConfigBase::GetUnitSetting(const CStr& key, const CStr& defaultValue) const {
  return GetUnitSettingFrom(SettingsFile(), key, defaultValue);
}

void CInstConfigBase::SetUnitSetting(const CStr& key, const CStr& value) {
  const CFileSpec file = SettingsFile();
  // With no settings file the value is dropped without notice.
  if (!file.IsEmpty()) file.WriteProfileString(GetSectionName(), key, value);
}
