// The plot options of one isotherm plot on template 5160, as a modal dialog and as a page: the two
// curve-display checks, each axis's auto-scale check and its fixed range, which the check disables. The
// five plots differ only in the number format, limits and units of their axes and in their title.
#pragma once

#include <cstdint>

#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/editors/Editor.h"

class CPlotData;
class CUnitList;

namespace NPlotOptionFaces {
inline constexpr uint32_t kTemplateId = 5160;
inline constexpr int kFirstCurve = 11340;
inline constexpr int kSecondCurve = 11341;
inline constexpr int kAutoX = 11343;
inline constexpr int kMinX = 11347;
inline constexpr int kMaxX = 11351;
inline constexpr int kAutoY = 11344;
inline constexpr int kMinY = 11350;
inline constexpr int kMaxY = 11352;
}  // namespace NPlotOptionFaces

// One axis of a plot kind: display width and decimals, the range fields' own limits (internal units) and
// the unit list the fields show; null for a value without units.
struct SPlotAxisFormat {
  int width;
  int decimals;
  double minimum;
  double maximum;
  const CUnitList& (*units)();
};

struct SPlotOptionsKind {
  SPlotAxisFormat x;
  SPlotAxisFormat y;
  uint32_t titleId;
};

// The isotherm report's plots 1 to 5: linear and logarithmic over relative pressure, linear and
// logarithmic over absolute pressure, pressure composition.
enum EPlotOptionsKind : int {
  kLinearPlotOptions = 1,
  kLogPlotOptions,
  kAbsLinearPlotOptions,
  kAbsLogPlotOptions,
  kPressCompPlotOptions
};
inline constexpr int kPlotOptionsKindCount = 5;
// The kind of plot 1 to 5 (a plot outside that range reads as the nearest).
const SPlotOptionsKind& PlotOptionsKind(int plot);

// Adds the fields of template 5160 over the record to the face.
void AddPlotOptionFields(CHVEditorBase& face, CPlotData& plot, const SPlotOptionsKind& kind);

class CPlotOptionsDlg : public CInteractiveModalDialog {
 public:
  CPlotOptionsDlg(platform::win::Hwnd parent, CHVEditor* owner, CPlotData& plot, const SPlotOptionsKind& kind);

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  const SPlotOptionsKind& m_kind;
};

class CPlotOptionsEditor : public CHVEditor {
 public:
  CPlotOptionsEditor(CPlotData& plot, platform::win::Hwnd parent, const CFileSpec& file, const SPlotOptionsKind& kind);
};

template <int Plot>
class TPlotOptionsDlg : public CPlotOptionsDlg {
 public:
  TPlotOptionsDlg(platform::win::Hwnd parent, CHVEditor* owner, CPlotData& plot)
      : CPlotOptionsDlg(parent, owner, plot, PlotOptionsKind(Plot)) {}
};

template <int Plot>
class TPlotOptionsEditor : public CPlotOptionsEditor {
 public:
  TPlotOptionsEditor(CPlotData& plot, platform::win::Hwnd parent, const CFileSpec& file)
      : CPlotOptionsEditor(plot, parent, file, PlotOptionsKind(Plot)) {}
};

using CLinearPlotOptionsDlg = TPlotOptionsDlg<kLinearPlotOptions>;
using CLogPlotOptionsDlg = TPlotOptionsDlg<kLogPlotOptions>;
using CAbsLinearPlotOptionsDlg = TPlotOptionsDlg<kAbsLinearPlotOptions>;
using CAbsLogPlotOptionsDlg = TPlotOptionsDlg<kAbsLogPlotOptions>;
using CPressCompPlotOptionsDlg = TPlotOptionsDlg<kPressCompPlotOptions>;
using CLinearPlotOptionsEditor = TPlotOptionsEditor<kLinearPlotOptions>;
using CLogPlotOptionsEditor = TPlotOptionsEditor<kLogPlotOptions>;
using CAbsLinearPlotOptionsEditor = TPlotOptionsEditor<kAbsLinearPlotOptions>;
using CAbsLogPlotOptionsEditor = TPlotOptionsEditor<kAbsLogPlotOptions>;
using CPressCompPlotOptionsEditor = TPlotOptionsEditor<kPressCompPlotOptions>;

// The dialog of plot 1 to 5 over the record, run modally over the parent window.
void RunPlotOptionsDialog(int plot, platform::win::Hwnd parent, CHVEditor* owner, CPlotData& record);
// The page of plot 1 to 5 over the record under the parent window; null when template 5160 is missing.
CHVEditor* MakePlotOptionsEditor(int plot, CPlotData& record, platform::win::Hwnd parent, const CFileSpec& file);
