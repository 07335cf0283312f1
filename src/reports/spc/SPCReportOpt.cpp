/*
 * Takes an SPC file from the choice of samples through collecting their records to saving both.
 * ChooseSamples or SetSampleFiles fills the sample list, ProcessSampleFiles has m_data read those
 * files through CollectFile for the ids in the variable list, and SaveAsFile decides whether the
 * collected records go along before the base class writes. m_data holds a pointer back to this
 * object, which is where it finds the samples and variables. The order in SerializeMembers is the
 * file layout, for reading and writing alike.
 */
#include "reports/spc/SPCReportOpt.h"

#include <algorithm>
#include <string>

#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/FAttrTable.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/selection/FileListSelector.h"
#include "reports/render/tables/ReportLabelValueTable.h"
#include "reports/spc/SPCReports.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

// The base body as it is always written: with its sub-version.
constexpr uint8_t kBaseBodyLayout = 3;
constexpr uint32_t kTooManyToStoreId = 3747;
constexpr uint32_t kVariablesHeadingId = 3741;
constexpr uint32_t kSamplesHeadingId = 3742;
constexpr uint32_t kRecollectLabelId = 3743;
constexpr uint32_t kLabelPointsLabelId = 3744;
constexpr int kListNameForm = 1;
constexpr int32_t kSampleSelectMode = 11;
constexpr uint16_t kSampleDefaultType = 300;
constexpr int32_t kSampleDirectoryKind = 1;
constexpr int32_t kFirstFamily = 1;
constexpr int32_t kLastFamily = 8;
const CStr kSettingsSection(u"public");
const CStr kAskKey(u"AskAboutSPCWrite");
const CStr kKeepKey(u"WriteSPCRecalc");

}  // namespace

// The variable list must not be null: it is moved into m_variables first, and m_samples then asks
// it for its kind. That relies on m_variables being declared before m_samples, since members are
// initialised in declaration order.
CSPCReportOpt::CSPCReportOpt(const CFileSpec& path, int hubMode, std::unique_ptr<CBaseSPCVarList> variables)
    : CReportOptionsBase(path, hubMode),
      m_variables(std::move(variables)),
      m_samples(m_variables->GetSPCKind()),
      m_dest(std::make_unique<CReportDest>()),
      m_data(this) {}

void CSPCReportOpt::SetDefaults() {
  CReportOptionsBase::SetDefaults();
  m_recollect = 1;
  m_labelPoints = 0;
  m_samples.SetDefaults();
  m_variables->SetDefaults();
  if (m_dest) m_dest->SetDefaults();
  m_data.SetDefaults();
}

void CSPCReportOpt::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  if (archive.IsStoring())
    WriteBaseBody(archive);
  else
    ReadBaseBody(archive, kBaseBodyLayout);
  archive.Transfer(m_recollect);
  archive.Transfer(m_labelPoints);
  // From here on a part is transferred only while the archive is good, so a failed read leaves the
  // later members as they were.
  if (!archive.IsGood()) return;
  archive.Transfer(m_samples);
  if (!archive.IsGood()) return;
  archive.Transfer(*m_variables);
  if (!archive.IsGood()) return;
  archive.Transfer(*m_dest);
  if (!archive.IsGood()) return;
  archive.Transfer(m_data);
}

void CSPCReportOpt::AddOptionRows(CReportLabelValueTable& table) {
  table.AddBlankRow();
  table.AddTextRowById(kSamplesHeadingId, CStr());
  for (const CFileSpec& file : m_samples.GetFiles()) table.AddTextRow(CStr(), file.GetFullPath());
  table.AddBlankRow();
  table.AddTextRowById(kVariablesHeadingId, CStr());
  for (const auto& variable : m_variables->GetVariables())
    if (variable->GetId() != 0) table.AddTextRow(CStr(), variable->GetLabel(kListNameForm));
  table.AddBlankRow();
  table.AddYesNoRow(kRecollectLabelId, m_recollect != 0);
  table.AddYesNoRow(kLabelPointsLabelId, m_labelPoints != 0);
}

bool CSPCReportOpt::ReadFromFile(CSubsetFile* file) { return CReportOptionsBase::ReadFromFile(file) && IsLoaded(); }

bool CSPCReportOpt::WriteToFile(CSubsetFile* file) {
  const bool ok = CReportOptionsBase::WriteToFile(file);
  if (file && !GetOwner()) {
    StampAttributes(*file);
    file->SetAttribute(kAttrDescription, GetName());
    file->SaveAttributes();
  }
  return ok;
}

CSPCSaveMessageBox::CSPCSaveMessageBox(platform::win::Hwnd parent) : CHVFormDialog(parent, kTemplateId) {}

bool CSPCSaveMessageBox::OnInitDialog(const platform::win::MessageCall& call) {
  CHVFormDialog::OnInitDialog(call);
  AddCheckField(&m_doNotAsk, kDoNotAskId);
  AttachFields();
  return true;
}

bool CSPCReportOpt::KeepCollectedData() const {
  CDefaults* defaults = GetDefaults();
  if (!defaults) return true;
  const CFileSpec& settings = defaults->GetIniFileSpec();
  int32_t ask = 1;
  int32_t keep = 1;
  settings.GetProfileInt(kSettingsSection, kAskKey, ask, 1);
  settings.GetProfileInt(kSettingsSection, kKeepKey, keep, 1);
  // With asking turned off the stored answer decides silently: 1 keeps the records, any other
  // value drops them.
  if (ask != 1) return keep == 1;
  CSPCSaveMessageBox box(platform::win::System().GetMainWindow());
  const bool confirmed = box.RunModal();
  // Both settings are written even when the user declines. Ticking the box and declining stores 0
  // and 0, so later saves drop the records without asking.
  settings.WriteProfileInt(kSettingsSection, kAskKey, box.IsDoNotAsk() ? 0 : 1);
  settings.WriteProfileInt(kSettingsSection, kKeepKey, confirmed ? 1 : 0);
  return confirmed;
}

bool CSPCReportOpt::SaveAsFile(const CFileSpec& path) {
  // The tests run left to right, so the question can come up only when recollecting is off and
  // there are records to lose. Dropping them before the size check keeps records that will not be
  // stored from blocking the save.
  if (m_recollect != 0 || (m_data.GetCount() > 0 && !KeepCollectedData())) m_data.SetDefaults();
  const size_t files = m_samples.GetEntries().size();
  if (!m_data.IsStorable() || files > CSPCAllData::kMaxStoredRecords) {
    // The message names the larger count: 70000 files with 10 records show 70000, above the limit
    // of 65535.
    const size_t count = std::max(files, m_data.GetCount());
    ShowMessageBox(FormatId(kTooManyToStoreId, CStr::FromUtf8(std::to_string(count))), nullptr, kSeverityNormal);
    return false;
  }
  return CReportOptionsBase::SaveAsFile(path);
}

void CSPCReportOpt::StampAttributes(CSubsetFile& file) {
  if (CFileManager* manager = GetFileManager())
    file.SetAttribute(kAttrProduct, manager->GetFamilyName(GetSubsetType()));
  file.SetAttribute(kAttrFormatVersion, u"V01.00");
  file.SetAttribute(kAttrKind, u"SPCOpts");
}

void CSPCReportOpt::StampNewFile() {
  CSubsetFile* file = GetSubsetFile();
  if (!file || GetOwner() || GetFileName().FileExists()) return;
  file->SetAttribute(kAttrKind, u"SPCOpts");
  if (CFileManager* manager = GetFileManager())
    file->SetAttribute(kAttrProduct, manager->GetFamilyName(GetSubsetType()));
}

// The single result is wrapped even when it is null, so a caller has to expect a null entry;
// CSPCAllData::Insert skips those.
std::vector<std::shared_ptr<CSPCData>> CSPCReportOpt::CollectFile(const CFileSpec& file,
                                                                  const std::vector<uint16_t>& variables) {
  return {CollectFileRecords(file, variables)};
}

// m_chartSets owns nothing and points at sets of the report list, so this has to run again after
// the list changes, or the vector would miss new sets or point at deleted ones. Types that are not
// chart sets are passed over.
void CSPCReportOpt::RebuildChartSets() {
  m_chartSets.clear();
  CReportListBase* list = GetReportList();
  for (int i = 0; list && i < list->GetCount(); ++i)
    if (auto* set = dynamic_cast<CSPCGraphSet*>(list->GetTypeAt(i))) m_chartSets.push_back(set);
}

CReportDest& CSPCReportOpt::GetReportDest() {
  if (m_dest) return *m_dest;
  static CReportDest fallback;
  return fallback;
}

void CSPCReportOpt::SetSampleFiles(const std::vector<CFileSpec>& files) {
  const bool folderMode = m_samples.IsFolderMode();
  m_samples.SetDefaults();
  m_samples.SetFolderMode(folderMode);
  for (const CFileSpec& file : files) m_samples.Add(file);
}

size_t CSPCReportOpt::ProcessSampleFiles() {
  platform::win::WindowSystem& system = platform::win::System();
  const int cursor = system.SetCursor(platform::win::kWaitCursor);
  // Collect gives up before emptying anything while the options are not loaded, so the count
  // returned below is then that of the records already held.
  m_data.Collect();
  system.SetCursor(cursor);
  return m_data.GetCount();
}

bool CSPCReportOpt::ChooseSamples(const CStr& title) {
  SFileSelectMode mode = GetFileSelectMode(kSampleSelectMode);
  mode.caption = title;
  mode.actionText.Empty();
  if (const CDefaults* defaults = GetDefaults())
    mode.SetFilterText(defaults->GetDefaultFileForType(kSampleDefaultType));
  mode.SetOptionFlag(false);
  CFileSelectorInfo& info = GetDirectoryInfoOfKind(kSampleDirectoryKind);
  CFileSpec start;
  start.SetFolder(info.GetFolder());
  start.SetFileName(u"*.SMP");
  std::vector<CStr> chosen;
  for (const CFileSpec& file : m_samples.GetEntries()) chosen.push_back(file.GetFullPath());
  int16_t folderMode = m_samples.IsFolderMode() ? 1 : 0;
  // The chosen paths and folderMode go in with the present state and are read back once the dialog
  // has closed. Up to that point m_samples is untouched, so a cancel loses nothing.
  CFileListSelector selector(mode, chosen, &folderMode, 0, start, &info, -1);
  for (int32_t family = kFirstFamily; family <= kLastFamily; ++family)
    if (family != m_samples.GetProgramFamily()) selector.AddAttributeColumnsOfKind(family);
  if (!selector.RunSelection()) return false;
  m_samples.SetDefaults();
  m_samples.SetFolderMode(folderMode != 0);
  if (folderMode != 0) {
    CFileSpec folder;
    // Folder mode ignores the chosen paths and lists the folder itself. The folder is asked for
    // again here because start still holds the one from before the dialog.
    folder.SetFolder(GetDirectoryInfoOfKind(kSampleDirectoryKind).GetFolder());
    for (const CFileSpec& file : ListSampleFolder(folder, m_samples.GetProgramFamily())) m_samples.Add(file);
  } else {
    for (const CStr& path : chosen) m_samples.Add(CFileSpec(path));
  }
  return true;
}
