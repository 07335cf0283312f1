// The shell-like file dialog of the file selector, presented by the window layer: a dialog with the
// places, the current folder, the file view, the file name and the file types. Its event handler
// (CDialogEventHandler) answers the dialog's events against the selection session, which makes every
// decision (folder vetoes, type changes, the checks of a chosen file); the handler adds what belongs
// to the dialog itself: completing a name and asking again, applying a library's filter by an OK
// press, the column layout of the view and the places.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "platform/win/WindowSystem.h"
#include "ui/fileselect/FileSelector.h"

class CFileSelectSession;
class CShellFileDialog;

// Dialog options (the values of the shell's flags).
enum : uint32_t {
  kFosOverwritePrompt = 0x2,
  kFosPickFolders = 0x20,
  kFosForceFileSystem = 0x40,
  kFosAllowMultiSelect = 0x200,
  kFosPathMustExist = 0x800,
  kFosFileMustExist = 0x1000,
  kFosNoTestFileCreate = 0x10000,
  kFosHidePinnedPlaces = 0x40000,
};

// Control ids of the dialog.
enum : int {
  kShellPlacesId = 1160,
  kShellFolderId = 1137,
  kShellFolderLabelId = 1091,
  kShellListId = 1120,
  kShellNameId = 1152,
  kShellNameLabelId = 1090,
  kShellTypeId = 1136,
  kShellTypeLabelId = 1089,
};

// The options of the open (or save) dialog from the options it already has.
uint32_t ComputeShellDialogOptions(uint32_t existing, const SFileSelectMode& mode, bool saveDialog, bool secured);

// A property of the view's columns: format identifier (a GUID text in braces) and property id.
struct SPropertyKey {
  CStr formatId;
  uint32_t pid = 0;
  bool operator==(const SPropertyKey& o) const { return formatId.CompareNoCase(o.formatId) == 0 && pid == o.pid; }
};
SPropertyKey PropertyItemNameDisplay();
SPropertyKey PropertyDateModified();
SPropertyKey PropertyFileId();
SPropertyKey PropertyFileStatus();

// The column layout ("FileSelector" section of the application's own profile): at most 20 columns.
inline constexpr size_t kMaxShellColumns = 20;
std::vector<SPropertyKey> LoadShellColumnLayout();
bool SaveShellColumnLayout(const std::vector<SPropertyKey>& columns);
std::vector<SPropertyKey> DefaultShellColumns(const SFileSelectMode& mode);
// The application's own profile (the stand-in of its registry key); by default
// $XDG_CONFIG_HOME/Harvelle/aldrane.ini (~/.config when the variable is not set).
CFileSpec GetApplicationProfileSpec();
void SetApplicationProfileSpec(const CFileSpec& spec);

// A place of the dialog's side bar.
struct SShellPlace {
  CStr name;
  CFileSpec location;  // a folder, or a library file
};
// The program's places: the present program libraries, the settings directory, then the repository
// folder in secured mode, else the favourites (home) folder, the libraries folder and the computer.
std::vector<SShellPlace> CollectShellPlaces();

// The default extension (without its dot): of the selector's initial spec, else of the mode's filter.
CStr GetDialogDefaultExtension(const CFileSelector& selector);

class CDialogEventHandler {
 public:
  CDialogEventHandler(CFileSelector& selector, CFileSelectSession& session);

  // Answers as the shell's events do: 0 goes on, non-zero refuses (keeps the dialog open).
  int OnFileOk(CShellFileDialog& dialog);
  int OnFolderChanging(CShellFileDialog& dialog, const CFileSpec& folder);
  int OnFolderChange(CShellFileDialog& dialog);
  int OnSelectionChange(CShellFileDialog& dialog);
  int OnTypeChange(CShellFileDialog& dialog);

  bool IsFirstFolderChange() const { return m_firstFolderChange; }

 private:
  void ApplyPatternByOk(CShellFileDialog& dialog, const CFileSpec& spec);

  CFileSelector& m_selector;
  CFileSelectSession& m_session;
  bool m_firstFolderChange = true;
  bool m_skipNextFolderCheck = true;
  bool m_firstTypeChange = true;
  bool m_okReposted = false;
  bool m_nameCompleted = false;  // the OK now asked was posted with a completed name
  CFileSpec m_pendingName;
};

class CShellFileDialog : public platform::win::WindowHandler {
 public:
  CShellFileDialog(CFileSelector& selector, CFileSelectSession& session, bool saveDialog);
  ~CShellFileDialog() override;

  void SetCaption(const CStr& caption);
  // Runs the dialog modally over the parent; true when the user chose.
  bool Show(platform::win::Hwnd parent);

  // What the dialog shows and the shell's operations on it.
  platform::win::Hwnd GetDialogWindow() const { return m_window; }
  bool IsSaveDialog() const { return m_save; }
  uint32_t GetOptions() const { return m_options; }
  void SetOptions(uint32_t options) { m_options = options; }
  CStr GetFileName() const;
  void SetFileName(const CStr& name);
  // The user (or a place, or a typed folder) moves to a folder; false when the handler refused.
  bool NavigateTo(const CFileSpec& folder);
  int GetFileTypeIndex() const { return m_typeIndex; }
  // Selects the 1-based type without an event (the dialog's own set-up and the library handling).
  void SetFileTypeIndex(int index);
  // The names of the selected rows (files, or folders in folder mode), and the full paths of those
  // rows (a library's rows come from its several folders).
  std::vector<CStr> GetSelectedNames() const;
  std::vector<CStr> GetSelectedPaths() const;
  // The current selection: the typed or selected file, resolved in the current folder; empty when none.
  CFileSpec GetCurrentSelection() const;
  bool IsSelectionFolder() const;
  const std::vector<SPropertyKey>& GetColumns() const { return m_columns; }
  void SetColumns(const std::vector<SPropertyKey>& columns);
  // The view's file pattern set by a typed pattern (empty: the type's files).
  const CStr& GetViewPattern() const { return m_viewPattern; }
  // Lists the current folder again.
  void Refresh();
  const std::vector<SShellPlace>& GetPlaces() const { return m_places; }

 protected:
  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;

 private:
  struct SRow {
    CStr name;
    bool folder = false;
    CStr path;  // the row's own full path
  };
  std::vector<size_t> SelectedRows() const;
  bool IsShowingSelection(const CStr& typed) const;
  void Initialise();
  void OnOkCommand();
  void ShowRows();
  CStr SelectionText() const;

  CFileSelector& m_selector;
  CFileSelectSession& m_session;
  CDialogEventHandler m_handler;
  bool m_save;
  CStr m_caption;
  uint32_t m_options = 0;
  platform::win::Hwnd m_window = platform::win::kNoWindow;
  int m_typeIndex = 1;
  CStr m_viewPattern;
  std::vector<SRow> m_rows;
  std::vector<SPropertyKey> m_columns;
  std::vector<SShellPlace> m_places;
  bool m_filling = false;
};

// Runs the shell-like dialog for the selector: 1 when the user chose (the session filled the chosen
// paths; the result text gets the first, the result spec the first file, or the folder in mode 12),
// 2 when cancelled or when the dialog could not be made.
int RunShellDialog(CFileSelector& selector, CFileSelectSession& session, CFileSpec& resultSpec, CStr& resultText,
                   const CStr& caption, platform::win::Hwnd parent = platform::win::kNoWindow);

// The face of the shell modes.
class CShellDialogFace : public CFileSelectFace {
 public:
  explicit CShellDialogFace(CFileSelector& selector, platform::win::Hwnd parent = platform::win::kNoWindow)
      : m_selector(selector), m_parent(parent) {}
  bool Run(CFileSelectSession& session) override;
  // No destination dialog exists in this system yet: the destination stays as the choice made it.
  bool EditDestination(CReportDest& working, bool exportDialog, bool multiple) override;

 private:
  CFileSelector& m_selector;
  platform::win::Hwnd m_parent;
};

// The pattern of the first entry of the import-type list (FileSelector.h), or an empty text.
CStr GetFirstImportPattern();
