// The fields that edit one report destination inside an editor or dialog: kind, copies, folder, file
// type and (when completed so) the file name or the switch that puts the destination in use. The
// report form and the export form differ only in their control ids.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "persistence/subsets/ReportDest.h"
#include "ui/editors/EditorBase.h"
#include "ui/fields/EnableRule.h"

class CHVCheckField;
class CHVDirSelectEditField;
class CHVRadioField;
class CHVStaticField;
class CHVTextEditField;
class CHVComboBoxField;
template <typename T>
class CHVComboBoxTypedField;
template <typename T>
class CHVSpinButtonField;
struct zEvent;

// The control ids of one form.
struct SReportDestIds {
  int firstRadio;
  int folder;
  int copies;
  int spin;
  int fileType;
  int copiesLabel;
  int fileLabel;
  int outputSwitch;
};
inline constexpr SReportDestIds kReportFormIds{1360, 1443, 1452, 2154, 1446, 1453, 1429, 1460};
inline constexpr SReportDestIds kExportFormIds{1470, 1463, 1465, 1466, 1448, 1467, 1468, 1461};
inline constexpr int kDestFileNameId = 1430;
inline constexpr int kDestFileNameLabelId = 1457;
inline constexpr int kDestChoiceId = 1449;

class CReportDestSubEditor : public CSubEditor {
 public:
  CReportDestSubEditor(CHVEditorBase* owner, CReportDest& dest, const SReportDestIds& ids = kReportFormIds);

  // Completion with the file-name field; in several-files mode the name is not edited.
  void CompleteWithFileName(bool severalFiles);
  // Completion with the switch that puts the destination in use.
  void CompleteWithSwitch();

  void Refresh() override;
  // Reruns the file-name check (also after a folder or name edit).
  void CheckFileName();

  CReportDest& GetDest() const { return m_dest; }
  CHVTextEditField* GetNameField() const { return m_nameField; }
  CHVCheckField* GetSwitchField() const { return m_switchField; }
  CHVRadioField* GetKindField() const { return m_kindField; }

 protected:
  void ChangeFileType();
  // Binds the check box to the switch: it enables the radio group, and with it the kind's fields.
  void CompleteWithSwitchOf(int16_t* switchData, int switchId);
  CReportDest& m_dest;
  SReportDestIds m_ids;
  CHVRadioField* m_kindField = nullptr;
  CHVCheckField* m_switchField = nullptr;

 private:
  bool OnNameEvent(zEvent* e);
  bool OnFileTypeEvent(zEvent* e);

  CHVDirSelectEditField* m_folderField = nullptr;
  CHVSpinButtonField<unsigned short>* m_copiesField = nullptr;
  CHVComboBoxTypedField<uint16_t>* m_typeField = nullptr;
  CHVStaticField* m_copiesLabel = nullptr;
  CHVStaticField* m_fileLabel = nullptr;
  CHVTextEditField* m_nameField = nullptr;
  CStr m_folderText;
  CStr m_nameText;
  bool m_severalFiles = false;
  std::vector<std::shared_ptr<NHVActionField::SEnableIf>> m_rules;  // the fields hold them weakly
};

// The export form with the caller's choice list (combo box 1449) bound to the destination's choice.
class CExportDestSubEditor : public CReportDestSubEditor {
 public:
  CExportDestSubEditor(CHVEditorBase* owner, CReportDest& dest);
  // Binds check box 1461 to the export switch; it enables the choice and the radio group.
  void CompleteWithExportSwitch();
  CHVComboBoxTypedField<int16_t>* GetChoiceField() const { return m_choiceField; }

 private:
  CHVComboBoxTypedField<int16_t>* m_choiceField = nullptr;
};

// A report-form sub-editor for the destination, adopted by the editor; the caller completes it.
CReportDestSubEditor* AddReportDestSubEditor(CReportDest& dest, CHVEditorBase& editor);
// The destination's own sub-editor (the export form with its choice list), adopted by the editor.
CExportDestSubEditor* CreateDestSubEditor(CReportDest& dest, CHVEditorBase& editor);

// Whether PDF is offered in the file-type combo boxes (it is, unless a test switches it off).
void SetPdfOffered(bool offered);
