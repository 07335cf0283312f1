/*
 * Runs the two calibration dialogs of a degas unit and ties them to its menu. The base dialog
 * holds the common path: the button requests a reading, the answer arrives in the derived class's
 * callback, and TakeReading rounds and checks it before it enters the field. OK calls the derived
 * Apply, which sends the values and marks them pending, and then asks for the unit's record.
 * CCalKTRCommands opens the dialogs modally and greys their menu items while they may not run.
 */
#include "degas/wizards/CalKTRDialogs.h"

#include <cmath>

#include "app/settings/Defaults.h"
#include "degas/unit/CalSystemKTR.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/InstrumentKTR.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/os/Clock.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/FieldContainerBase.h"
#include "ui/fields/Menu.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

namespace win = platform::win;

// ---- the dialogs ----

CCalKTRModalDlg::CCalKTRModalDlg(uint32_t templateId, CCalSystemKTR& system, CComKTROpFE* frontEnd)
    : CMessageFormDlg(win::System().GetMainWindow(), templateId), m_system(system), m_frontEnd(frontEnd) {
  // Bound once for both dialogs; the derived RequestReading decides which quantity is read.
  Add(std::make_unique<CHVButtonField>(kReadButton, this, &CCalKTRModalDlg::OnReadButton));
}

CCalKTRModalDlg::~CCalKTRModalDlg() = default;

bool CCalKTRModalDlg::OnReadButton(zEvent*) {
  RequestReading();
  return true;
}

// The record is requested after Apply, so the request follows the new values to the unit. The
// receiver named is the calibration system rather than the dialog, which ends here.
void CCalKTRModalDlg::OnOK() {
  Apply();
  if (m_frontEnd) m_frontEnd->GetCalibration(CCalSystemKTR::kCheckSelector, &m_system);
  CMessageFormDlg::OnOK();
}

uint32_t CCalKTRModalDlg::Now() { return static_cast<uint32_t>(platform::clock::WallTime()); }

bool CCalKTRModalDlg::TakeReading(double reading, TFormattedNumeric<double>& field, uint32_t refusedText) {
  const STypedNumberDef<double>& def = field.GetDefinition();
  const double scale = std::pow(10.0, def.fieldFormat.decimals);
  // With one decimal the scale is 10, so 2.25 becomes floor(22.5 + 0.5) / 10 = 2.3. Halves go up
  // for negative readings too: -2.25 becomes -2.2.
  const double rounded = std::floor(reading * scale + 0.5) / scale;
  // The rounded value is tested, since that is what the field would hold, and the message quotes
  // the same number. A refused reading leaves the field as it was.
  if (!def.IsValueInUnitRange(rounded)) {
    ShowMessageBox(FormatId(refusedText, def.FormatDoubleText(rounded), def.GetUnitLabelText()), nullptr, 1);
    return false;
  }
  field.SetValue(rounded);
  RefreshFields();
  return true;
}

CCalKTRPressScale::CCalKTRPressScale(CCalSystemKTR& system, CComKTROpFE* frontEnd, const CStr& unitTitle)
    : CCalKTRModalDlg(kTemplate, system, frontEnd) {
  SetTitle(FormatId(kTextTitle, unitTitle));
  // The pressure field is tied to radio button 179, the choice that Apply sees as mode 1 and that
  // is preselected.
  auto* mode = Add(std::make_unique<CHVRadioField>(178, 179, &m_mode));
  ::AddNumericEditField(*this, 181, m_pressure, 180, 182, mode, 179);
}

void CCalKTRPressScale::RequestReading() {
  if (m_frontEnd) m_frontEnd->ReadPressure(this);
}

void CCalKTRPressScale::OnPressureReading(float reading) { TakeReading(reading, m_pressure, kTextRefused); }

// Mode 1 sends the entered pressure with the current time; the other choice replaces the record by
// nominal values. Each path leaves its own pending kind with the calibration system.
void CCalKTRPressScale::Apply() {
  if (m_mode == 1) {
    if (m_frontEnd) m_frontEnd->SetPressureScale({static_cast<float>(m_pressure.GetValue()), Now()}, &m_system);
    m_system.SetPending(CCalSystemKTR::kPressureScale, m_pressure.GetValue());
    return;
  }
  // Back to the nominal calibration: the unit's defaults of the offset and scale, dated now.
  SKTRCalRecord nominal{};
  // The record starts zeroed, so fields not assigned here go out as zero. One clock reading serves
  // both times, which keeps them equal.
  nominal.pressureZeroTime = nominal.pressureScaleTime = Now();
  nominal.pressureZeroOffset = 64424508.0F;
  nominal.pressureScaleFactor = 4.901698e-06F;
  nominal.selector = CCalSystemKTR::kReplaceSelector;
  if (m_frontEnd) m_frontEnd->SetCalibration(nominal, &m_system);
  // A reset has no entered value, hence the 0.
  m_system.SetPending(CCalSystemKTR::kPressureReset, 0);
}

CCalKTRVacLevel::CCalKTRVacLevel(CCalSystemKTR& system, CComKTROpFE* frontEnd, const CStr& unitTitle)
    : CCalKTRModalDlg(kTemplate, system, frontEnd) {
  SetTitle(FormatId(kTextTitle, unitTitle));
  ::AddNumericEditField(*this, 175, m_level, 174, 176);
}

void CCalKTRVacLevel::RequestReading() {
  if (m_frontEnd) m_frontEnd->ReadVacuum(this);
}

void CCalKTRVacLevel::OnVacuumReading(float reading) { TakeReading(reading, m_level, kTextRefused); }

void CCalKTRVacLevel::Apply() {
  if (m_frontEnd) m_frontEnd->SetVacuumLevel({static_cast<float>(m_level.GetValue()), Now()}, &m_system);
  m_system.SetPending(CCalSystemKTR::kVacuumLevel, m_level.GetValue());
}

// ---- the menu commands ----

CCalKTRCommands::CCalKTRCommands(CCalSystemKTR* system, std::shared_ptr<CInstrumentKTR> instrument)
    : m_system(system), m_instrument(std::move(instrument)) {
  CHVMenu* menu = CInstConfigBase::GetCommandMenu();
  // Without a menu, system or instrument nothing is bound, and the object stays without effect.
  if (!menu || !m_system || !m_instrument) return;
  const auto first = static_cast<unsigned>(m_instrument->GetConfig()->GetFirstCommandId());
  const auto run = [this](bool pressure) {
    // Asked again when the command arrives, because the unit may have become busy since the menu
    // item was last updated.
    if (!IsEnabled()) return;
    const CStr title = m_instrument->GetConfig()->GetTitle();
    if (pressure) {
      CCalKTRPressScale dialog(*m_system, m_instrument->GetOperationFE(), title);
      dialog.RunModal();
    } else {
      CCalKTRVacLevel dialog(*m_system, m_instrument->GetOperationFE(), title);
      dialog.RunModal();
    }
  };
  // The ids are relative to the unit's first command: if that were 1000, the vacuum level would be
  // 1037 and the pressure scale 1039. Each binding holds its own copy of run, which outlives the
  // constructor but still points to this object.
  for (const auto& [offset, pressure] : {std::pair{kVacuumLevelOffset, false}, std::pair{kPressureScaleOffset, true}})
    menu->GetEventServer().AddBinding(this, kEventMenuCommand, first + offset, first + offset,
                                      [run, pressure = pressure](zEvent*) {
                                        run(pressure);
                                        return 1;
                                      });
  menu->GetEventServer().AddBinding(this, kEventMenuInit, first, first, [this](zEvent*) {
    UpdateMenu();
    return 0;
  });
}

CCalKTRCommands::~CCalKTRCommands() {
  // The bindings capture this object, so they have to go before it does. The menu is fetched again
  // and may be null by now.
  if (CHVMenu* menu = CInstConfigBase::GetCommandMenu()) {
    menu->GetEventServer().RemoveBindings(this, kEventMenuCommand);
    menu->GetEventServer().RemoveBindings(this, kEventMenuInit);
  }
}

// Missing defaults count as service mode off, so the commands stay disabled.
bool CCalKTRCommands::IsEnabled() const {
  const CDefaults* defaults = CDefaults::Get();
  return m_instrument && !m_instrument->GetConfig()->IsBusy() && defaults && defaults->IsServiceMode();
}

void CCalKTRCommands::UpdateMenu() const {
  win::WindowSystem& s = win::System();
  const win::Hwnd main = s.GetMainWindow();
  const win::Hmenu menu = main != win::kNoWindow ? s.GetMenu(main) : win::kNoMenu;
  if (menu == win::kNoMenu || !m_instrument) return;
  const auto first = static_cast<unsigned>(m_instrument->GetConfig()->GetFirstCommandId());
  // The items are addressed by command id, not by position, so their place in the menu does not
  // matter.
  const unsigned state = win::MF_BYCOMMAND | (IsEnabled() ? win::MF_ENABLED : win::MF_GRAYED);
  win::EnableMenuItem(menu, first + kVacuumLevelOffset, state);
  win::EnableMenuItem(menu, first + kPressureScaleOffset, state);
}
