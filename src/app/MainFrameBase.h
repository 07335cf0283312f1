// The application's main window, an MDI frame. Only its identity and what the document containers
// ask of it are here so far: callers test that the application's main window is the main frame
// before asking it anything.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"
#include "platform/win/WindowTypes.h"

class CContainer;
class CCoordSubset;

class CMainFrameBase {
 public:
  CMainFrameBase() = default;
  CMainFrameBase(const CMainFrameBase&) = delete;
  CMainFrameBase& operator=(const CMainFrameBase&) = delete;
  virtual ~CMainFrameBase() {
    if (Slot() == this) Slot() = nullptr;
  }

  // The application's main window when it is the main frame; none otherwise.
  static CMainFrameBase* GetMainFrame() { return Slot(); }
  // The application makes the frame its main window (none: the main window is something else).
  static void SetMainWindow(CMainFrameBase* frame) { Slot() = frame; }

  // The data subset of the active document window, or none; with a non-zero type id none unless the
  // subset's own type number equals it. The frame of the application shell answers it.
  virtual CCoordSubset* GetActiveDocument(uint16_t typeId, int flag) {
    (void)typeId;
    (void)flag;
    return nullptr;
  }

  // The open document windows (top-level containers and the editor windows they register).
  void AddModelessOwner(platform::win::Hwnd window) {
    if (!HasModelessOwner(window)) m_modelessOwners.push_back(window);
  }
  void RemoveModelessOwner(platform::win::Hwnd window) {
    m_modelessOwners.erase(std::remove(m_modelessOwners.begin(), m_modelessOwners.end(), window),
                           m_modelessOwners.end());
  }
  bool HasModelessOwner(platform::win::Hwnd window) const {
    return std::find(m_modelessOwners.begin(), m_modelessOwners.end(), window) != m_modelessOwners.end();
  }
  const std::vector<platform::win::Hwnd>& GetModelessOwners() const { return m_modelessOwners; }

  // The set of known file paths; a path already there is not added again.
  void RememberFile(const CStr& path) {
    if (!IsRememberedFile(path)) m_knownFiles.push_back(path);
  }
  bool IsRememberedFile(const CStr& path) const {
    return std::find(m_knownFiles.begin(), m_knownFiles.end(), path) != m_knownFiles.end();
  }

  // Save-as of the container's subset when a file type is registered for its type number: true when
  // the document was saved. The shell's frame implements it; without a registered type it is false.
  virtual bool SaveContainerAs(CContainer& /*container*/, int /*flag*/) { return false; }
  bool SaveAsIfRegistered(CContainer& container, int flag) { return SaveContainerAs(container, flag); }

 private:
  static CMainFrameBase*& Slot() {
    static CMainFrameBase* frame = nullptr;
    return frame;
  }

  std::vector<platform::win::Hwnd> m_modelessOwners;
  std::vector<CStr> m_knownFiles;
};
