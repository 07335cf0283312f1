// CModelessOwner: the handle through which other objects hold a modeless form dialog, itself held by
// shared ownership. The dialog deletes itself once its window is gone and tells the owner, which
// forgets it and never touches it again. A step view that is no dialog derives an owner of its own
// (no dialog) and answers its window and its close.
#pragma once

#include <memory>

#include "ui/dialogs/FormDialog.h"

class CModelessOwner : public CHVFormDialog::IObserver {
 public:
  explicit CModelessOwner(CHVFormDialog* dialog);
  CModelessOwner(const CModelessOwner&) = delete;
  CModelessOwner& operator=(const CModelessOwner&) = delete;
  // Closes the dialog as CloseModelessDialog does.
  ~CModelessOwner() override;

  // Creates the dialog's window modelessly under the parent; false without a dialog.
  bool CreateDialog(platform::win::Hwnd parent);
  // Destroys the window of a modeless dialog that has one (answering whether it was destroyed) and
  // forgets the dialog in any case.
  virtual int CloseModelessDialog();
  void OnFormDialogDestroyed() override { m_dialog = nullptr; }
  // The window of what is owned: the dialog's (none without one).
  virtual platform::win::Hwnd GetWindow() const;

  CHVFormDialog* GetDialog() const { return m_dialog; }

 private:
  CHVFormDialog* m_dialog;
};

inline std::shared_ptr<CModelessOwner> MakeModelessOwner(CHVFormDialog* dialog) {
  return std::make_shared<CModelessOwner>(dialog);
}
