// The process-wide defaults object. Only what the file selector reads is here so far: the settings
// (INI) file chosen at start and the folder it lives in.
#pragma once

#include "foundation/files/FileSpec.h"

class CDefaults {
 public:
  explicit CDefaults(const CFileSpec& iniFile) : m_iniFile(iniFile) { Slot() = this; }
  CDefaults(const CDefaults&) = delete;
  CDefaults& operator=(const CDefaults&) = delete;
  virtual ~CDefaults() {
    if (Slot() == this) Slot() = nullptr;
  }

  // The defaults once start-up has made them, else none.
  static CDefaults* Get() { return Slot(); }

  CFileSpec GetIniFileSpec() const { return m_iniFile; }
  // A path without file name in the folder of the settings file.
  CFileSpec GetSettingsDirectory() const {
    CFileSpec folder;
    folder.SetFolder(m_iniFile.GetFolder());
    return folder;
  }

 private:
  static CDefaults*& Slot() {
    static CDefaults* instance = nullptr;
    return instance;
  }

  CFileSpec m_iniFile;
};

inline CDefaults* GetDefaults() { return CDefaults::Get(); }
