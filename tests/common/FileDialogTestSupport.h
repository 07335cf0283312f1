// Shared by the tests of the two file dialogs: a user playing on the modal dialog, list helpers and a
// fixture with a file manager and a data folder.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "common/FileSelectTestFixture.h"
#include "common/InputScript.h"
#include "persistence/files/FileManager.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "ui/fileselect/ShellFileDialog.h"

namespace filedialogtest {

using namespace platform::win;

// Plays the user on the modal dialog; each step is given the dialog.
using DialogScript = testsupport::InputScript;

inline Hwnd Item(Hwnd dialog, int id) { return System().GetDlgItem(dialog, id); }

inline std::vector<std::string> Column(Hwnd dialog, int listId, int column) {
  std::vector<std::string> out;
  Hwnd list = Item(dialog, listId);
  for (int i = 0; i < listview::GetItemCount(list); ++i)
    out.push_back(U8(CStr(listview::GetItemText(list, i, column))));
  return out;
}
inline void SelectRows(Hwnd dialog, int listId, const std::vector<std::string>& names) {
  Hwnd list = Item(dialog, listId);
  for (int i = 0; i < listview::GetItemCount(list); ++i) {
    std::string name = U8(CStr(listview::GetItemText(list, i, 0)));
    bool wanted = std::find(names.begin(), names.end(), name) != names.end();
    listview::SetItemState(list, i, wanted ? unsigned{listview::LVIS_SELECTED} : 0u, listview::LVIS_SELECTED);
  }
}

// A file manager listing K618 documents, a data folder with a sub-folder and "data/a.smp" in it.
class FileDialogTest : public FileSelectTest {
 protected:
  void SetUp() override {
    FileSelectTest::SetUp();
    System().Reset();
    SetApplicationProfileSpec(Path("settings/registry.ini"));
    CreateFileManager(u"K618")->SetListingFilter({{kAttrProduct, U16("K618"), 2}});
    sfs::create_directories(m_dir / "data/sub");
    WriteDocument("data/a.smp", "K618", "4", "first sample");
  }
  void TearDown() override {
    System().Reset();
    SetApplicationProfileSpec(CFileSpec());
    DestroyFileManager();
    FileSelectTest::TearDown();
  }
};

}  // namespace filedialogtest
