/*
 * Builds the option faces of the Freundlich and Temkin types from one common layout. Each
 * AddFields first adds its own checked numbers, then passes its model axis formats, x-order flags
 * and isotherm field width to AddModelFitFields, which adds the parts both share. The fields are
 * bound to members of the type, so whatever a face changes is changed in the report type itself.
 */
#include "reports/editors/kinds/ModelFitEditors.h"

#include "foundation/numbers/TypedNumberDefs.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"

namespace {

// A typed number under its check box.
void AddCheckedNumber(CHVEditorBase& face, uint32_t templateId, int checkId, uint16_t* flag, int numberId,
                      TFormattedNumeric<double>& number, int labelId, int unitId) {
  // The check is added even if the template has no number control; then it simply has nothing to
  // enable.
  CHVCheckField* check = AddCheck(face, templateId, checkId, flag);
  if (!TemplateHasControl(templateId, numberId)) return;
  CHVNumericEditField<double>* field = face.Add(MakeNumericEditField(numberId, number, labelId, unitId));
  if (check && field) check->EnableWhenChecked(field);
}

// The further flags, the tabular check and the two plots of a model-fit type; the model plot's limits also
// need the plot shown, the isotherm plot's follow their autoscale checks only.
void AddModelFitFields(CHVEditorBase& face, CModelFitReportType& type, uint32_t templateId,
                       const SAxisFormat (&model)[4], bool orderModelX, bool orderIsothermX, int isothermYWidth) {
  // The first id answers for all three flags, so a template with 11930 must also have 11931 and
  // 11932.
  if (TemplateHasControl(templateId, 11930))
    for (int i = 0; i < 3; ++i) face.AddCheckField(&type.m_aux[static_cast<size_t>(i)], 11930 + i);
  AddCheck(face, templateId, 11016, &type.m_showTable);
  SPlotBlock modelPlot = MakePlotBlock({11014, 11046, 11032, 11033, 11034, 11035, 11036, 11037, 11057, 0, 11060, 0},
                                       PlotRecordMembers(&type.m_showModel, type.m_modelPlot), model);
  // The maximum's label is set by hand because the id list above passes 0 in the place where the
  // isotherm list has 11054.
  modelPlot.maxY.labelId = 11052;
  modelPlot.limitsWhileShown = true;
  // The caller decides for each plot whether its x limits are kept in order, as the two types
  // differ in this.
  modelPlot.orderX = orderModelX;
  AddPlotBlock(face, templateId, modelPlot);
  const double n = DVolumeAds::Definition().maximum;
  const CUnitList& pressure = GetUT_GasPressure();
  const CUnitList& amount = GetUT_GasAmountAdsorbed();
  const SAxisFormat isotherm[4] = {{pressure, 11, 6, 0.0, 1000.0},
                                   {pressure, 11, 6, 0.0, 1000.0},
                                   {amount, isothermYWidth, 4, -n, n},
                                   {amount, isothermYWidth, 4, -n, n}};
  SPlotBlock isothermPlot =
      MakePlotBlock({11015, 11047, 11040, 11041, 11042, 11043, 11044, 11045, 11061, 11053, 11062, 11054},
                    PlotRecordMembers(&type.m_showIsotherm, type.m_isothermPlot), isotherm);
  isothermPlot.orderX = orderIsothermX;
  AddPlotBlock(face, templateId, isothermPlot);
}

}  // namespace

template <>
void SFreundlichFaceKind::AddFields(CHVEditorBase& face, CFreundlichReportType& type, uint32_t templateId) {
  AddCheckedNumber(face, templateId, 100, &type.m_useCapacity, 101, type.m_capacity, 0, 102);
  // The x limits of the Freundlich plot are not ordered against each other.
  const CUnitList& logP = GetUT_GasLogPressure();
  // The amount axis is logarithmic too, so its limits of -4 to 4 are exponents and may be
  // negative.
  const CUnitList& logQ = GetUT_GasLogAmountAdsorbed();
  const SAxisFormat model[4] = {
      {logP, 7, 5, -5.0, 3.0}, {logP, 7, 5, -5.0, 3.0}, {logQ, 1, 4, -4.0, 4.0}, {logQ, 6, 4, -4.0, 4.0}};
  // The flags leave the model plot's x limits unordered but order those of the isotherm plot,
  // whose y fields are 10 wide.
  AddModelFitFields(face, type, templateId, model, false, true, 10);
}

template <>
void STemkinFaceKind::AddFields(CHVEditorBase& face, CTemkinReportType& type, uint32_t templateId) {
  AddCheckedNumber(face, templateId, 100, &type.m_useCapacity, 101, type.m_capacity, 0, 102);
  // A stored heat below its definition's minimum is shown and kept as that minimum.
  const double minimum = DHeatOfAdsorption::Definition().minimum;
  // The value is raised in the type before the field is made, so just opening the face can change
  // the stored heat. A heat at or above the minimum is left alone.
  if (type.m_heat.GetValue() < minimum) type.m_heat.SetValue(minimum);
  AddCheckedNumber(face, templateId, 103, &type.m_useHeat, 104, type.m_heat, 105, 0);
  // The x limits are natural logarithms of pressure: the upper bound of 7 corresponds to about
  // 1097 in the pressure unit, and the lower bound of -12 to about 0.000006.
  const CUnitList& lnP = GetUT_GasLnPressure();
  const double m = DVolumeAds::Definition().maximum;
  const SAxisFormat model[4] = {{lnP, 9, 5, -12.0, 7.0},
                                {lnP, 9, 5, -12.0, 7.0},
                                {GetUT_GasAmountAdsorbed(), 9, 4, -m, m},
                                {GetUT_GasAmountAdsorbed(), 9, 4, -m, m}};
  // Here neither plot has its x limits ordered, unlike the Freundlich face, which orders those of
  // its isotherm plot.
  AddModelFitFields(face, type, templateId, model, false, false, 9);
}
