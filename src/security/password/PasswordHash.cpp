/*
 * Turns a password into a self-describing scrypt text and checks passwords against such a text.
 * Make draws a salt and passes it to MakeWithSalt, which derives the key and writes the
 * parameters, salt and key as colon-separated fields. Verify splits and validates the text,
 * repeats the derivation with the stored parameters and compares the keys, so older hashes stay
 * valid when the default costs change. InBounds is applied both when making and when verifying,
 * and VerifySetting and StoreSetting tie the two sides to one profile entry.
 */
#include "security/password/PasswordHash.h"

#include <string>
#include <vector>

#include <cryptopp/hex.h>
#include <cryptopp/misc.h>
#include <cryptopp/osrng.h>
#include <cryptopp/scrypt.h>

namespace NPasswordHash {

namespace {

constexpr size_t kSaltSize = 16;
constexpr size_t kKeySize = 32;
constexpr uint64_t kMaxCost = uint64_t{1} << 20;
constexpr uint32_t kMaxBlockSize = 16;
constexpr uint32_t kMaxParallelism = 4;
constexpr char16_t kPrivate[] = u"private";
constexpr int kSettingSize = 512;

bool InBounds(uint64_t cost, uint32_t blockSize, uint32_t parallelism) {
  // A power of two shares no bit with its predecessor: 16384 & 16383 is 0, while 16385 & 16384 is
  // not. Scrypt needs about 128 * cost * blockSize bytes per lane, so the defaults take 16 MiB and
  // the upper limits 2 GiB.
  return cost >= 2 && cost <= kMaxCost && (cost & (cost - 1)) == 0 && blockSize >= 1 && blockSize <= kMaxBlockSize &&
         parallelism >= 1 && parallelism <= kMaxParallelism;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  // The true argument pumps all input inside the constructor, so out is complete after this
  // statement. The source owns the attached filters and deletes them; false selects lower-case
  // digits.
  CryptoPP::StringSource(bytes, true, new CryptoPP::HexEncoder(new CryptoPP::StringSink(out), false));
  return out;
}

bool Unhex(const std::string& hex, std::string& bytes) {
  // HexDecoder skips characters that are not hex digits, so bad text must be refused before
  // decoding.
  if (hex.empty() || hex.size() % 2 != 0 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return false;
  bytes.clear();
  CryptoPP::StringSource(hex, true, new CryptoPP::HexDecoder(new CryptoPP::StringSink(bytes)));
  return true;
}

bool ParseNumber(const std::string& text, uint64_t& value) {
  // At most 8 digits means at most 99999999, so stoull cannot overflow and Verify can narrow the
  // value to 32 bits without loss.
  if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoull(text);
  return true;
}

// The derived key; the password's bytes are wiped after use.
std::string Derive(const CStr& password, const std::string& salt, uint64_t cost, uint32_t blockSize,
                   uint32_t parallelism) {
  std::string secret = password.ToUtf8();
  CryptoPP::SecByteBlock key(kKeySize);
  CryptoPP::Scrypt scrypt;
  scrypt.DeriveKey(key, key.size(), reinterpret_cast<const CryptoPP::byte*>(secret.data()), secret.size(),
                   reinterpret_cast<const CryptoPP::byte*>(salt.data()), salt.size(), cost, blockSize, parallelism);
  CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(secret.data()), secret.size());
  return std::string(reinterpret_cast<const char*>(key.data()), key.size());
}

}  // namespace

CStr MakeWithSalt(const CStr& password, const std::string& salt, uint64_t cost, uint32_t blockSize,
                  uint32_t parallelism) {
  if (salt.empty() || !InBounds(cost, blockSize, parallelism)) return CStr();
  const std::string key = Derive(password, salt, cost, blockSize, parallelism);
  return CStr::FromUtf8("scrypt:" + std::to_string(cost) + ":" + std::to_string(blockSize) + ":" +
                        std::to_string(parallelism) + ":" + Hex(salt) + ":" + Hex(key));
}

CStr Make(const CStr& password) {
  CryptoPP::AutoSeededRandomPool random;
  std::string salt(kSaltSize, '\0');
  random.GenerateBlock(reinterpret_cast<CryptoPP::byte*>(salt.data()), salt.size());
  return MakeWithSalt(password, salt);
}

bool Verify(const CStr& password, const CStr& stored) {
  const std::string text = stored.ToUtf8();
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    // A valid text has five colons and so six parts; the loop gives up at the seventh instead of
    // splitting a long text to its end.
    if (colon == std::string::npos || parts.size() > 6) break;
    start = colon + 1;
  }
  if (parts.size() != 6 || parts[0] != "scrypt") return false;
  uint64_t cost = 0, blockSize = 0, parallelism = 0;
  std::string salt, key;
  if (!ParseNumber(parts[1], cost) || !ParseNumber(parts[2], blockSize) || !ParseNumber(parts[3], parallelism) ||
      !Unhex(parts[4], salt) || !Unhex(parts[5], key) || key.size() != kKeySize)
    return false;
  // The limits are checked before Derive runs, since the stored text decides how much memory and
  // time the derivation takes.
  if (!InBounds(cost, static_cast<uint32_t>(blockSize), static_cast<uint32_t>(parallelism))) return false;
  const std::string derived =
      Derive(password, salt, cost, static_cast<uint32_t>(blockSize), static_cast<uint32_t>(parallelism));
  return CryptoPP::VerifyBufsEqual(reinterpret_cast<const CryptoPP::byte*>(derived.data()),
                                   reinterpret_cast<const CryptoPP::byte*>(key.data()), kKeySize);
}

bool VerifySetting(const CFileSpec& settingsFile, const CStr& key, const CStr& password) {
  CStr stored;
  settingsFile.GetProfileString(kPrivate, key, stored, kSettingSize, CStr());
  return !stored.IsEmpty() && Verify(password, stored);
}

bool StoreSetting(const CFileSpec& settingsFile, const CStr& key, const CStr& password) {
  const CStr hash = Make(password);
  return !hash.IsEmpty() && settingsFile.WriteProfileString(kPrivate, key, hash) != 0;
}

}  // namespace NPasswordHash
