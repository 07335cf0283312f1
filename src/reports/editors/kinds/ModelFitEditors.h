// The options pages of the model-fit report types: Freundlich on template 5270 and Temkin on 5272. Both
// show the given monolayer capacity (Temkin also the heat of adsorption), the three further flags (only
// where the template has 11930), report pressures (11020), the tabular check and the model and isotherm
// plot records.
#pragma once

#include <cstdint>

#include "reports/editors/common/OptionFaceTemplates.h"
#include "reports/isotherm/freundlich/FreundlichReportType.h"
#include "reports/isotherm/temkin/TemkinReportType.h"

struct SFreundlichFaceKind {
  using Type = CFreundlichReportType;
  static constexpr uint32_t kTemplateId = CFreundlichReportType::kOptionsTemplateId;
  static constexpr int kPressuresButton = 11020;
  static void AddFields(CHVEditorBase& face, Type& type, uint32_t templateId);
  static void EditPressures(CHVEditorBase& face, Type& type) { type.EditReportPressures(face); }
};

struct STemkinFaceKind {
  using Type = CTemkinReportType;
  static constexpr uint32_t kTemplateId = CTemkinReportType::kOptionsTemplateId;
  static constexpr int kPressuresButton = 11020;
  static void AddFields(CHVEditorBase& face, Type& type, uint32_t templateId);
  static void EditPressures(CHVEditorBase& face, Type& type) { type.EditReportPressures(face); }
};

using CFreundlichEditor = TOptionsEditor<SFreundlichFaceKind>;
using CTemkinEditor = TOptionsEditor<STemkinFaceKind>;
