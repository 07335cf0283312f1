/*
 * Runs the calibrations that need no measuring run. A menu command reaches a Run method through
 * its CCalCommandBinding, and Run shows a modal dialog or a question. The temperature and the
 * reset are logged, announced and sent at once. The pressure calibrations only send: CCalPressBase
 * keeps the sending time in m_pending and reports success when the manual-control source later
 * delivers a nonzero flag. The dialog calibrations hold the unit's busy state from before the
 * dialog opens until their request has gone.
 */
#include "instrument/calib/CalDialogs.h"

#include <cmath>
#include <cstring>

#include "app/settings/Defaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "instrument/model/CalInfo.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLog.h"
#include "platform/os/Clock.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowSystem.h"
#include "security/UserSecurity.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/Menu.h"
#include "ui/fields/NumericEditField.h"

namespace win = platform::win;

namespace {

// The dialog's title text as a format of the unit's display name.
void TitleWithUnit(CMessageFormDlg& dialog, const CInstConfigK614* config) {
  // The window text itself is the format, so this works once per window: afterwards the
  // placeholder has been replaced by the name.
  win::WindowSystem& s = win::System();
  const win::Hwnd h = dialog.GetEditorWindow();
  if (h == win::kNoWindow || config == nullptr) return;
  s.SetWindowText(h, FormatStr(CStr(s.GetWindowText(h)), config->GetDisplayName()).Text());
}

win::Hwnd MainWindow() { return win::System().GetMainWindow(); }

}  // namespace

// All four conditions must hold; missing defaults count as no service mode. The bindings ask again
// at each menu update, so the answer is not cached.
bool NCalCommands::MayCalibrate(const CInstConfigK614& config) {
  const CDefaults* defaults = CDefaults::Get();
  return config.GetBusyWord() == 0 && defaults != nullptr && defaults->IsServiceMode() && CanCurrentUserCalibrate();
}

// ---- CCalCommandBinding ----

CCalCommandBinding::CCalCommandBinding(const void* owner, unsigned command, std::function<void()> run,
                                       std::function<bool()> enabled)
    : m_menu(CInstConfigBase::GetCommandMenu()), m_owner(owner) {
  // Owners without a configuration pass command 0, which leaves them unbound.
  if (m_menu == nullptr || command == 0) return;
  CEventServer& server = m_menu->GetEventServer();
  server.AddBinding(owner, kEventMenuCommand, command, command, [run = std::move(run)](zEvent*) {
    run();
    return 1;
  });
  // The event's data points to the handle of the menu being opened, and the item is enabled or
  // grayed there from the current state.
  server.AddBinding(owner, kEventMenuInit, 0, 0, [command, enabled = std::move(enabled)](zEvent* e) {
    if (e != nullptr && e->data != nullptr) {
      const win::Hmenu menu = *static_cast<win::Hmenu*>(e->data);
      win::EnableMenuItem(menu, command, enabled() ? win::MF_ENABLED : win::MF_GRAYED);
    }
    return 0;
  });
}

// The bound functions capture the owner's pointer, so they must go before the owner's data does.
// The owners declare m_binding as their last member, which makes it the first one destroyed.
CCalCommandBinding::~CCalCommandBinding() {
  if (m_menu == nullptr) return;
  m_menu->GetEventServer().RemoveBindings(m_owner, kEventMenuCommand);
  m_menu->GetEventServer().RemoveBindings(m_owner, kEventMenuInit);
}

// ---- temperature ----

CCalTempDlg::CCalTempDlg(win::Hwnd parent, std::shared_ptr<CInstConfigK614> config, DManifoldTemp& temperature)
    : CMessageFormDlg(parent, kTemplate), m_config(std::move(config)) {
  // The field edits the caller's variable through the reference, so that variable must outlive the
  // dialog; Run declares it outside the dialog's block.
  AddNumericEditField(temperature, 100, 0, 101);
}

bool CCalTempDlg::AttachFields() {
  const bool attached = CMessageFormDlg::AttachFields();
  TitleWithUnit(*this, m_config.get());
  return attached;
}

// The binding's initializer reads the member m_config, not the moved-from parameter. This relies
// on m_binding being declared after m_config.
CCalTemp::CCalTemp(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual, std::shared_ptr<CInstLog> log,
                   CCalInfo* info)
    : m_config(std::move(config)),
      m_manual(manual),
      m_log(std::move(log)),
      m_info(info),
      m_binding(
          this, m_config ? static_cast<unsigned>(m_config->GetFirstCommandId() + NCalCommands::kTemperature) : 0u,
          [this] { Run(); }, [this] { return m_config && NCalCommands::MayCalibrate(*m_config); }) {}

// The busy word is tested here as well as in the menu rule, so a direct call cannot open a second
// dialog on a busy unit. BeginBusy and EndBusy must stay paired on every path.
void CCalTemp::Run() {
  if (!m_config || m_config->GetBusyWord() != 0) return;
  m_config->BeginBusy();
  DManifoldTemp temperature;
  bool accepted = false;
  {
    CCalTempDlg dialog(MainWindow(), m_config, temperature);
    accepted = dialog.RunModal();
  }
  if (accepted) Apply(temperature);
  m_config->EndBusy();
}

// Does not wait for an answer from the analyzer. One clock reading serves both the log entry and
// the request, so the two carry the same time.
void CCalTemp::Apply(const DManifoldTemp& temperature) {
  const CDateTime time(platform::clock::WallTime());
  const CUnitList& units = temperature.GetDefinition().units;
  const CStr text = FormatId(kTextLog, temperature.FormatValue(), units.GetLabel());
  if (m_log) m_log->LogCalibrationEvent(time, text, true);
  PopupMessage(FormatId(kTextDone, m_config ? m_config->GetDisplayName() : CStr()), 2);
  if (m_info) m_info->SetSavePending();
  if (m_manual)
    m_manual->SendRequest11(temperature.GetValue(), static_cast<uint32_t>(time.ToTime64()));  // sent in degC
}

// ---- pressure dialogs ----

template <typename TPressure>
CCalPressDlg<TPressure>::CCalPressDlg(win::Hwnd parent, uint32_t templateId, std::shared_ptr<CInstConfigK614> config,
                                      CManualSrc* manual)
    : CMessageFormDlg(parent, templateId),
      CManualSnk(manual),
      m_config(std::move(config)),
      m_withChecks(templateId == CCalPressScale::kTemplate) {
  // Only the pressure-scale template has the checks; the five take controls 105 to 109, the last
  // being Po, which AttachFields relabels.
  AddNumericEditField(m_pressure, 102, 103, 104);
  if (m_withChecks)
    for (size_t i = 0; i < m_checks.size(); ++i) AddCheckField(&m_checks[i], 105 + static_cast<int>(i));
  // The source may be null, so the captured pointer is tested at the click.
  if (CHVButtonField* button = AddButtonField(110))
    button->ClickedEvents().AddBinding(this, kEventClicked, 0, 0, [manual](zEvent*) {
      if (manual) manual->SendRequest27();
      return 1;
    });
  // The replay brings the last reported reference pressure.
  Register();
}

// The text of check 109 is built here because it contains the label of the currently selected Po
// unit.
template <typename TPressure>
bool CCalPressDlg<TPressure>::AttachFields() {
  const bool attached = CMessageFormDlg::AttachFields();
  TitleWithUnit(*this, m_config.get());
  if (m_withChecks)
    if (const win::Hwnd po = win::System().GetDlgItem(GetEditorWindow(), 109); po != win::kNoWindow)
      win::System().SetWindowText(po, FormatId(CCalPressScale::kTextPoCheck, GetUT_GasPo().GetLabel()).Text());
  return attached;
}

// Rounds half up to the field's decimals: with 2 decimals 760.126 gives floor(76012.6 + 0.5) / 100
// = 760.13. The range test uses the rounded value, and a value outside leaves the pressure
// untouched.
template <typename TPressure>
bool CCalPressDlg<TPressure>::TakeReported(float value, TPressure& pressure) {
  const int decimals = pressure.GetDefinition().fieldFormat.decimals;
  const double factor = std::pow(10.0, decimals);
  const double rounded = std::floor(static_cast<double>(value) * factor + 0.5) / factor;
  if (!pressure.GetDefinition().IsValueInUnitRange(rounded)) return false;
  pressure = TPressure(rounded);
  return true;
}

// The word carries the bits of a float, so they are copied, not converted: 0x3F800000 is 1.0. A
// value replayed during construction finds no window yet and is only stored in m_pressure.
template <typename TPressure>
void CCalPressDlg<TPressure>::OnReportedValue(uint32_t value) {
  float f;
  std::memcpy(&f, &value, sizeof f);
  if (TakeReported(f, m_pressure) && GetEditorWindow() != win::kNoWindow) RefreshFields();
}

// The order of kBits must match the order of the checks. The default, manifold alone, gives 0x10;
// manifold and Po give 0x10 | 0x08 = 0x18. No check gives 0, for which Send does nothing.
template <typename TPressure>
uint16_t CCalPressDlg<TPressure>::SelectionWord() const {
  if (!m_withChecks) return NCalCommands::kSelection10Torr;
  static constexpr uint16_t kBits[5] = {NCalCommands::kSelectionManifold, NCalCommands::kSelectionPort1,
                                        NCalCommands::kSelectionPort2, NCalCommands::kSelectionPort3,
                                        NCalCommands::kSelectionPo};
  uint16_t word = 0;
  for (size_t i = 0; i < m_checks.size(); ++i)
    if (m_checks[i] != 0) word = static_cast<uint16_t>(word | kBits[i]);
  return word;
}

// The member bodies are in this source file, so another pressure type needs its own instantiation
// here to link.
template class CCalPressDlg<DCalManifoldPress>;
template class CCalPressDlg<DCalPress10Torr>;

// ---- pressure calibrations ----

CCalPressBase::CCalPressBase(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual, std::shared_ptr<CInstLog> log,
                             CCalInfo* info, uint32_t doneText)
    : CManualSnk(manual), m_config(std::move(config)), m_log(std::move(log)), m_info(info), m_doneText(doneText) {
  // A flag replayed by registering is ignored, because m_pending is still 0.
  Register();
}

// The time is stored before the request goes out, so an answer arriving during the call is already
// expected. A second send before the answer replaces the first time.
void CCalPressBase::Send(uint16_t selection, double reference) {
  if (selection == 0 || GetManualSource() == nullptr) return;
  m_pending = platform::clock::WallTime();
  GetManualSource()->SendRequest8(selection, reference, static_cast<uint32_t>(m_pending));
}

// Only the low byte counts, so 0x100 is treated as zero. A zero flag leaves the calibration
// pending; a nonzero one ends it, and repeats are then ignored. The log gets the time of sending,
// not of the answer. Both pressure calibrations can listen to one source, and m_pending tells
// which of them is waiting.
void CCalPressBase::OnReportedFlag(uint32_t flag) {
  if (m_pending == 0 || (flag & 0xFF) == 0) return;
  const CStr text = FormatId(m_doneText, m_config ? m_config->GetDisplayName() : CStr());
  PopupMessage(text, 2);
  if (m_log) m_log->LogCalibrationEvent(CDateTime(m_pending), text, true);
  if (m_info) m_info->SetSavePending();
  m_pending = 0;
}

// The configuration is copied to the base, not moved, because the binding's initializer still
// needs it; an emptied pointer would give command 0 and no binding.
CCalPressScale::CCalPressScale(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual,
                               std::shared_ptr<CInstLog> log, CCalInfo* info)
    : CCalPressBase(config, manual, std::move(log), info, kTextDone),
      m_binding(
          this, config ? static_cast<unsigned>(config->GetFirstCommandId() + NCalCommands::kPressureScale) : 0u,
          [this] { Run(); }, [this] { return m_config && NCalCommands::MayCalibrate(*m_config); }) {}

void CCalPressScale::Run() {
  if (!m_config || m_config->GetBusyWord() != 0) return;
  m_config->BeginBusy();
  {
    CCalPressScaleDlg dialog(MainWindow(), kTemplate, m_config, GetManualSource());
    // Sent inside the block, while the dialog that holds the selection and the pressure still
    // exists.
    if (dialog.RunModal()) Send(dialog.SelectionWord(), dialog.GetPressure().GetValue());
  }
  m_config->EndBusy();
}

CCalPress10Torr::CCalPress10Torr(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual,
                                 std::shared_ptr<CInstLog> log, CCalInfo* info)
    : CCalPressBase(config, manual, std::move(log), info, kTextDone),
      m_binding(
          this, config ? static_cast<unsigned>(config->GetFirstCommandId() + NCalCommands::kPress10Torr) : 0u,
          [this] { Run(); },
          [this] {
            // The transducer test comes on top of the common rule, so units without one show the
            // command grayed.
            return m_config && m_config->HasLowPressureTransducer() && NCalCommands::MayCalibrate(*m_config);
          }) {}

void CCalPress10Torr::Run() {
  if (!m_config || m_config->GetBusyWord() != 0) return;
  m_config->BeginBusy();
  {
    CCalPress10TorrDlg dialog(MainWindow(), kTemplate, m_config, GetManualSource());
    // The selection is fixed, as this dialog has no checks.
    if (dialog.RunModal()) Send(NCalCommands::kSelection10Torr, dialog.GetPressure().GetValue());
  }
  m_config->EndBusy();
}

// ---- calibration reset ----

CCalReset::CCalReset(std::shared_ptr<CInstConfigK614> config, CManualSrc* manual, std::shared_ptr<CInstLog> log,
                     CCalInfo* info)
    : m_config(std::move(config)),
      m_manual(manual),
      m_log(std::move(log)),
      m_info(info),
      m_binding(
          this, m_config ? static_cast<unsigned>(m_config->GetFirstCommandId() + NCalCommands::kReset) : 0u,
          [this] { Run(); }, [this] { return m_config && NCalCommands::MayCalibrate(*m_config); }) {}

// Any answer but yes or OK leaves without a log entry or request. The message and the log entry
// come before requests 9 and 10 are sent, so they do not confirm an answer from the analyzer.
void CCalReset::Run() {
  if (!SMessageReply::IsYesOrOk(AskYesNoId(kTextQuestion, nullptr, 2))) return;
  const CStr text = FormatId(kTextDone, m_config ? m_config->GetDisplayName() : CStr());
  PopupMessage(text, 2);
  if (m_log) m_log->LogCalibrationEvent(CDateTime(platform::clock::WallTime()), text, true);
  if (m_info) m_info->SetSavePending();
  if (m_manual) m_manual->SendRequest9();
  if (m_info) m_info->SetSavePending();
  if (m_manual) m_manual->SendRequest10();
}
