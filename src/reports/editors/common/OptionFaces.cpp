/*
 * Builds the check and number fields that option faces share, from plain descriptions of control
 * ids, data addresses and formats. PlotRecordMembers or CornerMembers gathers a plot's data
 * addresses, MakePlotBlock joins them with ids and formats, and AddPlotBlock turns the result into
 * fields on the face and links which check enables which field. The field builders ask
 * TemplateHasControl first and leave out a field whose control is absent. The linking steps accept
 * null, so one description can serve templates that hold different subsets of the controls.
 */
#include "reports/editors/common/OptionFaces.h"

#include <memory>

#include "app/FileSubsystem.h"
#include "gas/editors/MinMaxSubEditor.h"
#include "gas/models/HVPoint.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/options/PlotData.h"
#include "ui/editors/EditorBase.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"

bool IsUserRestricted() {
  const CFileSubsystem* files = GetFileSubsystem();
  // Without a file subsystem the answer is false, so RestrictFaceFields then leaves the face as it
  // is.
  return files != nullptr && files->IsRestrictUser();
}

void RestrictFaceFields(CHVEditorBase& face) {
  if (IsUserRestricted()) face.DisableAllFields();
}

platform::win::Hwnd DialogFrameOf(const CHVEditorBase& face) {
  const platform::win::Hwnd form = face.GetEditorWindow();
  const platform::win::Hwnd frame = platform::win::System().GetParent(form);
  // A form without a parent stands in as its own frame.
  return frame != platform::win::kNoWindow ? frame : form;
}

bool TemplateHasControl(uint32_t templateId, int controlId) {
  const std::optional<platform::win::DialogTemplate> t = platform::resources::FindDialogTemplate(templateId);
  // A missing template reads as one without controls, so the builders below then add nothing.
  if (!t) return false;
  for (const platform::win::DialogItemTemplate& item : t->items)
    if (item.id == controlId) return true;
  return false;
}

CHVNumericEditField<double>* AddLimitField(CHVEditorBase& face, uint32_t templateId, const SPlotLimitField& spec) {
  if (!spec.value || !TemplateHasControl(templateId, spec.controlId)) return nullptr;
  CHVNumericEditField<double>* field = face.Add(MakeNumericEditFieldRanged(
      spec.controlId, spec.value, spec.width, spec.decimals, spec.labelId, spec.unitId, spec.units));
  // Equal bounds still count as limits; the defaults of SPlotLimitField, 1.0 and 0.0, skip this
  // call and leave the field unlimited.
  if (field && spec.minimum <= spec.maximum) field->SetLimits(spec.minimum, spec.maximum);
  return field;
}

void AddMinMaxPair(CHVEditorBase& face, CHVNumericEditField<double>* minimum, CHVNumericEditField<double>* maximum) {
  if (minimum && maximum) new CHVMinMaxSubEditor<double>(&face, minimum, maximum, 0.0);  // owned by the face
}

CHVCheckField* AddCheck(CHVEditorBase& face, uint32_t templateId, int controlId, uint16_t* member) {
  if (!member || !TemplateHasControl(templateId, controlId)) return nullptr;
  return face.AddCheckField(member, controlId);
}

namespace {

// Links the target's enabled state to the check, following its set state or its clear state.
// Either pointer may be null because the template may lack that control; the target then simply
// gets no link.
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
  // The casts give the three pointers one common type, which the braced list needs.
  for (CHVField* dependant :
       {static_cast<CHVField*>(overlay), static_cast<CHVField*>(autoX), static_cast<CHVField*>(autoY)})
    EnableWhen(show, dependant, true);
  // Adds one limit field and its links. With limitsWhileShown the field gets two conditions,
  // automatic scaling clear and the plot shown; otherwise it depends on the automatic check alone.
  const auto limit = [&](const SPlotLimitField& spec, CHVCheckField* automatic) {
    CHVNumericEditField<double>* field = AddLimitField(face, templateId, spec);
    EnableWhen(automatic, field, false);
    if (block.limitsWhileShown) EnableWhen(show, field, true);
    return field;
  };
  CHVNumericEditField<double>* minX = limit(block.minX, autoX);
  CHVNumericEditField<double>* maxX = limit(block.maxX, autoX);
  if (block.orderX) AddMinMaxPair(face, minX, maxX);
  CHVNumericEditField<double>* minY = limit(block.minY, autoY);
  // minY already exists here, so the maximum is added after it, in the same order as the x pair.
  // Unlike x, the y pair has no switch to leave it unordered.
  AddMinMaxPair(face, minY, limit(block.maxY, autoY));
  return show;
}

// Flattens ids, members and formats into one block. All the four-element arrays share the order
// minimum x, maximum x, minimum y, maximum y, so a changed order must be changed in each of them.
// The flags limitsWhileShown and orderX keep their defaults; a caller that needs other values sets
// them on the result.
SPlotBlock MakePlotBlock(const SPlotIds& ids, const SPlotMembers& members, const SAxisFormat (&formats)[4]) {
  SPlotBlock block;
  block.showId = ids.show;
  block.show = members.show;
  block.overlayId = ids.overlay;
  block.overlay = members.overlay;
  block.autoXId = ids.autoX;
  block.autoX = members.autoX;
  block.autoYId = ids.autoY;
  block.autoY = members.autoY;
  const int controls[4] = {ids.minX, ids.maxX, ids.minY, ids.maxY};
  // The label belongs to the minimum field and the unit static to the maximum field of an axis; 0
  // fills the slots that have none.
  const int labels[4] = {ids.minXLabel, 0, ids.minYLabel, 0};
  const int units[4] = {0, ids.maxXUnit, 0, ids.maxYUnit};
  SPlotLimitField* fields[4] = {&block.minX, &block.maxX, &block.minY, &block.maxY};
  for (size_t i = 0; i < 4; ++i) {
    const SAxisFormat& f = formats[i];
    *fields[i] = {controls[i], members.limits[i], f.units,   f.width,  f.decimals,
                  labels[i],   units[i],          f.minimum, f.maximum};
  }
  return block;
}

SPlotMembers PlotRecordMembers(uint16_t* show, CPlotData& plot) {
  SPlotPoint& minimum = plot.PointData(kPlotMinimum);
  SPlotPoint& maximum = plot.PointData(kPlotMaximum);
  // The braces follow the member order of SPlotMembers (show, overlay, autoX, autoY), so flag 4
  // comes before flags 2 and 3. The addresses point into the record itself, which must outlive
  // their use.
  return {show, plot.FlagData(4), plot.FlagData(2), plot.FlagData(3), {&minimum.x, &maximum.x, &minimum.y, &maximum.y}};
}

SPlotMembers CornerMembers(uint16_t* show, uint16_t* overlay, uint16_t* autoX, uint16_t* autoY, CHVPoint& minimum,
                           CHVPoint& maximum) {
  // Coordinate 0 is x and coordinate 1 is y.
  return {show,
          overlay,
          autoX,
          autoY,
          {&minimum.GetCoordinate(0), &maximum.GetCoordinate(0), &minimum.GetCoordinate(1), &maximum.GetCoordinate(1)}};
}

SAxisFormat RelativeMinimumFormat(int width, int decimals) { return {CUnitList(), width, decimals, 0.0, 1.0}; }
SAxisFormat RelativeMaximumFormat(int width, int decimals) {
  // The bounds 1.0 and 0.0 are deliberately reversed: minimum > maximum makes AddLimitField skip
  // SetLimits.
  return {GetUT_RelativePressure(), width, decimals, 1.0, 0.0};
}

void AddTypedRange(CHVEditorBase& face, uint32_t templateId, const STypedField& low, const STypedField& high,
                   double minimum, double maximum) {
  CHVNumericEditField<double>* fields[2] = {nullptr, nullptr};
  const STypedField* specs[2] = {&low, &high};
  for (size_t i = 0; i < 2; ++i) {
    // A skipped entry stays null in fields, and AddMinMaxPair then orders nothing, though the
    // other field is still added and limited.
    if (!specs[i]->number || !TemplateHasControl(templateId, specs[i]->controlId)) continue;
    fields[i] = face.Add(MakeNumericEditField(specs[i]->controlId, *specs[i]->number, 0, specs[i]->unitId));
    // The limits are set without the minimum <= maximum test of AddLimitField, so reversed bounds
    // do not mean "no limits" here.
    if (fields[i]) fields[i]->SetLimits(minimum, maximum);
  }
  AddMinMaxPair(face, fields[0], fields[1]);
}
