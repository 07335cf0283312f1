/*
 * Builds the message window on one of two dialog templates and puts its text in a static field.
 * The log is held by plain pointer, so a non-null log must still exist when the destructor calls
 * it.
 */
#include "security/log/MessagePost.h"

#include "security/log/LogUI.h"
#include "ui/fields/StaticField.h"

CMessagePost::CMessagePost(const CStr& text, int32_t context, CLogUI* owner, bool severe)
    : CHVFormDialog(platform::win::kNoWindow, severe ? kSevereTemplateId : kTemplateId),
      m_text(text),
      m_context(context),
      m_owner(owner) {
  SetTitle(CLogUI::GetApplicationName());
  m_textField = AddStaticField(kTextControlId, m_text);
  if (m_owner) m_owner->AddMessageWindow(this);
}

CMessagePost::~CMessagePost() {
  if (m_owner) m_owner->RemoveMessageWindow(this);
}

void CMessagePost::SetText(const CStr& text) {
  m_text = text;
  if (m_textField) m_textField->SetText(m_text);
}
