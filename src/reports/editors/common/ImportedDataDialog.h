// The dialog that manages a sample's imported pore data sets: the list by name (several may be selected),
// an import of further data sets from "*.TXT" files and the deletion of the selected ones. The list
// changes at once; Cancel reads it back as it was when the dialog opened.
#pragma once

#include <cstdint>

#include "foundation/files/FileSpec.h"
#include "ui/dialogs/FormDialog.h"

class CHVButtonField;
class CHVListBoxField;
class CImportedPoreDataSetList;
struct zEvent;

class CImportedDataDialog : public CHVFormDialog {
 public:
  static constexpr uint32_t kTemplateId = 1372;
  static constexpr int kListId = 2603, kImportId = 2604, kDeleteId = 2605;

  CImportedDataDialog(platform::win::Hwnd parent, CImportedPoreDataSetList& list);

  bool AttachFields() override;
  // The names in list order, the first selected; import while there is room, delete with a current item.
  void Refresh();
  bool OnImport(zEvent*);
  bool OnDelete(zEvent*);
  // Imports the file's data sets; their errors as a message (severity 2).
  void ImportFile(const CFileSpec& file);
  CHVListBoxField* GetListField() const { return m_listField; }

 private:
  CImportedPoreDataSetList& m_list;
  CHVListBoxField* m_listField = nullptr;
};

// Runs the dialog over the list (registered as its edited container); true when closed with OK.
bool RunImportedDataDialog(CImportedPoreDataSetList& list, platform::win::Hwnd parent);
// Installs the dialog as the imported data sets' import dialog and as the one the interactive windows open.
void InstallImportedDataDialog();
