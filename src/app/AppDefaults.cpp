/*
 * Makes the object the process-wide defaults for its lifetime and derives the settings folder.
 */
#include "app/AppDefaults.h"

CAppDefaults::CAppDefaults(const CFileSpec& iniFile) : m_iniFile(iniFile) { Install(this); }

CAppDefaults::~CAppDefaults() { Uninstall(this); }

CFileSpec CAppDefaults::GetSettingsDirectory() const {
  CFileSpec folder;
  folder.SetFolder(m_iniFile.GetFolder());
  return folder;
}
