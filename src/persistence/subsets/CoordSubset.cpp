/*
 * Binds a record to one subset of a file and to a participant of the hub, and moves it between
 * files. The outermost owner holds the open file and the product capabilities that count; parts
 * climb the owner chain to reach them, so they share its file and hub state. Construction with a
 * path opens the file, and InitFromFile then joins the hub and reads the record. Loading, saving
 * and rebinding go through the file manager, and the hub identities have to follow whenever the
 * file changes. Damage marked on the root blocks writing for the whole tree.
 */
#include "persistence/subsets/CoordSubset.h"

#include <iostream>

#include "app/FileSubsystem.h"
#include "app/MainFrameBase.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/ProductCaps.h"

namespace {

constexpr uint32_t kMsgFileDamaged = 2648;
constexpr uint32_t kMsgPartDamaged = 2649;
constexpr uint32_t kFileAttributesPart = 2650;

// A function-local static is built on first use, so the setter works even while other static
// objects are still being initialized.
CCoordSubset::WindowOpener& Opener() {
  static CCoordSubset::WindowOpener opener;
  return opener;
}
CCoordSubset::FileKindPattern& KindPattern() {
  static CCoordSubset::FileKindPattern pattern;
  return pattern;
}

// One shared empty set, so that callers returning a reference have an object that outlives the
// call.
const CSubsetOptions& EmptyState() {
  static const CSubsetOptions empty;
  return empty;
}

// Pairs (own type, accepted type): a subset of the own type also stands for the accepted one.
constexpr uint16_t kEquivalentTypes[][2] = {
    {300, 338}, {501, 341}, {625, 635}, {650, 656}, {901, 900}, {1401, 1420},
};

std::unique_ptr<CSubsetOptions> FromName(const CStr& name) {
  return std::make_unique<CSubsetOptions>(CSubsetOptions::CSubsetOptionsFromName(name));
}

bool IsEditingState(int state) { return state == kHVIEditing || state == kHVISharingEditing || state == kHVIWritable; }

}  // namespace

void CCoordSubset::SetWindowOpener(WindowOpener opener) { Opener() = std::move(opener); }
void CCoordSubset::SetFileKindPattern(FileKindPattern pattern) { KindPattern() = std::move(pattern); }

// Opens the file and settles the capabilities, but does not read the record or join the hub under
// the subset's type; InitFromFile does that. Without a file manager the subset stays without a
// file.
CCoordSubset::CCoordSubset(const CFileSpec& path, int hubMode, bool flag) : m_path(path) {
  CFileManager* manager = GetFileManager();
  if (!manager) return;
  m_file = manager->OpenForSubset(this, path, hubMode, flag);
  if (m_file && path.FileExists()) {
    // Gaps in the attributes are filled only when the file exists on disk. The product goes first
    // because a family that is still empty falls back to it.
    if (m_file->GetAttribute(kAttrProduct).IsEmpty())
      m_file->SetAttribute(kAttrProduct, manager->GetAttributeText(path, kAttrProduct));
    if (m_file->GetAttribute(kAttrFamily).IsEmpty()) {
      CStr family = manager->GetAttributeText(path, kAttrFamily);
      m_file->SetAttribute(kAttrFamily, family.IsEmpty() ? m_file->GetAttribute(kAttrProduct) : family);
    }
  }
  ChooseProductCaps();
}

CCoordSubset::CCoordSubset(CCoordSubset* owner) : m_owner(owner) {
  if (m_owner) m_owner->m_children.insert(this);
}

CCoordSubset::CCoordSubset() = default;

// Parts are not owned here. They lose their owner pointer so that a part outliving this subset
// becomes its own root instead of following a dangling pointer.
CCoordSubset::~CCoordSubset() {
  if (m_owner) m_owner->m_children.erase(this);
  for (CCoordSubset* child : m_children) child->m_owner = nullptr;
  if (CFileManager* manager = GetFileManager()) manager->CloseSubsetFiles(this);
  m_file.reset();
}

// The attributes decide in order: family (if the manager's family test holds), product, then the
// program's current product. An unregistered name in the first two cases leaves m_caps unchanged,
// which after construction means none, and GetSharedState then gives the empty set.
void CCoordSubset::ChooseProductCaps() {
  CFileManager* manager = GetFileManager();
  const CStr product = m_file ? m_file->GetAttribute(kAttrProduct) : CStr();
  const CStr family = m_file ? m_file->GetAttribute(kAttrFamily) : CStr();
  if (manager && manager->IsQuintaraFamily(0) && !family.IsEmpty()) {
    if (IsProductRegistered(family)) m_caps = FromName(family);
    return;
  }
  if (!product.IsEmpty()) {
    if (!IsProductRegistered(product)) return;
    CStr name = product;
    // A registered product whose name the manager neither knows nor accepts as a family name takes
    // the capabilities of the manager's family 0.
    if (manager && !manager->IsKnownFamilyName(name) && !manager->IsAcceptedFamilyName(name))
      name = manager->GetFamilyName(0);
    m_caps = FromName(name);
    return;
  }
  // A copy is taken, so this subset's set is separate from the current product's.
  const std::shared_ptr<CSubsetOptions>& current = GetCurrentProductCaps();
  m_caps = current ? std::make_unique<CSubsetOptions>(*current) : std::make_unique<CSubsetOptions>();
}

// The reader receives the record as it stands in memory, unsaved edits included. kHVIWritable does
// not answer here, although IsEditState counts it as editing.
EHVIResponse CCoordSubset::AskOnSubsetRead(const SHVIIdentity& id, std::iostream& stream) {
  if (!IsLoaded() || !id.Matches(m_identity)) return kHVINotConcerned;
  const int state = GetHubState();
  if (state != kHVIEditing && state != kHVISharingEditing) return kHVINotConcerned;
  return Write(stream) ? kHVIGranted : kHVIRefused;
}

// The question concerns the file, not the single record, so a part answers with its root's hub
// state. Read-only sharing is granted whatever that state is.
EHVIResponse CCoordSubset::AskJoin(const SHVIIdentity& id, int state) {
  if (!IsLoaded() || !id.Matches(GetFileIdentity())) return kHVINotConcerned;
  if (state == kHVISharingReadOnly) return kHVIGranted;
  if (state == kHVIEditing) return GetHubState() != kHVIEditing ? kHVIGranted : kHVIRefused;
  return kHVINotConcerned;
}

// The first kind of damage stays, while the part's name can still be filled in later: a read
// failure without a name followed by a missing part "X" remains ReadFailed but names "X".
void CCoordSubset::MarkDamaged(bool missing, const CStr& part) {
  if (m_damage == EDamage::None || m_damagedPart.IsEmpty()) m_damagedPart = part;
  if (m_damage == EDamage::None) m_damage = missing ? EDamage::Missing : EDamage::ReadFailed;
}

void CCoordSubset::ReportLoadError() {
  // Damage is reported before the loaded test, since a damaged document can still be loaded and
  // shown.
  if (IsDamaged()) {
    CStr text = FormatId(m_damage == EDamage::Missing ? kMsgPartDamaged : kMsgFileDamaged, GetFileName().GetFullPath());
    if (!m_damagedPart.IsEmpty()) text = FormatStr(CStr(u"%1%\n(%2%)"), text, m_damagedPart);
    ShowMessageBox(text, nullptr, kSeverityNormal);
    return;
  }
  if (IsLoaded()) return;
  int error = 0;
  if (CFileManager* manager = GetFileManager()) error = manager->GetLastError();
  if (error == 0) error = GetFileError();
  if (error == 0) return;  // nothing known went wrong
  PopupErrnoMessage(error, GetFileName().GetFullPath(), kSeverityNormal);
}

bool CCoordSubset::IsEditState() const { return IsEditingState(GetHubState()); }

bool CCoordSubset::LoadFromFile(const CFileSpec& path, int hubMode) {
  m_loadError = 0;
  if (!IsLoaded()) return false;
  CSubsetFile* own = GetSubsetFile();
  if (path.IsEmpty() || path.IsSamePath(GetFileName())) {
    // A failed read replaces the record with its defaults, so the earlier contents are gone even
    // though this returns false.
    const bool ok = ReadFromFile(own);
    if (!ok && own) m_loadError = own->GetLastError();
    return ok;
  }
  CFileManager* manager = GetFileManager();
  if (!manager) return false;
  const int mode = path.FileExists() ? CSubsetFile::kModeRead : CSubsetFile::kModeCreate;
  std::shared_ptr<CSubsetFile> other = manager->OpenFile(this, path, hubMode, false, mode);
  if (!other) {
    m_loadError = manager->GetLastError();
    return false;
  }
  // Both attributes are taken before the read and put back after it, so the own file keeps its
  // product and family whatever the read does. Empty values are not put back.
  const CStr product = own ? own->GetAttribute(kAttrProduct) : CStr();
  const CStr family = own ? own->GetAttribute(kAttrFamily) : CStr();
  bool ok = ReadFromFile(other.get());
  if (!ok) m_loadError = other->GetLastError();
  if (own && !product.IsEmpty()) own->SetAttribute(kAttrProduct, product);
  if (own && !family.IsEmpty()) own->SetAttribute(kAttrFamily, family);
  manager->CloseFile(this, other);
  return ok;
}

// Saving in place needs an editing or writable state. For another path the target is emptied and
// written first; then a root subset moves over to it, while a part or a subset in the default file
// leaves only a copy there and keeps its binding.
bool CCoordSubset::SaveAsFile(const CFileSpec& path) {
  if (!IsLoaded() || GetRootSubset()->IsDamaged()) return false;
  if (path.IsEmpty() || path.IsSamePath(GetFileName())) {
    const int state = GetHubState();
    if (state != kHVIEditing && state != kHVIWritable) return false;
    PrepareSave();
    return WriteToFile(GetSubsetFile());
  }
  CFileManager* manager = GetFileManager();
  if (!manager) return false;
  std::shared_ptr<CSubsetFile> target = manager->OpenFile(this, path, kHVIEditing, false, CSubsetFile::kModeCreate);
  if (!target) return false;
  CSubsetFile* own = GetSubsetFile();
  target->SetAttribute(kAttrFamily, own ? own->GetAttribute(kAttrFamily) : CStr());
  target->DeleteAllSubsets();
  // With the owner unhooked, GetRootSubset stops at this subset during the write, so lookups do
  // not reach the owner's file or its damage mark. The pointer must be restored before anything
  // else relies on the tree.
  CCoordSubset* owner = m_owner;
  m_owner = nullptr;
  bool ok = WriteToFile(target.get());
  m_owner = owner;
  if (m_owner || IsInDefaultFile()) {
    manager->CloseFile(this, target);
    return ok;
  }
  // The state is read before the old file is closed, because it is looked up under that file's
  // identity and is needed again for the new one.
  const int oldState = m_file ? GetHubState() : kHVIEditing;
  if (m_file) manager->CloseFile(this, m_file);
  m_file = target;
  MoveIdentities(m_file->GetFileSpec());
  if (oldState != kHVISharingEditing)
    if (CHVIHub* hub = CHVIHub::GetHub()) hub->SetParticipantState(this, m_file->GetIdentity(), oldState);
  m_path = path;
  return ok;
}

// The new file is opened before the old one is released, so a failed open leaves the present
// binding untouched.
bool CCoordSubset::Rebind(const CFileSpec& path, int hubMode) {
  if (!IsLoaded() || !m_file) return false;
  CFileManager* manager = GetFileManager();
  if (!manager) return false;
  std::shared_ptr<CSubsetFile> file = manager->OpenForSubset(this, path, hubMode, false);
  if (!file) return false;
  // Opening the own file again only changed the hub state: the file keeps its one user.
  if (file != m_file) manager->CloseFile(this, m_file);
  m_file = file;
  MoveIdentities(m_file->GetFileSpec());
  m_path = path;
  return true;
}

// Only kHVIEditing on a writable file rewinds the stream; sharing and kHVIWritable are turned
// down.
bool CCoordSubset::PrepareSave() {
  CSubsetFile* file = GetSubsetFile();
  if (!IsLoaded() || !file || GetHubState() != kHVIEditing || file->IsReadOnly()) return false;
  return file->RewindStream();
}

void CCoordSubset::OnBind(CSubsetFile*) {}

bool CCoordSubset::ReadFromFile(CSubsetFile* file) {
  if (!IsLoaded() || !file) return false;
  bool ok = file->ReadSubset(*this, true);
  if (!ok) SetDefaults();
  return ok;
}

// The damage test is made on the root, so one damaged part marked there keeps its undamaged
// siblings from being written too.
bool CCoordSubset::WriteToFile(CSubsetFile* file) {
  if (!IsLoaded() || !file || GetRootSubset()->IsDamaged()) return false;
  return file->WriteSubset(*this);
}

int CCoordSubset::CreateAlternatePages(CContainer*) { return 0; }

CContainer* CCoordSubset::OpenWindow() { return Opener() ? Opener()(*this) : nullptr; }

int CCoordSubset::CreateEditPages(CContainer* container) { return CreateAlternatePages(container); }
int CCoordSubset::GetViewCount() const { return 0; }
CStr CCoordSubset::GetViewName(int) const { return CStr(); }
int CCoordSubset::CreateViewPages(CContainer*, int) { return 0; }
void CCoordSubset::OnContainerState(CContainer*, int) {}
CStr CCoordSubset::GetDescription() const { return m_text; }
void CCoordSubset::SetDescription(const CStr& text) { m_text = text; }
void CCoordSubset::OnAfterBind() {}

// The order matters: the loaded flag is set first because ReadFromFile and the hub answers depend
// on it, and the hub is joined before the read. The flag is tested again after OnBind, so an
// override that clears it there skips the read. Without a file, only the kinds are cleared and
// OnAfterBind runs.
void CCoordSubset::InitFromFile() {
  m_failedRead = false;
  if (CSubsetFile* file = GetSubsetFile()) {
    SetLoaded(true);
    file->Reopen();
    if (CHVIHub* hub = CHVIHub::GetHub())
      m_identity = hub->JoinSubset(this, GetSubsetType(), file->GetFileSpec(), kHVIReading);
    OnBind(file);
    if (IsLoaded() && !file->ReadSubset(*this, true)) {
      SetDefaults();
      // A record that the file on disk holds but cannot give. The document's own makes it damaged; a part's is
      // kept as the part's mark, for its document to act on once the document is whole (a part may be read while
      // its document is still being built).
      m_failedRead = file->HasStream() && file->HasSubset(GetSubsetType());
      if (m_failedRead && !m_owner && !IsInDefaultFile()) MarkDamaged(false);
    }
    // If the record's own failure was marked just above, it named no part, so this name becomes
    // the one shown while the damage kind stays.
    if (!m_owner && !IsInDefaultFile() && file->HasStream() && file->AreAttributesUnread())
      MarkDamaged(false, CStr::CStrFromId(kFileAttributesPart));
  }
  m_fileTypes.clear();
  OnAfterBind();
}

// The record in memory, the failed-read mark and any damage stay as they were.
void CCoordSubset::RejoinFile() {
  if (CSubsetFile* file = GetSubsetFile()) {
    SetLoaded(true);
    if (CHVIHub* hub = CHVIHub::GetHub())
      m_identity = hub->JoinSubset(this, GetSubsetType(), file->GetFileSpec(), kHVIReading);
    OnBind(file);
  }
  m_fileTypes.clear();
  OnAfterBind();
}

// The subset and its parts leave the hub under the old file and join under the new one, so that no
// reader of the old file is handed a record that now belongs to the new file.
void CCoordSubset::MoveIdentities(const CFileSpec& file) {
  CHVIHub* hub = CHVIHub::GetHub();
  // A subset that has not joined, or is already under this file, stops here, and its parts are not
  // visited either.
  if (!hub || m_identity.IsEmpty() || m_identity.file.IsSamePath(file)) return;
  hub->Leave(this, m_identity);
  m_identity = hub->JoinSubset(this, GetSubsetType(), file, kHVIReading);
  for (CCoordSubset* child : m_children) child->MoveIdentities(file);
}

CCoordSubset* CCoordSubset::GetRootSubset() {
  CCoordSubset* subset = this;
  while (subset->m_owner) subset = subset->m_owner;
  return subset;
}

const CCoordSubset* CCoordSubset::GetRootSubset() const {
  const CCoordSubset* subset = this;
  while (subset->m_owner) subset = subset->m_owner;
  return subset;
}

CSubsetFile* CCoordSubset::GetSubsetFile() const { return GetRootSubset()->m_file.get(); }

SSubsetIdentity CCoordSubset::GetFileIdentity() const {
  const CSubsetFile* file = GetSubsetFile();
  return file ? file->GetIdentity() : SSubsetIdentity();
}

// Without an open file the path last asked for stands in, which lets load errors still name a
// file.
CFileSpec CCoordSubset::GetFileName() const {
  const CSubsetFile* file = GetSubsetFile();
  return file ? file->GetFileSpec() : m_path;
}

// The root is the participant asked about, so a part has no editing state of its own. Without a
// file or hub the answer is kHVINotJoined.
int CCoordSubset::GetHubState() const {
  const CSubsetFile* file = GetSubsetFile();
  CHVIHub* hub = CHVIHub::GetHub();
  if (!file || !hub) return kHVINotJoined;
  return hub->GetParticipantState(GetRootSubset(), file->GetIdentity());
}

int CCoordSubset::GetFileError() const {
  const CSubsetFile* file = GetSubsetFile();
  return file ? file->GetLastError() : 0;
}

CStr CCoordSubset::GetDisplayName() const {
  const CSubsetFile* file = GetSubsetFile();
  if (!file) return CStr();
  CStr name = file->GetAttribute(kAttrProduct);
  return name.IsEmpty() ? file->GetAttribute(kAttrFamily) : name;
}

// Searches depth first, leaving out this subset itself and ignoring equivalent types. The set is
// ordered by address, so with several parts of one type the one found does not follow their
// creation order.
CCoordSubset* CCoordSubset::FindChildOfType(uint16_t type) const {
  for (CCoordSubset* child : m_children) {
    if (child->GetSubsetType() == type) return child;
    if (CCoordSubset* found = child->FindChildOfType(type)) return found;
  }
  return nullptr;
}

// Equivalence runs one way: a subset of type 300 passes for 338, but one of type 338 does not pass
// for 300.
bool CCoordSubset::IsOfType(uint16_t type) const {
  const uint16_t own = GetSubsetType();
  if (own == type) return true;
  for (const auto& pair : kEquivalentTypes)
    if (pair[0] == own && pair[1] == type) return true;
  return false;
}

// Compares paths, so the default subset itself counts as well, as does a part whose root file is
// the default file of the part's type.
bool CCoordSubset::IsInDefaultFile() const {
  const CFileSubsystem* files = GetFileSubsystem();
  if (!files) return false;
  const CCoordSubset* subset = files->GetFileTypeInfo(GetSubsetType()).defaultSubset;
  if (!subset) return false;
  const CFileSpec defaultPath = subset->GetFileName();
  return !defaultPath.IsEmpty() && defaultPath.IsSamePath(GetFileName());
}

// The reference points into the root's set and is invalid once SetProductFamily replaces that set,
// so it should not be kept.
const CSubsetOptions& CCoordSubset::GetSharedState() const {
  const CCoordSubset* root = GetRootSubset();
  return root->m_caps ? *root->m_caps : EmptyState();
}

// An unregistered name changes nothing. Called on a part, this has no effect on GetSharedState
// while the part has an owner, since the root's set is the one read.
void CCoordSubset::SetProductFamily(const CStr& name) {
  if (IsProductRegistered(name)) m_caps = FromName(name);
}

// Only extensions are compared: a kind with the pattern "*.SMP" accepts a path with that extension
// in any folder. Before the main frame or the pattern service exists, the answer is false.
bool CCoordSubset::IsFileOfOwnTypes(const CFileSpec& path) const {
  if (!CMainFrameBase::GetMainFrame() || !KindPattern()) return false;
  for (const auto& kind : m_fileTypes) {
    CStr pattern = KindPattern()(kind.first);
    if (!pattern.IsEmpty() && path.IsSameExtension(CFileSpec(pattern))) return true;
  }
  return false;
}

// Stores the attributes alone; the record itself goes through WriteToFile.
void CCoordSubset::CommitFile() {
  CSubsetFile* file = GetSubsetFile();
  if (!IsLoaded() || !file || file->IsReadOnly()) return;
  file->SaveAttributes();
}

CSubsetFile* CLinkSubsetOptions::GetSubsetFile() const { return m_subset ? m_subset->GetSubsetFile() : nullptr; }

const CSubsetOptions& CLinkSubsetOptions::GetSharedState() const {
  return m_subset ? m_subset->GetSharedState() : EmptyState();
}
