/*
 * Tests the reading of version information from the running program and from files. Image lays out
 * a version block in memory, WriteFile stores it in the test's temporary folder, and
 * CFileVersionInfo loads it and answers queries. Loading has to succeed first, and
 * LoadTranslations is a separate step that makes the strings of a language available.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/runtime/FileVersionInfo.h"
#include "foundation/text/Str.h"

namespace {

using namespace NVersionResource;

std::string TempPath(const char* name) { return testing::TempDir() + "version-test-" + name; }

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // can be loaded right away.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> Image(std::span<const SEntry> entries, std::span<const uint32_t> translations,
                                 uint32_t signature = kSignature) {
  // The size must come from the same entries and translations that WriteImage then writes, as the
  // buffer does not grow.
  std::vector<unsigned char> image(ImageSize(entries, translations.size()));
  SFixedFileInfo fixed{signature, 0x10000, 0x20003, 0x40005, 0x20003, 0x40005, 0x3F, 0, 0, 1, 0, 0, 0};
  WriteImage(image.data(), fixed, entries, translations);
  return image;
}

std::u16string Get(const CFileVersionInfo& info, int key, int size = 256) {
  std::vector<char16_t> buffer(static_cast<size_t>(size), u'#');
  if (!info.GetString(key, buffer.data(), size)) return u"<none>";
  return buffer.data();
}

TEST(FileVersionInfo, ReadsTheProgramsOwnResource) {
  CFileVersionInfo info;
  ASSERT_TRUE(info.LoadFromModule(GetProgramModuleHandle()));
  const SVersionData& v = GetProgramVersionData();
  // The major number sits in the high 16 bits and the minor in the low ones: 2.3 would be 0x20003.
  EXPECT_EQ(info.GetFixedInfo().fileVersionMS, uint32_t(v.major) << 16 | v.minor);
  EXPECT_EQ(info.GetTranslationCount(), 1);
  EXPECT_EQ(Get(info, CFileVersionInfo::ProductName), v.productName);
  EXPECT_EQ(Get(info, CFileVersionInfo::ProductVersion), v.productVersion);
  EXPECT_EQ(Get(info, CFileVersionInfo::CompanyName), v.companyName);
  // Truncated to the buffer; an unset key and an index past the table give false.
  EXPECT_EQ(Get(info, CFileVersionInfo::ProductName, 4), std::u16string(v.productName).substr(0, 3));
  EXPECT_EQ(Get(info, CFileVersionInfo::Comments), u"<none>");
  EXPECT_EQ(Get(info, 13), u"<none>");
  // Names are matched without regard to case. A null buffer only asks whether the string exists,
  // while a real buffer of size 0 is refused.
  EXPECT_TRUE(info.GetStringByName(u"productname", nullptr, 0));
  char16_t buffer[8];
  EXPECT_FALSE(info.GetStringByName(u"ProductName", buffer, 0));
  EXPECT_FALSE(info.GetStringByName(nullptr, buffer, 8));

  EXPECT_FALSE(CFileVersionInfo().LoadFromModule(nullptr));
}

TEST(FileVersionInfo, FilesWithoutAResourceStayInvalid) {
  std::string text = TempPath("plain.txt");
  WriteFile(text, {'n', 'o', ' ', 'v', 'e', 'r', 's', 'i', 'o', 'n'});
  // A program file cut short keeps its header but loses its sections.
  std::vector<unsigned char> program(4096);
  // On Linux this link leads to the running test program, a real program file that is sure to
  // exist.
  std::ifstream(std::filesystem::read_symlink("/proc/self/exe"), std::ios::binary)
      .read(reinterpret_cast<char*>(program.data()), 4096);
  std::string cut = TempPath("cut.elf");
  WriteFile(cut, program);
  // A version file whose stated size is not its own.
  std::vector<unsigned char> image = Image({}, {});
  // Removes one byte, so the size recorded in the image is one more than the file has.
  image.pop_back();
  std::string shortImage = TempPath("short.ver");
  WriteFile(shortImage, image);

  for (const std::string& path : {text, cut, shortImage, TempPath("missing")}) {
    SCOPED_TRACE(path);
    CFileVersionInfo info;
    EXPECT_FALSE(info.LoadFromFile(CStr::FromUtf8(path)));
    EXPECT_FALSE(info.IsValid());
    EXPECT_FALSE(info.LoadTranslations());
    EXPECT_EQ(Get(info, CFileVersionInfo::ProductName), u"<none>");
  }
}

TEST(FileVersionInfo, QueriesTheCurrentTranslation) {
  const SEntry entries[] = {
      {u"\\StringFileInfo\\040704E4\\ProductName", u"Ger\u00E4t"},
      {u"\\StringFileInfo\\040904B0\\ProductName", u"Device"},
      {u"\\StringFileInfo\\00000000\\ProductName", u"Neutral"},
  };
  // The low 16 bits hold the language and the high ones the code page. 1252 is 0x04E4 and 1200 is
  // 0x04B0, which gives the keys 040704E4 and 040904B0 used above.
  const uint32_t translations[] = {0x0407 | 1252u << 16, 0x0409 | 1200u << 16};
  std::string path = TempPath("two.ver");
  WriteFile(path, Image(entries, translations));

  CFileVersionInfo info;
  ASSERT_TRUE(info.LoadFromFile(CStr::FromUtf8(path)));
  // Without loaded translations the neutral strings answer.
  EXPECT_EQ(Get(info, CFileVersionInfo::ProductName), u"Neutral");
  ASSERT_TRUE(info.LoadTranslations());
  EXPECT_EQ(info.GetTranslationCount(), 2);
  // After loading, the first translation is the current one.
  EXPECT_EQ(Get(info, CFileVersionInfo::ProductName), u"Ger\u00E4t");
  info.SetCurrentTranslation(1);
  EXPECT_EQ(Get(info, CFileVersionInfo::ProductName), u"Device");

  std::string unsigned_ = TempPath("unsigned.ver");
  WriteFile(unsigned_, Image(entries, translations, 0x12345678));
  // info still holds the good file from above; a failed load must discard it, so LoadTranslations
  // fails too.
  EXPECT_FALSE(info.LoadFromFile(CStr::FromUtf8(unsigned_)));
  EXPECT_FALSE(info.LoadTranslations());
}

}  // namespace
