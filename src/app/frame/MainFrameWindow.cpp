// The main frame's window: creation, the MDI client and its background, messages and the close.
#include <algorithm>
#include <utility>
#include <vector>

#include "app/MainFrame.h"
#include "app/settings/AppDefaults.h"
#include "app/settings/Defaults.h"
#include "app/StartupServices.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "instrument/link/CommPhysicalLocal.h"
#include "persistence/subsets/CoordSubset.h"
#include "platform/picture/Picture.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "ui/container/Container.h"
#include "ui/fields/Menu.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kTextRecoveryWritten = 9221;
constexpr uint32_t kTextRecoveryFailed = 9222;

// The system's COLOR_3DDKSHADOW.
constexpr win::ColorRef kDarkShadowColor = win::Rgb(105, 105, 105);

// One set of hooks serves the whole process, not one frame. As a function-local static it is built
// on first use, so it can be filled before a frame exists.
SInstrumentHooks& InstrumentHooks() {
  static SInstrumentHooks hooks;
  return hooks;
}

// A picture file of the program folder; a null image when it is missing or not a picture.
platform::picture::Image LoadImageFile(const CFileSpec& file, int32_t& result) {
  // Starts as failed and becomes 0 only once there are pixels to return. The painting code tests
  // this result and not the image.
  result = 1;
  auto picture = platform::picture::LoadPictureFile(file.GetFullPath().ToUtf8());
  if (!picture || picture->Pixels().IsNull()) return {};
  result = 0;
  return picture->Pixels();
}

// Held outside the frame like the instrument hooks; the first WM_PAINT takes the function out and
// leaves this empty.
std::function<void()>& FirstPaintHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

// Paints the MDI client's background for the frame.
class CMainFrame::CClientPainter : public win::WindowHandler {
 public:
  explicit CClientPainter(CMainFrame& frame) : m_frame(frame) {}

  win::LResult OnMessage(const win::MessageCall& call) override {
    // Only an erase request that brings a device context is handled here. Returning 1 tells the
    // system that the background is done, so the default erase does not paint over it; other
    // messages go on to the default handling.
    if (call.Msg() == win::WM_ERASEBKGND && call.msg.wParam != 0) {
      auto* dc = reinterpret_cast<win::DeviceContext*>(call.msg.wParam);
      m_frame.PaintClientBackground(*dc, win::System().GetClientRect(call.Window()));
      return 1;
    }
    return call.Default();
  }

 private:
  CMainFrame& m_frame;
};

CMainFrame::CMainFrame() = default;

CMainFrame::CMainFrame(uint16_t iconId, WizardFactory wizardFactory)
    : m_iconId(iconId), m_wizardFactory(std::move(wizardFactory)) {
  // The embedded Python's home, when none is configured: the system's.
  SetDefaultPythonHome(CStr());
}

void CMainFrame::SetInstrumentHooks(SInstrumentHooks hooks) { InstrumentHooks() = std::move(hooks); }

void CMainFrame::SetFirstPaintHook(std::function<void()> hook) { FirstPaintHook() = std::move(hook); }

// Loads the menu before making the window, so a missing menu fails without leaving a window
// behind. Everything that needs a window handle follows the creation.
bool CMainFrame::Create(const CStr& title, uint32_t menuId, CHVMenu* mainMenu) {
  win::WindowSystem& s = win::System();
  m_mainMenu = mainMenu;
  m_menu = win::LoadMenu(menuId);
  if (m_menu == win::kNoMenu) return false;
  win::CreateParams p;
  p.className = win::kPlainWindowClass;
  p.text = title.c_str();
  p.style = win::WS_OVERLAPPEDWINDOW | win::WS_CLIPCHILDREN;
  p.exStyle = win::WS_EX_ACCEPTFILES;
  p.rect = win::Rect{0, 0, 1024, 768};
  p.handler = this;
  m_hwnd = s.CreateWindowEx(p);
  // The menu is not yet attached to a window, so nothing else would destroy it. After SetMenu the
  // window owns it, and it must not be destroyed separately.
  if (m_hwnd == win::kNoWindow) {
    win::DestroyMenu(m_menu);
    m_menu = win::kNoMenu;
    return false;
  }
  s.SetMenu(m_hwnd, m_menu);
  m_client = win::mdi::CreateClient(m_hwnd);
  m_clientPainter = std::make_unique<CClientPainter>(*this);
  // The client window now calls the painter, which therefore has to live as long as that window;
  // it is released in OnWindowGone.
  s.Attach(m_client, m_clientPainter.get());
  s.SetMainWindow(m_hwnd);
  // From here on the messages of the instrument links arrive in OnMessage, which passes them to
  // OnLinkWindowMessage.
  SetLinkMessageWindow(m_hwnd);
  if (CDefaults* defaults = GetDefaults()) LoadPictures(CFileSpec(defaults->GetProgramFileSpec().GetFolder()));
  return true;
}

// Destroying the window leads to OnWindowGone, which clears m_hwnd, so a second call does nothing.
// Close and the destructor can therefore both come through here.
void CMainFrame::DestroyFrameWindow() {
  if (m_hwnd != win::kNoWindow) win::System().DestroyWindow(m_hwnd);
}

void CMainFrame::OnWindowGone(win::Hwnd h) {
  if (h != m_hwnd) return;
  // Taken back first, so that the links no longer post to a window that is gone.
  SetLinkMessageWindow(win::kNoWindow);
  // The message loop is ended only when no main window is left; if another one has been set, the
  // program goes on.
  if (win::System().GetMainWindow() == win::kNoWindow) win::System().PostQuitMessage(0);
  m_hwnd = m_client = win::kNoWindow;
  m_menu = win::kNoMenu;  // destroyed with the window
  // Unlike the menu, an accelerator table does not belong to the window and has to be destroyed
  // explicitly.
  if (m_accelerators != win::kNoAccel) win::DestroyAcceleratorTable(m_accelerators);
  m_accelerators = win::kNoAccel;
  m_clientPainter.reset();
}

CMainFrame::~CMainFrame() {
  RemoveCommandBindings();
  DestroyFrameWindow();
  Uninstall(this);
}

void CMainFrame::LoadPictures(const CFileSpec& programFolder) {
  CFileSpec file = programFolder;
  file.SetFileName(CStr(u"Bkgnd.png"));
  m_background = LoadImageFile(file, m_backgroundResult);
  // The centre icon is drawn from an SVG or PNG picture (there is no metafile reader).
  for (const char16_t* name : {u"HvlCenterIcon.svg", u"HvlCenterIcon.png"}) {
    file.SetFileName(CStr(name));
    m_centerIcon = LoadImageFile(file, m_centerIconResult);
    // The first picture that loads wins, so the SVG goes before the PNG. If neither loads, the
    // result stays 1 and PaintClientBackground draws no icon.
    if (m_centerIconResult == 0) break;
  }
}

void CMainFrame::PaintClientBackground(win::DeviceContext& dc, const win::Rect& client) const {
  const int saved = dc.SaveDC();
  // A loaded picture is stretched over the whole client area without keeping its proportions;
  // otherwise a plain colour fills it.
  if (m_backgroundResult != 0)
    dc.FillRect(client, kDarkShadowColor);
  else
    dc.StretchPicture(client, m_background);
  dc.SetBkMode(win::TRANSPARENT);
  if (m_centerIconResult == 0) {
    // Half the client less half the icon centres it: a client 1000 wide and an icon 300 wide give
    // 500 - 150 = 350. An icon wider than the client gets a negative left edge and is cut on both
    // sides.
    const int left = client.Width() / 2 - m_centerIcon.Width() / 2;
    const int top = client.Height() / 2 - m_centerIcon.Height() / 2;
    dc.AlphaBlendPicture(win::Rect{left, top, left + m_centerIcon.Width(), top + m_centerIcon.Height()}, m_centerIcon,
                         kCenterIconOpacity);
  }
  dc.RestoreDC(saved);
}

void CMainFrame::RestorePosition() {
  if (m_hwnd == win::kNoWindow) return;
  CDefaults* defaults = GetDefaults();
  m_placement.Configure(defaults ? defaults->GetIniFileSpec() : CFileSpec(), CStr(u"private"), CStr(u"MainWinPos"),
                        false);
  // Needs the window made by Create. The keeper must know its settings file and entry before it is
  // attached.
  m_placement.Attach(m_hwnd, true);
  win::System().UpdateWindow(m_hwnd);
}

// Only posts the request, so the caller returns before anything closes. Close later shows the
// message and, because of the forced mark, goes on even when a container or an instrument refuses.
void CMainFrame::CloseWithMessage(uint16_t stringId) {
  m_closeMessage = stringId;
  m_forcedClose = 1;
  if (m_hwnd != win::kNoWindow) win::System().PostMessage(m_hwnd, win::WM_CLOSE);
}

// Asks everyone who may refuse before it changes anything lasting; from the detaching of the
// placement onwards the close can no longer be called off. False means the frame stays open.
bool CMainFrame::Close() {
  const bool forced = m_forcedClose != 0;
  if (forced && m_closeMessage != 0) ShowMessageBoxId(m_closeMessage, nullptr, kSeverityNormal);
  const bool childrenClosed = CanCloseAllChildren(1);
  if (!childrenClosed && !forced) return false;
  // Reached only in a forced close, when some container would not close. The copies must be
  // written while the documents still exist.
  if (!childrenClosed) WriteRecoveryCopies();
  // The hook stands first in the condition, so it is called in a forced close as well; only its
  // refusal is then ignored.
  if (!InstrumentHooks().canEndOperations(0) && !forced) return false;
  // The placement keeper lets the window go only once the close goes on, so that a refused close
  // leaves the keeper tracking and a later close still stores the newest placement.
  m_placement.Detach(true);
  m_closing = true;
  if (CDefaults* defaults = GetDefaults()) defaults->SaveUnitSelections();
  RemoveCommandBindings();
  // The instruments are shut down while the frame window still exists, because destroying it also
  // takes away the window that receives their link messages.
  InstrumentHooks().endInstrumentSystems();
  LogProgramEnd();
  DestroyFrameWindow();
  return true;
}

// Finds the first unused name beside the original: "Run.SMP" gives "Run-recovered.SMP", then
// "Run-recovered2.SMP", as n = 1 is written as 2. Existing copies are not overwritten. When all
// kMaxRecoveryCopies names are taken the result is empty, and the caller logs a failure.
CFileSpec CMainFrame::RecoveryFileFor(const CFileSpec& file) {
  for (int n = 0; n < kMaxRecoveryCopies; ++n) {
    CFileSpec copy = file;
    const CStr suffix = n == 0 ? CStr(u"-recovered") : FormatStr(CStr(u"-recovered%1%"), n + 1);
    copy.SetFileName(file.GetName() + suffix + file.GetExtension());
    if (!copy.FileExists()) return copy;
  }
  return {};
}

void CMainFrame::WriteRecoveryCopies() {
  // The containers still open refused to close; a forced close would lose their edits.
  for (CContainer* container : GetContainers()) {
    CCoordSubset* subset = container->GetSubset();
    // Unmodified containers have nothing to lose, and a subset with an owner is only a part of
    // another document, so neither gets a copy.
    if (!subset || !container->IsModified() || subset->GetOwner() != nullptr) continue;
    // Taken before SaveAsFile, which may change the subset's file name; the log line has to name
    // the original.
    const CFileSpec original = subset->GetFileName();
    const CFileSpec copy = RecoveryFileFor(original);
    if (!copy.IsEmpty() && subset->SaveAsFile(copy)) {
      container->SetModified(false);
      LogMessage(FormatId(kTextRecoveryWritten, original.GetFullPath(), copy.GetFullPath()), kSeverityNormal);
    } else {
      LogMessage(FormatId(kTextRecoveryFailed, original.GetFullPath()), kSeverityNormal);
    }
  }
}

void CMainFrame::OnUnitStart(unsigned msg) {
  // The data links' reply time-out: "CommTimeout" seconds of the settings file (default 10).
  int32_t seconds = 10;
  if (CDefaults* defaults = GetDefaults())
    defaults->GetIniFileSpec().GetProfileInt(CStr(u"private"), CStr(u"CommTimeout"), seconds, 10);
  // The shared time-out is held in milliseconds, so 10 seconds become 10000. It is read again at
  // each unit start, and a changed setting takes effect then.
  LinkReplyTimeout() = seconds * 1000;
  // The distance from the first message of the range is the unit's index: kMsgFirstUnitStart + 2
  // starts unit 2.
  InstrumentHooks().startUnit(static_cast<int>(msg - kMsgFirstUnitStart));
}

win::LResult CMainFrame::OnMessage(const win::MessageCall& call) {
  const win::Message& m = call.msg;
  win::WindowSystem& s = win::System();
  switch (m.msg) {
    case win::WM_SIZE: {
      // The default handling runs first; the MDI client is then fitted to the new frame size and
      // both windows are redrawn, since the stretched picture and the centred icon depend on that
      // size.
      const win::LResult r = call.Default();
      win::mdi::FitToFrame(m_client);
      s.InvalidateRect(m_hwnd, nullptr, true);
      if (m_client != win::kNoWindow) s.InvalidateRect(m_client, nullptr, true);
      return r;
    }
    case win::WM_COMMAND: {
      const unsigned id = win::LoWord(m.wParam);
      const unsigned code = win::HiWord(m.wParam);
      // An lParam of 0 means that no control sent the command; code 0 is then a menu choice and
      // code 1 an accelerator key. Notifications from controls are dropped here.
      if (m.lParam == 0 && (code == 0 || code == 1) && id != 0) OnCommandEvent(id);
      return 0;
    }
    case win::WM_INITMENU:
      call.Default();
      OnInitMenu(static_cast<win::Hmenu>(m.wParam));
      return 0;
    case win::WM_INITMENUPOPUP:
      call.Default();
      // A nonzero high word marks the window's system menu, whose entries are not the program's to
      // update.
      if (win::HiWord(static_cast<win::WParam>(m.lParam)) == 0) OnInitMenuPopup(static_cast<win::Hmenu>(m.wParam));
      return 0;
    case win::WM_MENUSELECT:
      // This pair of values is how the system reports that a menu was closed; the focus then goes
      // back to the frame.
      if (win::HiWord(m.wParam) == 0xFFFF && m.lParam == 0) s.SetFocus(m_hwnd);
      return 0;
    case win::WM_TIMER:
      if (m.wParam == kServiceModeTimer)
        if (auto* defaults = dynamic_cast<CAppDefaults*>(GetDefaults())) defaults->CheckServiceModeTimeout();
      return 0;
    // Default handling would destroy the window at once. Without it, a refused Close leaves the
    // frame open.
    case win::WM_CLOSE: Close(); return 0;
    case win::WM_PAINT: {
      const win::LResult r = call.Default();
      // The hook is taken out before it is called, so it runs once, even if it causes another
      // paint itself. It follows the default painting, when the frame has been drawn.
      if (auto hook = std::exchange(FirstPaintHook(), nullptr)) hook();
      return r;
    }
    case win::WM_DROPFILES: OnDropFiles(m.wParam); return 0;
    default: break;
  }
  // Both ends of this range, and of the link range below, belong to it. These messages fall
  // outside the switch because they are recognised by range and not by a single value.
  if (m.msg >= kMsgFirstUnitStart && m.msg <= kMsgLastUnitStart) {
    OnUnitStart(m.msg);
    return 0;
  }
  if (m.msg >= CCommPhysicalLocalBase::kFirstMessage && m.msg <= CCommPhysicalLocalBase::kLastMessage) {
    OnLinkWindowMessage(m.lParam, m.msg);
    return 0;
  }
  return call.Default();
}

void CMainFrame::OnDropFiles(win::WParam wParam) {
  auto* drop = reinterpret_cast<win::DropFiles*>(wParam);
  if (!drop) return;
  const std::vector<CFileSpec> files = FilterDroppedFiles(drop->paths);
  // The paths have been filtered into a list of their own by now, so the drop can be marked
  // finished before the files are opened, which may take long.
  drop->finished = true;
  OpenFiles(files);
}
