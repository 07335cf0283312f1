/*
 * Keeps a text file of script digests, one to a line, and answers whether a script's digest is in
 * it. Lookups read the file anew each time, so nothing is cached between calls.
 */
#include "python/library/ScriptTrust.h"

#include <sstream>

#include "gas/fpi/FpiDigest.h"
#include "platform/os/files/PrivateFile.h"
#include "platform/os/process/Environment.h"

namespace {

// 44 characters and a line end a digest; the list is cut off far beyond any real use.
constexpr uint64_t kMaxListBytes = 4u << 20;

std::string ReadList() {
  const std::string path = TrustedScriptsFile();
  std::string bytes;
  if (path.empty() || !platform::privatefile::ReadSmallFile(path, kMaxListBytes, bytes, true)) return std::string();
  return bytes;
}

// Whole lines are compared, so a shortened digest or one with extra characters does not match.
bool ListHas(const std::string& list, const std::string& digest) {
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);)
    if (line == digest) return true;
  return false;
}

}  // namespace

std::string TrustedScriptsFile() {
  std::string base = platform::environment::Get("XDG_CONFIG_HOME");
  // A relative value is passed over like an unset one: "cfg" leads to the .config folder under
  // HOME.
  if (base.empty() || base.front() != '/') {
    const std::string home = platform::environment::Get("HOME");
    if (home.empty()) return std::string();
    base = home + "/.config";
  }
  return base + "/Harvelle/trusted-scripts";
}

std::string ScriptDigest(const CStr& text) { return Sha3Base64(text.ToUtf8()); }

bool IsScriptTrusted(const CStr& text) { return ListHas(ReadList(), ScriptDigest(text)); }

bool TrustScript(const CStr& text) {
  const std::string path = TrustedScriptsFile();
  if (path.empty()) return false;
  std::string list = ReadList();
  const std::string digest = ScriptDigest(text);
  if (ListHas(list, digest)) return true;
  // Without this, a list lacking its last line end would join the new digest to the previous one
  // and neither would match.
  if (!list.empty() && list.back() != '\n') list.push_back('\n');
  list += digest + "\n";
  if (!platform::privatefile::MakeFolders(path.substr(0, path.rfind('/')))) return false;
  return platform::privatefile::WriteReplacing(path, list) == 0;
}
