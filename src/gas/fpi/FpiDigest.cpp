/*
 * Checks the digest line of an exchange file and returns the text below it. VerifyFpiDigest reads
 * the bytes, and VerifyFpiDigestText normalises line ends, splits off the first word and compares
 * it with Sha3Base64 of prefix plus body. An empty result stands for every kind of failure.
 */
#include "gas/fpi/FpiDigest.h"

#include <fstream>
#include <iterator>

#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cryptopp/sha3.h>

#include "foundation/files/FileSpec.h"

namespace {
FpiPrefixSource& PrefixSource() {
  // Built on first use, so a source can be set even during static initialisation.
  static FpiPrefixSource source;
  return source;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::string Sha3Base64(std::string_view bytes) {
  CryptoPP::SHA3_256 hash;
  std::string digest(CryptoPP::SHA3_256::DIGESTSIZE, '\0');
  hash.CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()),
                       reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
  std::string encoded;
  // The false turns off line breaks in the output, which must compare equal to a single word.
  CryptoPP::StringSource source(digest, true, new CryptoPP::Base64Encoder(new CryptoPP::StringSink(encoded), false));
  return encoded;
}

void SetFpiDigestPrefixSource(FpiPrefixSource source) { PrefixSource() = std::move(source); }

std::optional<std::string> FpiDigestPrefix() {
  if (!PrefixSource()) return std::nullopt;
  std::optional<std::string> prefix = PrefixSource()();
  // An empty prefix counts as none.
  if (prefix && prefix->empty()) return std::nullopt;
  return prefix;
}

std::string VerifyFpiDigestText(std::string_view raw, const std::string& prefix) {
  std::string text;
  text.reserve(raw.size());
  // Drops a CR only before an LF; a lone CR stays and enters the digest.
  for (size_t i = 0; i < raw.size(); ++i)
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text.push_back(raw[i]);
  size_t start = 0;
  while (start < text.size() && IsSpace(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && !IsSpace(text[end])) ++end;
  std::string word = text.substr(start, end - start);
  // Anything after the word on its line is skipped and is not part of the digest.
  size_t lineEnd = text.find('\n', end);
  std::string body = lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1);
  if (word.empty() || prefix.empty() || body.empty() || Sha3Base64(prefix + body) != word) return std::string();
  return body;
}

std::string VerifyFpiDigest(const CFileSpec& path, const std::string& prefix) {
  // Binary mode leaves the line ends to VerifyFpiDigestText.
  std::ifstream in(path.GetFullPath().ToUtf8(), std::ios::binary);
  if (!in) return std::string();
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return VerifyFpiDigestText(text, prefix);
}
