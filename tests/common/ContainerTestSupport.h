// Fixture of the document-container tests: a sample-like document in a real subset file whose edit
// view is a number of plain pages, a main frame whose save-as is scripted, and a log front end that
// answers the questions.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/FileTypeTable.h"
#include "app/MainFrame.h"
#include "app/settings/OptionKeyTable.h"
#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/types/UDRParameterBuilder.h"
#include "sample/SampleDocument.h"
#include "security/CurrentUser.h"
#include "ui/container/ContainerForSubset.h"
#include "ui/editors/EditorBase.h"
#include "ui/fields/ButtonField.h"

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace
// beside CStr; inside ctest it would not be found.
inline void PrintTo(const CStr& text, std::ostream* os) { *os << '"' << text.ToUtf8() << '"'; }

namespace ctest {

namespace win = platform::win;
using win::Hwnd;

inline bool Enabled(CHVButtonField* button) { return button && button->IsEnabled(); }

// A page: a plain child window of the container whose error state the test sets.
class CTestPage : public CHVEditorBase {
 public:
  // The container must already have its window, which becomes the parent here. The page gets its
  // own window before it joins the container.
  CTestPage(CContainer* container, uint32_t templateId, const std::u16string& title, int width, int height)
      : CHVEditorBase(templateId) {
    win::CreateParams p;
    p.className = win::kPlainWindowClass;
    p.text = title;
    p.style = win::WS_CHILD | win::WS_VISIBLE;
    p.rect = win::Rect{0, 0, width, height};
    p.parent = container->GetSafeHwnd();
    SetEditorWindow(win::System().CreateWindowEx(p));
    container->AddEditor(this);
  }
  bool HasVisibleError() const override { return error; }
  void ReloadContainers() override { ++reloads; }
  bool error = false;
  int reloads = 0;
};

// A document whose stored content is the single number value. It owns the pages it makes for a
// container, so it has to live longer than the windows that show them. The public members let a
// test script its answers and count calls.
class CDoc : public CSampleDocument {
 public:
  CDoc(uint16_t type, const CFileSpec& path, int count = 2)
      : CSampleDocument(path, kHVIEditing, false), pageCount(count), m_type(type) {
    // Loading waits for the constructor body: m_type and value are initialised by then, and
    // virtual calls reach the overrides of this class, which they would not do from the base
    // constructor.
    InitFromFile();
    CreateSampleLog();
  }
  uint16_t GetSubsetType() const override { return m_type; }
  void SetDefaults() override { value = 0; }
  void SerializeMembers(CDataArchive& ar, uint8_t) override { ar.Transfer(value); }
  // A negative number keeps the page count given to the constructor; 0 or more replaces it the
  // next time edit pages are made.
  int editPages = -1;
  int CreateEditPagesNow(CContainer* container) {
    if (editPages >= 0) pageCount = editPages;
    // New pages are appended and earlier ones stay alive, so pageCount describes only the latest
    // batch.
    for (int i = 0; i < pageCount; ++i)
      pages.push_back(
          std::make_unique<CTestPage>(container, 500 + i, u"Page " + std::u16string(1, u'A' + i), 300, 200));
    return pageCount;
  }
  int GetViewCount() const override { return viewCount; }
  CStr GetViewName(int index) const override { return CStr(u"Report ") + CStr(std::u16string(1, u'1' + index)); }
  int CreateViewPages(CContainer* container, int index) override {
    pages.push_back(std::make_unique<CTestPage>(container, 600 + index, u"Report", 400, 300));
    // Makes Page(0) answer the report page just added.
    pageCount = 1;
    return 1;
  }
  int CreateEditPages(CContainer* container) override;
  bool CanShowReport() const override { return reportable; }
  bool LoadFromFile(const CFileSpec& path, int hubMode) override {
    ++reloads;
    return CSampleDocument::LoadFromFile(path, hubMode);
  }
  bool AddLogEntry(int64_t time, const CStr& text) override {
    // With logWorks off the base class is not called at all, so the entry is refused and nothing
    // is written.
    return logWorks && CSampleDocument::AddLogEntry(time, text);
  }
  // Counts within the latest batch, at the end of the list. After two edit pages and one report
  // page, size is 3 and pageCount 1, so Page(0) is pages[2].
  CTestPage* Page(size_t i) const { return i < pages.size() ? pages[pages.size() - pageCount + i].get() : nullptr; }

  int32_t value = 0;
  int viewCount = 0;
  int pageCount;
  bool reportable = false;
  bool logWorks = true;
  int reloads = 0;
  std::vector<std::unique_ptr<CTestPage>> pages;

 private:
  uint16_t m_type;
};

inline int CDoc::CreateEditPages(CContainer* container) { return CreateEditPagesNow(container); }

class CFakeMainFrame : public CMainFrame {
 public:
  // Saves nothing: it notes the call and its flag and gives the answer the test chose.
  bool SaveContainerAs(CContainer&, int flag) override {
    ++saveAsCalls;
    lastFlag = flag;
    return saveAsResult;
  }
  int saveAsCalls = 0;
  int lastFlag = -1;
  bool saveAsResult = true;
};

struct CCountingObserver : CContainer::CObserver {
  int built = 0, saved = 0, closing = 0;
  intptr_t replacedBy = 0;
  void OnContainerBuilt(CContainer*) override { ++built; }
  void OnContainerSaved(CContainer*) override { ++saved; }
  void OnContainerClosing(CContainer*) override { ++closing; }
  // Keeps the argument of the last event only; a later event overwrites it.
  void OnContainerEvent(CContainer*, intptr_t argument) override { replacedBy = argument; }
};

class ContainerTest : public testsupport::MainWindowTest {
 protected:
  ContainerTest() : MainWindowTest(win::WS_POPUP | win::WS_VISIBLE, win::Rect{0, 0, 1200, 900}) {}
  void SetUp() override {
    MainWindowTest::SetUp();
    CMainFrameBase::SetMainWindow(&mainFrame);
    CreateFileManager(CStr(u"Aldrane"));
    files = std::make_unique<CFileTypeTable>();
    auto fake = std::make_unique<CFakeLogUI>(record);
    // The application log takes ownership of the fake below, so a plain pointer is kept for
    // scripting replies. The record is shared and stays readable after the log is gone.
    log = fake.get();
    InstallApplicationLog(std::move(fake));
    steps.Install();
  }
  void TearDown() override {
    // Windows go first because the containers were given pointers to the documents, and the
    // documents own the pages. The file manager is destroyed only after the documents have gone.
    s.Reset();
    docs.clear();
    SetUDRParameterBuilder(nullptr);
    // Secured mode, account type and user name are set through global functions, so they are put
    // back or the next test would inherit them.
    COptionKeyNotify::SetOptionKey(COptionKeyNotify::kSecuredMode, 0);
    SetCurrentUserAccountType(NUserSecurity::kNoUser);
    NUserSecurity::CurrentUserName() = CStr();
    files.reset();
    DestroyFileManager();
    CMainFrameBase::SetMainWindow(nullptr);
    MainWindowTest::TearDown();
  }

  CFileSpec PathOf(const char* name) const {
    CFileSpec spec;
    spec.SetPath(CStr::FromUtf8((dir / name).string()));
    return spec;
  }
  // A document whose file exists, with the value stored.
  CDoc& StoredDoc(const char* name, int32_t value, uint16_t type = 300, int pages = 2, const char* writer = nullptr) {
    {
      // This first document lives only in the inner block. It is destroyed before NewDoc opens the
      // same path, so the returned document reads its value from the file.
      CDoc first(type, PathOf(name), 0);
      first.value = value;
      EXPECT_TRUE(first.SaveAsFile(CFileSpec()));
      if (writer) first.GetSubsetFile()->SetAttribute(0, CStr::FromUtf8(writer));
      // Comes after the optional writer attribute so that the attribute reaches the file too.
      first.GetSubsetFile()->SaveAttributes();
    }
    return NewDoc(name, type, pages);
  }
  CDoc& NewDoc(const char* name, uint16_t type = 300, int pages = 2) {
    // Held by pointer, so references handed out earlier stay valid when the vector grows.
    docs.push_back(std::make_unique<CDoc>(type, PathOf(name), pages));
    return *docs.back();
  }
  // The stored value, read once every window and document is gone.
  int32_t ValueOnDisk(const char* name, uint16_t type = 300) {
    // The main window is spared because the fixture still needs it; its children are destroyed
    // separately below.
    for (Hwnd h : s.TopLevelWindows())
      if (h != main) s.DestroyWindow(h);
    for (Hwnd h : s.Children(main)) s.DestroyWindow(h);
    docs.clear();
    // The constructor loads the file, so value already holds the stored number.
    CDoc reader(type, PathOf(name), 0);
    return reader.value;
  }
  CContainer* Open(CDoc& doc) {
    auto* c = new CContainerForSubset(&doc, false);
    // A null result means that the frame could not be created; IsOpen accepts that null and
    // answers false.
    return c->CreateFrame(win::Rect{}) ? c : nullptr;
  }
  std::vector<CStr> BoxTexts() const {
    std::vector<CStr> texts;
    for (const SMessageItem& item : record->boxes) texts.push_back(item.text);
    return texts;
  }
  bool IsOpen(CContainer* c) const { return c && s.IsWindow(c->GetSafeHwnd()); }

  // Option keys and current user are fixture members, so they still exist while TearDown resets
  // the secured mode and the account type.
  COptionKeyTable optionKeys;
  CCurrentUser currentUser;
  CFakeMainFrame mainFrame;
  std::unique_ptr<CFileSubsystem> files;
  std::shared_ptr<SFakeLogRecord> record = std::make_shared<SFakeLogRecord>();
  CFakeLogUI* log = nullptr;
  // Named after the test: the caption tests want a path longer than the frame shows.
  testsupport::TempFolder tmp{std::string("container-test-") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-"};
  // Initialised from tmp and therefore declared after it.
  std::filesystem::path dir = tmp.Path();
  std::vector<std::unique_ptr<CDoc>> docs;
  testsupport::InputScript steps;
};

// A parameter and a group of the report-parameter tree.
inline UDRParameterNode Param(const char16_t* name, const char16_t* value) {
  UDRParameterNode n;
  n.name = CStr(name);
  n.value = CStr(value);
  return n;
}

inline UDRParameterNode Group(const char16_t* name, std::vector<UDRParameterNode> params,
                              std::vector<UDRParameterNode> groups = {}) {
  UDRParameterNode n;
  n.name = CStr(name);
  n.parameters = std::move(params);
  n.groups = std::move(groups);
  return n;
}

}  // namespace ctest
