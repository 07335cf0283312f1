// Defaults for tests: a settings file and folder of the test's choosing, installed while the object lives.
#pragma once

#include <filesystem>

#include "app/settings/Defaults.h"

namespace testsupport {

class CTestDefaults : public CDefaults {
 public:
  // The settings file; its folder is the settings directory.
  explicit CTestDefaults(const std::filesystem::path& ini)
      : m_ini(CStr::FromUtf8(ini.string())), m_folder(CStr::FromUtf8(ini.parent_path().string() + "/")) {
    Install(this);
  }
  ~CTestDefaults() override { Uninstall(this); }
  CTestDefaults(const CTestDefaults&) = delete;
  CTestDefaults& operator=(const CTestDefaults&) = delete;

  bool IsValid() const override { return true; }
  CFileSpec GetProgramFileSpec() const override { return CFileSpec(m_folder + CStr(u"aldrane")); }
  CFileSpec GetIniFileSpec() const override { return m_ini; }
  CFileSpec GetSettingsDirectory() const override { return CFileSpec(m_folder); }
  const SFileSpecWithFlag* GetSettingsStore() const override { return nullptr; }
  CFileSpec GetDefaultSampleFileSpec() const override { return CFileSpec(m_folder + CStr(u"aldrane.SMP")); }
  CStr GetDefaultFileForType(uint16_t) const override { return CStr(u"*.$$$"); }
  bool IsServiceMode() const override { return serviceMode; }
  void SaveUnitSelections() override {}
  bool serviceMode = false;

 private:
  CFileSpec m_ini;
  CStr m_folder;
};

}  // namespace testsupport
