/*
 * Keeps the type records, the default objects and the application options, and serves them to the
 * rest of the program as the process-wide subsystem. LoadDirectoryInfo has to run before the
 * options are used or saved, since the destructor writes back only when the table is ready. Both
 * the reading and the writing of the options find the settings file through the defaults object,
 * which must therefore outlive this one for them to be saved.
 */
#include "app/FileTypeTable.h"

#include "app/settings/AppDefaults.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/CoordSubset.h"
#include "security/UserSecurity.h"
#include "ui/fields/Menu.h"

namespace {

CFileSpec SettingsFile() {
  CDefaults* defaults = GetDefaults();
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}

}  // namespace

CFileTypeTable::CFileTypeTable() { Install(this); }

CFileTypeTable::~CFileTypeTable() {
  UnbindMenuCommands();  // the bindings act on the options
  // It points into the map that is cleared next.
  m_defaultSample = nullptr;
  m_defaultObjects.clear();
  // Only what was read is written back.
  if (m_ready != 0) {
    CFileSpec settings = SettingsFile();
    if (!settings.IsEmpty()) m_options.Save(settings);
    m_directories.Save();
  }
  Uninstall(this);
}

void CFileTypeTable::LoadDirectoryInfo() {
  m_directories.Load();
  CFileSpec settings = SettingsFile();
  if (!settings.IsEmpty()) m_options.Load(settings);
  m_ready = 1;
}

const SFileTypeInfo& CFileTypeTable::GetFileTypeInfo(uint16_t type) const {
  // Type 0 gives the default record even if a record was stored under 0.
  auto it = type != 0 ? m_types.find(type) : m_types.end();
  return it != m_types.end() ? it->second : m_default;
}

void CFileTypeTable::SetFileTypeInfo(const SFileTypeInfo& info) { m_types[info.type] = info; }

void CFileTypeTable::SetUserTypeFromSecurity() { m_options.userType = IsCurrentUserAdministrator() ? 1 : 0; }

void CFileTypeTable::BindMenuCommands(CHVMenu& menu, SShellMenuHooks hooks) {
  // The handlers need the shell's own defaults class; with another one, or none, nothing is bound.
  auto* defaults = dynamic_cast<CAppDefaults*>(GetDefaults());
  if (!defaults) return;
  RegisterMenuHandlers(menu, *defaults, m_options, std::move(hooks));
  m_boundMenu = &menu;
}

void CFileTypeTable::UnbindMenuCommands() {
  if (m_boundMenu) UnregisterMenuHandlers(*m_boundMenu);
  m_boundMenu = nullptr;
}

bool CFileTypeTable::LoadDefaultObjects(const DefaultObjectMaker& sample, const DefaultObjectMaker& extra) {
  CDefaults* defaults = GetDefaults();
  if (!defaults || !sample) return false;
  std::vector<std::unique_ptr<CCoordSubset>> objects;
  objects.push_back(sample(defaults->GetDefaultSampleFileSpec(), kHVIEditing));
  if (!objects.back()) return false;
  if (extra) {
    while (auto next = extra(defaults->GetDefaultSampleFileSpec(), kHVIEditing)) objects.push_back(std::move(next));
  }
  for (auto& object : objects) {
    if (object->IsLoaded() && !object->GetFileName().FileExists()) object->SaveAsFile(CFileSpec());
  }
  CFileManager* manager = CFileManager::GetFileManager();
  for (auto& object : objects) {
    // Objects registered before this one stay registered although the answer is false.
    if (!object->IsLoaded()) return false;  // it and the later ones go with the list
    const uint16_t type = object->GetSubsetType();
    if (manager) manager->RememberApplicationFile(object->GetFileName(), type);
    CCoordSubset* kept = object.get();
    m_defaultObjects[type] = std::move(object);
    // The sample is first in the list, so on the first load it becomes the fallback object.
    if (!m_defaultSample) m_defaultSample = kept;
    SFileTypeInfo info = GetFileTypeInfo(type);
    info.type = type;
    info.defaultSubset = kept;
    SetFileTypeInfo(info);
  }
  return true;
}

CCoordSubset* CFileTypeTable::GetDefaultObjectForType(uint16_t type) const {
  auto it = type != 0 ? m_defaultObjects.find(type) : m_defaultObjects.end();
  return it != m_defaultObjects.end() ? it->second.get() : m_defaultSample;
}

uint16_t CFileTypeTable::FindDefaultObjectType(const CFileSpec& file) const {
  // Types are walked in ascending order, so the lowest one wins if two objects share a file.
  for (const auto& [type, object] : m_defaultObjects)
    if (object->GetFileName().IsSamePath(file)) return type;
  return 0;
}
