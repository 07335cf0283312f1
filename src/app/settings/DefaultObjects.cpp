/*
 * Owns the default objects and default report lists of the application, one per type number.
 * LoadDefaultObjects makes the objects through callbacks, saves those that have no file yet,
 * registers their files with the file manager and keeps them; the lookups then answer with plain
 * pointers that stay owned here. The default sample has a special place: it is made first and
 * answers for types that have no object of their own.
 */
#include "app/settings/DefaultObjects.h"

#include "persistence/files/FileManager.h"
#include "persistence/subsets/CoordSubset.h"

namespace {

constexpr uint16_t kModelAttribute = 0;
constexpr uint16_t kModelAttributeFallback = 8;

bool IsUsable(const CCoordSubset& object) { return object.IsLoaded() && object.GetSubsetFile() != nullptr; }

}  // namespace

CDefaultObjects::CDefaultObjects() = default;

CDefaultObjects::~CDefaultObjects() = default;

// The first list of a type stays. A refused list is destroyed on return, as ownership has already
// passed to the parameter.
bool CDefaultObjects::AddDefaultReportList(uint16_t type, std::unique_ptr<CReportListFace> list) {
  if (!list || m_reportLists.count(type) != 0) return false;
  m_reportLists.emplace(type, std::move(list));
  return true;
}

CReportListFace* CDefaultObjects::GetDefaultReportList(uint16_t type) const {
  auto it = m_reportLists.find(type);
  return it == m_reportLists.end() ? nullptr : it->second.get();
}

bool CDefaultObjects::LoadDefaultObjects(const CFileSpec& defaultSampleFile, const ObjectMaker& makeDefaultSample,
                                         const ObjectMaker& makeExtraObject) {
  std::vector<std::unique_ptr<CCoordSubset>> made;
  if (makeDefaultSample) {
    if (std::unique_ptr<CCoordSubset> sample = makeDefaultSample(defaultSampleFile, kOpenMode))
      made.push_back(std::move(sample));
  }
  // Without a default sample nothing is loaded, and the extra maker is not called.
  if (made.empty()) return false;
  // The maker is called until it answers null, so it has to run out at some point.
  while (makeExtraObject) {
    std::unique_ptr<CCoordSubset> extra = makeExtraObject(defaultSampleFile, kOpenMode);
    if (!extra) break;
    made.push_back(std::move(extra));
  }
  // A pass of its own before the walk below, which demands that the file exists.
  for (std::unique_ptr<CCoordSubset>& object : made) {
    if (!object->GetFileName().FileExists()) object->SaveAsFile(CFileSpec());
  }
  CFileManager* manager = CFileManager::GetFileManager();
  for (size_t i = 0; i < made.size(); ++i) {
    // The first missing or unloaded object ends the walk; it and the later ones go.
    if (!IsUsable(*made[i]) || !made[i]->GetFileName().FileExists()) return false;
    const uint16_t type = made[i]->GetSubsetType();
    if (manager) manager->RegisterDefaultFile(made[i]->GetFileName(), type);
    // Taken before the move empties the pointer in the list; it stays valid because the map then
    // owns the object.
    CCoordSubset* object = made[i].get();
    // A second object of a type is dropped.
    if (m_objects.emplace(type, std::move(made[i])).second && i == 0) m_defaultSample = object;
  }
  return true;
}

// Type 0 and unknown types get the default sample, which is null as long as none has been kept.
CCoordSubset* CDefaultObjects::GetDefaultObjectForType(uint16_t type) const {
  if (type != 0) {
    auto it = m_objects.find(type);
    if (it != m_objects.end()) return it->second.get();
  }
  return m_defaultSample;
}

// Answers 0 when no default object has this path, the same number GetDefaultObjectForType treats
// as no particular type.
uint16_t CDefaultObjects::FindDefaultObjectType(const CFileSpec& file) const {
  for (const auto& [type, object] : m_objects)
    if (object->GetFileName().IsSamePath(file)) return type;
  return 0;
}

CStr CDefaultObjects::GetModelText(uint16_t type) const {
  const CCoordSubset* object = GetDefaultObjectForType(type);
  CFileManager* manager = CFileManager::GetFileManager();
  if (!object || !manager) return CStr();
  CStr text = manager->GetAttributeText(object->GetFileName(), kModelAttribute);
  // The second attribute is consulted just when the first one is empty.
  if (text.IsEmpty()) text = manager->GetAttributeText(object->GetFileName(), kModelAttributeFallback);
  return text;
}

void CDefaultObjects::ApplyDefaultsForFile(const CFileSpec& file,
                                           const std::function<void(CFileSpec& spec, uint16_t type)>& search) const {
  if (!search) return;
  for (const auto& entry : m_objects) {
    // A fresh copy per type, so that what the search changes for one type does not reach the next,
    // nor the caller's file.
    CFileSpec copy = file;
    search(copy, entry.first);
  }
}
