#include "app/FileTypeTable.h"

#include "app/Defaults.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/CoordSubset.h"
#include "platform/win/menus/Menu.h"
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
  auto it = type != 0 ? m_types.find(type) : m_types.end();
  return it != m_types.end() ? it->second : m_default;
}

void CFileTypeTable::SetFileTypeInfo(const SFileTypeInfo& info) { m_types[info.type] = info; }

void CFileTypeTable::SetUserTypeFromSecurity() { m_options.userType = IsCurrentUserAdministrator() ? 1 : 0; }

void CFileTypeTable::BindMenuCommands(CHVMenu& menu) {
  static constexpr unsigned kOptionCommands[][2] = {{1092, 1096}, {1102, 1104}, {1183, 1184}};
  CEventServer& server = menu.GetEventServer();
  server.RemoveBindings(this, kEventMenuCommand);
  server.RemoveBindings(this, kEventMenuInit);
  for (const auto& range : kOptionCommands) {
    server.AddBinding(this, kEventMenuCommand, range[0], range[1], [this](zEvent* e) {
      // Without an options password dialog a guarded command is refused.
      return m_options.RunCommand(static_cast<unsigned>(e->id), SettingsFile(), [] { return false; }) ? 1 : 0;
    });
  }
  server.AddBinding(this, kEventMenuInit, 0, 0xFFFF, [this](zEvent* e) {
    auto* menuHandle = static_cast<platform::win::Hmenu*>(e->data);
    if (!menuHandle) return 0;
    for (const auto& range : kOptionCommands)
      for (unsigned id = range[0]; id <= range[1]; ++id)
        platform::win::CheckMenuItem(
            *menuHandle, id,
            m_options.IsChecked(id, SettingsFile()) ? platform::win::MF_CHECKED : platform::win::MF_UNCHECKED);
    return 0;
  });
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
    if (!object->IsLoaded()) return false;  // it and the later ones go with the list
    const uint16_t type = object->GetSubsetType();
    if (manager) manager->RememberApplicationFile(object->GetFileName(), type);
    CCoordSubset* kept = object.get();
    m_defaultObjects[type] = std::move(object);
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
  for (const auto& [type, object] : m_defaultObjects)
    if (object->GetFileName().IsSamePath(file)) return type;
  return 0;
}
