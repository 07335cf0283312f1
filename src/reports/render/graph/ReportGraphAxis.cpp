/*
 * Keeps an axis range in internal units and converts it to and from display values. A mirrored
 * axis shows mirrorBase - x, which reverses the order of values, so the functions that handle a
 * range swap its ends. The mirror state is looked up at each call, so a changed selection alters
 * the display without touching the stored range.
 */
#include "reports/render/graph/ReportGraphAxis.h"

void SReportGraphAxis::SetRange(double min, double max) {
  minimum = min;
  maximum = max;
}

void SReportGraphAxis::SetAutoRange(bool autoMin, bool autoMax) {
  autoMinimum = autoMin ? 1 : 0;
  autoMaximum = autoMax ? 1 : 0;
}

void SReportGraphAxis::SetScale(bool isLinear, bool autoMin, bool autoMax, double min, double max) {
  linear = isLinear ? 1 : 0;
  SetAutoRange(autoMin, autoMax);
  SetRange(min, max);
}

// Each call overwrites the earlier copy. The scale type and the data range are not part of it.
void SReportGraphAxis::StoreOriginalRange() {
  storedMinimum = minimum;
  storedMaximum = maximum;
  storedAutoMinimum = autoMinimum;
  storedAutoMaximum = autoMaximum;
  rangeStored = 1;
}

void SReportGraphAxis::RestoreOriginalRange() {
  // The copy stays after a restore, so it can be restored again.
  if (!rangeStored) return;
  minimum = storedMinimum;
  maximum = storedMaximum;
  autoMinimum = storedAutoMinimum;
  autoMaximum = storedAutoMaximum;
}

void SReportGraphAxis::SetDataRange(double min, double max) {
  dataMinimum = min;
  dataMaximum = max;
}

bool SReportGraphAxis::IsMirrored() const {
  return mirrorSelection && mirrorSelection->GetSelectedId() == mirrorChoice;
}

double SReportGraphAxis::ToDisplay(double x) const {
  // Mirroring happens in internal units, before the unit conversion; FromDisplay undoes the two
  // steps in reverse.
  if (IsMirrored()) x = mirrorBase - x;
  return units.ToDisplay(x);
}

double SReportGraphAxis::FromDisplay(double v) const {
  const double x = units.ToInternal(v);
  return IsMirrored() ? mirrorBase - x : x;
}

// With base 100, an internal range of 10 to 40 shows as 60 to 90 before units, so the minimum
// comes from 40.
double SReportGraphAxis::GetDisplayMinimum() const { return ToDisplay(IsMirrored() ? maximum : minimum); }
double SReportGraphAxis::GetDisplayMaximum() const { return ToDisplay(IsMirrored() ? minimum : maximum); }
double SReportGraphAxis::GetDisplayDataMinimum() const { return ToDisplay(IsMirrored() ? dataMaximum : dataMinimum); }
double SReportGraphAxis::GetDisplayDataMaximum() const { return ToDisplay(IsMirrored() ? dataMinimum : dataMaximum); }

void SReportGraphAxis::SetRangeFromDisplay(double vMin, double vMax) {
  if (IsMirrored())
    SetRange(FromDisplay(vMax), FromDisplay(vMin));
  else
    SetRange(FromDisplay(vMin), FromDisplay(vMax));
}

CStr SReportGraphAxis::GetTitleText(bool withUnit) const {
  CStr text = FormatWithContext(context, title);
  const CStr label = GetUnitLabel();
  if (withUnit && !titleNamesUnit && !label.IsEmpty()) text += CStr(u" (") + label + CStr(u")");
  return text;
}

int SReportGraphAxis::GetTitleEscapement() const {
  // Tenths of a degree, counterclockwise: 900 reads upwards and 2700 downwards.
  if (kind == kLeft) return 900;
  if (kind == kRight) return 2700;
  return 0;
}
