/*
 * Builds the page's check boxes on pointers into the report type's own flags, so the type must
 * outlive the page and must not be null.
 */
#include "reports/general/ValidationEditor.h"

#include "app/FileSubsystem.h"
#include "platform/win/WindowSystem.h"
#include "reports/general/ValidationReportType.h"
#include "ui/fields/CheckField.h"

CValidationEditor::CValidationEditor(uint32_t templateId, CValidationReportType* type, platform::win::Hwnd parent)
    : CHVEditor(templateId, nullptr, type, type->GetFileName(), {}, parent), m_type(type) {
  const platform::win::Hwnd window = GetSafeHwnd();
  for (int i = 0; i < CValidationReportType::kFlagCount; ++i)
    if (platform::win::System().GetDlgItem(window, kFirstCheck + i) != platform::win::kNoWindow)
      AddCheckField(m_type->FlagData(i), kFirstCheck + i);
  // Disabling comes last, once every check box has been added and attached, so that it covers them
  // all.
  AttachFields();
  // A restricted user sees the options without changing them.
  if (const CFileSubsystem* files = GetFileSubsystem(); files && files->IsRestrictUser()) DisableAllFields();
}
