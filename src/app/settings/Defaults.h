// The process-wide defaults object as other subsystems see it: where the program and its settings
// live, the default sample file, the file filter of each subset type and the service mode. The shell's
// defaults (app/settings/AppDefaults.h) implement it and install themselves at start-up.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/files/FileSpec.h"
#include "foundation/runtime/ServiceSlot.h"

// A profile file and whether it existed when the record was made (the flag is not renewed).
struct SFileSpecWithFlag {
  CFileSpec file;
  uint8_t existed = 0;
};

inline std::unique_ptr<SFileSpecWithFlag> MakeFileSpecWithFlag(const CFileSpec& file) {
  auto record = std::make_unique<SFileSpecWithFlag>();
  record->file = file;
  record->existed = file.FileExists() ? 1 : 0;
  return record;
}

class CDefaults : public TServiceSlot<CDefaults> {
 public:
  CDefaults(const CDefaults&) = delete;
  CDefaults& operator=(const CDefaults&) = delete;
  virtual ~CDefaults() = default;

  // A usable settings file was found.
  virtual bool IsValid() const = 0;
  // The running program's own file; its folder is the program folder.
  virtual CFileSpec GetProgramFileSpec() const = 0;
  virtual CFileSpec GetIniFileSpec() const = 0;
  // A path without file name in the folder of the settings file.
  virtual CFileSpec GetSettingsDirectory() const = 0;
  // The record through which the settings file's profile values are read and written; null while the
  // defaults are not valid.
  virtual const SFileSpecWithFlag* GetSettingsStore() const = 0;
  // The settings folder's file named after the program, with the sample extension.
  virtual CFileSpec GetDefaultSampleFileSpec() const = 0;
  // The file filter of the subset type ("*.SMP", ...); "*.$$$" for a type of no file.
  virtual CStr GetDefaultFileForType(uint16_t type) const = 0;
  virtual bool IsServiceMode() const = 0;
  // Writes the current unit selections into the settings file.
  virtual void SaveUnitSelections() = 0;

 protected:
  CDefaults() = default;
};

inline CDefaults* GetDefaults() { return CDefaults::Get(); }
