/*
 * Opens a heat-of-adsorption notebook from a menu command and turns older state files into
 * notebooks on the way. OpenHeatOfAdsorptionNotebook lets MigrateLegacyHoaState propose a starting
 * file, runs the file chooser, makes room for the notebook when a ".HOA" file was picked, and
 * imports the legacy state before the window opens. The services and the menu binder are shared by
 * the whole program; the binder has to be installed before SetupMenuProcessing, which otherwise
 * binds nothing.
 */
#include "reports/editors/hoa/HOANotebookOpener.h"

#include <filesystem>
#include <system_error>

#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "reports/editors/hoa/HOAReport.h"
#include "reports/editors/hoa/LegacyHoaState.h"
#include "reports/editors/notebook/NotebookDocument.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"

namespace {

namespace sfs = std::filesystem;

constexpr uint32_t kReplaceQuestion = 1502;
constexpr uint32_t kPathError = 2719;
constexpr uint32_t kCopiedText = 7194;
constexpr uint32_t kChooseHoaText = 7195;
constexpr uint32_t kNoNotebookText = 7196;
constexpr uint32_t kConvertibleText = 7197;
constexpr uint32_t kCopyFailedText = 7198;
constexpr uint32_t kNotebookFilesText = 1391;
constexpr uint32_t kAllNotebookFilesText = 1393;
constexpr int32_t kNotebookDirectory = 22;
constexpr int32_t kNotebookKind = 64;
constexpr int32_t kLegacyStateKind = 44;
constexpr int32_t kChooserMode = 1;
const char16_t* const kAcceptedFamilies[] = {u"Quintara", u"Quintara Chemi"};

// A local static is built on first use, so the setter works even when it is called while other
// static objects are still being set up.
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
  // The temporary file lies in the target's own folder, so the rename need not cross file systems.
  // For "hoastate.HOA" it is "hoastate.HOA.part".
  sfs::path temp = to;
  temp += ".part";
  // Overwriting lets a ".part" file left by an interrupted copy be replaced instead of blocking
  // each later attempt.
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

CFileSpec DefaultSettingsFolder() {
  const CDefaults* defaults = CDefaults::Get();
  return defaults ? defaults->GetSettingsDirectory() : CFileSpec();
}

CFileSpec DefaultNotebookFolder() {
  CFileSpec folder;
  folder.SetFolder(ResolveLinkedFileSpec(GetDirectoryInfo(kNotebookDirectory)));
  return folder;
}

bool ShowNotebookWindow(std::unique_ptr<CNotebookDocument> notebook) {
  // When the window cannot be opened, the notebook is still held here and is destroyed on return.
  if (!notebook || !notebook->OpenWindow()) return false;
  notebook.release();  // the container owns it now
  return true;
}

}  // namespace

CFileSpec ChooseNotebookFile(const CFileSpec& initialFile) {
  SFileSelectMode mode = GetFileSelectMode(kChooserMode);
  mode.SetTitleId(kNotebookFilesText);
  mode.SetFilterText(CStr(u"*.NBK"));
  mode.SetListFlag(false);
  mode.SetOptionFlag(false);
  CFileSpec start = initialFile;
  // A start without a file name gets the pattern as its name; a proposed legacy file keeps its own
  // name.
  if (start.GetFileName().IsEmpty()) start.SetFileName(CStr(u"*.NBK"));
  CFileSelector selector(mode, start, &GetDirectoryInfo(kNotebookDirectory), 0, CStr(), nullptr);
  selector.SetFilters({kNotebookKind, kLegacyStateKind}, CStr::CStrFromId(kAllNotebookFilesText));
  for (const char16_t* family : kAcceptedFamilies) selector.AddInitialFile(CStr(family));
  if (!selector.RunSelection()) return CFileSpec();
  const std::vector<CFileSpec> chosen = selector.GetSelectedFiles();
  return chosen.empty() ? CFileSpec() : chosen.back();
}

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
  // The copy goes into "data/" only when that folder exists; it is not created here.
  if (dataFolder.FolderExists()) converted.SetFolder(dataFolder.GetFolder());
  const bool convertedExists = sfs::exists(Native(converted), error);
  // The copy is made once: as soon as the converted file exists, later runs skip this block, so
  // changes to the converted file are not overwritten. The old file stays where it is.
  if (oldExists && !convertedExists) {
    if (!CopyWhole(Native(oldState), Native(converted))) {
      ShowMessageBox(FormatId(kCopyFailedText, oldState.GetFullPath(), converted.GetFullPath()), nullptr, 2);
      // A failed copy ends the migration with the notebook folder as the start, without the
      // further hints below.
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
  // The order of directory entries is unspecified, so with several ".HOA" files the one visited
  // last is proposed. A folder that cannot be read gives no entries and leads to the message that
  // there is no notebook.
  for (const auto& entry : sfs::directory_iterator(Native(notebookFolder), error)) {
    const CFileSpec file(CStr::FromUtf8(entry.path().string()));
    if (HasExtension(file, u"*.NBK")) hasNotebook = true;
    if (HasExtension(file, u"*.HOA")) lastHoa = file;
  }
  // One notebook in the folder is enough to skip the hints about legacy files.
  if (hasNotebook) return initial;
  if (!lastHoa.IsEmpty()) {
    ShowMessageBoxId(kChooseHoaText, nullptr, 2);
    return lastHoa;
  }
  CStr text = CStr::CStrFromId(kNoNotebookText);
  // The hint is added only while the converted file has no notebook beside it, for example
  // "hoastate.HOA" without "hoastate.NBK" in the same folder.
  if (sfs::exists(Native(converted), error) && !WithExtension(converted, u"*.NBK").FileExists()) {
    text.Append(u"\n\n");
    text.Append(FormatId(kConvertibleText, converted.GetFullPath()));
  }
  ShowMessageBox(text, nullptr, 2);
  return initial;
}

bool OpenHeatOfAdsorptionNotebook(int reportTypeId) {
  const SHOANotebookServices& services = Services();
  // The migration runs on each call and may show a message before the chooser appears. Its answer
  // is only a starting point; the user may choose another file.
  const CFileSpec initial =
      MigrateLegacyHoaState(services.settingsFolder ? services.settingsFolder() : DefaultSettingsFolder(),
                            services.notebookFolder ? services.notebookFolder() : DefaultNotebookFolder());
  const CFileSpec chosen = services.chooseFile ? services.chooseFile(initial) : ChooseNotebookFile(initial);
  if (chosen.IsEmpty()) return false;
  // Choosing "run1.HOA" gives the target "run1.NBK" in the same folder; choosing a notebook gives
  // that notebook itself.
  const CFileSpec target = WithExtension(chosen, u"*.NBK");
  const bool legacy = HasExtension(chosen, u"*.HOA");
  // Only a legacy choice asks, because it would put imported data in place of an existing
  // notebook. An existing notebook chosen directly is simply opened.
  if (legacy && target.FileExists()) {
    const SMessageReply reply = AskYesNoCancel(FormatId(kReplaceQuestion, target.GetFullPath()), nullptr, 2);
    if (reply.IsNo() || reply.IsCancel()) return false;
    std::error_code error;
    // The old notebook has to be gone before the new one is made, or its contents would be loaded
    // below. A file that has vanished in the meantime counts as removed; another error stops the
    // command.
    if (!sfs::remove(Native(target), error) && error && error != std::errc::no_such_file_or_directory) return false;
  }
  auto notebook = std::make_unique<CNotebookDocument>(target, kHVIEditing, static_cast<uint16_t>(reportTypeId));
  if (!notebook->IsLoaded() || !notebook->GetReport()) return false;
  SLegacyHoaState state;
  auto* report = dynamic_cast<CHOAReport*>(notebook->GetReport());
  // The state is read only after the notebook has loaded, and the conditions stop at the first
  // that fails. Without a readable state or a report of this class, the notebook still opens, just
  // without imported data.
  if (legacy && chosen.FileExists() && ReadLegacyHoaState(chosen, state, reportTypeId != CHOAReport::kReportTypeId) &&
      report)
    report->ImportLegacyState(state);
  return services.openWindow ? services.openWindow(std::move(notebook)) : ShowNotebookWindow(std::move(notebook));
}
