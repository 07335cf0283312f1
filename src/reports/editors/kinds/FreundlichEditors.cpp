/*
 * Builds the Freundlich options page by binding its controls directly to the type's members. Two
 * plot blocks are added: one on logarithmic axes for the Freundlich plot, one on plain pressure
 * and amount for the isotherm. Controls that some templates lack are tested for first.
 */
#include "reports/editors/kinds/FreundlichEditors.h"

#include "foundation/numbers/TypedNumberDefs.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"

void SFreundlichFaceKind::AddFields(CHVEditorBase& face, Type& type, uint32_t templateId) {
  CHVCheckField* useCapacity = AddCheck(face, templateId, 100, &type.m_useCapacity);
  if (TemplateHasControl(templateId, 101)) {
    CHVNumericEditField<double>* capacity = face.Add(MakeNumericEditField(101, type.m_capacity, 0, 102));
    // The capacity can be entered only while its check is set; the link is made only when both
    // fields exist.
    if (useCapacity && capacity) useCapacity->EnableWhenChecked(capacity);
  }
  // Control 11930 stands for the whole group: if it is present, 11930, 11931 and 11932 are bound
  // to m_aux[0], m_aux[1] and m_aux[2].
  if (TemplateHasControl(templateId, 11930))
    for (int i = 0; i < 3; ++i) face.AddCheckField(&type.m_aux[static_cast<size_t>(i)], 11930 + i);
  AddCheck(face, templateId, 11016, &type.m_showTable);
  // The x limits of the Freundlich plot are not ordered against each other.
  const CUnitList& logP = GetUT_GasLogPressure();
  const CUnitList& logQ = GetUT_GasLogAmountAdsorbed();
  // These limits are logarithms, so negative values such as -5 are ordinary entries on both axes.
  const SAxisFormat model[4] = {
      {logP, 7, 5, -5.0, 3.0}, {logP, 7, 5, -5.0, 3.0}, {logQ, 1, 4, -4.0, 4.0}, {logQ, 6, 4, -4.0, 4.0}};
  SPlotBlock modelPlot = MakePlotBlock({11014, 11046, 11032, 11033, 11034, 11035, 11036, 11037, 11057, 0, 11060, 0},
                                       PlotRecordMembers(&type.m_showModel, type.m_modelPlot), model);
  modelPlot.maxY.labelId = 11052;
  modelPlot.limitsWhileShown = true;
  modelPlot.orderX = false;
  AddPlotBlock(face, templateId, modelPlot);
  const double n = DVolumeAds::Definition().maximum;
  const CUnitList& pressure = GetUT_GasPressure();
  const CUnitList& amount = GetUT_GasAmountAdsorbed();
  const SAxisFormat isotherm[4] = {
      {pressure, 11, 6, 0.0, 1000.0}, {pressure, 11, 6, 0.0, 1000.0}, {amount, 10, 4, -n, n}, {amount, 10, 4, -n, n}};
  AddPlotBlock(face, templateId,
               MakePlotBlock({11015, 11047, 11040, 11041, 11042, 11043, 11044, 11045, 11061, 11053, 11062, 11054},
                             PlotRecordMembers(&type.m_showIsotherm, type.m_isothermPlot), isotherm));
}

void SFreundlichFaceKind::EditPressures(CHVEditorBase& face, Type& type) { type.EditReportPressures(face); }
