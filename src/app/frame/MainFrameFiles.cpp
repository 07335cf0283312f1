// The main frame's commands over files chosen in a file selector: imports of foreign data files into new
// sample files, the file list report, reports from sample files, reports for a list of files and the
// log and audit-trail report.
#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/FileTypeTable.h"
#include "app/frame/ShellDialogs.h"
#include "app/logreports/AuditTrailReport.h"
#include "app/logreports/FileListReport.h"
#include "app/MainFrame.h"
#include "app/SampleImportTarget.h"
#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ExportOptions.h"
#include "persistence/subsets/ReportDest.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/run/ReportModelFrame.h"
#include "sample/document/GasAdsSample.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/imports/ForeignImport.h"
#include "sample/SampleReportOpener.h"
#include "security/log/ReportLogDlg.h"
#include "ui/container/Container.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"

namespace win = platform::win;
namespace sfs = std::filesystem;

namespace {

constexpr uint32_t kTextOverwrite = 1502;
constexpr uint32_t kTextImported = 1790;
constexpr uint32_t kTextImportDescription = 1792;
constexpr uint32_t kTextImportLine = 1793;
constexpr uint32_t kTextTextTables = 1379;
constexpr uint32_t kTextCsvTables = 1380;
constexpr uint32_t kTextListTitle = 1603;
constexpr uint32_t kTextListAction = 2425;
constexpr uint32_t kTextReportsTitle = 1618;
constexpr uint32_t kTextReportsAction = 2245;
constexpr uint32_t kTextBatchTitle = 1602;
constexpr uint32_t kTextBatchAction = 2427;
constexpr uint32_t kTextSampleFilter = 1330;
constexpr int kShortPath = 54;
constexpr int kListReportIcon = 200;
constexpr uint16_t kSampleType = 300;
constexpr uint16_t kZerkType = 907;
constexpr uint16_t kPlovType = 901;
constexpr uint16_t kModelAttribute = 0;
// ConvertForeignFile refuses an index above this, while ImportPairs already stops at
// kLastExtraIndex, so one source gives at most 10000 samples, indexes 0 to 9999.
constexpr uint16_t kMaxSampleIndex = 10000;
constexpr uint16_t kLastExtraIndex = 9999;
constexpr int32_t kSampleDirectory = 1;
constexpr int32_t kImportDirectory = 15;
constexpr int32_t kListDirectoryType = 5;
constexpr int32_t kOpenMode = 3;
constexpr int32_t kNoFilterKind = 13;
constexpr uint32_t kBatchOptionsWord = 65537;
constexpr int kBatchOptionFlag = 63;

sfs::path Native(const CFileSpec& file) { return sfs::path(file.GetFullPath().ToUtf8()); }

// The extension alone decides, with letter case ignored. Any other extension falls through to the
// sample type, so ".txt", ".csv" and files without an extension are all imported as type 300.
uint16_t ForeignTypeOf(const CFileSpec& source) {
  if (source.GetExtension().CompareNoCase(CStr(u".ZERK")) == 0) return kZerkType;
  if (source.GetExtension().CompareNoCase(CStr(u".PLOV")) == 0) return kPlovType;
  return kSampleType;
}

// A free name beside the target for the new copy: the reserved file's name with the sample extension.
// The target is replaced only once the copy is whole.
struct STemporaryCopy {
  // Set once MakeTempFile has succeeded. The file only holds the name, so that the copy beside it
  // gets a free one, and the destructor removes it.
  CFileSpec reserved;
  // The file that really receives the data. The destructor does not delete it: after a successful
  // rename it has become the target, and on the other ways out the converting code deletes it
  // itself.
  CFileSpec path;
  ~STemporaryCopy() {
    if (!reserved.IsEmpty()) reserved.DeleteFile();
  }
};

// The copy is placed in the target's own folder because a rename cannot be relied on to cross
// volumes. The suffix goes after the whole reserved name, so the two names differ and both files
// can exist side by side.
bool MakeTemporaryBeside(const CFileSpec& target, STemporaryCopy& copy) {
  if (!copy.reserved.MakeTempFile(target.GetFolder(), CStr(u".import-"))) return false;
  copy.path = copy.reserved;
  copy.path.SetFileName(copy.reserved.GetFileName() + CStr(u".SMP"));
  return true;
}

// Returns true for Yes alone; the flag separates No from Cancel for a caller that wants to stop
// its whole loop.
bool AskOverwrite(const CFileSpec& target, bool& cancelled) {
  const SMessageReply reply = AskYesNoCancel(FormatId(kTextOverwrite, target.GetFullPath()), nullptr, kSeverityNormal);
  cancelled = reply.IsCancel();
  return reply.IsYesOrOk();
}

// Gives a wildcard path, not a file. Selectors start from it, and callers take its folder for the
// default place of their output.
CFileSpec SampleFolderPattern() {
  CFileSpec start;
  start.SetFolder(ResolveLinkedFileSpec(GetDirectoryInfo(kSampleDirectory)));
  start.SetFileName(CStr(u"*.SMP"));
  return start;
}

// Each registered type is translated from its pattern to a file kind. Kind 0 stands for a pattern
// without a known kind and is passed over, as is the kind that has no filter of its own.
void AddRegisteredFilters(const std::map<uint16_t, CMainFrame::SFileType>& types, CFileSelector& selector) {
  for (const auto& entry : types) {
    const SFileKindInfo& kind = FindFileKindByText(entry.second.pattern);
    if (kind.kind != 0 && kind.kind != kNoFilterKind) selector.AddFileKindFilter(kind.kind);
  }
}

// The files an import reads, as its selector offers them: isotherm text tables, isotherm records,
// high-pressure files, and all files for the older data files, whose names (not extensions) tell their kind.
void SetImportTypes() {
  // This is a reference to a shared list. Assigning to it below replaces what an earlier import
  // left there, so calling this repeatedly does not pile up entries.
  std::vector<SFileFilter>& types = GetImportTypeList();
  types = {{CStr::CStrFromId(kTextTextTables), CStr(u"*.TXT")}, {CStr::CStrFromId(kTextCsvTables), CStr(u"*.CSV")}};
  // These labels come from the file kind table, unlike the two text tables above, whose labels are
  // resource texts. A pattern the kind table does not know is left out of the list.
  for (const char16_t* pattern : {u"*.KVX", u"*.HIsh", u"*.*"})
    if (const SFileKindInfo& kind = FindFileKindByText(CStr(pattern)); kind.kind != 0)
      types.push_back({kind.GetDescription(), kind.pattern});
}

// An imported sample is a new sample: the "$" of its information lines becomes the next identification of
// the default sample's counter, as File > New Sample gives one.
void GiveNewSampleId(CGasAdsSample& sample) {
  auto* table = dynamic_cast<CFileTypeTable*>(GetFileSubsystem());
  auto* counter = dynamic_cast<CSampleDocument*>(table ? table->GetDefaultObjectForType(0) : nullptr);
  // Any missing link, such as no file table or a default object that is not a sample document,
  // skips the numbering. The comparison with the sample itself keeps the default object from being
  // numbered from its own counter.
  if (counter && counter != &sample && counter->GetIdControl() && sample.GetIdControl()) {
    // The counter must advance before it is copied; in the other order the sample would get the
    // number the default sample already stands at.
    counter->NextSampleId(true, CStr());
    sample.GetIdControl()->SetCounter(counter->GetIdControl()->GetCounter());
    sample.GetIdControl()->SetIdTemplate(*counter->GetIdControl());
  }
  // Runs with or without a counter, and after the counter and template are in place, because the
  // identification is made from them.
  sample.SetSampleId(CStr());
}

}  // namespace

CStr CMainFrame::FormatImportLine(const CFileSpec& source, const CFileSpec& target, const CStr& extra) {
  return FormatId(kTextImportLine, source.GetCompactPath(kShortPath), target.GetCompactPath(kShortPath)) + extra +
         CStr(u"\r\n");
}

// Converts the sample numbered index of one source and returns how many samples the source holds,
// not how many were written. ImportPairs takes its loop limit from the call with index 0, where 0
// ends the work on that source. The target is both input and output: it comes back with a numbered
// name when the source holds several samples. The log and the error flag gather over all calls,
// while foreignType is set afresh by each one.
uint16_t CMainFrame::ConvertForeignFile(const CFileSpec& source, uint16_t index, CFileSpec& target, CStr& log,
                                        bool& error, uint16_t& foreignType) {
  foreignType = 0;
  // An existing target is replaced only when the user agreed (the pair's own question or the one below).
  const bool replaceAgreed = m_importReplace.count(target.GetFullPath()) != 0;
  // The test uses the name before any numbering. Example: A.TXT and A.CSV are chosen together and
  // no A.SMP exists, so nobody was asked. If A.TXT holds one sample it creates A.SMP; A.CSV then
  // finds that file without an agreement, gets a log line and leaves it alone.
  if ((target.FileExists() && !replaceAgreed) || index > kMaxSampleIndex) {
    log += FormatImportLine(source, target, CStr());
    return 0;
  }
  const uint16_t type = ForeignTypeOf(source);
  // Declared before the document so that it is destroyed after it: the reserved name is given up
  // when the document is already gone.
  STemporaryCopy copy;
  if (!MakeTemporaryBeside(target, copy)) {
    error = true;
    log += FormatImportLine(source, target, CStr());
    return 0;
  }
  const CFileSpec& temp = copy.path;
  // The document is created on the temporary path, so a failing import cannot touch the existing
  // target.
  std::unique_ptr<CCoordSubset> document = CreateSubsetByType(type, temp, kOpenMode, true);
  auto* sample = dynamic_cast<CGasAdsSample*>(document.get());
  if (!sample || !sample->IsLoaded()) return 0;
  sample->SetDefaults();
  CStr errors;
  CSampleImportTarget importTarget(*sample);
  const int found = ImportForeignFile(importTarget, errors, source, index);
  // Clamping comes before the cast so that odd results do not wrap: -1 becomes 0 and 70000 becomes
  // 65535, where a bare cast would turn them into 65535 and 4464.
  const auto count = static_cast<uint16_t>(std::clamp(found, 0, 0xFFFF));
  // A source without samples and without errors leaves no trace in the log. With errors and no
  // samples the code goes on, so that the errors are reported at the end.
  if (errors.IsEmpty() && count == 0) {
    // The document is closed before its file is deleted, as Windows may refuse to delete a file
    // that is still open. The same order is kept on the other ways out below.
    document.reset();
    temp.DeleteFile();
    return 0;
  }
  // With several samples each gets its index in the name: A.SMP with a count of 3 becomes A-0.SMP,
  // A-1.SMP and A-2.SMP over three calls. A single sample keeps the plain name.
  if (count > 1) {
    CFileSpec numbered = target;
    numbered.SetFileName(target.GetName() + FormatStr(CStr(u"-%1%"), static_cast<int>(index)) + target.GetExtension());
    target = numbered;
    // The question asked in OnImport covered the plain name, so a numbered name that exists needs
    // its own answer. Any answer but Yes skips this one sample; returning the count keeps the
    // caller's loop over the remaining indexes alive.
    if (target.FileExists() && m_importReplace.count(target.GetFullPath()) == 0) {
      bool cancelled = false;
      if (!AskOverwrite(target, cancelled)) {
        document.reset();
        temp.DeleteFile();
        return count;
      }
    }
  }
  bool written = true;
  if (count > 0) {
    GiveNewSampleId(*sample);
    // A description brought along by the import is kept. Otherwise one is made from the target's
    // name, which by now carries the number, so that samples from one source can be told apart,
    // for example by A-0 and A-1.
    if (sample->GetDescription().IsEmpty()) {
      CStr description = CStr::CStrFromId(kTextImportDescription);
      description.ReplaceFrom(CStr(u"$"), target.GetName(), 0);
      sample->SetDescription(description);
    }
    written = sample->SaveAsFile(CFileSpec());
    document.reset();  // lets the copy go before it takes the target's place
    // With an error code the rename reports failure instead of throwing. It replaces an existing
    // target in one step; if it fails, the old target is still there and the copy is deleted
    // below.
    std::error_code failed;
    if (written) sfs::rename(Native(temp), Native(target), failed);
    written = written && !failed;
  } else {
    document.reset();
  }
  // After a successful rename nothing is left under the temporary name, so deletion is for failed
  // writes and for sources that gave errors but no sample.
  if (!written || count == 0) temp.DeleteFile();
  if (!written) {
    errors += FormatStr(CStr(u"%1%\r\n"), target.GetFullPath());
  }
  // Errors are logged even when a sample was written, since an import can deliver data and still
  // complain. The plain success line is for ordinary samples; the two other types show their
  // result by opening a window instead.
  if (!errors.IsEmpty()) {
    error = true;
    log += FormatImportLine(source, target, errors);
  } else if (type == kSampleType) {
    log += FormatId(kTextImported, source.GetCompactPath(kShortPath), target.GetCompactPath(kShortPath));
  }
  if ((type == kZerkType || type == kPlovType) && count > 0 && written) foreignType = type;
  return count;
}

// Runs every pair through ConvertForeignFile and gathers the outcome in one message.
// m_importReplace must already hold the targets whose replacement the user agreed to.
void CMainFrame::ImportPairs(const std::vector<std::pair<CFileSpec, CFileSpec>>& pairs) {
  CStr log;
  bool error = false;
  for (const auto& [source, pairTarget] : pairs) {
    CFileSpec target = pairTarget;
    uint16_t foreignType = 0;
    const uint16_t count = ConvertForeignFile(source, 0, target, log, error, foreignType);
    // Index 0 was converted by the call above, which also gave the count. A count of 1 or 0 skips
    // the loop, and a count of 65535 is cut off after index 9999.
    for (uint16_t index = 1; index < count && index <= kLastExtraIndex; ++index) {
      // The previous call may have numbered the target. Without this reset the names would grow,
      // from A-0.SMP to A-0-1.SMP.
      target = pairTarget;
      ConvertForeignFile(source, index, target, log, error, foreignType);
    }
    // Both foreignType and target now describe the last call. For a source with several samples
    // one window opens, for the last sample, and none opens if that one was not written.
    if (foreignType != 0) {
      if (std::unique_ptr<CCoordSubset> document = CreateSubsetByType(foreignType, target, kOpenMode, true))
        if (document->OpenWindow()) document.release();
    }
  }
  // An agreement to replace holds for one import; left in place it would let a later one overwrite
  // the same files without asking.
  m_importReplace.clear();
  if (!log.IsEmpty()) PopupMessage(log, error ? kSeverityNormal : kSeverityInfo);
}

// Works in two phases: first every question about open windows and existing files is settled, then
// ImportPairs converts what remains. The results are written beside the first chosen source.
void CMainFrame::OnImport() {
  // The import folder's record names the foreign files it starts with ("*.KVX").
  CFileSelectorInfo& importFolder = GetDirectoryInfo(kImportDirectory);
  SetImportTypes();
  const CStr startPattern = importFolder.GetPattern();
  CFileSpec source;
  source.SetFolder(ResolveLinkedFileSpec(importFolder));
  source.SetFileName(startPattern.IsEmpty() ? CStr(u"*.*") : startPattern);
  const CFileSpec targetStart = SampleFolderPattern();
  SFileSelectMode mode = GetFileSelectMode(10);
  mode.SetAltFilterText(CStr::CStrFromId(kTextImportDescription));
  CFileSelector selector(mode, source, &GetDirectoryInfo(kImportDirectory), 0, targetStart.GetFullPath(), nullptr);
  if (!selector.RunSelection()) return;
  const std::vector<CFileSpec> chosen = selector.GetSelectedFiles();
  if (chosen.empty()) return;
  CFileSpec targetFolder;
  targetFolder.SetFolder(chosen.front().GetFolder());
  GetDirectoryInfo(kImportDirectory).Remember(targetFolder);
  GetDirectoryInfo(kSampleDirectory).Remember(targetFolder);
  std::vector<std::pair<CFileSpec, CFileSpec>> pairs;
  m_importReplace.clear();
  for (const CFileSpec& file : chosen) {
    CFileSpec target = targetFolder;
    target.SetFileName(file.GetName() + CStr(u".SMP"));
    // A sample shown in a window has to be closed before its file is replaced. If the user refuses
    // to close it, this source is dropped and the next one is looked at.
    if (CContainer* open = FindChildByFile(target); open && !open->RequestClose(true)) continue;
    if (target.FileExists()) {
      bool cancelled = false;
      if (!AskOverwrite(target, cancelled)) {
        // Cancel ends the questions but not the import: pairs accepted before it are still
        // converted. No drops just the current file.
        if (cancelled) break;
        continue;
      }
      // The old file stays until its replacement is written whole.
      m_importReplace.insert(target.GetFullPath());
    }
    pairs.emplace_back(file, target);
  }
  ImportPairs(pairs);
}

void CMainFrame::OnListFiles() {
  CFileSpec start = SampleFolderPattern();
  const CCoordSubset* active = GetActiveDocument(0, 0);
  // Only an active sample file moves the start to its own path; for another kind of document the
  // sample folder stays, and LIST.LST is proposed there.
  const bool activeSample = active && active->GetFileName().GetExtension().CompareNoCase(CStr(u".SMP")) == 0;
  if (activeSample) start = active->GetFileName();
  CFileSpec output;
  output.SetFolder(start.GetFolder());
  output.SetFileName(CStr(u"LIST.LST"));
  SFileSelectMode mode = GetFileSelectMode(7);
  mode.SetTitleId(kTextListTitle);
  mode.SetActionTextId(kTextListAction);
  mode.SetShowColumnA(true);
  mode.SetShowColumnB(true);
  CFileSelector selector(mode, start, &GetDirectoryInfoOfKind(kListDirectoryType), 0, output.GetFullPath(), nullptr);
  AddRegisteredFilters(m_fileTypes, selector);
  if (!active) selector.ApplyListFlag();
  if (!selector.RunSelection()) return;
  const std::vector<CFileSpec> files = selector.GetSelectedFiles();
  std::shared_ptr<CReportModel> model = NFileListReport::BuildReport(
      CStr(u"List Files"), files, [this](const CFileSpec& file) { return IsDocumentFile(file); });
  // A null model means there is no report to show, and the command ends without opening a window.
  if (model)
    CReportModelFrame::OpenReportWindow(kListReportIcon, model, selector.GetReportDest(),
                                        NFileListReport::GetDefaultExportFile(files));
}

void CMainFrame::OnReportsFromSamples() {
  CFileSpec start = SampleFolderPattern();
  if (const CCoordSubset* active = GetActiveDocument(0, 0)) {
    const auto* sample = dynamic_cast<const CSampleDocument*>(active);
    const uint16_t mask = GetReportGroupMask(active->GetSubsetType());
    // The active sample becomes the starting file if its status shares at least one bit with the
    // mask for its type. Example: status 6 and mask 2 match, status 4 and mask 2 do not.
    if (sample && (sample->GetStatus() & mask) != 0) start = active->GetFileName();
  }
  CFileSpec reportPath = start;
  reportPath.SetFileName(CStr(u"*.RPT"));
  SFileSelectMode mode = GetFileSelectMode(5);
  mode.SetTitleId(kTextReportsTitle);
  mode.SetActionTextId(kTextReportsAction);
  mode.SetShowColumnA(true);
  mode.SetShowColumnB(true);
  mode.SetListFlag(true);
  CFileSelector selector(mode, start, &GetDirectoryInfo(kSampleDirectory), m_acceptedStatusMask,
                         reportPath.GetFullPath(), nullptr);
  // The filter comes from the first report group alone, the one with the lowest type if the
  // container is ordered. It is added only when that type is also registered as a file type.
  if (!m_reportGroups.empty()) {
    const auto type = m_fileTypes.find(m_reportGroups.begin()->first);
    if (type != m_fileTypes.end()) selector.AddFileKindFilter(FindFileKindByText(type->second.pattern).kind);
  }
  selector.SkipStatusCheck();
  if (!selector.RunSelection()) return;
  const std::vector<CFileSpec> files = selector.GetSelectedFiles();
  // The last argument tells a single chosen file (1) from one of several (0).
  for (const CFileSpec& file : files) OpenSampleForReport(file, selector.GetReportDest(), files.size() == 1 ? 1 : 0);
}

void CMainFrame::OnReportsForList() {
  // Without handlers no file could be reported on, so the selector is not shown at all.
  if (m_batchHandlers.empty()) return;
  CFileSpec start = SampleFolderPattern();
  if (const auto* sample = dynamic_cast<const CSampleDocument*>(GetActiveDocument(0, 0)); sample && sample->GetStatus())
    start = sample->GetFileName();
  SFileSelectMode mode = GetFileSelectMode(3);
  mode.SetTitleId(kTextBatchTitle);
  mode.SetActionTextId(kTextBatchAction);
  mode.SetOption(SFileSelectMode::kUseDestination, false);
  mode.SetShowColumnA(true);
  // The remainder keeps the option number below kOptionCount whatever the constant is.
  mode.SetOption(kBatchOptionFlag % SFileSelectMode::kOptionCount, true);
  CFileSelector selector(mode, start, &GetDirectoryInfo(kSampleDirectory), 0, start.GetFullPath(), nullptr);
  AddRegisteredFilters(m_fileTypes, selector);
  selector.AddFilterPattern(CStr::CStrFromId(kTextSampleFilter));
  selector.GetFilterList().AddAllFiles();
  if (!selector.RunSelection()) return;
  // Handlers take whole groups, so the files are sorted by family first. The map runs the groups
  // in ascending family order, and within a group the files keep the order of the selection. A
  // file whose family has no handler is dropped without a message.
  std::map<uint16_t, std::vector<CFileSpec>> groups;
  for (const CFileSpec& file : selector.GetSelectedFiles()) {
    const uint16_t family = FamilyIdOfFile(file);
    if (m_batchHandlers.count(family) != 0) groups[family].push_back(file);
  }
  CReportDest destination;
  CExportOptions options;
  options.Unpack(kBatchOptionsWord);
  // A handler that returns false ends the whole run, including the families still waiting. The
  // first test covers a handler that was registered but is empty, which would throw when called.
  for (const auto& [family, files] : groups)
    if (!m_batchHandlers[family] || !m_batchHandlers[family](files, destination, options)) return;
}

// Finds the family through the model text stored in the file: the first listing filter entry with
// exactly that text gives the value. 0 stands for no file manager, no model text or no match.
uint16_t CMainFrame::FamilyIdOfFile(const CFileSpec& file) {
  CFileManager* manager = CFileManager::GetFileManager();
  if (!manager) return 0;
  const CStr model = manager->GetAttributeText(file, kModelAttribute);
  if (model.IsEmpty()) return 0;
  for (const SFAttrEntry& entry : manager->GetListingFilter())
    if (entry.text == model) return static_cast<uint16_t>(entry.value);
  return 0;
}

// For settings in X.INI the list starts with X.DB3 and goes on with files such as X-1.DB3 from the
// same folder. The first entry is added without checking that it exists, so the list is not empty
// even on a new installation.
std::vector<CFileSpec> CMainFrame::ListAuditDatabases(const CFileSpec& settingsFile) {
  CFileSpec database = settingsFile;
  database.SetExtension(CStr(u"DB3"));
  std::vector<CFileSpec> list{database};
  std::error_code error;
  const std::string prefix = database.GetName().ToUtf8() + "-";
  // With the error code a folder that cannot be opened gives an empty loop instead of an
  // exception, and the main database remains the one entry.
  for (const auto& entry : sfs::directory_iterator(sfs::path(database.GetFolder().ToUtf8()), error)) {
    const std::string name = entry.path().filename().string();
    const CFileSpec file(CStr::FromUtf8(entry.path().string()));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It respects letter case, while the extension is compared without it.
    if (name.rfind(prefix, 0) == 0 && file.GetExtension().CompareNoCase(CStr(u".DB3")) == 0) list.push_back(file);
  }
  return list;
}

void CMainFrame::OnAuditTrail() {
  CDefaults* defaults = GetDefaults();
  if (!defaults) return;
  CReportDest destination;
  destination.SetFileSpec(NAuditTrail::GetDefaultExportFile());
  CReportLogDlg dialog(m_hwnd, CReportLogDlg::kTemplateId, destination, nullptr, true,
                       ListAuditDatabases(defaults->GetIniFileSpec()), NAuditTrail::kTitleId);
  if (!dialog.RunModal()) return;
  // This refers to data held by the dialog, so the dialog has to live until the report window has
  // been opened.
  const CReportDest& chosen = dialog.GetDestination();
  std::shared_ptr<CReportModel> model =
      NAuditTrail::MakeReport(dialog.GetReportFileSpec(), dialog.GetStartTime(), chosen.GetKind() == 0);
  if (model) CReportModelFrame::OpenReportWindow(kListReportIcon, model, chosen, dialog.GetReportFileSpec());
}

void CMainFrame::OnCreateFolder() { ShowCreateFolderDialog(); }
