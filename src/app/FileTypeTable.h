// The file subsystem of the shell: the table of the registered file and subset types, the settings
// the document containers read, the directory records and the application options. It is the
// process-wide file subsystem while it exists; once loaded, it writes the options and records back to
// the settings file when it goes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/FileSubsystem.h"
#include "app/settings/AppOptions.h"
#include "app/settings/DirectoryRecords.h"
#include "app/ShellMenuHandlers.h"

class CCoordSubset;
class CFileSpec;
class CHVMenu;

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
  void SetReady(bool ready) { m_ready = ready ? 1 : 0; }
  // In secured mode the user type follows the current user: 1 for an administrator.
  void SetUserTypeFromSecurity();
  // Binds the option commands of the main menu (each writes its option at once, behind the options
  // password where the restriction guards it), the defaults' report-style and service-mode commands
  // and their check marks; the window parts come as hooks from the main frame.
  void BindMenuCommands(CHVMenu& menu, SShellMenuHooks hooks);
  void UnbindMenuCommands();

  // The default objects: the default sample (its file spec from the defaults, open mode 3), then the
  // further objects until the maker gives none. A missing file is written first. Each loaded object is
  // registered with the file manager under its type; the first missing or unloaded one and every later
  // one are dropped and the answer is false.
  using DefaultObjectMaker = std::function<std::unique_ptr<CCoordSubset>(const CFileSpec& file, int openMode)>;
  bool LoadDefaultObjects(const DefaultObjectMaker& sample, const DefaultObjectMaker& extra);
  // The default object of the type; type 0 and types without one give the default sample.
  CCoordSubset* GetDefaultObjectForType(uint16_t type) const;
  // The type of the default object kept in the file; 0 when none.
  uint16_t FindDefaultObjectType(const CFileSpec& file) const;
  const std::map<uint16_t, std::unique_ptr<CCoordSubset>>& GetDefaultObjects() const { return m_defaultObjects; }
  CAppOptions& GetOptions() { return m_options; }
  CDirectoryRecords& GetDirectories() { return m_directories; }
  bool IsAlwaysOpenEditView() const { return m_options.alwaysOpenEditView != 0; }

 private:
  std::map<uint16_t, std::unique_ptr<CCoordSubset>> m_defaultObjects;
  CCoordSubset* m_defaultSample = nullptr;
  std::map<uint16_t, SFileTypeInfo> m_types;
  SFileTypeInfo m_default;
  uint16_t m_editMode = 0;
  int32_t m_defaultView = 0;
  uint8_t m_restricted = 0;
  int32_t m_untitledCounter = 0;
  uint16_t m_ready = 0;
  CAppOptions m_options;
  CDirectoryRecords m_directories;
  CHVMenu* m_boundMenu = nullptr;
};
