/*
 * Builds the controls for one destination and keeps its file spec in step with what the user
 * enters. The constructor makes the common fields, and the caller then completes the sub-editor
 * with a file name or a switch, which also sets the rules for enabling fields. Radio, copies and
 * type fields edit the destination's data directly, while folder and name go through text members
 * of the sub-editor. Changes to folder, name or type end in CheckFileName, which writes those
 * texts back into the destination.
 */
#include "reports/framework/destinations/ReportDestSubEditor.h"

#include "reports/framework/destinations/ReportDestNames.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/SpinButtonField.h"
#include "ui/fields/StaticField.h"
#include "ui/fileselect/DirSelectEditField.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/lists/ComboBoxField.h"

namespace {

// Read when a sub-editor fills its type list, so a change affects only sub-editors created
// afterwards.
bool g_pdfOffered = true;
constexpr int kSampleDirectoryKind = 1;
// Must equal the failure code that ValidateExportName returns, because CheckFileName compares
// against it.
constexpr int kNameInvalid = 4;

uint32_t FileTypeTextId(uint16_t type) {
  switch (type) {
    case kExportXls: return 1806;
    case kExportXml: return 3336;
    case kExportPdf: return 1808;
    default: return 1807;
  }
}

// Enabled while the switch is enabled and checked and the radio group holds the value.
struct SEnableTwoCond : NHVActionField::SEnableIf {
  SEnableTwoCond(CHVCheckField* check, const int16_t* checked, const int16_t* kind, int value)
      : m_check(check), m_checked(checked), m_kind(kind), m_value(value) {}
  // Here 0 means enabled and 1 disabled. The values are read through pointers at each call, so the
  // answer follows the current data, and a switch that is itself disabled turns its targets off
  // too.
  int Evaluate() const override { return m_check->IsEnabled() && *m_checked != 0 && *m_kind == m_value ? 0 : 1; }

 private:
  CHVCheckField* m_check;
  const int16_t* m_checked;
  const int16_t* m_kind;
  int m_value;
};

}  // namespace

void SetPdfOffered(bool offered) { g_pdfOffered = offered; }

CReportDestSubEditor::CReportDestSubEditor(CHVEditorBase* owner, CReportDest& dest, const SReportDestIds& ids)
    : CSubEditor(owner), m_dest(dest), m_ids(ids) {
  // An empty folder is replaced by the sample directory in the destination itself, so merely
  // creating the sub-editor can change the destination.
  if (m_dest.GetFileSpec().GetFolder().IsEmpty()) {
    CFileSpec spec = m_dest.GetFileSpec();
    spec.SetFolder(GetDirectoryInfoOfKind(kSampleDirectoryKind).GetFolder());
    m_dest.SetFileSpec(spec);
  }
  m_folderText = m_dest.GetFileSpec().GetFolder();
  m_nameText = m_dest.GetFileSpec().GetName();

  // The three radio buttons need consecutive ids, 1360 to 1362 in the report form.
  m_kindField = AddRadioField(m_dest.KindData(), ids.firstRadio, ids.firstRadio + 2);
  m_folderField = Add(MakeDirSelectEditField(ids.folder, &m_folderText));
  // The spin field works on unsigned short. Within the range 1 to 10, signed and unsigned 16-bit
  // values have the same bits, which lets the cast share the storage.
  auto copies = std::make_unique<CHVSpinButtonField<unsigned short>>(
      ids.spin, ids.copies, reinterpret_cast<unsigned short*>(m_dest.CopiesData()));
  copies->SetRange(1, 10);
  m_copiesField = Add(std::move(copies));
  m_typeField = Add(std::make_unique<CHVComboBoxTypedField<uint16_t>>(ids.fileType, m_dest.FileTypeData()));
  for (uint16_t type : OfferedExportFileTypes(g_pdfOffered))
    m_typeField->SetChoice(type, CStr::CStrFromId(FileTypeTextId(type)), false);
  m_copiesLabel = AddStaticField(ids.copiesLabel);
  m_fileLabel = AddStaticField(ids.fileLabel);

  // Two events are bound so that the check runs on finished changes as well as on text edits.
  m_folderField->ChangedEvents().Bind(this, kEventValueChanged, &CReportDestSubEditor::OnNameEvent);
  m_folderField->ChangedEvents().Bind(this, kEventTextEdited, &CReportDestSubEditor::OnNameEvent);
  m_typeField->ChangedEvents().Bind(this, kEventValueChanged, &CReportDestSubEditor::OnFileTypeEvent);
}

void CReportDestSubEditor::CompleteWithFileName(bool severalFiles) {
  m_severalFiles = severalFiles;
  m_nameText = m_dest.GetFileSpec().GetName();
  // Neither several files nor a wildcard name gives one name to edit, so the field starts empty.
  // The destination's spec is not touched here.
  if (severalFiles || m_nameText.FindChar(u'*') >= 0) m_nameText = CStr();
  m_nameField = AddTextEditField(&m_nameText, 255, 0, kDestFileNameId, kDestFileNameLabelId);
  // A button's id is the first radio id plus the kind's value, so the buttons must follow the
  // order of the kinds.
  const int printer = m_ids.firstRadio + kDestPrinter;
  const int file = m_ids.firstRadio + kDestFile;
  m_kindField->EnableWhenChecked(m_copiesField, printer);
  m_kindField->EnableWhenChecked(m_copiesLabel, printer);
  m_kindField->EnableWhenChecked(m_folderField, file);
  m_kindField->EnableWhenChecked(m_typeField, file);
  m_kindField->EnableWhenChecked(m_fileLabel, file);
  if (severalFiles) {
    // The name field is deliberately left out of the radio group's rules in this mode, as choosing
    // the file kind would enable it again.
    m_nameField->Enable(false);
  } else {
    m_kindField->EnableWhenChecked(m_nameField, file);
    m_nameField->ChangedEvents().Bind(this, kEventValueChanged, &CReportDestSubEditor::OnNameEvent);
  }
}

void CReportDestSubEditor::CompleteWithSwitch() { CompleteWithSwitchOf(m_dest.OutputSwitchData(), m_ids.outputSwitch); }

void CReportDestSubEditor::CompleteWithSwitchOf(int16_t* switchData, int switchId) {
  m_switchField = AddCheckField(switchData, switchId);
  m_switchField->EnableWhenChecked(m_kindField);
  // Each target depends on the switch and on the radio group, so the same rule is registered with
  // both and a change of either re-evaluates it.
  const auto enableWhen = [this, switchData](CHVField* target, int value) {
    auto rule = std::make_shared<SEnableTwoCond>(m_switchField, switchData, m_dest.KindData(), value);
    m_rules.push_back(rule);
    m_switchField->AddEnableRule(target, rule);
    m_kindField->AddEnableRule(target, rule);
  };
  enableWhen(m_copiesField, kDestPrinter);
  enableWhen(m_copiesLabel, kDestPrinter);
  enableWhen(m_folderField, kDestFile);
  enableWhen(m_typeField, kDestFile);
  enableWhen(m_fileLabel, kDestFile);
}

// The switch control is updated first and the enable rules are applied last, because they depend
// on the switch's state. The folder text is read again from the destination, since it is only a
// copy.
void CReportDestSubEditor::Refresh() {
  if (m_switchField) m_switchField->UpdateControl();
  m_folderText = m_dest.GetFileSpec().GetFolder();
  m_folderField->UpdateControl();
  if (m_switchField) m_switchField->ApplyEnableRules();
}

bool CReportDestSubEditor::OnNameEvent(zEvent*) {
  CheckFileName();
  return false;
}

bool CReportDestSubEditor::OnFileTypeEvent(zEvent*) {
  ChangeFileType();
  return false;
}

// The type field has already stored the new type in the destination. The extension must be
// replaced before CheckFileName runs, because that reads it from the spec.
void CReportDestSubEditor::ChangeFileType() {
  ChangeExportFileType(m_dest, m_dest.GetFileType());
  CheckFileName();
}

void CReportDestSubEditor::CheckFileName() {
  // Folder and name matter only for a file destination, so for other kinds the spec stays as it
  // is.
  if (m_dest.GetKind() != kDestFile) return;
  CFileSpec spec = m_dest.GetFileSpec();
  // The folder passes through the spec and back, so the field shows the folder in the form the
  // spec gives it.
  spec.SetFolder(m_folderText);
  m_folderText = spec.GetFolder();
  m_folderField->SetFolderText(m_folderText);
  if (m_nameField) {
    // Pending input is committed first so that m_nameText is current when it is read below.
    m_nameField->CommitChange();
    const CStr name = NameWithoutTypeExtension(m_nameText, spec);
    // With several files an empty name is normal, and the name already in the spec is then kept.
    // For a single file the empty name is stored.
    if (!m_severalFiles || !name.IsEmpty()) spec.SetNameAndExtension(name, spec.GetExtension());
    if (name != m_nameText) {
      m_nameText = name;
      // Notification is off during the update so that showing the shortened name does not call
      // this method again. The former setting is put back afterwards.
      const bool notify = m_nameField->EnableNotify(false);
      m_nameField->UpdateControl();
      m_nameField->EnableNotify(notify);
    }
    const int code = ValidateExportName(spec, m_folderText, m_severalFiles);
    if (code == kNameInvalid) {
      m_nameField->UpdateValidation(true, 0, false);
      m_nameField->UpdateValidation(false, kNameInvalid, true);
    } else if (m_nameField->Validate() == 0) {
      m_nameField->UpdateValidation(true, 0, true);
    }
    m_nameField->Invalidate(true);
  }
  // The spec is stored whatever the validation found; the result is shown on the name field only.
  m_dest.SetFileSpec(spec);
}

CExportDestSubEditor::CExportDestSubEditor(CHVEditorBase* owner, CReportDest& dest)
    : CReportDestSubEditor(owner, dest, kExportFormIds) {
  m_choiceField = Add(std::make_unique<CHVComboBoxTypedField<int16_t>>(kDestChoiceId, dest.ChoiceData()));
}

// Uses the export switch in place of the output switch, so one destination object can carry both
// settings. The base completion must come first because it creates m_switchField.
void CExportDestSubEditor::CompleteWithExportSwitch() {
  CompleteWithSwitchOf(m_dest.ExportSwitchData(), m_ids.outputSwitch);
  m_switchField->EnableWhenChecked(m_choiceField);
}

// The editor takes over the new object, so callers must not delete the returned pointer.
CReportDestSubEditor* AddReportDestSubEditor(CReportDest& dest, CHVEditorBase& editor) {
  auto* sub = new CReportDestSubEditor(&editor, dest);
  editor.AdoptSubEditor(sub);
  return sub;
}

CExportDestSubEditor* CreateDestSubEditor(CReportDest& dest, CHVEditorBase& editor) {
  auto* sub = new CExportDestSubEditor(&editor, dest);
  editor.AdoptSubEditor(sub);
  return sub;
}
