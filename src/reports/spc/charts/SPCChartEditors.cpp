/*
 * Builds the option pages for chart sets and the tabular report, and the dialog for one variable's
 * control settings. Fields are bound straight to the report's own data, so an edit lands there
 * without a separate copy-back step. Change events lead to Update or RefreshName, which bring the
 * enabled state and the chart set names in line with the data. The constructors add their fields
 * first, then call AttachFields; the chart set page calls Update last, when its field pointers are
 * set.
 */
#include "reports/spc/charts/SPCChartEditors.h"

#include "foundation/text/Format.h"
#include "gas/editors/MinMaxSubEditor.h"
#include "platform/win/WindowSystem.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCReports.h"
#include "reports/spc/SPCVarComboBox.h"
#include "reports/spc/SPCVariableBase.h"
#include "ui/container/Container.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/RadioField.h"
#include "ui/lists/CheckListBoxField.h"

namespace {

using platform::win::Hwnd;

// Lets one constructor serve templates that lack some controls: a field is added only when its
// control is in the window.
bool HasControl(Hwnd window, int id) {
  return platform::win::System().GetDlgItem(window, id) != platform::win::kNoWindow;
}

// The minimum, maximum and automatic fields of an axis: the check box disables both numbers while it is
// checked, and the two keep their order.
void AddAxisFields(CHVEditor& editor, CGraphAxisOptions& axis, int minimumId, int maximumId, int autoId, int labelId,
                   CHVField** minimumOut = nullptr, CHVField** maximumOut = nullptr, CHVField** autoOut = nullptr) {
  const Hwnd window = editor.GetSafeHwnd();
  // A missing control leaves its pointer null, so every later use of the three fields tests for
  // null first.
  CHVNumericEditField<double>* minimum =
      HasControl(window, minimumId) ? editor.AddNumericEditField(axis.Minimum(), minimumId, labelId) : nullptr;
  CHVNumericEditField<double>* maximum =
      HasControl(window, maximumId) ? editor.AddNumericEditField(axis.Maximum(), maximumId) : nullptr;
  CHVCheckField* automatic = HasControl(window, autoId) ? editor.AddCheckField(&axis.AutomaticFlag(), autoId) : nullptr;
  if (automatic) {
    if (minimum) automatic->EnableWhenUnchecked(minimum);
    if (maximum) automatic->EnableWhenUnchecked(maximum);
  }
  // The ordering of the two numbers needs both fields; an axis with just one of them gets no such
  // check.
  if (minimum && maximum) new CHVMinMaxSubEditor<double>(&editor, minimum, maximum, 0.0);  // owned by the editor
  // The chart set page asks for the X axis fields because Update enables them by chart kind; the Y
  // axes pass no out pointers.
  if (minimumOut) *minimumOut = minimum;
  if (maximumOut) *maximumOut = maximum;
  if (autoOut) *autoOut = automatic;
}

}  // namespace

// ---- CSPCGraphSetEditor ----

CSPCGraphSetEditor::CSPCGraphSetEditor(CSPCGraphSet& set, Hwnd parent)
    : CHVEditor(CSPCGraphSet::kEditorTemplateId, nullptr, &set, set.GetFileName(), {}, parent), m_set(set) {
  const Hwnd window = GetSafeHwnd();
  CSPCReportOpt* options = set.GetOptions();
  // Without options there is no variable list, and the page then has no variable combo boxes,
  // though the axis and limit controls are still added.
  const CBaseSPCVarList* variables = options ? options->GetVariableList() : nullptr;
  if (HasControl(window, kRegression) && HasControl(window, kControl))
    if (CHVRadioField* kind = AddRadioField(&set.ChartKind(), kRegression, kControl))
      kind->ChangedEvents().Bind(this, kEventValueChanged, &CSPCGraphSetEditor::OnKindChanged);
  if (variables && HasControl(window, kXVariable)) {
    CSPCVarComboBox* combo = Add(std::make_unique<CSPCVarComboBox>(*variables, kXVariable, &set.XVariable()));
    if (combo) combo->ChangedEvents().Bind(this, kEventValueChanged, &CSPCGraphSetEditor::OnVariableChanged);
    m_xVariable = combo;
  }
  AddAxisFields(*this, set.GetXAxis(), kXMinimum, kXMaximum, kXAuto, kXLabel, &m_xMinimum, &m_xMaximum, &m_xAuto);
  // m_xAuto is held as a plain CHVField, so the cast is needed to reach its change events.
  // Toggling the box runs Update, which works out again whether the X range can be edited.
  if (auto* automatic = dynamic_cast<CHVCheckField*>(m_xAuto))
    automatic->ChangedEvents().Bind(this, kEventValueChanged, &CSPCGraphSetEditor::OnKindChanged);
  for (size_t i = 0; i < CSPCGraphSet::kYCount; ++i) {
    if (variables && HasControl(window, kYVariables[i]))
      if (CSPCVarComboBox* combo =
              Add(std::make_unique<CSPCVarComboBox>(*variables, kYVariables[i], &set.YVariable(i))))
        combo->ChangedEvents().Bind(this, kEventValueChanged, &CSPCGraphSetEditor::OnVariableChanged);
    AddAxisFields(*this, set.GetYAxis(i), kYAxes[i][0], kYAxes[i][1], kYAxes[i][2], 0);
    // The three limit buttons share one handler, and OnLimits finds the slot from the control id.
    if (HasControl(window, kLimitButtons[i]))
      Add(std::make_unique<CHVButtonField>(kLimitButtons[i], this, &CSPCGraphSetEditor::OnLimits));
  }
  if (HasControl(window, kFirstXKind) && HasControl(window, kLastXKind))
    m_xKinds = AddRadioField(&set.XKind(), kFirstXKind, kLastXKind);
  AttachFields();
  Update();
}

// A control chart takes its X values from the X kind and a regression chart from the X variable,
// so one group of controls is enabled while the other is disabled.
void CSPCGraphSetEditor::Update() {
  const bool control = m_set.IsControlChart();
  const Hwnd window = GetSafeHwnd();
  if (m_xKinds) m_xKinds->Enable(control);
  platform::win::System().EnableWindow(platform::win::System().GetDlgItem(window, kXKindLabel), control);
  platform::win::System().EnableWindow(platform::win::System().GetDlgItem(window, kXVariableLabel), !control);
  if (m_xVariable) m_xVariable->Enable(!control);
  if (m_xAuto) m_xAuto->Enable(!control);
  // The X range is open only for a regression chart whose axis is not automatic. Both conditions
  // are joined here because enabling by chart kind alone would open the numbers while the
  // automatic box is checked.
  const bool range = !control && !m_set.GetXAxis().IsAutomatic();
  if (m_xMinimum) m_xMinimum->Enable(range);
  if (m_xMaximum) m_xMaximum->Enable(range);
  RefreshName();
}

// The order matters: a display name ends with the duplicate number, so the sets are renumbered
// before the container and the window title show the name.
void CSPCGraphSetEditor::RefreshName() {
  if (CSPCReportOpt* options = m_set.GetOptions()) options->RenumberChartSets();
  // The parent container holds the options editor, whose report list names the chart sets.
  if (CContainer* container = GetContainer())
    (container->GetParentContainer() ? container->GetParentContainer() : container)->Refresh();
  platform::win::System().SetWindowText(GetSafeHwnd(), m_set.GetDisplayName().Text());
}

// The dialog edits the chart set's data in place, so a confirmed edit has to mark this editor as
// modified itself. Slot i is passed as i + 1, so slot 0 is titled with number 1.
bool CSPCGraphSetEditor::EditControlSettings(size_t i) {
  if (i >= CSPCGraphSet::kYCount) return false;
  CSPCControlDataEdit dialog(GetSafeHwnd(), m_set.GetControlData(i), static_cast<int>(i) + 1);
  if (!dialog.Edit()) return false;
  SetModified(true);
  return true;
}

bool CSPCGraphSetEditor::OnKindChanged(zEvent*) {
  Update();
  return false;
}

// A new variable changes only names, not which fields apply, so the full Update is not needed.
bool CSPCGraphSetEditor::OnVariableChanged(zEvent*) {
  RefreshName();
  return false;
}

bool CSPCGraphSetEditor::OnLimits(zEvent* e) {
  // A null event gives id 0, which matches none of the button ids, so no dialog opens.
  const int id = e ? e->id : 0;
  for (size_t i = 0; i < CSPCGraphSet::kYCount; ++i)
    if (kLimitButtons[i] == id) EditControlSettings(i);
  return true;
}

// ---- CSPCControlDataEdit ----

CSPCControlDataEdit::CSPCControlDataEdit(Hwnd parent, CSPCControlData& settings, int number)
    : CMessageFormDlg(parent, kTemplateId), m_settings(settings), m_opened(settings), m_number(number) {
  // Each number field is tied to a radio group and to one of its buttons: the centre to 1236, the
  // sigma factor to 1247 and both stored limits to 1248.
  CHVRadioField* center = AddRadioField(&m_settings.CenterKind(), 1234, 1236);
  ::AddNumericEditField(*this, 1240, m_settings.Center(), 0, 1342, center, 1236);
  CHVRadioField* limits = AddRadioField(&m_settings.LimitKind(), 1246, 1248);
  ::AddNumericEditField(*this, 1249, m_settings.SigmaFactor(), 0, 1256, limits, 1247);
  ::AddNumericEditField(*this, 1252, m_settings.UpperLimit(), 1254, 0, limits, 1248);
  ::AddNumericEditField(*this, 1253, m_settings.LowerLimit(), 1255, 0, limits, 1248);
  // The fields write directly into the caller's settings, so cancelling has to copy the opening
  // state back over them.
  SetOnCancel([this] { m_settings = m_opened; });
}

bool CSPCControlDataEdit::OnInitDialog(const platform::win::MessageCall& call) {
  const bool ok = CMessageFormDlg::OnInitDialog(call);
  // The title is set after the base class has handled the initialisation, and carries the number
  // of the variable being edited.
  platform::win::System().SetWindowText(GetEditorWindow(), FormatId(kTitleId, m_number).Text());
  return ok;
}

bool CSPCControlDataEdit::Edit() { return RunModal(); }

// ---- CSPCTabularEditor ----

CSPCTabularEditor::CSPCTabularEditor(CSPCTabularReport& report, Hwnd parent)
    : CHVEditor(CSPCTabularReport::kEditorTemplateId, nullptr, &report, report.GetFileName(), {}, parent),
      m_report(report) {
  const Hwnd window = GetSafeHwnd();
  CSPCReportOpt* options = report.GetOptions();
  if (options && options->GetVariableList() && HasControl(window, kVariables)) {
    m_list = Add(MakeCheckListBoxField(kVariables));
    if (m_list) {
      // The item value is the variable id, which OnVariableChecked reads back. Id 0 is left out
      // because it stands for no variable, and the box starts checked when the report already has
      // the id selected.
      for (const auto& variable : options->GetVariableList()->GetVariables())
        if (variable->GetId() != 0)
          m_list->AddItem(variable->GetLabel(1), variable->GetId(),
                          report.GetSelectedIds().count(variable->GetId()) != 0);
      // Bound after the list is filled, so the handler is not yet attached while the initial check
      // marks are set.
      m_list->CheckedEvents().Bind(this, kEventCheckChanged, &CSPCTabularEditor::OnVariableChecked);
    }
  }
  if (HasControl(window, kByDate) && HasControl(window, kByName)) AddRadioField(&report.RowOrder(), kByDate, kByName);
  AttachFields();
}

bool CSPCTabularEditor::OnVariableChecked(zEvent* e) {
  // A null event becomes index -1 and is rejected by the range test along with any index past the
  // last item.
  const int index = e ? e->value : -1;
  if (!m_list || index < 0 || index >= m_list->GetItemCount()) return false;
  const auto id = static_cast<uint16_t>(m_list->GetItemValue(index));
  if (m_list->IsChecked(index))
    m_report.SelectId(id);
  else
    m_report.UnselectId(id);
  // The selection is changed through the report and not through a bound field, so the editor is
  // marked as modified here.
  SetModified(true);
  return false;
}

// ---- the report types' pages ----

CHVEditor* CSPCGraphSet::MakeOptionsEditor(Hwnd parent) {
  // Without a valid template no page can be built, so callers must expect null.
  if (!GetDialogTemplateSize(kEditorTemplateId).IsValid()) return nullptr;
  return new CSPCGraphSetEditor(*this, parent);  // owned by its window
}

CHVEditor* CSPCTabularReport::MakeOptionsEditor(Hwnd parent) {
  if (!GetDialogTemplateSize(kEditorTemplateId).IsValid()) return nullptr;
  return new CSPCTabularEditor(*this, parent);  // owned by its window
}
