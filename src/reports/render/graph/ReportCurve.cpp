/*
 * Manages one curve's style, its points and the twins that hang from it as a singly linked chain,
 * each owned by the one before. Style setters pass a change down the chain only while the twins
 * match, whereas visibility reaches the whole chain and the fit lines. Points live in shared x and
 * y columns that are created when first needed, so a change to them shows in every holder of the
 * same column.
 */
#include "reports/render/graph/ReportCurve.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "reports/render/model/ColorBlend.h"

namespace {

using platform::win::ColorRef;
using platform::win::Rgb;

constexpr std::array<ColorRef, 10> kCurveColors = {
    Rgb(31, 119, 180), Rgb(255, 127, 14),  Rgb(44, 160, 44),   Rgb(214, 39, 41),  Rgb(148, 103, 189),
    Rgb(140, 86, 75),  Rgb(227, 119, 194), Rgb(127, 127, 127), Rgb(188, 189, 34), Rgb(23, 190, 207),
};

// Sets the field on the curve and on each twin of the chain that still held the curve's old value.
template <typename T>
void SetAlongChain(SReportCurve* curve, T SReportCurve::*field, T value) {
  // The old value must be read before the write, as the twins are compared with it. The walk ends
  // at the first twin that differs: for values A, A, B, A only the first two change.
  const T old = curve->*field;
  curve->*field = value;
  for (SReportCurve* twin = curve->twin.get(); twin && twin->*field == old; twin = twin->twin.get())
    twin->*field = value;
}

}  // namespace

// The unsigned cast keeps a negative index inside the table: -1 becomes 65535 and picks entry 5.
ColorRef GetCurveColor(int i) { return kCurveColors[static_cast<uint16_t>(i) % kCurveColors.size()]; }
// The results run from 0 to 10, so kMarkerNone is never a default. With ten colours and eleven
// shapes, a pair first repeats after 110 curves.
int GetCurveMarker(int i) { return static_cast<uint16_t>(i) % 11; }

void SReportCurve::SetDrawStyle(int style) { SetAlongChain(this, &SReportCurve::drawStyle, style); }

void SReportCurve::SetMarkerShape(int shape, int hollow) {
  // Shape and hollowness walk the chain separately, so a twin may take one and keep its own other.
  SetAlongChain(this, &SReportCurve::markerShape, shape);
  SetAlongChain(this, &SReportCurve::hollowMarkers, hollow);
}

void SReportCurve::SetLineColor(ColorRef color) { SetAlongChain(this, &SReportCurve::lineColor, color); }
void SReportCurve::SetMarkerColor(ColorRef color) { SetAlongChain(this, &SReportCurve::fillColor, color); }
void SReportCurve::SetPenStyle(int style) { SetAlongChain(this, &SReportCurve::penStyle, style); }
void SReportCurve::SetLineOption(int smooth) { SetAlongChain(this, &SReportCurve::smoothed, smooth); }

void SReportCurve::SetShown(int on) {
  for (SReportCurve* curve = this; curve; curve = curve->twin.get()) {
    curve->shown = on;
    if (curve->fitLine) curve->fitLine->shown = static_cast<uint8_t>(on);
  }
}

// Writes this curve's fields directly, so the twins keep their style; only the final Show reaches
// them.
void SReportCurve::ApplyDefaultStyle(int style, int index, int shade) {
  markerShape = GetCurveMarker(index);
  hollowMarkers = 0;
  ColorRef color = GetCurveColor(index);
  if (shade > 0) {
    // Shade 1 gives a factor of 0.4 and shade 2 gives 0.3; from shade 4 on it stays at 0.1.
    const float factor = std::max(0.1f, 0.5f - static_cast<float>(shade) * 0.1f);
    color = BlendColorToGray(color, factor);
  }
  lineColor = color;
  fillColor = color;
  drawStyle = style;
  penStyle = 0;
  Show();
}

// The twin starts with empty columns of its own on the same axes, so points added to it leave this
// curve alone.
SReportCurve* SReportCurve::AddTwin(const SUnitAwareText& twinName) {
  auto curve = std::make_unique<SReportCurve>(twinName);
  curve->context = context;
  curve->SetColumn(kSlotX, CDataSetColumn::Create(), GetXAxisId());
  curve->SetColumn(kSlotY, CDataSetColumn::Create(), GetYAxisId());
  curve->drawStyle = drawStyle;
  curve->markerShape = markerShape;
  curve->hollowMarkers = hollowMarkers;
  curve->smoothed = smoothed;
  curve->lineColor = lineColor;
  curve->fillColor = fillColor;
  curve->labelColor = labelColor;
  curve->penStyle = penStyle;
  curve->defaultWidth = defaultWidth;
  curve->lineWidth = lineWidth;
  return AttachTwin(std::move(curve));
}

// Takes ownership and returns a plain pointer that is valid only while the chain holds the curve.
// The newcomer first takes on this curve's visibility.
SReportCurve* SReportCurve::AttachTwin(std::unique_ptr<SReportCurve> curve) {
  if (!curve) return nullptr;
  curve->SetShown(shown);
  SReportCurve* attached = curve.get();
  if (appendTwins) {
    SReportCurve* last = this;
    while (last->twin) last = last->twin.get();
    last->twin = std::move(curve);
  } else {
    // The existing chain moves behind the new curve before that takes its place; the other order
    // would destroy the old twins.
    curve->twin = std::move(twin);
    twin = std::move(curve);
  }
  return attached;
}

// Replaces an earlier fit line, so pointers to that one end here. Colour and pen are copied once;
// later style setters do not reach the line, but SetShown does.
SReportGraphLine* SReportCurve::SetFitLine(double a, double b) {
  fitLine = std::make_unique<SReportGraphLine>(SReportGraphLine::kFunction, GetXAxisId(), GetYAxisId());
  fitLine->function = SPolynomialFunction::StraightLine(b, a);
  fitLine->color = lineColor;
  fitLine->penStyle = penStyle;
  fitLine->shown = static_cast<uint8_t>(shown);
  return fitLine.get();
}

void SReportCurve::SetColumn(int slot, std::shared_ptr<CDataSetColumn> column, int axisId) {
  if (slot < 0 || slot >= kSlotCount) return;
  SDataSlot& s = slots[static_cast<size_t>(slot)];
  // Must be read before the column is moved out below, which leaves the parameter null.
  s.present = column != nullptr;
  s.axisId = axisId;
  s.column = std::move(column);
}

void SReportCurve::EnsurePointColumns() {
  // Columns that exist are kept, and a new one keeps the slot's axis id.
  for (int slot : {kSlotX, kSlotY})
    if (!slots[static_cast<size_t>(slot)].column) SetColumn(slot, CDataSetColumn::Create(), GetSlot(slot).axisId);
}

void SReportCurve::AddPoint(double x, double y) {
  EnsurePointColumns();
  GetXColumn()->AppendNumber(x);
  GetYColumn()->AppendNumber(y);
}

void SReportCurve::SetPoints(const double* x, const double* y, size_t n) {
  EnsurePointColumns();
  GetXColumn()->SetNumbers(x, n);
  GetYColumn()->SetNumbers(y, n);
}

void SReportCurve::SetPoints(const std::vector<double>& x, const std::vector<double>& y) {
  // Surplus values of the longer vector are dropped, so both columns stay equally long.
  SetPoints(x.data(), y.data(), std::min(x.size(), y.size()));
}

void SReportCurve::ClearPoints() {
  EnsurePointColumns();
  GetXColumn()->Clear();
  GetYColumn()->Clear();
}

bool SReportCurve::IsEmpty(bool withTwin) const {
  // Only the x column decides, and a missing one counts as empty. With twins included, one filled
  // curve in the chain makes the result false.
  const bool empty = !GetXColumn() || GetXColumn()->GetCount() == 0;
  if (!withTwin || !twin) return empty;
  return empty && twin->IsEmpty(true);
}
