/*
 * Shows the state of a preparation unit's ports in a floating window and turns its buttons into
 * commands to the unit. Open creates the frame, BuildContents gives it the view, and the view
 * fills itself from the unit once; after that the ShowPort methods bring in changes. Handlers
 * derive the port from the control id, ask the user where needed, and call the unit, which is the
 * one to report the result back. View and unit point at each other, so whichever goes first must
 * cut the link: the view's destructor tells the unit, while Close drops the unit before destroying
 * the frame. The set-point and information dialogs are modal helpers.
 */
#include "degas/prep/OndrixStatus.h"

#include <algorithm>

#include "app/settings/Defaults.h"
#include "degas/prep/SimpleCom.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/StaticField.h"

namespace win = platform::win;

namespace {
constexpr uint32_t kStrValveOpen = 8365;
constexpr uint32_t kStrValveClosed = 8366;
constexpr uint32_t kStrOpenValve = 8367;
constexpr uint32_t kStrCloseValve = 8368;
constexpr uint32_t kStrAskSkip = 8369;
constexpr uint32_t kStrAskCancel = 8370;
constexpr uint32_t kStrTitle = 8371;
constexpr uint32_t kStrInfoTitle = 8363;
constexpr uint32_t kStrLogValveOpened = 8396;
constexpr uint32_t kStrLogValveClosed = 8397;
constexpr uint32_t kStrLogSetPoint = 8398;
constexpr uint32_t kStrTcpLink = 8404;
constexpr uint32_t kStrSerialLink = 8405;
// Left, top, right, bottom: 783 - 20 = 763 wide and 600 - 5 = 595 high, the same figures as
// kMinWidth and kMinHeight.
const win::Rect kInitialRect{20, 5, 783, 600};

CShowOndrixStatusDlg::SetPointChooser& Chooser() {
  static CShowOndrixStatusDlg::SetPointChooser chooser;
  return chooser;
}

CStr Number(int value) { return CStr::FromUtf8(std::to_string(value)); }
}  // namespace

// ---- the view

CShowOndrixStatusDlg::CShowOndrixStatusDlg(CShowOndrixStatusFrame* frame, COndrix* unit)
    : CHVFormView(frame, kTemplateId), m_frame(frame), m_unit(unit) {
  // Each kind of control has a run of consecutive ids, one per port: valve buttons start at 100
  // and set-point buttons at 106, so port 2 has 102 and 108.
  for (int p = 0; p < COndrix::kPorts; ++p) {
    Add(std::make_unique<CHVButtonField>(kSkipButton + p, this, &CShowOndrixStatusDlg::OnSkip));
    Add(std::make_unique<CHVButtonField>(kCancelButton + p, this, &CShowOndrixStatusDlg::OnCancel));
    Add(std::make_unique<CHVButtonField>(kSetPointButton + p, this, &CShowOndrixStatusDlg::OnSetPoint));
    Add(std::make_unique<CHVButtonField>(kValveButton + p, this, &CShowOndrixStatusDlg::OnValve));
    for (int id : {kSampleText, kStatusText, kTemperatureText, kValveText}) Add(MakeStaticField(id + p));
  }
  // Comes after the fields are added and before the texts are written, since SetText finds its
  // controls through the editor window.
  AttachFields();
  m_title = FormatId(kStrTitle, unit->GetUnitNumber(), unit->GetSerialNumber());
  for (int p = 0; p < COndrix::kPorts; ++p) {
    const SOndrixPortInfo info = unit->GetPortInfo(p);
    ShowPortSampleText(p, info.sampleFile);
    ShowPortStatusText(p, info.statusText);
    m_setPoint[static_cast<size_t>(p)] = info.setPoint;
    ShowPortTemperature(p, info.temperature);
    ShowPortValve(p, info.valve != 0);
  }
  win::System().ShowWindow(GetEditorWindow(), win::SW_SHOW);
}

CShowOndrixStatusDlg::~CShowOndrixStatusDlg() {
  // The unit must drop its pointer to this view before the window goes. After Close m_unit is
  // null, so a unit that closes the window itself is not called back.
  if (m_unit) m_unit->ForgetStatusWindow(this);
  DestroyViewWindow();
}

void CShowOndrixStatusDlg::SetSetPointChooser(SetPointChooser chooser) { Chooser() = std::move(chooser); }

void CShowOndrixStatusDlg::SetText(int id, const CStr& text) {
  const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id);
  if (h != win::kNoWindow) win::System().SetWindowText(h, text.Text());
}

CStr CShowOndrixStatusDlg::GetControlText(int id) const {
  const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id);
  return h != win::kNoWindow ? CStr(win::System().GetWindowText(h)) : CStr();
}

void CShowOndrixStatusDlg::ShowPortSampleText(int port, const CStr& text) {
  if (port < 0 || port >= COndrix::kPorts) return;
  SetText(kSampleText + port, text);
  // Skip and cancel make sense only with a sample on the port, so an empty text disables both
  // buttons.
  for (int id : {kSkipButton, kCancelButton}) {
    const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id + port);
    if (h != win::kNoWindow) win::System().EnableWindow(h, !text.IsEmpty());
  }
}

void CShowOndrixStatusDlg::ShowPortStatusText(int port, const CStr& text) {
  if (port >= 0 && port < COndrix::kPorts) SetText(kStatusText + port, text);
}

void CShowOndrixStatusDlg::ShowTemperatureText(int port) {
  // The port is not checked here; the callers pass one in range. The stored number is kept
  // unformatted so that OnUnitSelectionChanged can show it again in another temperature unit.
  const DKVTempTarget t(m_temperature[static_cast<size_t>(port)]);
  SetText(kTemperatureText + port, t.FormatValue() + CStr(u" ") + t.GetUnitLabel());
}

void CShowOndrixStatusDlg::ShowPortTemperature(int port, uint16_t value) {
  if (port < 0 || port >= COndrix::kPorts) return;
  m_temperature[static_cast<size_t>(port)] = value;
  ShowTemperatureText(port);
}

void CShowOndrixStatusDlg::ShowPortSetPoint(int port, uint16_t value) {
  // Nothing is drawn: the value is kept as the starting point for the next OnSetPoint.
  if (port >= 0 && port < COndrix::kPorts) m_setPoint[static_cast<size_t>(port)] = value;
}

void CShowOndrixStatusDlg::ShowPortValve(int port, bool open) {
  if (port < 0 || port >= COndrix::kPorts) return;
  m_valve[static_cast<size_t>(port)] = open ? 1 : 0;
  SetText(kValveText + port, CStr::CStrFromId(open ? kStrValveOpen : kStrValveClosed));
  // The button offers the opposite of the state: an open valve reads as open in the text and gets
  // the caption for closing.
  SetText(kValveButton + port, CStr::CStrFromId(open ? kStrCloseValve : kStrOpenValve));
}

void CShowOndrixStatusDlg::OnUnitSelectionChanged() {
  for (int p = 0; p < COndrix::kPorts; ++p) ShowTemperatureText(p);
}

void CShowOndrixStatusDlg::BringUp() {
  if (!m_frame) return;
  const win::Hwnd h = m_frame->GetSafeHwnd();
  win::System().ShowWindow(h, win::SW_SHOWNORMAL);
  // SWP_NOMOVE and SWP_NOSIZE make the four zeros irrelevant, so the call affects the stacking
  // order and not the place or size.
  win::System().SetWindowPos(h, win::kNoWindow, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
  win::System().SetActiveWindow(h);
}

void CShowOndrixStatusDlg::Close() {
  // Must precede DestroyWindow: the frame's OnDestroying deletes this view, and the destructor
  // would otherwise call back into the unit that is closing it. For the same reason no member may
  // be used after the call.
  m_unit = nullptr;
  if (m_frame && m_frame->GetSafeHwnd() != win::kNoWindow) win::System().DestroyWindow(m_frame->GetSafeHwnd());
}

win::Hwnd CShowOndrixStatusDlg::GetOwnerWindow() const { return m_frame ? m_frame->GetSafeHwnd() : win::kNoWindow; }

int CShowOndrixStatusDlg::PortOf(zEvent* event, int first) {
  // With first = 119, id 121 gives port 2; a null event or an id outside the run gives -1, which
  // the handlers ignore.
  const int port = event ? event->id - first : -1;
  return port >= 0 && port < COndrix::kPorts ? port : -1;
}

bool CShowOndrixStatusDlg::OnCancel(zEvent* event) {
  const int port = PortOf(event, kCancelButton);
  if (!m_unit || port < 0) return true;
  // The unit is tested again after the answer because ForgetUnit can clear it while the question
  // is open.
  if (AskYesNo(FormatId(kStrAskCancel, port + 1), nullptr, kSeverityNormal).IsYesOrOk() && m_unit)
    m_unit->CancelPort(port);
  return true;
}

bool CShowOndrixStatusDlg::OnSkip(zEvent* event) {
  const int port = PortOf(event, kSkipButton);
  if (!m_unit || port < 0) return true;
  if (AskYesNo(FormatId(kStrAskSkip, port + 1), nullptr, kSeverityNormal).IsYesOrOk() && m_unit) m_unit->SendSkip(port);
  return true;
}

bool CShowOndrixStatusDlg::OnValve(zEvent* event) {
  const int port = PortOf(event, kValveButton);
  if (!m_unit || port < 0) return true;
  // This is the state before the command, so an open valve is sent a close and logged as closed.
  // m_valve stays as it is until ShowPortValve reports the new state.
  const bool open = m_valve[static_cast<size_t>(port)] != 0;
  // Logged only when the command went out: an entry must not tell of a valve that did not move.
  if (m_unit->SetValve(port, !open))
    m_unit->LogToSample(port, FormatId(open ? kStrLogValveClosed : kStrLogValveOpened, port + 1));
  return true;
}

bool CShowOndrixStatusDlg::OnSetPoint(zEvent* event) {
  const int port = PortOf(event, kSetPointButton);
  if (!m_unit || port < 0) return true;
  const auto& def = DKVTempTarget::Definition();
  // The dialog must start inside the permitted range; a stored 0, for example, becomes def.minimum
  // if that is higher.
  double value = std::clamp(static_cast<double>(m_setPoint[static_cast<size_t>(port)]), def.minimum, def.maximum);
  bool ok = false;
  if (Chooser()) {
    ok = Chooser()(*this, port, value);
  } else {
    COndrixTempDlg dialog(GetEditorWindow(), port, value);
    ok = dialog.RunModal();
    // Read even after a cancel, which does no harm because the test of ok below returns before the
    // value is used.
    value = dialog.GetValue();
  }
  if (!ok || !m_unit) return true;
  // The fraction is cut off, so 350.7 is sent as 350. Negative values become 0 first, since
  // converting them to an unsigned type is undefined.
  const auto celsius = static_cast<uint32_t>(value > 0 ? value : 0);
  if (m_unit->SetPortTemperature(port, celsius)) {
    const DKVTempTarget shown(value);
    m_unit->LogToSample(port, FormatId(kStrLogSetPoint, shown.FormatValue(), shown.GetUnitLabel(), port + 1));
  }
  return true;
}

// ---- the frame

CShowOndrixStatusFrame::CShowOndrixStatusFrame(COndrix* unit) : m_unit(unit) {
  // Without the program defaults there is no settings file to name, and the placement stays
  // unconfigured.
  if (const CDefaults* defaults = CDefaults::Get())
    m_placement.Configure(defaults->GetIniFileSpec(), CStr(u"OndrixWnd"), CStr(u"OXStatusWndLoc"), true);
}

CShowOndrixStatusFrame::~CShowOndrixStatusFrame() = default;

CShowOndrixStatusDlg* CShowOndrixStatusFrame::Open(COndrix& unit) {
  auto* frame = new CShowOndrixStatusFrame(&unit);
  if (!frame->CreateFrame(kInitialRect)) return nullptr;
  CShowOndrixStatusDlg* view = frame->GetView();
  // A frame whose BuildContents stored no view is of no use, so its window is destroyed and the
  // caller gets null.
  if (view == nullptr) {
    win::System().DestroyWindow(frame->GetSafeHwnd());
    return nullptr;
  }
  frame->m_placement.Attach(frame->GetSafeHwnd(), true);
  return view;
}

bool CShowOndrixStatusFrame::BuildContents() {
  if (!MeasureDialogTemplate(CShowOndrixStatusDlg::kTemplateId).IsValid()) return false;
  auto* view = new CShowOndrixStatusDlg(this, m_unit);
  // A view without a window is deleted before the frame has taken it over; m_view stays null,
  // which Open reads as failure.
  if (view->GetEditorWindow() == win::kNoWindow) {
    delete view;
    return false;
  }
  PutView(view, -1);
  SetModelessOwner(view, 0);
  m_view = view;
  win::System().SetWindowText(GetSafeHwnd(), view->GetTitle().Text());
  return true;
}

void CShowOndrixStatusFrame::RemoveView(CHVFrameInterface* view) {
  // Forgetting the view here keeps OnDestroying from deleting it a second time.
  if (view == m_view) m_view = nullptr;
  CHVViewFrame::RemoveView(view);
}

void CShowOndrixStatusFrame::OnClosing() { m_placement.Detach(true); }

void CShowOndrixStatusFrame::OnDestroying() {
  // The member is cleared before the delete, so a RemoveView or OnSized that arrives during
  // destruction finds no view to work on.
  CShowOndrixStatusDlg* view = m_view;
  m_view = nullptr;
  delete view;
}

void CShowOndrixStatusFrame::OnSized(int, int cx, int cy) {
  if (!m_view) return;
  // The view does not shrink below its minimum: a client area of 500 by 700 gives a view of 763 by
  // 700, and the frame cuts off the rest.
  const int width = std::max(cx, kMinWidth);
  const int height = std::max(cy, kMinHeight);
  win::System().MoveWindow(m_view->GetEditorWindow(), win::Rect{0, 0, width, height});
}

// ---- the set-point dialog

COndrixTempDlg::COndrixTempDlg(win::Hwnd parent, int port, double initial)
    : CMessageFormDlg(parent, kTemplateId), m_port(port), m_value(initial) {
  AddNumericEditField(m_value, kValueId, kLabelId, kUnitId);
}

bool COndrixTempDlg::AttachFields() {
  const bool attached = CMessageFormDlg::AttachFields();
  const win::Hwnd label = win::System().GetDlgItem(GetEditorWindow(), kLabelId);
  if (label != win::kNoWindow) {
    // The label's text in the template serves as the format and receives the port number counted
    // from 1, so port 0 is shown as 1.
    const CStr format(win::System().GetWindowText(label));
    win::System().SetWindowText(label, FormatStr(format, m_port + 1).Text());
  }
  return attached;
}

// ---- the information dialog

COndrixInfoDlg::COndrixInfoDlg(COndrix& unit)
    : CMessageFormDlg(win::System().GetMainWindow(), kTemplateId), m_unit(unit) {
  // A unit may have no channel, or a channel no link; the dialog then shows the TCP wording with
  // an empty description.
  CSimpleCom* link = unit.GetChannel() ? unit.GetChannel()->GetLink() : nullptr;
  const CStr description = link ? link->GetDescription() : CStr();
  AddStaticField(400, FormatId(link && !link->IsTcp() ? kStrSerialLink : kStrTcpLink, description));
  AddStaticField(401, Number(unit.GetUnitNumber()));
  AddStaticField(402, unit.GetSerialNumber());
  AddStaticField(403, unit.GetFirstField());
  AddStaticField(404, unit.GetModelField());
  const CDefaults* defaults = CDefaults::Get();
  AddStaticField(405, defaults ? defaults->GetProgramFileSpec().GetName() : CStr());
}

bool COndrixInfoDlg::AttachFields() {
  const bool attached = CMessageFormDlg::AttachFields();
  win::System().SetWindowText(GetEditorWindow(),
                              FormatId(kStrInfoTitle, m_unit.GetUnitNumber(), m_unit.GetSerialNumber()).Text());
  return attached;
}

void COndrix::ShowInformation() {
  COndrixInfoDlg dialog(*this);
  dialog.RunModal();
}

void InstallOndrixStatusWindow() {
  // Open returns null on failure, so a unit has to manage without a window, as StartRun does when
  // it tests m_window.
  COndrix::SetStatusViewMaker([](COndrix& unit) -> COndrixStatusView* { return CShowOndrixStatusFrame::Open(unit); });
}
