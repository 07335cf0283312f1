// libFuzzer target: arbitrary bytes as a user-security file opened with a fixed key, and as the sealed
// texts inside one.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "security/accounts/CryptoLibrary.h"

namespace {
const std::string kKey(32, '\x5A');
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SSecurityTexts texts;
  texts.user = CStr(u"appacct");
  texts.password = "secret";
  texts.domain = CStr(u"labhost");
  texts.developerGroup = CStr(u"developers");
  texts.analystGroup = CStr(u"analysts");
  const std::string plain = CCryptoLibrary::EncodeTexts(texts);
  std::string sealed;
  if (CCryptoLibrary::Seal(plain, kKey, sealed)) NFuzz::AddSeed("auinfo.sec", sealed);
  NFuzz::AddSeed("texts", plain);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SSecurityTexts texts;
  std::string plain;
  if (CCryptoLibrary::Open(bytes, kKey, plain)) CCryptoLibrary::DecodeTexts(plain, texts);
  if (CCryptoLibrary::DecodeTexts(bytes, texts)) {
    // Six texts, each with its count, are at least 24 bytes; a well-formed set encodes to itself.
    if (size < 24 || CCryptoLibrary::EncodeTexts(texts) != bytes) __builtin_trap();
  }
  return 0;
}
