/*
 * Assembles one analyzer unit from its configuration and its instrument: window controllers, log
 * monitor, calibration system and, where attached, the preparation units. SetModelConfiguration
 * must come before SetInstrument, which builds nothing without a configuration. The views and the
 * calibration system work on sources that belong to the instrument, so they have to go before it.
 * The calibration system is made on first need through EnsureCalSystem, which the load, save and
 * printout commands share.
 */
#include "instrument/units/InstrumentSystemK614.h"

#include "app/settings/Defaults.h"
#include "app/settings/OptionKeyNotify.h"
#include "degas/PrepUnitChain.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "instrument/calib/CalSystem.h"
#include "instrument/manual/DiagView.h"
#include "instrument/manual/ManualControlViewK614.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "instrument/model/Instrument.h"
#include "instrument/units/AnalysisControllers.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "instrument/units/service/ScrLogMonitor.h"
#include "instrument/units/UnitRegistry.h"
#include "instrument/views/AllReadingsView.h"
#include "instrument/views/StatusViewSnk.h"
#include "platform/win/menus/Menus.h"
#include "scripts/ScrCommTransport.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/views/StatusButtonView.h"

namespace win = platform::win;

namespace {

// The table has static storage because the button factory reads it whenever a frame is built, long
// after SetInstrument may have returned.
const SStatusButtonEntry kButtons[CInstrumentSystemK614::kStatusButtons] = {
    {1035, 30410, 0}, {1018, 30411, 0}, {0, 30412, 30}, {0, 30413, 31}, {1085, 30414, 0}};

// Offsets of the analyzer's own commands.
constexpr uint32_t kCmdServiceOnly = 47;
constexpr uint32_t kCmdKrypton = 32;
// First of three neighbouring offsets, 16 to 18, which UpdateMenuStates grays in demo mode.
// Offsets are added to the unit's first command id, so a first id of 30000 would give 30016 to
// 30018.
constexpr uint32_t kCmdFirstPrepUnit = 16;
constexpr uint16_t kPrepUnitPort = 52000;

}  // namespace

CInstrumentSystemK614::CInstrumentSystemK614(CInstrumentComBase* linkOwner, uint16_t unitNumber)
    : CInstrumentSystemBase(linkOwner), m_unitNumber(unitNumber) {}

// The controllers' views listen to the instrument, and the instrument uses the owner's data link: both go
// before the base deletes the owner.
CInstrumentSystemK614::~CInstrumentSystemK614() {
  // The controllers go first because their view factories reach into this object and its
  // instrument. The calibration system holds the instrument's sources, device and transport, so it
  // goes before the instrument too.
  ReleaseControllers();
  m_logMonitor.reset();
  m_calSystem.reset();
  m_instrument.reset();
  m_prepUnits.reset();
}

CInstrumentSystemK614* CInstrumentSystemK614::GetAnalyzerSystem(int index) {
  // The cast gives null when the registered system is of another class, so callers must test the
  // result.
  return dynamic_cast<CInstrumentSystemK614*>(CUnitRegistry::GetSystem(0, index));
}

void CInstrumentSystemK614::StartScriptLogMonitor() {
  // A monitor already made by SetInstrument is reused. Without an instrument it is started with a
  // null transport.
  if (!m_logMonitor) m_logMonitor = std::make_unique<CScrLogMonitor>(m_modelConfig, GetInstLog());
  m_logMonitor->Start(m_instrument ? m_instrument->GetScriptTransport() : nullptr);
}

bool CInstrumentSystemK614::IsScriptLogMonitorStarted() const { return m_logMonitor && m_logMonitor->IsStarted(); }

void CInstrumentSystemK614::OnLogItem(const uint8_t* data, uint32_t size) {
  // Log data that arrives before a monitor exists is dropped.
  if (m_logMonitor) m_logMonitor->OnLogItem(data, size);
}

void CInstrumentSystemK614::SetModelConfiguration(std::shared_ptr<CInstConfigK614> config) {
  // The typed pointer is copied before the argument is moved on to the base; both then share one
  // configuration object.
  m_modelConfig = config;
  SetConfiguration(std::move(config), 0);
}

void CInstrumentSystemK614::SetInstrument(std::unique_ptr<CInstrument> instrument) {
  m_instrument = std::move(instrument);
  // Passing null just removes the present instrument; without a configuration the instrument is
  // kept but no controllers are made.
  if (!m_instrument || !m_modelConfig) return;
  m_logMonitor = std::make_unique<CScrLogMonitor>(m_modelConfig, GetInstLog());
  const win::TextMetrics& tm = GetDialogTextMetrics();
  // Window sizes below are counted in text lines and average character widths of the dialog font,
  // so they follow the font.
  const auto line = static_cast<uint32_t>(tm.height + tm.externalLeading);
  const auto unit = static_cast<uint32_t>(tm.aveCharWidth);
  CStatusSrc* status = m_instrument->GetStatusSource();
  std::shared_ptr<CInstConfigK614> config = m_modelConfig;
  const int first = config->GetFirstCommandId();
  CManualSrc* manual = m_instrument->GetManualSource();
  // The factories run when a frame builds its contents, which can be after this method has
  // returned, so they capture by value. The shared configuration stays alive with them, while the
  // status and manual sources are plain pointers that hold only as long as the instrument.
  UnitViewFactory schematic = [manual, config](CInstrumentSystemBase&, CInstrumentSystemFrame& frame,
                                               const win::Rect& rect) -> CHVFrameInterface* {
    return new CManualControlViewK614(&frame, rect, manual, config);
  };
  UnitViewFactory fullStatus = [status, config](CInstrumentSystemBase&, CInstrumentSystemFrame& frame,
                                                const win::Rect&) -> CHVFrameInterface* {
    return new CFullStatusView(status, &frame, config);
  };
  UnitViewFactory lastPoint = [status, config](CInstrumentSystemBase&, CInstrumentSystemFrame& frame,
                                               const win::Rect&) -> CHVFrameInterface* {
    return new CLastPointStatusView(status, &frame, config);
  };
  UnitViewFactory buttons = [first](CInstrumentSystemBase&, CInstrumentSystemFrame& frame,
                                    const win::Rect&) -> CHVFrameInterface* {
    return new CStatusButtonView(&frame, 0, first, kButtons, kStatusButtons);
  };
  const uint32_t buttonHeight = 3 * line;
  // With a line of 16 and a character width of 6, the schematic is 560 high and 720 wide, the
  // buttons are 48 high and the full status height is 48 + 384 - 3 = 429.
  CreateStandardViews(std::move(schematic), 35 * line, 120 * unit, std::move(fullStatus), buttonHeight + 24 * line - 3,
                      120 * unit, std::move(lastPoint), 4 * line + 4, std::move(buttons), buttonHeight);
  // This factory looks the instrument up when the window is built instead of capturing its source.
  // Without an instrument it returns null, and the frame opens without a main view.
  CreateViewController(
      NUnitViews::kAllReadingsWindow,
      {[this, config](CInstrumentSystemBase&, CInstrumentSystemFrame& frame, const win::Rect&) -> CHVFrameInterface* {
         if (!m_instrument) return nullptr;
         return new CAllReadingsViewK61x(&frame, m_instrument->GetStatusSource(), config);
       },
       22 * line, 65 * unit, nullptr, 0, nullptr, 0});
  // The width is cut to whole pixels: a character width of 6 gives 679.2 and so 679.
  CreateViewController(
      NUnitViews::kDiagViewWindow,
      {[this](CInstrumentSystemBase&, CInstrumentSystemFrame& frame, const win::Rect& rect) -> CHVFrameInterface* {
         if (!m_instrument) return nullptr;
         return new CDiagViewK618(&frame, rect, m_instrument->GetDiagData());
       },
       18 * line, static_cast<uint32_t>(113.2 * unit), nullptr, 0, nullptr, 0});
  // A unit started without its calibration file keeps its own calibration: the file is not made with the
  // defaults before a calibration command needs it.
  if (m_modelConfig->GetCalibrationFile().FileExists()) EnsureCalSystem();
  // The chain is made once, and only with a maker registered, outside demo mode and with the
  // option key set. Its commands start at the unit's first id plus 16.
  CPrepUnitChainMaker* prepUnits = CPrepUnitChainMaker::Get();
  if (!m_prepUnits && prepUnits && !m_modelConfig->IsDemo() &&
      COptionKeyNotify::GetOptionKey(COptionKeyNotify::kPrepUnitsAttached) != 0) {
    const CStr address = m_modelConfig->GetUnitSetting(CStr(u"TCPAddr"), CStr(u"192.168.77.101"));
    m_prepUnits = prepUnits->MakeGasAdsOndrixChain(static_cast<int32_t>(first + kCmdFirstPrepUnit), m_unitNumber,
                                                   kPrepUnitPort, address);
  }
  // This comes last, so the factory receives a system whose instrument, standard views and
  // preparation units are already set up.
  if (CAnalysisControllerFactory* factory = CAnalysisControllerFactory::Get())
    factory->CreateAnalysisControllers(*this);
}

// Makes the calibration system once and returns the same one afterwards. The result is null while
// the instrument or the configuration is missing, so each caller tests it and otherwise does
// nothing.
CCalSystem* CInstrumentSystemK614::EnsureCalSystem() {
  if (!m_calSystem && m_instrument && m_modelConfig)
    m_calSystem = std::make_unique<CCalSystem>(m_modelConfig, GetInstLog(), m_instrument->GetStatusSource(),
                                               m_instrument->GetManualSource(), m_instrument->GetDevice(),
                                               m_instrument->GetScriptTransport());
  return m_calSystem.get();
}

void CInstrumentSystemK614::LoadCalibrationFile(const CFileSpec& file) {
  if (EnsureCalSystem()) m_calSystem->GetCalInfo().RestoreFromFile(file);
}

void CInstrumentSystemK614::SaveCalibrationFile(const CFileSpec& file) {
  if (!EnsureCalSystem()) return;
  CCalData& data = m_calSystem->GetCalInfo().GetData();
  // The file and state the data is bound to are noted before saving and put back after a
  // successful save. The unit thus goes on working with its own calibration file, not with the
  // copy just written.
  const CFileSpec bound = data.GetFileName();
  const int state = data.GetHubState();
  if (data.SaveAsFile(file)) {
    PopupMessage(FormatId(kTextCalibrationSaved, file.GetFullPath(), GetUnitName()), kSeverityNormal);
    data.BindToFile(bound, state);
  } else {
    ShowMessageBox(FormatId(kTextCannotWrite, file.GetFullPath()), nullptr, kSeverityNormal);
  }
}

void CInstrumentSystemK614::WriteCalibrationPrintout(CStr& text) {
  // The printout is appended, so text already in the string stays; without a calibration system it
  // is unchanged.
  if (EnsureCalSystem()) text.Append(m_calSystem->GetCalInfo().PrintCalibration());
}

void CInstrumentSystemK614::UpdateMenuStates() {
  const win::Hmenu menu = GetUnitMenu();
  if (menu != win::kNoMenu && m_modelConfig) {
    const auto first = static_cast<unsigned>(m_modelConfig->GetFirstCommandId());
    const CDefaults* defaults = CDefaults::Get();
    // The service-only command needs both service mode and a busy word of zero, and it is switched
    // either way at each update. The krypton and preparation unit commands are only ever grayed
    // here.
    const bool service = defaults && defaults->IsServiceMode() && m_modelConfig->GetBusyWord() == 0;
    win::EnableMenuItem(menu, first + kCmdServiceOnly,
                        win::MF_BYCOMMAND | (service ? win::MF_ENABLED : win::MF_GRAYED));
    if (!m_modelConfig->HasLowPressureTransducer())
      win::EnableMenuItem(menu, first + kCmdKrypton, win::MF_BYCOMMAND | win::MF_GRAYED);
    if (m_modelConfig->IsDemo())
      for (uint32_t offset = kCmdFirstPrepUnit; offset < kCmdFirstPrepUnit + 3; ++offset)
        win::EnableMenuItem(menu, first + offset, win::MF_BYCOMMAND | win::MF_GRAYED);
  }
  // The base update runs last and also when there is no menu or configuration.
  CInstrumentSystemBase::UpdateMenuStates();
}
