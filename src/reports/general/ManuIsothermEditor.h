// The options page of the manufacturer isotherm report: the four reference-table checks, the scale
// factor of the scaled table (enabled with its table) and the overlay check.
#pragma once

#include <cstdint>

#include "ui/editors/Editor.h"

class CHVCheckField;
class CManuIsothermReport;
template <typename T>
class CHVNumericEditField;

class CManuIsothermEditor : public CHVEditor {
 public:
  static constexpr uint32_t kTemplateId = 5172;
  static constexpr int kTable1 = 11451;
  static constexpr int kTable2 = 11452;
  static constexpr int kTable3 = 11453;
  static constexpr int kTable4 = 11454;
  static constexpr int kScaleFactor = 11455;
  static constexpr int kScaleLabel = 11456;
  static constexpr int kScaleUnit = 11457;
  static constexpr int kOverlay = 11460;
  static constexpr double kMinScale = 10.0;
  static constexpr double kMaxScale = 2000.0;

  CManuIsothermEditor(CManuIsothermReport* type, platform::win::Hwnd parent);

  CHVNumericEditField<double>* GetScaleField() const { return m_scale; }

 private:
  CManuIsothermReport* m_type;
  CHVNumericEditField<double>* m_scale = nullptr;
};
