// The script library editors headless on the part dialog's template 5551: the list's buttons, files dropped
// on it, the part's script combo and the script dialog 1350.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FileSelectTestFixture.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/ScopedEnv.h"
#include "common/TempFolder.h"
#include "platform/resources/Resources.h"
#include "python/library/ScriptTrust.h"
#include "python/library/UDRScripts.h"
#include "python/parts/UDRScriptEditors.h"
#include "ui/dialogs/FormDialog.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/lists/ListBoxField.h"

namespace win = platform::win;

namespace {

// Hosts both editors over one library and one set of part configs. The list editor reports each
// change of the library to the host, and the host answers by filling the combo again, so the two
// controls show the same scripts.
class CPartHost : public CHVFormDialog, public CUDRScriptsChangeNotify {
 public:
  CPartHost(win::Hwnd parent, const std::shared_ptr<CUDRScripts>& library, const UDRPartConfigs& configs)
      : CHVFormDialog(parent, 5551), m_edit(*this, this, library, configs, this) {
    // The combo is bound to configs[1], so a pick in it changes part 1 alone. The form owns the
    // combo; m_combo is only a borrowed pointer, valid as long as the host.
    m_combo = Add(std::make_unique<CUDRScriptsCombo>(2565, library, configs[1]));
  }
  // The combo and the list are filled after the base call has attached the fields; its result is
  // passed on unchanged.
  bool AttachFields() override {
    const bool attached = CHVFormDialog::AttachFields();
    m_combo->Fill();
    m_edit.Refresh();
    return attached;
  }
  // The count lets a test see how many notices one click gives, and the refill drops scripts that
  // have left the library from the combo.
  int OnScriptsChanged(void*) override {
    ++notices;
    m_combo->Fill();
    return 1;
  }

  CUDRScriptListEdit m_edit;
  CUDRScriptsCombo* m_combo = nullptr;
  int notices = 0;
};

// Sets up three scripts and three parts using them: parts 0 and 3 share "two", part 1 has "three".
// The sharing shows whether an edit reaches every user of a script, and part 1 is the one the
// combo shows.
class ScriptEditorsTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The dialogs are built from templates in the resources, so these are loaded before a test
    // opens one.
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    // The parts start as empty pointers; each needs its config before the lines below write
    // through it.
    for (auto& part : configs) part = std::make_shared<SUDRConfigBase>();
    // The ids are kept in the order of adding, so ids[1] belongs to "two" and to row 1 of the
    // list.
    for (const char* name : {"one", "two", "three"})
      ids.push_back(library->AddScript(CStr::FromUtf8(name), CStr::FromUtf8(std::string("print('") + name + "')")));
    configs[0]->selected = configs[3]->selected = 1;
    configs[0]->scriptId = configs[3]->scriptId = ids[1];
    configs[1]->selected = 1;
    configs[1]->scriptId = ids[2];
  }
  void TearDown() override {
    // The factory and the runner outlive the fixture, so both are put back here; otherwise the
    // next test would get this one's answers.
    SetFileSelectFaceFactory({});
    CUDRScriptListEdit::SetScriptDialogRunner(nullptr);
    MainWindowTest::TearDown();
  }
  // Binary mode keeps "\n" as written, so a "\r\n" found later in the library comes from the
  // import and not from this stream.
  std::string File(const std::string& name, const std::string& text) {
    const std::filesystem::path path = tmp.Path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // The selector answers with the typed path.
  void ChooseInSelector(const std::string& path) {
    // The path is captured by value in both lambdas, since they run after ChooseInSelector has
    // returned.
    SetFileSelectFaceFactory([path](CFileSelector&) -> std::unique_ptr<CFileSelectFace> {
      auto face = std::make_unique<CScriptFace>();
      face->script = [path](CFileSelectSession& session) {
        session.TypeName(CStr::FromUtf8(path));
        return session.PressOk() == CFileSelectSession::kAccepted;
      };
      return face;
    });
  }
  // Runs the host; the step acts on it and the host ends with OK.
  void Run(const std::function<void(CPartHost&, win::Hwnd)>& step) {
    CPartHost host(main, library, configs);
    testsupport::InputScript script;
    script.Then([&](win::Hwnd d) {
      step(host, d);
      // An ASSERT that fails inside the step leaves only the step's own lambda, so OK is still
      // sent and the modal loop ends.
      s.SendMessage(d, win::WM_COMMAND, win::IDOK, 0);
    });
    script.Install();
    host.RunModal();
  }
  void Select(CPartHost& host, int index) { host.m_edit.GetListField()->SetSelection(index, true); }

  // Must stay above config, whose initializer reads the folder's path; members are built in the
  // order of declaration. What is stored under XDG_CONFIG_HOME then lands in this folder.
  testsupport::TempFolder tmp{"udreditors-", "/tmp"};
  testsupport::ScopedEnv config{"XDG_CONFIG_HOME", tmp.Path().string()};
  std::shared_ptr<CUDRScripts> library = std::make_shared<CUDRScripts>();
  UDRPartConfigs configs;
  std::vector<uint32_t> ids;
};

TEST_F(ScriptEditorsTest, ReplaceKeepsTheNameAndMovesEveryPartUsingTheScript) {
  ChooseInSelector(File("new.py", "print('new')\n"));
  Run([&](CPartHost& host, win::Hwnd d) {
    ASSERT_EQ(host.m_edit.GetListField()->GetItemCount(), 3);
    Select(host, 1);
    s.Click(s.GetDlgItem(d, CUDRScriptListEdit::kReplaceId));
    // One notice comes for the whole replacement, although two parts use the script.
    EXPECT_EQ(host.notices, 1);
    EXPECT_TRUE(host.IsModified());
  });
  // The replacement gets a new id and the old one is gone, so parts 0 and 3 must both be moved to
  // the new id.
  EXPECT_FALSE(library->HasScript(ids[1]));
  const uint32_t id = configs[0]->scriptId;
  EXPECT_EQ(configs[3]->scriptId, id);
  EXPECT_EQ(library->GetScriptName(id).ToUtf8(), "two");
  EXPECT_EQ(library->GetScriptText(id).ToUtf8(), "print('new')\r\n");
  EXPECT_TRUE(IsScriptTrusted(library->GetScriptText(id)));
}

TEST_F(ScriptEditorsTest, DeletingAPartsScriptLeavesThePartWithoutOne) {
  Run([&](CPartHost& host, win::Hwnd d) {
    // Part 1 has ids[2], at position 2 of the library; "no script" comes first in the combo, so
    // its item is 2 + 1 = 3.
    EXPECT_EQ(host.m_combo->GetSelection(), 3);
    Select(host, 2);
    s.Click(s.GetDlgItem(d, CUDRScriptListEdit::kDeleteId));
    // The notice of the deletion has refilled the combo, and with part 1's script gone it falls
    // back to item 0.
    EXPECT_EQ(host.m_combo->GetSelection(), 0);
    EXPECT_EQ(host.m_edit.GetListField()->GetItemCount(), 2);
    // Item 0 of the combo is "no script".
    host.m_combo->SetSelection(1, true);
    EXPECT_TRUE(host.m_combo->ReadSelection());
    EXPECT_EQ(configs[1]->scriptId, ids[0]);
    // Going back to item 0 must clear both selected and scriptId of part 1, as checked after the
    // run.
    host.m_combo->SetSelection(0, true);
    EXPECT_TRUE(host.m_combo->ReadSelection());
  });
  EXPECT_EQ(configs[1]->selected, 0);
  EXPECT_EQ(configs[1]->scriptId, 0u);
  EXPECT_EQ(configs[0]->scriptId, ids[1]);
}

TEST_F(ScriptEditorsTest, EditMarksModifiedOnlyWhenSomethingChanged) {
  struct SCase {
    const char16_t* name;
    const char16_t* text;
    bool modified;
  };
  // The runner captures nothing and reaches the case at hand through this static pointer.
  static const SCase* current = nullptr;
  const SCase cases[] = {
      {u"two", u"print('two')", false}, {u"Two", u"print('two')", true}, {u"two", u"print(2)", true}};
  CUDRScriptListEdit::SetScriptDialogRunner([](CHVEditorBase*, CStr& name, CStr& text) {
    name = current->name;
    text = current->text;
    return true;
  });
  // The cases share one library, so each starts from what the one before left: the first changes
  // nothing, the second only the name, the third turns "Two" back into "two" and changes the text.
  for (const SCase& c : cases) {
    current = &c;
    Run([&](CPartHost& host, win::Hwnd d) {
      Select(host, 1);
      s.Click(s.GetDlgItem(d, CUDRScriptListEdit::kEditId));
      EXPECT_EQ(host.IsModified(), c.modified);
    });
    EXPECT_EQ(library->GetScriptName(ids[1]).Text(), std::u16string(c.name));
    // A new text entered in the dialog becomes trusted, while renaming leaves print('two') as
    // untrusted as AddScript left it.
    EXPECT_EQ(IsScriptTrusted(library->GetScriptText(ids[1])), std::u16string(c.text) == u"print(2)");
  }
}

TEST_F(ScriptEditorsTest, DroppedFilesFillTheRoomAndSayWhatWasLeft) {
  // Three scripts from SetUp and six fillers make nine. The library ends at ten, so only one of
  // the three dropped files finds room.
  for (int i = 0; i < 6; ++i) library->AddScript(u"filler", u"pass");
  std::vector<std::u16string> paths;
  for (int i = 0; i < 3; ++i) paths.push_back(CStr::FromUtf8(File("d" + std::to_string(i) + ".py", "pass\n")).Text());
  Run([&](CPartHost& host, win::Hwnd d) {
    s.DropFilesOn(s.GetDlgItem(d, CUDRScriptListEdit::kListId), paths);
    EXPECT_EQ(host.m_edit.GetListField()->GetItemCount(), 10);
    EXPECT_FALSE(s.IsWindowEnabled(s.GetDlgItem(d, CUDRScriptListEdit::kAddId)));
    EXPECT_TRUE(host.IsModified());
  });
  EXPECT_EQ(library->GetScriptCount(), 10u);
  // The last place holds the first dropped file, named without its extension.
  EXPECT_EQ(library->GetScriptName(library->begin()[9].m_id).ToUtf8(), "d0");
}

TEST_F(ScriptEditorsTest, ScriptDialogKeepsOkOffForABlankName) {
  CStr name = u"two";
  CStr text = u"print(2)";
  // The editor works on the caller's name and text, which hold the result after OK.
  CUDRScriptEditor dialog(main, name, text);
  testsupport::InputScript script;
  script.Then([&](win::Hwnd d) {
    const win::Hwnd ok = s.GetDlgItem(d, win::IDOK);
    EXPECT_TRUE(s.IsWindowEnabled(ok));
    s.SetWindowText(s.GetDlgItem(d, CUDRScriptEditor::kNameId), u"   ");
    EXPECT_FALSE(s.IsWindowEnabled(ok));
    s.SetWindowText(s.GetDlgItem(d, CUDRScriptEditor::kNameId), u" three ");
    EXPECT_TRUE(s.IsWindowEnabled(ok));
    EXPECT_EQ(s.GetFont(s.GetDlgItem(d, CUDRScriptEditor::kSourceId))->desc.face, u"DejaVu Sans Mono");
    s.SendMessage(d, win::WM_COMMAND, win::IDOK, 0);
  });
  script.Install();
  EXPECT_TRUE(dialog.RunModal());
  // Blanks around the name do not turn OK off, and they are kept in the name handed back.
  EXPECT_EQ(name.ToUtf8(), " three ");
}

}  // namespace
