/*
 * Binds the controls of an option face to the data of a BET report type, so edits go straight into
 * the type. The two plot blocks come from one local table and run through the same loop, which
 * means a difference between them belongs in the table's rows. The report pressures are handled
 * apart from the fields, through a call on the type.
 */
#include "reports/editors/kinds/BETEditors.h"

#include <memory>

#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/isotherm/bet/BETReportType.h"

namespace {

using B = CBETReportType;

}  // namespace

template <>
void SBETFaceKind::AddFields(CHVEditorBase& face, CBETReportType& type, uint32_t templateId) {
  AddCheck(face, templateId, NBETFaces::kTabular, type.PartData(B::ShowTabular));
  struct SPlot {
    SPlotIds ids;
    int part, overlay, autoX, autoY, minimum, maximum;
    int xWidth, xDecimals;
    CUnitList yUnits;
    int yWidth, yDecimals;
    double yLimit;
  };
  const SPlot plots[] = {
      {{NBETFaces::kTransformPlot, 11046, 11032, 11033, 11034, 11035, 11036, 11037, 11057, 11051, 11060, 11052},
       B::ShowTransformPlot,
       B::TransformOverlay,
       B::TransformAutoX,
       B::TransformAutoY,
       B::TransformAxisMin,
       B::TransformAxisMax,
       10,
       8,
       GetUT_GasAmountAdsorbedInv(),
       9,
       6,
       DBETTransform::Definition().maximum},
      {{NBETFaces::kIsothermPlot, 11047, 11040, 11041, 11042, 11043, 11044, 11045, 11061, 11053, 11062, 11054},
       B::ShowIsothermPlot,
       B::IsothermOverlay,
       B::IsothermAutoX,
       B::IsothermAutoY,
       B::IsothermAxisMin,
       B::IsothermAxisMax,
       11,
       9,
       GetUT_GasAmountAdsorbed(),
       9,
       4,
       DVolumeAds::Definition().maximum}};
  for (const SPlot& p : plots) {
    const SPlotMembers members =
        CornerMembers(type.PartData(p.part), type.FlagData(p.overlay), type.FlagData(p.autoX), type.FlagData(p.autoY),
                      type.CornerData(p.minimum), type.CornerData(p.maximum));
    // The y limits run from minus the quantity's largest value to plus it, and the same format
    // serves the minimum and the maximum. The formats below are ordered x minimum, x maximum, y
    // minimum, y maximum.
    const SAxisFormat y{p.yUnits, p.yWidth, p.yDecimals, -p.yLimit, p.yLimit};
    const SAxisFormat formats[4] = {RelativeMinimumFormat(p.xWidth, p.xDecimals),
                                    RelativeMaximumFormat(p.xWidth, p.xDecimals), y, y};
    AddPlotBlock(face, templateId, MakePlotBlock(p.ids, members, formats));
  }

  AddTypedRange(face, templateId, {NBETFaces::kFitStart, &type.FitStartData(), 0},
                {NBETFaces::kFitEnd, &type.FitEndData(), 11680}, 0.0, 1.0);
}

template <>
void SBETFaceKind::EditPressures(CHVEditorBase& face, CBETReportType& type) {
  // The flag is passed by address as a local copy, while the list is handed over as the type's
  // own. The setter afterwards writes the flag back; without it a changed flag would be lost.
  uint16_t use = type.GetUsePressureTable();
  type.EditReportPressures(face, &type.GetPressureTable(), &use);
  type.SetUsePressureTable(use);
}
