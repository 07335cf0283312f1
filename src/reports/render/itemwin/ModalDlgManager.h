// Remembers the modal dialog a window has open, so that a window destroyed while its dialog runs ends
// that dialog (result 3).
#pragma once

#include "platform/win/WindowTypes.h"

class CModalDlgManager {
 public:
  static constexpr int kEndedByOwner = 3;

  CModalDlgManager() = default;
  CModalDlgManager(const CModalDlgManager&) = delete;
  CModalDlgManager& operator=(const CModalDlgManager&) = delete;
  virtual ~CModalDlgManager();

  void SetActiveDialog(platform::win::Hwnd dialog) { m_activeDialog = dialog; }
  void ClearActiveDialog() { m_activeDialog = platform::win::kNoWindow; }
  platform::win::Hwnd GetActiveDialog() const { return m_activeDialog; }

 private:
  platform::win::Hwnd m_activeDialog = platform::win::kNoWindow;
};
