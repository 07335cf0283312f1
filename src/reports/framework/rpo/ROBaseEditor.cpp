#include "reports/framework/rpo/ROBaseEditor.h"

#include <cerrno>
#include <memory>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetOptions.h"
#include "platform/win/dialogs/PageHost.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/selection/FileListSelector.h"
#include "reports/framework/types/ReportTypeBase.h"
#include "ui/container/Container.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/lists/CheckListBoxField.h"
#include "ui/lists/FileSelectComboField.h"

using namespace platform::win;

namespace {

constexpr int32_t kReportOptionsKind = 4;
constexpr int32_t kSpcOptionsKind = 9;
constexpr int kDiameterLabel = 11161;
constexpr int kDiameterUnit = 11162;

bool IsSpcFile(const CFileSpec& file) { return file.IsSameExtension(CFileSpec(u"*.SPC")); }

// The chosen file may give its options: its program family is known, and when the options' own file
// names a family, it is that one. Else the message of the refusal (severity 2).
bool IsFileOfOwnFamily(const CReportOptionsBase& options, const CFileSpec& file) {
  CFileManager* manager = CFileManager::GetFileManager();
  if (!manager) return true;
  const CStr family = manager->GetAttributeText(file, kAttrProduct);
  if (!manager->IsKnownFamilyName(family)) {
    ShowMessageBox(FormatId(CROBaseEditor::kUnknownFamilyText, manager->GetFamilyName(0)), nullptr, kSeverityNormal);
    return false;
  }
  const CSubsetFile* own = options.GetSubsetFile();
  const CStr ownFamily = own ? own->GetAttribute(kAttrProduct) : CStr();
  if (!ownFamily.IsEmpty() && ownFamily.CompareNoCase(family) != 0) {
    ShowMessageBox(FormatId(CROBaseEditor::kOtherFamilyText, file.GetFileName(), family), nullptr, kSeverityNormal);
    return false;
  }
  return true;
}

// Reads the options group of the file into the options; when it fails, the message of that file's own
// error. A missing file is told without a read, which would leave the options at their defaults.
bool TakeOptionsFrom(CReportOptionsBase& options, const CFileSpec& file) {
  if (!file.FileExists()) {
    PopupErrnoMessage(ENOENT, file.GetFullPath(), 2);
    return false;
  }
  if (options.LoadOptionsFromFile(file)) return true;
  const int error = options.GetLoadError();
  PopupErrnoMessage(error != 0 ? error : EINVAL, file.GetFullPath(), 2);
  return false;
}

}  // namespace

CROBaseEditor::CROBaseEditor(uint32_t templateId, CReportOptionsBase* options, Hwnd parent)
    : CHVEditor(templateId, parent != kNoWindow ? System().FindHandler<CContainer>(parent) : nullptr, options,
                options->GetFileName(), {}, parent),
      m_options(options) {
  const bool spc = IsSpcFile(options->GetFileName());
  const int32_t kind = spc ? kSpcOptionsKind : kReportOptionsKind;
  m_fileText = options->GetDisplayName();
  if (System().GetDlgItem(GetSafeHwnd(), kFileCombo) != kNoWindow) {
    m_fileCombo = Add(MakeFileSelectComboField(kFileCombo, &GetDirectoryInfoByType(kind), &m_fileText,
                                               CStr(spc ? u"*.SPC" : u"*.RPO"), true, m_fileText));
    m_fileCombo->SelChangedEvents().Bind(this, kEventSelChanged, &CROBaseEditor::OnFileChosen);
  }
  if (System().GetDlgItem(GetSafeHwnd(), kOverlayButton) != kNoWindow)
    Add(std::make_unique<CHVButtonField>(kOverlayButton, this, &CROBaseEditor::OnOverlays));
  if (System().GetDlgItem(GetSafeHwnd(), kTypeList) != kNoWindow) {
    m_typeList = Add(MakeCheckListBoxField(kTypeList));
    FillTypeList();
    m_typeList->CheckedEvents().Bind(this, kEventCheckChanged, &CROBaseEditor::OnTypeChecked);
    m_typeList->SelChangedEvents().Bind(this, kEventSelChanged, &CROBaseEditor::OnTypeSelected);
    m_typeList->ClickedEvents().Bind(this, kEventDoubleClicked, &CROBaseEditor::OnTypeOptions);
  }
  if (System().GetDlgItem(GetSafeHwnd(), kTypeOptionsButton) != kNoWindow)
    m_editButton = Add(std::make_unique<CHVButtonField>(kTypeOptionsButton, this, &CROBaseEditor::OnTypeOptions));
}

void CROBaseEditor::RefreshFields() {
  CHVEditor::RefreshFields();
  if (!m_typeList) return;
  const int selected = m_typeList->GetSelection();
  FillTypeList();
  if (!m_listedIds.empty())
    m_typeList->SetSelection(selected >= 0 && selected < static_cast<int>(m_listedIds.size()) ? selected : 0, true);
  UpdateEditButton();
}

void CROBaseEditor::UpdateEditButton() {
  if (!m_editButton || !m_typeList) return;
  const int index = m_typeList->GetSelection();
  bool editable = false;
  if (index >= 0 && index < static_cast<int>(m_listedIds.size()))
    if (CReportTypeBase* type = m_options->GetReportList()->FindTypeById(m_listedIds[static_cast<size_t>(index)]))
      editable = type->HasOptionsPage() != 0;
  m_editButton->Enable(editable);
}

bool CROBaseEditor::OnTypeSelected(zEvent*) {
  UpdateEditButton();
  return false;
}

void CROBaseEditor::FillTypeList() {
  if (!m_typeList) return;
  m_typeList->ClearItems();
  m_listedIds.clear();
  CReportListBase* list = m_options->GetReportList();
  for (int i = 0; list && i < list->GetCount(); ++i) {
    CReportTypeBase* type = list->GetTypeAt(i);
    if (!type || !type->IsOptionKeyOn()) continue;
    const int id = type->GetReportTypeId();
    m_typeList->AddItem(type->GetDisplayName(), id, m_options->IsSelected(id));
    m_listedIds.push_back(id);
  }
}

bool CROBaseEditor::LoadOptionsFile(const CFileSpec& file) {
  // A file that is missing or not readable is told by its error message below.
  if (file.FileExists() && !IsFileOfOwnFamily(*m_options, file)) return false;
  if (!TakeOptionsFrom(*m_options, file)) return false;
  if (CContainer* container = GetContainer()) container->RefreshAll();
  RefreshFields();
  SetModified(true);
  return true;
}

bool CROBaseEditor::OnFileChosen(zEvent*) {
  CFileSpec file;
  if (m_fileCombo && m_fileCombo->ApplySelection(file)) LoadOptionsFile(file);
  return false;
}

bool CROBaseEditor::OnOverlays(zEvent*) {
  if (!ChooseOverlayFiles(*m_options->GetOverlayList())) return true;
  SetModified(true);
  for (const std::function<void()>& listener : m_overlayListeners) listener();
  return true;
}

bool CROBaseEditor::OnTypeChecked(zEvent* e) {
  const int index = e ? e->value : -1;
  if (index < 0 || index >= static_cast<int>(m_listedIds.size())) return false;
  const int id = m_listedIds[static_cast<size_t>(index)];
  if (m_typeList->IsChecked(index))
    m_options->SelectReport(id);
  else
    m_options->DeselectReport(id);
  SetModified(true);
  return true;
}

bool CROBaseEditor::OnTypeOptions(zEvent*) {
  const int index = m_typeList ? m_typeList->GetSelection() : -1;
  if (index < 0 || index >= static_cast<int>(m_listedIds.size())) return false;
  CReportTypeBase* type = m_options->GetReportList()->FindTypeById(m_listedIds[static_cast<size_t>(index)]);
  if (!type || !type->HasOptionsPage()) return false;
  // In a container the child pages are found by the editor key; a type without one has no page there.
  if (GetContainer()) return type->GetEditorKey() != 0 && OpenInContainer(*type, type->GetEditorKey());
  const int id = type->GetReportTypeId();
  // Without a container the page stands beside the report list, which stays in reach.
  if (const Hwnd open = GetOpenPage(id); open != kNoWindow) {
    ShowPageBeside(GetSafeHwnd(), open);
    return true;
  }
  if (CHVEditor* page = type->MakeOptionsEditor(GetSafeHwnd())) {
    m_openPages[id] = page->GetSafeHwnd();
    ShowPageBeside(GetSafeHwnd(), page->GetSafeHwnd());
    return true;
  }
  return type->CreateOptionsEditor(nullptr);
}

bool CROBaseEditor::OpenInContainer(CReportTypeBase& type, uint32_t key) {
  CContainer* container = GetContainer();
  if (const int open = container->FindChildIndex(key); open >= 0) {
    container->ShowChild(open, SW_SHOW);
    return true;
  }
  const int index = container->OpenChild(this, nullptr);
  CContainer* child = container->GetChild(index);
  if (!child) return false;
  CHVEditor* page = type.MakeOptionsEditor(child->GetSafeHwnd());
  if (!page) {
    container->DestroyChild(index);
    return false;
  }
  page->SetPageKey(key);
  page->JoinContainer(child);
  container->ActivateChild(index);
  return true;
}

Hwnd CROBaseEditor::GetOpenPage(int reportTypeId) const {
  const auto it = m_openPages.find(reportTypeId);
  return it != m_openPages.end() && System().IsWindow(it->second) ? it->second : kNoWindow;
}

CGasAdsReportOptEditor::CGasAdsReportOptEditor(uint32_t templateId, CReportOptionsSubset* options, Hwnd parent)
    : CROBaseEditor(templateId, options, parent) {
  const bool capability = options->GetSharedState().HasCapability(kGasAdsReportCapability) != 0;
  const Hwnd window = GetSafeHwnd();
  if (System().GetDlgItem(window, kTranspiration) != kNoWindow) {
    m_transpiration = AddCheckField(options->TranspirationData(), kTranspiration);
    if (!capability) m_transpiration->Hide();
  }
  if (System().GetDlgItem(window, kTubeDiameter) != kNoWindow) {
    m_diameter = Add(MakeNumericEditFieldRanged(kTubeDiameter, options->TubeDiameterData(), 5, 2, kDiameterLabel,
                                                kDiameterUnit, CUnitList()));
    m_diameter->SetLimits(1.0, 12.0);
    if (m_transpiration) m_transpiration->EnableWhenChecked(m_diameter);
  }
  AttachFields();
  if (!capability) {
    if (m_transpiration) m_transpiration->Hide();
    if (m_diameter) m_diameter->Hide();
  }
  ApplyHubStateLocks();
}

int CReportOptionsSubset::CreateEditPages(CContainer* container) {
  if (!container || container->GetSafeHwnd() == kNoWindow ||
      !GetDialogTemplateSize(kReportOptionsEditorTemplateId).IsValid())
    return 0;
  new CGasAdsReportOptEditor(kReportOptionsEditorTemplateId, this, container->GetSafeHwnd());  // a page of it
  return 1;
}

bool CreateReportOptionsEditorWindow(CReportOptionsSubset& options, Hwnd parent) {
  if (!GetDialogTemplateSize(kReportOptionsEditorTemplateId).IsValid()) return false;
  new CGasAdsReportOptEditor(kReportOptionsEditorTemplateId, &options, parent);  // lives with its window
  return true;
}

CNoviceReportsSubEditor::CNoviceReportsSubEditor(CHVEditorBase* parentEditor, CReportOptionsBase* options,
                                                 int controlId)
    : CSubEditor(parentEditor), m_options(options), m_parent(parentEditor) {
  m_fileText = options->GetName();
  auto combo = MakeFileSelectComboField(controlId, &GetDirectoryInfoByType(kReportOptionsKind), &m_fileText,
                                        CStr(u"*.RPO"), true, options->GetDisplayName());
  m_fileCombo = combo.get();
  AddField(std::move(combo));
  m_fileCombo->SelChangedEvents().Bind(this, kEventSelChanged, &CNoviceReportsSubEditor::OnPick);
}

bool CNoviceReportsSubEditor::OnPick(zEvent*) {
  CFileSpec file;
  if (!m_fileCombo->ApplySelection(file)) return false;
  if (TakeOptionsFrom(*m_options, file)) {
    // The whole window: its view list names the report views of the options taken.
    auto* editor = dynamic_cast<CHVEditor*>(m_parent);
    if (CContainer* container = editor ? editor->GetContainer() : nullptr)
      container->RefreshAll();
    else
      m_parent->RefreshFields();
    m_parent->SetModified(true);
  }
  return false;
}

CNoviceReportsSubEditor* AddNoviceReportsSubEditor(CReportOptionsBase* options, CHVEditorBase* parentEditor,
                                                   int controlId) {
  return new CNoviceReportsSubEditor(parentEditor, options, controlId);  // the parent owns its sub-editors
}
