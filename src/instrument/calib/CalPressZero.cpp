/*
 * Runs two transducer calibrations, zeroing and matching, as wizards of the same shape. Both
 * wizards hold 16-bit selection flags, which the check fields of the settings view edit in place
 * and which the record stores after the phase. BuildScript turns the flags into an 8-byte block
 * for the script, and OnCompleted reports the end if something was chosen. The operation views
 * show the rows of the chosen transducers and write arriving pressures into them. The two
 * controllers install their wizard when they are constructed.
 */
#include "instrument/calib/CalPressZero.h"

#include <istream>
#include <ostream>

#include "instrument/model/InstConfigK614.h"
#include "scripts/ScrScriptK614.h"

namespace win = platform::win;

namespace {

// Low byte first, whatever the byte order of the host: the bytes 34 12 give 0x1234. A short read
// returns false and leaves value as it was.
bool ReadU16(std::istream& in, uint16_t& value) {
  uint8_t b[2] = {};
  if (!in.read(reinterpret_cast<char*>(b), 2)) return false;
  value = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

void WriteU16(std::ostream& out, uint16_t value) {
  const char b[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
  out.write(b, 2);
}

// Stored flags can be any 16-bit number, so they are reduced to 0 or 1 before they go into a
// script block.
uint8_t Flag(uint16_t value) { return value != 0 ? 1 : 0; }

}  // namespace

// The servo window is defined here with the other two, although its controller lives in the servo
// source.
const SUnitViewDesc NCalWizardViews::kPressZeroWindow{37, 0, u"PressZeroWindow", 30062, 3053, 0};
const SUnitViewDesc NCalWizardViews::kMatchXDucerWindow{46, 0, u"MatchXDucerWindow", 30106, 3053, 0};
const SUnitViewDesc NCalWizardViews::kServoWindow{40, 0, u"ServoWindow", 30066, 3056, 0};

// ---- pressure zero ----

CCalPressZeroWizard::CCalPressZeroWizard(CInstrumentControllerBase* controller, SCalWizardRefs refs)
    : CCalWizardBase(controller, std::move(refs), {kSubsetType, 2, kCancelText, false}) {
  // Called from this constructor and not the base one, because virtual calls reach this class's
  // overrides only once the base part is built.
  Init();
}

CCalPressZeroWizard::~CCalPressZeroWizard() = default;

bool CCalPressZeroWizard::HasLowPressure() const { return GetConfig() && GetConfig()->HasLowPressureTransducer(); }

// An index outside 0 to 5 counts as not listed. Transducer 5 also needs the hardware, so a flag
// left set in a stored record has no effect on a unit without it.
bool CCalPressZeroWizard::IsListed(int transducer) const {
  if (transducer < 0 || transducer > 5) return false;
  if (transducer == 5 && !HasLowPressure()) return false;
  return m_selection[static_cast<size_t>(transducer)] != 0;
}

void CCalPressZeroWizard::SetDefaults() {
  SetPhase(0);
  for (int i = 0; i < 5; ++i) m_selection[static_cast<size_t>(i)] = 1;
  m_selection[5] = HasLowPressure() ? 1 : 0;
}

bool CCalPressZeroWizard::ReadMembers(std::istream& in) {
  if (!ReadPhase(in)) return false;
  // Flags are read straight into place, so a record that ends early returns false with the earlier
  // flags already replaced.
  for (uint16_t& flag : m_selection)
    if (!ReadU16(in, flag)) return false;
  return true;
}

bool CCalPressZeroWizard::WriteMembers(std::ostream& out) {
  WritePhase(out);
  for (uint16_t flag : m_selection) WriteU16(out, flag);
  // A failed write leaves the stream in its error state, so this one test also covers the flags
  // written before the last.
  return out.good();
}

// The block has its own order: manifold, low pressure, Po, ports 1 to 3, then two zero bytes. With
// only transducers 0 and 2 selected it is 1,0,0,0,1,0,0,0. The low-pressure byte goes through
// IsListed so that it stays 0 where that transducer is not fitted.
void CCalPressZeroWizard::BuildScript(CScrScriptK614& script) {
  const uint8_t block[8] = {Flag(m_selection[0]),
                            static_cast<uint8_t>(IsListed(5) ? 1 : 0),
                            Flag(m_selection[4]),
                            Flag(m_selection[1]),
                            Flag(m_selection[2]),
                            Flag(m_selection[3]),
                            0,
                            0};
  script.EmitZeroCalibration(block, StartTime());
}

void CCalPressZeroWizard::OnCompleted() {
  // One listed transducer is enough, and the return keeps the message from coming once per
  // transducer. With none listed, Complete is not called.
  for (int i = 0; i < 6; ++i)
    if (IsListed(i)) {
      Complete(kTextDone);
      return;
    }
}

CHVFormDialog* CCalPressZeroWizard::CreateSettingsView(win::Hwnd parent) {
  auto* view = new CCalWizardSettingsView(parent, kSettingsTemplate, [this](CCalWizardSettingsView& v) {
    NCalWizard::SetItemText(v.GetEditorWindow(), 104, NCalWizard::PoCaption());
    if (!HasLowPressure()) NCalWizard::ShowItem(v.GetEditorWindow(), 105, false);
  });
  // The fields keep pointers into m_selection, so the wizard must outlive the view. Control 104 is
  // the Po box and 105 the low-pressure box, matching 100 plus the transducer number.
  for (int i = 0; i < 6; ++i) view->AddCheckField(&m_selection[static_cast<size_t>(i)], 100 + i);
  return view;
}

CHVFormDialog* CCalPressZeroWizard::CreateOperationView(win::Hwnd parent) {
  return new CCalPressZeroView(parent, this, GetRefs().manual, GetRefs().status);
}

CCalPressZeroView::CCalPressZeroView(win::Hwnd parent, CCalPressZeroWizard* wizard, CManualSrc* manual,
                                     CStatusSrc* status)
    : CCalWizardOpView(parent, CCalPressZeroWizard::kViewTemplate, wizard, manual, status), m_zero(wizard) {}

bool CCalPressZeroView::AttachFields() {
  // 110 is the label of the Po row, 106 + 4 in the numbering of the loop below.
  SetControlText(110, NCalWizard::PoCaption());
  for (int i = 0; i < 6; ++i) {
    const bool shown = m_zero && m_zero->IsListed(i);
    ShowControl(100 + i, shown);
    ShowControl(106 + i, shown);
  }
  return CCalWizardOpView::AttachFields();
}

void CCalPressZeroView::OnPressure(int index, double value, double) {
  if (index < 0 || index > 5) return;
  // The low-pressure reading gets its own format numbers, 10 and 5 in place of 8 and 3.
  const bool low = index == 5;
  SetControlText(100 + index,
                 NCalWizard::FormatReading(CCalPressZeroWizard::kTextReading, value, low ? 10 : 8, low ? 5 : 3));
}

CCalPressZero::CCalPressZero(std::shared_ptr<CInstConfigK614> config, const SCalWizardRefs& refs)
    : CCalWizardController(config, NCalWizardViews::kPressZeroWindow, ERule::NotBusy, 26, 90) {
  Install(std::make_unique<CCalPressZeroWizard>(this, refs));
}

// ---- transducer matching ----

CCalMatchXDucerWizard::CCalMatchXDucerWizard(CInstrumentControllerBase* controller, SCalWizardRefs refs)
    : CCalWizardBase(controller, std::move(refs), {kSubsetType, 2, kCancelText, true}) {
  Init();
}

CCalMatchXDucerWizard::~CCalMatchXDucerWizard() = default;

void CCalMatchXDucerWizard::SetDefaults() {
  SetPhase(0);
  m_selection = {1, 1, 1, 1};
}

bool CCalMatchXDucerWizard::ReadMembers(std::istream& in) {
  if (!ReadPhase(in)) return false;
  // The order is that of WriteMembers: phase first, then the flags of transducers 1 to 4.
  for (uint16_t& flag : m_selection)
    if (!ReadU16(in, flag)) return false;
  return true;
}

bool CCalMatchXDucerWizard::WriteMembers(std::ostream& out) {
  WritePhase(out);
  for (uint16_t flag : m_selection) WriteU16(out, flag);
  return out.good();
}

void CCalMatchXDucerWizard::BuildScript(CScrScriptK614& script) {
  // Same byte order as in the zero calibration. The first two bytes, manifold and low pressure,
  // are fixed at 0: the manifold is the reference and the low-pressure transducer has no flag
  // here.
  const uint8_t block[8] = {0, 0, Flag(Selection(4)), Flag(Selection(1)), Flag(Selection(2)), Flag(Selection(3)), 0, 0};
  // Without a configuration the valve number falls back to 0.
  const int valve = GetConfig() ? GetConfig()->GetInletValve(CStr(u"N2")) : 0;
  script.EmitMatchCalibration(block, StartTime(), static_cast<uint8_t>(valve));
}

void CCalMatchXDucerWizard::OnCompleted() {
  for (uint16_t flag : m_selection)
    if (flag != 0) {
      Complete(kTextDone);
      return;
    }
}

CHVFormDialog* CCalMatchXDucerWizard::CreateSettingsView(win::Hwnd parent) {
  auto* view = new CCalWizardSettingsView(parent, kSettingsTemplate, [](CCalWizardSettingsView& v) {
    NCalWizard::SetItemText(v.GetEditorWindow(), 104, NCalWizard::PoCaption());
  });
  for (int i = 1; i <= 4; ++i) view->AddCheckField(&Selection(i), 100 + i);
  return view;
}

CHVFormDialog* CCalMatchXDucerWizard::CreateOperationView(win::Hwnd parent) {
  return new CCalMatchXDucerView(parent, this, GetRefs().manual, GetRefs().status);
}

CCalMatchXDucerView::CCalMatchXDucerView(win::Hwnd parent, CCalMatchXDucerWizard* wizard, CManualSrc* manual,
                                         CStatusSrc* status)
    : CCalWizardOpView(parent, CCalMatchXDucerWizard::kViewTemplate, wizard, manual, status), m_match(wizard) {}

bool CCalMatchXDucerView::AttachFields() {
  SetControlText(110, NCalWizard::PoCaption());
  // Starts at 1 because the manifold has no selection; its control 100 is left as the template has
  // it.
  for (int i = 1; i <= 4; ++i) {
    const bool shown = m_match && m_match->Selection(i) != 0;
    ShowControl(100 + i, shown);
    ShowControl(106 + i, shown);
  }
  return CCalWizardOpView::AttachFields();
}

void CCalMatchXDucerView::OnPressure(int index, double value, double) {
  // Index 0 is accepted as well, so the manifold pressure can be read beside those of the
  // transducers matched to it.
  if (index < 0 || index > 4) return;
  SetControlText(100 + index, NCalWizard::FormatReading(CCalMatchXDucerWizard::kTextReading, value, 8, 3));
}

CCalMatchXDucer::CCalMatchXDucer(std::shared_ptr<CInstConfigK614> config, const SCalWizardRefs& refs)
    : CCalWizardController(config, NCalWizardViews::kMatchXDucerWindow, ERule::NotBusy, 22, 95) {
  Install(std::make_unique<CCalMatchXDucerWizard>(this, refs));
}
