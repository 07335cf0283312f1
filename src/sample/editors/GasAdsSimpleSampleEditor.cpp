/*
 * Builds the compact page of a sample, method or default sample and carries actions on the whole
 * document back to it. The constructor adds the short editors of the parts, attaches the fields,
 * hides the report choice where the user's rights ask for it and joins the hub; the derived
 * constructors then add their own fields and attach again. Copying settings and applying a method
 * change the document first, refresh the display next and call SetModified last. SetModified
 * compares the analysis gas with the one last seen and notifies the document when it differs.
 */
#include "sample/editors/GasAdsSimpleSampleEditor.h"

#include <cerrno>
#include <memory>
#include <utility>

#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "foundation/files/FileSpec.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/subsets/SubsetOptions.h"
#include "platform/win/WindowSystem.h"
#include "sample/document/GasAdsSample.h"
#include "sample/editors/NoviceFileSubEditor.h"
#include "sample/editors/NoviceSmpInfoSubEditor.h"
#include "sample/editors/NoviceSubEditorFactories.h"
#include "sample/editors/SampleIdFields.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/log/SampleLog.h"
#include "security/UserSecurity.h"
#include "ui/container/Container.h"
#include "ui/fields/ButtonField.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/lists/MethodCombo.h"

namespace win = platform::win;

namespace {

constexpr int32_t kSampleDirectory = 1;
constexpr int32_t kSelectorMode = 3;
constexpr uint32_t kSelectTitleId = 1613;
constexpr uint32_t kSelectActionId = 2429;

// Made at first use, so a query can be installed even while other units are still initialising
// their statics.
ShowDegasConditionsQuery& DegasQuery() {
  static ShowDegasConditionsQuery query;
  return query;
}

void ShowFileError(const CCoordSubset& document, const CFileSpec& file) {
  // The document's own error comes first. Without one, an existing file is reported as EINVAL,
  // since it was found but not accepted, and a missing one as ENOENT.
  const int error = document.GetFileError();
  PopupErrnoMessage(error != 0 ? error : (file.FileExists() ? EINVAL : ENOENT), file.GetFullPath(), 2);
}

}  // namespace

// Installing an empty query brings back the answer true.
void SetShowDegasConditionsQuery(ShowDegasConditionsQuery query) { DegasQuery() = std::move(query); }

bool IsShowDegasConditions() { return !DegasQuery() || DegasQuery()(); }

CGasAdsSimpleSampleEditor::CGasAdsSimpleSampleEditor(uint32_t templateId, CGasAdsSample* document,
                                                     CContainer* container, win::Hwnd parent)
    : CHVEditor(templateId, container, nullptr, document ? document->GetFileName() : CFileSpec(), {}, parent),
      m_document(document) {
  // Without a document or a window no part editor is made, and the accessors of the sub-editors
  // answer null.
  if (!m_document || GetSafeHwnd() == win::kNoWindow) return;
  // Taken before any field exists, so that the first change is compared with the gas the document
  // was opened with.
  m_analysisGas = AnalysisGas();
  CGasAdsSmpInfo* info = m_document->GetGasAdsSmpInfo();
  m_info = new CNoviceSmpInfoSubEditor(this, info);  // owned by the editor
  // The selector is made from the sample information and needs its control in the template; a page
  // lacking either has no method choice.
  if (info && HasControl(kMethodSelectorId)) {
    m_methodSelector = Add(MakeMethodSelector(*info, m_document->GetSubsetType()));
    if (m_methodSelector) {
      m_methodSelector->SelChangedEvents().Bind(this, kEventSelChanged, &CGasAdsSimpleSampleEditor::OnMethodChosen);
      AddStateLock(m_methodSelector, kMethodSelectorLockMask);
    }
  }
  if (m_document->GetSharedState().HasCapability(kTubeCapability) != 0) {
    m_tube = AddNoviceSampleTubeEditor(this, kTubeComboId, m_document->GetSampleTube());
  } else {
    // Label and combo are hidden together, so that no control without a field behind it stays
    // visible; m_tube remains null.
    ShowFieldById(kTubeLabelId, false);
    ShowFieldById(kTubeComboId, false);
  }
  if (IsShowDegasConditions()) {
    m_degas = AddNoviceDegasCondEditor(this, m_document->GetDegasConditions(), kDegasComboId, 0);
  } else {
    ShowFieldById(kDegasLabelId, false);
    ShowFieldById(kDegasComboId, false);
  }
  CCoordSubset* conditions = m_document->GetAnalysisConditions();
  MakeNoviceSubEditor(ENoviceSubEditor::AnalysisConditions, *this, conditions, kAnalysisConditionsId);
  // Analysis conditions of another class, such as a kept record, have no adsorptive to edit; the
  // cast then fails and the field is left out.
  if (auto* analysis = dynamic_cast<CGasAdsAnalysisCond*>(conditions); analysis && HasControl(kAdsorptiveId))
    MakeNoviceSubEditor(ENoviceSubEditor::Adsorptive, *this, &analysis->GetAnalysisAdsorptive(), kAdsorptiveId);
  MakeNoviceSubEditor(ENoviceSubEditor::ReportOptions, *this, m_document->GetReportOptions(), kReportChoiceId);
  Add(std::make_unique<CHVButtonField>(kCommentButtonId, this, &CGasAdsSimpleSampleEditor::OnAddComment));
  CHVButtonField* copy =
      Add(std::make_unique<CHVButtonField>(kCopySettingsButtonId, this, &CGasAdsSimpleSampleEditor::OnCopySettings));
  // Mask 7 covers the state bits 1, 2 and 4.
  AddStateLock(copy, kCopySettingsLockMask);
  AttachFields();
  // The report choice is hidden, not left out: its sub-editor has been made above in either case.
  if (IsAnalystWithReportEditRight()) {
    ShowFieldById(kReportFrameId, false);
    ShowFieldById(kReportChoiceId, false);
  }
  JoinDocumentHub();
}

CGasAdsSimpleSampleEditor::~CGasAdsSimpleSampleEditor() = default;

bool CGasAdsSimpleSampleEditor::HasControl(int id) const {
  return GetSafeHwnd() != win::kNoWindow && win::System().GetDlgItem(GetSafeHwnd(), id) != win::kNoWindow;
}

void CGasAdsSimpleSampleEditor::JoinDocumentHub() {
  CHVIHub* hub = GetHub();
  if (!hub) return;
  const CFileSpec file = m_document->GetFileName();
  m_documentIdentity = hub->JoinSubset(this, m_document->GetSubsetType(), file, kHVIReading);
  uint16_t status = 0;
  // Only a granted answer sets the state; otherwise m_hubState keeps its initial 0 and no locks
  // are applied here.
  if (!m_documentIdentity.IsEmpty() && hub->AskStatus(this, m_documentIdentity, status) == kHVIGranted) {
    m_hubState = status;
    ApplyStateLocks(status, false);
  }
  // The analysis conditions are joined as a subset of their own in the same file. Their status is
  // not asked here; the identity is kept for GetConditionsIdentity.
  m_conditionsIdentity = hub->JoinSubset(this, CGasAdsSample::kAnalysisConditionsType, file, kHVIReading);
}

void CGasAdsSimpleSampleEditor::OnHubStateNotice(const SHVIIdentity& id, uint16_t status) {
  // Only a notice about the document itself moves m_hubState and the locks of this page. One about
  // the analysis conditions goes to the base class like the rest.
  if (!m_documentIdentity.IsEmpty() && id.Matches(m_documentIdentity)) {
    m_hubState = status;
    ApplyStateLocks(status, false);
    return;
  }
  CHVEditor::OnHubStateNotice(id, status);
}

std::pair<CStr, bool> CGasAdsSimpleSampleEditor::AnalysisGas() const {
  const auto* conditions =
      m_document ? dynamic_cast<CGasAdsAnalysisCond*>(m_document->GetAnalysisConditions()) : nullptr;
  // No usable conditions compare as an empty name with a false flag, so conditions that gain a
  // named gas later count as a change.
  if (!conditions) return {};
  const CAdsorptiveDataSubset& gas = conditions->GetAnalysisAdsorptive();
  return {gas.GetGasName(), gas.IsPropertyFlagSet()};
}

void CGasAdsSimpleSampleEditor::SetModified(bool modified) {
  CHVEditor::SetModified(modified);
  // Clearing the mark, as opposed to setting it, leaves the remembered gas alone.
  if (!modified || !m_document) return;
  std::pair<CStr, bool> now = AnalysisGas();
  if (now == m_analysisGas) return;
  // Stored before the notice goes out: if handling it leads back to SetModified, the gas compares
  // equal and no second notice follows. In the same way, going from gas A to B notifies once, and
  // further edits under B return above.
  m_analysisGas = std::move(now);
  m_document->Notify(CGasAdsSample::kNoticeAdsorptiveChanged);
}

bool CGasAdsSimpleSampleEditor::IsModified() const {
  if (CHVEditor::IsModified()) return true;
  // Text still being edited in a sub-editor counts as a change although the page itself has not
  // been marked yet.
  for (const CSubEditor* sub : RegisteredSubEditors())
    if (sub->HasPendingEdit()) return true;
  return false;
}

void CGasAdsSimpleSampleEditor::RefreshContainer() {
  if (CContainer* container = GetContainer())
    container->RefreshAll();
  else
    RefreshFields();
}

bool CGasAdsSimpleSampleEditor::OnAddComment(zEvent* /*event*/) {
  // The shared pointer keeps the log alive while AddComment runs. Only a true answer from it marks
  // the page modified.
  const std::shared_ptr<CSampleLog> log = m_document ? m_document->GetSampleLog() : nullptr;
  if (log && log->AddComment(GetSafeHwnd())) SetModified(true);
  return true;
}

// Virtual, so that a subclass can supply a file without running the selector. When the answer is
// false, the caller's file is left unchanged.
bool CGasAdsSimpleSampleEditor::ChooseSampleFile(CFileSpec& file) {
  SFileSelectMode mode = GetFileSelectMode(kSelectorMode);
  mode.SetTitleId(kSelectTitleId);
  mode.SetActionTextId(kSelectActionId);
  mode.SetListFlag(false);
  mode.SetOptionFlag(true);
  CFileSelectorInfo& info = GetDirectoryInfo(kSampleDirectory);
  CFileSpec initial;
  // The selector starts in the folder kept in the directory information, with a pattern in place
  // of a file name.
  initial.SetFolder(info.GetFolder());
  initial.SetFileName(CStr(u"*.SMP"));
  CFileSelector selector(mode, initial, &info, 0, CStr(), nullptr);
  selector.AddFileKindFilter(1);
  selector.AddFileKindFilter(2);
  selector.AddAttributeColumnsOfKind(1);
  selector.AddAttributeColumnsOfKind(5);
  if (!selector.RunSelection() || selector.GetSelectedFile().IsEmpty()) return false;
  file = CFileSpec(selector.GetSelectedFile());
  return true;
}

bool CGasAdsSimpleSampleEditor::OnCopySettings(zEvent* /*event*/) {
  CFileSpec file;
  // A cancelled choice changes nothing, yet the event is answered with true just the same.
  if (m_document && ChooseSampleFile(file)) CopySettingsFrom(file);
  return true;
}

bool CGasAdsSimpleSampleEditor::CopySettingsFrom(const CFileSpec& file) {
  if (!m_document) return false;
  // A failed copy shows its error and returns before the refresh and the modified mark.
  if (!m_document->CopyPartsFromFile(file, false)) {
    ShowFileError(*m_document, file);
    return false;
  }
  RefreshContainer();
  // This also passes on a change of gas: the copied analysis conditions can hold another
  // adsorptive, which SetModified finds by comparison and tells the document.
  SetModified(true);
  return true;
}

bool CGasAdsSimpleSampleEditor::OnMethodChosen(zEvent* /*event*/) {
  CFileSpec file;
  if (m_methodSelector && m_methodSelector->ApplySelection(file) && !file.IsEmpty()) ApplyMethod(file);
  return true;
}

bool CGasAdsSimpleSampleEditor::ApplyMethod(const CFileSpec& file) {
  if (!m_document) return false;
  if (!m_document->PrepareFromMethod(file, true)) {
    ShowFileError(*m_document, file);
    return false;
  }
  RefreshContainer();
  // The line labels are shown anew after the refresh, once the document holds the method's values.
  // m_info is null when the constructor stopped early.
  if (m_info) m_info->ShowLineLabels();
  SetModified(true);
  return true;
}

CGasAdsSimpleDefSampleEditor::CGasAdsSimpleDefSampleEditor(CGasAdsSample* document, CContainer* container,
                                                           win::Hwnd parent)
    : CGasAdsSimpleSampleEditor(kDefaultSampleTemplateId, document, container, parent) {
  // The base constructor has already attached its fields and joined the hub, so the fields added
  // here need an AttachFields of their own. Without an identification control none are added.
  if (NewSampleIDControl* control = document ? document->GetIdControl() : nullptr) {
    AddSequenceField(*this, *control, kSequenceFieldId);
    if (HasControl(kFileNameTemplateFieldId)) AddFileNameTemplateField(*this, *control, kFileNameTemplateFieldId);
    AttachFields();
  }
}

CGasAdsSimpleMethodEditor::CGasAdsSimpleMethodEditor(CGasAdsSample* document, CContainer* container, win::Hwnd parent)
    : CGasAdsSimpleSampleEditor(kMethodTemplateId, document, container, parent) {
  if (NewSampleIDControl* control = document ? document->GetIdControl() : nullptr) {
    AddDirectoryFields(*this, *control);
    AttachFields();
  }
}

CHVEditor* OpenSimpleSampleEditor(CGasAdsSample& document, CContainer* container) {
  // The two special classes are tested first; a document that is neither gets the sample page. The
  // editor is created with new and handed to the caller as a plain pointer.
  if (dynamic_cast<CGasAdsMethod*>(&document)) return new CGasAdsSimpleMethodEditor(&document, container);
  if (dynamic_cast<CGasAdsDefaultSample*>(&document)) return new CGasAdsSimpleDefSampleEditor(&document, container);
  return new CGasAdsSimpleSampleEditor(CGasAdsSimpleSampleEditor::kSampleTemplateId, &document, container);
}
