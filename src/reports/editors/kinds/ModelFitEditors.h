// The options pages of the model-fit report types: Freundlich on template 5270 and Temkin on 5272. Both
// show the given monolayer capacity (Temkin also the heat of adsorption), the three further flags (only
// where the template has 11930), report pressures (11020), the tabular check and the model and isotherm
// plot records.
#pragma once

#include <cstdint>

#include "reports/editors/common/OptionFaceTemplates.h"
#include "reports/isotherm/freundlich/FreundlichReportType.h"
#include "reports/isotherm/temkin/TemkinReportType.h"

using SFreundlichFaceKind = SOptionKind<CFreundlichReportType, 11020>;
template <>
void SFreundlichFaceKind::AddFields(CHVEditorBase& face, CFreundlichReportType& type, uint32_t templateId);
using STemkinFaceKind = SOptionKind<CTemkinReportType, 11020>;
template <>
void STemkinFaceKind::AddFields(CHVEditorBase& face, CTemkinReportType& type, uint32_t templateId);

using CFreundlichEditor = TOptionsEditor<SFreundlichFaceKind>;
using CTemkinEditor = TOptionsEditor<STemkinFaceKind>;
