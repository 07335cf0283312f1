// A temporary tree for file-selector tests: a settings folder with its INI file, a data folder of
// subset files written by the subset-file writer, and a log front end that records messages.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/settings/AppDefaults.h"
#include "app/settings/OptionKeyTable.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "security/CurrentUser.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/FileSelectSession.h"
#include "ui/fileselect/LibraryFile.h"

namespace sfs = std::filesystem;

inline std::string U8(const CStr& s) { return s.ToUtf8(); }
inline CStr U16(const std::string& s) { return CStr::FromUtf8(s); }

// A presentation driven by the test: the script plays the user against the session.
class CScriptFace : public CFileSelectFace {
 public:
  std::function<bool(CFileSelectSession&)> script;
  bool confirmDestination = true;
  int destinationCalls = 0;
  bool lastExportDialog = false;
  bool lastMultiple = false;

  // Without a script the selector behaves as if the user had cancelled.
  bool Run(CFileSelectSession& session) override { return script ? script(session) : false; }
  bool EditDestination(CReportDest& working, bool exportDialog, bool multiple) override {
    ++destinationCalls;
    lastExportDialog = exportDialog;
    lastMultiple = multiple;
    // Changes the working copy only on confirmation, so a test can tell an accepted edit from a
    // refused one.
    if (confirmDestination) working.SetKind(3);
    return confirmDestination;
  }
};

class FileSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Message state is cleared before the fake log goes in, so nothing from an earlier test
    // reaches the new record.
    ResetUserMessagesForTest();
    m_log = InstallFakeLog(m_record);
    sfs::create_directories(m_dir / "settings");
    sfs::create_directories(m_dir / "data");
    m_defaults = std::make_unique<CAppDefaults>(Path("settings/aldrane.ini"));
  }
  void TearDown() override {
    // The settings below are reached through global functions and would otherwise carry over into
    // the next test.
    COptionKeyNotify::SetOptionKey(COptionKeyNotify::kSecuredMode, 0);
    SetCurrentUserAccountType(NUserSecurity::kNoUser);
    GetSelectorSharedText().Empty();
    // The source set by SetUpTwoFolderSampleLibrary captures this fixture and answers a pointer to
    // its m_libraryInfo, so it must be removed before the fixture is destroyed.
    SetDirectoryInfoSource({});
    ResetWindowsLibrariesForTest();
    m_defaults.reset();
    ResetUserMessagesForTest();
  }

  CFileSpec Path(const std::string& relative) const { return CFileSpec(U16((m_dir / relative).string())); }
  CFileSpec Folder(const std::string& relative) const {
    CFileSpec f;
    // The closing slash marks the whole path as a folder, so its last part is not taken for a file
    // name.
    f.SetFolder(U16((m_dir / relative).string() + "/"));
    return f;
  }
  std::string Str(const std::string& relative) const { return (m_dir / relative).string(); }

  // A document file with application name, kind, status and description.
  void WriteDocument(const std::string& relative, const std::string& application, const std::string& status,
                     const std::string& description = "d") {
    // Attributes are filled in first, then the file is created on disk and the attributes are
    // saved. A failed ASSERT leaves only this helper: the calling test runs on unless it checks
    // for the failure.
    CSubsetFile file(Path(relative), SHVIIdentity(), CSubsetFile::kModeCreate);
    ASSERT_TRUE(file.IsOpened());
    file.SetAttribute(kAttrProduct, U16(application));
    file.SetAttribute(kAttrKind, u"Sample");
    // An empty status leaves the attribute out altogether, which gives a document without any
    // status rather than one with an empty text.
    if (!status.empty()) file.SetAttribute(kAttrRecordVersion, U16(status));
    file.SetAttribute(kAttrDescription, U16(description));
    ASSERT_TRUE(file.CreateOnDisk());
    ASSERT_TRUE(file.SaveAttributes());
  }
  void WriteText(const std::string& relative, const std::string& text) {
    // Binary mode keeps the text byte for byte, line ends included.
    std::ofstream out(m_dir / relative, std::ios::binary);
    out << text;
  }
  // Turns secured mode on in both cases; the argument only chooses between analyst and
  // administrator. TearDown switches it off again.
  void SetSecured(bool analyst) {
    COptionKeyNotify::SetOptionKey(COptionKeyNotify::kSecuredMode, 1);
    SetCurrentUserAccountType(analyst ? NUserSecurity::kAnalyst : NUserSecurity::kAdministrator);
  }
  // The sample library "libs/Sample Information.library-ms" over data/one (with l.smp) and data/two
  // (with m.smp), set up as the program's libraries.
  void SetUpTwoFolderSampleLibrary() {
    sfs::create_directories(m_dir / "libs");
    sfs::create_directories(m_dir / "data/one");
    sfs::create_directories(m_dir / "data/two");
    WriteDocument("data/one/l.smp", "K618", "4");
    WriteDocument("data/two/m.smp", "K618", "4");
    // The library file is plain text with one Folder= line for each folder it covers.
    WriteText("libs/Sample Information.library-ms", "Folder=" + Str("data/one") + "\nFolder=" + Str("data/two") + "\n");
    m_libraryInfo = CFileSelectorInfo(u"LibraryDirectoryInfo", U16(Str("libs") + "/"), u"*.*", 0, 0, CStr());
    // Only number 9 gets the library folder; other numbers get null. The source is in place before
    // the libraries are set up on the next line.
    SetDirectoryInfoSource([this](int32_t n) { return n == 9 ? &m_libraryInfo : nullptr; });
    SetUpWindowsLibraries({5}, true);
  }
  // Message boxes shown so far.
  const std::vector<SMessageItem>& Boxes() const { return m_record->boxes; }

  testsupport::TempFolder m_tmp{"filesel-", "/tmp"};
  // Needs m_tmp to be constructed first, so keep this order of declaration.
  sfs::path m_dir = m_tmp.Path();
  // Both objects are members so that they outlast TearDown, which still resets the option key and
  // the account type.
  COptionKeyTable m_optionKeys;
  CCurrentUser m_currentUser;
  std::unique_ptr<CDefaults> m_defaults;
  CFileSelectorInfo m_libraryInfo;
  CFakeLogUI* m_log = nullptr;
  std::shared_ptr<SFakeLogRecord> m_record;
};
