// The options page of the Freundlich report type on template 5270: the given monolayer capacity, the three
// further flags (only where the template has 11930), report pressures (11020), the tabular check and the
// Freundlich and isotherm plot records.
#pragma once

#include <cstdint>

#include "reports/editors/common/OptionFaceTemplates.h"
#include "reports/isotherm/freundlich/FreundlichReportType.h"

struct SFreundlichFaceKind {
  using Type = CFreundlichReportType;
  static constexpr uint32_t kTemplateId = CFreundlichReportType::kOptionsTemplateId;
  static constexpr int kPressuresButton = 11020;
  static void AddFields(CHVEditorBase& face, Type& type, uint32_t templateId);
  static void EditPressures(CHVEditorBase& face, Type& type);
};

using CFreundlichEditor = TOptionsEditor<SFreundlichFaceKind>;
