// CMessagePost: the small modeless window that shows a notice or pop-up message of the application log.
// It is listed in its log's open message windows from construction to destruction.
#pragma once

#include <cstdint>

#include "ui/dialogs/FormDialog.h"

class CLogUI;
class CHVStaticField;

class CMessagePost : public CHVFormDialog {
 public:
  static constexpr uint32_t kSevereTemplateId = 1071;
  static constexpr uint32_t kTemplateId = 1072;
  static constexpr int kTextControlId = 1007;

  CMessagePost(const CStr& text, int32_t context, CLogUI* owner, bool severe);
  ~CMessagePost() override;

  const CStr& GetText() const { return m_text; }
  int32_t GetContext() const { return m_context; }
  // Shows another text in the open window.
  void SetText(const CStr& text);

 private:
  CStr m_text;
  int32_t m_context;
  CLogUI* m_owner;
  CHVStaticField* m_textField = nullptr;
};
