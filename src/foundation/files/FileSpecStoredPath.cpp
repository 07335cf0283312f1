// Paths written by the Windows program, taken into this system's folders where records are read.
#include <map>
#include <optional>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "platform/os/files/PathShell.h"

namespace {

struct SStoredPathFolders {
  std::map<std::u16string, CStr> byRoot;  // keys upper-cased, "/" separators
  std::optional<CStr> fallback;
};

SStoredPathFolders& Folders() {
  static SStoredPathFolders folders;
  return folders;
}

CStr RootKey(const CStr& driveOrShare) {
  CStr key = driveOrShare;
  key.Trim();
  key.ReplaceCharUntilGone(u'\\', u'/');
  while (key.GetLength() > 2 && key.GetAt(key.GetLength() - 1) == u'/') key = key.Left(key.GetLength() - 1);
  key.MakeUpper();
  return key;
}

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// The folder followed by the steps of the rest; "." steps go, ".." steps go back no further than the folder.
CStr JoinInside(CStr folder, const CStr& rest) {
  std::vector<CStr> steps;
  int start = 0;
  const int length = rest.GetLength();
  while (start <= length) {
    int end = rest.FindChar(u'/', start);
    if (end < 0) end = length;
    CStr step = rest.Mid(start, end - start);
    if (step.IsEqualText(u"..")) {
      if (!steps.empty()) steps.pop_back();
    } else if (!step.IsEmpty() && !step.IsEqualText(u".")) {
      steps.push_back(step);
    }
    start = end + 1;
  }
  auto endsWithSlash = [](const CStr& t) { return !t.IsEmpty() && t.GetAt(t.GetLength() - 1) == u'/'; };
  while (folder.GetLength() > 1 && endsWithSlash(folder)) folder = folder.Left(folder.GetLength() - 1);
  CStr out = folder;
  for (const CStr& step : steps) {
    if (!out.IsEmpty() && !endsWithSlash(out)) out.AppendChar(u'/');
    out += step;
  }
  if (endsWithSlash(rest) && !out.IsEmpty() && !endsWithSlash(out)) out.AppendChar(u'/');
  // A last step ending in white space ("..\n" once "x/.." went) would lose it on the next read.
  out.Trim();
  return out;
}

}  // namespace

void SetStoredPathFolder(const CStr& driveOrShare, const CStr& folder) {
  CStr key = RootKey(driveOrShare);
  if (key.IsEmpty())
    Folders().fallback = folder;
  else
    Folders().byRoot[key.Text()] = folder;
}

CStr GetStoredPathFolder(const CStr& driveOrShare) {
  const SStoredPathFolders& folders = Folders();
  CStr key = RootKey(driveOrShare);
  if (!key.IsEmpty()) {
    auto it = folders.byRoot.find(key.Text());
    if (it != folders.byRoot.end()) return it->second;
  }
  if (folders.fallback) return *folders.fallback;
  return CStr::FromUtf8(platform::paths::UserDataFolder());
}

void ResetStoredPathFolders() { Folders() = SStoredPathFolders(); }

CStr ConvertStoredPath(const CStr& text) {
  CStr path = text;
  path.Trim();
  const bool drive = path.GetLength() >= 2 && IsDriveLetter(path.GetAt(0)) && path.GetAt(1) == u':';
  path.ReplaceCharUntilGone(u'\\', u'/');
  // A relative path with folders resolves inside the folder as a rooted one does, whoever wrote it; a
  // bare file name has no folder to leave and stays as it is.
  if (!drive && path.GetAt(0) != u'/')
    return path.FindChar(u'/') < 0 ? path : JoinInside(GetStoredPathFolder(CStr()), path);
  // Absolute paths of this system hold no "\"; they stay as they are.
  if (!drive && text.FindChar(u'\\') < 0) return text;

  CStr key;
  CStr rest;
  if (drive) {
    key = path.Left(2);
    rest = path.Mid(2);
  } else if (path.Left(2).IsEqualText(u"//")) {
    // "//server/share" is the root of the rest.
    int server = path.FindChar(u'/', 2);
    int share = server < 0 ? -1 : path.FindChar(u'/', server + 1);
    key = share < 0 ? path : path.Left(share);
    rest = share < 0 ? CStr() : path.Mid(share);
  } else {
    rest = path;  // the root of the current drive
  }
  // Without a known folder the path stays relative rather than pointing into the root of the file system.
  return JoinInside(GetStoredPathFolder(key), rest);
}
