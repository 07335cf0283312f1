/*
 * Maps subset type numbers to factories and uses them to open a file as the right kind of
 * document. OpenSubsetFile opens the file briefly to list its types, picks the main one by rank,
 * closes it and hands the path to CreateSubsetByType. That function selects the family's
 * capability set, runs the factory and shows messages if the document did not load.
 */
#include "persistence/subsets/SubsetRegistry.h"

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/ProductCaps.h"

namespace {

constexpr uint32_t kMsgRetryReadOnly = 1405;
constexpr uint32_t kMsgFolderMissing = 2646;
constexpr uint32_t kMsgFileNotWritable = 2647;
constexpr int kRetryPathChars = 54;

std::map<uint16_t, SSubsetTypeEntry>& Registry() {
  static std::map<uint16_t, SSubsetTypeEntry> registry;
  return registry;
}

}  // namespace

void RegisterSubsetType(uint16_t type, SubsetFactory factory, int32_t rank, uint16_t value) {
  Registry().emplace(type, SSubsetTypeEntry{std::move(factory), rank, value});
}

const std::map<uint16_t, SSubsetTypeEntry>& GetSubsetTypeRegistry() { return Registry(); }

void ClearSubsetTypeRegistry() { Registry().clear(); }

uint16_t ChooseMainSubsetType(const std::set<uint16_t>& types) {
  uint16_t rank4 = 0, rank3 = 0, best = 0;
  int32_t bestRank = 0;
  for (const auto& [type, entry] : Registry()) {
    if (!types.count(type)) continue;
    if (entry.rank == 4) rank4 = type;
    if (entry.rank == 3) rank3 = type;
    // The map runs in ascending type order, so on equal ranks the later, higher number replaces
    // the earlier: types 10 and 20, both of rank 2, give 20.
    if (best == 0 || entry.rank >= bestRank) {
      best = type;
      bestRank = entry.rank;
    }
  }
  // Ranks 4 and 3 beat even larger ranks: a type of rank 3 is chosen over one of rank 5.
  return rank4 ? rank4 : rank3 ? rank3 : best;
}

std::unique_ptr<CCoordSubset> CreateSubsetByType(uint16_t type, const CFileSpec& path, int hubMode, bool report) {
  auto it = Registry().find(type);
  if (it == Registry().end() || !it->second.factory) return nullptr;
  CFileManager* manager = GetFileManager();
  if (manager) {
    manager->ReopenApplicationFile(type);
    // Selected before the factory runs, so that the family's set, if registered, is already
    // current while the document is built.
    SelectCurrentProductCaps(manager->GetFamilyName(type));
  }
  // Must be asked before the factory runs, since the factory may create the file; only a new file
  // gets the family attribute.
  const bool existed = path.FileExists();
  std::unique_ptr<CCoordSubset> subset = it->second.factory(path, static_cast<EHVIState>(hubMode));
  if (!subset) return nullptr;
  if (!existed && manager)
    if (CSubsetFile* file = subset->GetSubsetFile()) file->SetAttribute(kAttrFamily, manager->GetFamilyName(type));
  // An unloaded document is still returned, so callers must check IsLoaded. The folder and write
  // messages appear whatever the report flag says; the flag governs only the load error.
  if (!subset->IsLoaded()) {
    if (!path.FolderExists())
      PopupMessage(FormatId(kMsgFolderMissing, path.GetFullPath()), kSeverityNormal);
    else if (!path.CanWrite(false))
      PopupMessage(FormatId(kMsgFileNotWritable, path.GetFullPath()), kSeverityNormal);
    else if (report)
      subset->ReportLoadError();
  }
  return subset;
}

std::unique_ptr<CCoordSubset> OpenSubsetFile(const CFileSpec& path, int hubMode, bool report) {
  CFileManager* manager = GetFileManager();
  if (!manager) return nullptr;
  auto open = [&] { return manager->OpenFile(nullptr, path, kHVIReading, true, CSubsetFile::kModeRead); };
  std::shared_ptr<CSubsetFile> file = open();
  // Repeats for as long as the manager reports the read-only error; declining the prompt ends it
  // with no document.
  while (manager->GetLastError() == CFileManager::kErrReadOnly) {
    CStr text = FormatId(kMsgRetryReadOnly, path.GetCompactPath(kRetryPathChars));
    if (!AskOkCancel(text, nullptr, kSeverityNormal).IsYesOrOk()) return nullptr;
    file = open();
  }
  if (!file) return nullptr;
  if (!file->GetDirectory().IsLoaded()) {
    manager->CloseFile(nullptr, file);
    return nullptr;
  }
  const std::set<uint16_t> types = file->ListSubsetTypes();
  // The types were copied out above, so the file can be closed and released before the factory
  // works on the same path.
  manager->CloseFile(nullptr, file);
  file.reset();
  const uint16_t type = ChooseMainSubsetType(types);
  if (type == 0) return nullptr;
  return CreateSubsetByType(type, path, hubMode, report);
}
