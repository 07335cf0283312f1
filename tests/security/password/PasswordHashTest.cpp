/*
 * Checks password hashes in the form kind:n:r:p:salt:key, with salt and key in hex. One test has
 * Python's hashlib derive the key again, so that an error shared by Make and Verify cannot hide.
 * The others feed Verify damaged hashes and take a password through a settings file and back.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "security/password/PasswordHash.h"

namespace {

// The split must give exactly six fields, otherwise Python raises an error and the exit code is no
// longer 0. Scrypt needs 128 * n * r bytes, which is 16 MiB for 16384 and 8 and stays within
// maxmem.
const char kCheckScript[] = R"(
import hashlib, sys
kind, n, r, p, salt, key = sys.argv[2].split(':')
derived = hashlib.scrypt(sys.argv[1].encode('utf-8'), salt=bytes.fromhex(salt), n=int(n), r=int(r), p=int(p),
                         dklen=32, maxmem=64 * 1024 * 1024)
print('ok' if kind == 'scrypt' and derived.hex() == key else 'mismatch')
)";

TEST(PasswordHashTest, AHashIsScryptOfTheUtf8PasswordAsPythonComputesIt) {
  // The accented letter takes two bytes in UTF-8, so hashing the text in another encoding would
  // give a different key.
  const CStr password(u"S\u00e9rvice-73h");
  const CStr hash = NPasswordHash::Make(password);
  ASSERT_TRUE(hash.Text().starts_with(u"scrypt:16384:8:1:"));
  auto run =
      testsupport::RunProgram({testsupport::kSystemPython, "-c", kCheckScript, password.ToUtf8(), hash.ToUtf8()});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "ok\n");
  EXPECT_NE(NPasswordHash::Make(password), hash);  // a fresh salt each time
}

TEST(PasswordHashTest, OnlyTheRightPasswordAndAWellFormedHashInBoundsAreAccepted) {
  const CStr hash = NPasswordHash::MakeWithSalt(CStr(u"right"), "0123456789abcdef", 1024, 8, 1);
  EXPECT_TRUE(NPasswordHash::Verify(CStr(u"right"), hash));
  std::string flipped = hash.ToUtf8();
  // Changes one hex digit and keeps the format valid, so the refusal can only come from comparing
  // the keys.
  flipped.back() = flipped.back() == '0' ? '1' : '0';
  struct SCase {
    const char* name;
    std::u16string password;
    std::string stored;
  } cases[] = {
      {"wrong password", u"wrong", hash.ToUtf8()},
      {"empty password", u"", hash.ToUtf8()},
      {"flipped key", u"right", flipped},
      {"empty setting", u"right", ""},
      {"cost beyond bounds", u"right", "scrypt:2097152:8:1:00:" + std::string(64, '0')},
      {"cost not a power of 2", u"right", "scrypt:1000:8:1:00:" + std::string(64, '0')},
      {"short key", u"right", "scrypt:1024:8:1:00:00"},
      {"other kind", u"right", "bcrypt:1024:8:1:00:" + std::string(64, '0')},
      {"extra field", u"right", hash.ToUtf8() + ":00"},
      {"no hex", u"right", "scrypt:1024:8:1:zz:" + std::string(64, '0')},
  };
  // Each case departs from an acceptable call in one respect. The cost 2097152, for example, is a
  // power of 2, so only the upper bound can rule it out, while 1000 is small enough but no power
  // of 2.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(NPasswordHash::Verify(CStr(c.password), CStr::FromUtf8(c.stored)));
  }
}

// Before anything is stored even the empty password is refused. Afterwards a trailing space is
// enough to fail, so entries are not trimmed.
TEST(PasswordHashTest, ASettingWithoutAHashAcceptsNoPassword) {
  testsupport::TempFolder folder("passwordhash");
  const CFileSpec ini(CStr::FromUtf8((folder.Path() / "Aldrane.INI").string()));
  std::ofstream((folder.Path() / "Aldrane.INI")) << "[private]\n";
  EXPECT_FALSE(NPasswordHash::VerifySetting(ini, CStr(u"ServicePassword"), CStr()));
  ASSERT_TRUE(NPasswordHash::StoreSetting(ini, CStr(u"ServicePassword"), CStr(u"open sesame")));
  EXPECT_TRUE(NPasswordHash::VerifySetting(ini, CStr(u"ServicePassword"), CStr(u"open sesame")));
  EXPECT_FALSE(NPasswordHash::VerifySetting(ini, CStr(u"ServicePassword"), CStr(u"open sesame ")));
}

}  // namespace
