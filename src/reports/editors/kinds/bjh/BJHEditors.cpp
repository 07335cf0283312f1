/*
 * Puts one set of BJH or Dollimore-Heal options on two kinds of face, a modal dialog and a page.
 * The shared base adds the fields, binds them to the report type and turns button and list events
 * into calls of virtual functions; the dialog answers those with further modal dialogs, the page
 * with keyed pages of its own. Fields are added first, while the title, the part list and the
 * branch visibility wait until the window exists. The report type holds the data throughout and
 * must outlive the faces, which keep references to it. At the end the factories check type and
 * template before they build a face.
 */
#include "reports/editors/kinds/bjh/BJHEditors.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "gas/editors/MinMaxSubEditor.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/common/FaceLists.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/editors/kinds/AdsParamEditors.h"
#include "reports/editors/kinds/bjh/BJHInteractiveEditor.h"
#include "reports/editors/kinds/bjh/BJHPlotEditors.h"
#include "reports/editors/kinds/bjh/BJHTabularEditors.h"
#include "reports/editors/tcurve/EquationDlg.h"
#include "reports/editors/tcurve/EquationEditor.h"
#include "reports/editors/tcurve/TCurveFileDlg.h"
#include "reports/editors/tcurve/TCurveFileEditor.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/pore/common/PorePlotNames.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"
#include "ui/lists/CheckListBoxField.h"

namespace win = platform::win;
using namespace NBJHFaces;

namespace {

// Six matches the radio buttons 11140 to 11145 and the length of the key table in
// EditThicknessCurve; the three move together.
constexpr int kThicknessChoices = 6;
constexpr int kCorrectionChoices = 3;

// Asks the template and needs no window, so the dialog can add its fields in its constructor.
bool HasControl(uint32_t templateId, int id) { return TemplateHasControl(templateId, id); }

// A pore size depends on two unit choices at once, the length unit and the pore dimension, so the
// field's units are composed of both.
CUnitList PoreSizeUnits() { return GetUT_SmallLength().Compose(GetUT_BJHPoreDim()); }

}  // namespace

void ApplyBJHDraggedRange(CBJHBaseReportType& type, double low, double high) {
  const STypedNumberDef<double>& size = DPoreSize::Definition();
  const auto internal = [&size](double display) {
    return std::clamp(size.units.ToInternal(display), size.minimum, size.maximum);
  };
  // Each end is converted and clamped before the two are compared, so a drag from right to left
  // works too: ends that convert to 200 and 0.5 angstroms are stored as 1.0 and 200.
  const double a = internal(low);
  const double b = internal(high);
  type.SetPoreSizeRange(std::min(a, b), std::max(a, b));
}

CBJHBaseEditor::~CBJHBaseEditor() = default;

uint32_t CBJHBaseEditor::AdsorptionTemplate() const { return m_type.IsBJHMethod() ? kBJHAdsTemplate : kDHAdsTemplate; }

// Adds the fields in two stages: the calculation options for whatever template is given, as far as
// it has the controls, then the range and the report parts for the two full templates only. Stored
// choices outside their buttons are reset before the radio group is bound, so that one button is
// selected at the start.
void CBJHBaseEditor::AddFields(uint32_t templateId) {
  CHVEditorBase& f = m_face;
  CBJHBaseReportType& t = m_type;
  // Accepts a field of any kind and ignores null. The bound function is virtual, so a change
  // reaches the override of the dialog or the page.
  const auto bindChange = [this](auto* field) {
    if (field) field->ChangedEvents().Bind(this, kEventValueChanged, &CBJHBaseEditor::OnOptionChanged);
  };
  // A stored choice beyond the buttons starts as the first.
  if (t.GetThicknessCurve() < 0 || t.GetThicknessCurve() >= kThicknessChoices) t.SetThicknessCurve(0);
  if (HasControl(templateId, 11140))
    bindChange(f.AddRadioField(std::make_shared<CChoiceOptionData>([&t] { return t.GetThicknessCurve(); },
                                                                   [&t](int v) { t.SetThicknessCurve(v); }),
                               11140, 11145));
  if (HasControl(templateId, kThicknessButton))
    f.Add(std::make_unique<CHVButtonField>(kThicknessButton, this, &CBJHBaseEditor::OnThicknessButton));
  bindChange(AddCheck(f, templateId, 11164, t.PoreDimensionFlagData()));
  // Dollimore-Heal types have neither the factor nor the correction, and their stored correction
  // is left untouched.
  if (t.IsBJHMethod()) {
    if (HasControl(templateId, kKelvinFactor)) {
      CHVNumericEditField<double>* factor =
          f.Add(MakeNumericEditFieldRanged(kKelvinFactor, t.PoreFractionData(), 4, 2, kKelvinLabel, 0, CUnitList()));
      // On the desorption branch the field is still added but ApplyBranchVisibility hides it, so
      // it gets no limits and no change event.
      if (factor && t.IsAdsorptionBranch()) {
        factor->SetLimits(0.0, 1.0);
        // The value is taken over while typing, so on the page the recalculation follows without
        // leaving the field.
        factor->SetCommitOnKeystroke(true);
        bindChange(factor);
      }
    }
    if (t.GetCorrection() < 0 || t.GetCorrection() >= kCorrectionChoices) t.SetCorrection(0);
    if (HasControl(templateId, 11165))
      bindChange(f.AddRadioField(
          std::make_shared<CChoiceOptionData>([&t] { return t.GetCorrection(); }, [&t](int v) { t.SetCorrection(v); }),
          11165, 11167));
  }
  // Two buttons stand for 0 and 1; a stored 2 or more starts as 0.
  if (*t.CumulativePlotDataData() >= 2) *t.CumulativePlotDataData() = 0;
  if (HasControl(templateId, 11168)) bindChange(f.AddRadioField(t.CumulativePlotDataData(), 11168, 11169));
  if (HasControl(templateId, kAdsorptionButton))
    f.Add(std::make_unique<CHVButtonField>(kAdsorptionButton, this, &CBJHBaseEditor::OnAdsorptionButton));

  // Other templates, such as the interactive 5451 and 5460, end here, and m_partList stays null
  // for them.
  if (templateId != kBJHTemplate && templateId != kDHTemplate) return;
  CHVNumericEditField<double>* minimum = nullptr;
  CHVNumericEditField<double>* maximum = nullptr;
  if (HasControl(templateId, kMinPoreSize)) {
    minimum = f.Add(MakeNumericEditFieldRanged(kMinPoreSize, t.MinPoreSizeData(), 9, 3, 0, 11152, PoreSizeUnits()));
    // The upper limit is 0.1 below that of the maximum, so a minimum at its very top, 99999.8,
    // still leaves 99999.9 for the other bound.
    if (minimum) minimum->SetLimits(1.0, 99999.8);
  }
  if (HasControl(templateId, kMaxPoreSize)) {
    maximum = f.Add(MakeNumericEditFieldRanged(kMaxPoreSize, t.MaxPoreSizeData(), 9, 3, 0, 11155, PoreSizeUnits()));
    if (maximum) maximum->SetLimits(11.1, 99999.9);
  }
  AddMinMaxPair(f, minimum, maximum);
  const bool bjh = t.IsBJHMethod();
  // Both methods use the same three units but their own texts: unit 30 reads string 5243 for BJH
  // and 7842 for Dollimore-Heal.
  if (HasControl(templateId, 11153))
    f.Add(std::make_unique<CUnitText>(11153, GetUnitSelection_BJHPoreDim(), 30, bjh ? 5243 : 7842, 31,
                                      bjh ? 5244 : 7843, 29, bjh ? 5245 : 7844, CStr(), CStr()));
  if (HasControl(templateId, 11156))
    f.Add(std::make_unique<CUnitText>(11156, GetUnitSelection_BJHPoreDim(), 30, bjh ? 5246 : 7845, 31,
                                      bjh ? 5247 : 7846, 29, bjh ? 5248 : 7847, CStr(), CStr()));
  if (HasControl(templateId, kEditPart))
    f.Add(std::make_unique<CHVButtonField>(kEditPart, this, &CBJHBaseEditor::OnEditPart));
  if (HasControl(templateId, kReportPressures))
    f.Add(std::make_unique<CHVButtonField>(kReportPressures, this, &CBJHBaseEditor::OnReportPressures));
  if (HasControl(templateId, kPartList)) {
    // The list starts empty; FillReportPartList has to run once its control exists.
    m_partList = f.Add(MakeCheckListBoxField(kPartList));
    if (m_partList) {
      m_partList->CheckedEvents().Bind(this, kEventCheckChanged, &CBJHBaseEditor::OnReportPartChecked);
      // A double click does the same as the edit button, as both open the selected part.
      m_partList->ClickedEvents().Bind(this, kEventDoubleClicked, &CBJHBaseEditor::OnEditPart);
    }
  }
}

void CBJHBaseEditor::FillReportPartList() {
  RefillPartList(m_partList, [this](CHVCheckListBoxField& list) {
    // The item data is the part number: 0 is the tabular report and i is plot i, whose data sits
    // at index i - 1. The part words use the same numbering, without the shift.
    list.AddItem(CStr::CStrFromId(m_type.IsBJHMethod() ? 5270 : 7850), 0, m_type.GetPartWord(0) != 0);
    for (int i = 1; i <= CBJHBaseReportType::kPlotCount; ++i)
      list.AddItem(GetOverlayName(m_type.GetPlotData(i - 1).GetYQuantity()), i, m_type.GetPartWord(i) != 0);
  });
}

int CBJHBaseEditor::GetSelectedPart() const { return SelectedPart(m_partList); }

bool CBJHBaseEditor::OnReportPartChecked(zEvent* event) {
  // The event carries the list row, while part is the item data of that row; IsChecked wants the
  // row and SetPartWord the part. A negative part leaves before the list is touched.
  const int part = CheckedPart(m_partList, event, CBJHBaseReportType::kPlotCount);
  if (part < 0) return false;
  m_type.SetPartWord(part, m_partList->IsChecked(event->value) ? 1 : 0);
  // The part word is written past the fields, so the face has to be marked as modified here.
  m_face.SetModified(true);
  return false;
}

bool CBJHBaseEditor::OnEditPart(zEvent*) {
  // Without a selection the part is -1, which both overrides ignore.
  EditSelectedPart(GetSelectedPart());
  return true;
}

bool CBJHBaseEditor::OnThicknessButton(zEvent*) {
  EditThicknessCurve();
  return true;
}

bool CBJHBaseEditor::OnAdsorptionButton(zEvent*) {
  EditAdsorptionParameters();
  return true;
}

bool CBJHBaseEditor::OnReportPressures(zEvent*) {
  m_type.EditReportPressures(m_face);
  return false;
}

// The caption from the template serves as the format pattern, so it must be read before SetTitle
// replaces it.
CStr CBJHBaseEditor::MakeTitle() const { return FormatStr(m_face.GetWindowText(), m_type.GetBranchName()); }

// Works on the window's controls, so it has to run after the window is made. Controls the template
// lacks are skipped.
void CBJHBaseEditor::ApplyBranchVisibility() {
  if (!m_type.IsBJHMethod()) return;
  const win::Hwnd window = m_face.GetEditorWindow();
  for (int id : {kKelvinFactor, kKelvinLabel}) {
    const win::Hwnd item = win::System().GetDlgItem(window, id);
    if (item != win::kNoWindow)
      win::System().ShowWindow(item, m_type.IsAdsorptionBranch() ? win::SW_SHOW : win::SW_HIDE);
  }
}

// The modal dialog.

CBJHDlg::CBJHDlg(CHVEditor* owner, CBJHBaseReportType& type)
    : CInteractiveModalDialog(owner, type.IsBJHMethod() ? kBJHTemplate : kDHTemplate, &type),
      CBJHBaseEditor(*this, type) {
  // The template is chosen by the same test as in the base call above; the two must agree, or
  // fields would be added for controls the window does not have.
  AddFields(type.IsBJHMethod() ? kBJHTemplate : kDHTemplate);
}

bool CBJHDlg::OnInitDialog(const win::MessageCall& call) {
  // The base call comes first because the steps after it read the caption and fill controls of the
  // finished window.
  const bool answer = CInteractiveModalDialog::OnInitDialog(call);
  SetTitle(MakeTitle());
  FillReportPartList();
  ApplyBranchVisibility();
  RestrictFaceFields(*this);
  return answer;
}

void CBJHDlg::EditSelectedPart(int part) {
  if (part == 0) {
    CBJHTabularDlg(DialogFrameOf(*this), GetOwner(), m_type).RunModal();
  } else if (part >= 1 && part <= CBJHBaseReportType::kPlotCount) {
    CBJHPlotDlg(*this, GetOwner(), m_type.GetPlotData(part - 1)).RunModal();
    // The list names a plot by its Y quantity, which the plot dialog may have changed; the tabular
    // dialog has no effect on the names.
    FillReportPartList();
  }
}

void CBJHDlg::EditThicknessCurve() {
  const int32_t choice = m_type.GetThicknessCurve();
  // The check protects the lookup in GetEquation and leaves just one curve for the default case
  // below.
  if (choice < 0 || choice >= kThicknessChoices) return;
  Equation& equation = m_type.GetEquation(choice);
  switch (choice) {
    case CThicknessFunction::kHalsey: CHalseyDlg(GetOwner(), equation).RunModal(); break;
    case CThicknessFunction::kHarkinsJura: CHarkinsDlg(GetOwner(), equation).RunModal(); break;
    case CThicknessFunction::kCarbonBlack: CCarbonDlg(GetOwner(), equation).RunModal(); break;
    case CThicknessFunction::kBroekhoffDeBoer: CBroekhoffDlg(GetOwner(), equation).RunModal(); break;
    case CThicknessFunction::kTable:
      // The cast is unchecked: the equation kept for the table choice must be a
      // UserDefinedEquation.
      CTCurveFileDlg(GetOwner(), static_cast<UserDefinedEquation&>(equation)).RunModal();
      break;
    default: CKrukJaroniecSayariDlg(GetOwner(), equation).RunModal(); break;
  }
}

void CBJHDlg::EditAdsorptionParameters() {
  CBJHAdsDlg(AdsorptionTemplate(), DialogFrameOf(*this), GetOwner(), m_type.GetAdsorptionParameters()).RunModal();
}

// The page.

CBJHEditor::CBJHEditor(uint32_t templateId, CBJHBaseReportType& type, win::Hwnd parent)
    : CHVEditor(templateId, nullptr, &type, type.GetFileName(), win::Rect{}, parent),
      CBJHBaseEditor(*this, type),
      m_key(static_cast<uint32_t>(type.GetEditorPageId())),
      m_pages(*this) {
  BuildFace(templateId);
}

CBJHEditor::CBJHEditor(uint32_t templateId, CBJHBaseReportType& type, CContainer* container)
    : CHVEditor(templateId, container, &type, type.GetFileName()),
      CBJHBaseEditor(*this, type),
      m_key(static_cast<uint32_t>(type.GetEditorPageId())),
      m_pages(*this) {
  BuildFace(templateId);
}

// The order matters: the title is formatted from the untouched caption, the fields are added
// before they are attached, and the list is filled after that. Locks and restrictions come last,
// so that they apply to the complete face.
void CBJHEditor::BuildFace(uint32_t templateId) {
  SetTitle(MakeTitle());
  AddFields(templateId);
  ApplyBranchVisibility();
  AttachFields();
  FillReportPartList();
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
}

bool CBJHEditor::OnOptionChanged(zEvent*) {
  Recalculate();
  return true;
}

// The plot names are fetched again, so that the list follows the new units.
void CBJHEditor::OnUnitSelectionChanged() { FillReportPartList(); }

void CBJHEditor::EditSelectedPart(int part) {
  if (part < 0 || part > CBJHBaseReportType::kPlotCount) return;
  const uint32_t templateId = part == 0 ? kTabularTemplate : kPlotTemplate;
  if (!GetDialogTemplateSize(templateId).IsValid()) return;
  // The plots share template 5152, so the key is what tells their pages apart: part 0 has 5129 and
  // plot 3 has 5132.
  m_pages.ShowOrOpen(PartKey(part), [this, part](win::Hwnd parent) -> CHVEditor* {
    if (part == 0) return new BJHTabularEditor(kTabularTemplate, m_type, parent, this);
    return new CBJHPlotEditor(kPlotTemplate, PartKey(part), m_type.GetPlotData(part - 1), *this, parent,
                              m_type.GetFileName());
  });
}

void CBJHEditor::EditThicknessCurve() {
  const int32_t choice = m_type.GetThicknessCurve();
  if (choice < 0 || choice >= kThicknessChoices) return;
  // Indexed by the curve choice, so the order must follow the choices: choice 2 opens under key
  // 5156.
  static constexpr uint32_t kKeys[kThicknessChoices] = {5153, 5154, 5156, 5275, 5274, 5155};
  Equation& equation = m_type.GetEquation(choice);
  const CFileSpec file = m_type.GetFileName();
  // The equation is captured by reference, because the page edits the one inside the report type,
  // while the file name is captured as a copy.
  m_pages.ShowOrOpen(kKeys[choice], [this, choice, &equation, file](win::Hwnd parent) -> CHVEditor* {
    switch (choice) {
      case CThicknessFunction::kHalsey: return new HalseyEditor(equation, parent, file, this);
      case CThicknessFunction::kHarkinsJura: return new HarkinsEditor(equation, parent, file, this);
      case CThicknessFunction::kCarbonBlack: return new CarbonEditor(equation, parent, file, this);
      case CThicknessFunction::kBroekhoffDeBoer: return new BroekhoffEditor(equation, parent, file, this);
      case CThicknessFunction::kTable:
        return new CTCurveFileEditor(static_cast<UserDefinedEquation&>(equation), parent, CStr(), file, this);
      default: return new KrukJaroniecSayariEditor(equation, parent, file, this);
    }
  });
}

void CBJHEditor::EditAdsorptionParameters() {
  const uint32_t templateId = AdsorptionTemplate();
  if (!GetDialogTemplateSize(templateId).IsValid()) return;
  // The key is 5125 for both methods, although the template is 5326 for Dollimore-Heal. A report
  // type has one method, so the two cannot meet on one page.
  m_pages.ShowOrOpen(kBJHAdsTemplate, [this, templateId](win::Hwnd parent) -> CHVEditor* {
    return new BJHAdsEditor(templateId, m_type.GetAdsorptionParameters(), parent, this);
  });
}

// Each of the three factories casts to the BJH base type and looks for the template first; a
// report of another type gets null or false and no window.
SReportTypeFaces MakeBJHFaces() {
  SReportTypeFaces faces;
  faces.page = [](CReportType& type, win::Hwnd parent) -> CHVEditor* {
    auto* own = dynamic_cast<CBJHBaseReportType*>(&type);
    if (!own) return nullptr;
    const uint32_t templateId = own->IsBJHMethod() ? kBJHTemplate : kDHTemplate;
    if (!GetDialogTemplateSize(templateId).IsValid()) return nullptr;
    return new CBJHEditor(templateId, *own, parent);  // owned by its window
  };
  faces.dialog = [](CReportType& type, CWnd*) {
    auto* own = dynamic_cast<CBJHBaseReportType*>(&type);
    if (!own || !GetDialogTemplateSize(own->IsBJHMethod() ? kBJHTemplate : kDHTemplate).IsValid()) return false;
    // The dialog runs without an owner, and the window argument is not used.
    CBJHDlg dialog(nullptr, *own);
    return dialog.RunModal();
  };
  faces.window = [](CReportType& type, const SInteractiveEditorArgs& args) {
    auto* own = dynamic_cast<CBJHBaseReportType*>(&type);
    // The container and the data sets are required. The isotherm is not checked: if it is of
    // another type, the editor receives null for it.
    if (!own || !args.container || !args.dataSets) return false;
    const uint32_t templateId = CBJHInteractiveEditor::TemplateFor(*own);
    if (!GetDialogTemplateSize(templateId).IsValid()) return false;
    auto* editor = new CBJHInteractiveEditor(templateId, *own, dynamic_cast<CIsothermReportType*>(args.isotherm),
                                             args.dataSets, args.container);  // the container's page
    // The editor object exists even if its window could not be made, so success is judged by the
    // window handle.
    return editor->GetSafeHwnd() != win::kNoWindow;
  };
  return faces;
}
