/*
 * Edits the axes, limits and curve flags of a plot, either in a modal dialog or on a page, both
 * over the fields of CXYPlotBaseEditor. Values go straight into the plot data through the access
 * object; an SXYPlotKind supplies the quantities offered, their texts and their units. A new y
 * quantity is the central event: it rebuilds the x choices, changes the units of the y limits, has
 * the opener's part list refilled and renews the title. The combos are filled only after the face
 * itself has been initialized.
 */
#include "reports/editors/kinds/hk/HKPlotEditors.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "reports/editors/common/FaceLists.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/framework/options/PlotDataVariants.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/NumericEditField.h"
#include "ui/lists/ComboBoxField.h"

namespace win = platform::win;
using namespace NXYPlotFaces;

// One instance is built on the first call and shared by the dialog and the page. A y quantity
// other than 2 or 3 has an empty unit list.
const SXYPlotKind& HKPlotKind() {
  static const SXYPlotKind kind{5820, {2, 3}, {0, 1, 7, 2, 3, 4, 5, 6}, 7, 5, 9, 5830, [](int y) {
                                  if (y == 2) return GetUT_Volume();
                                  if (y == 3) return GetUT_DifferentialVolume();
                                  return CUnitList();
                                }};
  return kind;
}

CXYPlotBaseEditor::~CXYPlotBaseEditor() = default;

void CXYPlotBaseEditor::AddFields(uint32_t templateId) {
  CHVEditorBase& f = m_face;
  CPlotData& p = *m_plot.plot;
  m_firstFlag = AddCheck(f, templateId, kFirstFlag, p.FlagData(0));
  if (m_firstFlag)
    m_firstFlag->ChangedEvents().Bind(this, kEventValueChanged, &CXYPlotBaseEditor::OnFirstCurveFlagClicked);
  m_secondFlag = AddCheck(f, templateId, kSecondFlag, p.FlagData(1));
  if (m_secondFlag)
    m_secondFlag->ChangedEvents().Bind(this, kEventValueChanged, &CXYPlotBaseEditor::OnSecondCurveFlagClicked);
  if (TemplateHasControl(templateId, kYQuantity)) {
    m_yQuantity = f.Add(std::make_unique<CHVComboBoxField>(kYQuantity));
    if (m_yQuantity)
      m_yQuantity->SelChangedEvents().Bind(this, kEventSelChanged, &CXYPlotBaseEditor::OnYQuantityChosen);
  }
  if (TemplateHasControl(templateId, kXQuantity)) {
    m_xQuantity = f.Add(std::make_unique<CHVComboBoxField>(kXQuantity));
    if (m_xQuantity)
      m_xQuantity->SelChangedEvents().Bind(this, kEventSelChanged, &CXYPlotBaseEditor::OnXQuantityChosen);
  }
  SPlotPoint& minimum = p.PointData(kPlotMinimum);
  SPlotPoint& maximum = p.PointData(kPlotMaximum);
  CHVCheckField* autoX = AddCheck(f, templateId, 11032, p.FlagData(2));
  const CUnitList& length = GetUT_SmallLength();
  // The fixed limits can be edited only while the automatic check for their axis is off.
  for (const SPlotLimitField& spec :
       {SPlotLimitField{11034, &minimum.x, length, 7, 1, 11057, 0, 0.0, 10000.0},
        SPlotLimitField{11035, &maximum.x, length, m_kind.maxXWidth, 1, 0, 11051, 0.0, 10000.0}})
    if (CHVNumericEditField<double>* field = AddLimitField(f, templateId, spec); field && autoX)
      autoX->EnableWhenUnchecked(field);
  CHVCheckField* autoY = AddCheck(f, templateId, 11033, p.FlagData(3));
  // The units fit only the y quantity held at this moment, so OnYQuantityChanged sets them again
  // through the two stored field pointers.
  const CUnitList yUnits = m_kind.yUnits(m_plot.getY());
  m_yMinimum = AddLimitField(f, templateId, {11036, &minimum.y, yUnits, m_kind.yWidth, 4, 11060, 0, -9999.0, 9999.0});
  m_yMaximum = AddLimitField(f, templateId, {11037, &maximum.y, yUnits, m_kind.yWidth, 4, 0, 0, -9999.0, 9999.0});
  for (CHVNumericEditField<double>* field : {m_yMinimum, m_yMaximum})
    if (field && autoY) autoY->EnableWhenUnchecked(field);
  AddMinMaxPair(f, m_yMinimum, m_yMaximum);
}

void CXYPlotBaseEditor::FillYQuantityCombo() {
  if (!m_yQuantity) return;
  m_filling = true;
  const bool notify = m_yQuantity->EnableNotify(false);
  m_yQuantity->ClearItems();
  for (int v : m_kind.yChoices)
    m_yQuantity->AddItem(CStr::CStrFromId(static_cast<uint32_t>(m_kind.firstText + v)), v, false);
  m_yQuantity->EnableNotify(notify);
  // Notifications are restored by now, so m_filling must stay set over this selection, or the
  // handler could take it for a choice by the user.
  SelectComboValue(m_yQuantity, m_plot.getY());
  m_filling = false;
}

void CXYPlotBaseEditor::FillXQuantityCombo() {
  const int y = m_plot.getY();
  // The two axes may not show the same quantity. This is settled in the data even when there is no
  // x combo; with y at 2, an x of 2 becomes 0.
  if (m_plot.getX() == y) m_plot.setX(0);
  if (!m_xQuantity) return;
  m_filling = true;
  const bool notify = m_xQuantity->EnableNotify(false);
  m_xQuantity->ClearItems();
  for (int v : m_kind.xOrder) {
    // For y 2 the list of HKPlotKind gives 0, 1, 7, 3, 4, 5, 6. The imported quantity drops out
    // only for y above 3, which HKPlotKind does not offer.
    if (v == y || (v == m_kind.importedValue && y > 3)) continue;
    m_xQuantity->AddItem(CStr::CStrFromId(static_cast<uint32_t>(m_kind.firstText + v)), v, false);
  }
  m_xQuantity->EnableNotify(notify);
  SelectComboValue(m_xQuantity, m_plot.getX());
  m_filling = false;
}

bool CXYPlotBaseEditor::OnFirstCurveFlagClicked(zEvent*) {
  CPlotData& p = *m_plot.plot;
  // At least one curve stays on: clearing the first while the second is already 0 sets the second
  // to 1. Its control is then updated, as the data changed without it.
  if (*p.FlagData(0) == 0 && *p.FlagData(1) == 0) {
    *p.FlagData(1) = 1;
    if (m_secondFlag) m_secondFlag->UpdateControl();
  }
  return false;
}

bool CXYPlotBaseEditor::OnSecondCurveFlagClicked(zEvent*) {
  CPlotData& p = *m_plot.plot;
  if (*p.FlagData(0) == 0 && *p.FlagData(1) == 0) {
    *p.FlagData(0) = 1;
    if (m_firstFlag) m_firstFlag->UpdateControl();
  }
  return false;
}

bool CXYPlotBaseEditor::OnYQuantityChosen(zEvent*) {
  const int value = ChosenComboValue(m_yQuantity);
  // A fill in progress or a value outside the kind's choices is consumed without effect.
  if (m_filling || std::find(m_kind.yChoices.begin(), m_kind.yChoices.end(), value) == m_kind.yChoices.end())
    return true;
  // Choosing the current quantity again does not mark the face as modified, though the dependent
  // fields are still renewed.
  if (value != m_plot.getY()) {
    m_plot.setY(value);
    m_face.SetModified(true);
  }
  OnYQuantityChanged();
  return true;
}

bool CXYPlotBaseEditor::OnXQuantityChosen(zEvent*) {
  const int value = ChosenComboValue(m_xQuantity);
  if (m_filling || value < 0) return true;
  m_plot.setX(value);
  m_face.SetModified(true);
  return true;
}

// The plot already holds the new y here, which the x list and the units are read from.
void CXYPlotBaseEditor::OnYQuantityChanged() {
  FillXQuantityCombo();
  for (CHVNumericEditField<double>* field : {m_yMinimum, m_yMaximum})
    if (field) field->SetUnits(m_kind.yUnits(m_plot.getY()));
  if (m_refillParts) m_refillParts();
}

// Gives an empty text for a y quantity the kind does not offer, in which case the unit label is
// left alone and the dialog keeps its title.
CStr CXYPlotBaseEditor::ShowYUnitAndTitle() {
  const int y = m_plot.getY();
  if (std::find(m_kind.yChoices.begin(), m_kind.yChoices.end(), y) == m_kind.yChoices.end()) return CStr();
  if (const win::Hwnd unit = win::System().GetDlgItem(m_face.GetEditorWindow(), kYUnit); unit != win::kNoWindow)
    win::System().SetWindowText(unit, m_kind.yUnits(y).GetLabel().Text());
  // Title ids follow on from y quantity 2: 2 gives firstTitle, 3 gives firstTitle + 1.
  return CStr::CStrFromId(static_cast<uint32_t>(m_kind.firstTitle + y - 2));
}

// The modal dialog.

CHKPlotDlg::CHKPlotDlg(uint32_t templateId, win::Hwnd parent, CHVEditor* owner, HKPlotData& plot,
                       std::function<void()> refillParts)
    : CInteractiveModalDialog(parent, owner, templateId, &plot),
      CXYPlotBaseEditor(*this, HKPlotKind(), MakeXYPlotAccess(plot), std::move(refillParts)) {
  AddFields(templateId);
}

bool CHKPlotDlg::OnInitDialog(const win::MessageCall& call) {
  const bool answer = CInteractiveModalDialog::OnInitDialog(call);
  FillYQuantityCombo();
  FillXQuantityCombo();
  if (const CStr title = ShowYUnitAndTitle(); !title.IsEmpty()) SetTitle(title);
  RestrictFaceFields(*this);
  return answer;
}

void CHKPlotDlg::OnYQuantityChanged() {
  CXYPlotBaseEditor::OnYQuantityChanged();
  if (const CStr title = ShowYUnitAndTitle(); !title.IsEmpty()) SetTitle(title);
}

// The page.

CXYPlotEditor::CXYPlotEditor(uint32_t templateId, uint32_t key, const SXYPlotKind& kind, SXYPlotAccess plot,
                             std::function<void()> refillParts, win::Hwnd parent, const CFileSpec& file)
    : CHVEditor(templateId, nullptr, plot.plot, file, win::Rect{}, parent),
      CXYPlotBaseEditor(*this, kind, std::move(plot), std::move(refillParts)),
      m_key(key) {
  AddFields(templateId);
  AttachFields();
  FillYQuantityCombo();
  FillXQuantityCombo();
  SetHeaderText(ShowYUnitAndTitle(), GetUT_CircleArea());
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
}

void CXYPlotEditor::OnYQuantityChanged() {
  CXYPlotBaseEditor::OnYQuantityChanged();
  SetHeaderText(ShowYUnitAndTitle(), GetUT_CircleArea());
  AttachFields();
}

void CXYPlotEditor::ReloadContainers() {
  CHVEditor::ReloadContainers();
  FillYQuantityCombo();
  FillXQuantityCombo();
  // The reload may have changed the y quantity, which also names the plot in the opener's list.
  if (m_refillParts) m_refillParts();
}

void CXYPlotEditor::OnUnitSelectionChanged() { SetHeaderText(ShowYUnitAndTitle(), GetUT_CircleArea()); }

HKPlotEditor::HKPlotEditor(uint32_t templateId, uint32_t key, HKPlotData& plot, std::function<void()> refillParts,
                           win::Hwnd parent, const CFileSpec& file)
    : CXYPlotEditor(templateId, key, HKPlotKind(), MakeXYPlotAccess(plot), std::move(refillParts), parent, file) {}
