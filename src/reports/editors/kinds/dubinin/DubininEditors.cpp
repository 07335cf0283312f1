/*
 * The Dubinin options are edited on a page or in a modal dialog that share their fields and
 * handlers, and the functions before them convert between relative pressure and the transformed
 * axis of the plot. The handlers write into the report type, keep at least one of the two methods
 * chosen and rebuild the part list when the methods change. Editing a part goes through virtual
 * methods: the dialog opens further modal dialogs, the page opens further pages. In both windows
 * the part list is filled only after the fields are set up.
 */
#include "reports/editors/kinds/dubinin/DubininEditors.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/editors/kinds/AdsParamEditors.h"
#include "reports/editors/kinds/dubinin/DubininInteractiveEditor.h"
#include "reports/editors/kinds/dubinin/DubininPlotEditors.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/NumericEditField.h"
#include "ui/lists/CheckListBoxField.h"

namespace win = platform::win;
using namespace NDubininFaces;
using D = CDubininReportType;

namespace {

// Floor for the logarithm, which has no finite value at pressure 0. A pressure of 0 with exponent
// 2 gives x = 9^2 = 81.
constexpr double kLowestPressure = 1e-9;
// Text ids run on from here by part number: 5630 for part 0, 5631 for part 1, 5632 for part 2.
constexpr uint32_t kFirstPartText = 5630;
constexpr uint32_t kTransformPlotKey = 5170;
constexpr uint32_t kDistributionPlotKey = 5150;
constexpr uint32_t kAffinityKey = 5171;

// As a template it returns a const reference for a const type and a writable one otherwise, so one
// function both reads and sets the range. A method other than kAstakhovMethod gets the
// Radushkevich range.
template <typename Type>
auto& RangeEnd(Type& type, int method, bool maximum) {
  if (method == kAstakhovMethod) return maximum ? type.m_astakhovMax : type.m_astakhovMin;
  return maximum ? type.m_radushkevichMax : type.m_radushkevichMin;
}

}  // namespace

// x = (-log10 p)^exponent, so x falls as the pressure rises: with exponent 2, p = 0.01 gives 4 and
// p = 1 gives 0. The pressure should not exceed 1, as the base of the power would turn negative.
double DubininAxisX(double relativePressure, double exponent) {
  return std::pow(-std::log10(std::max(relativePressure, kLowestPressure)), exponent);
}

// Inverse of DubininAxisX: x = 4 with exponent 2 gives 10^-2 = 0.01. An x below 0, as a drag past
// the axis can give, counts as 0 and yields pressure 1.
double DubininAxisP(double x, double exponent) { return std::pow(10.0, -std::pow(std::max(x, 0.0), 1.0 / exponent)); }

// The ends swap because the axis runs against the pressure. A range of 0.0001 to 0.01 with
// exponent 2 returns {4, 16}, the lower x coming from the maximum pressure.
std::pair<double, double> DubininMethodAxisRange(const CDubininReportType& type, int method, double exponent) {
  return {DubininAxisX(RangeEnd(type, method, true), exponent), DubininAxisX(RangeEnd(type, method, false), exponent)};
}

// Swaps the ends back: a drag to 4 and 16 with exponent 2 stores 0.0001 as minimum and 0.01 as
// maximum. The exponent must be the one the axis was drawn with, or the stored pressures do not
// match the marked positions.
void ApplyDubininDraggedRange(CDubininReportType& type, int method, double low, double high, double exponent) {
  RangeEnd(type, method, false) = DubininAxisP(high, exponent);
  RangeEnd(type, method, true) = DubininAxisP(low, exponent);
}

CDubininBaseEditor::~CDubininBaseEditor() = default;

// Fields are added according to the controls the template has, so the pointers may be null and are
// tested before they are linked or bound.
void CDubininBaseEditor::AddFields(uint32_t templateId) {
  CHVEditorBase& f = m_face;
  D& t = m_type;
  CHVCheckField* fit = AddCheck(f, templateId, kFitExponent, &t.m_methodFlags[D::kFitExponent]);
  if (fit) fit->ChangedEvents().Bind(this, kEventValueChanged, &CDubininBaseEditor::OnOptionChanged);
  CHVNumericEditField<double>* exponent = nullptr;
  if (TemplateHasControl(templateId, kExponent)) {
    exponent = f.Add(MakeNumericEditFieldRanged(kExponent, &t.m_fixedExponent, 6, 4, 11446, 0, CUnitList()));
    if (exponent) {
      // The lower limit keeps the exponent away from 0, by which DubininAxisP would divide.
      exponent->SetLimits(1.0, 9.9999);
      exponent->SetCommitOnKeystroke(true);
      exponent->ChangedEvents().Bind(this, kEventValueChanged, &CDubininBaseEditor::OnOptionChanged);
      // A fixed exponent can be entered only while the exponent is not being fitted.
      if (fit) fit->EnableWhenUnchecked(exponent);
    }
  }
  if (TemplateHasControl(templateId, kAffinity))
    f.Add(std::make_unique<CHVButtonField>(kAffinity, this, &CDubininBaseEditor::OnAffinityButton));
  // The interactive window takes just the exponent fields and the affinity button; the method
  // checks, ranges and part list below are not added there, so m_partList and both method pointers
  // stay unset.
  if (templateId == kInteractiveTemplate) return;
  m_radushkevich = AddCheck(f, templateId, kRadushkevich, &t.m_methodFlags[D::kRadushkevich]);
  if (m_radushkevich)
    m_radushkevich->ChangedEvents().Bind(this, kEventValueChanged, &CDubininBaseEditor::OnRadushkevichChecked);
  m_astakhov = AddCheck(f, templateId, kAstakhov, &t.m_methodFlags[D::kAstakhov]);
  if (m_astakhov) {
    m_astakhov->ChangedEvents().Bind(this, kEventValueChanged, &CDubininBaseEditor::OnAstakhovChecked);
    // Fitting the exponent is offered only with the Astakhov analysis.
    if (fit) m_astakhov->EnableWhenChecked(fit);
  }
  // One round for each method, pairing the field of its lower limit with that of its upper limit.
  for (const auto& [low, high, minimum, maximum] :
       {std::tuple{11448, 11449, &t.m_radushkevichMin, &t.m_radushkevichMax},
        std::tuple{12448, 12449, &t.m_astakhovMin, &t.m_astakhovMax}})
    AddMinMaxPair(f, AddLimitField(f, templateId, {low, minimum, CUnitList(), 8, 6, 0, 0, 0.0, 1.0}),
                  AddLimitField(f, templateId, {high, maximum, CUnitList(), 8, 6, 0, 0, 0.0, 1.0}));
  if (TemplateHasControl(templateId, kEditPart))
    f.Add(std::make_unique<CHVButtonField>(kEditPart, this, &CDubininBaseEditor::OnEditPart));
  if (TemplateHasControl(templateId, kPartList)) {
    m_partList = f.Add(MakeCheckListBoxField(kPartList));
    if (m_partList) {
      m_partList->CheckedEvents().Bind(this, kEventCheckChanged, &CDubininBaseEditor::OnReportPartChecked);
      // A double click on a part does the same as the edit button.
      m_partList->ClickedEvents().Bind(this, kEventDoubleClicked, &CDubininBaseEditor::OnEditPart);
    }
  }
  if (TemplateHasControl(templateId, kReportPressures))
    f.Add(std::make_unique<CHVButtonField>(kReportPressures, this, &CDubininBaseEditor::OnReportPressures));
}

void CDubininBaseEditor::FillReportPartList() {
  if (!m_partList) return;
  // Notification is off during the rebuild so that adding checked items does not run
  // OnReportPartChecked. The earlier state is put back at the end, not simply switched on.
  const bool notify = m_partList->EnableNotify(false);
  m_partList->ClearItems();
  // The third part is listed only with the Astakhov analysis. Its flag is not cleared when it
  // drops out, so its check returns with it.
  const int parts = m_type.m_methodFlags[D::kAstakhov] != 0 ? 3 : 2;
  for (int i = 0; i < parts; ++i) {
    CStr text = CStr::CStrFromId(kFirstPartText + static_cast<uint32_t>(i));
    // A text with a placeholder gets the label of the current pore dimension unit.
    if (text.FindChar(u'%') >= 0) text = FormatStr(text, GetUT_BJHPoreDim().GetLabel());
    m_partList->AddItem(text, i, m_type.m_partFlags[static_cast<size_t>(i)] != 0);
  }
  m_partList->EnableNotify(notify);
}

// Returns the part number stored with the item, or -1 without a list or a selection;
// EditSelectedPart opens nothing for -1.
int CDubininBaseEditor::GetSelectedPart() const {
  const int selection = m_partList ? m_partList->GetSelection() : -1;
  return selection >= 0 ? m_partList->GetItemValue(selection) : -1;
}

// Unchecking the last method turns the other one on. With only Radushkevich chosen, unchecking it
// leaves both flags 0, so Astakhov is set to 1; its control must be updated because the flag was
// written directly. The part list follows, since it depends on the Astakhov flag.
bool CDubininBaseEditor::OnRadushkevichChecked(zEvent* event) {
  if (m_type.m_methodFlags[D::kAstakhov] == 0 && m_type.m_methodFlags[D::kRadushkevich] == 0) {
    m_type.m_methodFlags[D::kAstakhov] = 1;
    if (m_astakhov) m_astakhov->UpdateControl();
  }
  FillReportPartList();
  OnOptionChanged(event);
  return false;
}

// The mirror case: unchecking Astakhov as the last method brings Radushkevich back.
bool CDubininBaseEditor::OnAstakhovChecked(zEvent* event) {
  if (m_type.m_methodFlags[D::kAstakhov] == 0 && m_type.m_methodFlags[D::kRadushkevich] == 0) {
    m_type.m_methodFlags[D::kRadushkevich] = 1;
    if (m_radushkevich) m_radushkevich->UpdateControl();
  }
  FillReportPartList();
  m_face.RefreshFields();  // the fit-exponent check follows the Astakhov analysis
  OnOptionChanged(event);
  return false;
}

bool CDubininBaseEditor::OnReportPartChecked(zEvent* event) {
  // The event names the item whose check changed; the part is its item data.
  const int index = event ? event->value : -1;
  if (!m_partList || index < 0 || index >= m_partList->GetItemCount()) return false;
  const int part = m_partList->GetItemValue(index);
  // The part number indexes m_partFlags, so anything outside 0 to 2 is refused.
  if (part < 0 || part > 2) return false;
  m_type.m_partFlags[static_cast<size_t>(part)] = m_partList->IsChecked(index) ? 1 : 0;
  m_face.SetModified(true);
  return false;
}

bool CDubininBaseEditor::OnEditPart(zEvent*) {
  EditSelectedPart(GetSelectedPart());
  return true;
}

bool CDubininBaseEditor::OnAffinityButton(zEvent*) {
  EditAffinityCoefficients();
  return true;
}

bool CDubininBaseEditor::OnReportPressures(zEvent*) {
  m_type.EditReportPressures(m_face);
  return false;
}

CDubininDlg::CDubininDlg(CHVEditor* owner, CDubininReportType& type)
    : CInteractiveModalDialog(owner, kTemplate, &type), CDubininBaseEditor(*this, type) {
  AddFields(kTemplate);
}

bool CDubininDlg::OnInitDialog(const win::MessageCall& call) {
  const bool answer = CInteractiveModalDialog::OnInitDialog(call);
  FillReportPartList();
  RestrictFaceFields(*this);
  return answer;
}

// The column choice marks the dialog modified only when EditColumns reports true; the results of
// the two plot dialogs are not looked at here.
void CDubininDlg::EditSelectedPart(int part) {
  if (part == 0 && m_type.m_columns.EditColumns(DialogFrameOf(*this), m_type.GetDisplayName())) SetModified(true);
  if (part == 1) CDubininIsoDlg(DialogFrameOf(*this), GetOwner(), m_type.m_transformPlot).RunModal();
  if (part == 2) CDubininPlotDlg(DialogFrameOf(*this), GetOwner(), m_type.m_distributionPlot).RunModal();
}

void CDubininDlg::EditAffinityCoefficients() {
  CDubininAdsDlg(DialogFrameOf(*this), GetOwner(), m_type.m_affinity).RunModal();
}

DubininEditor::DubininEditor(uint32_t templateId, CDubininReportType& type, win::Hwnd parent)
    : CHVEditor(templateId, nullptr, &type, type.GetFileName(), win::Rect{}, parent),
      CDubininBaseEditor(*this, type),
      m_pages(*this) {
  Open(templateId);
}

DubininEditor::DubininEditor(uint32_t templateId, CDubininReportType& type, CContainer* container)
    : CHVEditor(templateId, container, &type, type.GetFileName()), CDubininBaseEditor(*this, type), m_pages(*this) {
  // Without a window there are no controls to attach to, so the fields are left out altogether.
  if (GetSafeHwnd() != win::kNoWindow) Open(templateId);
}

// AttachFields needs the fields that AddFields made, and the locks and restrictions come last so
// that they cover them all.
void DubininEditor::Open(uint32_t templateId) {
  AddFields(templateId);
  AttachFields();
  FillReportPartList();
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
}

// The page recalculates on each option change, including those the method checks pass on after
// correcting the flags.
bool DubininEditor::OnOptionChanged(zEvent*) {
  Recalculate();
  return true;
}

void DubininEditor::EditSelectedPart(int part) {
  // The column choice over the window that holds the page (the main window or a modal options editor).
  if (part == 0 && m_type.m_columns.EditColumns(win::System().GetTopLevel(GetSafeHwnd()), m_type.GetDisplayName()))
    SetModified(true);
  const CFileSpec file = m_type.GetFileName();
  if (part == 1)
    m_pages.ShowOrOpen(kTransformPlotKey, [this, file](win::Hwnd parent) -> CHVEditor* {
      return new DubininIsoEditor(m_type.m_transformPlot, parent, file);
    });
  if (part == 2)
    m_pages.ShowOrOpen(kDistributionPlotKey, [this, file](win::Hwnd parent) -> CHVEditor* {
      return new DubininPlotEditor(m_type.m_distributionPlot, parent, file);
    });
}

void DubininEditor::EditAffinityCoefficients() {
  // Nothing is opened when the template cannot be found, as the page could not be built on it.
  if (!GetDialogTemplateSize(NAdsParamFaces::kDubininTemplate).IsValid()) return;
  m_pages.ShowOrOpen(kAffinityKey, [this](win::Hwnd parent) -> CHVEditor* {
    return new DubininAdsEditor(m_type.m_affinity, parent, this);
  });
}

SReportTypeFaces MakeDubininFaces() {
  SReportTypeFaces faces;
  // A null result tells the caller that the type is not a Dubinin report or that the template
  // cannot be found.
  faces.page = [](CReportType& type, win::Hwnd parent) -> CHVEditor* {
    auto* own = dynamic_cast<CDubininReportType*>(&type);
    if (!own || !GetDialogTemplateSize(kTemplate).IsValid()) return nullptr;
    return new DubininEditor(kTemplate, *own, parent);  // owned by its window
  };
  faces.dialog = [](CReportType& type, CWnd*) {
    auto* own = dynamic_cast<CDubininReportType*>(&type);
    if (!own || !GetDialogTemplateSize(kTemplate).IsValid()) return false;
    CDubininDlg dialog(nullptr, *own);
    return dialog.RunModal();
  };
  faces.window = OpenDubininInteractiveEditor;
  return faces;
}
