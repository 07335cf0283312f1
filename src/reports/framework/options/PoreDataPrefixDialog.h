// The question for a name prefix of pasted pore data sets (template 1330: one text field).
#pragma once

#include "foundation/text/Str.h"
#include "ui/dialogs/FormDialog.h"

class CPoreDataPrefixDialog : public CHVFormDialog {
 public:
  static constexpr uint32_t kTemplateId = 1330;
  static constexpr int kPrefixId = 1331;

  explicit CPoreDataPrefixDialog(CStr& prefix);

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  CStr& m_prefix;
};

// Runs the dialog over the main window; true when it was closed with OK (the prefix then holds the text).
bool RunPoreDataPrefixDialog(CStr& prefix);
