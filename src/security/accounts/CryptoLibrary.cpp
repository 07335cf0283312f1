/*
 * Turns the security texts into one authenticated, encrypted block and back. Encrypt3 encodes the
 * texts, proves that they decode again, reads the key, seals and writes; Decrypt3 runs the same
 * steps backwards, and each step that fails has its own error code. SealBytes and OpenBytes use
 * the same key and format for other data. The key is read from its file for each operation and
 * held only in a CSecretText, so no key stays in the object between calls.
 */
#include "security/accounts/CryptoLibrary.h"

#include <array>
#include <cstring>

#include <cryptopp/aes.h>
#include <cryptopp/gcm.h>
#include <cryptopp/misc.h>

#include "platform/os/accounts/SecureRandom.h"
#include "platform/os/files/PrivateFile.h"
#include "security/accounts/Secret.h"

namespace {

constexpr char kMagic[] = {'H', 'S', 'E', 'C', 1};
constexpr size_t kHeaderSize = sizeof kMagic;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr size_t kKeySize = 32;
constexpr uint64_t kMaxFileSize = 65536;
constexpr size_t kTextCount = 6;

// Indexed by the position of a text in the sealed form, so the order must match the put calls in
// EncodeTexts and the targets in DecodeTexts.
const std::array<size_t, kTextCount> kMaxChars = {NCryptoLibrary::kMaxUser,   NCryptoLibrary::kMaxPassword,
                                                  NCryptoLibrary::kMaxDomain, NCryptoLibrary::kMaxGroup,
                                                  NCryptoLibrary::kMaxGroup,  NCryptoLibrary::kMaxFolder};

const CryptoPP::byte* Bytes(std::string_view text) { return reinterpret_cast<const CryptoPP::byte*>(text.data()); }

// Least significant byte first: a count of 300 becomes the bytes 2C 01 00 00.
void PutCount(std::string& out, size_t count) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((count >> shift) & 0xFF));
}

// The text as UTF-8, or false when it is not valid UTF-8 or longer than its buffer.
bool ReadText(std::string_view bytes, size_t maxChars, CStr& out) {
  // One UTF-16 unit needs at most three UTF-8 bytes, so a domain of up to 30 units fits in 90
  // bytes and anything longer is refused before it is converted.
  if (bytes.size() > maxChars * 3) return false;
  out = CStr::FromUtf8(bytes);
  // Converting back must give the same bytes; invalid UTF-8 does not survive the round trip and is
  // refused here.
  return out.Text().size() <= maxChars && out.ToUtf8() == bytes;
}

}  // namespace

SSecurityTexts::~SSecurityTexts() { NSecret::Wipe(password); }

void SSecurityTexts::Clear() {
  user.Empty();
  NSecret::Wipe(password);
  domain.Empty();
  developerGroup.Empty();
  analystGroup.Empty();
  repositoryFolder.Empty();
}

// The result holds the password in the clear, so the caller has to wipe it, as Encrypt3 does
// through its CSecretText.
std::string CCryptoLibrary::EncodeTexts(const SSecurityTexts& texts) {
  std::string out;
  auto put = [&out](const std::string& text) {
    PutCount(out, text.size());
    out += text;
  };
  put(texts.user.ToUtf8());
  put(texts.password);
  put(texts.domain.ToUtf8());
  put(texts.developerGroup.ToUtf8());
  put(texts.analystGroup.ToUtf8());
  put(texts.repositoryFolder.ToUtf8());
  return out;
}

bool CCryptoLibrary::DecodeTexts(std::string_view plain, SSecurityTexts& out) {
  out.Clear();
  // The null entry marks the password, which is kept as UTF-8 bytes and not as a CStr.
  std::array<CStr*, kTextCount> targets = {&out.user,           nullptr,           &out.domain,
                                           &out.developerGroup, &out.analystGroup, &out.repositoryFolder};
  auto refuse = [&out] {
    out.Clear();
    return false;
  };
  size_t at = 0;
  for (size_t i = 0; i < kTextCount; ++i) {
    // The position never passes the end of the input, so this subtraction cannot wrap around.
    if (plain.size() - at < 4) return refuse();
    size_t count = 0;
    for (int b = 0; b < 4; ++b) count |= static_cast<size_t>(static_cast<unsigned char>(plain[at + b])) << (8 * b);
    at += 4;
    // The count is compared with what is left rather than added to the position, because a huge
    // count could overflow the sum.
    if (count > plain.size() - at) return refuse();
    std::string_view bytes = plain.substr(at, count);
    at += count;
    CStr text;
    if (!ReadText(bytes, kMaxChars[i], text)) return refuse();
    if (targets[i] != nullptr) {
      *targets[i] = text;
    } else {
      out.password.assign(bytes);
    }
  }
  // Bytes left after the sixth text mean another format, so the whole input is refused and the
  // texts are emptied.
  if (at != plain.size()) return refuse();
  return true;
}

bool CCryptoLibrary::Open(std::string_view file, std::string_view key, std::string& plain) {
  plain.clear();
  // The smallest possible file has 5 + 12 + 16 = 33 bytes and seals an empty text. Checking this
  // first keeps the lengths computed below from wrapping around.
  if (key.size() != kKeySize || file.size() < kHeaderSize + kNonceSize + kTagSize ||
      std::memcmp(file.data(), kMagic, kHeaderSize) != 0)
    return false;
  std::string_view nonce = file.substr(kHeaderSize, kNonceSize);
  std::string_view sealed = file.substr(kHeaderSize + kNonceSize, file.size() - kHeaderSize - kNonceSize - kTagSize);
  std::string_view tag = file.substr(file.size() - kTagSize);
  CryptoPP::GCM<CryptoPP::AES>::Decryption cipher;
  cipher.SetKeyWithIV(Bytes(key), key.size(), Bytes(nonce), nonce.size());
  plain.resize(sealed.size());
  bool ok = cipher.DecryptAndVerify(reinterpret_cast<CryptoPP::byte*>(plain.data()), Bytes(tag), tag.size(),
                                    Bytes(nonce), nonce.size(), Bytes(file.substr(0, kHeaderSize)), kHeaderSize,
                                    Bytes(sealed), sealed.size());
  // Decryption writes its output before the tag is known to match, so on a mismatch the unverified
  // bytes must not reach the caller.
  if (!ok) NSecret::Wipe(plain);
  return ok;
}

bool CCryptoLibrary::Seal(std::string_view plain, std::string_view key, std::string& file) {
  file.clear();
  if (key.size() != kKeySize) return false;
  // Each call draws a fresh nonce: GCM loses both secrecy and authentication when a nonce is used
  // twice under one key.
  std::string nonce(kNonceSize, '\0');
  if (platform::FillRandom(nonce.data(), nonce.size()) != 0) return false;
  std::string sealed(plain.size(), '\0');
  std::string tag(kTagSize, '\0');
  CryptoPP::GCM<CryptoPP::AES>::Encryption cipher;
  cipher.SetKeyWithIV(Bytes(key), key.size(), Bytes(nonce), nonce.size());
  cipher.EncryptAndAuthenticate(reinterpret_cast<CryptoPP::byte*>(sealed.data()),
                                reinterpret_cast<CryptoPP::byte*>(tag.data()), tag.size(), Bytes(nonce), nonce.size(),
                                reinterpret_cast<const CryptoPP::byte*>(kMagic), kHeaderSize, Bytes(plain),
                                plain.size());
  // Ten bytes of plain text give a file of 5 + 12 + 10 + 16 = 43 bytes; Open cuts it up by the
  // same fixed sizes.
  file.assign(kMagic, kHeaderSize);
  file += nonce;
  file += sealed;
  file += tag;
  return true;
}

// The size limit and the length test together accept exactly 32 bytes; a partly read key is wiped
// on failure.
bool CCryptoLibrary::ReadKey(std::string& key) const {
  if (!platform::privatefile::ReadSmallFile(m_keyFile, kKeySize, key, true) || key.size() != kKeySize) {
    NSecret::Wipe(key);
    return false;
  }
  return true;
}

int32_t CCryptoLibrary::Decrypt3(const std::string& file, SSecurityTexts& out) const {
  out.Clear();
  NSecret::CSecretText key;
  if (!ReadKey(key.Text())) return NCryptoLibrary::kKeyUnreadable;
  std::string bytes;
  if (!platform::privatefile::ReadSmallFile(file, kMaxFileSize, bytes, true)) return NCryptoLibrary::kFileUnreadable;
  NSecret::CSecretText plain;
  if (!Open(bytes, key.Text(), plain.Text())) return NCryptoLibrary::kFileRefused;
  return DecodeTexts(plain.Text(), out) ? NCryptoLibrary::kOk : NCryptoLibrary::kTextsRefused;
}

int32_t CCryptoLibrary::Encrypt3(const SSecurityTexts& texts, const std::string& file) const {
  NSecret::CSecretText plain(EncodeTexts(texts));
  SSecurityTexts check;
  // The reader's own limits decide what may be written, so a text that Decrypt3 would refuse never
  // replaces a good file.
  if (!DecodeTexts(plain.Text(), check)) return NCryptoLibrary::kTextsRefused;
  NSecret::CSecretText key;
  if (!ReadKey(key.Text())) return NCryptoLibrary::kKeyUnreadable;
  std::string sealed;
  // ReadKey has already ensured the key's length, so a failure here can only come from the random
  // source.
  if (!Seal(plain.Text(), key.Text(), sealed)) return NCryptoLibrary::kRandomFailed;
  return platform::privatefile::WriteReplacing(file, sealed) == 0 ? NCryptoLibrary::kOk : NCryptoLibrary::kWriteFailed;
}

int32_t CCryptoLibrary::SealBytes(std::string_view plain, std::string& sealed) const {
  NSecret::CSecretText key;
  if (!ReadKey(key.Text())) return NCryptoLibrary::kKeyUnreadable;
  return Seal(plain, key.Text(), sealed) ? NCryptoLibrary::kOk : NCryptoLibrary::kRandomFailed;
}

int32_t CCryptoLibrary::OpenBytes(std::string_view sealed, std::string& plain) const {
  NSecret::CSecretText key;
  if (!ReadKey(key.Text())) return NCryptoLibrary::kKeyUnreadable;
  return Open(sealed, key.Text(), plain) ? NCryptoLibrary::kOk : NCryptoLibrary::kFileRefused;
}

int32_t CCryptoLibrary::MakeKeyFile(const std::string& path) {
  NSecret::CSecretText key(std::string(kKeySize, '\0'));
  if (platform::FillRandom(key.Text().data(), key.Text().size()) != 0) return NCryptoLibrary::kRandomFailed;
  return platform::privatefile::WriteReplacing(path, key.Text()) == 0 ? NCryptoLibrary::kOk
                                                                      : NCryptoLibrary::kWriteFailed;
}
