// The application's main window, an MDI frame. Only its identity and what the document containers ask
// of it are here so far. A frame that is the application's main window stops being it when destroyed.
#pragma once

#include <cstdint>
#include <vector>

#include "app/MainFrameBase.h"
#include "foundation/text/Str.h"
#include "platform/win/WindowTypes.h"

class CMainFrame : public CMainFrameBase {
 public:
  CMainFrame() = default;
  ~CMainFrame() override;

  // None so far: the active document window comes with the shell's document windows.
  CCoordSubset* GetActiveDocument(uint16_t typeId, int flag) override;

  void AddModelessOwner(platform::win::Hwnd window) override;
  void RemoveModelessOwner(platform::win::Hwnd window) override;
  bool HasModelessOwner(platform::win::Hwnd window) const override;
  const std::vector<platform::win::Hwnd>& GetModelessOwners() const override { return m_modelessOwners; }

  // False so far: the document windows come with the shell's document windows.
  bool IsFileOpen(const CFileSpec& file) const override;

  void RememberFile(const CStr& path) override;
  bool IsRememberedFile(const CStr& path) const override;

  // False so far: no file type is registered for save-as yet.
  bool SaveContainerAs(CContainer& container, int flag) override;

 private:
  std::vector<platform::win::Hwnd> m_modelessOwners;
  std::vector<CStr> m_knownFiles;
};
