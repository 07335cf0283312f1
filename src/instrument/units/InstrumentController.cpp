/*
 * Ties one menu command to one frame window and keeps the two in step. A derived constructor ends
 * with RegisterWithMenu, which binds the command and may open the frame at once; later commands
 * come in through OnCommand and end in ShowFrame. m_frame is the state the methods share: null
 * means no window, so ShowFrame makes one. The placement is attached after the window exists and
 * detached as it goes.
 */
#include "instrument/units/InstrumentController.h"

#include <string>
#include <utility>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "instrument/model/InstConfigBase.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "instrument/wizard/WizzardState.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowIcon.h"
#include "ui/fields/Menu.h"

namespace win = platform::win;

namespace NUnitViews {
// In field order: command offset, shown flag, placement key, title, icon, minimized title. With a
// first command id of 1000, the log window answers command 1004. A last value of 0 makes
// SetFrameTitle keep the normal title.
const SUnitViewDesc kInstrumentWindow{1, 1, u"InstrumentWindow", 2569, 2013, 2570};
const SUnitViewDesc kStatusWindow{2, 1, u"StatusWindow", 2571, 2014, 2572};
const SUnitViewDesc kLogWindow{4, 0, u"LogWindow", 2230, 2010, 2266};
const SUnitViewDesc kAllReadingsWindow{15, 0, u"AllReadingsWindow", 30016, 2013, 0};
const SUnitViewDesc kDiagViewWindow{48, 0, u"DiagViewWindow", 2573, 2013, 0};
}  // namespace NUnitViews

namespace {

constexpr int kDefaultLeft = 50;
constexpr int kDefaultTop = 5;

win::Hmenu MainMenuHandle() {
  win::WindowSystem& s = win::System();
  const win::Hwnd main = s.GetMainWindow();
  return main != win::kNoWindow ? s.GetMenu(main) : win::kNoMenu;
}

}  // namespace

// The frame's default size is that of its client area, so the borders are added: for a default
// width of 600, an outer width of 216 and a client width of 200, the window becomes 616 wide.
// Without a frame nothing is moved, which is why OpenFrame stores m_frame before it attaches the
// placement.
void CInstrumentControllerBase::CAutoRepos::PlaceDefault(win::Hwnd window) {
  CInstrumentSystemFrame* frame = m_owner ? m_owner->GetFrame() : nullptr;
  if (!frame) return;
  win::WindowSystem& s = win::System();
  const win::Rect outer = s.GetWindowRect(window);
  const win::Rect client = s.GetClientRect(window);
  const int width = frame->GetDefaultWidth() + outer.Width() - client.Width();
  const int height = frame->GetDefaultHeight() + outer.Height() - client.Height();
  s.SetWindowPos(window, win::kNoWindow, kDefaultLeft, kDefaultTop, width, height,
                 win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_NOREDRAW);
}

// m_commandId is read from m_config, not from the moved-from parameter; this relies on m_config
// being declared first. The configuration must not be null.
CInstrumentControllerBase::CInstrumentControllerBase(std::shared_ptr<CInstConfigBase> config, const SUnitViewDesc& desc)
    : m_config(std::move(config)),
      m_commandId(static_cast<uint32_t>(m_config->GetFirstCommandId()) + desc.commandOffset),
      m_title(desc.title),
      m_minimizedTitle(desc.minimizedTitle),
      m_icon(desc.icon) {
  m_placement = std::make_unique<CAutoRepos>(m_config->GetSettingsIniFile(), m_config->GetSectionName(),
                                             CStr(desc.placementKey), desc.shownByDefault != 0, this);
}

CInstrumentControllerBase::~CInstrumentControllerBase() {
  // The bindings hold this pointer, so they must go before the object does.
  if (m_bound && win::System().GetMainWindow() != win::kNoWindow)
    if (CHVMenu* menu = CInstConfigBase::GetCommandMenu()) {
      menu->GetEventServer().RemoveBindings(this, kEventMenuCommand);
      menu->GetEventServer().RemoveBindings(this, kEventMenuInit);
    }
  // The frame lets go of its pane view before the wizard is destroyed.
  if (m_wizard && m_frame) m_frame->SetPaneView(nullptr);
  m_wizard.reset();
  if (m_frame) {
    // m_frame is cleared before the window is destroyed, so GetFrame answers null meanwhile.
    CInstrumentSystemFrame* frame = std::exchange(m_frame, nullptr);
    // The frame is going with the program or the unit: it opens again at the next start when shown.
    if (const win::Hwnd h = frame->GetSafeHwnd(); h != win::kNoWindow) {
      m_placement->Detach(true);
      win::System().DestroyWindow(h);
    }
  }
  m_placement.reset();
  m_config.reset();
}

void CInstrumentControllerBase::OnUnavailableCommand(uint32_t) { ShowMessageBoxId(kTextUnavailable, nullptr, 2); }

bool CInstrumentControllerBase::OnCommand(uint32_t commandId) {
  // The state is refreshed first, so that the grayed test below sees the current one.
  UpdateCommandState(commandId);
  const win::Hmenu menu = MainMenuHandle();
  const unsigned state = menu != win::kNoMenu ? win::GetMenuState(menu, commandId, win::MF_BYCOMMAND) : 0;
  // The answer for a missing item is ruled out first, so that its bits are not read as the grayed
  // flag. With no main menu the state is 0 and the frame is shown.
  if (state != win::kNoMenuItem && (state & win::MF_GRAYED) != 0)
    OnUnavailableCommand(commandId);
  else
    ShowFrame();
  return true;
}

// Opening the frame calls the virtual CreateOperationFrame, so this belongs at the end of the
// derived constructor, when the members that function uses are set.
void CInstrumentControllerBase::RegisterWithMenu(bool shown, std::unique_ptr<CWizzardHandler> wizard) {
  m_wizard = std::move(wizard);
  m_placement->SetShown(shown);
  if (CHVMenu* menu = CInstConfigBase::GetCommandMenu()) {
    m_bound = true;
    menu->GetEventServer().AddBinding(this, kEventMenuCommand, m_commandId, m_commandId,
                                      [this](zEvent*) { return OnCommand(m_commandId) ? 1 : 0; });
    menu->GetEventServer().AddBinding(this, kEventMenuInit, m_commandId, m_commandId, [this](zEvent*) {
      UpdateCommandState(m_commandId);
      return 0;
    });
  }
  if (m_placement->IsShown()) {
    OpenFrame();
    OnFrameOpened(true);
  }
}

void CInstrumentControllerBase::OpenFrame() {
  CInstrumentSystemFrame* frame = CreateOperationFrame();
  if (!frame || frame->GetSafeHwnd() == win::kNoWindow) return;
  m_frame = frame;
  SetFrameTitle();
  win::SetWindowIcon(frame->GetSafeHwnd(), m_icon, win::ICON_BIG);
  m_placement->Attach(frame->GetSafeHwnd(), true);
  frame->LayoutViews(0, win::System().GetClientRect(frame->GetSafeHwnd()).Width(),
                     win::System().GetClientRect(frame->GetSafeHwnd()).Height());
}

void CInstrumentControllerBase::ShowFrame() {
  if (!m_frame) {
    OpenFrame();
    OnFrameOpened(false);
  }
  // Opening can fail and leave m_frame null.
  if (!m_frame) return;
  win::WindowSystem& s = win::System();
  const win::Hwnd h = m_frame->GetSafeHwnd();
  if (h == win::kNoWindow) return;
  if (s.IsIconic(h))
    s.ShowWindow(h, win::SW_RESTORE);
  else if (!s.IsWindowVisible(h))
    s.ShowWindow(h, win::SW_SHOWNORMAL);
  m_frame->BringUp();
}

void CInstrumentControllerBase::SetFrameTitle() {
  if (!m_frame || m_frame->GetSafeHwnd() == win::kNoWindow) return;
  const uint32_t id = m_frame->IsMinimized() && m_minimizedTitle != 0 ? m_minimizedTitle : m_title;
  CStr text = CStr::CStrFromId(id);
  // A title with a number mark gets the unit number; any other is formatted with the display name.
  if (text.FindText(CStr(u"%d")) < 0) {
    text = FormatStr(text, m_config->GetDisplayName());
  } else {
    text.ReplaceUntilGone(CStr(u"%d"), CStr::FromUtf8(std::to_string(m_config->GetUnitNumber())));
  }
  win::System().SetWindowText(m_frame->GetSafeHwnd(), text.Text());
}

void CInstrumentControllerBase::OnFrameGone(bool userClosed) {
  // A close by the user passes false; otherwise Detach gets true, as in the destructor, which
  // keeps the frame for the next start.
  m_placement->Detach(!userClosed);
  m_frame = nullptr;
}

CInstrumentSimpleController::CInstrumentSimpleController(std::shared_ptr<CInstConfigBase> config,
                                                         CInstrumentSystemBase* system, const SUnitViewDesc& desc,
                                                         SViews views)
    : CInstrumentControllerBase(std::move(config), desc), m_system(system), m_views(std::move(views)) {
  // Passes the placement's own shown flag back unchanged.
  RegisterWithMenu(GetPlacement().IsShown(), nullptr);
}

CInstrumentSimpleController::~CInstrumentSimpleController() = default;

CInstrumentSystemFrame* CInstrumentSimpleController::CreateOperationFrame() {
  auto* frame = new CInstrumentSimpleFrame(this, m_system, m_views);
  // The frame deletes itself when its window could not be made.
  return frame->CreateFrame({}) ? frame : nullptr;
}
