// The file selector: the one file chooser of the system. A caller copies a selection mode, adjusts
// it, constructs a selector with it, adds filters and names, calls RunSelection and reads the chosen
// paths. The decisions of a run are made by a CFileSelectSession, which the presentation (the shell-
// like dialog or the selector's own list dialog) drives through a CFileSelectFace.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "persistence/files/AttrCacheDb.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsets/ReportDest.h"
#include "ui/fileselect/FileSelectMode.h"

class CWnd;
class CFileSelector;
class CFileSelectorInfo;
class CFileSelectSession;

struct SFileFilter {
  CStr description;
  CStr pattern;  // may hold several patterns joined by ";"
};

class SFileFilterList {
 public:
  explicit SFileFilterList(const SFileSelectMode& mode) : m_mode(&mode) {}

  // Adds the pair unless it is there.
  void Add(const CStr& description, const CStr& pattern);
  void AddFront(const CStr& description, const CStr& pattern);
  void AddAllFiles();
  void Clear() { m_entries.clear(); }
  const std::vector<SFileFilter>& GetEntries() const { return m_entries; }
  size_t GetCount() const { return m_entries.size(); }
  const CStr& GetCurrentPattern() const { return m_currentPattern; }
  void SetCurrentPattern(const CStr& pattern) { m_currentPattern = pattern; }
  bool GetFlag() const { return m_flag; }
  void SetFlag(bool flag) { m_flag = flag; }

  // Some entry accepts the file's extension ("*.*" accepts every file; any case).
  bool HasMatchingFilter(const CFileSpec& file) const;
  // The first single (not combined) entry whose pattern has the file's extension; null when none.
  const SFileFilter* FindMatchingEntry(const CFileSpec& file) const;

 private:
  const SFileSelectMode* m_mode;
  bool m_flag = false;
  std::vector<SFileFilter> m_entries;
  CStr m_currentPattern;
};

// The import-type list: the kinds of files the import command's selector (mode 10) offers, in order; the
// application sets it, and a mode-10 selector takes it as its filters.
std::vector<SFileFilter>& GetImportTypeList();

// One pattern ("*.SMP", "*.*") against a file's extension, without regard to case.
bool PatternAcceptsFile(const CStr& pattern, const CFileSpec& file);

// The presentation of one run: it shows the dialog, feeds the user's navigation and choices to the
// session and answers whether the session accepted a choice.
class CFileSelectFace {
 public:
  virtual ~CFileSelectFace() = default;
  virtual bool Run(CFileSelectSession& session) = 0;
  // The destination dialog after a choice (export dialog in mode 9); false when cancelled.
  virtual bool EditDestination(CReportDest& working, bool exportDialog, bool multiple) = 0;
};
// The destination dialog the faces run after a choice, installed by the report framework; without one
// the destination is taken as it is.
using EditDestinationHook = std::function<bool(CReportDest& working, bool exportDialog, bool multiple)>;
void SetEditDestinationHook(EditDestinationHook hook);
bool RunEditDestinationHook(CReportDest& working, bool exportDialog, bool multiple);

// The face used by selectors that have none of their own; without one a run ends as cancelled.
using FileSelectFaceFactory = std::function<std::unique_ptr<CFileSelectFace>(CFileSelector& selector)>;
void SetFileSelectFaceFactory(FileSelectFaceFactory factory);

class CFileSelector {
 public:
  CFileSelector(const SFileSelectMode& mode, const CFileSpec& initialSpec, CFileSelectorInfo* info, uint32_t statusMask,
                const CStr& secondText, CWnd* parent);
  virtual ~CFileSelector() = default;
  CFileSelector(const CFileSelector&) = delete;
  CFileSelector& operator=(const CFileSelector&) = delete;

  // Runs the selection; true when the user chose (and, with a destination, confirmed it).
  virtual bool RunSelection();
  bool IsCancelled() const { return m_cancelled; }
  bool GetCancelled() const { return m_cancelled; }
  void SetFace(CFileSelectFace* face) { m_face = face; }

  CStr GetSelectedFile() const { return m_chosen.empty() ? CStr() : m_chosen.front(); }
  std::vector<CFileSpec> GetSelectedFiles() const;
  const std::vector<CStr>& GetChosenPaths() const { return m_chosen; }
  CReportDest& GetReportDest() { return m_dest; }

  // Filters.
  void AddFilterPattern(const CStr& description);
  void AddFileKindFilter(int32_t kind);
  void SetFilterKinds(const std::vector<int32_t>& kinds, const CStr& description);
  void SetFilters(const std::vector<int32_t>& kinds, const CStr& description) { SetFilterKinds(kinds, description); }
  SFileFilterList& GetFilterList() { return m_filters; }
  const SFileFilterList& GetFilterList() const { return m_filters; }

  // Names handed to the folder listing and to the acceptance checks.
  void AddIncludeName(const CStr& text);
  void AddExclusionName(const CStr& text);
  void AddRegisteredNamesOfGroup(int32_t group);
  void AddRegisteredNames1() { AddRegisteredNamesOfGroup(1); }
  void AddRegisteredNames2() { AddRegisteredNamesOfGroup(2); }
  void AddRegisteredNames4() { AddRegisteredNamesOfGroup(4); }
  void AddRegisteredNames5() { AddRegisteredNamesOfGroup(5); }
  void AddRegisteredNames6() { AddRegisteredNamesOfGroup(6); }
  void AddRegisteredNames7() { AddRegisteredNamesOfGroup(7); }
  void AddInitialFile(const CStr& name) { AddIncludeName(name); }
  void AddAttributeColumnsOfKind(int32_t kind) { AddRegisteredNamesOfGroup(kind); }
  void AddAttributeColumnsKind1() { AddRegisteredNamesOfGroup(1); }
  void AddAttributeColumnsKind2() { AddRegisteredNamesOfGroup(2); }
  void AddAttributeColumnsKind4() { AddRegisteredNamesOfGroup(4); }
  void AddAttributeColumnsKind5() { AddRegisteredNamesOfGroup(5); }
  void AddAttributeColumnsKind6() { AddRegisteredNamesOfGroup(6); }
  void AddAttributeColumnsKind7() { AddRegisteredNamesOfGroup(7); }
  const std::vector<SFAttrEntry>& GetIncludeList() const { return m_include; }
  const std::vector<SFAttrEntry>& GetExclusionList() const { return m_exclusion; }

  void ApplyListFlag();
  void SkipStatusCheck() { m_skipStatusCheck = true; }

  // State of the run.
  const SFileSelectMode& GetMode() const { return m_mode; }
  CFileSelectorInfo* GetInfo() const { return m_info; }
  const CFileSpec& GetInitialSpec() const { return m_initialSpec; }
  const CStr& GetCurrentFolder() const { return m_folder; }
  // 1 when the folder is empty; 0 when it has no root, is missing or is the current folder; else the
  // folder becomes current and the rows are listed again, 1.
  int SetCurrentFolder(const CFileSpec& spec);
  const CStr& GetFileName() const { return m_fileName; }
  void SetFileName(const CStr& name) { m_fileName = name; }
  const CStr& GetSecondText() const { return m_secondText; }
  void SetSecondText(const CStr& text) { m_secondText = text; }
  const CStr& GetFilterPattern() const { return m_filterPattern; }
  void SetFilterPattern(const CStr& pattern) { m_filterPattern = pattern; }
  const CStr& GetSavedFileName() const { return m_savedFileName; }
  const CStr& GetDefaultExtension() const { return m_defaultExtension; }
  void SetDefaultExtension(const CStr& extension) { m_defaultExtension = extension; }
  uint32_t GetStatusMask() const { return m_statusMask; }
  int32_t GetStatusValue() const { return m_statusValue; }
  void SetStatusValue(int32_t status);
  bool IsTakeAll() const { return m_takeAll; }
  void SetTakeAll(bool on) { m_takeAll = on; }
  bool IsLargeLibrary() const { return m_largeLibrary; }
  void SetLargeLibrary(bool on) { m_largeLibrary = on; }
  bool IsStatusCheckSkipped() const { return m_skipStatusCheck; }
  bool UsesOwnDialog() const { return !m_mode.UsesShellDialog(); }

  // The own dialog's rows: the current folder's listing (RefreshFileRows) and those FillList shows.
  void RefreshFileRows();
  const std::vector<SFileListEntry>& GetFileRows() const { return m_rows; }
  virtual bool IsRowShown(const SFileListEntry& row) const;
  std::vector<const SFileListEntry*> GetShownRows() const;

  // After a choice: the info of the chosen file's kind takes over.
  void UpdateInfoFromFile(const CFileSpec& spec);
  void ClearChosen() { m_chosen.clear(); }
  void AddChosen(const CStr& path) { m_chosen.push_back(path); }
  void RestoreDestination() { m_dest.Assign(m_savedDest); }

 protected:
  void SetCancelled(bool cancelled) { m_cancelled = cancelled; }
  CWnd* GetParentWindow() const { return m_parent; }
  // The post-choice steps of the shell face: info, remembered folder, several files, destination.
  bool FinishShellChoice(CFileSelectFace& face);

 private:
  void CreateOwnDialogState();

  CFileSelectorInfo* m_info;
  const SFileSelectMode& m_mode;
  CStr m_folder;
  CStr m_fileName;
  CStr m_secondText;
  CStr m_filterPattern;
  // The filter pattern parsed once for all the rows it is matched against.
  mutable CStr m_parsedPatternText;
  mutable CFileSpec m_parsedPattern;
  CReportDest m_dest;
  CReportDest m_savedDest;
  std::vector<SFAttrEntry> m_include;
  std::vector<SFAttrEntry> m_exclusion;
  int32_t m_statusValue = 0;
  int32_t m_extraChoice = -1;
  CStr m_folderFieldText;
  CWnd* m_parent;
  std::vector<CStr> m_chosen;
  CFileSpec m_initialSpec;
  SFileFilterList m_filters;
  std::vector<SFileListEntry> m_rows;
  CStr m_savedFileName;
  CStr m_savedSecondText;
  CStr m_savedFilterPattern;
  uint32_t m_statusMask;
  bool m_takeAll = false;
  bool m_filtersDefault = true;
  bool m_largeLibrary = false;
  bool m_skipStatusCheck = false;
  bool m_cancelled = false;
  CStr m_defaultExtension;
  CFileSelectFace* m_face = nullptr;
};

inline std::unique_ptr<CFileSelector> MakeFileSelector(const SFileSelectMode& mode, const CFileSpec& initialSpec,
                                                       CFileSelectorInfo* info, CWnd* parent = nullptr) {
  return std::make_unique<CFileSelector>(mode, initialSpec, info, 0, CStr(), parent);
}

// Lets the user choose a picture ("*.EMF", "*.BMP"); the empty path when cancelled.
CFileSpec SelectImageFile();

// The rows of a folder (or library) with their attributes: through the file manager when there is
// one, else read from the files themselves.
int ListFolderRows(const CFileSpec& folder, std::vector<SFileListEntry>& rows, const std::vector<SFAttrEntry>& include,
                   const std::vector<SFAttrEntry>& exclusion);
// A file's attributes, read from the file itself (shared, without opening it as a document).
bool ReadFileAttributeGroup(const CFileSpec& file, CFAttrGroup& group);
