/*
 * Binds two information lines of a sample, their labels and its mass group to the controls of a
 * simple editor. The labels are first written straight to the windows, then given fields whose
 * kind follows the window class of the control. The mass group is handed to a sub-editor of its
 * own. A separate function builds the method chooser from the same information.
 */
#include "sample/editors/NoviceSmpInfoSubEditor.h"

#include <utility>

#include "persistence/subsetfile/SubsetFile.h"
#include "platform/win/WindowSystem.h"
#include "sample/editors/MassFieldsSubEditor.h"
#include "sample/info/SampleInformation.h"
#include "ui/fields/EditField.h"
#include "ui/fields/StaticField.h"
#include "ui/lists/MethodCombo.h"

namespace win = platform::win;

// With a null information or host nothing is built and GetMassFields() stays null, so callers need
// to test it.
CNoviceSmpInfoSubEditor::CNoviceSmpInfoSubEditor(CHVEditorBase* host, CSampleInformationBase* info)
    : CSubEditor(host), m_info(info) {
  if (!m_info || !host) return;
  AddTextEditField(kLine1Id, m_info->LineTextMember(1), kLineWidth);
  AddTextEditField(kLine2Id, m_info->LineTextMember(2), kLineWidth);
  ShowLineLabels();
  MakeLabelField(kLabel1Id, 1);
  if (win::System().GetDlgItem(host->GetEditorWindow(), kLabel2Id) != win::kNoWindow) MakeLabelField(kLabel2Id, 2);
  m_mass = new CMassFieldsSubEditor(host, m_info->GetMass());  // owned by the host
}

void CNoviceSmpInfoSubEditor::ShowLineLabels() {
  CHVEditorBase* host = GetOwner();
  if (!m_info || !host) return;
  auto& windows = win::System();
  const win::Hwnd window = host->GetEditorWindow();
  // The window text is set even where no field exists yet, as during construction; a field already
  // present is then updated as well.
  for (const auto& [id, line] : {std::pair{kLabel1Id, 1}, std::pair{kLabel2Id, 2}}) {
    const win::Hwnd control = windows.GetDlgItem(window, id);
    if (control != win::kNoWindow)
      windows.SetWindowText(control, m_info->GetLineLabel(static_cast<uint16_t>(line)).Text());
    if (CHVField* field = FindFieldById(id)) field->UpdateControl();
  }
}

// An "Edit" control is bound to the label member and can change it, a "Static" one only receives
// the label's text. A control of another class gets no field.
void CNoviceSmpInfoSubEditor::MakeLabelField(int controlId, uint16_t line) {
  const win::Hwnd control = win::System().GetDlgItem(GetOwner()->GetEditorWindow(), controlId);
  const std::u16string kind = win::System().GetClassName(control);
  if (kind == u"Edit")
    AddTextEditField(controlId, m_info->LineLabelMember(line), kLabelWidth);
  else if (kind == u"Static")
    AddStaticField(controlId, m_info->GetLineLabel(line));
}

// The model is attribute 0 of the root subset's file and is empty when there is no root or no
// file. The caller owns the combo and has to add it to an editor; the state lock is not applied
// here.
std::unique_ptr<CMethodCombo> MakeMethodSelector(CSampleInformationBase& info, uint16_t documentType) {
  const CCoordSubset* root = info.GetRootSubset();
  const CSubsetFile* file = root ? root->GetSubsetFile() : nullptr;
  const CStr model = file ? file->GetAttribute(0) : CStr();
  return std::make_unique<CMethodCombo>(kMethodSelectorId, info.MethodDescriptionMember(), documentType, model);
}
