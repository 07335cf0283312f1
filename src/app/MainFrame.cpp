/*
 * Keeps the shell's registrations and works on the open document windows. Lookups, dropped files
 * and menu commands draw on the tables of file types, report groups and batch handlers. Open
 * windows are kept as handles in m_modelessOwners, and the container objects are looked up from
 * the handles each time they are needed, so searching and closing both start from that one list. A
 * notice of a written sample file leads to a save of the default objects kept in it.
 */
#include "app/MainFrame.h"

#include <algorithm>

#include "app/FileTypeTable.h"
#include "app/settings/Defaults.h"
#include "persistence/subsets/CoordSubset.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/run/BatchReportHandler.h"
#include "sample/SampleDocument.h"
#include "ui/container/Container.h"
#include "ui/fields/Menu.h"

namespace win = platform::win;

namespace {

// Extensions compare without regard to case (a dropped "a.smp" is a sample file).
bool SameExtension(const CStr& a, const CStr& b) { return a.CompareNoCase(b) == 0; }

CStr ExtensionOf(const CStr& name) { return CFileSpec(name).GetExtension(); }

}  // namespace

void CMainFrame::RegisterFileType(uint16_t applicationId, uint16_t subsetType, const CStr& pattern,
                                  uint8_t documentFlag, uint8_t modelStampFlag) {
  m_fileTypes[subsetType] = SFileType{pattern, documentFlag, modelStampFlag};
  if (m_fileTypes.size() == 1) BindFileTypeCommands();
  auto& patterns = m_applications[applicationId];
  // Within one application the first subset type to claim a pattern keeps it; a later type with
  // the same pattern is entered in m_fileTypes only.
  const bool known = std::any_of(patterns.begin(), patterns.end(), [&](const auto& p) { return p.first == pattern; });
  if (!known) patterns.emplace(pattern, subsetType);
}

void CMainFrame::SetFileTypeFilter(uint16_t subsetType, const CStr& pattern) {
  // Both flags are 0 and no application entry is made, so the pattern is recognised but this entry
  // does not make a document file.
  m_fileTypes[subsetType] = SFileType{pattern, 0, 0};
}

void CMainFrame::RegisterReportGroup(uint16_t groupId, uint16_t statusMask) {
  if (m_reportGroups.empty())
    BindCommand(kCmdReportsFromSamples, kCmdReportsFromSamples, [this](unsigned) { OnReportsFromSamples(); });
  // The accepted mask collects the bits of the registered groups: masks 1 and 4 add up to 5.
  m_acceptedStatusMask |= statusMask;
  m_reportGroups[groupId] = statusMask;
}

void CMainFrame::RegisterBatchReportHandler(uint16_t familyId, BatchReportHandler handler) {
  // The handler is stored even without a main menu; the command is bound once, at the first
  // registration that finds the menu without it.
  m_batchHandlers[familyId] = std::move(handler);
  if (m_mainMenu && !m_mainMenu->GetEventServer().HasBinding(kEventMenuCommand, kCmdReportsForList))
    BindCommand(kCmdReportsForList, kCmdReportsForList, [this](unsigned) { OnReportsForList(); });
}

void CMainFrame::RegisterBatchReportHandler(uint16_t familyId, uint32_t number) {
  RegisterBatchReportHandler(familyId, MakeBatchReportHandler(number, CStr()));
}

uint16_t CMainFrame::GetReportGroupMask(uint16_t groupId) const {
  auto it = m_reportGroups.find(groupId);
  return it != m_reportGroups.end() ? it->second : 0;
}

bool CMainFrame::IsDocumentFile(const CFileSpec& file) const {
  return std::any_of(m_fileTypes.begin(), m_fileTypes.end(), [&](const auto& entry) {
    return entry.second.documentFlag != 0 && SameExtension(ExtensionOf(entry.second.pattern), file.GetExtension());
  });
}

bool CMainFrame::FindFileTypeForName(const CStr& name, const CCoordSubset* subset, uint16_t& type) const {
  const CStr extension = ExtensionOf(name);
  for (const auto& [subsetType, entry] : m_fileTypes) {
    if (!SameExtension(ExtensionOf(entry.pattern), extension)) continue;
    // Several types can share an extension. A given subset tells them apart: it or one of its
    // children must be of the type.
    if (subset && !subset->IsOfType(subsetType) && !subset->FindChildOfType(subsetType)) continue;
    type = subsetType;
    return true;
  }
  type = 0;
  return false;
}

uint16_t CMainFrame::GetOwningApplication(uint16_t subsetType) const {
  for (const auto& [id, patterns] : m_applications)
    for (const auto& pattern : patterns)
      if (pattern.second == subsetType) return id;
  // A type no application registered stands for itself.
  return subsetType;
}

std::vector<CFileSpec> CMainFrame::FilterDroppedFiles(const std::vector<std::u16string>& names) const {
  std::vector<CFileSpec> kept;
  for (const std::u16string& name : names) {
    const CFileSpec file{CStr(name)};
    const bool registered = std::any_of(m_fileTypes.begin(), m_fileTypes.end(), [&](const auto& entry) {
      return SameExtension(ExtensionOf(entry.second.pattern), file.GetExtension());
    });
    // An empty extension would match a pattern that has none, so it is refused here. With "*.smp"
    // registered, "A.SMP" is kept and "readme" is dropped.
    if (registered && !file.GetExtension().IsEmpty()) kept.push_back(file);
  }
  return kept;
}

void CMainFrame::AddContainer(CContainer* container) {
  if (container) AddModelessOwner(container->GetSafeHwnd());
}

void CMainFrame::RemoveContainer(CContainer* container) {
  if (container) RemoveModelessOwner(container->GetSafeHwnd());
}

std::vector<CContainer*> CMainFrame::GetContainers() const {
  std::vector<CContainer*> containers;
  // The list can also hold windows that are not containers; they are skipped.
  for (win::Hwnd h : m_modelessOwners)
    if (auto* container = win::System().FindHandler<CContainer>(h)) containers.push_back(container);
  return containers;
}

CContainer* CMainFrame::GetActiveContainer(uint16_t subsetType, bool direct) const {
  if (m_client == win::kNoWindow) return nullptr;
  const win::Hwnd active = win::mdi::GetActive(m_client);
  if (active == win::kNoWindow) return nullptr;
  win::WindowSystem& s = win::System();
  for (CContainer* container : GetContainers()) {
    const win::Hwnd h = container->GetSafeHwnd();
    // The active window counts as the container's when it is the container's own window or a
    // direct child of it.
    if (h != active && s.GetParent(active) != h) continue;
    CContainer* found = direct ? container : container->GetRootContainer();
    // A wrong type ends the search with null; no other container is tried.
    if (subsetType != 0 && (!found->GetSubset() || !found->GetSubset()->IsOfType(subsetType))) return nullptr;
    return found;
  }
  return nullptr;
}

CContainer* CMainFrame::FindChildByFile(const CFileSpec& file) const {
  for (CContainer* container : GetContainers()) {
    const CCoordSubset* subset = container->GetSubset();
    if (subset && subset->GetFileName().IsSamePath(file)) return container;
  }
  return nullptr;
}

bool CMainFrame::IsFileOpen(const CFileSpec& file) const { return FindChildByFile(file) != nullptr; }

CCoordSubset* CMainFrame::GetActiveDocument(uint16_t typeId, int /*flag*/) {
  CContainer* container = GetActiveContainer(0, false);
  CCoordSubset* subset = container ? container->GetSubset() : nullptr;
  // Compares the type number itself, while GetActiveContainer asks IsOfType.
  if (subset && typeId != 0 && subset->GetSubsetType() != typeId) return nullptr;
  return subset;
}

void CMainFrame::AddModelessOwner(win::Hwnd window) {
  if (!HasModelessOwner(window)) m_modelessOwners.push_back(window);
}

void CMainFrame::RemoveModelessOwner(win::Hwnd window) {
  m_modelessOwners.erase(std::remove(m_modelessOwners.begin(), m_modelessOwners.end(), window), m_modelessOwners.end());
}

bool CMainFrame::HasModelessOwner(win::Hwnd window) const {
  return std::find(m_modelessOwners.begin(), m_modelessOwners.end(), window) != m_modelessOwners.end();
}

void CMainFrame::RememberFile(const CStr& path) {
  if (!IsRememberedFile(path)) m_knownFiles.push_back(path);
}

bool CMainFrame::IsRememberedFile(const CStr& path) const {
  return std::find(m_knownFiles.begin(), m_knownFiles.end(), path) != m_knownFiles.end();
}

void CMainFrame::ForgetFile(const CStr& path) { std::erase(m_knownFiles, path); }

void CMainFrame::ActivateContainer(CContainer* container) const {
  if (container) container->BringUp();
}

bool CMainFrame::CanCloseAllChildren(int /*argument*/) {
  bool all = true;
  // GetContainers gives a copy, so a container that leaves the list while closing does not disturb
  // the loop. The last registered is asked first.
  const std::vector<CContainer*> containers = GetContainers();
  for (auto it = containers.rbegin(); it != containers.rend(); ++it) {
    // Each is asked, also after a refusal; a refusing one comes to the front.
    if (!HasModelessOwner((*it)->GetSafeHwnd())) continue;
    if (!(*it)->RequestClose(true)) {
      ActivateContainer(*it);
      all = false;
    }
  }
  return all;
}

// Windows already listed keep their places, new ones are added at the end and those no longer
// visible are dropped, so entries do not jump when another window comes to the front. With A, B, C
// listed and D, C, A visible from the top, the list becomes A, C, D and the answer is 2, the place
// of D, if 2 is below kWindowMenuEntries.
int CMainFrame::UpdateWindowMenuList(std::vector<win::Hwnd>& list, const std::vector<win::Hwnd>& visibleTopFirst) {
  for (win::Hwnd h : visibleTopFirst)
    if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](win::Hwnd h) {
                              return std::find(visibleTopFirst.begin(), visibleTopFirst.end(), h) ==
                                     visibleTopFirst.end();
                            }),
             list.end());
  if (visibleTopFirst.empty()) return -1;
  const auto index = static_cast<int>(std::find(list.begin(), list.end(), visibleTopFirst.front()) - list.begin());
  if (index < kWindowMenuEntries) return index;
  // Moves the first entry to the end and the others up by one: A, B, C becomes B, C, A.
  std::rotate(list.begin(), list.begin() + 1, list.end());
  return kWindowMenuEntries;
}

bool CMainFrame::HasMethodExtension(uint16_t type) {
  CDefaults* defaults = GetDefaults();
  // Without defaults there are no extensions to compare, so only the method type itself qualifies.
  if (!defaults) return type == kMethodType;
  const CStr own = CFileSpec(defaults->GetDefaultFileForType(type)).GetExtension();
  return own.CompareNoCase(CFileSpec(defaults->GetDefaultFileForType(kMethodType)).GetExtension()) == 0;
}

void CMainFrame::OnSampleWritten(const CFileSpec& file, const CFileSpec& /*target*/) {
  if (m_notificationGuard) return;
  auto* files = dynamic_cast<CFileTypeTable*>(GetFileSubsystem());
  if (!files) return;
  for (const auto& application : m_applications) {
    auto* object = dynamic_cast<CSampleDocument*>(files->GetDefaultObjectForType(application.first));
    // Only an object kept in the written file is touched. An application without a default object
    // of its own gives the default sample here.
    if (!object || !object->GetFileName().IsSamePath(file)) continue;
    if (const NewSampleIDControl* control = object->GetIdControl()) object->CopyIdSettingsFrom(*control);
    // If the save below reports a written sample in turn, the guard makes that nested call return
    // at once, which prevents endless saving.
    m_notificationGuard = true;
    object->SaveAsFile(CFileSpec());
    m_notificationGuard = false;
  }
}

std::pair<int, int> CMainFrame::GetStatusBarSize() const {
  const int width = m_hwnd != win::kNoWindow ? win::System().GetClientRect(m_hwnd).Width() : 0;
  return {width, kStatusBarHeight};
}
