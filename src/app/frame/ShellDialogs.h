// The small dialogs of the main frame: the About box, the window list behind "More Windows...", the
// create-folder dialog and the library manager over the libraries the file kinds use as default folders.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "ui/dialogs/FormDialog.h"

class CMainFrame;
struct zEvent;

class CAboutDlg : public CHVFormDialog {
 public:
  static constexpr uint32_t kTemplateId = 999;
  enum : int { kCompanyId = 101, kProductId = 102, kVersionId = 103, kCopyrightId = 104, kTrademarksId = 105 };
  static constexpr int kIconId = 106;
  static constexpr uint32_t kTitleFormatId = 2565;

  CAboutDlg();

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;
};

// The frame's own window list: every window of the window menu; OK activates the chosen one, "Close"
// asks the chosen windows to close.
class CWindowMenuDlg : public CHVFormDialog {
 public:
  static constexpr uint32_t kTemplateId = 9220;
  static constexpr int kListId = 100;
  static constexpr int kCloseId = 101;
  static constexpr int kHelpId = 16921;

  explicit CWindowMenuDlg(CMainFrame& frame);

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;
  bool ConfirmOk() override;

 private:
  bool OnCloseWindows(zEvent* event);
  void FillList();

  CMainFrame& m_frame;
  std::vector<platform::win::Hwnd> m_windows;
};

class CCreateDirectoryForm : public CHVFormDialog {
 public:
  CCreateDirectoryForm();

  const CStr& GetMessage() const { return m_message; }

 protected:
  bool ConfirmOk() override;

 private:
  CStr m_parentFolder;
  CStr m_name;
  CStr m_message;
};

class CLibraryManagerDlg : public CHVFormDialog {
 public:
  static constexpr uint32_t kTemplateId = 1240;
  static constexpr int kListId = 2195;
  static constexpr int kManageId = 2194;
  static constexpr uint32_t kTitleId = 2926;

  struct SLibrary {
    CStr name;
    int32_t kind = 0;
    CFileSpec file;
  };
  // One entry per file kind (ascending) whose default folder names an existing library file.
  static std::vector<SLibrary> ListLibraries();
  // Manages one library; by default its file (our own text form) opens with the desktop's editor.
  using Manager = std::function<void(const CFileSpec& library)>;
  static void SetManager(Manager manager);

  CLibraryManagerDlg();

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  bool OnManage(zEvent* event);

  std::vector<SLibrary> m_libraries;
};

void ShowAboutBox();
void ShowLibraryManager();
// The create-folder dialog; its result is shown as a message.
void ShowCreateFolderDialog();
// Installs the frame's own window list as the dialog behind "More Windows...".
void InstallWindowListDialog();
