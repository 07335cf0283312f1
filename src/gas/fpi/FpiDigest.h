// The digest line of gas property exchange files ("*.FPI"): the first word of an importable file is the
// Base64 SHA3-256 digest of a prefix text followed by the rest of the file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CFileSpec;

// The 44-character Base64 text of the SHA3-256 digest (FIPS 202) of the bytes.
std::string Sha3Base64(std::string_view bytes);

// The prefix is a setting of the installation, never built in, logged or shown. Without a source, or
// when the source has none, no file imports.
using FpiPrefixSource = std::function<std::optional<std::string>()>;
void SetFpiDigestPrefixSource(FpiPrefixSource source);
std::optional<std::string> FpiDigestPrefix();

// The body (everything after the digest line, CR LF read as LF) when the first word of the text is the
// digest of prefix + body; else empty.
std::string VerifyFpiDigestText(std::string_view text, const std::string& prefix);
// The same for a file; an unreadable file gives an empty body.
std::string VerifyFpiDigest(const CFileSpec& path, const std::string& prefix);
