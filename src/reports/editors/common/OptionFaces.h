// Pieces shared by the option faces of the report types (page, modal dialog, interactive window): the
// "RestrictUser" rule, the controls a template holds, and the block of fields of one plot (shown,
// overlays, automatic scaling and the four axis limits).
#pragma once

#include <cstdint>

#include "foundation/numbers/UnitSelection.h"
#include "platform/win/WindowTypes.h"

class CHVCheckField;
class CHVPoint;
class CPlotData;
class CHVEditorBase;
template <typename T>
class CHVNumericEditField;
template <typename T>
class TFormattedNumeric;

// Whether the "RestrictUser" application option is set.
bool IsUserRestricted();
// Disables every field of the face while the user is restricted; called once its fields are attached.
void RestrictFaceFields(CHVEditorBase& face);
// The window of a dialog face that its own modal dialogs open over: the frame around its form.
platform::win::Hwnd DialogFrameOf(const CHVEditorBase& face);
// Whether the template of the resource module holds a control of that id.
bool TemplateHasControl(uint32_t templateId, int controlId);

// A check field over the member; null when the template lacks the control.
CHVCheckField* AddCheck(CHVEditorBase& face, uint32_t templateId, int controlId, uint16_t* member);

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
  // The limit fields are also enabled only while the plot is shown.
  bool limitsWhileShown = false;
  // The x limits are ordered by a minimum/maximum sub-editor.
  bool orderX = true;
};

// Adds the block in the order shown, overlay, x auto, y auto (the three enabled while shown is checked),
// then minimum and maximum x (enabled while x auto is clear) and y likewise, each pair ordered by a
// minimum/maximum sub-editor. Answers the check field of "shown" (null when the template lacks it).
CHVCheckField* AddPlotBlock(CHVEditorBase& face, uint32_t templateId, const SPlotBlock& block);
// A numeric field with its limits (when minimum <= maximum); null when the template lacks the control.
CHVNumericEditField<double>* AddLimitField(CHVEditorBase& face, uint32_t templateId, const SPlotLimitField& spec);
// Orders a pair of fields (either may be null, then nothing is ordered).
void AddMinMaxPair(CHVEditorBase& face, CHVNumericEditField<double>* minimum, CHVNumericEditField<double>* maximum);

// The ids and members of a plot block and the formats of its four limit fields (minimum x, maximum x,
// minimum y, maximum y).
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
  double* limits[4];
};
struct SAxisFormat {
  CUnitList units;
  int width, decimals;
  double minimum, maximum;  // none when minimum > maximum
};
SPlotBlock MakePlotBlock(const SPlotIds& ids, const SPlotMembers& members, const SAxisFormat (&formats)[4]);
// The members of a plot record: flag 4 overlays, flags 2 and 3 x and y automatic, its two points.
SPlotMembers PlotRecordMembers(uint16_t* show, CPlotData& plot);
// The members of a flag and corner layout: the corners as points (x, y).
SPlotMembers CornerMembers(uint16_t* show, uint16_t* overlay, uint16_t* autoX, uint16_t* autoY, CHVPoint& minimum,
                           CHVPoint& maximum);
// The limits of a relative-pressure x axis: the minimum without unit within 0 to 1, the maximum with the
// relative-pressure unit and no limits.
SAxisFormat RelativeMinimumFormat(int width, int decimals);
SAxisFormat RelativeMaximumFormat(int width, int decimals);

// A typed number field of a range: control, number and unit static.
struct STypedField {
  int controlId;
  TFormattedNumeric<double>* number;
  int unitId;
};
// The two fields of a range (each only when the template has its control), both limited to minimum and
// maximum, ordered by a minimum/maximum sub-editor.
void AddTypedRange(CHVEditorBase& face, uint32_t templateId, const STypedField& low, const STypedField& high,
                   double minimum, double maximum);
