/*
 * Checks which names are accepted for a new folder and what creating one reports, using a real
 * temporary folder on disk. The outcome comes back as a message text, so the tests search that
 * text as well as the disk.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "app/frame/CreateDirectoryDlg.h"
#include "common/TempFolder.h"

namespace {

TEST(CreateDirectoryDlg, NamesThatMakeExactlyOneFolderAreTaken) {
  // Twenty characters pass and twenty-one fail. Three dots are an ordinary name, unlike one or
  // two, which stand for the folder itself and its parent.
  const struct {
    const char16_t* name;
    bool valid;
  } cases[] = {
      {u"Run 12", true},
      {u"12345678901234567890", true},
      {u"123456789012345678901", false},
      {u"", false},
      {u".", false},
      {u"..", false},
      {u"a/b", false},
      {u"a\\b", false},
      {u"tab\there", false},
      {u"...", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CreateDirectoryDlg::IsValidName(CStr(c.name)), c.valid) << CStr(c.name).ToUtf8();
}

TEST(CreateDirectoryDlg, ExistingFolderCountsAsCreated) {
  testsupport::TempFolder folder("mkdir");
  const CFileSpec parent(CStr::FromUtf8(folder.Path().string() + "/"));
  const std::string made = (folder.Path() / "Run").string() + "/";
  const CStr first = CreateDirectoryDlg::CreateFolder(parent, CStr(u"Run"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "Run"));
  // The folder exists by now, yet the text must match the first call's.
  const CStr again = CreateDirectoryDlg::CreateFolder(parent, CStr(u"Run"));
  EXPECT_EQ(first, again);
  EXPECT_NE(first.ToUtf8().find(made), std::string::npos) << first.ToUtf8();
  EXPECT_NE(first.ToUtf8().find("was created"), std::string::npos);

  EXPECT_NE(CreateDirectoryDlg::CreateFolder(parent, CStr(u"..")).ToUtf8().find("cannot be used"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / ".." / "Run"));
}

}  // namespace
