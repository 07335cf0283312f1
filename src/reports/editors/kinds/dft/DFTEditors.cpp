/*
 * Connects a DFT report type to its option faces and supplies the functions that open them. The
 * shared base builds the fields in AddFields and fills what needs live controls in AfterAttach, so
 * a face must attach its fields between the two calls. Model choices are narrowed by the
 * temperature and gas of the sample they belong to, the report's own or the reference. Edits go
 * straight to the report type, and a changed model or regularization also drops calculated results
 * before the change is passed on.
 */
#include "reports/editors/kinds/dft/DFTEditors.h"

#include <memory>

#include "app/MainFrameBase.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/common/FaceLists.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/editors/kinds/dft/DFTInteractiveEditors.h"
#include "reports/framework/run/GAD.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/pore/dft/DFTSubReports.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/SampleInformation.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/lists/CheckListBoxField.h"

namespace win = platform::win;
constexpr int32_t kSampleFile = 1;
using namespace NDFTFaces;

namespace {

// A missing sample or missing sample information gives an empty text, so callers need no test of
// their own.
CStr InfoLine(const CGasAdsSample* sample) {
  const CSampleInformationBase* info = sample ? sample->GetSampleInfo() : nullptr;
  return info ? info->GetTextField(1) : CStr();
}

// Does nothing when the face has no window or the control isn't on the template, so it can be
// called for any face.
void SetControlText(const CHVEditorBase& face, int id, const CStr& text) {
  const win::Hwnd window = face.GetEditorWindow();
  if (window == win::kNoWindow) return;
  if (const win::Hwnd item = win::System().GetDlgItem(window, id); item != win::kNoWindow)
    win::System().SetWindowText(item, text.Text());
}

// Answers null for a negative index, which stands for no selection, and for a part of another
// class.
CDFTSubReport* PartAt(CDFTReportType& type, int index) {
  if (index < 0) return nullptr;
  return dynamic_cast<CDFTSubReport*>(type.GetParts().GetAt(static_cast<uint32_t>(index)));
}

}  // namespace

void CDFTBaseReportEditor::AddFields(uint32_t templateId) {
  CHVEditorBase& f = m_face;
  CDFTReportType& type = m_type;
  const bool dual = type.IsDualModel();
  m_regularization = type.GetRegularization().AddEditor(f, this, type.IsPoreSizeReport());
  // The dialog template gets no model group. There m_model stays null, which FilterFor and
  // AfterAttach allow for.
  if (templateId != kDialogTemplate) {
    // For a dual report the last two arguments become false and true, the same pair the reference
    // model is given below.
    m_model = type.GetModel().AddEditor(f, kModelIds, this, !dual, dual);
    if (CGasAdsSample* own = type.GetOwnSample()) FilterFor(m_model, *own);
  }
  if (TemplateHasControl(templateId, kReportPressures))
    f.Add(std::make_unique<CHVButtonField>(kReportPressures, this, &CDFTBaseReportEditor::OnReportPressures));
  if (TemplateHasControl(templateId, kPartList)) {
    m_partList = f.Add(MakeCheckListBoxField(kPartList));
    if (m_partList) {
      m_partList->SelChangedEvents().Bind(this, kEventSelChanged, &CDFTBaseReportEditor::OnPartSelected);
      m_partList->CheckedEvents().Bind(this, kEventCheckChanged, &CDFTBaseReportEditor::OnPartChecked);
      m_partList->ClickedEvents().Bind(this, kEventDoubleClicked, &CDFTBaseReportEditor::OnPartOptions);
    }
  }
  if (TemplateHasControl(templateId, kPartOptions))
    m_partOptions = f.Add(std::make_unique<CHVButtonField>(kPartOptions, this, &CDFTBaseReportEditor::OnPartOptions));
  // The last id of the reference group is tested on behalf of the whole group, including its three
  // buttons.
  if (dual && templateId != kDialogTemplate && TemplateHasControl(templateId, kReferenceModelIds[3])) {
    m_referenceModel = type.GetReferenceModel().AddEditor(f, kReferenceModelIds, this, false, true);
    // The reference sample is opened just long enough to read its conditions and is released at
    // the end of this statement.
    if (std::unique_ptr<CGasAdsSample> reference = type.OpenReferenceSample()) FilterFor(m_referenceModel, *reference);
    f.Add(std::make_unique<CHVButtonField>(kChooseReference, this, &CDFTBaseReportEditor::OnChooseReference));
    f.Add(std::make_unique<CHVButtonField>(kClearReference, this, &CDFTBaseReportEditor::OnClearReference));
    f.Add(std::make_unique<CHVButtonField>(kOpenReference, this, &CDFTBaseReportEditor::OnOpenReference));
  }
  if (type.IsPoreSizeReport() && TemplateHasControl(templateId, kBranchFirst)) {
    // A stored branch beyond the last valid choice would match no button, so it becomes adsorption
    // before the group is made.
    if (type.GetBranch() > CDFTReportType::kBothBranches) type.SetBranch(CDFTReportType::kAdsorption);
    // The group reads and writes through GetBranch and SetBranch. Both functions hold a reference
    // to the report type, which must therefore outlive the field.
    m_branch = f.AddRadioField(
        std::make_shared<CChoiceOptionData>([&type] { return int{type.GetBranch()}; },
                                            [&type](int v) { type.SetBranch(static_cast<uint16_t>(v)); }),
        kBranchFirst, kBranchLast);
    if (m_branch) m_branch->ChangedEvents().Bind(this, kEventValueChanged, &CDFTBaseReportEditor::OnBranchChanged);
  }
}

// Kept apart from AddFields because texts and list items need existing controls: the page calls it
// after AttachFields, the dialog from OnInitDialog.
void CDFTBaseReportEditor::AfterAttach(uint32_t templateId) {
  if (m_model) m_model->ShowGeometry(m_type.IsPoreSizeReport());
  FillPartList();
  // Follows FillPartList because the button's state depends on the part selected in the list.
  UpdatePartOptionsButton();
  if (templateId == kDualTemplate || templateId == kDualWindowTemplate) ShowSampleTexts();
}

CDFTReportEditor::CDFTReportEditor(uint32_t templateId, CDFTReportType& type, win::Hwnd parent)
    : CHVEditor(templateId, nullptr, &type, type.GetFileName(), win::Rect{}, parent),
      CDFTBaseReportEditor(*this, type) {
  AddFields(templateId);
  AttachFields();
  AfterAttach(templateId);
  if (!type.IsPoreSizeReport()) ShowFieldById(kPoreSizeOnly, false);
  SetTitle(type.GetDialogTitle());
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
}

CDFTReportEditor::CDFTReportEditor(uint32_t templateId, CDFTReportType& type, CContainer* container)
    : CHVEditor(templateId, container, &type, type.GetFileName()), CDFTBaseReportEditor(*this, type) {
  // Stops after adding the fields. Attaching them and calling AfterAttach are still to be done,
  // and until then the part list is empty.
  AddFields(templateId);
}

// The page opens a part's options as a window of its own, whereas the dialog below runs them
// modally over its frame.
void CDFTReportEditor::OpenPartOptions(CDFTSubReport& part) { part.OpenEditorWindow(*this); }

void CDFTReportEditor::SetReferenceFile(const CStr& path) {
  CDFTBaseReportEditor::SetReferenceFile(path);
  // A new reference makes earlier results stale, so this takes the same path as a model change and
  // resets the calculations. The base call goes first so that whoever is notified finds the new
  // reference in place.
  OnNotifyChanged(nullptr);
}

CDFTReportDlg::CDFTReportDlg(CHVEditor* owner, CDFTReportType& type)
    : CInteractiveModalDialog(owner, kDialogTemplate, &type), CDFTBaseReportEditor(*this, type) {
  AddFields(kDialogTemplate);
}

bool CDFTReportDlg::OnInitDialog(const win::MessageCall& call) {
  const bool answer = CInteractiveModalDialog::OnInitDialog(call);
  AfterAttach(kDialogTemplate);
  SetTitle(m_type.GetDialogTitle());
  RestrictFaceFields(*this);
  return answer;
}

void CDFTReportDlg::OpenPartOptions(CDFTSubReport& part) { part.EditPartOptionsDialog(DialogFrameOf(*this), this); }

// The temperature and gas name come from a data set made over the sample, and Fill must run before
// they are read. A null editor is accepted, since some faces have no such group.
void CDFTBaseReportEditor::FilterFor(CDFTModelSpecEdit* editor, CGasAdsSample& sample) {
  if (!editor) return;
  GAD set(&sample);
  set.Fill();
  editor->SetConditions(0, set.Record().m_analysisTemperature, set.GetGasName());
}

void CDFTBaseReportEditor::FillPartList() {
  RefillPartList(m_partList, [this](CHVCheckListBoxField& list) {
    const CBaseReportList& parts = m_type.GetParts();
    // Each item carries its part's index, even after an empty entry: with nothing at index 1, the
    // second row carries 2.
    for (uint16_t i = 0; i < parts.GetCount(); ++i)
      if (const CBaseReport* part = parts.GetAt(i)) list.AddItem(part->GetDisplayName(), i, part->IsEnabled());
  });
}

void CDFTBaseReportEditor::UpdatePartOptionsButton() {
  if (!m_partOptions) return;
  const CDFTSubReport* part = PartAt(m_type, SelectedPart(m_partList));
  // With no part selected, or a part without options, the button is disabled.
  m_partOptions->Enable(part && part->HasOptionsEditor());
}

void CDFTBaseReportEditor::EditSelectedPart() {
  CDFTSubReport* part = PartAt(m_type, SelectedPart(m_partList));
  // The test is repeated here because a double click in the list arrives without passing through
  // the button, which may be disabled.
  if (!part || !part->HasOptionsEditor()) return;
  OpenPartOptions(*part);
}

bool CDFTBaseReportEditor::OnPartSelected(zEvent*) {
  UpdatePartOptionsButton();
  return false;
}

bool CDFTBaseReportEditor::OnPartChecked(zEvent* event) {
  // A negative answer means the event belongs to no part, and nothing is changed.
  const int index = CheckedPart(m_partList, event, m_type.GetParts().GetCount() - 1);
  CBaseReport* part = index < 0 ? nullptr : m_type.GetParts().GetAt(static_cast<uint32_t>(index));
  if (!part) return false;
  part->SetEnabled(m_partList->IsChecked(event->value));
  // The check boxes act on the parts and not through a bound field, so the face is marked modified
  // by hand.
  m_face.SetModified(true);
  return false;
}

bool CDFTBaseReportEditor::OnPartOptions(zEvent*) {
  EditSelectedPart();
  return true;
}

bool CDFTBaseReportEditor::OnReportPressures(zEvent*) {
  m_type.EditReportPressures(m_face);
  return false;
}

bool CDFTBaseReportEditor::OnChooseReference(zEvent*) {
  SFileSelectMode mode = GetFileSelectMode(3);
  CFileSelector selector(mode, CFileSpec(u"*.SMP"), nullptr, 0, CStr::CStrFromId(kChooseReferenceCaption), nullptr);
  selector.SetFilterKinds({kSampleFile}, CStr());
  // Cancelling or an empty file name keeps the present reference.
  if (selector.RunSelection() && !selector.GetSelectedFile().IsEmpty()) SetReferenceFile(selector.GetSelectedFile());
  return true;
}

bool CDFTBaseReportEditor::OnOpenReference(zEvent*) {
  // A reference file that doesn't exist is passed over quietly, and the click still counts as
  // handled.
  if (!m_type.ReferenceSampleExists()) return true;
  if (CMainFrameBase* frame = CMainFrameBase::GetMainFrame()) frame->OpenFiles({m_type.GetReferencePath()});
  return true;
}

bool CDFTBaseReportEditor::OnClearReference(zEvent*) {
  // Clearing takes the same route as choosing, with an empty name, so texts, buttons and the
  // modified mark follow in one place.
  SetReferenceFile(CStr());
  return true;
}

void CDFTBaseReportEditor::SetReferenceFile(const CStr& path) {
  // The name is stored first because OpenReferenceSample takes no path and works from what the
  // type holds.
  m_type.SetReferenceFileName(path);
  std::unique_ptr<CGasAdsSample> reference = m_type.OpenReferenceSample();
  // If the file can't be opened, the model list keeps its former conditions, the text says there
  // is no reference and the group is disabled.
  if (reference) FilterFor(m_referenceModel, *reference);
  SetControlText(m_face, kReferenceText, reference ? InfoLine(reference.get()) : CStr::CStrFromId(kNoReferenceText));
  EnableReference(reference != nullptr);
  m_face.RefreshFields();
  m_face.SetModified(true);
}

void CDFTBaseReportEditor::ShowSampleTexts() {
  SetControlText(m_face, kOwnSample, InfoLine(m_type.GetOwnSample()));
  std::unique_ptr<CGasAdsSample> reference = m_type.OpenReferenceSample();
  SetControlText(m_face, kReferenceText, reference ? InfoLine(reference.get()) : CStr::CStrFromId(kNoReferenceText));
  EnableReference(reference != nullptr);
}

void CDFTBaseReportEditor::EnableReference(bool opened) {
  // Faces without a reference group, such as the dialog, have nothing to switch.
  if (!m_referenceModel) return;
  for (CHVField* field : m_referenceModel->GetFields()) field->Enable(opened);
  // The button for choosing a reference is left out on purpose of this list: it must stay usable
  // while no reference is open.
  for (int id : {kClearReference, kOpenReference, kReferenceModelIds[2], kReferenceExtra})
    m_face.EnableFieldById(id, opened);
  const win::Hwnd window = m_face.GetEditorWindow();
  if (window == win::kNoWindow) return;
  // Controls 143 and 145 carry no field: their windows follow.
  for (int id : {kReferenceModelIds[2], kReferenceExtra})
    if (const win::Hwnd item = win::System().GetDlgItem(window, id); item != win::kNoWindow)
      win::System().EnableWindow(item, opened);
}

int CDFTBaseReportEditor::OnNotifyChanged(zEvent* event) {
  // Results are dropped before the event goes on, so a listener that recalculates can't pick up
  // the former ones.
  m_type.ResetCalcs();
  return CModelSpecChangeNotify::OnNotifyChanged(event);
}

int CDFTBaseReportEditor::OnNotifyUserReg(zEvent* event) {
  // This event calls PopLastSweepCalc in place of ResetCalcs, again before the event is passed on.
  m_type.PopLastSweepCalc();
  return CModelSpecChangeNotify::OnNotifyUserReg(event);
}

SReportTypeFaces MakeDFTFaces() {
  SReportTypeFaces faces;
  faces.page = [](CReportType& type, win::Hwnd parent) -> CHVEditor* {
    auto* own = dynamic_cast<CDFTReportType*>(&type);
    // Another report class or a missing template gives no page, which the caller sees as null.
    if (!own) return nullptr;
    // The report type's traits name the template, so the single-model and dual reports share this
    // function.
    const auto templateId = static_cast<uint32_t>(own->GetTraits().editorId);
    if (!GetDialogTemplateSize(templateId).IsValid()) return nullptr;
    return new CDFTReportEditor(templateId, *own, parent);  // owned by its window
  };
  faces.dialog = [](CReportType& type, CWnd*) {
    auto* own = dynamic_cast<CDFTReportType*>(&type);
    // False stands for a wrong class or a missing template as well as for a false answer from
    // RunModal.
    if (!own || !GetDialogTemplateSize(kDialogTemplate).IsValid()) return false;
    // The dialog has no owner here and lives on the stack, so it is gone once RunModal has
    // returned.
    CDFTReportDlg dialog(nullptr, *own);
    return dialog.RunModal();
  };
  faces.window = OpenDFTInteractiveEditor;
  return faces;
}
