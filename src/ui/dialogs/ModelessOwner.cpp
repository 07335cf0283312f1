#include "ui/dialogs/ModelessOwner.h"

using namespace platform::win;

CModelessOwner::CModelessOwner(CHVFormDialog* dialog) : m_dialog(dialog) {
  if (m_dialog) m_dialog->AddObserver(this);
}

CModelessOwner::~CModelessOwner() { CloseModelessDialog(); }

bool CModelessOwner::CreateDialog(Hwnd parent) { return m_dialog && m_dialog->CreateModeless(parent); }

int CModelessOwner::CloseModelessDialog() {
  CHVFormDialog* dialog = m_dialog;
  int result = 0;
  if (dialog && dialog->IsModeless() && dialog->GetEditorWindow() != kNoWindow) {
    // The dialog tells this owner and deletes itself while its window goes.
    result = System().DestroyWindow(dialog->GetEditorWindow()) ? 1 : 0;
  } else if (dialog) {
    // A dialog that lives on must not call an owner that is gone.
    dialog->RemoveObserver(this);
  }
  m_dialog = nullptr;
  return result;
}

Hwnd CModelessOwner::GetWindow() const { return m_dialog ? m_dialog->GetEditorWindow() : kNoWindow; }
