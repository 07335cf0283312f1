// The process-wide defaults object as other subsystems see it. Only what the file selector reads is
// here so far: the settings (INI) file chosen at start and the folder it lives in. The shell's defaults
// (app/AppDefaults.h) implement it and install themselves at start-up.
#pragma once

#include "foundation/files/FileSpec.h"
#include "foundation/runtime/ServiceSlot.h"

class CDefaults : public TServiceSlot<CDefaults> {
 public:
  CDefaults(const CDefaults&) = delete;
  CDefaults& operator=(const CDefaults&) = delete;
  virtual ~CDefaults() = default;

  virtual CFileSpec GetIniFileSpec() const = 0;
  // A path without file name in the folder of the settings file.
  virtual CFileSpec GetSettingsDirectory() const = 0;

 protected:
  CDefaults() = default;
};

inline CDefaults* GetDefaults() { return CDefaults::Get(); }
