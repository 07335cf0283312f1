#include "reports/framework/options/PoreDataPrefixDialog.h"

#include "platform/win/WindowSystem.h"

CPoreDataPrefixDialog::CPoreDataPrefixDialog(CStr& prefix)
    : CHVFormDialog(platform::win::System().GetMainWindow(), kTemplateId), m_prefix(prefix) {}

bool CPoreDataPrefixDialog::OnInitDialog(const platform::win::MessageCall& call) {
  AddTextEditField(kPrefixId, &m_prefix);
  return CHVFormDialog::OnInitDialog(call);
}

bool RunPoreDataPrefixDialog(CStr& prefix) {
  CStr text;
  CPoreDataPrefixDialog dialog(text);
  if (!dialog.RunModal()) return false;
  prefix = text;
  return true;
}
