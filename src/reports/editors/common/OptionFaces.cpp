#include "reports/editors/common/OptionFaces.h"

#include <memory>

#include "app/FileSubsystem.h"
#include "gas/editors/MinMaxSubEditor.h"
#include "gas/models/HVPoint.h"
#include "platform/resources/ResourceTemplates.h"
#include "ui/editors/EditorBase.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"

bool IsUserRestricted() {
  const CFileSubsystem* files = GetFileSubsystem();
  return files != nullptr && files->IsRestrictUser();
}

void RestrictFaceFields(CHVEditorBase& face) {
  if (IsUserRestricted()) face.DisableAllFields();
}

bool TemplateHasControl(uint32_t templateId, int controlId) {
  const std::optional<platform::win::DialogTemplate> t = platform::resources::FindDialogTemplate(templateId);
  if (!t) return false;
  for (const platform::win::DialogItemTemplate& item : t->items)
    if (item.id == controlId) return true;
  return false;
}

CHVNumericEditField<double>* AddLimitField(CHVEditorBase& face, uint32_t templateId, const SPlotLimitField& spec) {
  if (!spec.value || !TemplateHasControl(templateId, spec.controlId)) return nullptr;
  CHVNumericEditField<double>* field = face.Add(MakeNumericEditFieldRanged(
      spec.controlId, spec.value, spec.width, spec.decimals, spec.labelId, spec.unitId, spec.units));
  if (field && spec.minimum <= spec.maximum) field->SetLimits(spec.minimum, spec.maximum);
  return field;
}

void AddMinMaxPair(CHVEditorBase& face, CHVNumericEditField<double>* minimum, CHVNumericEditField<double>* maximum) {
  if (minimum && maximum) new CHVMinMaxSubEditor<double>(&face, minimum, maximum, 0.0);  // owned by the face
}

namespace {

CHVCheckField* AddCheck(CHVEditorBase& face, uint32_t templateId, int controlId, uint16_t* member) {
  if (!member || !TemplateHasControl(templateId, controlId)) return nullptr;
  return face.AddCheckField(member, controlId);
}

void EnableWhen(CHVCheckField* check, CHVField* target, bool checked) {
  if (!check || !target) return;
  if (checked)
    check->EnableWhenChecked(target);
  else
    check->EnableWhenUnchecked(target);
}

}  // namespace

CHVCheckField* AddPlotBlock(CHVEditorBase& face, uint32_t templateId, const SPlotBlock& block) {
  CHVCheckField* show = AddCheck(face, templateId, block.showId, block.show);
  CHVCheckField* overlay = AddCheck(face, templateId, block.overlayId, block.overlay);
  CHVCheckField* autoX = AddCheck(face, templateId, block.autoXId, block.autoX);
  CHVCheckField* autoY = AddCheck(face, templateId, block.autoYId, block.autoY);
  for (CHVField* dependant :
       {static_cast<CHVField*>(overlay), static_cast<CHVField*>(autoX), static_cast<CHVField*>(autoY)})
    EnableWhen(show, dependant, true);
  CHVNumericEditField<double>* minX = AddLimitField(face, templateId, block.minX);
  EnableWhen(autoX, minX, false);
  CHVNumericEditField<double>* maxX = AddLimitField(face, templateId, block.maxX);
  EnableWhen(autoX, maxX, false);
  AddMinMaxPair(face, minX, maxX);
  CHVNumericEditField<double>* minY = AddLimitField(face, templateId, block.minY);
  EnableWhen(autoY, minY, false);
  CHVNumericEditField<double>* maxY = AddLimitField(face, templateId, block.maxY);
  EnableWhen(autoY, maxY, false);
  AddMinMaxPair(face, minY, maxY);
  return show;
}

SPlotBlock MakeRelativePressurePlot(const SPlotIds& ids, const SPlotMembers& members, const SPlotFormats& formats) {
  SPlotBlock block;
  block.showId = ids.show;
  block.show = members.show;
  block.overlayId = ids.overlay;
  block.overlay = members.overlay;
  block.autoXId = ids.autoX;
  block.autoX = members.autoX;
  block.autoYId = ids.autoY;
  block.autoY = members.autoY;
  const int xw = formats.xWidth;
  const int xd = formats.xDecimals;
  const int yw = formats.yWidth;
  const int yd = formats.yDecimals;
  const double y = formats.yLimit;
  block.minX = {ids.minX, &members.minimum->GetCoordinate(0), CUnitList(), xw, xd, ids.minXLabel, 0, 0.0, 1.0};
  block.maxX = {ids.maxX, &members.maximum->GetCoordinate(0), GetUT_RelativePressure(), xw, xd, 0, ids.maxXUnit, 1.0,
                0.0};
  block.minY = {ids.minY, &members.minimum->GetCoordinate(1), formats.yUnits, yw, yd, ids.minYLabel, 0, -y, y};
  block.maxY = {ids.maxY, &members.maximum->GetCoordinate(1), formats.yUnits, yw, yd, 0, ids.maxYUnit, -y, y};
  return block;
}
