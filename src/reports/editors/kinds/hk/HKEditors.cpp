/*
 * Puts one set of option fields for the report type onto two kinds of face, a modal dialog and a
 * page, and hands both to the report framework as factories. CHKBaseEditor adds the fields, and
 * its handlers write into the report type that both faces edit; the faces differ in how they open
 * the plot options and in what follows a change, which they supply through virtual methods. Fields
 * are added first and attached to their controls next, and only then are the computed text and the
 * part list filled and the restrictions applied.
 */
#include "reports/editors/kinds/hk/HKEditors.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "calc/pores/HKCalc.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/common/FaceLists.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/editors/kinds/hk/HKAdsOptionsEditor.h"
#include "reports/editors/kinds/hk/HKInteractiveEditor.h"
#include "reports/editors/kinds/hk/HKPlotEditors.h"
#include "reports/pore/hk/HKReportType.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"
#include "ui/lists/CheckListBoxField.h"

namespace win = platform::win;
using namespace NHKFaces;

namespace {

constexpr int kPoreModels = 3;

// The name of a plot's entry by its y quantity; empty for a quantity without an entry.
CStr PlotPartName(int yQuantity) {
  if (yQuantity == 2) return CStr::CStrFromId(5797);
  if (yQuantity == 3) return CStr::CStrFromId(5798);
  return CStr();
}

}  // namespace

// Takes the adsorptive by the report's adsorbate name, not by an index. A value of 1.5e-43 gives
// "1.50e-43", which fills the eight places exactly.
CStr FormatComputedInteractionParameter(const CHKReportType& type) {
  const CHKPhysicalParams& params = type.GetPhysicalParams();
  const double value =
      HKInteractionParameter(params.GetAdsorbent().m_values, params.FindAdsorptive(params.GetAdsorbateName()).m_values);
  char text[32];
  std::snprintf(text, sizeof text, "%8.2e", value);
  return CStr::FromUtf8(text);
}

CHKBaseEditor::CHKBaseEditor(CHVEditorBase& face, CHKReportType& type)
    : m_face(face), m_type(type), m_entered(&DHKEnteredIP::Definition(), type.GetEnteredIP()) {}

CHKBaseEditor::~CHKBaseEditor() = default;

// Adds a control's field only if the template has that control, so one routine serves both the
// options template and the interactive one. The option lambdas hold the type by reference and
// write to it directly.
void CHKBaseEditor::AddFields(uint32_t templateId) {
  CHVEditorBase& f = m_face;
  CHKReportType& t = m_type;
  // A stored choice beyond the buttons starts as the first.
  if (t.GetIPSelection() >= 2) t.SetIPSelection(kHKCalculatedIP);
  // A stored model outside 0 to 2, such as -1 or 3, matches no button and falls back to the slit.
  if (t.GetPoreModel() < 0 || t.GetPoreModel() >= kPoreModels) t.SetPoreModel(CHKCalc::kSlit);
  CHVRadioField* source = nullptr;
  if (TemplateHasControl(templateId, kSource)) {
    source = f.AddRadioField(
        std::make_shared<CChoiceOptionData>([&t] { return t.GetIPSelection(); },
                                            [&t](int v) { t.SetIPSelection(static_cast<uint16_t>(v)); }),
        kSource, kSource + 1);
    if (source) source->ChangedEvents().Bind(this, kEventValueChanged, &CHKBaseEditor::OnSourceClicked);
  }
  for (int id : {kComputedText, kComputedText + 1})
    if (TemplateHasControl(templateId, id))
      if (CHVField* text = f.Add(MakeUniqueStaticField(id)); text && source) source->EnableWhenChecked(text, kSource);
  if (TemplateHasControl(templateId, kEnteredIP)) {
    // The number is loaded before the field is built on it; the field edits m_entered, not the
    // type, and OnEnteredChanged carries the value over.
    m_entered = TFormattedNumeric<double>(&DHKEnteredIP::Definition(), t.GetEnteredIP());
    CHVNumericEditField<double>* entered = f.Add(MakeNumericEditField(kEnteredIP, m_entered, kEnteredIP + 1, 0));
    if (entered) {
      entered->SetLimits(1e-46, 9.99e-40);
      entered->SetCommitOnKeystroke(true);
      entered->ChangedEvents().Bind(this, kEventValueChanged, &CHKBaseEditor::OnEnteredChanged);
      if (source) source->EnableWhenChecked(entered, kSource + 1);
    }
  }
  if (TemplateHasControl(templateId, kAdsorptiveButton))
    f.Add(std::make_unique<CHVButtonField>(kAdsorptiveButton, this, &CHKBaseEditor::OnAdsorptiveButton));
  if (TemplateHasControl(templateId, kGeometry)) {
    CHVRadioField* geometry = f.AddRadioField(
        std::make_shared<CChoiceOptionData>([&t] { return t.GetPoreModel(); }, [&t](int v) { t.SetPoreModel(v); }),
        kGeometry, kSphere);
    if (geometry) {
      geometry->ChangedEvents().Bind(this, kEventValueChanged, &CHKBaseEditor::OnOptionChanged);
      // The dependency runs backwards here: the geometry governs the source buttons, which are
      // disabled while the sphere is checked.
      if (source) geometry->EnableWhenNotChecked(source, kSphere);
      f.SetPreferredFields(geometry, nullptr);
    }
  }
  // The checks work on the type's own flags through these pointers, so the handler has nothing to
  // store and only reports the change.
  for (auto [id, flag] : {std::pair{11224, t.ChengYangCorrectionData()}, std::pair{11225, t.SmoothDistributionData()}})
    if (CHVCheckField* check = AddCheck(f, templateId, id, flag))
      check->ChangedEvents().Bind(this, kEventValueChanged, &CHKBaseEditor::OnOptionChanged);

  if (templateId != kTemplate) return;
  if (TemplateHasControl(templateId, kReportPressures))
    f.Add(std::make_unique<CHVButtonField>(kReportPressures, this, &CHKBaseEditor::OnReportPressures));
  if (TemplateHasControl(templateId, kEditPart))
    f.Add(std::make_unique<CHVButtonField>(kEditPart, this, &CHKBaseEditor::OnEditPart));
  if (TemplateHasControl(templateId, kPartList)) {
    m_partList = f.Add(MakeCheckListBoxField(kPartList));
    if (m_partList) {
      m_partList->CheckedEvents().Bind(this, kEventCheckChanged, &CHKBaseEditor::OnReportPartChecked);
      m_partList->ClickedEvents().Bind(this, kEventDoubleClicked, &CHKBaseEditor::OnEditPart);
    }
  }
}

// The item data, not the row, identifies the part, because a plot whose y quantity has no name
// gets no row. If plot 1 is left out, plot 2 stands directly below the tabular entry but still
// carries part 2.
void CHKBaseEditor::FillReportPartList() {
  RefillPartList(m_partList, [this](CHVCheckListBoxField& list) {
    list.AddItem(CStr::CStrFromId(5796), 0, m_type.GetPartWord(kHKTabular) != 0);
    for (int plot = 1; plot <= CHKReportType::kPlotCount; ++plot)
      if (const CStr name = PlotPartName(m_type.GetPlotData(plot - 1).GetYQuantity()); !name.IsEmpty())
        list.AddItem(name, plot, m_type.GetPartWord(plot) != 0);
  });
}

int CHKBaseEditor::GetSelectedPart() const { return SelectedPart(m_partList); }

bool CHKBaseEditor::OnReportPartChecked(zEvent* event) {
  const int part = CheckedPart(m_partList, event, CHKReportType::kPlotCount);
  if (part < 0) return false;
  const bool checked = m_partList->IsChecked(event->value);
  // A check toggled in a disabled list is undone.
  if (!m_partList->IsEnabled()) {
    // The list has already toggled the item, so the opposite of the state just read is the former
    // one.
    m_partList->SelectItemRaw(event->value, !checked);
    return true;
  }
  m_type.SetPartWord(part, checked ? 1 : 0);
  m_face.SetModified(true);
  return false;
}

// With nothing selected the part is -1, which both EditSelectedPart versions ignore.
bool CHKBaseEditor::OnEditPart(zEvent*) {
  EditSelectedPart(GetSelectedPart());
  return true;
}

// Going back to the computed source rewrites its text, since the parameters may have been edited
// while the entered one was in use; going to the entered source leaves the text as it was.
bool CHKBaseEditor::OnSourceClicked(zEvent* event) {
  ShowComputedInteractionParameter();
  return OnOptionChanged(event);
}

// The type must hold the new value before OnOptionChanged, because the page recalculates from the
// type there.
bool CHKBaseEditor::OnEnteredChanged(zEvent* event) {
  m_type.SetEnteredIP(m_entered.GetValue());
  return OnOptionChanged(event);
}

bool CHKBaseEditor::OnAdsorptiveButton(zEvent*) {
  EditAdsorptiveOptions();
  return true;
}

bool CHKBaseEditor::OnReportPressures(zEvent*) {
  m_type.EditReportPressures(m_face);
  return false;
}

void CHKBaseEditor::ShowComputedInteractionParameter() {
  if (m_type.GetIPSelection() != kHKCalculatedIP) return;
  if (CHVField* text = m_face.FindFieldById(kComputedText)) text->SetText(FormatComputedInteractionParameter(m_type));
}

void CHKBaseEditor::LoadEnteredParameter() {
  m_entered = TFormattedNumeric<double>(&DHKEnteredIP::Definition(), m_type.GetEnteredIP());
}

// The modal dialog.

CHKDlg::CHKDlg(CHVEditor* owner, CHKReportType& type)
    : CInteractiveModalDialog(owner, kTemplate, &type), CHKBaseEditor(*this, type) {
  AddFields(kTemplate);
}

bool CHKDlg::OnInitDialog(const win::MessageCall& call) {
  const bool answer = CInteractiveModalDialog::OnInitDialog(call);
  ShowComputedInteractionParameter();
  FillReportPartList();
  RestrictFaceFields(*this);
  return answer;
}

// m_entered is a copy of the type's value, so it is reloaded first; otherwise the refresh would
// show the old number.
void CHKDlg::RefreshFields() {
  LoadEnteredParameter();
  CInteractiveModalDialog::RefreshFields();
}

// Part 0 opens the column choice, 1 to kPlotCount a plot, and anything else does nothing.
void CHKDlg::EditSelectedPart(int part) {
  if (part == 0 && m_type.GetColumns().EditColumns(DialogFrameOf(*this), m_type.GetDisplayName())) SetModified(true);
  if (part < 1 || part > CHKReportType::kPlotCount) return;
  CHKPlotDlg(NXYPlotFaces::kPlotTemplate, DialogFrameOf(*this), GetOwner(), m_type.GetPlotData(part - 1), [this] {
    FillReportPartList();
  }).RunModal();
  // Filled once more after closing, so the list matches the y quantity the plot ends up with,
  // whichever way the dialog was left.
  FillReportPartList();
}

void CHKDlg::EditAdsorptiveOptions() {
  HKAdsOptionsEditor dialog(DialogFrameOf(*this), GetOwner(), m_type.GetPhysicalParams(),
                            m_type.GetIPSelection() == kHKCalculatedIP);
  if (!dialog.RunModal()) return;
  ShowComputedInteractionParameter();
  SetModified(true);
}

// The page.

CHKEditor::CHKEditor(uint32_t templateId, CHKReportType& type, win::Hwnd parent)
    : CHVEditor(templateId, nullptr, &type, type.GetFileName(), win::Rect{}, parent),
      CHKBaseEditor(*this, type),
      m_pages(*this) {
  Open(templateId);
}

CHKEditor::CHKEditor(uint32_t templateId, CHKReportType& type, CContainer* container)
    : CHVEditor(templateId, container, &type, type.GetFileName()), CHKBaseEditor(*this, type), m_pages(*this) {
  // The window may not have been created; then no field is added, and the interactive window tests
  // the handle again before going on.
  if (GetSafeHwnd() != win::kNoWindow) Open(templateId);
}

void CHKEditor::Open(uint32_t templateId) {
  AddFields(templateId);
  AttachFields();
  ShowComputedInteractionParameter();
  FillReportPartList();
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
}

void CHKEditor::RefreshFields() {
  LoadEnteredParameter();
  CHVEditor::RefreshFields();
  ShowComputedInteractionParameter();
}

bool CHKEditor::OnOptionChanged(zEvent*) {
  Recalculate();
  return true;
}

void CHKEditor::EditSelectedPart(int part) {
  // The column choice over the window that holds the page (the main window or a modal options editor).
  if (part == 0 && m_type.GetColumns().EditColumns(win::System().GetTopLevel(GetSafeHwnd()), m_type.GetDisplayName()))
    SetModified(true);
  if (part < 1 || part > CHKReportType::kPlotCount) return;
  if (!GetDialogTemplateSize(NXYPlotFaces::kPlotTemplate).IsValid()) return;
  // Each plot has its own key, 5144 for part 1 and 5145 for part 2; the lambda creates the page
  // when it has to be opened.
  m_pages.ShowOrOpen(PlotKey(part), [this, part](win::Hwnd parent) -> CHVEditor* {
    return new HKPlotEditor(
        NXYPlotFaces::kPlotTemplate, PlotKey(part), m_type.GetPlotData(part - 1), [this] { FillReportPartList(); },
        parent, m_type.GetFileName());
  });
}

void CHKEditor::EditAdsorptiveOptions() {
  HKAdsOptionsEditor dialog(win::System().GetTopLevel(GetSafeHwnd()), this, m_type.GetPhysicalParams(),
                            m_type.GetIPSelection() == kHKCalculatedIP);
  // The answer is kept rather than tested at once, because the repaint below is needed after a
  // cancel as well.
  const bool confirmed = dialog.RunModal();
  // What the dialog uncovered paints first, then the page over the windows beside it.
  win::System().UpdateWindow(win::System().GetTopLevel(GetSafeHwnd()));
  win::System().RedrawWindow(GetSafeHwnd(), nullptr,
                             win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
  if (!confirmed) return;
  ShowComputedInteractionParameter();
  Recalculate();
  SetModified(true);
}

// The page and the dialog first check that the type is the HK one and that the template is
// available, and answer null or false if not. The window face makes similar checks in
// OpenHKInteractiveEditor.
SReportTypeFaces MakeHKFaces() {
  SReportTypeFaces faces;
  faces.page = [](CReportType& type, win::Hwnd parent) -> CHVEditor* {
    auto* own = dynamic_cast<CHKReportType*>(&type);
    if (!own || !GetDialogTemplateSize(kTemplate).IsValid()) return nullptr;
    return new CHKEditor(kTemplate, *own, parent);  // owned by its window
  };
  faces.dialog = [](CReportType& type, CWnd*) {
    auto* own = dynamic_cast<CHKReportType*>(&type);
    if (!own || !GetDialogTemplateSize(kTemplate).IsValid()) return false;
    CHKDlg dialog(nullptr, *own);
    return dialog.RunModal();
  };
  faces.window = OpenHKInteractiveEditor;
  return faces;
}
