#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/subsetfile/SubsetFile.h"

namespace {

std::string Content(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Creating a subset file over an existing file whatever its name opens that file: a file without an
// extension is not taken for a new one and replaced.
TEST(ExistingFile, CreatingOverAFileWithoutExtensionKeepsIt) {
  ResetUserMessagesForTest();
  testsupport::TempFolder tmp{"existing-"};
  for (const char* name : {"README", "notes.txt"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path path = tmp.Path() / name;
    std::ofstream(path, std::ios::binary) << "keep me";
    {
      CSubsetFile file(CFileSpec(CStr::FromUtf8(path.string())), SHVIIdentity(), CSubsetFile::kModeCreate);
      EXPECT_FALSE(file.IsOpened());  // not a subset file
    }
    EXPECT_EQ(Content(path), "keep me");
  }
  ResetUserMessagesForTest();
}

}  // namespace
