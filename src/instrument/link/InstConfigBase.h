// CInstConfigBase: the configuration of one analyzer unit as the instrument log and the shell see it:
// its number (1 to 8), serial number and data folder, and the keys of its section "Unit %d" of the
// settings file.
#pragma once

#include <cstdint>

#include "foundation/files/FileSpec.h"
#include "security/instlog/InstLogBase.h"

class CInstConfigBase : public NInstLog::CUnitConfig {
 public:
  static constexpr int kSettingSize = 80;

  CInstConfigBase(int32_t unitNumber, const CStr& serialNumber, const CFileSpec& dataFolder);

  int32_t GetUnitNumber() const override { return m_unitNumber; }
  CStr GetSerialNumber() const override { return m_serialNumber; }
  CStr GetDataFolder() const override;
  // Keys of section "Unit <n>" of the settings file of the defaults (of the given file when not empty);
  // an empty value gives the default.
  CStr GetUnitSetting(const CStr& key, const CStr& defaultValue) const override;
  CStr GetUnitSettingFrom(const CFileSpec& profile, const CStr& key, const CStr& defaultValue) const;
  void SetUnitSetting(const CStr& key, const CStr& value) override;

  CStr GetSectionName() const;

 private:
  int32_t m_unitNumber;
  CStr m_serialNumber;
  CFileSpec m_dataFolder;
};
