/*
 * Splits a path text into root, directory, name and extension, joins the pieces again and asks the
 * file system about the result. SetPath normalizes the text, cuts off the file name and hands the
 * rest to the root and folder steps; the other setters replace only their own part. Both routes
 * pass through Recompose, which derives folder, file name and full path from the four pieces.
 * m_networkPath steers how the root is read, and m_parsed tells a copy whether the pieces can be
 * taken as they are.
 */
#include "foundation/files/FileSpec.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/os/files/FolderListing.h"
#include "platform/os/files/PathShell.h"
#include "platform/text/Text.h"

namespace fs = boost::filesystem;

const CFileSpec EmptyFileSpec{CStr()};

namespace {

constexpr uint32_t kFileErrorTextId = 2719;
constexpr uint16_t kBinaryVersion = 1;
constexpr int kNarrowFieldBytes = 80;
constexpr size_t kMaxTempFolderChars = 2048;

fs::path ToPath(const CStr& text) { return fs::path(text.ToUtf8()); }
CStr FromPath(const fs::path& path) { return CStr::FromUtf8(path.string()); }

bool StartsWithSlash(const CStr& t) { return !t.IsEmpty() && t.GetAt(0) == u'/'; }
bool EndsWithSlash(const CStr& t) { return !t.IsEmpty() && t.GetAt(t.GetLength() - 1) == u'/'; }
bool HasWildcardChars(const CStr& t) { return t.FindChar(u'*') >= 0 || t.FindChar(u'?') >= 0; }

// The last element of a working text, unless it is the root name ("//server").
CStr LastElement(const CStr& text) {
  if (text.IsEmpty() || EndsWithSlash(text)) return CStr();
  CStr element = FromPath(ToPath(text).filename());
  return element.FindChar(u'/') >= 0 ? CStr() : element;
}

// The last element without its trailing dots and white space (they end no extension, and a path loses
// trailing white space when it is read), so that a path reads back the same; an element of dots alone stays,
// without trailing white space.
CStr NameElement(const CStr& text) {
  CStr element = LastElement(text);
  CStr name = element;
  auto endsInTail = [](const CStr& t) {
    const char16_t last = t.GetAt(t.GetLength() - 1);
    return last == u'.' || platform::text::IsSpace(last);
  };
  while (!name.IsEmpty() && endsInTail(name)) name = name.Left(name.GetLength() - 1);
  if (!name.IsEmpty()) return name;
  element.TrimRight();
  return element;
}

// The path as the path type prints itself: in double quotes, "&" before every quote and "&".
CStr QuotedPath(const CStr& path) {
  CStr out(u"\"");
  for (char16_t c : path.Text()) {
    if (c == u'"' || c == u'&') out.AppendChar(u'&');
    out.AppendChar(c);
  }
  out.AppendChar(u'"');
  return out;
}

void LogFileError(const CStr& path) { LogMessage(FormatId(kFileErrorTextId, QuotedPath(path)), kSeverityNormal); }

// The base directory one level up: "/a/b/" -> "/a", "/a" -> "".
CStr OneLevelUp(CStr dir) {
  // The trailing slash goes first; otherwise the search would find it and "/a/b/" would become
  // only "/a/b".
  if (EndsWithSlash(dir)) dir = dir.Left(dir.GetLength() - 1);
  int pos = dir.ReverseFindFrom(u'/');
  return pos >= 0 ? dir.Left(pos) : CStr();
}

// An empty side adds no separator, so a relative result stays relative. Doubled slashes, as from
// "/a/" and "b/", are left for Recompose to collapse.
CStr JoinDirectories(const CStr& a, const CStr& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return a + CStr(u"/") + b;
}

}  // namespace

// ---- construction ----

CFileSpec::CFileSpec(const CFileSpec& other) : CBaseDataContainer() { TakePieces(other); }
CFileSpec::CFileSpec(CFileSpec&& other) noexcept : CBaseDataContainer() {
  TakePieces(std::move(other));
  // Moved-from strings have no guaranteed content; Clear makes the source a proper empty path
  // again.
  other.Clear();
}
CFileSpec::CFileSpec(const CStr& path) { SetPath(path); }
CFileSpec::CFileSpec(const char16_t* path) {
  if (path) SetPath(CStr(path));
}

CFileSpec& CFileSpec::Assign(const CFileSpec& other) {
  if (this != &other) TakePieces(other);
  return *this;
}

CFileSpec& CFileSpec::operator=(CFileSpec&& other) noexcept {
  // Without this test a self-move would end in Clear and lose the path.
  if (this != &other) {
    TakePieces(std::move(other));
    other.Clear();
  }
  return *this;
}

// The other value's pieces as they are, or its full path parsed again when they are not what it parses to. A
// moved value leaves its strings behind (a parse from its text allocates: a failure there ends the program).
template <typename Other>
void CFileSpec::TakePieces(Other&& other) {
  if (!other.m_parsed) {
    SetPath(other.m_fullPath);
    return;
  }
  m_fullPath = std::forward<Other>(other).m_fullPath;
  m_root = std::forward<Other>(other).m_root;
  m_directory = std::forward<Other>(other).m_directory;
  m_name = std::forward<Other>(other).m_name;
  m_extension = std::forward<Other>(other).m_extension;
  m_folder = std::forward<Other>(other).m_folder;
  m_fileName = std::forward<Other>(other).m_fileName;
  m_networkPath = other.m_networkPath;
  m_parsed = true;
}

CFileSpec& CFileSpec::Assign(const CStr& path) {
  SetPath(path);
  return *this;
}

// A null pointer empties the value, which may still hold an older path.
CFileSpec& CFileSpec::Assign(const char16_t* path) {
  if (path)
    SetPath(CStr(path));
  else
    Clear();
  return *this;
}

// ---- parsing ----

CStr CFileSpec::NormalizeText(const CStr& text, int32_t& networkFlag) {
  // The flag becomes 1 for a text of more than two characters that starts with two slashes of
  // either kind: "//srv/a.txt" gives 1, "//" alone gives 0. It is written on every call, so
  // setters that must not change m_networkPath pass a local variable.
  networkFlag = 0;
  // Through its UTF-8 form, as the path type holds it: each unpaired surrogate becomes U+FFFD, so the parts
  // split from that form are found again in the text.
  CStr copy = CStr::FromUtf8(text.ToUtf8());
  copy.Trim();
  if (copy.IsEmpty()) return copy;
  copy.ReplaceCharUntilGone(u'\\', u'/');
  if (copy.GetLength() > 2 && copy.GetAt(0) == u'/' && copy.GetAt(1) == u'/') networkFlag = 1;
  return copy;
}

// Takes the stem of the last element: "/d/a.tar.gz" gives "a.tar", and a text that ends in a slash
// gives no name.
void CFileSpec::SetNameFromText(const CStr& text) {
  m_name.Empty();
  CStr element = NameElement(text);
  if (element.IsEmpty()) return;
  // An element of dots alone is its name, without an extension.
  m_name = element.GetAt(element.GetLength() - 1) == u'.' ? element : FromPath(fs::path(element.ToUtf8()).stem());
}

// Starts from the same trimmed element as SetNameFromText, so name and extension joined are a
// piece of the text that SetPath can find and cut off.
void CFileSpec::SetExtensionFromText(const CStr& text) {
  m_extension.Empty();
  CStr element = NameElement(text);
  if (element.IsEmpty() || element.GetAt(element.GetLength() - 1) == u'.') return;
  CStr extension = FromPath(fs::path(element.ToUtf8()).extension());
  if (!extension.IsEmpty() && extension.GetAt(0) != u'.') extension = CStr(u".") + extension;
  if (extension.GetLength() > 1) m_extension = extension;
}

// Reads m_networkPath, which must already belong to the same text. "//srv/share/" gives "//srv",
// "/a/" gives "/", and "a/" gives an empty root, the mark of a relative path.
void CFileSpec::SetRootFromText(const CStr& text) {
  CStr rootName = FromPath(ToPath(text).root_name());
  if (rootName.IsEqualText(u"//") && !m_networkPath) rootName.Empty();  // "//" alone is the root "/"
  if (!rootName.IsEmpty())
    m_root = rootName;
  else if (m_networkPath)
    m_root = u"//";
  else if (StartsWithSlash(text))
    m_root = u"/";
  else
    m_root.Empty();
}

// Needs m_root to be set already, since it decides whether the directory gets a leading slash.
// With the root "//srv" the text "//srv/share" becomes "/share/"; with an empty root "a/b" becomes
// "a/b/". A text with wildcards counts as no directory, which leaves "/" for a rooted path.
void CFileSpec::SetDirectoryFromText(const CStr& text) {
  m_directory.Empty();
  if (!text.IsEmpty() && !HasWildcardChars(text)) {
    CStr rest = text;
    CStr rootName = FromPath(ToPath(rest).root_name());
    if (!rootName.IsEmpty()) rest.RemoveFirst(rootName);
    if (!rest.IsEmpty()) {
      // A relative path keeps its relative directory; any other gets its leading "/".
      bool rooted = !m_root.IsEmpty() || StartsWithSlash(rest);
      CStr dir = FromPath(ToPath(rest).relative_path());
      if (rooted && !StartsWithSlash(dir)) dir = CStr(u"/") + dir;
      if (!dir.IsEmpty() && !EndsWithSlash(dir)) dir.AppendChar(u'/');
      m_directory = dir;
    }
  }
  if (m_directory.IsEmpty() && !m_root.IsEmpty()) m_directory = u"/";
}

// The whole text is read as a folder, last element included, so "/a/b" becomes "/a/b/". An empty
// text removes the directory but leaves the root.
void CFileSpec::SetFolderFromText(const CStr& text) {
  int32_t flag = 0;
  CStr work = NormalizeText(text, flag);
  if (work.IsEmpty()) {
    m_directory.Empty();
    Recompose();
    return;
  }
  if (HasWildcardChars(work)) {
    CFileSpec split;
    split.SetNameFromText(work);
    split.SetExtensionFromText(work);
    CStr fileName = split.m_name + split.m_extension;
    int pos = fileName.IsEmpty() ? -1 : work.FindLast(fileName);
    if (pos >= 0) work = work.Left(pos);
  }
  SetDirectoryFromText(work);
  Recompose();
}

void CFileSpec::Recompose() {
  m_root.ReplaceCharUntilGone(u'\\', u'/');
  m_directory.ReplaceCharUntilGone(u'\\', u'/');
  m_directory.ReplaceUntilGone(CStr(u"//"), CStr(u"/"));
  if (!m_root.IsEmpty() && !m_directory.IsEmpty() && !StartsWithSlash(m_directory))
    m_directory = CStr(u"/") + m_directory;
  m_fileName = m_name + m_extension;
  // Root "/" and directory "/a/" share one slash and give the folder "/a/"; plain joining would
  // give "//a/", which reads as a network path. Root "//srv" and directory "/share/" are joined as
  // they stand.
  if (m_root.IsEqualText(u"/")) {
    // The root "/" is the directory's own leading separator.
    m_folder = m_directory.IsEmpty() ? CStr(u"/") : m_directory;
  } else if (!m_directory.IsEmpty() || m_root.IsEmpty()) {
    m_folder = m_root + m_directory;
  } else {
    m_folder = m_root + CStr(u"/");
  }
  m_fullPath = (m_root.IsEqualText(u"/") ? m_folder : m_root + m_directory) + m_fileName;
  // A piece's setter may leave pieces that the full path would not parse to (SetNameFromPath("b.c") without an
  // extension); SetPath marks its own result again.
  m_parsed = false;
}

void CFileSpec::SetPath(const CStr& path) {
  Clear();
  CStr work = NormalizeText(path, m_networkPath);
  if (!work.IsEmpty()) {
    SetNameFromText(work);
    SetExtensionFromText(work);
    CStr fileName = m_name + m_extension;
    if (!fileName.IsEmpty()) {
      // The search takes the last match, so "/a.txt/a.txt" is cut at position 7 to "/a.txt/" and
      // the folder of the same name survives. Trailing dots after the name go with the cut.
      int pos = work.FindLast(fileName);
      if (pos >= 0) work = work.Left(pos);
    }
    SetRootFromText(work);
    SetFolderFromText(work);
  }
  Recompose();
  m_parsed = true;
}

// Replaces root and directory and keeps the file name. m_networkPath is renewed first because
// SetRootFromText reads it. A relative folder turns an absolute path into a relative one.
void CFileSpec::SetFolder(const CStr& folder) {
  CStr work = NormalizeText(folder, m_networkPath);
  SetRootFromText(work);
  SetFolderFromText(work);
}

// Keeps root and directory; folders in the argument are passed over. A name without an extension
// also removes the old one: "y" turns "/a/x.deg" into "/a/y".
void CFileSpec::SetFileName(const CStr& fileName) {
  int32_t flag = 0;
  CStr work = NormalizeText(fileName, flag);
  SetNameFromText(work);
  if (!m_name.IsEmpty()) work.RemoveFirst(m_name);
  SetExtensionFromText(work);
  Recompose();
}

// Only the stem is taken: "b.c" sets the name "b", and the extension the value already has stays.
void CFileSpec::SetName(const CStr& text) {
  int32_t flag = 0;
  SetNameFromText(NormalizeText(text, flag));
  Recompose();
}

// "deg" and ".deg" mean the same here; an empty text or a lone dot removes the extension.
void CFileSpec::SetExtension(const CStr& text) {
  int32_t flag = 0;
  CStr work = NormalizeText(text, flag);
  if (!work.IsEmpty() && work.FindChar(u'.') < 0) work = CStr(u".") + work;
  SetExtensionFromText(work);
  Recompose();
}

void CFileSpec::SetNameAndExtension(const CStr& name, const CStr& extension) {
  SetName(name);
  SetExtension(extension);
}

// Uses what follows the last slash and keeps this value's own folder; a path that ends in a slash
// therefore empties the file name.
CStr CFileSpec::SetFileNameFromPath(const CStr& path) {
  int32_t flag = 0;
  CStr work = NormalizeText(path, flag);
  int pos = work.ReverseFindFrom(u'/');
  SetFileName(pos >= 0 ? work.Mid(pos + 1) : work);
  return m_fileName;
}

// Unlike SetName, this takes the last element whole: "/a/b.c" given to a value with the extension
// ".deg" makes the file name "b.c.deg".
CStr CFileSpec::SetNameFromPath(const CStr& path) {
  int32_t flag = 0;
  CStr work = NormalizeText(path, flag);
  int pos = work.ReverseFindFrom(u'/');
  m_name = pos >= 0 ? work.Mid(pos + 1) : work;
  Recompose();
  return m_name;
}

void CFileSpec::Clear() {
  m_fullPath.Empty();
  m_root.Empty();
  m_directory.Empty();
  m_name.Empty();
  m_extension.Empty();
  m_folder.Empty();
  m_fileName.Empty();
  m_networkPath = 0;
  // Empty pieces are what an empty text parses to, so a copy may take them over directly.
  m_parsed = true;
}

// Completes a relative path from the base, or becomes the base when this path is empty. With the
// base "/data/run/x.deg", "../y.deg" gets the root "/", takes "/data/run/" one level up to "/data"
// and ends as "/data/y.deg".
void CFileSpec::ResolveRelative(const CFileSpec& base) {
  if (IsEmpty()) {
    SetPath(base.m_fullPath);
    return;
  }
  CFileSpec resolved;
  resolved.SetFileName(m_fileName);
  const CFileSpec& rootSource = m_root.IsEmpty() ? base : *this;
  resolved.m_root = rootSource.m_root;
  resolved.m_networkPath = rootSource.m_networkPath;
  resolved.Recompose();

  CStr text;
  if (m_directory.IsEmpty()) {
    text = base.m_directory;
  } else {
    // Leading "." and ".." steps of this directory; ".." takes the base one level up while it lasts.
    CStr dir = m_directory;
    CStr baseDir = base.m_directory;
    for (;;) {
      if (dir.Left(2).IsEqualText(u"./")) {
        dir = dir.Mid(2);
      } else if (dir.Left(3).IsEqualText(u"../") && !baseDir.IsEmpty()) {
        dir = dir.Mid(3);
        baseDir = OneLevelUp(baseDir);
      } else {
        break;
      }
    }
    text = JoinDirectories(baseDir, dir);
  }
  // An empty text would leave no directory, and the root "//srv" and the file name "y.deg" would
  // run together as "//srvy.deg".
  if (text.IsEmpty() && !resolved.m_root.IsEmpty()) text = u"/";
  resolved.SetFolderFromText(text);
  // Parsing the composed text sets all pieces and m_networkPath afresh and marks them as parsed.
  SetPath(resolved.m_fullPath);
}

// ---- queries ----

CStr CFileSpec::GetExtensionWithoutDot() const { return m_extension.IsEmpty() ? m_extension : m_extension.Mid(1); }

CStr CFileSpec::GetCompactPath(int maxChars) const {
  // A negative limit must not reach the cast, which would turn it into a huge one.
  return CStr(platform::paths::CompactPath(m_fullPath.View(), maxChars > 0 ? static_cast<size_t>(maxChars) : 0));
}

// Compares the texts exactly, case included; links and ".." steps are not resolved, so two
// spellings of one file differ.
bool CFileSpec::IsSamePath(const CFileSpec& other) const { return m_fullPath.Text() == other.m_fullPath.Text(); }

int CFileSpec::Compare(const CFileSpec& other) const { return m_fullPath.Compare(other.m_fullPath); }

// Case does not count here: ".DEG" equals ".deg", and two paths without an extension are the same.
bool CFileSpec::IsSameExtension(const CFileSpec& other) const {
  return m_extension.CompareNoCase(other.m_extension) == 0;
}

bool CFileSpec::HasExtensionIn(const std::vector<CFileSpec>& list) const {
  return std::any_of(list.begin(), list.end(), [this](const CFileSpec& f) { return IsSameExtension(f); });
}

// The full path of EmptyFileSpec is the empty text.
bool CFileSpec::IsEmpty() const { return m_fullPath.IsEmpty(); }

bool CFileSpec::HasWildcards() const { return m_fileName.FindChar(u'*') >= 0 || m_fullPath.FindChar(u'?') >= 0; }

bool CFileSpec::IsCompletePath() const {
  if (HasWildcards() || m_root.IsEmpty() || m_directory.IsEmpty() || m_name.IsEmpty() || m_extension.IsEmpty())
    return false;
  return ToPath(m_fullPath).is_absolute();
}

// Name and extension are tested separately, and the folders play no part.
bool CFileSpec::MatchesPattern(const CFileSpec& pattern) const {
  return WildcardMatch(m_extension, pattern.m_extension) && WildcardMatch(m_name, pattern.m_name);
}

// An empty text or pattern matches. Without a star the two must be equal apart from case; with
// one, only the characters before the first star are compared, over the text's length at most. So
// "run*7" accepts "RUN12", and "?" stands only for itself.
bool WildcardMatch(const CStr& text, const CStr& pattern) {
  if (text.IsEmpty() || pattern.IsEmpty()) return true;
  CStr p = pattern;
  p.ReplaceUntilGone(CStr(u"**"), CStr(u"*"));
  p.MakeUpper();
  CStr t = text;
  t.MakeUpper();
  int star = p.FindChar(u'*');
  if (star < 0) return t.Compare(p) == 0;
  int n = std::min(star, t.GetLength());
  for (int i = 0; i < n; ++i)
    if (p.GetAt(i) != t.GetAt(i)) return false;
  return true;
}

// ---- file system ----

bool CFileSpec::HasEveryComponent() const {
  return !m_root.IsEmpty() && !m_directory.IsEmpty() && !m_name.IsEmpty() && !m_extension.IsEmpty() && !HasWildcards();
}

// A relative path answers false without a look at the disk, because a root is required. A folder
// of that name also counts as existing, since exists does not ask for the kind.
bool CFileSpec::FileExists() const {
  if (m_root.IsEmpty() || m_directory.IsEmpty() || m_fileName.IsEmpty() || HasWildcards()) return false;
  try {
    return fs::exists(ToPath(m_fullPath));
  } catch (const std::exception&) {
    LogFileError(m_fullPath);
    return false;
  }
}

bool CFileSpec::FolderExists() const {
  if (m_root.IsEmpty()) return false;
  try {
    return fs::is_directory(ToPath(m_folder));
  } catch (const std::exception&) {
    LogFileError(m_folder);
    return false;
  }
}

bool CFileSpec::RootExists() const {
  if (m_root.IsEmpty()) return false;
  // A network root counts as present without a query, so true does not show that the server
  // answers.
  if (m_networkPath) return true;
  try {
    return fs::exists(ToPath(m_root));
  } catch (const std::exception&) {
    LogFileError(m_root);
    return false;
  }
}

// A file that does not exist yet counts as writable once its folder exists; nothing is created to
// find out. For an existing file one write bit of owner, group or others is enough, whoever runs
// the program, and tryOpen adds the real attempt.
bool CFileSpec::CanWrite(bool tryOpen) const {
  if (!FolderExists()) return false;
  if (!FileExists()) return true;
  boost::system::error_code ec;
  fs::file_status status = fs::status(ToPath(m_fullPath), ec);
  if (ec) return false;
  if ((status.permissions() & (fs::owner_write | fs::group_write | fs::others_write)) == 0) return false;
  if (!tryOpen) return true;
  // Append mode leaves the contents as they are, where a plain open for output would truncate the
  // file.
  std::ofstream file(m_fullPath.ToUtf8(), std::ios::out | std::ios::app | std::ios::binary);
  return file.is_open();
}

// False means that nothing was there to delete or that the removal failed; only the failure is
// logged.
bool CFileSpec::DeleteFile() const {
  if (!FileExists()) return false;
  try {
    fs::remove(ToPath(m_fullPath));
    return true;
  } catch (const std::exception&) {
    LogFileError(m_fullPath);
    return false;
  }
}

// Makes one level only: when the parent folder is missing, create_directory fails, which is logged
// and answered with false. An existing folder counts as success.
bool CFileSpec::CreateFolder() const {
  if (FolderExists()) return true;
  try {
    return fs::create_directory(ToPath(m_folder));
  } catch (const std::exception&) {
    LogFileError(m_folder);
    return false;
  }
}

int64_t CFileSpec::GetFolderLastWriteTime() const {
  if (!FolderExists()) return 0;
  try {
    return static_cast<int64_t>(fs::last_write_time(ToPath(m_folder)));
  } catch (const std::exception&) {
    LogFileError(m_folder);
    return 0;
  }
}

// Gives the path's own time when it exists; otherwise the file name is ignored and the newest
// entry of the folder counts. 0 stands for no folder, no usable entry or an error.
int64_t CFileSpec::GetNewestWriteTime() const {
  if (FileExists()) {
    try {
      return static_cast<int64_t>(fs::last_write_time(ToPath(m_fullPath)));
    } catch (const std::exception&) {
      LogFileError(m_fullPath);
      return 0;
    }
  }
  if (!FolderExists()) return 0;
  std::vector<std::string> names;
  if (platform::ListFolder(m_folder.ToUtf8(), names) != 0) {
    LogFileError(m_folder);
    return 0;
  }
  int64_t newest = 0;
  for (const std::string& name : names) {
    CFileSpec entry(m_folder + CStr::FromUtf8(name));
    // Entries without an extension, such as "README", are passed over because every component is
    // required.
    if (!entry.HasEveryComponent() || !entry.FileExists()) continue;
    // An entry that went away meanwhile is left out.
    boost::system::error_code ec;
    auto time = fs::last_write_time(ToPath(entry.m_fullPath), ec);
    if (ec) {
      LogFileError(entry.m_fullPath);
      continue;
    }
    newest = std::max(newest, static_cast<int64_t>(time));
  }
  return newest;
}

// An empty folder means the system's temporary folder, an empty prefix means "hvl". The length
// limit counts characters of the text, not UTF-8 bytes. This value changes only once a name has
// been made, so a false answer leaves the old path.
bool CFileSpec::MakeTempFile(const CStr& folder, const CStr& prefix) {
  std::string dir;
  if (folder.IsEmpty()) {
    dir = platform::paths::TempFolder();
  } else {
    int32_t flag = 0;
    dir = NormalizeText(folder, flag).ToUtf8();
  }
  if (dir.empty() || CStr::FromUtf8(dir).GetLength() > static_cast<int>(kMaxTempFolderChars)) return false;
  std::string made = platform::paths::MakeTempFile(dir, prefix.IsEmpty() ? std::string("hvl") : prefix.ToUtf8());
  if (made.empty()) return false;
  SetPath(CStr::FromUtf8(made));
  return true;
}

// ---- binary form ----

bool CFileSpec::Write(std::ostream& out) const {
  // Three bytes precede the path: the marker, then the version with its low byte first, so version
  // 1 is written as 1, 0. The pieces are not stored, since Read gets them back by parsing.
  const char head[3] = {static_cast<char>(CStr::kWideMarker), static_cast<char>(kBinaryVersion & 0xFF),
                        static_cast<char>(kBinaryVersion >> 8)};
  out.write(head, sizeof head);
  m_fullPath.WriteBinary(out);
  return out.good();
}

// The marker decides between the wide form and a narrow field of 80 bytes. SetPath runs even after
// a failed read, so on false the value may hold part of a path; CBaseDataContainer::Load clears it
// in that case.
bool CFileSpec::Read(std::istream& in) {
  CStr text;
  if (CStr::PeekWideMarker(in)) {
    char head[3];
    in.read(head, sizeof head);  // marker and version; the version is not checked
    text.ReadBinary(in);
  } else {
    text.ReadNarrowChars(in, kNarrowFieldBytes);
  }
  SetPath(ConvertStoredPath(text));
  return in.good();
}
