/*
 * Shows the pages of a container as tabs in an owner-drawn tab control that is itself a view of
 * the frame. Titles are broken into lines, then measured, so that the shared tab width grows to
 * the widest one; an error flag kept as item data colours a tab. A click on a tab arrives as a
 * notification reflected from the parent, goes to the page selector and then makes the panel the
 * current view. Most operations do nothing when the window does not exist.
 */
#include "ui/editors/TabPanel.h"

#include <algorithm>

#include "platform/win/commoncontrols/TabControl.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/editors/EditorBase.h"

using namespace platform::win;

namespace {
WindowSystem& Sys() { return System(); }
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kBlank = u' ';
}  // namespace

CTabPanel::CTabPanel(CHVViewFrame* frame, PageSelector selectPage, const Rect& rect)
    : CHVFrameInterface(frame), m_container(frame), m_selectPage(std::move(selectPage)) {
  CreateParams p;
  p.className = kTabClass;
  // Owner drawing brings the tabs to DrawItem; fixed width means one size, m_tabWidth by
  // m_tabHeight, applies to all of them.
  p.style = WS_CHILD | WS_CLIPSIBLINGS | TCS_OWNERDRAWFIXED | TCS_FIXEDWIDTH;
  p.exStyle = WS_EX_CLIENTEDGE;
  p.rect = rect;
  p.parent = frame ? frame->GetSafeHwnd() : kNoWindow;
  p.id = kControlId;
  p.handler = this;
  // Without a parent window no control is created, and the other methods find no handle.
  if (p.parent == kNoWindow) return;
  m_hwnd = Sys().CreateWindowEx(p);
  if (m_hwnd != kNoWindow) Sys().SetFont(m_hwnd, CreateDialogFont());
}

CTabPanel::~CTabPanel() {
  if (Hwnd h = GetSafeHwnd(); h != kNoWindow) {
    // Detached first, so that the messages sent during destruction do not reach a half-destroyed
    // handler.
    Sys().Detach(h, this);
    Sys().DestroyWindow(h);
  }
}

Hwnd CTabPanel::GetSafeHwnd() const { return Sys().IsWindow(m_hwnd) ? m_hwnd : kNoWindow; }

// Breaks a title at blanks unless it already has a line feed after its first character. One blank:
// "Peak Table" becomes "Peak" over "Table". Several blanks: those from the middle onwards are all
// replaced, so "Peak Table Print Options" (24 long, search from 12) breaks only before "Options",
// while "A B C D E" becomes three lines. With no blank in the second half, or with a leading
// blank, it stays as it is.
void CTabPanel::SplitTitle(CStr& title) {
  std::u16string text = title.Text();
  if (text.find(kLineFeed, 1) != std::u16string::npos) return;
  const size_t first = text.find(kBlank);
  if (first == std::u16string::npos || first == 0) return;
  if (text.find(kBlank, first + 1) == std::u16string::npos) {
    text[first] = kLineFeed;
  } else {
    size_t at = text.find(kBlank, text.size() / 2);
    if (at == std::u16string::npos) return;
    for (; at < text.size(); ++at)
      if (text[at] == kBlank) text[at] = kLineFeed;
  }
  title = CStr(text);
}

// The tab takes the page's window caption, so the page needs its window before it is added.
void CTabPanel::AddTab(const CHVEditorBase* page) {
  if (page) AddTab(page->GetWindowText(), page->HasVisibleError());
}

void CTabPanel::AddTab(const CStr& title, bool hasError) {
  const Hwnd h = GetSafeHwnd();
  if (h == kNoWindow) return;
  CStr lines = title;
  SplitTitle(lines);
  const int index = tab::InsertItem(h, tab::GetItemCount(h), lines.Text());
  if (index < 0) return;
  FitTabToTitle(index, lines);
  tab::SetItemData(h, index, hasError ? 1 : 0);
  Sys().InvalidateRect(h, nullptr, true);
}

void CTabPanel::FitTabToTitle(int index, const CStr& title) {
  const Hwnd h = GetSafeHwnd();
  std::u16string text = title.Text();
  // A one-line title gets a closing line feed, so that the split below works and yields an empty
  // second line.
  if (text.find(kLineFeed) == std::u16string::npos) text.push_back(kLineFeed);
  const size_t feed = text.find(kLineFeed);
  const std::u16string firstLine = text.substr(0, feed);
  const std::u16string secondLine = text.substr(feed + 1);

  std::unique_ptr<DeviceContext> dc = Sys().GetDC(h);
  if (!dc) return;
  dc->SelectFont(Sys().GetFont(h));
  const int lineHeight = dc->GetTextExtent(text).cy;
  const int firstWidth = dc->GetTextExtent(firstLine).cx;
  const int secondWidth = dc->GetTextExtent(secondLine).cx;
  const Rect current = tab::GetItemRect(h, index);

  // Including the present width keeps tabs from shrinking here: with 60 now and lines of 70 and 40
  // the result is 70.
  const int width = std::max({firstWidth, secondWidth, m_tabWidth});
  // The first tab sets the height and text offset for all. With a line height of 13 and an item 21
  // high, tabs become 39 high and text starts 4 down; the item height is the one read before the
  // resize.
  if (index == 0) {
    m_tabHeight = 3 * lineHeight;
    m_textOffset = (current.Height() - lineHeight) / 2;
    m_tabWidth = width;
    tab::SetItemSize(h, Size{m_tabWidth, m_tabHeight});
  } else if (width > m_tabWidth) {
    m_tabWidth = width;
    tab::SetItemSize(h, Size{m_tabWidth, m_tabHeight});
  }
}

void CTabPanel::SetTabError(int index, bool error) {
  const Hwnd h = GetSafeHwnd();
  if (index < 0 || h == kNoWindow) return;
  tab::SetItemData(h, index, error ? 1 : 0);
  Sys().InvalidateRect(h, nullptr, true);
}

// Spreads the tabs over the client width and returns how far each falls short of an even share.
// Four tabs in 400 get (400 - 3) / 4 = 99, and 100 - 99 = 1 is returned.
int CTabPanel::FitTabs() {
  const Hwnd h = GetSafeHwnd();
  const int count = h == kNoWindow ? 0 : tab::GetItemCount(h);
  if (count == 0) return 0;
  const int width = Sys().GetClientRect(h).Width();
  if (count >= width) return 0;
  m_tabWidth = (width - 3) / count;
  tab::SetItemSize(h, Size{m_tabWidth, m_tabHeight});
  return width / count - m_tabWidth;
}

void CTabPanel::DrawItem(const DrawItemStruct& item) {
  const Hwnd h = GetSafeHwnd();
  if (item.itemId < 0 || !item.dc || h == kNoWindow || item.itemId >= tab::GetItemCount(h)) return;
  std::u16string text = tab::GetItemText(h, item.itemId);
  if (text.size() > static_cast<size_t>(kMaxTitleLength)) text.resize(kMaxTitleLength);
  const bool error = tab::GetItemData(h, item.itemId) != 0;

  DeviceContext& dc = *item.dc;
  // The drawing context belongs to the caller, so its state is saved and put back after drawing.
  const int saved = dc.SaveDC();
  dc.SetBkMode(error ? TRANSPARENT : OPAQUE);
  ColorRef fill = GetSysColor(COLOR_BTNFACE);
  if (item.itemState == static_cast<unsigned>(ODS_SELECTED)) fill = GetSysColor(COLOR_BTNSHADOW);
  // Tested last, so that an error colour also covers the selected tab.
  if (error) fill = kErrorColour;
  Rect r = item.rcItem;
  dc.FillRect(r, fill);
  r.top += m_textOffset;
  dc.DrawText(text, r, DT_CENTER | DT_WORDBREAK);
  dc.RestoreDC(saved);
}

void CTabPanel::RemoveTab(int index) {
  const Hwnd h = GetSafeHwnd();
  if (h == kNoWindow || !tab::DeleteItem(h, index)) return;
  // Never below 0, which keeps the clamp bounds valid when the last tab has gone.
  const int last = std::max(tab::GetItemCount(h) - 1, 0);
  for (int* remembered : {&m_selectedIndex, &m_activeIndex}) {
    // Indices behind the removed tab move down: removing 1 turns a remembered 3 into 2. If the
    // remembered tab itself was removed, its index now names the following tab, or the last one.
    if (*remembered > index) --*remembered;
    *remembered = std::clamp(*remembered, 0, last);
  }
  Sys().InvalidateRect(h, nullptr, true);
}

void CTabPanel::SelectTab(int index) {
  const Hwnd h = GetSafeHwnd();
  if (h == kNoWindow) return;
  tab::SetCurSel(h, index);
  // Read back first, so that an index the control did not accept is not remembered. The page
  // selector is not called here.
  if (tab::GetCurSel(h) == index) m_selectedIndex = m_activeIndex = index;
}

void CTabPanel::Activate() {
  const Hwnd h = GetSafeHwnd();
  if (!m_container || h == kNoWindow) return;
  Sys().SetFocus(h);
  tab::SetCurFocus(h, m_activeIndex);
  tab::SetCurSel(h, m_activeIndex);
  m_container->SetCurrentView(this);
}

// The page is switched before Activate, so that the focus ends on the tabs even if the selector
// moved it.
void CTabPanel::OnSelectionChanged() {
  const int index = tab::GetCurSel(GetSafeHwnd());
  m_selectedIndex = m_activeIndex = index;
  if (m_selectPage) m_selectPage(index, true);
  Activate();
}

LResult CTabPanel::OnMessage(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    case WM_CHAR:
      if (m.wParam == VK_TAB && m_container) {
        if (Sys().IsKeyDown(VK_SHIFT))
          m_container->PreviousView();
        else
          m_container->NextView();
        return 0;
      }
      return call.Default();
    case kReflectBase + WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NmHdr*>(m.lParam);
      if (hdr && hdr->code == TCN_SELCHANGE) {
        OnSelectionChanged();
        return 0;
      }
      return call.Default();
    }
    case kReflectBase + WM_DRAWITEM:
      if (const auto* item = reinterpret_cast<const DrawItemStruct*>(m.lParam)) DrawItem(*item);
      // Tells the control that the item has been drawn.
      return 1;
    case WM_SETFOCUS: {
      // Default handling comes first; then the frame learns that this view is current, however the
      // focus got here.
      const LResult r = call.Default();
      if (m_container) m_container->SetCurrentView(this);
      return r;
    }
    case WM_SYSCOMMAND: {
      const WParam command = m.wParam;
      const LResult r = call.Default();
      if ((command & 0xFFF0) == static_cast<WParam>(SC_KEYMENU) && m_container) {
        // Passes a menu key on to the frame, whose menu it is meant for. The low four bits of the
        // command are reserved for the system and are cleared before posting.
        if (Hwnd frame = m_container->GetSafeHwnd(); frame != kNoWindow)
          Sys().PostMessage(frame, WM_SYSCOMMAND, command & ~static_cast<WParam>(0xF), m.lParam);
      }
      return r;
    }
    default: return call.Default();
  }
}
