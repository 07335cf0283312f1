// The conversion of an old SPC data file (written by data/spc_file.py from the record tables) into the
// "_Regress" and "_Control" options files, read back by that script's reader of the options file.
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/resources/Resources.h"
#include "reports/spc/GasLibSPCOpt.h"
#include "reports/spc/old/OldSPCData.h"
#include "reports/spc/SPCRecordIO.h"
#include "reports/spc/SPCReports.h"

namespace {

namespace fs = std::filesystem;
using spctest::SpcTypes;

class OldSPCDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    ResetUserMessagesForTest();
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    SetSPCDefaultReportList(SpcTypes());
    InstallSPCOptions();
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    SetSPCDefaultReportList(nullptr);
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  void WriteOld(const std::string& variant = "") {
    std::vector<std::string> command{testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/spc_file.py", "old",
                                     (tmp.Path() / "SPC_DATA.dat").string()};
    if (!variant.empty()) command.push_back(variant);
    const auto made = testsupport::RunProgram(command);
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }
  fs::path Converted(const char* suffix) const {
    return tmp.Path() / "spc" / (std::string("aldraneSPC") + suffix + ".SPC");
  }
  // The options file as "key value" lines of the reader.
  std::map<std::string, std::string> Read(const fs::path& file) {
    const auto result = testsupport::RunProgram(
        {testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/spc_file.py", "read", file.string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::map<std::string, std::string> values;
    std::istringstream in(result.output);
    for (std::string line; std::getline(in, line);)
      values[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
    return values;
  }
  void ConvertBoth() {
    ConvertOldSpcData(580, 0);
    ConvertOldSpcData(580, 1);
  }

  testsupport::TempFolder tmp{"spcold-", "/tmp"};
  testsupport::CTestDefaults defaults{tmp.Path() / "aldrane.ini"};
};

TEST_F(OldSPCDataTest, BothVariantsBecomeOptionsFilesOnce) {
  WriteOld();
  // Without the folder "spc" nothing is converted.
  ConvertBoth();
  EXPECT_FALSE(fs::exists(tmp.Path() / "spc"));

  fs::create_directory(tmp.Path() / "spc");
  ConvertBoth();
  std::map<std::string, std::string> regress = Read(Converted("_Regress"));
  EXPECT_EQ(regress["name"], CStr::CStrFromId(2287).ToUtf8());
  // Marker entries take two bytes, negative ids are 0 (the none variable).
  EXPECT_EQ(regress["variables"], "[0, 108, 135, 110]");
  EXPECT_EQ(regress["samples"], "['/data/a.SMP']");
  // The destination: output switch 0, kind 2 (a file), one copy, the PDF.
  EXPECT_EQ(regress["output"] + " " + regress["dest"] + " " + regress["copies"] + " " + regress["filetype"], "0 2 1 3");
  EXPECT_EQ(regress["recollect"], "0");
  EXPECT_EQ(regress["labels"], "1");
  EXPECT_EQ(regress["records"], "0");
  EXPECT_EQ(regress["selected"], "[3001, 3000]");
  EXPECT_EQ(regress["chart"], "0");
  EXPECT_EQ(regress["xvar"], "110");
  EXPECT_EQ(regress["ys"], "[135, 0, 108]");
  // The tabular report shows the x and y variables, ascending.
  EXPECT_EQ(regress["ids"], "[108, 110, 135]");
  EXPECT_NE(regress["attributes"].find("2: 'SPCOpts'"), std::string::npos) << regress["attributes"];

  std::map<std::string, std::string> control = Read(Converted("_Control"));
  EXPECT_EQ(control["name"], CStr::CStrFromId(2288).ToUtf8());
  EXPECT_EQ(control["recollect"], "1");
  EXPECT_EQ(control["labels"], "0");
  EXPECT_EQ(control["chart"], "1");
  EXPECT_EQ(control["xkind"], "3");
  EXPECT_EQ(control["xvar"], "0");
  EXPECT_EQ(control["ys"], "[108, 0, 110]");
  EXPECT_EQ(control["ids"], "[108, 110]");
  // Limit kind, centre kind, centre, n, upper, lower of each y variable.
  EXPECT_EQ(control["controls"],
            "[(1, 2, 0.0, 3.0, 20.0, 1.0), (2, 1, 10.0, 4.0, 21.0, 2.0), "
            "(1, 2, 20.0, 5.0, 22.0, 3.0)]");

  // An existing options file is never overwritten.
  const fs::path regressFile = Converted("_Regress");
  { std::ofstream(regressFile, std::ios::binary | std::ios::trunc) << "mine"; }
  ConvertBoth();
  std::ifstream in(regressFile, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
}

TEST_F(OldSPCDataTest, TableFlagsMissingYVariablesAndBrokenRecords) {
  fs::create_directory(tmp.Path() / "spc");
  struct SCase {
    const char* variant;
    const char* selected;
    const char* ids;
  };
  // Without y variables chart set 3001 stays unselected; without the table flag the tabular report too.
  for (const SCase& c : {SCase{"notable", "[3001]", "[]"}, SCase{"noy", "[3000]", "[110]"}}) {
    SCOPED_TRACE(c.variant);
    fs::remove_all(tmp.Path() / "spc");
    fs::create_directory(tmp.Path() / "spc");
    WriteOld(c.variant);
    ConvertOldSpcData(580, 0);
    std::map<std::string, std::string> regress = Read(Converted("_Regress"));
    EXPECT_EQ(regress["selected"], c.selected);
    EXPECT_EQ(regress["ids"], c.ids);
  }
  // A record cut inside its header converts into options with their defaults, still written.
  fs::remove_all(tmp.Path() / "spc");
  fs::create_directory(tmp.Path() / "spc");
  WriteOld("cut");
  ConvertBoth();
  std::map<std::string, std::string> regress = Read(Converted("_Regress"));
  EXPECT_EQ(regress["variables"], "[0]");
  EXPECT_EQ(regress["samples"], "[]");
  EXPECT_EQ(regress["selected"], "[]");
  EXPECT_EQ(regress["recollect"], "1");
  EXPECT_EQ(Read(Converted("_Control"))["chart"], "1");
  // Other subset types convert nothing.
  ConvertOldSpcData(582, 0);
  EXPECT_FALSE(fs::exists(tmp.Path() / "spc" / "aldraneSPC_PSDHistory.SPC"));
}

TEST_F(OldSPCDataTest, WindowsSamplePathsLandInTheirMappedFolder) {
  fs::create_directory(tmp.Path() / "spc");
  fs::create_directory(tmp.Path() / "data");
  SetStoredPathFolder(CStr(u"C:"), CStr::FromUtf8((tmp.Path() / "data").string() + "/"));
  WriteOld("windows");
  ConvertOldSpcData(580, 0);
  ResetStoredPathFolders();
  EXPECT_EQ(Read(Converted("_Regress"))["samples"], "['" + (tmp.Path() / "data" / "Data" / "a.SMP").string() + "']");
}

}  // namespace
