// Persistent subsets: records that live as one subset of a subset file, each also a participant of
// the interaction hub under (its subset type, its file). Subsets held inside another subset (the
// parts of a document) have no file of their own and use their outermost owner's.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "persistence/files/FileHVI.h"

class CContainer;  // the document container frame of the user-interface framework
class CSubsetFile;
class CSubsetOptions;

using SSubsetIdentity = SHVIIdentity;

class CCoordSubset : public CFileHVI {
 public:
  // A subset of the file at the path, opened (or created in memory when missing) through the file
  // manager in the hub mode; the flag asks for the attribute cache of the file's folder.
  CCoordSubset(const CFileSpec& path, int hubMode, bool flag);
  // A subset held inside the owner; it has no file of its own.
  explicit CCoordSubset(CCoordSubset* owner);
  // No file, no owner.
  CCoordSubset();
  CCoordSubset(const CCoordSubset&) = delete;
  CCoordSubset& operator=(const CCoordSubset&) = delete;
  ~CCoordSubset() override;

  // Hub questions: a holder in an editing state hands its current record to a reader of its
  // identity; a holder in state 3 refuses a second editing join of its file.
  EHVIResponse AskOnSubsetRead(const SHVIIdentity& id, std::iostream& stream) override;
  EHVIResponse AskJoin(const SHVIIdentity& id, int state) override;
  EHVIResponse MatchesIdentity(const SHVIIdentity& id, int state) { return AskJoin(id, state); }

  // Shows why the subset is not loaded: the file manager's last error, else the file's.
  virtual void ReportLoadError();
  // True when the hub state of the subset in its file is 3, 6 or 7.
  virtual bool IsEditState() const;
  // Reads the record from another file (keeping the own file's attributes 0 and 8), or again from
  // the own file when the path is empty or the own file.
  virtual bool LoadFromFile(const CFileSpec& path, int hubMode);
  // Why the last LoadFromFile failed: the file manager's error when the file could not be opened, else the
  // read file's own; 0 after a load that succeeded or whose failure no file told.
  int GetLoadError() const { return m_loadError; }
  // Writes the record into another file and moves there, or in place for the empty path / own file.
  virtual bool SaveAsFile(const CFileSpec& path);
  // Moves a subset with a file of its own to the file at the path.
  virtual bool Rebind(const CFileSpec& path, int hubMode);
  virtual bool PrepareSave();
  // Called after every bind with the file bound to.
  virtual void OnBind(CSubsetFile* file);
  virtual bool ReadFromFile(CSubsetFile* file);
  virtual bool WriteToFile(CSubsetFile* file);
  // Editor pages and windows; the base creates no pages.
  virtual int CreateAlternatePages(CContainer* container);
  virtual CContainer* OpenWindow();
  virtual int CreateEditPages(CContainer* container);
  virtual int GetViewCount() const;
  virtual CStr GetViewName(int index) const;
  virtual int CreateViewPages(CContainer* container, int index);
  virtual void OnContainerState(CContainer* container, int status);
  // The free text kept with the subset.
  virtual CStr GetDescription() const;
  virtual void SetDescription(const CStr& text);
  // Called at the end of InitFromFile and RejoinFile.
  virtual void OnAfterBind();

  // A document read from a file on disk whose own record, or a part it holds, is damaged or missing: it
  // is shown as read and never written, so that the user's file stays as it is. The first part named
  // is the one the load message names.
  bool IsDamaged() const { return m_damage != EDamage::None; }
  void MarkDamaged(bool missing, const CStr& part = CStr());
  const CStr& GetDamagedPart() const { return m_damagedPart; }
  // Whether the record that the file on disk holds could not be read when the subset was bound (its defaults
  // stand in for it).
  bool HasFailedRead() const { return m_failedRead; }
  // Whether every save of the document is refused (its root damaged).
  virtual bool RefusesSaving() const { return GetRootSubset()->IsDamaged(); }

  // Binds a new subset to its file and reads its record (defaults when none is stored). Called by
  // each document class once its own members exist.
  void InitFromFile();
  // Joins the hub again under the file and runs the bind hooks, without reading.
  void RejoinFile();

  CCoordSubset* GetOwner() const { return m_owner; }
  CCoordSubset* GetRootSubset();
  const CCoordSubset* GetRootSubset() const;
  CSubsetFile* GetSubsetFile() const;
  SSubsetIdentity GetFileIdentity() const;
  const SSubsetIdentity& GetIdentity() const { return m_identity; }
  CFileSpec GetFileName() const;
  int GetHubState() const;
  int GetFileError() const;
  CStr GetDisplayName() const;
  const std::set<CCoordSubset*>& GetChildren() const { return m_children; }
  CCoordSubset* FindChildOfType(uint16_t type) const;
  bool IsOfType(uint16_t type) const;
  bool IsInDefaultFile() const;
  const CSubsetOptions& GetSharedState() const;
  void SetProductFamily(const CStr& name);
  bool IsFileOfOwnTypes(const CFileSpec& path) const;
  // Saves the attributes of the file when it is the subset's own, open and writable.
  void CommitFile();

  // The file kinds the document collected (files it can export); emptied at every bind.
  const std::map<uint16_t, uint16_t>& GetAssociatedKinds() const { return m_fileTypes; }

  // Other names used by callers.
  bool IsEditable() const { return IsEditState(); }
  bool ReadFromOtherFile(const CFileSpec& path, int hubMode) { return LoadFromFile(path, hubMode); }
  bool CopyFromFile(const CFileSpec& path, int hubMode) { return LoadFromFile(path, hubMode); }
  bool CopyToFile(const CFileSpec& path, int hubMode) { return LoadFromFile(path, hubMode); }
  bool BindToFile(const CFileSpec& path, int hubMode) { return Rebind(path, hubMode); }
  bool RebindToFile(const CFileSpec& path, int hubMode) { return Rebind(path, hubMode); }
  void SetProductCaps(const CStr& name) { SetProductFamily(name); }
  bool HasAssociatedKindFor(const CFileSpec& path) const { return IsFileOfOwnTypes(path); }

  // Services of the user-interface framework, installed by it: the container frame of a subset's
  // editors, and the name pattern ("*.SMP") of a file kind of the file selector's table.
  using WindowOpener = std::function<CContainer*(CCoordSubset& subset)>;
  using FileKindPattern = std::function<CStr(uint16_t kind)>;
  static void SetWindowOpener(WindowOpener opener);
  static void SetFileKindPattern(FileKindPattern pattern);

 protected:
  void AddAssociatedKind(uint16_t kind, uint16_t value = 0) { m_fileTypes[kind] = value; }

 private:
  void ChooseProductCaps();
  void MoveIdentities(const CFileSpec& file);

  enum class EDamage : uint8_t { None, ReadFailed, Missing };

  CCoordSubset* m_owner = nullptr;
  EDamage m_damage = EDamage::None;
  bool m_failedRead = false;
  CStr m_damagedPart;
  int m_loadError = 0;
  std::shared_ptr<CSubsetFile> m_file;
  SSubsetIdentity m_identity;
  CStr m_text;
  CFileSpec m_path;
  std::set<CCoordSubset*> m_children;
  std::map<uint16_t, uint16_t> m_fileTypes;
  std::unique_ptr<CSubsetOptions> m_caps;
};

// The link from an options record to the subset it belongs to.
class CLinkSubsetOptions {
 public:
  explicit CLinkSubsetOptions(CCoordSubset* subset = nullptr) : m_subset(subset) {}
  virtual ~CLinkSubsetOptions() = default;

  CCoordSubset* GetLinkedSubset() const { return m_subset; }
  void SetLinkedSubset(CCoordSubset* subset) { m_subset = subset; }
  // The linked subset's root file; none without a subset.
  CSubsetFile* GetSubsetFile() const;
  const CSubsetOptions& GetSharedState() const;

 private:
  CCoordSubset* m_subset;
};
