/*
 * Checks the encrypted file that holds the secured mode's six texts, the plain encoding beneath
 * it, the setup read from a program's profile, and password generation. The fixture makes a new
 * key file and a set of texts for each of its tests; Encrypt3 seals the texts into a file with
 * that key and Decrypt3 opens it again. The refusal tests start from good data and change it step
 * by step, so that an error code can be tied to its cause.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/TempFolder.h"
#include "security/accounts/CryptoLibrary.h"
#include "security/accounts/SecuredMode.h"

namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class CryptoLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CCryptoLibrary::MakeKeyFile(m_key), 0);
    m_texts.user = CStr(u"appacct");
    // The password mixes a two-byte and a four-byte UTF-8 character with a colon, so a round trip
    // that splits at colons or narrows characters would show.
    m_texts.password = "p\xC3\xA4ss:w\xF0\x9F\x94\x91rd";
    m_texts.domain = CStr(u"labhost");
    m_texts.developerGroup = CStr(u"developers");
    m_texts.analystGroup = CStr(u"analysts");
    m_texts.repositoryFolder = CStr(u"/srv/r\u00e9po");
  }

  // The folder must stay declared before the two paths, because members are initialized in order
  // of declaration and both paths are built from it.
  testsupport::TempFolder m_folder{"crypto"};
  std::string m_key = (m_folder.Path() / "key").string();
  std::string m_file = (m_folder.Path() / "auinfo.sec").string();
  SSecurityTexts m_texts;
};

TEST_F(CryptoLibrary, TheSixTextsComeBackFromAPrivateFile) {
  CCryptoLibrary library(m_key);
  ASSERT_EQ(library.Encrypt3(m_texts, m_file), 0);
  struct stat st {};
  ASSERT_EQ(::stat(m_file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadBytes(m_file).find("appacct"), std::string::npos);
  SSecurityTexts read;
  ASSERT_EQ(library.Decrypt3(m_file, read), 0);
  EXPECT_EQ(read.user, m_texts.user);
  EXPECT_EQ(read.password, m_texts.password);
  EXPECT_EQ(read.domain, m_texts.domain);
  EXPECT_EQ(read.developerGroup, m_texts.developerGroup);
  EXPECT_EQ(read.analystGroup, m_texts.analystGroup);
  EXPECT_EQ(read.repositoryFolder, m_texts.repositoryFolder);
}

TEST_F(CryptoLibrary, AlteredFilesOtherKeysAndOpenPermissionsAreRefused) {
  CCryptoLibrary library(m_key);
  ASSERT_EQ(library.Encrypt3(m_texts, m_file), 0);
  const std::string sealed = ReadBytes(m_file);
  SSecurityTexts read;
  // The offsets touch the first bytes, the middle and the last byte, so a change in any of these
  // places has to be noticed.
  for (size_t at : {size_t{0}, size_t{4}, size_t{5}, size_t{17}, sealed.size() / 2, sealed.size() - 1}) {
    std::string altered = sealed;
    // Flipping one bit guarantees a byte that differs from the sealed one, which writing a
    // constant would not. Each round starts from the sealed bytes, so exactly one byte is wrong.
    altered[at] = static_cast<char>(altered[at] ^ 0x40);
    WriteBytes(m_file, altered);
    EXPECT_EQ(library.Decrypt3(m_file, read), NCryptoLibrary::kFileRefused) << at;
    EXPECT_TRUE(read.password.empty());
  }
  WriteBytes(m_file, sealed.substr(0, sealed.size() - 1));
  EXPECT_EQ(library.Decrypt3(m_file, read), NCryptoLibrary::kFileRefused);

  // The good bytes go back first, so the refusals that follow come from the key or the permissions
  // and not from the contents.
  WriteBytes(m_file, sealed);
  const std::string otherKey = (m_folder.Path() / "other").string();
  ASSERT_EQ(CCryptoLibrary::MakeKeyFile(otherKey), 0);
  EXPECT_EQ(CCryptoLibrary(otherKey).Decrypt3(m_file, read), NCryptoLibrary::kFileRefused);
  // A key that can't be read has its own code, distinct from a readable key that doesn't fit the
  // file.
  EXPECT_EQ(CCryptoLibrary(m_key + ".missing").Decrypt3(m_file, read), NCryptoLibrary::kKeyUnreadable);

  ::chmod(m_file.c_str(), 0644);
  EXPECT_EQ(library.Decrypt3(m_file, read), NCryptoLibrary::kFileUnreadable);
  ::chmod(m_file.c_str(), 0600);
  ::chmod(m_key.c_str(), 0640);
  // The file is back at 0600, so the group's read permission on the key is the only thing left to
  // object to.
  EXPECT_EQ(library.Decrypt3(m_file, read), NCryptoLibrary::kKeyUnreadable);
  EXPECT_EQ(library.Encrypt3(m_texts, m_file), NCryptoLibrary::kKeyUnreadable);
  // An encryption that fails on its key must not touch the existing file, or the stored texts
  // would be lost.
  EXPECT_EQ(ReadBytes(m_file), sealed);
}

TEST_F(CryptoLibrary, TextsBeyondTheirBuffersOrMalformedAreRefused) {
  m_texts.domain = CStr(std::u16string(NCryptoLibrary::kMaxDomain + 1, u'd'));
  EXPECT_EQ(CCryptoLibrary(m_key).Encrypt3(m_texts, m_file), NCryptoLibrary::kTextsRefused);
  EXPECT_FALSE(std::filesystem::exists(m_file));
  m_texts.domain = CStr(std::u16string(NCryptoLibrary::kMaxDomain, u'd'));
  const std::string plain = CCryptoLibrary::EncodeTexts(m_texts);
  SSecurityTexts read;
  EXPECT_TRUE(CCryptoLibrary::DecodeTexts(plain, read));
  // A text is encoded as a four-byte count, low byte first, followed by its UTF-8 bytes. The user
  // "appacct" therefore takes 4 + 7 bytes, which is what the last case replaces with a two-byte
  // text whose C3 lacks its continuation byte. The count FF FF FF 7F claims 2147483647 bytes.
  const struct {
    const char* name;
    std::string plain;
  } cases[] = {
      {"cut", plain.substr(0, plain.size() - 1)},
      {"trailing byte", plain + "x"},
      {"count beyond the end", std::string("\xFF\xFF\xFF\x7F", 4) + plain.substr(4)},
      {"five texts", plain.substr(0, plain.size() - 4 - m_texts.repositoryFolder.ToUtf8().size())},
      {"not UTF-8", std::string("\x02\0\0\0\xC3\x28", 6) + plain.substr(4 + 7)},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(CCryptoLibrary::DecodeTexts(c.plain, read)) << c.name;
    // The successful decode above had filled the user, so a refused decode has to clear its output
    // and not just leave it alone.
    EXPECT_TRUE(read.user.IsEmpty()) << c.name;
  }
}

TEST(SecuredModeSetup, TheKeyFileIsTheOneTheProgramsProfileNames) {
  testsupport::TempFolder folder("setup");
  const std::string program = (folder.Path() / "aldrane").string();
  SSecuredModeSetup setup = MakeSecuredModeSetup(program);
  EXPECT_EQ(setup.profile, program + ".INI");
  EXPECT_EQ(setup.securityFile, (folder.Path() / "auinfo.sec").string());
  EXPECT_TRUE(setup.keyFile.empty());
  std::ofstream(setup.profile) << "[private]\nUserSecurityKeyFile=/var/lib/aldrane/key\n";
  // The setup is made a second time because the first was taken before the profile existed and so
  // had no key file.
  EXPECT_EQ(MakeSecuredModeSetup(program).keyFile, "/var/lib/aldrane/key");
}

TEST(SecuredModePasswords, GeneratedPasswordsHaveTheirFullLengthOfPrintableCharacters) {
  std::string a;
  std::string b;
  ASSERT_TRUE(CSecuredMode::GenerateRandomPassword(NSecuredMode::kGeneratedPasswordLength, a));
  ASSERT_TRUE(CSecuredMode::GenerateRandomPassword(NSecuredMode::kGeneratedPasswordLength, b));
  EXPECT_EQ(a.size(), 20u);
  EXPECT_NE(a, b);
  // Many draws, so that a character outside the set shows; a colon would split "user:password" lines.
  for (int i = 0; i < 200; ++i) {
    std::string more;
    ASSERT_TRUE(CSecuredMode::GenerateRandomPassword(NSecuredMode::kGeneratedPasswordLength, more));
    b += more;
  }
  // 202 passwords of 20 characters are joined here, 4040 characters in all.
  for (char c : a + b) EXPECT_TRUE(c > ' ' && c < 127 && c != '\\' && c != '"' && c != '\'' && c != ':') << int(c);
}

}  // namespace
