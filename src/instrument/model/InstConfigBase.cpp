/*
 * Builds one unit's configuration and passes its state changes on to listeners. The constructors
 * depend on order: the section name is set before any setting is read, and the serial number and
 * hardware folder before the per-unit paths are made from them. Without CDefaults, settings come
 * back as the given defaults and writes are dropped. The listener lists hold plain pointers they
 * don't own; the busy and manual-control calls store the new state first and then run through a
 * copy of the list.
 */
#include "instrument/model/InstConfigBase.h"

#include <algorithm>

#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/model/InstLog.h"
#include "security/log/LogUI.h"
#include "ui/fields/Menu.h"

namespace {

constexpr uint32_t kDefaultBackColor = 0xFFFFFF;
constexpr uint32_t kDefaultForeColor = 0;

CFileSpec ProgramSettingsFile() {
  const CDefaults* defaults = CDefaults::Get();
  return defaults ? defaults->GetIniFileSpec() : CFileSpec();
}

CStr WithSeparator(CStr folder) {
  std::u16string text = folder.Text();
  std::replace(text.begin(), text.end(), u'\\', u'/');
  // An empty folder stays empty instead of becoming "/", the root; "C:\Data" becomes "C:/Data/".
  if (!text.empty() && text.back() != u'/') text.push_back(u'/');
  return CStr(text);
}

template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T>
void RemoveFrom(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

CHVMenu*& CommandMenu() {
  static CHVMenu* menu = nullptr;
  return menu;
}

}  // namespace

void CInstConfigBase::SetCommandMenu(CHVMenu* menu) { CommandMenu() = menu; }
CHVMenu* CInstConfigBase::GetCommandMenu() { return CommandMenu(); }

CStr SerialFileName(const CStr& serial) {
  std::u16string text = serial.Text();
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F || (i == 0 && c == u'.')) text[i] = u'_';
  }
  if (text != serial.Text())
    LogMessage(FormatStr(CStr(u"Serial number \"%1%\" is used as \"%2%\" in file names"), serial, CStr(text)), 1);
  return CStr(text);
}

// Each part starts as the default's byte and changes only when a number is read, so "255 128" with
// default 0 gives 255 + 128 * 256 = 33023 and the third byte stays 0.
uint32_t ParseColorText(const CStr& text, uint32_t defaultColor) {
  uint32_t parts[3] = {defaultColor & 0xFF, (defaultColor >> 8) & 0xFF, (defaultColor >> 16) & 0xFF};
  const std::u16string& s = text.Text();
  size_t pos = 0;
  for (uint32_t& part : parts) {
    while (pos < s.size() && (s[pos] == u' ' || s[pos] == u'\t')) ++pos;
    size_t start = pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == u'-' || s[pos] == u'+')) negative = s[pos++] == u'-';
    int64_t value = 0;
    size_t digits = pos;
    // The bound is tested before each multiplication, so value ends at 42949672959 at most and the
    // 64-bit sum can't overflow, however many digits the text has.
    while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9' && value < (int64_t{1} << 32))
      value = value * 10 + (s[pos++] - u'0');
    if (pos == digits) {  // "%d %d %d" stops at the first text that is no number
      pos = start;
      break;
    }
    part = static_cast<uint32_t>(negative ? -value : value);
  }
  // Only the low byte of a number counts: 256 gives 0 and -1 gives 255.
  return (parts[0] & 0xFF) | ((parts[1] & 0xFF) << 8) | ((parts[2] & 0xFF) << 16);
}

CInstConfigData::CInstConfigData(CInstConfigBase& config, std::shared_ptr<void> owner)
    : m_config(config), m_owner(std::move(owner)) {}

// Members are destroyed after this body, so m_owner still holds its object while the listener
// leaves the list. m_config is a plain reference and must still be valid here if the listener was
// registered.
CInstConfigData::~CInstConfigData() {
  if (m_registered) m_config.RemoveDataListener(this);
}

void CInstConfigData::Register() {
  m_registered = 1;
  m_config.AddDataListener(this);
}

// The shared pointer keeps the configuration alive until the destructor has taken this listener
// off the list; a null configuration gives a listener that enters no list.
CInstConfigNotify::CInstConfigNotify(std::shared_ptr<CInstConfigBase> config) : m_config(std::move(config)) {
  if (m_config) m_config->AddNotifyListener(this);
}

CInstConfigNotify::~CInstConfigNotify() {
  if (m_config) m_config->RemoveNotifyListener(this);
}

CInstConfigBase::CInstConfigBase(uint16_t unitNumber, const CStr& folderOverride, const CStr& sectionFormat,
                                 int32_t firstCommandBase)
    : m_unitNumber(unitNumber), m_firstCommandBase(firstCommandBase), m_programTitle(CLogUI::GetApplicationName()) {
  // The service unit reads no settings: model and port stay empty and the colours keep their
  // member defaults.
  if (unitNumber == kServiceUnit) {
    m_serialNumber = CStr(u"service");
    m_sectionName = CStr(u"Diagnostic Unit");
  } else {
    m_sectionName = FormatStr(sectionFormat, static_cast<int32_t>(unitNumber));
    const CFileSpec settings = ProgramSettingsFile();
    m_serialNumber = GetUnitSetting(CStr(u"Serial"), CStr(), settings, true);
    m_model = GetUnitSetting(CStr(u"Model"), CStr(), settings, true);
    m_port = GetUnitSetting(CStr(u"Port"), CStr(), settings, false);
    m_backColor =
        ParseColorText(GetUnitSetting(CStr(u"BackColor"), CStr(u"255 255 255"), settings, false), kDefaultBackColor);
    m_foreColor =
        ParseColorText(GetUnitSetting(CStr(u"ForeColor"), CStr(u"0 0 0"), settings, false), kDefaultForeColor);
  }
  MakeFiles(folderOverride);
  // Base 0 means a unit without a menu command. With base 4000, unit 2 binds 4000 + 100 * (2 - 1)
  // + 3 = 4103.
  if (firstCommandBase != 0 && CommandMenu()) {
    m_boundMenu = CommandMenu();
    const unsigned id = static_cast<unsigned>(GetInfoCommandId());
    m_boundMenu->GetEventServer().AddBinding(this, kEventMenuCommand, id, id, [this](zEvent*) {
      // Runs when the command arrives, not during construction, so a derived class's override is
      // reached.
      ShowUnitInformation();
      return 1;
    });
  }
}

CInstConfigBase::CInstConfigBase(int32_t unitNumber, const CStr& serialNumber, const CFileSpec& hardwareFolder)
    : m_unitNumber(static_cast<uint16_t>(unitNumber)),
      m_firstCommandBase(0),
      m_serialNumber(serialNumber),
      m_programTitle(CLogUI::GetApplicationName()),
      m_sectionName(FormatStr(CStr(u"Unit %1%"), unitNumber)) {
  // The folder must be set before MakeSerialFiles, since MakeUnitFile gives empty paths without
  // it. This constructor reads no settings, binds no menu and leaves the firmware path unset.
  m_hardwareFolder = CFileSpec(WithSeparator(hardwareFolder.GetFullPath()));
  MakeSerialFiles();
}

CInstConfigBase::~CInstConfigBase() {
  // The bound lambda captures this, so it must go before the object does. The menu is the one
  // remembered at binding, as SetCommandMenu may have changed the shared one since.
  if (m_boundMenu) m_boundMenu->GetEventServer().RemoveBindings(this, kEventMenuCommand);
  m_dataListeners.clear();
  m_notifyListeners.clear();
}

void CInstConfigBase::MakeFiles(const CStr& folderOverride) {
  const CDefaults* defaults = CDefaults::Get();
  const CStr folderPart = folderOverride.IsEmpty() ? CStr(u"Hardware/") : WithSeparator(folderOverride);
  // Without CDefaults the hardware folder stays empty, and so do the paths MakeSerialFiles builds.
  if (defaults) {
    m_hardwareFolder = CFileSpec(WithSeparator(defaults->GetSettingsDirectory().GetFullPath()) + folderPart);
    const CFileSpec program = defaults->GetProgramFileSpec();
    CFileSpec firmware(WithSeparator(program.GetFolder()) + folderPart);
    // The override serves as both folder and file name: "ABC" gives ABC/ABC.BIN below the
    // program's folder, while no override gives Hardware/ and the program's own name.
    firmware.SetName(folderOverride.IsEmpty() ? program.GetName() : folderOverride);
    firmware.SetExtension(CStr(u".BIN"));
    m_firmwareFile = firmware;
  }
  MakeSerialFiles();
}

void CInstConfigBase::MakeSerialFiles() {
  // Has to come first, as MakeUnitFile puts m_fileSerial into each name; serial "123" gives
  // 123.sst and cal123.dat.
  m_fileSerial = SerialFileName(m_serialNumber);
  m_settingsFile = MakeUnitFile(CStr(), CStr(), CStr(u".sst"));
  m_calibrationFile = MakeUnitFile(CStr(u"cal"), CStr(), CStr(u".dat"));
  m_configurationFile = MakeUnitFile(CStr(), CStr(), CStr(u".cfg"));
  m_scheduledTestsFile = MakeUnitFile(CStr(u"scheddiagtests"), CStr(), CStr(u".dat"));
  m_problemDiagnosticFile = MakeUnitFile(CStr(u"probdiag"), CStr(), CStr(u".dat"));
}

CFileSpec CInstConfigBase::MakeUnitFile(const CStr& prefix, const CStr& suffix, const CStr& extension) const {
  if (m_hardwareFolder.IsEmpty()) return CFileSpec();
  CFileSpec file(WithSeparator(m_hardwareFolder.GetFullPath()));
  file.SetFileName(prefix + m_fileSerial + suffix + extension);
  return file;
}

CFileSpec CInstConfigBase::GetInfoFile() const { return MakeUnitFile(CStr(u"info"), CStr(), CStr(u".dat")); }

CStr CInstConfigBase::GetDataFolder() const {
  const CStr folder = m_hardwareFolder.GetFullPath();
  return folder.IsEmpty() ? folder : WithSeparator(folder);
}

CFileSpec CInstConfigBase::GetSettingsIniFile() const { return ProgramSettingsFile(); }

CStr CInstConfigBase::GetUnitSetting(const CStr& key, const CStr& defaultValue, const CFileSpec& settingsFile,
                                     bool keepEmpty) const {
  const CFileSpec file = settingsFile.IsEmpty() ? ProgramSettingsFile() : settingsFile;
  CStr value = defaultValue;
  if (!file.IsEmpty()) file.GetProfileString(m_sectionName, key, value, kSettingSize + 1, defaultValue);
  if (!keepEmpty && value.IsEmpty()) value = defaultValue;
  return value;
}

CStr CInstConfigBase::GetUnitSetting(const CStr& key, const CStr& defaultValue) const {
  return GetUnitSetting(key, defaultValue, CFileSpec(), false);
}

void CInstConfigBase::SetUnitSetting(const CStr& key, const CStr& value) {
  const CFileSpec file = ProgramSettingsFile();
  if (!file.IsEmpty()) file.WriteProfileString(m_sectionName, key, value);
}

CStr CInstConfigBase::GetDisplayName() const {
  const int32_t number = m_unitNumber == kServiceUnit ? 0 : m_unitNumber;
  return FormatId(kTextDisplayName, number, m_serialNumber);
}

bool CInstConfigBase::IsDemo() const {
  return m_serialNumber.GetLength() >= 3 && m_serialNumber.Left(3).CompareNoCaseText(u"DEM") == 0;
}

void CInstConfigBase::WarnIfUncalibrated(CInstLog* log, bool calibrated) const {
  if (IsDemo() || calibrated) return;
  NotifyMessage(FormatId(kTextUncalibrated, GetDisplayName()), 2);
  if (log) log->LogCalibrationEvent(CDateTime(), CStr::CStrFromId(kTextUncalibratedLog), true);
}

void CInstConfigBase::UpdateSessionId(uint32_t session) {
  // The old number has to be read before the write below replaces it. With "12" stored, session 13
  // sets the flag and a second call with 13 clears it; a missing entry counts as 0, so session 0
  // is then not new.
  const CStr stored = GetUnitSetting(CStr(u"SessionID"), CStr(u"0"));
  uint32_t previous = 0;
  const std::u16string& text = stored.Text();
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
    previous = previous * 10 + static_cast<uint32_t>(text[i] - u'0');
  m_newSession = previous != session;
  SetUnitSetting(CStr(u"SessionID"), FormatStr(CStr(u"%1%"), session));
}

void CInstConfigBase::SetManualControl(bool on) {
  m_manualControl = on ? 1 : 0;
  // The copy keeps the loop's iterators valid when a listener adds or removes itself in its
  // callback. Listeners are called even when the switch already had this value.
  const std::vector<CInstConfigNotify*> listeners = m_notifyListeners;
  for (CInstConfigNotify* listener : listeners) listener->OnManualControlChanged(on);
}

void CInstConfigBase::BeginBusy() {
  // A flag, not a counter: after two BeginBusy calls one EndBusy ends the busy state. Each
  // BeginBusy notifies, but EndBusy only when the flag was set.
  m_busy = 1;
  const std::vector<CInstConfigData*> listeners = m_dataListeners;
  for (CInstConfigData* listener : listeners) listener->OnBusyChanged(true);
}

void CInstConfigBase::EndBusy() {
  if (m_busy == 0) return;
  m_busy = 0;
  const std::vector<CInstConfigData*> listeners = m_dataListeners;
  for (CInstConfigData* listener : listeners) listener->OnBusyChanged(false);
}

const CInstConfigBase::LibrarySet& CInstConfigBase::GetLibrarySet() {
  // Filled on first use because FillLibrarySet is virtual and a derived version can't be reached
  // from this class's constructor. An empty result is asked for again at the next call.
  if (m_librarySet.empty()) FillLibrarySet();
  return m_librarySet;
}

// Null and repeated pointers are ignored, and removing a listener that isn't listed does nothing.
void CInstConfigBase::AddDataListener(CInstConfigData* listener) { AddOnce(m_dataListeners, listener); }
void CInstConfigBase::RemoveDataListener(CInstConfigData* listener) { RemoveFrom(m_dataListeners, listener); }
void CInstConfigBase::AddNotifyListener(CInstConfigNotify* listener) { AddOnce(m_notifyListeners, listener); }
void CInstConfigBase::RemoveNotifyListener(CInstConfigNotify* listener) { RemoveFrom(m_notifyListeners, listener); }
