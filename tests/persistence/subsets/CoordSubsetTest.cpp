/*
 * Runs subset documents against real files in a temporary folder: binding, loading, saving,
 * sharing of an open file, the choice of a document class by stored types, and product
 * capabilities. Small record classes with one number and one text serve as the documents;
 * registered factories build them when a file is opened by path, while other tests construct them
 * directly. The type registry, product capabilities, file manager and message log outlive a single
 * object, so the fixture sets them up afresh before each test and clears them afterwards. A
 * document holds its file for as long as it lives, which is why many tests use inner scopes or
 * temporaries to let go of a file before the next step.
 */
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "app/FileTypeTable.h"
#include "app/MainFrame.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/CoordSubset.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"

namespace {

namespace sfs = std::filesystem;

// A record of any type: one number and one text.
class CRecord : public CCoordSubset {
 public:
  // InitFromFile is called from this body because the base part is complete and m_type is set by
  // then, so virtual calls reach the overrides of CRecord. They cannot reach those of CDocument
  // yet, whose parts do not exist at this point.
  CRecord(uint16_t type, const CFileSpec& path, int hubMode) : CCoordSubset(path, hubMode, false), m_type(type) {
    InitFromFile();
  }
  // A part is built on its owner instead of a path. A null owner is accepted and gives a record
  // that is bound to nothing and not loaded.
  CRecord(uint16_t type, CCoordSubset* owner) : CCoordSubset(owner), m_type(type) { InitFromFile(); }

  uint16_t GetSubsetType() const override { return m_type; }
  // The same values as the member initialisers. Tests recognise a record for which nothing was
  // stored by -1 and "default".
  void SetDefaults() override {
    value = -1;
    text = u"default";
  }
  // One function serves both reading and writing, so the order of the two transfers is the stored
  // layout. The version argument is ignored.
  void SerializeMembers(CDataArchive& ar, uint8_t) override {
    ar.Transfer(value);
    ar.Transfer(text);
  }

  int32_t value = -1;
  CStr text = u"default";

 private:
  uint16_t m_type;
};

// A document with a sample tube (1021) and degas conditions (725) as its parts, as the sample (300)
// and the method (338) have.
class CDocument : public CRecord {
 public:
  // The base is built first and binds the file, so the parts find a bound owner when they are
  // built after it, tube before degas.
  CDocument(uint16_t type, const CFileSpec& path, int hubMode)
      : CRecord(type, path, hubMode), tube(1021, this), degas(725, this) {}

  // Stops at the first failure: if the own record cannot be written, neither part is tried.
  bool WriteToFile(CSubsetFile* file) override {
    return CRecord::WriteToFile(file) && tube.WriteToFile(file) && degas.WriteToFile(file);
  }
  bool ReadFromFile(CSubsetFile* file) override {
    // Unlike writing, reading goes on after a failure. The call stands to the left of "&& ok", so
    // each part is read whatever came before, and one failure still makes the result false.
    bool ok = CRecord::ReadFromFile(file);
    ok = tube.ReadFromFile(file) && ok;
    return degas.ReadFromFile(file) && ok;
  }

  CRecord tube;
  CRecord degas;
};
class CSample : public CDocument {
 public:
  CSample(const CFileSpec& path, int hubMode) : CDocument(300, path, hubMode) {}
};
class CMethod : public CDocument {
 public:
  CMethod(const CFileSpec& path, int hubMode) : CDocument(338, path, hubMode) {}
};

template <typename T>
SubsetFactory Factory() {
  // Needs a class with a constructor taking a path and a hub state.
  return [](const CFileSpec& path, EHVIState mode) { return std::make_unique<T>(path, mode); };
}
template <uint16_t Type>
SubsetFactory RecordFactory() {
  // The type number is a template argument, so the lambda captures nothing and one class serves
  // for several registered types.
  return [](const CFileSpec& path, EHVIState mode) { return std::make_unique<CRecord>(Type, path, mode); };
}

class CoordSubsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    // Fills m_record as well, which the tests read for the boxes shown and the lines added; m_log
    // takes the replies and the hook.
    m_log = InstallFakeLog(m_record);
    CreateFileManager(u"Aldrane K618");
    // Cleared before registering, because a type that is already known keeps its first
    // registration.
    ClearSubsetTypeRegistry();
    // The gas-adsorption documents in their start-up order.
    RegisterSubsetType(300, Factory<CSample>(), 3);
    // The last argument is the rank used to pick the main type of a file that holds several. Here
    // 338 has the highest, 4, then 300 with 3 and 302 with 2; the others share 1.
    RegisterSubsetType(1021, RecordFactory<1021>(), 1);
    RegisterSubsetType(725, RecordFactory<725>(), 1);
    RegisterSubsetType(320, RecordFactory<320>(), 1);
    RegisterSubsetType(302, RecordFactory<302>(), 2);
    RegisterSubsetType(304, RecordFactory<304>(), 1);
    RegisterSubsetType(338, Factory<CMethod>(), 4);
    ClearProductCaps();
    // %1% is replaced by the path of the file concerned, so tests can look for the path in the
    // message.
    platform::resources::SetString(1405, u"Read-only: %1%");
    platform::resources::SetString(2646, u"No folder: %1%");
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    ClearProductCaps();
    DestroyFileManager();
    ResetUserMessagesForTest();
  }

  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_dir / name).string())); }
  CFileManager& Manager() { return *GetFileManager(); }

  // Writes a document of the given class with recognisable values into a new file.
  template <typename T>
  void MakeFile(const CFileSpec& path, int32_t value) {
    // Record and parts get neighbouring values, so a mix-up shows: 10 gives 10, 11 for the tube
    // and 12 for the degas conditions. The document dies at the end of the function and gives the
    // file up, without which a later opening for editing would be refused.
    T doc(path, kHVIEditing);
    doc.value = value;
    doc.tube.value = value + 1;
    doc.degas.value = value + 2;
    ASSERT_TRUE(doc.SaveAsFile(CFileSpec()));
  }

  testsupport::TempFolder m_tmp{"subsets-", "/tmp"};
  // Must stay declared after m_tmp, from which it is initialised.
  sfs::path m_dir = m_tmp.Path();
  CFakeLogUI* m_log = nullptr;
  std::shared_ptr<SFakeLogRecord> m_record;
};

TEST_F(CoordSubsetTest, FileOpensAsTheDocumentOfItsMainType) {
  MakeFile<CMethod>(Path("a.MTH"), 10);
  MakeFile<CSample>(Path("a.SMP"), 20);
  // Both records go into the same file, one after the other. Each temporary is gone before the
  // next one opens the file for editing, and the second save keeps what the first stored.
  for (uint16_t type : {1021, 725}) ASSERT_TRUE(CRecord(type, Path("t.STB"), kHVIEditing).SaveAsFile(CFileSpec()));

  auto method = OpenSubsetFile(Path("a.MTH"), kHVIEditing, true);
  ASSERT_TRUE(dynamic_cast<CMethod*>(method.get()));
  EXPECT_TRUE(method->IsLoaded());
  EXPECT_EQ(static_cast<CMethod&>(*method).degas.value, 12);

  auto sample = OpenSubsetFile(Path("a.SMP"), kHVIEditing, true);
  ASSERT_TRUE(dynamic_cast<CSample*>(sample.get()));
  EXPECT_EQ(static_cast<CSample&>(*sample).value, 20);
  // The relation goes one way: a sample also counts as a method, but a method does not count as a
  // sample.
  EXPECT_TRUE(sample->IsOfType(338));
  EXPECT_FALSE(method->IsOfType(300));
  // The answer is the part inside the document itself, not a copy; a type that is no part gives
  // null.
  EXPECT_EQ(sample->FindChildOfType(725), &static_cast<CSample&>(*sample).degas);
  EXPECT_EQ(sample->FindChildOfType(302), nullptr);

  auto tube = OpenSubsetFile(Path("t.STB"), kHVIEditing, true);
  ASSERT_TRUE(tube);
  EXPECT_EQ(tube->GetSubsetType(), 1021);  // equal ranks: the higher number

  // Opening needs an existing file even in editing mode, and creating needs a registered type.
  // Both give null here, not an unloaded object.
  EXPECT_EQ(OpenSubsetFile(Path("missing.SMP"), kHVIEditing, true), nullptr);
  EXPECT_EQ(CreateSubsetByType(999, Path("x.SMP"), kHVIEditing, true), nullptr);
}

TEST_F(CoordSubsetTest, MainTypeByRank) {
  RegisterSubsetType(338, RecordFactory<1>(), 0);  // a second registration changes nothing
  RegisterSubsetType(1500, RecordFactory<1500>(), 0);
  RegisterSubsetType(1600, RecordFactory<1600>(), 5);
  // The second registration of 338 tried rank 0, yet 338 still wins over 300. Type 300 wins over
  // 1600 in spite of that type's rank of 5, while 302 with rank 2 loses to it. A type of rank 0
  // can be the main one when alone; unregistered types or an empty set give 0.
  struct {
    std::set<uint16_t> types;
    uint16_t main;
  } cases[] = {
      {{300, 1021, 725}, 300}, {{1021, 725, 338, 300, 302}, 338},
      {{1021, 725}, 1021},     {{1500}, 1500},
      {{1600, 300}, 300},      {{1600, 302}, 1600},
      {{100, 4000}, 0},        {{}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseMainSubsetType(c.types), c.main) << *c.types.begin();
}

TEST_F(CoordSubsetTest, BindsLoadsAndSavesInPlaceAndAsAnotherFile) {
  const CFileSpec a = Path("a.SMP"), b = Path("b.SMP");
  {
    // Binding to a path with no file succeeds and leaves the disk untouched; the file appears with
    // the first save.
    CSample doc(a, kHVIEditing);
    EXPECT_TRUE(doc.IsLoaded());
    EXPECT_TRUE(doc.IsEditable());
    EXPECT_EQ(doc.value, -1);  // nothing stored yet: the defaults
    EXPECT_FALSE(a.FileExists());
    doc.value = 7;
    doc.text = u"first";
    doc.tube.text = u"tube";
    doc.GetSubsetFile()->SetAttribute(kAttrFamily, u"K618");
    // An empty path means the document's own file.
    ASSERT_TRUE(doc.SaveAsFile(CFileSpec()));
    EXPECT_TRUE(a.FileExists());

    // From here a holds 7 and b gets 8, which lets the later reads tell the files apart.
    doc.value = 8;
    // Saving under another name moves the whole document there, parts included, and takes along
    // the file attributes and the editing state.
    ASSERT_TRUE(doc.SaveAsFile(b));
    EXPECT_TRUE(doc.GetFileName().IsSamePath(b));
    EXPECT_TRUE(doc.tube.GetFileName().IsSamePath(b));
    EXPECT_EQ(doc.GetSubsetFile()->GetAttribute(kAttrFamily), CStr(u"K618"));
    EXPECT_EQ(doc.GetHubState(), kHVIEditing);

    // Reading another file keeps the binding; the empty path reads the own file again.
    doc.value = 99;
    ASSERT_TRUE(doc.LoadFromFile(a, kHVISharingReadOnly));
    EXPECT_EQ(doc.value, 7);
    EXPECT_TRUE(doc.GetFileName().IsSamePath(b));
    ASSERT_TRUE(doc.LoadFromFile(CFileSpec(), kHVIReading));
    EXPECT_EQ(doc.value, 8);
    // One file is left open, namely b: reading from a did not keep it open.
    EXPECT_EQ(Manager().GetOpenFileCount(), 1u);
  }
  EXPECT_EQ(Manager().GetOpenFileCount(), 0u);

  // Fresh documents check what reached the disk. The degas text was never set, so it must come
  // back as the default.
  for (const auto& [path, value] : {std::pair{a, 7}, std::pair{b, 8}}) {
    CSample doc(path, kHVIReading);
    EXPECT_EQ(doc.value, value);
    EXPECT_EQ(doc.text, CStr(u"first"));
    EXPECT_EQ(doc.tube.text, CStr(u"tube"));
    EXPECT_EQ(doc.degas.text, CStr(u"default"));
    EXPECT_FALSE(doc.IsEditable());
    doc.value = 1;
    EXPECT_FALSE(doc.SaveAsFile(CFileSpec()));  // in place only while editing
  }
}

// A failed read of another file tells that file's error, not the own file's; a good read clears it.
TEST_F(CoordSubsetTest, AFailedLoadKeepsTheErrorOfTheFileRead) {
  const CFileSpec a = Path("a.SMP"), b = Path("b.SMP"), cut = Path("cut.SMP");
  MakeFile<CSample>(b, 30);
  // The temporary stream is destroyed at the end of this statement, so the four bytes are on disk
  // before the load, which must fail with the header error.
  std::ofstream(cut.GetFullPath().ToUtf8(), std::ios::binary) << "SUBS";
  CSample doc(a, kHVIEditing);
  ASSERT_TRUE(doc.SaveAsFile(CFileSpec()));
  EXPECT_FALSE(doc.LoadFromFile(cut, kHVIReading));
  EXPECT_EQ(doc.GetLoadError(), NSubsetFile::kErrFileHeader);
  // The document is still bound to a; the failed read did not stop it from reading further files.
  ASSERT_TRUE(doc.LoadFromFile(b, kHVIReading));
  EXPECT_EQ(doc.GetLoadError(), 0);
  EXPECT_EQ(doc.value, 30);
}

TEST_F(CoordSubsetTest, PartsAndDefaultFilesWriteElsewhereButStayBound) {
  const CFileSpec a = Path("a.SMP"), part = Path("part.STB"), defaults = Path("default.SMP");
  CSample doc(a, kHVIEditing);
  // A part has no file object of its own but uses the one of its owner, so the path is the same
  // too.
  EXPECT_EQ(doc.tube.GetSubsetFile(), doc.GetSubsetFile());
  EXPECT_TRUE(doc.tube.GetFileName().IsSamePath(a));
  doc.tube.value = 5;
  // Saving a part to another path writes a copy there. If it moved the binding as a document's
  // save does, the part would leave its owner's file.
  ASSERT_TRUE(doc.tube.SaveAsFile(part));
  EXPECT_TRUE(doc.tube.GetFileName().IsSamePath(a));
  EXPECT_EQ(CRecord(1021, part, kHVIReading).value, 5);

  CFileTypeTable files;
  CSample standard(defaults, kHVIEditing);
  // Makes this document the default one for type 300. From then on saving it elsewhere writes a
  // copy and leaves it bound, unlike the ordinary document in the test above.
  files.SetFileTypeInfo({300, &standard});
  EXPECT_TRUE(standard.IsInDefaultFile());
  EXPECT_FALSE(doc.IsInDefaultFile());
  standard.value = 3;
  ASSERT_TRUE(standard.SaveAsFile(Path("copy.SMP")));
  EXPECT_TRUE(standard.GetFileName().IsSamePath(defaults));
  EXPECT_EQ(CSample(Path("copy.SMP"), kHVIReading).value, 3);
}

TEST_F(CoordSubsetTest, SecondEditingJoinIsRefusedAndReadersGetTheHeldCopy) {
  const CFileSpec a = Path("a.SMP");
  MakeFile<CSample>(a, 1);
  CSample editor(a, kHVIEditing);
  ASSERT_TRUE(editor.IsLoaded());
  editor.value = 42;  // not saved

  // A file takes one editing document at a time. The refused one ends up with no file object at
  // all, so saving it fails as well, and the reason is found in the file manager.
  CSample second(a, kHVIEditing);
  EXPECT_FALSE(second.IsLoaded());
  EXPECT_EQ(second.GetSubsetFile(), nullptr);
  EXPECT_EQ(Manager().GetLastError(), CFileManager::kErrHubRefused);
  EXPECT_FALSE(second.SaveAsFile(CFileSpec()));

  // A reader shares the file and is handed the editor's current record through the hub.
  CSample reader(a, kHVISharingReadOnly);
  // The file on disk still holds 1, so 42 can only have come from the editor's memory.
  ASSERT_TRUE(reader.IsLoaded());
  EXPECT_EQ(reader.value, 42);
  EXPECT_EQ(reader.GetSubsetFile(), editor.GetSubsetFile());

  // Once the editor moved to another file, readers of the old one get what is stored there.
  ASSERT_TRUE(editor.SaveAsFile(Path("b.SMP")));
  // The editor's record now belongs to b, so this change must not reach a reader of a, which gets
  // the stored 1.
  editor.value = 43;
  CSample later(a, kHVISharingReadOnly);
  EXPECT_EQ(later.value, 1);
}

TEST_F(CoordSubsetTest, RebindMovesToAnotherFile) {
  const CFileSpec a = Path("a.SMP"), b = Path("b.SMP");
  MakeFile<CSample>(b, 30);
  CRecord record(300, a, kHVIEditing);
  ASSERT_TRUE(record.Rebind(a, kHVIWritable));  // the own file: only the hub state changes
  EXPECT_EQ(record.GetHubState(), kHVIWritable);
  // Rebinding to the own file must not count the record as a second user.
  EXPECT_EQ(record.GetSubsetFile()->GetUsers(), 1);
  // Moving to b lets go of a, so a single file stays open.
  ASSERT_TRUE(record.BindToFile(b, kHVIEditing));
  EXPECT_TRUE(record.GetFileName().IsSamePath(b));
  EXPECT_EQ(Manager().GetOpenFileCount(), 1u);
  // Read explicitly after the move, to bring the 30 stored in b into the record.
  ASSERT_TRUE(record.ReadFromFile(record.GetSubsetFile()));
  EXPECT_EQ(record.value, 30);

  // With a null owner there is no file to move from or to read into, so these calls fail without
  // harm to the caller.
  CRecord unbound(300, nullptr);
  EXPECT_FALSE(unbound.IsLoaded());
  EXPECT_FALSE(unbound.Rebind(b, kHVIEditing));
  EXPECT_FALSE(unbound.LoadFromFile(b, kHVIReading));
}

TEST_F(CoordSubsetTest, ReadOnlyFileIsOfferedAgainUntilCancelled) {
  const CFileSpec a = Path("a.SMP");
  MakeFile<CSample>(a, 4);
  const std::string file = a.GetFullPath().ToUtf8();
  chmod(file.c_str(), 0444);

  // Two OK replies: after the first the file is still read-only and is offered again, after the
  // second it can be opened.
  m_log->replies = {SMessageReply::kYesOrOk, SMessageReply::kYesOrOk};
  m_log->onShowBox = [&](const SMessageItem&) {
    // The box is already counted when the hook runs, so a size of 2 means the second box.
    if (m_record->boxes.size() == 2) chmod(file.c_str(), 0644);  // writable before the second OK
  };
  auto doc = OpenSubsetFile(a, kHVISharingReadOnly, true);
  ASSERT_TRUE(doc);
  EXPECT_EQ(static_cast<CSample&>(*doc).value, 4);
  ASSERT_EQ(m_record->boxes.size(), 2u);
  EXPECT_EQ(m_record->boxes[0].kind, kMessageOkCancel);
  EXPECT_NE(m_record->boxes[0].text.FindText(u"a.SMP"), -1);
  // Gives the file up, so that the next opening starts from the disk again.
  doc.reset();

  chmod(file.c_str(), 0444);
  m_record->boxes.clear();
  // Without the hook nothing makes the file writable, and the cancel must end the loop after a
  // single box with null as the result.
  m_log->onShowBox = {};
  m_log->replies = {SMessageReply::kCancel};
  EXPECT_EQ(OpenSubsetFile(a, kHVISharingReadOnly, true), nullptr);
  EXPECT_EQ(m_record->boxes.size(), 1u);
  chmod(file.c_str(), 0644);
}

TEST_F(CoordSubsetTest, NewDocumentsTakeTheFamilyAndFailuresAreShown) {
  auto doc = CreateSubsetByType(300, Path("new.SMP"), kHVIEditing, true);
  ASSERT_TRUE(doc && doc->IsLoaded());
  // The family comes from the name the file manager was created with in SetUp.
  EXPECT_EQ(doc->GetSubsetFile()->GetAttribute(kAttrFamily), CStr(u"Aldrane K618"));
  EXPECT_EQ(doc->GetDisplayName(), CStr(u"Aldrane K618"));

  const CFileSpec nowhere = Path("no-such-folder/x.SMP");
  auto failed = CreateSubsetByType(300, nowhere, kHVIEditing, true);
  // A registered type gives an object even when its file cannot be created, so callers must check
  // IsLoaded as well as null.
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->IsLoaded());
  ASSERT_FALSE(m_record->added.empty());
  EXPECT_EQ(m_record->added.back().text, CStr(u"No folder: ").Concat(nowhere.GetFullPath()));

  // A file that cannot be read: its error is shown only when asked for.
  const CFileSpec bad = Path("bad.SMP");
  { std::ofstream(bad.GetFullPath().ToUtf8()) << "not a subset file at all, but long enough"; }
  for (bool report : {false, true}) {
    // Cleared in each pass, so that a line from before cannot count as shown.
    m_record->added.clear();
    auto unread = CreateSubsetByType(300, bad, kHVIEditing, report);
    ASSERT_TRUE(unread);
    EXPECT_FALSE(unread->IsLoaded());
    // The error is kept in the file manager whether or not it was reported to the user.
    EXPECT_EQ(Manager().GetLastError(), 1006);
    const bool shown = !m_record->added.empty() && m_record->added.back().text.FindText(bad.GetFullPath()) != -1;
    EXPECT_EQ(shown, report);
  }
}

TEST_F(CoordSubsetTest, ProductCapabilitiesFollowTheFileThatWroteIt) {
  CSubsetOptions k618, other;
  // Each set has one flag the other lacks, so comparing the flags tells which set a document took.
  k618.SetFlag(0x400, 1);
  other.SetFlag(0x402, 1);
  RegisterProductCaps(u"Aldrane K618", std::make_shared<CSubsetOptions>(k618));
  RegisterProductCaps(u"Other", std::make_shared<CSubsetOptions>(other));
  SelectCurrentProductCaps(u"Other");
  SelectCurrentProductCaps(u"Unknown");  // changes nothing
  ASSERT_TRUE(GetCurrentProductCaps());
  EXPECT_EQ(GetCurrentProductCaps()->GetFlags(), other.GetFlags());

  const CFileSpec a = Path("a.SMP"), b = Path("b.SMP");
  {
    CSample doc(a, kHVIEditing);  // no attribute 0: a copy of the current set
    EXPECT_EQ(doc.GetSharedState().GetFlags(), other.GetFlags());
    // Compared by address: parts and links use the very set of the document, so a change of family
    // reaches them at once.
    EXPECT_EQ(&doc.tube.GetSharedState(), &doc.GetSharedState());
    CLinkSubsetOptions link(&doc.degas);
    EXPECT_EQ(&link.GetSharedState(), &doc.GetSharedState());
    EXPECT_EQ(link.GetSubsetFile(), doc.GetSubsetFile());
    EXPECT_EQ(CLinkSubsetOptions().GetSharedState(), CSubsetOptions());
    // An unknown family leaves the set as it was.
    doc.SetProductFamily(u"Unknown");
    EXPECT_EQ(doc.GetSharedState().GetFlags(), other.GetFlags());
    doc.SetProductFamily(u"Aldrane K618");
    EXPECT_EQ(doc.GetSharedState().GetFlags(), k618.GetFlags());

    doc.GetSubsetFile()->SetAttribute(kAttrProduct, u"Aldrane K618");
    ASSERT_TRUE(doc.SaveAsFile(CFileSpec()));
    doc.CommitFile();
    ASSERT_TRUE(doc.SaveAsFile(b));
    // The document was moved to b by the save above, so this attribute goes into b, while a keeps
    // the one committed before.
    doc.GetSubsetFile()->SetAttribute(kAttrProduct, u"Other");
    doc.CommitFile();
  }
  // A known product that the file manager does not accept counts as the program's own product.
  EXPECT_EQ(CSample(a, kHVIReading).GetSharedState().GetFlags(), k618.GetFlags());
  EXPECT_EQ(CSample(b, kHVIReading).GetSharedState().GetFlags(), k618.GetFlags());
  // The stored name did not change; accepting it is enough to make the same file select the other
  // set.
  Manager().AddAcceptedName(u"Other");
  EXPECT_EQ(CSample(b, kHVIReading).GetSharedState().GetFlags(), other.GetFlags());

  // A program of the Quintara family goes by attribute 8 (the instrument model) first.
  CreateFileManager(u"Quintara");
  {
    CSample doc(b, kHVIEditing);
    // The product attribute of b is still "Other", so getting the other set's flags below would
    // mean that the family was not asked first.
    doc.GetSubsetFile()->SetAttribute(kAttrFamily, u"Aldrane K618");
    doc.CommitFile();
  }
  EXPECT_EQ(CSample(b, kHVIReading).GetSharedState().GetFlags(), k618.GetFlags());
}

TEST_F(CoordSubsetTest, OwnFileKindsNeedTheMainFrame) {
  struct CExporter : CSample {
    CExporter(const CFileSpec& path) : CSample(path, kHVIEditing) { AddAssociatedKind(28); }
  } doc(Path("a.SMP"));
  EXPECT_EQ(doc.GetAssociatedKinds().count(28), 1u);
  // Only kind 28 has a pattern here; the others give an empty one.
  CCoordSubset::SetFileKindPattern([](uint16_t kind) { return kind == 28 ? CStr(u"*.THK") : CStr(); });
  // The name fits the pattern, but there is no main window yet, so the answer is no.
  EXPECT_FALSE(doc.IsFileOfOwnTypes(Path("curve.thk")));
  CMainFrame frame;
  CMainFrameBase::SetMainWindow(&frame);
  // Lower-case "thk" must match the upper-case pattern.
  EXPECT_TRUE(doc.HasAssociatedKindFor(Path("curve.thk")));
  EXPECT_FALSE(doc.IsFileOfOwnTypes(Path("curve.SMP")));
  // The pattern function is static and would otherwise stay in force for later tests.
  CCoordSubset::SetFileKindPattern({});
}

}  // namespace
