// The defaults of the application: so far the settings (INI) file chosen at start. They are the
// process-wide defaults while they exist.
#pragma once

#include "app/Defaults.h"
#include "foundation/files/FileSpec.h"

class CAppDefaults : public CDefaults {
 public:
  explicit CAppDefaults(const CFileSpec& iniFile);
  ~CAppDefaults() override;

  CFileSpec GetIniFileSpec() const override { return m_iniFile; }
  CFileSpec GetSettingsDirectory() const override;

 private:
  CFileSpec m_iniFile;
};
