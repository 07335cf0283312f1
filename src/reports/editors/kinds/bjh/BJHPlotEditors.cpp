/*
 * Ties the fields of a plot's options to its plot record, with one shared base serving both the
 * modal dialog and the page. AddFields creates the controls the template has, and the two combo
 * boxes stay empty until FillQuantityList and FillOverlayList run. A chosen quantity goes into the
 * record first and then through OnQuantityChanged, which rebuilds what depends on it: the overlay
 * choices, the title, the y units and the owner's part list. The flag m_filling is shared by the
 * fill methods and the choice handlers, so that a refill isn't taken for a user's choice.
 */
#include "reports/editors/kinds/bjh/BJHPlotEditors.h"

#include <memory>

#include "foundation/text/Format.h"
#include "reports/editors/common/FaceLists.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/editors/kinds/bjh/BJHEditors.h"
#include "reports/framework/options/PlotDataVariants.h"
#include "reports/pore/common/PorePlotNames.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"
#include "ui/lists/ComboBoxField.h"

namespace win = platform::win;
using namespace NBJHPlotFaces;

namespace {

// The x axis choice as a radio group's value.
class CXAxisData : public CHVFieldData {
 public:
  explicit CXAxisData(CBJHPlotData& plot) : m_plot(plot) {}
  void Set(int value) override { m_plot.SetXAxis(static_cast<uint16_t>(value)); }
  int Get() const override { return m_plot.GetXAxis(); }
  // No address is given out, since the value passes through SetXAxis and GetXAxis.
  void* GetDataAddress() const override { return nullptr; }

 private:
  CBJHPlotData& m_plot;
};

}  // namespace

CBJHPlotBaseEditor::~CBJHPlotBaseEditor() = default;

void CBJHPlotBaseEditor::AddFields(uint32_t templateId) {
  CHVEditorBase& f = m_face;
  CPlotData& p = m_plot;
  // AddCheck can answer null, so the pointer is tested here and wherever it is used later.
  m_firstFlag = AddCheck(f, templateId, kFirstFlag, p.FlagData(0));
  if (m_firstFlag) m_firstFlag->ChangedEvents().Bind(this, kEventValueChanged, &CBJHPlotBaseEditor::OnFirstFlagChanged);
  m_secondFlag = AddCheck(f, templateId, kSecondFlag, p.FlagData(1));
  if (m_secondFlag)
    m_secondFlag->ChangedEvents().Bind(this, kEventValueChanged, &CBJHPlotBaseEditor::OnSecondFlagChanged);
  // The group has two buttons, 11055 and 11056, for the values 0 and 1. A stored 3, for example,
  // becomes 0 before the group reads it.
  if (m_plot.GetXAxis() >= 2) m_plot.SetXAxis(0);
  if (TemplateHasControl(templateId, 11055)) f.AddRadioField(std::make_shared<CXAxisData>(m_plot), 11055, 11056);
  if (TemplateHasControl(templateId, kQuantity)) {
    m_quantity = f.Add(std::make_unique<CHVComboBoxField>(kQuantity));
    if (m_quantity) m_quantity->SelChangedEvents().Bind(this, kEventSelChanged, &CBJHPlotBaseEditor::OnQuantityChosen);
  }
  if (TemplateHasControl(templateId, kOverlay)) {
    m_overlay = f.Add(std::make_unique<CHVComboBoxField>(kOverlay));
    if (m_overlay) m_overlay->SelChangedEvents().Bind(this, kEventSelChanged, &CBJHPlotBaseEditor::OnOverlayChosen);
  }
  // Checking this box disables both x bounds; unchecking it makes them editable. The box at 11033
  // does the same for the y bounds.
  CHVCheckField* autoX = AddCheck(f, templateId, 11032, p.FlagData(2));
  const CUnitList xUnits = GetUT_SmallLength().Compose(GetUT_BJHPoreDim());
  SPlotPoint& minimum = p.PointData(kPlotMinimum);
  SPlotPoint& maximum = p.PointData(kPlotMaximum);
  for (const SPlotLimitField& spec : {SPlotLimitField{11034, &minimum.x, xUnits, 5, 1, 11057, 0, 10.0, 10000.0},
                                      SPlotLimitField{11035, &maximum.x, xUnits, 5, 1, 0, 11051, 10.0, 10000.0}})
    if (CHVNumericEditField<double>* field = AddLimitField(f, templateId, spec); field && autoX)
      autoX->EnableWhenUnchecked(field);
  CHVCheckField* autoY = AddCheck(f, templateId, 11033, p.FlagData(3));
  // These are the units of the quantity stored at this moment; OnQuantityChanged replaces them
  // when another is chosen.
  const CUnitList yUnits = m_plot.GetYUnits();
  m_yMinimum = AddLimitField(f, templateId, {11036, &minimum.y, yUnits, 5, 4, 11060, 0, -99999.0, 99999.0});
  m_yMaximum = AddLimitField(f, templateId, {11037, &maximum.y, yUnits, 5, 4, 0, kYUnit, -99999.0, 99999.0});
  for (CHVNumericEditField<double>* field : {m_yMinimum, m_yMaximum})
    if (field && autoY) autoY->EnableWhenUnchecked(field);
  AddMinMaxPair(f, m_yMinimum, m_yMaximum);
}

void CBJHPlotBaseEditor::FillQuantityList() {
  if (!m_quantity) return;
  // Notification is restored before SelectComboValue runs, so m_filling has to stay set until
  // after that call. Otherwise a selection event from it would be handled as a user's choice.
  m_filling = true;
  const bool notify = m_quantity->EnableNotify(false);
  m_quantity->ClearItems();
  for (int v = 2; v <= 7; ++v) m_quantity->AddItem(GetOverlayName(v), v, v == m_plot.GetYQuantity());
  m_quantity->EnableNotify(notify);
  SelectComboValue(m_quantity, m_plot.GetYQuantity());
  m_filling = false;
}

void CBJHPlotBaseEditor::FillOverlayList() {
  const int quantity = m_plot.GetYQuantity();
  // This comes before the test for the list, so the record is corrected even on a template without
  // an overlay box.
  if (m_plot.GetOverlay() == quantity) m_plot.SetOverlay(0);
  if (!m_overlay) return;
  m_filling = true;
  const bool notify = m_overlay->EnableNotify(false);
  m_overlay->ClearItems();
  for (int v : {0, 1, 8, 2, 3, 4, 5, 6, 7}) {
    // With quantity 3 the list is 0, 1, 8, 2, 4, 5, 6, 7; with quantity 6 it is 0, 1, 2, 3, 4, 5,
    // 7.
    if (v == quantity || (v == 8 && quantity >= 5)) continue;
    m_overlay->AddItem(GetOverlayName(v), v, v == m_plot.GetOverlay());
  }
  m_overlay->EnableNotify(notify);
  SelectComboValue(m_overlay, m_plot.GetOverlay());
  m_filling = false;
}

bool CBJHPlotBaseEditor::OnFirstFlagChanged(zEvent*) {
  // At least one of the two curves stays on. If the second flag is 0 and the user clears the
  // first, the pair 0, 0 becomes 1, 0, and the check box is redrawn because the record changed
  // behind it.
  if (*m_plot.FlagData(0) == 0 && *m_plot.FlagData(1) == 0) {
    *m_plot.FlagData(0) = 1;
    if (m_firstFlag) m_firstFlag->UpdateControl();
  }
  return true;
}

bool CBJHPlotBaseEditor::OnSecondFlagChanged(zEvent*) {
  // Mirror of the first flag's rule: the flag just cleared is the one set again, so the other
  // curve isn't switched on unasked.
  if (*m_plot.FlagData(0) == 0 && *m_plot.FlagData(1) == 0) {
    *m_plot.FlagData(1) = 1;
    if (m_secondFlag) m_secondFlag->UpdateControl();
  }
  return true;
}

bool CBJHPlotBaseEditor::OnQuantityChosen(zEvent*) {
  const int value = ChosenComboValue(m_quantity);
  // Events raised during a refill and values outside 2 to 7 leave the record as it is.
  if (m_filling || value < 2 || value > 7) return true;
  if (value != m_plot.GetYQuantity()) {
    m_plot.SetYQuantity(static_cast<uint16_t>(value));
    m_face.SetModified(true);
  }
  // Runs even when the same quantity is chosen again; just the modified mark depends on a real
  // change.
  OnQuantityChanged();
  return true;
}

bool CBJHPlotBaseEditor::OnOverlayChosen(zEvent*) {
  const int value = ChosenComboValue(m_overlay);
  // Zero is a valid overlay here, so negative values alone are turned away.
  if (m_filling || value < 0) return true;
  m_plot.SetOverlay(static_cast<uint16_t>(value));
  m_face.SetModified(true);
  return true;
}

void CBJHPlotBaseEditor::OnQuantityChanged() {
  // The overlay list goes first because it may also reset the stored overlay to 0 when the new
  // quantity equals it.
  FillOverlayList();
  m_face.SetTitle(MakeTitle());
  for (CHVNumericEditField<double>* field : {m_yMinimum, m_yMaximum})
    if (field) field->SetUnits(m_plot.GetYUnits());
  m_owner.FillReportPartList();
}

CStr CBJHPlotBaseEditor::MakeTitle() {
  const CBJHBaseReportType& type = m_owner.GetReportType();
  const CStr method = type.GetMethodName();
  const CStr branch = type.GetBranchName();
  const CStr dimension = GetUT_BJHPoreDim().GetLabel();
  const int quantity = m_plot.GetYQuantity();
  // An unknown quantity gives an empty title and leaves the y unit label untouched.
  if (quantity < 2 || quantity > 7) return CStr();
  // The format texts follow the quantity: 2 uses 5340 and 7 uses 5345.
  const auto format = static_cast<uint32_t>(5338 + quantity);
  // Besides making the title, this writes the y unit label, so callers run it after the quantity
  // or the units have changed. A face without a window or without that control skips the step.
  if (const win::Hwnd unit = win::System().GetDlgItem(m_face.GetEditorWindow(), kYUnit); unit != win::kNoWindow)
    win::System().SetWindowText(unit, m_plot.GetYUnits().GetLabel().Text());
  // The formats for 2 and 5 are given two arguments; the others also take the pore dimension's
  // label.
  if (quantity == 2 || quantity == 5) return FormatId(format, method, branch);
  return FormatId(format, method, branch, dimension);
}

// The modal dialog.

CBJHPlotDlg::CBJHPlotDlg(CBJHDlg& parent, CHVEditor* owner, CBJHPlotData& plot)
    : CInteractiveModalDialog(DialogFrameOf(parent), owner, NBJHFaces::kPlotTemplate, &plot),
      CBJHPlotBaseEditor(*this, plot, parent) {
  AddFields(NBJHFaces::kPlotTemplate);
}

bool CBJHPlotDlg::OnInitDialog(const win::MessageCall& call) {
  const bool answer = CInteractiveModalDialog::OnInitDialog(call);
  // The lists and the title wait for this point because the constructor runs before the dialog has
  // its controls.
  FillQuantityList();
  FillOverlayList();
  SetTitle(MakeTitle());
  RestrictFaceFields(*this);
  return answer;
}

void CBJHPlotDlg::OnQuantityChanged() { CBJHPlotBaseEditor::OnQuantityChanged(); }

// The page.

CBJHPlotEditor::CBJHPlotEditor(uint32_t templateId, uint32_t key, CBJHPlotData& plot, CBJHEditor& owner,
                               win::Hwnd parent, const CFileSpec& file)
    : CHVEditor(templateId, nullptr, &plot, file, win::Rect{}, parent),
      CBJHPlotBaseEditor(*this, plot, owner),
      m_key(key) {
  AddFields(templateId);
  AttachFields();
  // On the page the fields are attached within the constructor, so the lists can be filled right
  // here.
  FillQuantityList();
  FillOverlayList();
  SetTitle(MakeTitle());
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
}

void CBJHPlotEditor::OnQuantityChanged() {
  CBJHPlotBaseEditor::OnQuantityChanged();
  AttachFields();
}

void CBJHPlotEditor::ReloadContainers() {
  // The base reloads first, then both lists are rebuilt so that their selections match the record
  // again.
  CHVEditor::ReloadContainers();
  FillQuantityList();
  FillOverlayList();
  m_owner.FillReportPartList();
}

void CBJHPlotEditor::OnUnitSelectionChanged() {
  // The title contains the pore dimension's label and MakeTitle also writes the y unit, so both
  // would show the former units without this call.
  SetTitle(MakeTitle());
  FillQuantityList();
  FillOverlayList();
}
