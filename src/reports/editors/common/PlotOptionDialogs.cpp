/*
 * Puts one set of plot option fields over a plot record, either in a modal dialog or in an editor
 * page. A plot number from 1 to 5 picks an entry of kDialogs or kEditors, whose template instance
 * looks up its formats and title in kKinds through PlotOptionsKind. Both faces then call
 * AddPlotOptionFields, so they show the same fields. They differ in timing: the page attaches its
 * fields, sets its title and applies the restriction in its constructor, while the dialog leaves
 * title and restriction to OnInitDialog.
 */
#include "reports/editors/common/PlotOptionDialogs.h"

#include <algorithm>

#include "foundation/numbers/UnitSelection.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/framework/options/PlotData.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"

namespace win = platform::win;
namespace F = NPlotOptionFaces;

namespace {

// The unit list is stored as a function and not as a list, which lets these tables be constexpr;
// AddAxisRange calls it when the fields are built.
constexpr SPlotAxisFormat kQuantityAxis{9, 4, -10000.0, 10000.0, &GetUT_GasAmountAdsorbed};

// Entry i describes plot i + 1, so the order must follow EPlotOptionsKind. The logarithmic kinds
// start their x limits above zero (1e-9 and 1e-5) because zero has no logarithm. The last kind
// differs in both axes: x has no units and runs from 2 to 120, and y is a pressure.
constexpr SPlotOptionsKind kKinds[kPlotOptionsKindCount] = {
    {{11, 9, 0.0, 1.0, &GetUT_RelativePressure}, kQuantityAxis, 5080},
    {{11, 9, 1e-9, 1.0, &GetUT_RelativePressure}, kQuantityAxis, 5081},
    {{10, 5, 0.0, 1000.0, &GetUT_GasPressure}, kQuantityAxis, 5082},
    {{10, 5, 1e-5, 1000.0, &GetUT_GasPressure}, kQuantityAxis, 5083},
    {{6, 2, 2.0, 120.0, nullptr}, {10, 5, 1e-5, 1000.0, &GetUT_GasPressure}, 5084},
};

// The two range fields of an axis, disabled while its auto-scale check is set and kept in order.
void AddAxisRange(CHVEditorBase& face, CHVCheckField* automatic, const SPlotAxisFormat& format, double* minimum,
                  double* maximum, const int (&ids)[4]) {
  // The ids are, in order, the minimum control, its label, the maximum control and its unit
  // static. Both fields take the same limits, so either end can be set anywhere in the axis's
  // range.
  const CUnitList units = format.units ? format.units() : CUnitList();
  CHVNumericEditField<double>* low =
      AddLimitField(face, F::kTemplateId,
                    {ids[0], minimum, units, format.width, format.decimals, ids[1], 0, format.minimum, format.maximum});
  CHVNumericEditField<double>* high =
      AddLimitField(face, F::kTemplateId,
                    {ids[2], maximum, units, format.width, format.decimals, 0, ids[3], format.minimum, format.maximum});
  // Without an auto-scale check the range fields are still added and ordered, but nothing disables
  // them.
  if (automatic)
    for (CHVField* field : {static_cast<CHVField*>(low), static_cast<CHVField*>(high)})
      if (field) automatic->EnableWhenUnchecked(field);
  AddMinMaxPair(face, low, high);
}

}  // namespace

// Clamping comes before the subtraction: plot 0 becomes 1 and reads entry 0, plot 9 becomes 5 and
// reads entry 4. The reference is to static storage, so CPlotOptionsDlg can keep it as a member.
const SPlotOptionsKind& PlotOptionsKind(int plot) { return kKinds[std::clamp(plot, 1, kPlotOptionsKindCount) - 1]; }

// The fields work on addresses inside the record, so the record must outlive the face. Each
// auto-scale check is added before its range because AddAxisRange links the range fields to it.
void AddPlotOptionFields(CHVEditorBase& face, CPlotData& plot, const SPlotOptionsKind& kind) {
  SPlotPoint& minimum = plot.PointData(kPlotMinimum);
  SPlotPoint& maximum = plot.PointData(kPlotMaximum);
  AddCheck(face, F::kTemplateId, F::kFirstCurve, plot.FlagData(kPlotCurve0));
  AddCheck(face, F::kTemplateId, F::kSecondCurve, plot.FlagData(kPlotCurve1));
  CHVCheckField* autoX = AddCheck(face, F::kTemplateId, F::kAutoX, plot.FlagData(kPlotAutoX));
  AddAxisRange(face, autoX, kind.x, &minimum.x, &maximum.x, {F::kMinX, 11345, F::kMaxX, 11353});
  CHVCheckField* autoY = AddCheck(face, F::kTemplateId, F::kAutoY, plot.FlagData(kPlotAutoY));
  AddAxisRange(face, autoY, kind.y, &minimum.y, &maximum.y, {F::kMinY, 11346, F::kMaxY, 11354});
}

CPlotOptionsDlg::CPlotOptionsDlg(win::Hwnd parent, CHVEditor* owner, CPlotData& plot, const SPlotOptionsKind& kind)
    : CInteractiveModalDialog(parent, owner, F::kTemplateId, &plot), m_kind(kind) {
  AddPlotOptionFields(*this, plot, kind);
}

bool CPlotOptionsDlg::OnInitDialog(const win::MessageCall& call) {
  const bool answer = CInteractiveModalDialog::OnInitDialog(call);
  SetTitle(CStr::CStrFromId(m_kind.titleId));
  // Comes after the base class's initialization, since the restriction disables fields that must
  // already be attached.
  RestrictFaceFields(*this);
  return answer;
}

CPlotOptionsEditor::CPlotOptionsEditor(CPlotData& plot, win::Hwnd parent, const CFileSpec& file,
                                       const SPlotOptionsKind& kind)
    : CHVEditor(F::kTemplateId, nullptr, &plot, file, win::Rect{}, parent) {
  AddPlotOptionFields(*this, plot, kind);
  // Attaching comes before the locks and the restriction, which act on the fields added above.
  AttachFields();
  SetTitle(CStr::CStrFromId(kind.titleId));
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
}

namespace {

// Turns the plot number into a template argument, giving the instances one signature that fits the
// kDialogs table.
template <int Plot>
void RunDialog(win::Hwnd parent, CHVEditor* owner, CPlotData& record) {
  TPlotOptionsDlg<Plot>(parent, owner, record).RunModal();
}

template <int Plot>
CHVEditor* MakeEditor(CPlotData& record, win::Hwnd parent, const CFileSpec& file) {
  return new TPlotOptionsEditor<Plot>(record, parent, file);  // owned by its window
}

using DialogRunner = void (*)(win::Hwnd, CHVEditor*, CPlotData&);
using EditorMaker = CHVEditor* (*)(CPlotData&, win::Hwnd, const CFileSpec&);
// Indexed by plot - 1, like kKinds and kEditors; a new plot kind needs an entry in all three, in
// the same position.
constexpr DialogRunner kDialogs[kPlotOptionsKindCount] = {
    &RunDialog<kLinearPlotOptions>, &RunDialog<kLogPlotOptions>, &RunDialog<kAbsLinearPlotOptions>,
    &RunDialog<kAbsLogPlotOptions>, &RunDialog<kPressCompPlotOptions>};
constexpr EditorMaker kEditors[kPlotOptionsKindCount] = {
    &MakeEditor<kLinearPlotOptions>, &MakeEditor<kLogPlotOptions>, &MakeEditor<kAbsLinearPlotOptions>,
    &MakeEditor<kAbsLogPlotOptions>, &MakeEditor<kPressCompPlotOptions>};

}  // namespace

void RunPlotOptionsDialog(int plot, win::Hwnd parent, CHVEditor* owner, CPlotData& record) {
  // An out-of-range plot is refused here, not clamped as in PlotOptionsKind: 0 or 6 would index
  // outside kDialogs. A missing template also ends the call without a dialog.
  if (plot < 1 || plot > kPlotOptionsKindCount || !GetDialogTemplateSize(F::kTemplateId).IsValid()) return;
  kDialogs[plot - 1](parent, owner, record);
}

CHVEditor* MakePlotOptionsEditor(int plot, CPlotData& record, win::Hwnd parent, const CFileSpec& file) {
  if (plot < 1 || plot > kPlotOptionsKindCount || !GetDialogTemplateSize(F::kTemplateId).IsValid()) return nullptr;
  return kEditors[plot - 1](record, parent, file);
}
