// The file selector's document export over real sample files: each file that opens becomes a report
// of its parts written in the chosen file type, read back by pdftotext, xmllint and xlrd.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/settings/OptionKeyTable.h"
#include "common/FakeLogUI.h"
#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "common/XlsDump.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"
#include "reports/framework/destinations/ExportOptionsEditor.h"
#include "reports/framework/FakeMainFrame.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/ReportModelFrame.h"
#include "reports/framework/StandInReportTypes.h"
#include "sample/document/GasAdsSample.h"
#include "sample/document/OptionsReport.h"

using namespace platform::win;
namespace fs = std::filesystem;

namespace {

// Sets up the surroundings an export needs: resources, a file manager, registered part types, a
// report list, a main window and scripted input. Most of this is global, so TearDown has to undo
// it for the tests that follow.
class DocumentExportTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    InstallFakeLog(record);
    keys.SetFlag(0, 1);
    CreateFileManager(u"Aldrane K618");
    // Cleared before registering, so the test starts from the gas adsorption types alone, whatever
    // ran before.
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    SetDefaultReportList(frameworktest::MakeStandInList({{102, 313, 0, 1, true, u"Isotherm"}}));
    InstallReportOptionsFactories();
    InstallReportOptionsExportSection();
    // The export depends on the main window; the last test removes it to show that nothing is
    // written then.
    CMainFrameBase::SetMainWindow(&frame);
    steps.Install();
  }
  void TearDown() override {
    // The main window pointer is withdrawn first, because frame is a member and ends with the
    // fixture. The file manager goes only after the registrations and the report list have been
    // cleared.
    CMainFrameBase::SetMainWindow(nullptr);
    NOptionsReport::SetPartSection(CReportOptionsSubset::kSubsetType, nullptr);
    ClearSubsetTypeRegistry();
    SetDefaultReportList(nullptr);
    DestroyFileManager();
    MainWindowTest::TearDown();
  }
  std::string PathOf(const std::string& name) const { return (tmp.Path() / name).string(); }
  CFileSpec Spec(const std::string& name) const { return CFileSpec(CStr::FromUtf8(PathOf(name))); }
  // Writes a sample file with all its parts to the temporary folder. The name given to the report
  // options is a marker that the tests search for in the exported text.
  void MakeSample(const std::string& name) {
    CGasAdsSample sample(Spec(name), kHVIEditing);
    // A failed ASSERT in this helper leaves only the helper, not the test that called it.
    ASSERT_TRUE(sample.HasAllParts());
    auto* options = dynamic_cast<CReportOptionsBase*>(sample.GetReportOptions());
    ASSERT_TRUE(options);
    options->SetName(u"Exported options");
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  }
  // Runs the export of the files into the temporary folder as the file type; the dialog is confirmed.
  bool Export(int fileType, const std::vector<CFileSpec>& files) {
    // The export choices reach the dialog through the settings file. The stream is a temporary
    // object, so the file is closed and complete at the end of this statement, before the options
    // are read.
    std::ofstream(ini) << "[private]\nExportFlags=5\nExportDest=2\nExportType=" << fileType
                       << "\nExportDirectory=" << tmp.Path().string() << "/\n";
    // The click has to be queued before the export starts, since the dialog holds up the call
    // until it is closed.
    steps.Then([&](Hwnd d) { s.Click(s.GetDlgItem(d, IDOK)); });
    CExportOptions options;
    CReportDest dest;
    const bool ran = CDocumentExportAction(kExportOptionsTemplateId, CStr(u"Export"))(options, dest, files);
    // Messages still waiting are handled before returning, so the caller can check which frames
    // are left open.
    s.DispatchPending();
    return ran;
  }

  // The order of these members matters: the path of the settings file is made from the folder, and
  // the defaults are made from that path.
  testsupport::TempFolder tmp{"docexport-", "/tmp"};
  fs::path ini = tmp.Path() / "aldrane.ini";
  testsupport::CTestDefaults defaults{ini};
  COptionKeyTable keys;
  std::shared_ptr<SFakeLogRecord> record;
  frameworktest::CActiveDocumentFrame frame;
  testsupport::InputScript steps;
};

TEST_F(DocumentExportTest, EverySampleThatOpensBecomesAReportInTheChosenFileType) {
  MakeSample("S1.SMP");
  MakeSample("S2.SMP");
  // GONE.SMP was never created. It stands between the two good files to show that one which cannot
  // be opened does not stop the rest.
  const std::vector<CFileSpec> files = {Spec("S1.SMP"), Spec("GONE.SMP"), Spec("S2.SMP")};

  ASSERT_TRUE(Export(kExportPdf, files));
  // Reports were made for the export only, so no report frame may stay open.
  EXPECT_TRUE(CReportModelFrame::GetOpenFrames().empty());
  // The output name is the sample's name without its ending, followed by _Export and the ending of
  // the file type.
  for (const char* name : {"S1_Export.PDF", "S2_Export.PDF"}) {
    const testsupport::ProgramResult text = testsupport::RunProgram({"pdftotext", PathOf(name), "-"});
    ASSERT_EQ(text.exitCode, 0) << name;
    // The sample's parts, with the report options' own table and their type lines.
    EXPECT_NE(text.output.find(CStr::CStrFromId(1821).ToUtf8()), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("Exported options"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find(": " + CStr::CStrFromId(10349).ToUtf8()), std::string::npos) << text.output;
  }
  EXPECT_FALSE(fs::exists(PathOf("GONE_Export.PDF")));  // skipped silently
  EXPECT_TRUE(record->boxes.empty());

  ASSERT_TRUE(Export(kExportXml, {Spec("S1.SMP")}));
  // xmllint returns 0 only if the file can be parsed, and --noout keeps it from printing the
  // document.
  EXPECT_EQ(testsupport::RunProgram({"xmllint", "--noout", PathOf("S1_Export.XML")}).exitCode, 0);
  ASSERT_TRUE(Export(kExportXls, {Spec("S1.SMP")}));
  const testsupport::XlsDump xls = testsupport::ReadXls(PathOf("S1_Export.XLS"));
  ASSERT_TRUE(xls.failure.empty()) << xls.failure;
  ASSERT_EQ(xls.sheets.size(), 1u);
  // Excel allows at most 31 characters in a sheet name, so the title is compared after cutting it
  // to that length.
  EXPECT_EQ(xls.sheets[0], FormatId(kExportTitleStringId, CStr(u"S1.SMP")).ToUtf8().substr(0, 31));
}

TEST_F(DocumentExportTest, ACancelledDialogOrAnotherMainWindowExportsNothing) {
  MakeSample("S1.SMP");
  // Written here instead of through Export, because that helper always confirms the dialog.
  std::ofstream(ini) << "[private]\nExportDest=2\nExportType=3\nExportDirectory=" << tmp.Path().string() << "/\n";
  CExportOptions options;
  CReportDest dest;
  steps.Then([&](Hwnd) { s.PressKey(VK_ESCAPE); });
  EXPECT_FALSE(CDocumentExportAction(kExportOptionsTemplateId, CStr())(options, dest, {Spec("S1.SMP")}));
  CMainFrameBase::SetMainWindow(nullptr);
  // The dialog would be confirmed this time, so the refusal comes from the missing main window and
  // not from a cancel.
  steps.Then([&](Hwnd d) { s.Click(s.GetDlgItem(d, IDOK)); });
  EXPECT_FALSE(CDocumentExportAction(kExportOptionsTemplateId, CStr())(options, dest, {Spec("S1.SMP")}));
  // Checked once after both attempts, so it covers the cancelled dialog as well as the missing
  // window.
  EXPECT_FALSE(fs::exists(PathOf("S1_Export.PDF")));
}

}  // namespace
