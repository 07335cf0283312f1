/*
 * Builds the degas schematic from a text layout and keeps it in step with the unit's manual
 * status. The constructor passes prototype controls to SetLayout, and from then on the view finds
 * the placed controls by number through the prototypes it has kept. Status callbacks change a
 * control and queue its redraw; OnChangesEnd then empties the queue and draws everything. The last
 * gauge reading and the service-mode flag are kept, so a change of either can decide anew whether
 * the gauge is shown.
 */
#include "degas/views/ManualControlViewKTR.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "degas/unit/InstConfigQ41.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "platform/win/WindowSystem.h"

namespace win = platform::win;

namespace {

// clang-format off
const char* const kLayout[] = {
    "                                                                              ",
    "                                                                              ",
    "                                                                              ",
    "                                                                              ",
    "                                                                              ",
    "                                                                              ",
    "                                                                              ",
    "          O1                                        O2                        ",
    "                        ~~td~~~~~kl           kr~~~~~~~~~                     ",
    "                          |-     |-           |-                              ",
    "                          |-     |-           |-                              ",
    "                          |-    J1--          !                               ",
    "                          |-    -  -          !                               ",
    "                          |-    -  -          !                               ",
    "        B2------------    |-    ----          !                               ",
    "        -            -kl  |-     |-           |-                              ",
    "        --------------|-  |-     |-           |-                              ",
    "                      |- M7--   M8--         M9--                             ",
    "        B1------------|- -  -   -  -         -  -                             ",
    "        -            -tl ----   ----         ----                             ",
    "        --------------|-  |-     |-           |-                              ",
    "                      |-  |-     |-           |-                              ",
    "                      tr~~tu~~td~tu~~~td~~~~~~c ~~~~~~td~~~~~~kl              ",
    "                     M1--    M2--    M3--    M4--    M5--    M6--             ",
    "                     -  -    -  -    -  -    -  -    -  -    -  -             ",
    "                     ----    ----    ----    ----    ----    ----             ",
    "                      |-      |-      |-      |-      |-      |-              ",
    "                      |-      |-      |-      |-      |-      |-              ",
    "                      |-      |-      |-      |-      |-      |-              ",
    "                      |-      |-      |-      |-      |-      |-              ",
    "                    F1-     F2-     F3-     F4-     F5-     F6-               ",
    "                                                                              ",
    "                                                                              ",
    "                                                                              ",
    "                                                                              ",
    "                                                                              ",
    "                                                                              ",
    "                                                                              ",
    "                                                                              ",
    nullptr,
};
// clang-format on

std::unique_ptr<CMCCtrlBitmap> Picture(char layoutChar, uint16_t id, uint16_t frames = 1,
                                       std::vector<char> directions = {}) {
  // The direction letters match the second letter of pairs in the layout: 't' has four frames and
  // the letters r, l, u, d, as in "tr" or "td", and 'k' has two for "kr" and "kl". Keep the number
  // of frames and of letters equal.
  auto p = std::make_unique<CMCCtrlBitmap>(CMCCtrlBitmap::SStrip{id, frames, false, 0, false}, layoutChar);
  p->SetDirections(std::move(directions));
  return p;
}

}  // namespace

const char* const* CManualControlViewKTR::Layout() { return kLayout; }

CManualControlViewKTR::CManualControlViewKTR(CHVViewFrame* frame, CManualKTRSrc* source,
                                             std::shared_ptr<CInstConfigQ41> config,
                                             std::shared_ptr<CWizzardHandler> wizard, const win::Rect& rect)
    : CManualControlViewGraph(frame, rect), CInstConfigNotify(config), m_wizard(std::move(wizard)) {
  // The pictures, of which only the placed clones are kept.
  std::vector<std::unique_ptr<CMCCtrlBitmap>> pictures;
  pictures.push_back(Picture('|', 1030));
  pictures.push_back(Picture('/', 1031));
  pictures.push_back(Picture('~', 1032));
  pictures.push_back(Picture('`', 1033));
  pictures.push_back(Picture('=', 1034));
  pictures.push_back(Picture('c', 1037));
  pictures.push_back(Picture('_', 1035));
  pictures.push_back(Picture('t', 1036, 4, {'r', 'l', 'u', 'd'}));
  pictures.push_back(Picture('k', 1020, 2, {'r', 'l'}));
  pictures.push_back(Picture('e', 1021, 2, {'r', 'l'}));
  pictures.push_back(Picture('y', 1050));
  pictures.push_back(Picture('r', 1023));
  pictures.push_back(Picture('.', 1054));
  pictures.push_back(Picture('*', 1055));
  pictures.push_back(Picture('[', 1056));
  pictures.push_back(Picture('!', 1052));
  // These five prototypes are members, unlike the pictures, because the Find methods start their
  // search from them for as long as the view lives.
  m_valve = std::make_unique<CMCCtrlValveQ41>(source, 'M');
  m_readout = std::make_unique<CMCCtrlBorderText>(
      CMCCtrlBorderText::SFrame{{112, 24}, 0, 2, 2, win::DT_RIGHT, win::DT_SINGLELINE}, 'B');
  m_heater = std::make_unique<CMCCtrlKTRHeater>(source, 'F');
  m_label = std::make_unique<CMCCtrlBorderText>(
      CMCCtrlBorderText::SFrame{{96, 24}, 0, 0, 0, win::DT_RIGHT, win::DT_SINGLELINE}, 'O');
  m_servo = std::make_unique<CMCCtrlServoValveQ41>(source, 'J');

  // The list only borrows the prototypes. It is passed without a count, so the null entry has to
  // stay last.
  std::vector<CMCControl*> prototypes;
  for (auto& p : pictures) prototypes.push_back(p.get());
  for (CMCControl* p :
       std::initializer_list<CMCControl*>{m_valve.get(), m_readout.get(), m_heater.get(), m_label.get(), m_servo.get()})
    prototypes.push_back(p);
  prototypes.push_back(nullptr);
  SetLayout(kLayout, prototypes.data());
  pictures.clear();

  // The numbers are the digits after the letter in the layout: label 1 is "O1", label 2 is "O2". A
  // layout without one of them simply leaves that text unset.
  if (CMCCtrlBorderText* o1 = FindLabel(1)) o1->SetText(CStr::CStrFromId(kTextVacuumLabel));
  if (CMCCtrlBorderText* o2 = FindLabel(2)) o2->SetText(CStr::CStrFromId(kTextBackfillLabel));
  // Read before Connect, because the first pressures already go through ShowGauge, which depends
  // on this flag.
  m_serviceMode = COptionKeyNotify::GetOptionKey(COptionKeyNotify::kServiceMode) != 0;
  // A missing configuration counts as manual control switched off.
  ApplyManualControl(config && config->IsManualControl());
  // Has to follow SetLayout: the source reports its current items during this call, and the
  // callbacks look up placed controls to change.
  Connect(source);
  // The current items have only queued their controls.
  OnChangesEnd();
}

// The focus is given up in the body, while the prototype members still exist; they are destroyed
// only after it.
CManualControlViewKTR::~CManualControlViewKTR() { ResetFocus(); }

// Searches from the prototype for the control with number n. The search can end at the prototype
// itself, which is not part of the schematic, so that counts as not found and gives null. The cast
// is unchecked: T must be the type of the prototype passed in.
template <typename T>
T* CManualControlViewKTR::Placed(CMCCtrlBitmap* prototype, int n) const {
  if (prototype == nullptr) return nullptr;
  CMCCtrlBitmap* found = prototype->FindById(n);
  return found == prototype ? nullptr : static_cast<T*>(found);
}

// Numbers here are those of the layout and start at 1: valves M1 to M9, heaters F1 to F6,
// read-outs B1 and B2, labels O1 and O2, and the one servo J1.
CMCCtrlValveQ41* CManualControlViewKTR::FindValve(int n) const { return Placed<CMCCtrlValveQ41>(m_valve.get(), n); }
CMCCtrlKTRHeater* CManualControlViewKTR::FindHeater(int n) const { return Placed<CMCCtrlKTRHeater>(m_heater.get(), n); }
CMCCtrlBorderText* CManualControlViewKTR::FindReadout(int n) const {
  return Placed<CMCCtrlBorderText>(m_readout.get(), n);
}
CMCCtrlBorderText* CManualControlViewKTR::FindLabel(int n) const { return Placed<CMCCtrlBorderText>(m_label.get(), n); }
CMCCtrlServoValveQ41* CManualControlViewKTR::FindServo() const {
  return Placed<CMCCtrlServoValveQ41>(m_servo.get(), 1);
}

// An unchanged text queues nothing, so repeated equal readings cause no redraw of the box. Callers
// may pass a null read-out.
void CManualControlViewKTR::SetReadout(CMCCtrlBorderText* readout, const CStr& text) {
  if (readout != nullptr && readout->SetTextIfChanged(text)) QueueRedraw(readout);
}

// Outside service mode the gauge must read below 950 and the manifold, if given, below 2; both
// limits are exclusive. A gauge of 500 is shown with a manifold of 1.5, but with a manifold of 5
// the box is emptied. Service mode overrides both limits.
void CManualControlViewKTR::ShowGauge(bool withManifold, double manifold) {
  const bool shown =
      m_serviceMode || (m_vacuumGauge < kGaugeLimit && (!withManifold || manifold < kGaugeManifoldLimit));
  SetReadout(FindReadout(1), shown ? DPressure4(m_vacuumGauge).FormatWithUnit() : CStr());
}

void CManualControlViewKTR::OnPressures(double vacuumGauge, double manifold) {
  // Stored first, since ShowGauge reads the member; the option-key callback uses it again later.
  // The manifold value is not kept.
  m_vacuumGauge = static_cast<float>(vacuumGauge);
  ShowGauge(true, manifold);
}

// Read-out 2 has no limits: unlike the gauge, it shows each value whatever the mode.
void CManualControlViewKTR::OnManifoldPressure(double manifold) {
  SetReadout(FindReadout(2), DMC1000Torr(manifold).FormatWithUnit());
}

void CManualControlViewKTR::OnServo(const SServo& servo) {
  CMCCtrlServoValveQ41* j = FindServo();
  if (j == nullptr) return;
  // Halves round away from zero, so a setpoint of 2.5 appears as 3. Frame 1 stands for a
  // regulating servo.
  j->SetTargetValue(std::round(servo.setpoint));
  j->SetFrame(servo.regulating ? 1 : 0);
  QueueRedraw(j);
}

// The status counts valves from 0 and the layout from 1, so valve 0 is M1 and valve 8 is M9. A
// number without a placed control is ignored.
void CManualControlViewKTR::OnValve(int valve, bool open) {
  if (CMCCtrlValveQ41* v = FindValve(valve + 1)) {
    v->SetFrame(open ? 1 : 0);
    QueueRedraw(v);
  }
}

// Port 0 is heater F1, with the same shift by one as for the valves. The ramp rate travels as the
// "second" value of SetState.
void CManualControlViewKTR::OnHeater(int port, bool on, double target, double rampRate, double temperature) {
  if (CMCCtrlKTRHeater* f = FindHeater(port + 1)) {
    f->SetState(on, target, rampRate, temperature);
    QueueRedraw(f);
  }
}

void CManualControlViewKTR::OnUnitSelectionChanged() {
  RefreshAll();
  // Ends like a status update, so that whatever the refresh has queued gets drawn.
  OnChangesEnd();
}

void CManualControlViewKTR::OnChangesEnd() {
  FlushRedraws();
  RedrawAll();
}

void CManualControlViewKTR::OnOptionKeyChanged(int flag, uint16_t value) {
  if (flag != COptionKeyNotify::kServiceMode) return;
  m_serviceMode = value != 0;
  // There is no manifold value at hand here, so after service mode goes off only the gauge's own
  // limit counts until the next OnPressures. The flush is needed because no OnChangesEnd follows
  // this callback.
  ShowGauge(false, 0);
  FlushRedraws();
}

void CManualControlViewKTR::OnManualControlChanged(bool on) { ApplyManualControl(on); }

// Shared by the constructor and the configuration's notification, so that activity, permission to
// send commands and focus follow the same switch from the start.
void CManualControlViewKTR::ApplyManualControl(bool on) {
  SetActive(on);
  SetCommandsAllowed(on);
  FocusControl(on ? 0 : -1);
  RedrawAll();
}
