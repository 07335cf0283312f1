// CFileSpec: the file-path value of the system, kept whole and as its components (root, directory, name,
// extension, and the folder and file name built from them), with "/" as the separator ("\" is taken
// on input). The root of an absolute path is "/", of a network path "//server" (or "//" alone); a
// relative path has no root and its directory no leading "/" ("data/x.smp" stays relative).
// File-system errors inside its operations go to the application log (text 2719 with the path).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "foundation/files/BaseDataContainer.h"
#include "foundation/text/Str.h"

namespace NMeta {
struct SMemberDesc;
struct STypeValue;
}  // namespace NMeta

class CFileSpec : public CBaseDataContainer {
 public:
  CFileSpec() = default;
  // A copy takes the other value's pieces when they are the ones its full path parses to; a value changed by
  // a piece's setter is parsed again from its full path (the network-path flag worked out again). A moved-from
  // value is empty.
  CFileSpec(const CFileSpec& other);
  CFileSpec(CFileSpec&& other) noexcept;
  CFileSpec(const CStr& path);      // NOLINT: paths convert from texts
  CFileSpec(const char16_t* path);  // NOLINT; a null pointer gives the empty value
  ~CFileSpec() override = default;

  static CFileSpec CFileSpecFromCStr(const CStr& path) { return CFileSpec(path); }

  CFileSpec& operator=(const CFileSpec& other) { return Assign(other); }
  CFileSpec& operator=(CFileSpec&& other) noexcept;
  CFileSpec& Assign(const CFileSpec& other);
  CFileSpec& Assign(const CStr& path);
  CFileSpec& Assign(const char16_t* path);

  // Setters; each keeps the components it does not name.
  void SetPath(const CStr& path);
  void SetFolder(const CStr& folder);      // a trailing wildcard file name is left out
  void SetFileName(const CStr& fileName);  // name and extension
  void SetName(const CStr& text);          // the stem of the text
  void SetExtension(const CStr& text);     // "gif" -> ".gif", "tar.gz" -> ".gz", "" removes it
  void SetNameAndExtension(const CStr& name, const CStr& extension);
  CStr SetFileNameFromPath(const CStr& path);
  CStr SetNameFromPath(const CStr& path);
  void Clear() override;
  // Makes an incomplete path absolute against the base.
  void ResolveRelative(const CFileSpec& base);
  void CompleteFrom(const CFileSpec& base) { ResolveRelative(base); }

  const CStr& GetFullPath() const { return m_fullPath; }
  const CStr& GetRoot() const { return m_root; }
  const CStr& GetDirectory() const { return m_directory; }
  const CStr& GetName() const { return m_name; }
  const CStr& GetExtension() const { return m_extension; }
  const CStr& GetFolder() const { return m_folder; }
  const CStr& GetFileName() const { return m_fileName; }
  int32_t GetNetworkPathFlag() const { return m_networkPath; }
  bool IsNetworkPath() const { return m_networkPath != 0; }
  CStr GetExtensionWithoutDot() const;
  CStr GetCompactPath(int maxChars) const;

  // Full paths equal. The file system tells case apart, so this comparison does too.
  bool IsSamePath(const CFileSpec& other) const;
  bool IsOtherPath(const CFileSpec& other) const { return !IsSamePath(other); }
  // Collating, case-sensitive order of the full paths.
  int Compare(const CFileSpec& other) const;
  // Extensions are compared without regard to case ("*.SMP" finds "a.smp").
  bool IsSameExtension(const CFileSpec& other) const;
  bool HasExtensionIn(const std::vector<CFileSpec>& list) const;
  bool IsEmpty() const;
  bool IsEqualToDefault() const { return IsEmpty(); }
  bool HasWildcards() const;
  bool IsCompletePath() const;
  bool MatchesPattern(const CFileSpec& pattern) const;

  // Root, directory, name and extension all given, no wildcards: the names that folder scans (write
  // times, the attribute cache) take as documents.
  bool HasEveryComponent() const;

  // File-system operations; errors are logged and give the failure answer.
  // Anything (file or folder) at a path with a root, a directory and a file name, whatever the name.
  bool FileExists() const;
  bool FolderExists() const;
  bool RootExists() const;
  bool CanWrite(bool tryOpen) const;
  bool DeleteFile() const;
  bool CreateFolder() const;
  int64_t GetFolderLastWriteTime() const;
  int64_t GetLastWriteTime() const { return GetFolderLastWriteTime(); }
  int64_t GetNewestWriteTime() const;
  bool MakeTempFile(const CStr& folder, const CStr& prefix);

  // Binary form: 0xE0, 16-bit version 1, the full path as a CStr; older records hold 80 narrow bytes.
  // Paths written by the Windows program are taken into this system's folders on reading.
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) const override;

  // The metadata layer's description of the value at desc.address (a CFileSpec): one node of the full
  // path, the path in double quotes and the label. Defined with the metadata layer, which registers it.
  static NMeta::STypeValue& DescribeValue(const NMeta::SMemberDesc& desc, NMeta::STypeValue& node);

  // Profile (INI) access to the file this value names. Section indexes: 0 "public", 1 "private".
  void GetProfileInt(const CStr& section, const CStr& key, int32_t& value, int32_t defaultValue) const;
  void GetProfileString(const CStr& section, const CStr& key, CStr& value, int bufferSize,
                        const CStr& defaultValue) const;
  void GetProfileDouble(const CStr& section, const CStr& key, double& value, double defaultValue) const;
  void GetProfileIntBySection(int sectionIndex, const CStr& key, int32_t& value, int32_t defaultValue) const;
  void GetProfileStringBySection(int sectionIndex, const CStr& key, CStr& value, int bufferSize,
                                 const CStr& defaultValue) const;
  int WriteProfileString(const CStr& section, const CStr& key, const CStr& value) const;
  int WriteProfileInt(const CStr& section, const CStr& key, int32_t value) const;
  void WriteProfileStringBySection(int sectionIndex, const CStr& key, const CStr& value) const;
  void WriteProfileIntBySection(int sectionIndex, const CStr& key, int32_t value) const;
  bool ClearProfileSection(const CStr& section) const;
  bool SwapProfileSections(const CStr& sectionA, const CStr& sectionB) const;
  bool ClearSection(const CStr& section) const { return ClearProfileSection(section); }
  bool SwapSections(const CStr& sectionA, const CStr& sectionB) const {
    return SwapProfileSections(sectionA, sectionB);
  }

 private:
  static CStr NormalizeText(const CStr& text, int32_t& networkFlag);
  void SetNameFromText(const CStr& text);
  void SetExtensionFromText(const CStr& text);
  void SetRootFromText(const CStr& text);
  void SetDirectoryFromText(const CStr& text);
  void SetFolderFromText(const CStr& text);
  void Recompose();
  template <typename Other>
  void TakePieces(Other&& other);

  CStr m_fullPath;
  CStr m_root;
  CStr m_directory;
  CStr m_name;
  CStr m_extension;
  CStr m_folder;
  CStr m_fileName;
  int32_t m_networkPath = 0;
  // The pieces are those SetPath gives for m_fullPath: a copy can take them as they are.
  bool m_parsed = true;
};

// The empty path, passed where an operation takes a path but no file is meant.
extern const CFileSpec EmptyFileSpec;

// Text against pattern: "*" (a run of them counts once) ends the comparison, "?" is a plain character,
// letters match without regard to case; an empty text or pattern matches.
bool WildcardMatch(const CStr& text, const CStr& pattern);

// Paths that the Windows program stored in records ("C:\Data\a.SMP", "\\server\share\x", "\Data\a.SMP"):
// the separators become "/" and the drive or share is replaced by the folder mapped to it, so that the
// path lands inside that folder ("." and ".." steps never lead out of it). A path without a drive or
// share ("Data\a.SMP") only has its separators turned; other texts come back unchanged.
CStr ConvertStoredPath(const CStr& text);
// The folder a drive ("C:") or share ("\\server\share") maps to; an empty key sets the folder of every
// drive and share without one of its own. Until set, that is the user's data folder.
void SetStoredPathFolder(const CStr& driveOrShare, const CStr& folder);
CStr GetStoredPathFolder(const CStr& driveOrShare);
void ResetStoredPathFolders();
