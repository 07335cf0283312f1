// The file subsystem of the shell: the table of the registered file and subset types, the settings
// the document containers read, the directory records and the application options. It is the
// process-wide file subsystem while it exists; once loaded, it writes the options and records back to
// the settings file when it goes.
#pragma once

#include <cstdint>
#include <map>

#include "app/AppOptions.h"
#include "app/DirectoryRecords.h"
#include "app/FileSubsystem.h"

class CFileTypeTable : public CFileSubsystem {
 public:
  CFileTypeTable();
  ~CFileTypeTable() override;

  const SFileTypeInfo& GetFileTypeInfo(uint16_t type) const override;
  void SetFileTypeInfo(const SFileTypeInfo& info) override;

  uint16_t GetEditMode() const override { return m_editMode; }
  void SetEditMode(uint16_t mode) override { m_editMode = mode; }
  int32_t GetDefaultView() const override { return m_defaultView; }
  void SetDefaultView(int32_t view) override { m_defaultView = view; }
  uint8_t GetRestricted() const override { return m_restricted; }
  void SetRestricted(uint8_t restricted) override { m_restricted = restricted; }
  int32_t NextUntitledNumber() override { return ++m_untitledCounter; }
  int32_t GetUntitledCounter() const override { return m_untitledCounter; }

  // Builds the directory records and reads the options from the defaults' settings file.
  void LoadDirectoryInfo();
  bool IsReady() const { return m_ready != 0; }
  CAppOptions& GetOptions() { return m_options; }
  CDirectoryRecords& GetDirectories() { return m_directories; }
  bool IsAlwaysOpenEditView() const { return m_options.alwaysOpenEditView != 0; }

 private:
  std::map<uint16_t, SFileTypeInfo> m_types;
  SFileTypeInfo m_default;
  uint16_t m_editMode = 0;
  int32_t m_defaultView = 0;
  uint8_t m_restricted = 0;
  int32_t m_untitledCounter = 0;
  uint16_t m_ready = 0;
  CAppOptions m_options;
  CDirectoryRecords m_directories;
};
