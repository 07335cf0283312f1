// The decisions of one file selection, apart from their presentation. The presentation (or a test)
// tells the session where the user goes and what the user types, selects and confirms; the session
// answers what the view shows, refuses with the system's messages, and on acceptance fills the
// selector's chosen paths.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"

class CFileSelector;

class CFileSelectSession {
 public:
  enum EResult { kAccepted, kRefused, kKeptOpen };

  explicit CFileSelectSession(CFileSelector& selector);

  // The user moves to a folder (or library); false when refused (secured mode: message 3689). The
  // shell face's first move, its own start-up in the initial folder, passes unchecked.
  bool ChangeFolder(const CFileSpec& folder);
  // Shell face: the user picks the file type of that 1-based index.
  void ChangeType(int index);
  int GetTypeIndex() const { return m_typeIndex; }
  const CStr& GetTypePattern() const { return m_typePattern; }
  // What the view lists now: shell face, the files of the folder that the current type and the item
  // filter let through; own face, the rows its list shows.
  std::vector<CFileSpec> ListFiles() const;

  // The user's input: a typed name (bare, a pattern, or a full path) and selected names of the view.
  void TypeName(const CStr& text);
  void SelectFiles(const std::vector<CStr>& names);
  const CStr& GetTypedName() const { return m_typedName; }
  // OK: the checks of the face; on acceptance the selector's chosen paths are set. kKeptOpen: a typed
  // pattern became the list's filter (own face).
  EResult PressOk();
  void Cancel();

  bool IsAccepted() const { return m_accepted; }
  // The message id of the last refusal; 0 when none was shown (a question answered No or Cancel).
  int32_t GetRefusalId() const { return m_refusalId; }

  // Checks used by the shell face's OK, open for the presentation.
  CFileSpec CompleteName(const CFileSpec& spec) const;
  bool IsAcceptedApplication(const CFileSpec& spec) const;
  bool IsAcceptedStatus(const CFileSpec& spec) const;
  CStr GetApplicationText(const CFileSpec& spec) const;
  int GetInitialTypeIndex() const;

 private:
  bool IsShell() const;
  EResult Refuse(int32_t id, const CStr& argument);
  EResult RefuseSilently();
  EResult PressShellOk();
  EResult PressOwnOk();
  EResult CheckShellFile(CFileSpec& spec);
  void HandleLibrary();
  CFileSpec Resolve(const CStr& name) const;

  CFileSelector& m_selector;
  bool m_firstFolderChange = true;
  bool m_skipFolderCheck = true;
  bool m_firstTypeChange = true;
  bool m_accepted = false;
  int32_t m_refusalId = 0;
  int m_typeIndex = 1;
  CStr m_typePattern;
  CStr m_typedName;
  CFileSpec m_typedPath;  // a full path typed into the own dialog's name field that it did not move to
  std::vector<CStr> m_selected;
};
