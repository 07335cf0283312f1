/*
 * Checks how shipped files are laid into a user's settings folder and that the library made by the
 * build can be opened. The first tests build small shipped and settings trees under a temporary
 * folder, run the laying functions and compare the number of files laid with what is on disk.
 * Their common rule is that the user's files and deletions win over the shipped ones. The last
 * test opens real adsorptive and method files through the program's own readers, for which the
 * fixture sets up the file manager and the subset types.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/settings/DefaultLibrary.h"
#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "foundation/messages/UserMessage.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/AdsorptiveFileChooser.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/document/GasAdsSample.h"

namespace {

namespace fs = std::filesystem;

CFileSpec LibrarySpec(const fs::path& path) { return CFileSpec(CStr::FromUtf8(path.string())); }

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the missing parent folders, so writing one file is enough to make its folder exist.
// Tests about absent folders therefore must not write into them first.
void WriteFileText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class DefaultLibraryTest : public ::testing::Test {
 protected:
  // The registry is emptied before the types are added, so that the test does not depend on what
  // an earlier one left registered. TearDown empties it again before the file manager goes.
  void SetUp() override {
    ResetUserMessagesForTest();
    InstallFakeLog(record);
    CreateFileManager(u"K618");
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  // The folders of a settings folder under the temporary one: adsorptives and methods in param/, the
  // thickness tables in referenc/.
  CFileSpec FolderOf(const CFileSpec& file) const {
    // An extension other than these three yields an empty folder spec, which is how notes.txt
    // comes to be left out.
    const std::string extension = CFileSpec(file).GetExtension().ToUtf8();
    CFileSpec folder;
    if (extension == ".ADP" || extension == ".MTH") folder.SetFolder(CStr::FromUtf8((settings / "param/").string()));
    if (extension == ".THK") folder.SetFolder(CStr::FromUtf8((settings / "referenc/").string()));
    return folder;
  }
  // Returns the number of files laid. Appending an empty name to the path gives it a trailing
  // separator, so that it is read as a folder.
  int Lay() {
    return LayDefaultLibrary(LibrarySpec(shipped / ""), [this](const CFileSpec& file) { return FolderOf(file); });
  }

  testsupport::TempFolder tmp{"library-", "/tmp"};
  fs::path shipped = tmp.Path() / "library";
  fs::path settings = tmp.Path() / "settings";
  std::shared_ptr<SFakeLogRecord> record;
};

TEST_F(DefaultLibraryTest, AFolderGetsTheShippedFilesOfAKindItHoldsNoneOf) {
  WriteFileText(shipped / "param/N2.ADP", "shipped nitrogen");
  WriteFileText(shipped / "param/Ar.ADP", "shipped argon");
  WriteFileText(shipped / "param/N2-BET.MTH", "shipped method");
  WriteFileText(shipped / "referenc/HALSEY.THK", "0.5\t7.1\n");
  WriteFileText(shipped / "notes.txt", "not laid");
  fs::create_directories(settings / "param");
  fs::create_directories(settings / "referenc");
  // The user's own adsorptive (another case of the extension) keeps the folder's adsorptives the user's.
  WriteFileText(settings / "param/n2.adp", "the user's nitrogen");

  // One method and one thickness table. The single n2.adp holds back both shipped adsorptives,
  // even Ar.ADP, which has no namesake. The method still goes into the same param folder, so the
  // choice is made for each kind and not for the folder as a whole.
  EXPECT_EQ(Lay(), 2);
  EXPECT_EQ(FileText(settings / "param/n2.adp"), "the user's nitrogen");
  EXPECT_FALSE(fs::exists(settings / "param/N2.ADP"));
  EXPECT_FALSE(fs::exists(settings / "param/Ar.ADP"));
  EXPECT_EQ(FileText(settings / "param/N2-BET.MTH"), "shipped method");
  EXPECT_EQ(FileText(settings / "referenc/HALSEY.THK"), "0.5\t7.1\n");
  EXPECT_FALSE(fs::exists(settings / "notes.txt"));

  // A shipped method the user deleted does not come back while the folder holds another one.
  fs::remove(settings / "param/N2-BET.MTH");
  WriteFileText(settings / "param/MINE.MTH", "the user's method");
  WriteFileText(shipped / "param/N2-FULL.MTH", "another shipped method");
  // MINE.MTH now holds back both the deleted N2-BET.MTH and the new N2-FULL.MTH; the adsorptives
  // and the thickness table still have the files from before.
  EXPECT_EQ(Lay(), 0);
  EXPECT_FALSE(fs::exists(settings / "param/N2-BET.MTH"));
  EXPECT_EQ(FileText(settings / "param/MINE.MTH"), "the user's method");
}

TEST_F(DefaultLibraryTest, AMissingFolderGetsNothing) {
  WriteFileText(shipped / "param/N2.ADP", "shipped nitrogen");
  // The adsorptive has a target folder, but that folder does not exist and must not be created by
  // the laying.
  EXPECT_EQ(Lay(), 0);
  EXPECT_FALSE(fs::exists(settings));
}

// The fluid files beside the program go into a settings folder that has no fluids/ yet, never over the user's.
TEST_F(DefaultLibraryTest, TheShippedFluidsGoIntoANewFluidsFolder) {
  const fs::path program = tmp.Path() / "program";
  WriteFileText(program / "resources/fluids/N2.fld", "nitrogen");
  WriteFileText(program / "resources/fluids/Ar.fld", "argon");
  WriteFileText(program / "resources/fluids/README", "not laid");
  fs::create_directories(settings);
  // The program file itself is never written; its path serves to find resources/fluids beside it.
  const CFileSpec programFile = LibrarySpec(program / "aldrane");
  const CFileSpec settingsFolder = LibrarySpec(settings / "");
  // Only the two .fld files count; the README stays behind.
  EXPECT_EQ(LayShippedFluids(programFile, settingsFolder), 2);
  EXPECT_EQ(FileText(settings / "fluids/N2.fld"), "nitrogen");
  EXPECT_FALSE(fs::exists(settings / "fluids/README"));

  WriteFileText(settings / "fluids/N2.fld", "the user's nitrogen");
  // Here the mere existence of the folder decides. One file is changed and one removed, and a
  // second call must neither overwrite the first nor bring back the other.
  fs::remove(settings / "fluids/Ar.fld");
  EXPECT_EQ(LayShippedFluids(programFile, settingsFolder), 0) << "an existing fluids folder is the user's";
  EXPECT_EQ(FileText(settings / "fluids/N2.fld"), "the user's nitrogen");
  EXPECT_FALSE(fs::exists(settings / "fluids/Ar.fld"));
}

// The library the build made beside the program, opened by the program's documents.
TEST_F(DefaultLibraryTest, TheProgramReadsTheShippedAdsorptivesAndMethods) {
  // Needs the library to have been built first; without it the test fails at the next line instead
  // of being skipped.
  const fs::path param = fs::path(ALDRANE_BINARY_DIR) / "library/param";
  ASSERT_TRUE(fs::is_directory(param)) << param;
  const fs::path copy = tmp.Path() / "param";
  // The documents are opened from a copy, so nothing done to them can reach the library in the
  // build folder.
  fs::copy(param, copy);
  int gases = 0;
  for (const char* name : {"N2", "Ar", "Kr", "CO2", "O2", "He"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<CAdsorptiveDataSubset> gas = OpenAdsorptiveFile(LibrarySpec(copy / (std::string(name) + ".ADP")));
    ASSERT_TRUE(gas);
    EXPECT_EQ(gas->GetGasName().ToUtf8(), name);
    EXPECT_FALSE(gas->IsModeFlagSet());
    EXPECT_FALSE(gas->GetCompressibilityTable().IsTableEmpty());
    ++gases;
  }
  EXPECT_EQ(gases, 6);
  // Nitrogen's density conversion factor from the liquid molar volume of its table at 77.35 K.
  std::unique_ptr<CAdsorptiveDataSubset> nitrogen = OpenAdsorptiveFile(LibrarySpec(copy / "N2.ADP"));
  ASSERT_TRUE(nitrogen);
  CGasCompressibilityTable table = nitrogen->GetCompressibilityTable();
  // The factor is the liquid molar volume over the molar gas volume at standard conditions: about
  // 34.67 / 22414 = 0.0015468. The check allows half a percent either way.
  EXPECT_NEAR(nitrogen->GetDensityConversionFactor(77.35, table), 0.0015468, 0.005 * 0.0015468);
  double po = 0;
  ASSERT_TRUE(table.CalcSaturationPressure(po, 77.35, false));
  // At 77.35 K, just below the boiling point, the pressure is a trifle under 760 mmHg, well inside
  // the allowed 3.8.
  EXPECT_NEAR(po, 760.0, 0.005 * 760.0);  // the normal boiling point, 77.355 K

  for (const char* name : {"N2-BET", "N2-FULL", "AR-MICRO", "CO2-273"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<CCoordSubset> opened =
        OpenSubsetFile(LibrarySpec(copy / (std::string(name) + ".MTH")), kHVIReading, false);
    // The cast gives null both for a file that did not open and for one of another type, so the
    // check below covers the two. The pointer is borrowed and valid only while "opened" lives.
    auto* method = dynamic_cast<CGasAdsMethod*>(opened.get());
    ASSERT_NE(method, nullptr);
    EXPECT_TRUE(method->HasAllParts());
    auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(method->GetAnalysisConditions());
    ASSERT_NE(conditions, nullptr);
    // The method carries its adsorptive inside its conditions, so the table must be filled there
    // without the .ADP file being opened.
    EXPECT_FALSE(conditions->GetAnalysisAdsorptive().GetCompressibilityTable().IsTableEmpty());
    EXPECT_GT(conditions->GetPressureTable().GetCount(), 0u);
  }
}

}  // namespace
