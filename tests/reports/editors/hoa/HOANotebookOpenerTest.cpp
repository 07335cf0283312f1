/*
 * Tests opening a heat-of-adsorption notebook without real dialogs or menus. The fixture replaces
 * the opener's services with callbacks that name temporary folders, answer the file chooser and
 * keep the opened notebook. The tests then run the opener directly or through its menu command and
 * check the files on disk, the message boxes and the resulting report. The services and the file
 * manager must be in place before the opener runs.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/editors/hoa/HOANotebookOpener.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/editors/hoa/HoaTestSupport.h"
#include "reports/editors/notebook/NotebookDocument.h"

namespace {

namespace sfs = std::filesystem;

// A test sets m_choice to decide what the chooser returns; left empty, it stands for a cancelled
// chooser. m_initial records the file the chooser was offered and m_opened owns the notebook that
// was opened.
class HOANotebookOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateFileManager(u"Aldrane");
    sfs::create_directories(m_settings);
    sfs::create_directories(m_notebooks);
    // These callbacks capture the fixture, so TearDown must replace them before it is destroyed.
    SetHOANotebookServices({[this] { return Folder(m_settings); }, [this] { return Folder(m_notebooks); },
                            [this](const CFileSpec& initial) {
                              m_initial = initial;
                              return m_choice;
                            },
                            [this](std::unique_ptr<CNotebookDocument> notebook) {
                              m_opened = std::move(notebook);
                              return true;
                            }});
  }
  void TearDown() override {
    // The notebook goes first, while the services and the file manager still exist.
    m_opened.reset();
    SetHOANotebookServices({});
    SetMenuCommandBinder(nullptr);
    DestroyFileManager();
  }
  // The trailing slash makes the path a folder; without it the last part would be read as a file
  // name.
  static CFileSpec Folder(const sfs::path& dir) { return CFileSpec(CStr::FromUtf8(dir.string() + "/")); }
  static CFileSpec File(const sfs::path& path) { return CFileSpec(CStr::FromUtf8(path.string())); }

  // Must stay declared before the two paths, whose initialisers call it; members are initialised
  // in order of declaration.
  hoatest::SampleFolder m_folder;
  sfs::path m_settings = sfs::path(m_folder.Path("settings"));
  sfs::path m_notebooks = sfs::path(m_folder.Path("notebooks"));
  CFileSpec m_initial, m_choice;
  std::unique_ptr<CNotebookDocument> m_opened;
  // Null when no notebook was opened or when its report is of another type.
  CHOAReport* Report() const { return m_opened ? dynamic_cast<CHOAReport*>(m_opened->GetReport()) : nullptr; }
};

}  // namespace

TEST_F(HOANotebookOpenerTest, OldestStateIsCopiedOnceAndReported) {
  sfs::create_directories(m_settings / "data");
  std::ofstream(m_settings / "hoastate") << "1\n2.0\n0\n";
  // The old state file is converted before the chooser is shown, so the copy exists although
  // nothing is opened.
  EXPECT_FALSE(OpenHeatOfAdsorptionNotebook(CHOAReport::kReportTypeId));  // the user cancels
  EXPECT_EQ(hoatest::ReadBytes(m_settings / "data" / "hoastate.HOA"), "1\n2.0\n0\n");
  // The copy is written under this temporary name first, and none of it may be left behind.
  EXPECT_FALSE(sfs::exists(m_settings / "data" / "hoastate.HOA.part"));
  EXPECT_EQ(m_initial.GetFullPath(), File(m_settings / "data" / "hoastate.HOA").GetFullPath());
  ASSERT_EQ(m_folder.Boxes().size(), 1u);
  // The second run finds the converted file and copies nothing.
  std::ofstream(m_settings / "data" / "hoastate.HOA") << "kept";
  OpenHeatOfAdsorptionNotebook(CHOAReport::kReportTypeId);
  EXPECT_EQ(hoatest::ReadBytes(m_settings / "data" / "hoastate.HOA"), "kept");
}

TEST_F(HOANotebookOpenerTest, FailedCopyIsReportedAsSuch) {
  std::ofstream(m_settings / "hoastate") << "x";
  // A folder that is not empty takes the temporary's name, so no file can be created there.
  sfs::create_directories(m_settings / "data" / "hoastate.HOA.part" / "busy");  // the temporary cannot be made
  sfs::create_directories(m_settings / "data");
  // Two different texts let the check below tell which message was shown.
  platform::resources::SetString(7194, u"copied");
  platform::resources::SetString(7198, u"not copied");
  OpenHeatOfAdsorptionNotebook(CHOAReport::kReportTypeId);
  EXPECT_FALSE(sfs::exists(m_settings / "data" / "hoastate.HOA"));
  ASSERT_EQ(m_folder.Boxes().size(), 1u);
  EXPECT_EQ(m_folder.Boxes()[0].text, CStr(u"not copied"));
}

TEST_F(HOANotebookOpenerTest, CommandConvertsALegacyFileIntoANotebook) {
  ClearSubsetTypeRegistry();
  CHOAReport::RegisterNotebookType();
  std::function<bool()> command;
  // The binder catches the command's handler instead of a menu, so it has to be set before
  // SetupMenuProcessing.
  SetMenuCommandBinder([&](uint32_t id, std::function<bool()> handler) {
    EXPECT_EQ(id, 1178u);
    command = std::move(handler);
  });
  CHOAReport::SetupMenuProcessing();
  ASSERT_TRUE(command);
  // The legacy file names both samples by full path, so they must be on disk before the command
  // reads it.
  const CFileSpec a = m_folder.Add("a.SMP", {77, {{10, 1}, {20, 2}}});
  const CFileSpec b = m_folder.Add("b.SMP", {87, {{15, 1}, {30, 2}}});
  const sfs::path legacy = m_notebooks / "old.HOA";
  std::ofstream(legacy) << "2\n1.0\n2.0\n2\n"
                        << a.GetFullPath().ToUtf8() << "\n0 1 0\n"
                        << b.GetFullPath().ToUtf8() << "\n0 1 1\n1\nc\n1 1 1\nt\n0 1 1 0 0\n0 0 0\n";
  m_choice = File(legacy);
  ASSERT_TRUE(command());
  ASSERT_TRUE(m_opened);
  // The notebook takes the legacy file's folder and name with the extension changed: old.HOA
  // becomes old.NBK.
  EXPECT_EQ(m_opened->GetFileName().GetFullPath(), File(m_notebooks / "old.NBK").GetFullPath());
  ASSERT_NE(Report(), nullptr);
  EXPECT_EQ(Report()->GetIsotherms().GetCount(), 2u);
  EXPECT_EQ(Report()->m_tableFlag, 0);
  ASSERT_EQ(Report()->GetConfiguration().size(), 2u);
  EXPECT_EQ(Report()->GetConfiguration()[1].GetExclusions().size(), 1u);
  // The notebook is released before the report list and the type registry are emptied, which keeps
  // this registration from reaching other tests.
  m_opened.reset();
  CNotebookReportList::Reset();
  ClearSubsetTypeRegistry();
}
