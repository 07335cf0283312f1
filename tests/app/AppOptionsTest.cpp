/*
 * Checks how CAppOptions reads, changes and writes the options kept in the [private] section of an
 * ini file in a temporary folder. The fixture writes the starting text, and a test then works on
 * the options through Load, Save, RunCommand or the file type table. What was written is read back
 * through a second object or from the file's text, so a value that changed only in memory does not
 * pass. The optional display options are also checked through the static COptionKeyNotify lookup.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/FileTypeTable.h"
#include "app/settings/AppDefaults.h"
#include "app/settings/AppOptions.h"
#include "app/settings/OptionKeyTable.h"
#include "common/TempFolder.h"

namespace {

class CAppOptionsTest : public ::testing::Test {
 protected:
  CAppOptionsTest() : m_folder("options") {}
  // Replaces the whole file, so a second call within a test drops whatever was saved before it.
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // spec is returned.
  CFileSpec Settings(const std::string& privateKeys) {
    std::ofstream(Path()) << "[private]\n" << privateKeys;
    return CFileSpec(CStr::FromUtf8(Path().string()));
  }
  std::filesystem::path Path() const { return m_folder.Path() / "aldrane.ini"; }
  std::string Text() const {
    std::ifstream in(Path());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  COptionKeyTable flags;

 private:
  testsupport::TempFolder m_folder;
};

TEST_F(CAppOptionsTest, ValuesAreTakenAsTheyAreRead) {
  // A missing key and an out-of-range value can read differently: without a key ExportDest is 2,
  // while 5 and -1 both give 0. RestrictUser=7 reads as 1, UserType=2 as 0, and ReportDest accepts
  // 2 but turns 3 into 0.
  const struct {
    const char* keys;
    int32_t userType;
    uint16_t restrict_, report, exportDest;
    uint8_t degas;
  } cases[] = {{"", 0, 0, 0, 2, 1},
               {"UserType=1\nRestrictUser=7\nExportDest=5\nReportDest=2\nShowDegasConditions=0\n", 1, 1, 2, 0, 0},
               {"UserType=2\nExportDest=-1\nReportDest=3\n", 0, 0, 0, 0, 1},
               {"ExportDest=1\n", 0, 0, 0, 1, 1}};
  for (const auto& c : cases) {
    CAppOptions options;
    options.Load(Settings(c.keys));
    EXPECT_EQ(options.userType, c.userType) << c.keys;
    EXPECT_EQ(options.restrictUser, c.restrict_) << c.keys;
    EXPECT_EQ(options.destinations[CAppOptions::kReportDest], c.report) << c.keys;
    EXPECT_EQ(options.destinations[CAppOptions::kExportDest], c.exportDest) << c.keys;
    EXPECT_EQ(options.showDegasConditions, c.degas) << c.keys;
  }
}

TEST_F(CAppOptionsTest, OptionalDisplayOptionsExistOnlyWhenStored) {
  CAppOptions options;
  CFileSpec settings = Settings("");
  options.Load(settings);
  EXPECT_FALSE(options.showCupProperties.has_value());
  // Saving an empty optional must leave its key out of the file; writing a 0 would make the option
  // exist at the next load.
  options.Save(settings);
  EXPECT_EQ(Text().find("ShowCupProperties"), std::string::npos);
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kShowCupProperties), 0);

  options.Load(Settings("ShowCupProperties=1\nShowAsphaltOption=0\n"));
  EXPECT_EQ(options.showCupProperties, std::optional<uint8_t>(1));
  EXPECT_EQ(options.showAsphaltOption, std::optional<uint8_t>(0));
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kShowCupProperties), 1);
  // The lookup gives 0 for a stored 0 just as it does for an absent key; the optional is what
  // tells the two apart.
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kShowAsphaltOption), 0);
}

TEST_F(CAppOptionsTest, RoundTripThroughTheSettingsFile) {
  CFileSpec settings = Settings("ShowSplash=1\n");
  EXPECT_TRUE(IsSplashOn(settings));
  CAppOptions written;
  written.userType = 1;
  written.warnIfNoShield = 0;
  written.alwaysOpenEditView = 1;
  written.showAsphaltOption = 1;
  written.destinations[CAppOptions::kListDest] = 1;
  // A missing ExportDest loads as 2, so reading 0 back shows that the key really reached the file.
  written.destinations[CAppOptions::kExportDest] = 0;
  written.Save(settings);
  CAppOptions read;
  read.Load(settings);
  EXPECT_EQ(read.userType, 1);
  EXPECT_EQ(read.warnIfNoShield, 0);
  EXPECT_EQ(read.alwaysOpenEditView, 1);
  EXPECT_EQ(read.showAsphaltOption, std::optional<uint8_t>(1));
  EXPECT_FALSE(read.showCupProperties.has_value());
  EXPECT_EQ(read.destinations[CAppOptions::kListDest], 1);
  EXPECT_EQ(read.destinations[CAppOptions::kExportDest], 0);
}

// Each case starts from user type 0. Command 1092 sets type 1 and keeps the restriction, 1095 sets
// type 1 and clears it, 1093 gives type 0 with the restriction and 1094 type 0 without it. The
// password is asked when a restriction is in force and would be passed or lifted, and when 1093 is
// about to set one; 1093 under an existing restriction asks nothing. A refused password leaves
// both values as they were.
TEST_F(CAppOptionsTest, UserTypeCommandsAskThePasswordWhereTheRestrictionGuardsThem) {
  const struct {
    unsigned id;
    uint16_t restrictBefore;
    bool accept;
    int asked;
    int32_t userType;
    uint16_t restrictAfter;
  } cases[] = {{1092, 0, false, 0, 1, 0}, {1092, 1, false, 1, 0, 1}, {1092, 1, true, 1, 1, 1},
               {1093, 0, false, 1, 0, 0}, {1093, 0, true, 1, 0, 1},  {1093, 1, false, 0, 0, 1},
               {1094, 1, false, 1, 0, 1}, {1094, 1, true, 1, 0, 0},  {1095, 0, false, 0, 1, 0},
               {1095, 1, true, 1, 1, 0}};
  for (const auto& c : cases) {
    CFileSpec settings = Settings("RestrictUser=" + std::to_string(c.restrictBefore) + "\n");
    CAppOptions options;
    options.Load(settings);
    int asked = 0;
    // The result tells that the id was handled, not that the change was made: it is true for a
    // refused password too.
    ASSERT_TRUE(options.RunCommand(c.id, settings, [&] {
      ++asked;
      return c.accept;
    }));
    EXPECT_EQ(asked, c.asked) << c.id << " " << c.restrictBefore;
    EXPECT_EQ(options.userType, c.userType) << c.id << " " << c.restrictBefore;
    EXPECT_EQ(options.restrictUser, c.restrictAfter) << c.id << " " << c.restrictBefore;
    // No Save is called here, so the command itself has to write the new state.
    CAppOptions stored;
    stored.Load(settings);
    EXPECT_EQ(stored.userType, options.userType) << c.id;
    EXPECT_EQ(stored.restrictUser, options.restrictUser) << c.id;
    // The chosen item is checked unless the password was asked and refused. For 1093 from
    // restriction 0, a refusal leaves the state at 0 and 0, which is not the state 1093 stands
    // for.
    EXPECT_TRUE(options.IsChecked(c.id, settings) || (c.asked && !c.accept)) << c.id;
  }
}

TEST_F(CAppOptionsTest, DisplayCommandsToggleAndWriteAtOnce) {
  CFileSpec settings = Settings("");
  CAppOptions options;
  options.Load(settings);
  // Starting from an empty file, one run flips each option from its default, so those that default
  // to on end at 0. These commands need no password callback.
  for (unsigned id : {1096u, 1102u, 1103u, 1183u, 1184u}) ASSERT_TRUE(options.RunCommand(id, settings, nullptr));
  EXPECT_FALSE(options.RunCommand(1105, settings, nullptr));
  CAppOptions stored;
  stored.Load(settings);
  EXPECT_TRUE(IsSplashOn(settings));
  EXPECT_EQ(stored.alwaysOpenEditView, 1);
  EXPECT_EQ(stored.showCupProperties, std::optional<uint8_t>(1));  // created by its first use
  EXPECT_FALSE(stored.showAsphaltOption.has_value());
  EXPECT_EQ(stored.showDegasConditions, 0);
  EXPECT_EQ(stored.warnIfNoShield, 0);
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kShowCupProperties), 1);
  EXPECT_TRUE(options.IsChecked(1103, settings));
  // The first run made the absent option 1; this second one turns it to 0.
  options.RunCommand(1103, settings, nullptr);
  EXPECT_EQ(COptionKeyNotify::GetOptionKey(COptionKeyNotify::kShowCupProperties), 0);
  options.RunCommand(1096, settings, nullptr);
  EXPECT_FALSE(IsSplashOn(settings));
}

TEST_F(CAppOptionsTest, FileSubsystemLoadsRecordsAndOptionsAndWritesThemBack) {
  // The table below is given no path and finds UserType=1 through this object, which therefore has
  // to outlive it.
  CAppDefaults defaults(Settings("UserType=1\n"));
  {
    CFileTypeTable table;
    EXPECT_FALSE(table.IsReady());
    table.LoadDirectoryInfo();
    ASSERT_TRUE(table.IsReady());
    EXPECT_EQ(table.GetOptions().userType, 1);
    CFileSelectorInfo& samples = GetDirectoryInfo(1);
    EXPECT_EQ(samples.GetName(), CStr(u"SampleDirectoryInfo"));
    EXPECT_EQ(samples.GetPattern(), CStr(u"*.SMP"));
    // Addresses are compared to show that the lookup by kind returns the table's own record 11 and
    // not a copy of it.
    EXPECT_EQ(&GetDirectoryInfoOfKind(53), &table.GetDirectories().GetRecord(11));
    EXPECT_EQ(GetDirectoryInfoOfKind(53).GetName(), CStr(u"ReferenceDirectoryInfo"));
    // Kind code 3 has no directory kind.
    EXPECT_EQ(&GetDirectoryInfoOfKind(3), &GetFallbackDirectoryInfo());
    EXPECT_TRUE(table.GetDirectories().HasKind(22));
    EXPECT_FALSE(table.GetDirectories().HasKind(23));
    // Changed in memory only; the file gets it when the table is destroyed at the end of this
    // block.
    table.GetOptions().destinations[CAppOptions::kPrintDest] = 2;
  }
  EXPECT_EQ(&GetDirectoryInfo(1), &GetFallbackDirectoryInfo());
  const std::string text = Text();
  EXPECT_NE(text.find("[SampleDirectoryInfo]"), std::string::npos);
  EXPECT_NE(text.find("PrintDest=2"), std::string::npos);
  // The file began with UserType alone, so this default was written out although nobody set it.
  EXPECT_NE(text.find("ExportDest=2"), std::string::npos);
}

}  // namespace
