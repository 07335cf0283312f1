/*
 * Lays out the Langmuir options by handing control ids, the type's plot records and axis formats
 * to shared helpers: the tabular check, two plot blocks and the range of fit pressures. The
 * helpers receive pointers or records of the type itself, so the fields edit it directly.
 */
#include "reports/editors/kinds/LangmuirEditors.h"

#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/editors/common/OptionFaces.h"

template <>
void SLangmuirFaceKind::AddFields(CHVEditorBase& face, CLangmuirReportType& type, uint32_t templateId) {
  AddCheck(face, templateId, 11016, type.ShowTableData());
  const CUnitList& pressure = GetUT_GasPressure();
  const double m = DLangmuirTransform::Definition().maximum;
  const double n = DVolumeAds::Definition().maximum;
  // Both y limits have the unit pressure per amount adsorbed; the two entries merely compose it in
  // opposite order. The range is symmetric, from -m to m.
  const SAxisFormat transformY[2] = {{GetUT_GasPressure().Compose(GetUT_GasAmountAdsorbedInv()), 9, 3, -m, m},
                                     {GetUT_GasAmountAdsorbedInv().Compose(GetUT_GasPressure()), 9, 3, -m, m}};
  // The four formats are two for the x limits followed by two for the y limits, an order the
  // isotherm block below repeats.
  const SAxisFormat transform[4] = {
      {pressure, 10, 5, 0.0, 1000.0}, {pressure, 10, 5, 0.0, 1000.0}, transformY[0], transformY[1]};
  AddPlotBlock(
      face, templateId,
      MakePlotBlock({11014, 11046, 11032, 11033, 11034, 11035, 11036, 11037, 11057, 11051, 11060, 11052},
                    PlotRecordMembers(type.ShowTransformPlotData(), type.GetTransformPlotOptions()), transform));
  const CUnitList& amount = GetUT_GasAmountAdsorbed();
  const SAxisFormat isotherm[4] = {
      {pressure, 10, 5, 0.0, 1000.0}, {pressure, 11, 6, 0.0, 1000.0}, {amount, 9, 4, -n, n}, {amount, 9, 4, -n, n}};
  AddPlotBlock(face, templateId,
               MakePlotBlock({11015, 11047, 11040, 11041, 11042, 11043, 11044, 11045, 11061, 11053, 11062, 11054},
                             PlotRecordMembers(type.ShowIsothermPlotData(), type.GetIsothermPlotOptions()), isotherm));
  // Both fit pressures are held to 0 through 1000, the same range as the pressure axes.
  AddTypedRange(face, templateId, {11678, &type.FitPressureFromData(), 0}, {11680, &type.FitPressureToData(), 11679},
                0.0, 1000.0);
}
