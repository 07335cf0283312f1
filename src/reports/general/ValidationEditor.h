// The options page of the validation report: one check box per selection flag (control 100 + i), each
// made only when the template has its control.
#pragma once

#include <cstdint>

#include "ui/editors/Editor.h"

class CValidationReportType;

class CValidationEditor : public CHVEditor {
 public:
  static constexpr uint32_t kTemplateId = 5356;
  static constexpr int kFirstCheck = 100;

  CValidationEditor(uint32_t templateId, CValidationReportType* type, platform::win::Hwnd parent);

 private:
  CValidationReportType* m_type;
};
