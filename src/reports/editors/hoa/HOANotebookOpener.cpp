#include "reports/editors/hoa/HOANotebookOpener.h"

#include <filesystem>
#include <system_error>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/editors/hoa/LegacyHoaState.h"

namespace {

namespace sfs = std::filesystem;

constexpr uint32_t kReplaceQuestion = 1502;
constexpr uint32_t kPathError = 2719;
constexpr uint32_t kCopiedText = 7194;
constexpr uint32_t kChooseHoaText = 7195;
constexpr uint32_t kNoNotebookText = 7196;
constexpr uint32_t kConvertibleText = 7197;
constexpr uint32_t kCopyFailedText = 7198;

SHOANotebookServices& Services() {
  static SHOANotebookServices services;
  return services;
}

MenuCommandBinder& Binder() {
  static MenuCommandBinder binder;
  return binder;
}

sfs::path Native(const CFileSpec& file) { return sfs::path(file.GetFullPath().ToUtf8()); }

CFileSpec WithExtension(const CFileSpec& file, const char16_t* extension) {
  CFileSpec result(file);
  result.SetExtension(extension);
  return result;
}

bool HasExtension(const CFileSpec& file, const char16_t* pattern) { return file.IsSameExtension(CFileSpec(pattern)); }

// Copies into a temporary file beside the target, then renames it, so the target is whole or absent.
bool CopyWhole(const sfs::path& from, const sfs::path& to) {
  std::error_code error;
  sfs::path temp = to;
  temp += ".part";
  if (!sfs::copy_file(from, temp, sfs::copy_options::overwrite_existing, error)) {
    sfs::remove(temp, error);
    return false;
  }
  sfs::rename(temp, to, error);
  if (error) {
    sfs::remove(temp, error);
    return false;
  }
  return true;
}

}  // namespace

void SetHOANotebookServices(SHOANotebookServices services) { Services() = std::move(services); }
void SetMenuCommandBinder(MenuCommandBinder binder) { Binder() = std::move(binder); }

void CHOAReport::SetupMenuProcessing() {
  if (Binder()) Binder()(kHOANotebookCommand, [] { return OpenHeatOfAdsorptionNotebook(kReportTypeId); });
}

CFileSpec MigrateLegacyHoaState(const CFileSpec& settingsFolder, const CFileSpec& notebookFolder) {
  CFileSpec initial = notebookFolder;
  CFileSpec oldState(settingsFolder);
  oldState.SetFileName(u"hoastate");
  std::error_code error;
  const bool oldExists = sfs::exists(Native(oldState), error);
  if (error) LogMessage(FormatId(kPathError, oldState.GetFullPath()), 2);
  CFileSpec converted = WithExtension(oldState, u"*.HOA");
  CFileSpec dataFolder(settingsFolder);
  dataFolder.SetFolder(settingsFolder.GetFolder() + CStr(u"data/"));
  if (dataFolder.FolderExists()) converted.SetFolder(dataFolder.GetFolder());
  const bool convertedExists = sfs::exists(Native(converted), error);
  if (oldExists && !convertedExists) {
    if (!CopyWhole(Native(oldState), Native(converted))) {
      ShowMessageBox(FormatId(kCopyFailedText, oldState.GetFullPath(), converted.GetFullPath()), nullptr, 2);
      return initial;
    }
    CStr text = FormatId(kCopiedText, oldState.GetFullPath(), converted.GetFullPath());
    text.Append(u"\n\n");
    text.Append(CStr::CStrFromId(kChooseHoaText));
    ShowMessageBox(text, nullptr, 2);
    return converted;
  }
  bool hasNotebook = false;
  CFileSpec lastHoa;
  for (const auto& entry : sfs::directory_iterator(Native(notebookFolder), error)) {
    const CFileSpec file(CStr::FromUtf8(entry.path().string()));
    if (HasExtension(file, u"*.NBK")) hasNotebook = true;
    if (HasExtension(file, u"*.HOA")) lastHoa = file;
  }
  if (hasNotebook) return initial;
  if (!lastHoa.IsEmpty()) {
    ShowMessageBoxId(kChooseHoaText, nullptr, 2);
    return lastHoa;
  }
  CStr text = CStr::CStrFromId(kNoNotebookText);
  if (sfs::exists(Native(converted), error) && !WithExtension(converted, u"*.NBK").FileExists()) {
    text.Append(u"\n\n");
    text.Append(FormatId(kConvertibleText, converted.GetFullPath()));
  }
  ShowMessageBox(text, nullptr, 2);
  return initial;
}

bool OpenHeatOfAdsorptionNotebook(int reportTypeId) {
  const SHOANotebookServices& services = Services();
  if (!services.chooseFile) return false;
  const CFileSpec initial = MigrateLegacyHoaState(services.settingsFolder ? services.settingsFolder() : CFileSpec(),
                                                  services.notebookFolder ? services.notebookFolder() : CFileSpec());
  const CFileSpec chosen = services.chooseFile(initial);
  if (chosen.IsEmpty()) return false;
  const CFileSpec target = WithExtension(chosen, u"*.NBK");
  const bool legacy = HasExtension(chosen, u"*.HOA");
  if (legacy && target.FileExists()) {
    const SMessageReply reply = AskYesNoCancel(FormatId(kReplaceQuestion, target.GetFullPath()), nullptr, 2);
    if (reply.IsNo() || reply.IsCancel()) return false;
    std::error_code error;
    if (!sfs::remove(Native(target), error) && error && error != std::errc::no_such_file_or_directory) return false;
  }
  auto notebook = std::make_unique<CHOAReport>(target, kHVIEditing);
  if (!notebook->IsLoaded()) return false;
  SLegacyHoaState state;
  if (legacy && chosen.FileExists() && ReadLegacyHoaState(chosen, state, reportTypeId != CHOAReport::kReportTypeId))
    notebook->ImportLegacyState(state);
  if (services.openWindow) services.openWindow(std::move(notebook));
  return true;
}
