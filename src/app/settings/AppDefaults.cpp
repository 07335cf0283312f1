/*
 * Finds the settings file that belongs to a program, publishes the object as the process-wide
 * defaults, and runs a time-limited service mode. Construction leads from the recorded folders, or
 * the user's pick, to the store, the service mode setting and the report defaults, and stops early
 * when no file turns up. The service mode hooks are one set shared by the whole process. A mode
 * switched on by the setting during construction may precede the hooks, which is why its timer is
 * started separately.
 */
#include "app/settings/AppDefaults.h"

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/settings/OptionKeyNotify.h"
#include "app/settings/SettingsUnitSelectionStore.h"
#include "foundation/text/Format.h"
#include "platform/os/Clock.h"
#include "platform/os/files/Profile.h"
#include "platform/os/process/Module.h"
#include "reports/render/style/ReportStyle.h"
#include "ui/fileselect/ShellFileDialog.h"

namespace {

constexpr uint32_t kTextSettingsNotFound = 3761;  // %1% settings file name
constexpr uint32_t kTextChooseSettings = 3762;    // %1% settings file name
const char16_t kPrivate[] = u"private";

// The function-local static is built on first use, so the hooks can be set before any defaults
// object exists.
SServiceModeHooks& ServiceHooks() {
  static SServiceModeHooks hooks;
  return hooks;
}

// An empty folder stays empty; adding the slash would turn it into the root folder.
CStr WithSlash(const CStr& folder) {
  if (folder.IsEmpty() || folder.GetAt(folder.GetLength() - 1) == u'/') return folder;
  return folder + CStr(u"/");
}

CStr DocumentsSection(const CFileSpec& program) {
  return CStr(u"SOFTWARE\\Harvelle\\") + program.GetName() + CStr(u"\\documents");
}

// The address of this very function tells the lookup which module is meant.
CFileSpec RunningProgram() {
  return CFileSpec(CStr::FromUtf8(platform::module::ModuleFileName(reinterpret_cast<const void*>(&RunningProgram))));
}

// The first recorded documents folder of the program's folder that holds the settings file.
CFileSpec ReadRegistryDocumentsPath(const CFileSpec& store, const CFileSpec& program, const CStr& iniName) {
  // An empty store path means that this store is not searched.
  if (store.IsEmpty()) return {};
  const CStr programFolder = WithSlash(program.GetFolder());
  for (const std::u16string& line :
       platform::profile::GetSection(store.GetFullPath().ToUtf8(), DocumentsSection(program).View())) {
    // The key is a program folder and the value its documents folder. For a program in /opt/p/,
    // the line "/opt/p=/home/u/docs" leads to /home/u/docs/ plus the settings file name, since
    // both sides are given their closing slash.
    size_t equals = line.find(u'=');
    if (equals == std::u16string::npos) continue;
    // Without regard to case, as the store matches its key names.
    if (WithSlash(CStr(line.substr(0, equals))).CompareNoCase(programFolder) != 0) continue;
    CFileSpec candidate(WithSlash(CStr(line.substr(equals + 1))) + iniName);
    // A recorded folder that no longer holds the file is passed over, and the search goes on with
    // the later lines.
    if (candidate.FileExists()) return candidate;
  }
  return {};
}

// Writes the entry in the form ReadRegistryDocumentsPath looks up: section by program name, key by
// program folder. The store's folder is created first, because the profile file may not exist yet.
void WriteRegistryDocumentsPath(const CFileSpec& store, const CFileSpec& program, const CFileSpec& settings) {
  if (store.IsEmpty()) return;
  CFileSpec folder(store);
  folder.SetFileName(CStr());
  folder.CreateFolder();
  store.WriteProfileString(DocumentsSection(program), WithSlash(program.GetFolder()), WithSlash(settings.GetFolder()));
}

struct STypeFilter {
  const char16_t* filter;
  std::initializer_list<uint16_t> types;
};

// No type number appears in two rows, so the order of the rows does not affect the lookup.
const STypeFilter kTypeFilters[] = {
    {u"*.NBK", {252}},
    {u"*.SMP", {300, 501, 551, 625, 650, 700, 706, 901, 907, 1300, 1401, 1451}},
    {u"*.ANC", {302, 502, 552, 627, 651, 701, 903, 1303, 1403, 1453}},
    {u"*.RPO", {304, 503, 554, 629, 653, 702, 908, 1304, 1404, 1454}},
    {u"*.ADP", {320}},
    {u"*.MTH", {338, 341, 635, 656, 900, 1420}},
    {u"*.MTP", {553, 634, 1301, 1302}},
    {u"*.SPC", {580, 581, 596, 597, 598}},
    {u"*.PEN", {628}},
    {u"*.LIQ", {652}},
    {u"*.DEG", {725}},
    {u"*.STB", {1021}},
    {u"*.SVT", {1050}},
    {u"*.SAC", {1052}},
    {u"*.SRO", {1053}},
    {u"*.CUP", {1419}},
    {u"*.SVT-Q41", {1620}},
    {u"*.SAC-Q41", {1621}},
    {u"*.SRO-Q41", {1622}},
};

}  // namespace

// Leaves tell and choose unset, so a search with these values alone ends in the recorded folders.
// Without HOME there are no proposal folders either.
SSettingsSearch DefaultSettingsSearch() {
  SSettingsSearch search;
  search.machineStore = CFileSpec(u"/etc/xdg/Harvelle/aldrane.ini");
  search.userStore = GetApplicationProfileSpec();
  if (const char* home = std::getenv("HOME"); home && *home) {
    CStr base = WithSlash(CStr::FromUtf8(home));
    search.proposalFolders = {CFileSpec(base + CStr(u"Documents/Harvelle/")), CFileSpec(base + CStr(u"Desktop/"))};
  }
  return search;
}

CAppDefaults::CAppDefaults(const CFileSpec& programFile, const SSettingsSearch& search)
    : m_programFile(programFile.IsEmpty() ? RunningProgram() : programFile) {
  // Installed before the search, and so also when no file is found; m_valid is then still 0 and
  // m_store null, which callers can tell from IsValid.
  Install(this);
  m_iniFile = FindSettingsFile(m_programFile, search);
  if (m_iniFile.IsEmpty() || !m_iniFile.FileExists()) return;
  m_store = MakeFileSpecWithFlag(m_iniFile);
  LoadServiceMode();
  m_valid = 1;
  // The report defaults: the logo beside the program (none named when the installation has none), the report
  // style in the settings folder.
  const CFileSpec logo(m_programFile.GetFolder() + CStr(u"hvllogo.emf"));
  SetDefaultLogoPath(logo.FileExists() ? logo.GetFullPath() : CStr());
  SetReportStylePath(GetSettingsDirectory().GetFolder() + CStr(u"reportstyle.dta"));
}

// Takes the path as given: the file need not exist, and neither the service mode setting nor the
// report defaults are read.
CAppDefaults::CAppDefaults(const CFileSpec& iniFile) : m_programFile(RunningProgram()), m_iniFile(iniFile) {
  Install(this);
  if (m_iniFile.IsEmpty()) return;
  m_store = MakeFileSpecWithFlag(m_iniFile);
  m_valid = 1;
}

CAppDefaults::~CAppDefaults() {
  if (m_serviceTimerId != 0 && ServiceHooks().killTimer) ServiceHooks().killTimer(m_serviceTimerId);
  Uninstall(this);
}

// Asks the machine's store before the user's, so a machine-wide entry wins when both lead to an
// existing file. The user is asked after both have failed, and an empty result means that there
// was no dialog, a cancel, or a folder without the file.
CFileSpec CAppDefaults::FindSettingsFile(const CFileSpec& programFile, const SSettingsSearch& search) {
  const CFileSpec program = programFile.IsEmpty() ? RunningProgram() : programFile;
  const CStr iniName = program.GetName() + CStr(u".ini");
  for (const CFileSpec* store : {&search.machineStore, &search.userStore}) {
    CFileSpec found = ReadRegistryDocumentsPath(*store, program, iniName);
    if (!found.IsEmpty()) return found;
  }
  CFileSpec proposal;
  for (const CFileSpec& folder : search.proposalFolders) {
    proposal = folder;
    if (folder.FolderExists()) break;
  }
  proposal.SetFileName(iniName);
  if (search.tell) search.tell(FormatId(kTextSettingsNotFound, iniName));
  CFileSpec chosen;
  if (!search.choose || !search.choose(proposal, FormatId(kTextChooseSettings, iniName), chosen)) return {};
  // Only the program's own settings file name is taken, in the chosen folder.
  CFileSpec answer(chosen);
  answer.SetFileName(iniName);
  if (!answer.FileExists()) return {};
  // Recorded in the user's store, so that the next start finds the folder without asking; the
  // machine's store is just read here.
  WriteRegistryDocumentsPath(search.userStore, program, answer);
  return answer;
}

CFileSpec CAppDefaults::GetSettingsDirectory() const {
  CFileSpec folder;
  folder.SetFolder(m_iniFile.GetFolder());
  return folder;
}

// The sample lies beside the settings file and bears the program's name: /d/prog.ini for program
// prog gives /d/prog.SMP.
CFileSpec CAppDefaults::GetDefaultSampleFileSpec() const {
  CFileSpec sample(m_iniFile);
  sample.SetNameAndExtension(m_programFile.GetName(), CStr(u"SMP"));
  // As parsed from its full path, which is what each copy of it would parse again: the default sample's
  // parts copy it many times over.
  return CFileSpec(sample.GetFullPath());
}

// A type that no row lists gets the pattern *.$$$ instead of an empty one.
CStr CAppDefaults::GetDefaultFileForType(uint16_t type) const {
  for (const STypeFilter& entry : kTypeFilters)
    for (uint16_t t : entry.types)
      if (t == type) return CStr(entry.filter);
  return CStr(u"*.$$$");
}

void CAppDefaults::SaveUnitSelections() {
  if (IsValid()) SaveUnitSelectionsToFile(m_iniFile);
}

// ---- service mode ----

void CAppDefaults::SetServiceModeHooks(SServiceModeHooks hooks) { ServiceHooks() = std::move(hooks); }

// Also loads the unit selections, whatever the service mode setting says.
void CAppDefaults::LoadServiceMode() {
  LoadUnitSelectionsFromFile(m_iniFile);
  int32_t start = 0;
  m_iniFile.GetProfileInt(kPrivate, u"StartServiceMode", start, 0);
  // Without a password only outside secured mode, and for the same 73 hours: the timer starts with the
  // main frame's hooks (ArmServiceModeTimer).
  if (start != 0 && !IsSecuredMode()) {
    m_serviceMode = 1;
    // The time runs from here and not from the later start of the timer, so a late
    // ArmServiceModeTimer does not lengthen the mode.
    m_serviceModeStartTick = platform::clock::TickCount();
  }
}

// Switching off needs no password. Switching on passes either through the setting outside secured
// mode, which skips the dialog, or through an accepted password.
void CAppDefaults::ToggleServiceMode() {
  if (m_serviceMode != 0) {
    EndServiceMode();
    return;
  }
  int32_t start = 0;
  m_iniFile.GetProfileInt(kPrivate, u"StartServiceMode", start, 0);
  const SServiceModeHooks& hooks = ServiceHooks();
  bool accepted = (start != 0 && !IsSecuredMode()) || (hooks.askServicePassword && hooks.askServicePassword());
  if (!accepted) {
    COptionKeyNotify::ClearOptionKey(COptionKeyNotify::kServiceMode);
    return;
  }
  m_serviceMode = 1;
  m_serviceModeStartTick = platform::clock::TickCount();
  // Without a startTimer hook the id stays 0, and ArmServiceModeTimer can still start the timer
  // later.
  if (hooks.startTimer) m_serviceTimerId = hooks.startTimer(kServiceModeTimerPeriodMs);
  COptionKeyNotify::SetOptionKey(COptionKeyNotify::kServiceMode);
}

// Does nothing while a timer id is held, so repeated calls do not start a second timer.
void CAppDefaults::ArmServiceModeTimer() {
  const SServiceModeHooks& hooks = ServiceHooks();
  if (m_serviceMode != 0 && m_serviceTimerId == 0 && hooks.startTimer)
    m_serviceTimerId = hooks.startTimer(kServiceModeTimerPeriodMs);
}

// Unsigned subtraction carries over the wrap of the counter: a start at 4294967000 and a check at
// 1000 give 1296 ms. The mode ends at the first check that finds 262800000 ms or more, so up to
// one timer period late.
void CAppDefaults::CheckServiceModeTimeout() {
  if (m_serviceMode == 0) return;
  // Ticks are monotonic: setting the wall clock moves neither end. The 32-bit difference stays right
  // for a check at least every 49 days; the timer checks every minute.
  uint32_t elapsed = platform::clock::TickCount() - m_serviceModeStartTick;
  if (elapsed < kServiceModeLimitMs) return;
  EndServiceMode();
}

// Common end for the toggle and the timeout. The id goes back to 0 so that the destructor does not
// kill the same timer again and a later mode can start a new one.
void CAppDefaults::EndServiceMode() {
  m_serviceMode = 0;
  COptionKeyNotify::ClearOptionKey(COptionKeyNotify::kServiceMode);
  if (m_serviceTimerId != 0 && ServiceHooks().killTimer) ServiceHooks().killTimer(m_serviceTimerId);
  m_serviceTimerId = 0;
}
