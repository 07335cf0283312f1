/*
 * Plays the user's part against a file selector: names are typed, rows selected and OK pressed,
 * and each press is judged by its result, its refusal number and the messages shown. The fixture
 * writes a small data folder and creates a file manager whose filter decides which documents are
 * listed. Some tests hold a session directly; others go through Run, which lets RunSelection drive
 * a scripted face so that destination, cancellation and remembered folder can be checked
 * afterwards. Later tests repeat the choices in secured mode, in the own list dialog and in a
 * library that spans two folders.
 */
#include "common/FileSelectTestFixture.h"
#include "persistence/files/FileManager.h"

namespace {

class FileSelectSessionTest : public FileSelectTest {
 protected:
  void SetUp() override {
    FileSelectTest::SetUp();
    // Listings keep documents whose product is K618, so foreign.smp below exists on disk yet must
    // not be listed. The last argument of WriteDocument is the status that the mask tests rely on:
    // 4 for a.smp, 8 for B.SMP.
    CreateFileManager(u"K618")->SetListingFilter({{kAttrProduct, U16("K618"), 2}});
    WriteDocument("data/a.smp", "K618", "4");
    WriteDocument("data/B.SMP", "K618", "8");
    WriteDocument("data/c.mth", "K618", "4");
    WriteDocument("data/foreign.smp", "Other Analyzer", "4");
  }
  void TearDown() override {
    // Reverse order of SetUp: the manager goes before the fixture it was created on.
    DestroyFileManager();
    FileSelectTest::TearDown();
  }
  // Runs a selector whose user plays the script; answers RunSelection.
  bool Run(CFileSelector& selector, CScriptFace& face, std::function<bool(CFileSelectSession&)> script) {
    // The selector receives the face by address, so the caller's face has to outlive the run;
    // tests also read its last... fields afterwards.
    face.script = std::move(script);
    selector.SetFace(&face);
    return selector.RunSelection();
  }
};

TEST_F(FileSelectSessionTest, ShellChoicesAndTheirRefusals) {
  SFileSelectMode mode = GetFileSelectMode(3);
  CFileSelector selector(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
  CFileSelectSession session(selector);
  // "*.SMP" finds files of either case; foreign applications are filtered out.
  std::vector<std::string> listed;
  for (const CFileSpec& f : session.ListFiles()) listed.push_back(U8(f.GetFileName()));
  // Compared without sorting, so the order of ListFiles counts too: B.SMP comes ahead of a.smp.
  EXPECT_EQ(listed, (std::vector<std::string>{"B.SMP", "a.smp"}));

  // One session takes all three names in turn. The accepted one leaves refusal 0; a document of
  // another product gives 1418, and a path through the folder "gone", which is never created,
  // gives 1932.
  struct {
    std::string typed;
    CFileSelectSession::EResult result;
    int32_t refusal;
  } cases[] = {
      {"a.smp", CFileSelectSession::kAccepted, 0},
      {"foreign.smp", CFileSelectSession::kRefused, 1418},
      {Str("gone") + "/x.smp", CFileSelectSession::kRefused, 1932},
  };
  for (const auto& c : cases) {
    session.TypeName(U16(c.typed));
    EXPECT_EQ(session.PressOk(), c.result) << c.typed;
    EXPECT_EQ(session.GetRefusalId(), c.refusal) << c.typed;
  }
  // A name of no known kind gets the current type's extension; a missing file is asked about (Cancel).
  m_log->replies = {2};
  session.TypeName(u"notes.xyz");
  EXPECT_EQ(session.PressOk(), CFileSelectSession::kRefused);
  // Has to stop the test when nothing was shown, because back() on an empty container is
  // undefined.
  ASSERT_FALSE(Boxes().empty());
  // The unknown ending is kept and the extension added behind it: notes.xyz becomes notes.xyz.SMP,
  // not notes.SMP.
  EXPECT_NE(U8(Boxes().back().text).find("notes.xyz.SMP"), std::string::npos);

  // Must exist: the missing file is refused.
  SFileSelectMode five = GetFileSelectMode(5);
  CFileSelector mustExist(five, Folder("data"), nullptr, 0, CStr(), nullptr);
  CFileSelectSession second(mustExist);
  second.TypeName(u"missing.smp");
  EXPECT_EQ(second.PressOk(), CFileSelectSession::kRefused);
  EXPECT_EQ(second.GetRefusalId(), 1504);
  // The status mask refuses what the view would not show.
  CFileSelector masked(five, Folder("data"), nullptr, 4, CStr(), nullptr);
  CFileSelectSession third(masked);
  // B.SMP has status 8 and the mask is 4, so the two share no bit. Selecting it by name must not
  // get round what the list would hide.
  third.SelectFiles({u"B.SMP"});
  EXPECT_EQ(third.PressOk(), CFileSelectSession::kRefused);
  EXPECT_EQ(third.GetRefusalId(), 1523);
}

TEST_F(FileSelectSessionTest, SeveralFilesFeedTheDestination) {
  WriteDocument("data/d.smp", "K618", "4");
  // The same three files go through both modes. Mode 7 names the destination "Multiple Files",
  // while mode 5 leaves "*.*" and tells the face that several files were chosen.
  for (int modeNumber : {7, 5}) {
    SFileSelectMode mode = GetFileSelectMode(modeNumber);
    CFileSelector selector(mode, Folder("data"), nullptr, 0, CStr(), nullptr);
    CScriptFace face;
    bool chosen = Run(selector, face, [](CFileSelectSession& s) {
      s.SelectFiles({u"a.smp", u"B.SMP", u"d.smp"});
      return s.PressOk() == CFileSelectSession::kAccepted;
    });
    ASSERT_TRUE(chosen) << modeNumber;
    EXPECT_FALSE(selector.IsCancelled());
    EXPECT_EQ(selector.GetSelectedFiles().size(), 3u);
    // The first file of the selection counts, not the first of the listing, where B.SMP precedes
    // a.smp.
    EXPECT_EQ(U8(selector.GetSelectedFile()), Str("data/a.smp"));
    EXPECT_EQ(U8(selector.GetReportDest().GetFileSpec().GetFileName()), modeNumber == 7 ? "Multiple Files" : "*.*");
    EXPECT_EQ(face.lastMultiple, modeNumber == 5);
    EXPECT_EQ(selector.GetReportDest().GetKind(), 3);
  }
  // A cancelled destination dialog restores the destination and cancels the run.
  SFileSelectMode nine = GetFileSelectMode(9);
  CFileSelector selector(nine, Folder("data"), nullptr, 0, CStr(), nullptr);
  CScriptFace face;
  // The face turns down the destination dialog after the files were picked, so the run as a whole
  // must fail.
  face.confirmDestination = false;
  EXPECT_FALSE(Run(selector, face, [](CFileSelectSession& s) {
    s.SelectFiles({u"a.smp"});
    return s.PressOk() == CFileSelectSession::kAccepted;
  }));
  EXPECT_TRUE(selector.IsCancelled());
  EXPECT_TRUE(face.lastExportDialog);
  EXPECT_EQ(U8(selector.GetReportDest().GetFileSpec().GetFullPath()), "*.RPT");
  // No presentation: cancelled.
  CFileSelector alone(nine, Folder("data"), nullptr, 0, CStr(), nullptr);
  EXPECT_FALSE(alone.RunSelection());
  EXPECT_TRUE(alone.IsCancelled());
}

TEST_F(FileSelectSessionTest, ChoiceRemembersTheFolderOfTheChosenKind) {
  sfs::create_directories(m_dir / "data/methods");
  WriteDocument("data/methods/m.mth", "K618", "4");
  CFileSelectorInfo samples(u"SampleDirectoryInfo", U16(Str("data") + "/"), u"*.SMP", 0, 0, CStr());
  CFileSelectorInfo methods(u"MethodDirectoryInfo", U16(Str("settings") + "/"), u"*.MTH", 0, 0, CStr());
  // Hands out the addresses of the two local infos, which lets GetInfo be compared by pointer
  // below; numbers other than 1 and 2 get null.
  SetDirectoryInfoSource([&](int32_t n) { return n == 1 ? &samples : n == 2 ? &methods : nullptr; });
  SFileSelectMode mode = GetFileSelectMode(1);
  mode.SetFilterText(u"*.SMP");
  CFileSelector selector(mode, CFileSpec(), &samples, 0, CStr(), nullptr);
  selector.AddFileKindFilter(1);
  selector.AddFileKindFilter(2);
  // The combined entry goes in front of the two kinds. Counted from 1, it is type 1 and the
  // starting *.SMP is type 2.
  selector.AddFilterPattern(u"Documents");
  CScriptFace face;
  ASSERT_TRUE(Run(selector, face, [&](CFileSelectSession& s) {
    EXPECT_EQ(s.GetTypeIndex(), 2);  // after the combined entry
    s.TypeName(U16(Str("data/methods/m.mth")));
    return s.PressOk() == CFileSelectSession::kAccepted;
  }));
  // The typed .mth file switches the selector from the samples info it was built with to the
  // methods info, and only that record takes the new folder.
  EXPECT_EQ(selector.GetInfo(), &methods);
  EXPECT_EQ(U8(methods.GetFolder()), Str("data/methods") + "/");
  EXPECT_EQ(U8(samples.GetFolder()), Str("data") + "/");
}

TEST_F(FileSelectSessionTest, SecuredModeChecksNavigationAndEveryChosenFile) {
  sfs::create_directories(m_dir / "repo");
  // Shares its first letters with the allowed "repo", so comparing plain text prefixes would
  // wrongly let it through.
  sfs::create_directories(m_dir / "repo2");
  WriteDocument("repo/r.smp", "K618", "4");
  WriteDocument("repo2/x.smp", "K618", "4");
  SetSecured(true);
  GetSelectorSharedText() = U16(Str("repo"));
  SFileSelectMode mode = GetFileSelectMode(3);
  // The dialog's own start in a disallowed folder passes; the next move is checked.
  CFileSpec start = Folder("data");
  CFileSelector selector(mode, Path("repo/r.smp"), nullptr, 0, CStr(), nullptr);
  EXPECT_TRUE(Boxes().empty());
  CFileSelectSession session(selector);
  EXPECT_FALSE(session.ChangeFolder(Folder("repo2")));
  EXPECT_EQ(session.GetRefusalId(), 3689);
  EXPECT_TRUE(session.ChangeFolder(Folder("repo")));
  // A typed full path outside the allowed folders is refused too.
  for (const std::string& typed : {Str("repo2/x.smp"), Str("repo/../repo2/x.smp")}) {
    // The second spelling begins inside repo and leaves it through "..", so the path has to be
    // resolved before it is compared.
    session.TypeName(U16(typed));
    EXPECT_EQ(session.PressOk(), CFileSelectSession::kRefused) << typed;
    EXPECT_EQ(session.GetRefusalId(), 3689);
  }
  // r.smp was written to repo only, so accepting the bare name also shows that the refused paths
  // did not move the session to repo2.
  session.TypeName(u"r.smp");
  EXPECT_EQ(session.PressOk(), CFileSelectSession::kAccepted);

  // The own list dialog: the same for a typed path.
  SFileSelectMode eleven = GetFileSelectMode(11);
  CFileSelector own(eleven, Path("repo/r.smp"), nullptr, 0, CStr(), nullptr);
  CFileSelectSession ownSession(own);
  // Typing a full path in mode 11 can itself change the folder, as the next test shows; the press
  // must still refuse and leave no chosen path behind.
  ownSession.TypeName(U16(Str("repo2/x.smp")));
  EXPECT_EQ(ownSession.PressOk(), CFileSelectSession::kRefused);
  EXPECT_EQ(ownSession.GetRefusalId(), 3689);
  EXPECT_TRUE(own.GetChosenPaths().empty());
}

TEST_F(FileSelectSessionTest, OwnDialogPatternsPathsAndStatusMessages) {
  sfs::create_directories(m_dir / "data/sub");
  WriteDocument("data/sub/s2.smp", "K618", "2");
  WriteDocument("data/sub/s8.smp", "K618", "8");
  SFileSelectMode mode = GetFileSelectMode(11);
  CFileSelector selector(mode, Folder("data"), nullptr, 4, CStr(), nullptr);
  CFileSelectSession session(selector);
  // A pattern typed as a name is not a choice: OK makes it the current filter and keeps the dialog
  // open.
  session.TypeName(u"*.SMP");
  EXPECT_EQ(session.PressOk(), CFileSelectSession::kKeptOpen);
  EXPECT_EQ(U8(selector.GetFilterPattern()), "*.SMP");
  std::vector<std::string> shown;
  for (const CFileSpec& f : session.ListFiles()) shown.push_back(U8(f.GetFileName()));
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"a.smp"}));  // B.SMP has status 8, outside mask 4

  // A typed full path moves to its folder and leaves the bare name.
  session.TypeName(U16(Str("data/sub/s8.smp")));
  EXPECT_EQ(U8(selector.GetCurrentFolder()), Str("data/sub") + "/");
  EXPECT_EQ(U8(selector.GetFileName()), "s8.smp");
  // Both files lie outside mask 4 but are refused with different numbers: status 8 gives 1519,
  // status 2 gives 1518. The bare names are looked up in data/sub, where the typed path above
  // moved the selector.
  struct {
    const char16_t* name;
    int32_t refusal;
  } cases[] = {{u"s8.smp", 1519}, {u"s2.smp", 1518}};
  for (const auto& c : cases) {
    session.TypeName(c.name);
    EXPECT_EQ(session.PressOk(), CFileSelectSession::kRefused);
    EXPECT_EQ(session.GetRefusalId(), c.refusal);
  }
}

// A library lists the files of its several folders; a selected row is the file of its own folder.
TEST_F(FileSelectSessionTest, OwnDialogLibraryRowKeepsItsOwnFolder) {
  SetUpTwoFolderSampleLibrary();
  SFileSelectMode mode = GetFileSelectMode(11);
  // With this option on, joining m.smp to the wrong folder would be refused as a missing file
  // instead of passing as a new name.
  mode.SetOption(SFileSelectMode::kMustExist, true);
  CFileSelector selector(mode, Path("libs/Sample Information.library-ms"), nullptr, 0, CStr(), nullptr);
  CFileSelectSession session(selector);
  std::vector<std::string> shown;
  for (const CFileSpec& f : session.ListFiles()) shown.push_back(U8(f.GetFullPath()));
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{Str("data/one/l.smp"), Str("data/two/m.smp")}));
  // m.smp lies in the second folder, so taking the library's first folder for every row would give
  // data/one/m.smp and fail.
  session.SelectFiles({u"m.smp"});
  EXPECT_EQ(session.PressOk(), CFileSelectSession::kAccepted);
  EXPECT_EQ(selector.GetChosenPaths(), (std::vector<CStr>{U16(Str("data/two/m.smp"))}));
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
