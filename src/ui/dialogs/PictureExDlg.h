// The start-up splash: a popup that plays splash.gif from the program's folder once with the sound
// splash.wav and closes when the animation ends or the user clicks it. It shows only when both files
// exist, and closes at once when the picture cannot be loaded.
#pragma once

#include "foundation/files/FileSpec.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/PictureEx.h"

class CPictureExDlg : public platform::win::WindowHandler, public CPictureEx::CNotify {
 public:
  static constexpr int kTemplateId = 1002;
  static constexpr int kPictureId = 100;

  // Whether the folder holds both splash.gif and splash.wav.
  static bool SplashFilesExist(const CFileSpec& folder);

  CPictureExDlg(platform::win::Hwnd parent, const CFileSpec& folder);
  ~CPictureExDlg() override;

  // Runs the dialog modally; answers how it ended (IDCANCEL when it closed itself, -1 when it could
  // not be created or the loop ran out of input).
  int RunModal();

  void OnPictureEnd() override;

  platform::win::Hwnd GetSafeHwnd() const { return m_hwnd; }
  CPictureEx& Picture() { return m_picture; }

  // The dialog template: a borderless popup with the picture's static control.
  static platform::win::DialogTemplate Template();

 protected:
  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;
  bool PreTranslateMessage(platform::win::Message& m) override;

 private:
  platform::win::LResult OnInitDialog(const platform::win::MessageCall& call);
  void DoDataExchange();

  platform::win::Hwnd m_parent;
  platform::win::Hwnd m_hwnd = platform::win::kNoWindow;
  CPictureEx m_picture;
};
