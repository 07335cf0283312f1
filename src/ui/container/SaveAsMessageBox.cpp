/*
 * Asks a question in a small modal dialog: the caller's message and title are kept until the
 * dialog is initialised and then put into its text control and caption, and the caller reads the
 * answer from RunModal.
 */
#include "ui/container/SaveAsMessageBox.h"

#include "ui/fields/StaticField.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

CSaveAsMessageBox::CSaveAsMessageBox(Hwnd parent, const CStr& message, const CStr& title)
    : CHVFormDialog(parent, NContainer::kSaveAsTemplateId), m_message(message), m_title(title) {}

bool CSaveAsMessageBox::OnInitDialog(const win::MessageCall& call) {
  CHVFormDialog::OnInitDialog(call);
  win::System().SetWindowText(GetEditorWindow(), m_title.Text());
  m_text = AddStaticField(NContainer::kSaveAsTextId);
  AttachFields();
  if (Hwnd text = win::System().GetDlgItem(GetEditorWindow(), NContainer::kSaveAsTextId); text != kNoWindow)
    win::System().SetWindowText(text, m_message.Text());
  return true;
}
