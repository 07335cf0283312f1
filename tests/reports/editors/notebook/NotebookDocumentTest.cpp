// The notebook document over real files: its kind is found from the subsets a file holds, its report's
// records go into the same file, its window hosts the report's editor with a Report button that runs the
// report; and the start-up's kind list and prototype file.
#include <gtest/gtest.h>

#include "common/DefaultObjectFileSubsystem.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TestDefaults.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/editors/hoa/HOAReportEditor.h"
#include "reports/editors/hoa/HoaTestSupport.h"
#include "reports/editors/notebook/NotebookDocument.h"
#include "reports/editors/notebook/NotebookStartup.h"
#include "reports/editors/notebook/ReportChoice.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/text/ReportTextData.h"
#include "ui/container/Container.h"
#include "ui/container/ContainerForSubset.h"
#include "ui/fields/ButtonField.h"

namespace {

namespace win = platform::win;

// Each test runs on real files in its own sample folder, with a file manager and a subset registry
// that knows only the heat-of-adsorption report kind.
class NotebookDocumentTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    folder = std::make_unique<hoatest::SampleFolder>();
    CreateFileManager(u"Aldrane");
    // Cleared before registering, so kinds left by other tests cannot appear. The kind choice
    // below depends on this: it must offer exactly one button.
    ClearSubsetTypeRegistry();
    CHOAReport::RegisterNotebookType();
  }
  void TearDown() override {
    // The openers, the chooser and the kind list are static and would outlive the test. One opener
    // captures a test's local variables by reference, so it must not remain installed.
    CNotebookDocument::SetReportWindowOpener(nullptr);
    CNotebookDocument::SetKindChooser(nullptr);
    CCoordSubset::SetWindowOpener(nullptr);
    CNotebookReportList::Reset();
    ClearSubsetTypeRegistry();
    DestroyFileManager();
    folder.reset();
    MainWindowTest::TearDown();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8(folder->Path(name))); }
  // Gives null for a null document, for one that is not a notebook, and for a notebook without a
  // report of this kind, so one check in a test covers these cases.
  static CHOAReport* Report(const CCoordSubset* document) {
    auto* notebook = dynamic_cast<const CNotebookDocument*>(document);
    return notebook ? dynamic_cast<CHOAReport*>(notebook->GetReport()) : nullptr;
  }
  // A saved notebook of three isotherms and four quantities.
  void WriteNotebook(const CFileSpec& path) {
    // The notebook lives only inside this helper, so what the tests reopen comes from the file. A
    // failed ASSERT here ends the helper, not the calling test.
    CNotebookDocument notebook(path, kHVIEditing, CHOAReport::kReportTypeId);
    CHOAReport* report = Report(&notebook);
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(hoatest::AddThreeLangmuirIsotherms(*folder, report->GetIsotherms()));
    report->SetQuantities(2, 8, 4);
    // Turned off so that tests can see the flag survive the file, and so that the heat graph adds
    // no page to the report.
    report->m_heatGraphFlag = 0;
    // With an empty file spec the notebook is saved under the path it was constructed with, where
    // the tests then find it.
    ASSERT_TRUE(notebook.SaveAsFile(CFileSpec()));
  }

  std::unique_ptr<hoatest::SampleFolder> folder;
};

TEST_F(NotebookDocumentTest, ASavedNotebookReopensAsItsKindWithItsReport) {
  const CFileSpec path = Path("heat.NBK");
  WriteNotebook(path);
  {
    std::shared_ptr<CSubsetFile> file = GetFileManager()->OpenFile(nullptr, path, kHVIReading, false, 0);
    ASSERT_TRUE(file);
    // Notebook and report are separate subset types, and one file must hold exactly one entry for
    // each.
    EXPECT_EQ(file->ListSubsetTypes().count(CNotebookDocument::kSubsetType), 1u);
    EXPECT_EQ(file->ListSubsetTypes().count(CHOAReport::kSubsetType), 1u);
    EXPECT_EQ(file->GetAttribute(CNotebookDocument::kOptionsAttribute), CStr(u"NBOpts"));
    EXPECT_EQ(file->GetAttribute(kAttrProduct), CStr(u"Aldrane"));
    // The handle is given back before the same path is opened again, this time for editing.
    GetFileManager()->CloseFile(nullptr, file);
  }
  // Opened the way a file named on the command line is: by its main subset type.
  std::unique_ptr<CCoordSubset> reopened = OpenSubsetFile(path, kHVIEditing, false);
  ASSERT_NE(Report(reopened.get()), nullptr);
  // The static cast is valid because the assertion before it has already found a notebook with a
  // heat report in this document.
  EXPECT_EQ(static_cast<CNotebookDocument*>(reopened.get())->GetReportTypeId(), CHOAReport::kReportTypeId);
  const CHOAReport& report = *Report(reopened.get());
  ASSERT_EQ(report.GetIsotherms().GetCount(), 3u);
  EXPECT_EQ(report.GetIsotherms().GetIsotherms()[2]->GetTemperature(), 97.0);
  EXPECT_EQ(report.GetConfiguration().size(), 4u);
  EXPECT_EQ(report.m_heatGraphFlag, 0);
}

TEST_F(NotebookDocumentTest, AFileWithoutAKnownReportAsksForTheKind) {
  const CFileSpec path = Path("new.NBK");
  // A missing file: no kind until the user picks one in the choice; cancelling opens nothing.
  auto notebook = NewNotebook(path, kHVIEditing);
  // A plain pointer beside the owner, still needed after the owner has let go of the document
  // further down.
  auto* document = static_cast<CNotebookDocument*>(notebook.get());
  EXPECT_EQ(document->GetReportTypeId(), 0);
  std::vector<std::u16string> buttons;
  std::u16string title;
  testsupport::InputScript script;
  // One step for each OpenWindow call: the first records what the choice shows and cancels it, the
  // second presses the first button.
  script
      .Then([&](win::Hwnd d) {
        title = s.GetWindowText(d);
        // Looks at six button ids in a row but keeps only visible ones, so buttons of the dialog
        // that no kind uses are not counted.
        for (int id = CReportChoice::kFirstButtonId; id < CReportChoice::kFirstButtonId + 6; ++id)
          if (s.IsWindowVisible(s.GetDlgItem(d, id))) buttons.push_back(s.GetWindowText(s.GetDlgItem(d, id)));
        s.SendMessage(d, win::WM_COMMAND, win::IDCANCEL, 0);
      })
      .Then([&](win::Hwnd d) { s.Click(s.GetDlgItem(d, CReportChoice::kFirstButtonId)); });
  script.Install();
  // Cancelling must leave no trace: no window, no report in the document and no file on disk.
  EXPECT_EQ(document->OpenWindow(), nullptr);
  EXPECT_EQ(title, CStr::CStrFromId(CReportChoice::kTitleId).Text());
  EXPECT_EQ(buttons, std::vector<std::u16string>{u" " + CStr::CStrFromId(CHOAReport::kTypeNameId).Text()});
  EXPECT_EQ(document->GetReport(), nullptr);
  EXPECT_FALSE(path.FileExists());
  // Choosing the kind makes its report and opens the window.
  InstallContainerWindowOpener();
  CContainer* container = document->OpenWindow();
  ASSERT_NE(container, nullptr);
  // The open window has taken over the document, so the smart pointer must give it up or it would
  // be deleted twice. This is done only after the window is known to exist.
  notebook.release();
  EXPECT_EQ(document->GetReportTypeId(), CHOAReport::kReportTypeId);
  EXPECT_NE(Report(document), nullptr);
  s.DestroyWindow(container->GetSafeHwnd());
  // The script is a local variable that was installed as input driver, so it is detached before it
  // goes out of scope.
  s.SetInputDriver(nullptr);
}

TEST_F(NotebookDocumentTest, ItsWindowHostsTheEditorAndItsReportButtonRunsTheReport) {
  const CFileSpec path = Path("heat.NBK");
  WriteNotebook(path);
  std::shared_ptr<CReportModel> shown;
  CFileSpec shownFile;
  // Takes the place of a real report window and keeps the model and file it is handed, which shows
  // that the button reached the report.
  CNotebookDocument::SetReportWindowOpener([&](std::shared_ptr<CReportModel> model, const CFileSpec& file) {
    shown = std::move(model);
    shownFile = file;
  });
  InstallContainerWindowOpener();
  std::unique_ptr<CCoordSubset> document = OpenSubsetFile(path, kHVIEditing, false);
  CContainer* container = document->OpenWindow();
  ASSERT_NE(container, nullptr);
  // From here the window owns the document; destroying it at the end of the test releases both.
  document.release();
  ASSERT_EQ(container->GetPages().size(), 1u);
  auto* editor = dynamic_cast<CHOAReportEditor*>(container->GetPages()[0]);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetPane(1).GetCurves().size(), 3u);  // the stored isotherms
  ASSERT_NE(container->GetReportButton(), nullptr);
  s.Click(container->GetReportButton()->GetControl());
  ASSERT_TRUE(shown);
  // Two pages remain of the three parts because WriteNotebook stored the heat graph as switched
  // off.
  EXPECT_TRUE(shownFile.IsSamePath(path));
  // The table and the isostere graph, each a page; the heat graph is not printed.
  ASSERT_EQ(shown->GetPageCount(), 2u);
  EXPECT_EQ((*shown->begin())->GetName(), CStr::CStrFromId(7160));
  s.DestroyWindow(container->GetSafeHwnd());
}

TEST_F(NotebookDocumentTest, ANotebookWithNoPartSelectedReportsOnePageWithItsMessage) {
  const CFileSpec path = Path("heat.NBK");
  WriteNotebook(path);
  std::unique_ptr<CCoordSubset> document = OpenSubsetFile(path, kHVIEditing, false);
  CHOAReport* report = Report(document.get());
  ASSERT_NE(report, nullptr);
  // The three parts are switched off in memory only; the stored notebook had just the heat graph
  // off.
  report->m_tableFlag = report->m_isostereGraphFlag = report->m_heatGraphFlag = 0;
  std::shared_ptr<CReportModel> model = report->BuildReportModel();
  // An empty selection still yields one page, named after the report type and holding a single
  // message text, instead of a model without pages.
  ASSERT_EQ(model->GetPageCount(), 1u);
  const CReportPageData& page = **model->begin();
  EXPECT_EQ(page.GetName(), report->GetTypeName());
  std::vector<CStr> texts;
  for (const auto& item : page.GetItems())
    if (const auto* text = dynamic_cast<const CReportTextData*>(item.get())) texts.push_back(text->GetText());
  EXPECT_EQ(texts, std::vector<CStr>{CStr::CStrFromId(3075)});
}

TEST_F(NotebookDocumentTest, StartUpListsTheFactoryPrototypeOrRefusesToStart) {
  // The defaults file sits in the test folder, and the prototype is expected beside it under the
  // same base name: aldrane.ini leads to aldrane.NBK.
  testsupport::CTestDefaults defaults{folder->Path("aldrane.ini")};
  CDefaultObjectFileSubsystem files(nullptr);
  // Constructing the service is enough to make it the current start-up object, as the next check
  // shows.
  CNotebookStartupService startup;
  EXPECT_EQ(CNotebookStartup::Get(), &startup);
  ASSERT_TRUE(BuildNotebookReportList(files));
  // Building the list only creates it; a kind enters when LoadNotebookFile has made its prototype.
  EXPECT_TRUE(CNotebookReportList::Get()->GetKinds().empty());
  CFileSpec asked;
  // A factory that makes nothing but records the file it was asked for, so the test can check both
  // the refusal and the path.
  const auto failing = [&](int, const CFileSpec& file) -> std::unique_ptr<CCoordSubset> {
    asked = file;
    return nullptr;
  };
  // Replaces the message with a known pattern; %1% receives the full path of the file, which makes
  // the expected box text predictable.
  platform::resources::SetString(1560, u"cannot make %1%");
  EXPECT_FALSE(LoadNotebookFile(files, failing));
  ASSERT_EQ(folder->Boxes().size(), 1u);
  EXPECT_EQ(folder->Boxes()[0].text, CStr(u"cannot make ") + asked.GetFullPath());
  EXPECT_TRUE(asked.IsSamePath(Path("aldrane.NBK")));
  const auto making = [&](int mode, const CFileSpec& file) -> std::unique_ptr<CCoordSubset> {
    return std::make_unique<CHOAReport>(file, mode);
  };
  // The earlier failure must not block a second attempt: with a working factory the same list now
  // gains the kind.
  EXPECT_TRUE(LoadNotebookFile(files, making));
  EXPECT_NE(CNotebookReportList::Get()->FindByReportTypeId(CHOAReport::kReportTypeId), nullptr);
  EXPECT_FALSE(Path("aldrane.NBK").FileExists());  // the prototype writes nothing
}

}  // namespace
