#include "app/AppDefaults.h"

CAppDefaults::CAppDefaults(const CFileSpec& iniFile) : m_iniFile(iniFile) { Install(this); }

CAppDefaults::~CAppDefaults() {
  if (Get() == this) Install(nullptr);
}

CFileSpec CAppDefaults::GetSettingsDirectory() const {
  CFileSpec folder;
  folder.SetFolder(m_iniFile.GetFolder());
  return folder;
}
