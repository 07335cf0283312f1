/*
 * Runs the dialogs that choose SPC variables and the editor that holds the controls of the
 * options. The variables dialog copies the list into an array of flags, binds its check boxes
 * straight to them and shares the same array with the further-variables dialog; the list is
 * rewritten in Apply, on OK. The options editor opens that dialog through the list's Edit and,
 * once it is confirmed, renumbers the chart sets, refreshes its fields and marks itself modified.
 * Choosing and processing the sample files run through the same editor.
 */
#include "reports/spc/GasLibSPCOptionsEditor.h"

#include <algorithm>
#include <memory>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "ui/container/Container.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"

using namespace platform::win;

namespace {

constexpr size_t kFirstUserParameter = 43;  // flags 43 to 45: ids 143 to 145
// The boxes of ids 125, 126, 151 and 152. Their order must match the four labels from 7824 on,
// since the position in this array is added to the first label.
constexpr int kPoreSizeBoxes[] = {1825, 1826, 1851, 1852};
constexpr uint32_t kFirstPoreSizeLabel = 7824;

// A check field for every box 1800 to 1857 of the template, bound to its flag.
void BindBoxes(CHVFormDialog& dialog, uint32_t templateId, TSPCVariableFlags& flags) {
  const auto layout = dialog.LoadTemplate(templateId);
  if (!layout) return;
  for (const DialogItemTemplate& item : layout->items) {
    // Signed, so that a control id below 1800 gives a negative index and is skipped, as are ids
    // past the last flag. Box 1834 gives 34, which is id 135 in the dialog order.
    const int index = item.id - kFirstSPCVariableBox;
    if (index < 0 || index >= static_cast<int>(flags.size())) continue;
    // The field gets the flag's address, so the array must stay in place while the dialog runs.
    dialog.Add(std::make_unique<CHVCheckField>(item.id, &flags[static_cast<size_t>(index)]));
  }
}

// The pore-size boxes name the selected pore-dimension unit in lower case.
void LabelPoreSizeBoxes(Hwnd dialog) {
  CStr unit = GetUnitSelection_BJHPoreDim()->GetSelectedText();
  unit.MakeLower();
  for (size_t i = 0; i < std::size(kPoreSizeBoxes); ++i) {
    // Both dialogs call this, each with its own template, so a box the window lacks is passed
    // over.
    const Hwnd box = System().GetDlgItem(dialog, kPoreSizeBoxes[i]);
    if (box != kNoWindow)
      System().SetWindowText(box, FormatId(kFirstPoreSizeLabel + static_cast<uint32_t>(i), unit).Text());
  }
}

// The variable list's title, a blank and the template's own title.
void TitleDialog(Hwnd dialog, const CStr& title) {
  // The title is read back from the window, so a second call would put the list's title in front
  // twice.
  const std::u16string own = System().GetWindowText(dialog);
  System().SetWindowText(dialog, title.Text() + u" " + own);
}

}  // namespace

CGLSPCMoreOptionsEditor::CGLSPCMoreOptionsEditor(Hwnd parent, TSPCVariableFlags& flags, CStr title)
    : CMessageFormDlg(parent, kSPCMoreVariablesTemplateId), m_flags(flags), m_opened(flags), m_title(std::move(title)) {
  BindBoxes(*this, kSPCMoreVariablesTemplateId, m_flags);
  // The boxes write into the caller's array while the dialog is open, so Cancel has to copy the
  // whole saved array back.
  SetOnCancel([this] { m_flags = m_opened; });
}

bool CGLSPCMoreOptionsEditor::OnInitDialog(const MessageCall& call) {
  const bool answer = CMessageFormDlg::OnInitDialog(call);
  TitleDialog(GetEditorWindow(), m_title);
  LabelPoreSizeBoxes(GetEditorWindow());
  return answer;
}

CGLSPCOptionsEditor::CGLSPCOptionsEditor(Hwnd parent, CGasLibSPCVarList& list)
    : CMessageFormDlg(parent, kSPCVariablesTemplateId), m_list(list), m_title(list.Title()) {
  const auto& order = NGasLibSPC::DialogOrder();
  // Flag i stands for order[i], not for id 100 + i: a list holding id 135 sets flag 34.
  for (size_t i = 0; i < order.size(); ++i) m_flags[i] = list.FindVariable(order[i]) ? 1 : 0;
  const CGasAdsSmpInfo* info = NGasLibSPC::DefaultSampleInformation();
  // A parameter not in use loses its flag even if the list holds its id. Its box is hidden later,
  // and without this OK would keep a variable the user can neither see nor uncheck.
  for (uint16_t k = 0; k < CUserParameterList::kCount; ++k)
    if (!info || info->GetUserParameters().GetAt(k).flag == 0) m_flags[kFirstUserParameter + k] = 0;
  BindBoxes(*this, kSPCVariablesTemplateId, m_flags);
  if (LoadTemplate(kSPCVariablesTemplateId))
    Add(std::make_unique<CHVButtonField>(kMoreButton, this, &CGLSPCOptionsEditor::OnMore));
  SetOnOk([this] { Apply(); });
}

bool CGLSPCOptionsEditor::OnInitDialog(const MessageCall& call) {
  const bool answer = CMessageFormDlg::OnInitDialog(call);
  const Hwnd window = GetEditorWindow();
  TitleDialog(window, m_title);
  const CGasAdsSmpInfo* info = NGasLibSPC::DefaultSampleInformation();
  for (uint16_t k = 0; k < CUserParameterList::kCount; ++k) {
    // Gives boxes 1843 to 1845. The test below is the constructor's, so the boxes hidden are those
    // whose flags it cleared.
    const int id = kFirstSPCVariableBox + static_cast<int>(kFirstUserParameter) + k;
    const Hwnd box = System().GetDlgItem(window, id);
    if (box == kNoWindow) continue;
    if (!info || info->GetUserParameters().GetAt(k).flag == 0)
      ShowFieldById(id, false);
    else
      System().SetWindowText(box, info->GetUserParameters().GetAt(k).name.Text());
  }
  LabelPoreSizeBoxes(window);
  return answer;
}

bool CGLSPCOptionsEditor::OnMore(zEvent*) {
  // Pending edits must reach m_flags first: the second dialog saves the array as its Cancel state,
  // and the refresh afterwards shows the boxes from it.
  CommitAll();
  CGLSPCMoreOptionsEditor more(GetEditorWindow(), m_flags, m_title);
  more.RunModal();
  // The second dialog has changed or restored the shared array, so the fields here are brought in
  // line with it.
  RefreshFields();
  return true;
}

void CGLSPCOptionsEditor::Apply() {
  // The reset comes first because Append adds to what is there. The checked ids then follow in
  // dialog order, so 135 stands before 134.
  m_list.ResetToDefaults();
  // Every variable added gets the default absolute pressure as its parameter; the parameters of
  // the former entries are not carried over.
  const double parameter = DPressureAbs::Definition().defaultValue;
  const auto& order = NGasLibSPC::DialogOrder();
  for (size_t i = 0; i < order.size(); ++i)
    if (m_flags[i] != 0) m_list.Append(order[i], parameter, 0.0);
}

bool CGasLibSPCVarList::Edit(Hwnd parent) {
  CGLSPCOptionsEditor dialog(parent, *this);
  return dialog.RunModal();
}

CSPCReportOptEditor::CSPCReportOptEditor(uint32_t templateId, CSPCReportOpt* options, Hwnd parent)
    : CROBaseEditor(templateId, options, parent), m_spcOptions(options) {
  const auto has = [this](int id) { return System().GetDlgItem(GetSafeHwnd(), id) != kNoWindow; };
  if (has(kEditButton)) Add(std::make_unique<CHVButtonField>(kEditButton, this, &CSPCReportOptEditor::OnEditButton));
  if (has(kChooseSamples))
    Add(std::make_unique<CHVButtonField>(kChooseSamples, this, &CSPCReportOptEditor::OnChooseSamples));
  if (has(kProcessSamples))
    m_process = Add(std::make_unique<CHVButtonField>(kProcessSamples, this, &CSPCReportOptEditor::OnProcessSamples));
  if (has(kRecollect)) AddCheckField(options->RecollectData(), kRecollect);
  if (has(kLabelPoints)) AddCheckField(options->LabelPointsData(), kLabelPoints);
}

void CSPCReportOptEditor::UpdateProcessButton() {
  // The pointer stays null when the template has no such button.
  if (m_process) m_process->Enable(!m_spcOptions->GetSampleList().GetEntries().empty());
}

bool CSPCReportOptEditor::OnChooseSamples(zEvent*) {
  // Only a choice that ChooseSamples confirms marks the editor modified; the button's state is
  // updated either way.
  if (m_spcOptions->ChooseSamples(FormatId(kChooseTitle, m_spcOptions->GetKindName()))) SetModified(true);
  UpdateProcessButton();
  return true;
}

void CSPCReportOptEditor::TakeSampleFiles(const std::vector<CFileSpec>& files) {
  if (files.empty()) return;
  m_spcOptions->SetSampleFiles(files);
  UpdateProcessButton();
  SetModified(true);
}

bool CSPCReportOptEditor::OnProcessSamples(zEvent*) {
  // Taken before the run, because a changed count is the sign that the kept records changed and
  // the file needs saving.
  const size_t before = m_spcOptions->GetCollectedData().GetCount();
  m_spcOptions->GenerateReport();
  // Records kept by the options are part of the file.
  if (!m_spcOptions->IsRecollect() && m_spcOptions->GetCollectedData().GetCount() != before) SetModified(true);
  return true;
}

CGasLibSPCOptEditor::CGasLibSPCOptEditor(uint32_t templateId, CGasLibSPCOpt* options, Hwnd parent)
    : CSPCReportOptEditor(templateId, options, parent) {
  if (System().GetDlgItem(GetSafeHwnd(), kVariablesButton) != kNoWindow)
    Add(std::make_unique<CHVButtonField>(kVariablesButton, this, &CGasLibSPCOptEditor::OnVariables));
  // Attaching waits until this constructor and the base's have added their fields; the button's
  // state and the locks follow.
  AttachFields();
  UpdateProcessButton();
  ApplyHubStateLocks();
}

void CGasLibSPCOptEditor::Refresh() {
  GetSPCOptions()->RenumberChartSets();
  RefreshSpcFileList();
}

bool CGasLibSPCOptEditor::OnVariables(zEvent*) {
  CBaseSPCVarList* list = GetSPCOptions()->GetVariableList();
  // A cancelled dialog leaves the chart sets, the fields and the modified mark as they were.
  if (!list || !list->Edit(GetSafeHwnd())) return true;
  Refresh();
  SetModified(true);
  return true;
}

int CGasLibSPCOpt::CreateEditPages(CContainer* container) {
  if (!container || container->GetSafeHwnd() == kNoWindow) return 0;
  return CreateEditorWindow(container->GetSafeHwnd()) ? 1 : 0;
}

bool CGasLibSPCOpt::CreateEditorWindow(Hwnd parent) {
  if (!GetDialogTemplateSize(kEditorTemplateId).IsValid()) return false;
  new CGasLibSPCOptEditor(kEditorTemplateId, this, parent);  // lives with its window
  return true;
}
