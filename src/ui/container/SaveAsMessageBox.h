// CSaveAsMessageBox: the question before saving a file of another program family as a new file.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/FormDialog.h"

class CHVStaticField;

// The question's template and the control of its text.
namespace NContainer {
inline constexpr uint32_t kSaveAsTemplateId = 1258;
inline constexpr int kSaveAsTextId = 1022;
}  // namespace NContainer

class CSaveAsMessageBox : public CHVFormDialog {
 public:
  CSaveAsMessageBox(platform::win::Hwnd parent, const CStr& message, const CStr& title);
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  CStr m_message;
  CStr m_title;
  CHVStaticField* m_text = nullptr;
};
