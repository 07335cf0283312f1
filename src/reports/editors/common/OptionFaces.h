// Pieces shared by the option faces of the report types (page, modal dialog, interactive window): the
// "RestrictUser" rule, the controls a template holds, and the block of fields of one plot (shown,
// overlays, automatic scaling and the four axis limits).
#pragma once

#include <cstdint>

#include "foundation/numbers/UnitSelection.h"

class CHVCheckField;
class CHVPoint;
class CHVEditorBase;
template <typename T>
class CHVNumericEditField;

// Whether the "RestrictUser" application option is set.
bool IsUserRestricted();
// Disables every field of the face while the user is restricted; called once its fields are attached.
void RestrictFaceFields(CHVEditorBase& face);
// Whether the template of the resource module holds a control of that id.
bool TemplateHasControl(uint32_t templateId, int controlId);

// One axis-limit field: the unit list (none: the no-unit list), width and decimals, label and unit
// statics, and limits (none when minimum > maximum).
struct SPlotLimitField {
  int controlId = 0;
  double* value = nullptr;
  CUnitList units;
  int width = 10;
  int decimals = 6;
  int labelId = 0;
  int unitId = 0;
  double minimum = 1.0;
  double maximum = 0.0;
};

// The controls and members of one plot's block. A control the template lacks makes no field.
struct SPlotBlock {
  int showId = 0;
  uint16_t* show = nullptr;
  int overlayId = 0;
  uint16_t* overlay = nullptr;
  int autoXId = 0;
  uint16_t* autoX = nullptr;
  int autoYId = 0;
  uint16_t* autoY = nullptr;
  SPlotLimitField minX, maxX, minY, maxY;
};

// Adds the block in the order shown, overlay, x auto, y auto (the three enabled while shown is checked),
// then minimum and maximum x (enabled while x auto is clear) and y likewise, each pair ordered by a
// minimum/maximum sub-editor. Answers the check field of "shown" (null when the template lacks it).
CHVCheckField* AddPlotBlock(CHVEditorBase& face, uint32_t templateId, const SPlotBlock& block);
// A numeric field with its limits (when minimum <= maximum); null when the template lacks the control.
CHVNumericEditField<double>* AddLimitField(CHVEditorBase& face, uint32_t templateId, const SPlotLimitField& spec);
// Orders a pair of fields (either may be null, then nothing is ordered).
void AddMinMaxPair(CHVEditorBase& face, CHVNumericEditField<double>* minimum, CHVNumericEditField<double>* maximum);

// The usual plot of a surface-area face: x from 0 to 1 in relative pressure (the minimum without unit,
// limited to 0 to 1; the maximum with the unit text, unlimited), y in one unit type within plus and minus a
// limit; the axis corners as points (x, y).
struct SPlotIds {
  int show, overlay, autoX, autoY;
  int minX, maxX, minY, maxY;
  int minXLabel, maxXUnit, minYLabel, maxYUnit;
};
struct SPlotMembers {
  uint16_t* show;
  uint16_t* overlay;
  uint16_t* autoX;
  uint16_t* autoY;
  CHVPoint* minimum;
  CHVPoint* maximum;
};
struct SPlotFormats {
  int xWidth, xDecimals;
  CUnitList yUnits;
  int yWidth, yDecimals;
  double yLimit;
};
SPlotBlock MakeRelativePressurePlot(const SPlotIds& ids, const SPlotMembers& members, const SPlotFormats& formats);
