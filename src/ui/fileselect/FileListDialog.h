// The file selector's own list dialog (mode 11 and mode numbers of 0 or below): a form dialog that
// lists the documents of one folder with name, description, date and time of the last change, status
// and two optional columns, filtered by the filter pattern and the status combo. The user picks rows
// or types a name, a pattern or a full path, and changes folders in the folder field; every decision
// (patterns, typed paths, status refusals, secured mode, overwriting) is the selection session's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "ui/dialogs/FormDialog.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/lists/ComboBoxField.h"

class CFileSelectSession;
class CHVListCtrlField;
class CHVTextEditField;
class CHVButtonField;
class CHVStaticField;
class CHVDirSelectEditField;
struct SFileListEntry;

// Control ids of the dialog.
enum : int {
  kListOkId = 2124,
  kListNameId = 1430,
  kListStatusId = 1433,
  kListFilesId = 1435,
  kListFolderId = 1437,
  kListExtraId = 1449,
  kListExtraLabelId = 1455,
  kListSecondId = 1456,
  kListSecondLabelId = 1458,
  kListNameLabelId = 1152,
};

// Sort keys of the file list: 1 name, 2 description, 3 modification time, 4 status, 5 application
// name, 6 attribute 9; negative for descending. Texts compare by locale collation; other keys as equal.
int CompareFileRows(const SFileListEntry& a, const SFileListEntry& b, int key);
// The list's text of a modification time: the short date, a blank and the time in the user's locale.
CStr FormatRowTime(int64_t time);

// The dialog's template for the mode: name, status, extra choice, second text and folder fields above the
// file list, OK and Cancel to its right.
platform::win::DialogTemplate MakeFileListTemplate(const SFileSelectMode& mode);

class CFileListDialog : public CHVFormDialog {
 public:
  CFileListDialog(CFileSelector& selector, CFileSelectSession& session, platform::win::Hwnd parent);
  ~CFileListDialog() override;

  bool AttachFields() override;
  bool CanOk() override;
  bool CanCancel() override;

  virtual void OnStatusChanged();
  virtual void OnFolderFieldChanged();
  virtual void OnListSelectionChanged();
  virtual void OnListDoubleClick();
  virtual void OnFileNameChanged();
  virtual void FillList();
  virtual void InsertFileRow(const SFileListEntry& row, size_t index);
  virtual void UpdateOkButton();

  // Re-lists the current folder and shows it.
  void RefreshFileRows();
  // 1 when the path's folder is empty, 0 when refused or unchanged, else 1 after moving there.
  int SetCurrentFolder(const CFileSpec& spec);

  CHVListCtrlField* GetFileList() const { return m_list; }
  // The column keys in column order.
  const std::vector<int>& GetColumnKeys() const { return m_columnKeys; }

 protected:
  // The file names of the selected rows, in list order.
  std::vector<CStr> SelectedNames() const;

 private:
  void ShowName();
  void ShowFolder();

  CFileSelector& m_selector;
  CFileSelectSession& m_session;
  CStr m_name;
  CStr m_secondText;
  CStr m_folderText;
  int m_statusValue = 0;
  int m_extraChoice = -1;
  CHVTextEditField* m_nameField = nullptr;
  CHVComboBoxTypedField<int>* m_statusField = nullptr;
  CHVComboBoxTypedField<int>* m_extraField = nullptr;
  CHVTextEditField* m_secondField = nullptr;
  CHVDirSelectEditField* m_folderField = nullptr;
  CHVListCtrlField* m_list = nullptr;
  std::vector<const SFileListEntry*> m_shown;
  std::vector<int> m_columnKeys;
  bool m_filling = false;
};

// The face of the own-dialog modes.
class CFileListFace : public CFileSelectFace {
 public:
  explicit CFileListFace(CFileSelector& selector, platform::win::Hwnd parent = platform::win::kNoWindow)
      : m_selector(selector), m_parent(parent) {}
  bool Run(CFileSelectSession& session) override;
  bool EditDestination(CReportDest& working, bool exportDialog, bool multiple) override {
    return RunEditDestinationHook(working, exportDialog, multiple);
  }

 private:
  CFileSelector& m_selector;
  platform::win::Hwnd m_parent;
};

// Makes every selector without a face of its own run through these dialogs: the own list dialog for
// its modes, the shell-like dialog for the others.
void InstallFileSelectFaces();
