// The application's main window as the document containers see it. Callers test that the application's
// main window is the main frame before asking it anything. The main frame of the shell
// (app/MainFrame.h) implements it; the application makes it its main window.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/runtime/ServiceSlot.h"
#include "foundation/text/Str.h"
#include "platform/win/WindowTypes.h"

class CContainer;
class CCoordSubset;
class CFileSpec;

class CMainFrameBase : public TServiceSlot<CMainFrameBase> {
 public:
  CMainFrameBase(const CMainFrameBase&) = delete;
  CMainFrameBase& operator=(const CMainFrameBase&) = delete;
  virtual ~CMainFrameBase() = default;

  // The application's main window when it is the main frame; none otherwise.
  static CMainFrameBase* GetMainFrame() { return Get(); }
  // The application makes the frame its main window (none: the main window is something else).
  static void SetMainWindow(CMainFrameBase* frame) { Install(frame); }

  // The data subset of the active document window, or none; with a non-zero type id none unless the
  // subset's own type number equals it.
  virtual CCoordSubset* GetActiveDocument(uint16_t typeId, int flag) = 0;

  // The open document windows (top-level containers and the editor windows they register).
  virtual void AddModelessOwner(platform::win::Hwnd window) = 0;
  virtual void RemoveModelessOwner(platform::win::Hwnd window) = 0;
  virtual bool HasModelessOwner(platform::win::Hwnd window) const = 0;
  virtual const std::vector<platform::win::Hwnd>& GetModelessOwners() const = 0;

  // Whether a document window of the frame shows the file.
  virtual bool IsFileOpen(const CFileSpec& file) const = 0;
  // Shows each file: the window that shows it comes to the front, else the file opens in a new one.
  virtual void OpenFiles(const std::vector<CFileSpec>& /*files*/) {}

  // The set of known file paths; a path already there is not added again.
  virtual void RememberFile(const CStr& path) = 0;
  virtual bool IsRememberedFile(const CStr& path) const = 0;
  // Removes the path from the set (nothing when it is not there).
  virtual void ForgetFile(const CStr& path) = 0;

  // Save-as of the container's subset when a file type is registered for its type number: true when
  // the document was saved.
  virtual bool SaveContainerAs(CContainer& container, int flag) = 0;
  bool SaveAsIfRegistered(CContainer& container, int flag) { return SaveContainerAs(container, flag); }

 protected:
  CMainFrameBase() = default;
};
