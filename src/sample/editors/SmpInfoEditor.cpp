/*
 * Builds the pages on which a sample's information is edited and guards changes of how its data
 * are obtained. A shared base adds the method selector, text lines, mass and comments; the sample
 * page then adds the tube, data type, log and user parameters before attaching the fields and
 * applying locks. The page for default samples and methods derives from the plain editor and
 * builds its own set, with editable line labels. Fields write straight into the information
 * record, so a data type change is judged after the record already holds the new value. Both pages
 * put that change to the hub's participants through one helper.
 */
#include "sample/editors/SmpInfoEditor.h"

#include <cerrno>
#include <memory>
#include <tuple>

#include "foundation/messages/UserMessage.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/SubsetOptions.h"
#include "platform/win/WindowSystem.h"
#include "sample/document/GasAdsSample.h"
#include "sample/editors/MassFieldsSubEditor.h"
#include "sample/editors/NoviceFileSubEditor.h"
#include "sample/editors/NoviceSmpInfoSubEditor.h"
#include "sample/editors/ParameterSubEditor.h"
#include "sample/editors/SampleIdFields.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/log/SampleLog.h"
#include "security/UserSecurity.h"
#include "ui/container/Container.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/RadioField.h"
#include "ui/lists/MethodCombo.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kTubeCapability = 1035;
constexpr uint16_t kDataTypeLockMask = 3;
constexpr uint16_t kDefaultTakeLockMask = 103;
constexpr int kTubeLabelId = 10000;
constexpr int kTubeComboId = 10001;
constexpr int kFullTubeButtonId = 12707;
constexpr int kCommentsId = 1117;
constexpr uint32_t kMultiLine = 65600;
constexpr uint32_t kLineOptions = 65568;

// Asks the other participants joined under the editor's identity about the sample status a data type
// gives (8 collected, 4 entered); only a refusal stops the change, and it shows message 1810.
bool AskParticipants(CHVEditor& asker, uint16_t dataType) {
  CHVIHub* hub = GetHub();
  const SHVIIdentity& id = asker.GetHubIdentity();
  // With no hub, no identity or no joined editor there is nobody to ask, so the change is allowed
  // without a message.
  if (!hub || id.IsEmpty() || !hub->IsJoined(&asker, id)) return true;
  const uint16_t status = dataType == kDataAutomatic ? kSampleNoData : kSampleDataEntered;
  // Any answer other than a refusal lets the change through.
  if (hub->AskOnSampleChange(&asker, id, status) != kHVIRefused) return true;
  PopupMessageId(CSmpInfoEditorBase::kChangeRefusedId, 2);
  return false;
}

}  // namespace

// The cached data type starts as the record's value when the editor opens. It is the last accepted
// value, to which a refused change returns.
CSmpInfoEditorBase::CSmpInfoEditorBase(uint32_t templateId, CSampleInformationBase* info, CGasAdsSample* document,
                                       CContainer* container, win::Hwnd parent)
    : CHVEditor(templateId, container, info, info ? info->GetFileName() : CFileSpec(), {}, parent),
      m_info(info),
      m_document(document),
      m_cachedDataType(info ? info->GetDataTypeValue() : 0) {
  if (!m_info || GetSafeHwnd() == win::kNoWindow) return;
  CSampleInformationBase& i = *m_info;
  // The selector needs a document: its type goes into making the list, and a chosen method is
  // applied through the document.
  if (HasControl(kMethodSelectorId) && m_document) {
    m_methodCombo = Add(MakeMethodSelector(i, m_document->GetSubsetType()));
    if (m_methodCombo) {
      AddStateLock(m_methodCombo, kMethodSelectorLockMask);
      m_methodCombo->SelChangedEvents().Bind(this, kEventSelChanged, &CSmpInfoEditorBase::OnMethodEvent);
    }
  }
  AddTextEditField(i.LineTextMember(1), 51, kLineOptions, 1012);
  AddTextEditField(i.LineTextMember(2), 41, kLineOptions, 1043);
  AddTextEditField(i.LineTextMember(3), 41, kLineOptions, 1066);
  if (HasControl(1222)) AddTextEditField(i.LineTextMember(4), 41, kLineOptions, 1222);
  new CMassFieldsSubEditor(this, i.GetMass());  // owned by the editor
  AddTextEditField(i.CommentsMember(), 512, kMultiLine, kCommentsId);
}

bool CSmpInfoEditorBase::HasControl(int id) const {
  return GetSafeHwnd() != win::kNoWindow && win::System().GetDlgItem(GetSafeHwnd(), id) != win::kNoWindow;
}

void CSmpInfoEditorBase::ShowLineLabels() {
  auto& windows = win::System();
  const auto label = [&](int id, uint16_t line) {
    if (win::Hwnd control = windows.GetDlgItem(GetSafeHwnd(), id); control != win::kNoWindow)
      windows.SetWindowText(control, m_info->GetLineLabel(line).Text());
  };
  label(1000, 1);
  const struct {
    int labelId, textId;
    uint16_t line;
  } lines[] = {{1031, 1043, 2}, {1056, 1066, 3}, {1224, 1222, 4}};
  for (const auto& l : lines) {
    if (l.line == 4 && !HasControl(1222)) continue;
    label(l.labelId, l.line);
    const bool shown = m_info->IsLineHidden(l.line) == 0;
    ShowFieldById(l.labelId, shown);
    ShowFieldById(l.textId, shown);
  }
}

// The radio field has already stored the new value, so the record is compared with the cached one.
// If the cache holds 0 and the record now holds 1, acceptance moves the cache to 1, while refusal
// writes 0 back and refreshes the fields. Should that refresh raise the event again, both values
// are equal and the call ends at once. The result is 0 on every path.
int CSmpInfoEditorBase::OnDataTypeChanged() {
  const uint16_t value = m_info->GetDataTypeValue();
  if (value == m_cachedDataType) return 0;
  if (CanChangeDataType(value)) {
    m_cachedDataType = value;
  } else {
    m_info->SetDataType(m_cachedDataType);
    RefreshFields();
  }
  return 0;
}

bool CSmpInfoEditorBase::CanChangeDataType(uint16_t newValue) {
  // Joining comes first because the participants can be asked only while the editor is joined;
  // otherwise the helper simply allows the change.
  const bool joined = JoinHub();
  // The user's question is skipped only when the editor is joined and the sample holds no data. An
  // empty sample that could not join still brings the question, and so does a joined one with
  // data. A "no" ends here, before any participant is asked.
  if (!(joined && m_document && m_document->GetStatus() == kSampleNoData))
    if (!SMessageReply::IsYesOrOk(AskYesNoId(kChangeQuestionId, nullptr, 4))) return false;
  return AskParticipants(*this, newValue);
}

// Returns 1 on every path, so the result does not tell whether a method was applied. Nothing
// happens without a selector or a chosen file.
int CSmpInfoEditorBase::ApplyMethodSelection() {
  CFileSpec file;
  if (!m_methodCombo || !m_methodCombo->ApplySelection(file) || file.IsEmpty()) return 1;
  if (m_document && m_document->PrepareFromMethod(file, true)) {
    // Labels and line visibility are set directly on the controls, so they are renewed here in
    // addition to the field refresh, once the method has been applied.
    ShowLineLabels();
    if (CContainer* container = GetContainer())
      container->RefreshAll();
    else
      RefreshFields();
    SetModified(true);
  } else {
    const int error = m_info->GetFileError();
    // EINVAL stands in when the record has no error code, so the message is never built from 0.
    PopupErrnoMessage(error != 0 ? error : EINVAL, file.GetFullPath(), 2);
  }
  return 1;
}

// The event is bound to this plain method, which calls the virtual one, so a derived editor can
// change the handling without binding again.
bool CSmpInfoEditorBase::OnDataTypeEvent(zEvent* /*event*/) {
  OnDataTypeChanged();
  return true;
}

bool CSmpInfoEditorBase::OnMethodEvent(zEvent* /*event*/) {
  ApplyMethodSelection();
  return true;
}

CGasAdsSmpInfoEditor::CGasAdsSmpInfoEditor(CGasAdsSmpInfo* info, CGasAdsSample* document, CContainer* container,
                                           win::Hwnd parent)
    : CSmpInfoEditorBase(kTemplateId, info, document, container, parent), m_smpInfo(info) {
  if (!m_smpInfo || GetSafeHwnd() == win::kNoWindow) return;
  if (m_smpInfo->GetSharedState().HasCapability(kTubeCapability) != 0 && m_smpInfo->GetSampleTube()) {
    m_tubeComboWasEnabled = HasControl(kTubeComboId) &&
                            win::System().IsWindowEnabled(win::System().GetDlgItem(GetSafeHwnd(), kTubeComboId));
    m_tubeEditor = AddNoviceSampleTubeEditor(this, kTubeComboId, m_smpInfo->GetSampleTube());
  } else {
    // The label, combo and button belong together and are hidden as a group when the capability or
    // the tube is lacking.
    for (int id : {kTubeLabelId, kTubeComboId, kFullTubeButtonId}) ShowFieldById(id, false);
  }
  CHVRadioField* dataType = AddRadioField(m_smpInfo->DataTypeMember(), kDataTypeFirstId, kDataTypeLastId);
  if (dataType) {
    AddStateLock(dataType, kDataTypeLockMask);
    // The cast makes the object's type match the class of the handler, which is a member of the
    // base.
    dataType->ChangedEvents().Bind(static_cast<CSmpInfoEditorBase*>(this), kEventValueChanged,
                                   &CSmpInfoEditorBase::OnDataTypeEvent);
  }
  Add(std::make_unique<CHVButtonField>(501, this, &CGasAdsSmpInfoEditor::OnAddLogEntry));
  AddUserParameterEditors(this, m_smpInfo->GetUserParameters());
  AttachFields();
  ShowFieldById(504, false);
  ShowFieldById(503, false);
  ShowLineLabels();
  ApplyHubStateLocks();
  // Comes after the hub locks, so in secured mode the disabled state is the last one set.
  if (dataType && IsSecuredMode()) dataType->Enable(false);
}

bool CGasAdsSmpInfoEditor::OnAddLogEntry(zEvent* /*event*/) {
  const std::shared_ptr<CSampleLog>& log = m_smpInfo->GetSampleLog();
  // The sample counts as modified only when the log reports an added comment; a missing log
  // changes nothing.
  if (log && log->AddComment(GetSafeHwnd())) SetModified(true);
  return true;
}

CGasAdsDefSmpInfoEditor::CGasAdsDefSmpInfoEditor(uint32_t templateId, CGasAdsSmpInfo* info, NewSampleIDControl* control,
                                                 CGasAdsSample* document, CContainer* container, bool methodMode,
                                                 win::Hwnd parent)
    : CHVEditor(templateId, container, info, info ? info->GetFileName() : CFileSpec(), {}, parent),
      m_info(info),
      m_document(document),
      m_methodMode(methodMode) {
  if (!m_info || !control || GetSafeHwnd() == win::kNoWindow) return;
  auto& windows = win::System();
  const auto has = [&](int id) { return windows.GetDlgItem(GetSafeHwnd(), id) != win::kNoWindow; };
  CGasAdsSmpInfo& i = *m_info;
  // A template with the directory control gets the directory fields; otherwise the sequence field
  // is added, and the file name template field only where its control exists.
  if (has(kDirectoryFieldId)) {
    AddDirectoryFields(*this, *control);
  } else {
    AddSequenceField(*this, *control, kSequenceFieldId);
    if (has(kFileNameTemplateFieldId)) AddFileNameTemplateField(*this, *control, kFileNameTemplateFieldId);
  }
  AddTextEditField(1000, i.LineLabelMember(1), 21);
  AddTextEditField(1012, i.LineTextMember(1), 51);
  if (has(1166)) {
    const struct {
      int checkId, labelId, textId;
      uint16_t line;
    } lines[] = {{1166, 1031, 1043, 2}, {1167, 1056, 1066, 3}, {1168, 1224, 1222, 4}};
    CHVCheckField* previous = nullptr;
    for (const auto& l : lines) {
      // The check box edits the line's hidden flag, and the label and text fields of that line are
      // enabled while it is unchecked.
      CHVCheckField* check = has(l.checkId) ? AddCheckField(i.LineHiddenMember(l.line), l.checkId) : nullptr;
      // Without its own check box line 4 follows the check box of line 3.
      CHVCheckField* controlling = check ? check : previous;
      for (const auto& [id, width, member] :
           {std::tuple{l.labelId, 21, i.LineLabelMember(l.line)}, std::tuple{l.textId, 41, i.LineTextMember(l.line)}}) {
        if (!has(id)) continue;
        CHVTextEditField* field = AddTextEditField(id, member, width);
        if (field && controlling) controlling->EnableWhenUnchecked(field);
      }
      previous = controlling;
    }
  }
  AddTextEditField(i.CommentsMember(), 512, kMultiLine, kCommentsId);
  new CMassFieldsSubEditor(this, i.GetMass());  // owned by the editor
  if (i.GetSharedState().HasCapability(kTubeCapability) != 0 && i.GetSampleTube()) {
    AddNoviceSampleTubeEditor(this, kTubeComboId, i.GetSampleTube());
  } else if (has(kTubeComboId)) {
    for (int id : {kTubeLabelId, kTubeComboId, kFullTubeButtonId}) ShowFieldById(id, false);
  }
  // Set before the radio field is added, so a method's page starts with the automatic type.
  // Opening the page in method mode therefore writes to the record.
  if (m_methodMode) i.SetDataType(kDataAutomatic);
  CHVRadioField* dataType =
      AddRadioField(i.DataTypeMember(), CSmpInfoEditorBase::kDataTypeFirstId, CSmpInfoEditorBase::kDataTypeLastId);
  // In method mode the choice is fixed and the field is disabled below, so it needs neither a
  // state lock nor a change handler.
  if (dataType && !m_methodMode) {
    AddStateLock(dataType, kDataTypeLockMask);
    dataType->ChangedEvents().Bind(this, kEventValueChanged, &CGasAdsDefSmpInfoEditor::OnDataTypeEvent);
  }
  if (CHVButtonField* take = AddButtonField(500)) AddStateLock(take, kDefaultTakeLockMask);
  AddUserParameterEditors(this, i.GetUserParameters());
  AttachFields();
  if (dataType && (m_methodMode || IsSecuredMode())) dataType->Enable(false);
}

bool CGasAdsDefSmpInfoEditor::OnDataTypeEvent(zEvent* /*event*/) {
  AskParticipants(*this, m_info->GetDataTypeValue());
  return true;
}
