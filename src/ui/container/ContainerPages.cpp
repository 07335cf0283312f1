// The container's pages and view choice: which pages the chosen view makes, how they are placed, shown
// and selected, and how the frame fits them.
#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "persistence/subsets/CoordSubset.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "ui/container/Container.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/editors/Editor.h"
#include "ui/editors/EditorBase.h"
#include "ui/lists/ComboBoxField.h"
#include "ui/views/View.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

namespace {

// Gives null for a page that does not implement the frame interface, so callers must test the
// result.
CHVFrameInterface* FrameInterfaceOf(CHVEditorBase* page) { return dynamic_cast<CHVFrameInterface*>(page); }

void TellScrollSize(CHVEditorBase* page, int width, int height) {
  if (auto* editor = dynamic_cast<CHVEditor*>(page)) editor->SetScrollSize(width, height);
}

// The rect cut to the area's size and moved into it; unchanged when the area is empty.
win::Rect FitIntoArea(const win::Rect& r, const win::Rect& area) {
  if (area.IsEmpty()) return r;
  // Cutting the size first keeps the upper clamp bound from falling below the lower one, which
  // std::clamp requires. In an area of 0, 0 to 800, 600, a rect from 500, 100 to 1100, 400 keeps
  // its 600 width and moves left to x 200.
  const int width = std::min(r.Width(), area.Width());
  const int height = std::min(r.Height(), area.Height());
  const int x = std::clamp(r.left, area.left, area.right - width);
  const int y = std::clamp(r.top, area.top, area.bottom - height);
  return win::Rect{x, y, x + width, y + height};
}

}  // namespace

// ---- view choice ----

void CContainer::RebuildViewList() {
  if (m_viewCombo == kNoWindow) return;
  win::WindowSystem& s = win::System();
  win::combobox::ResetContent(m_viewCombo);
  CStr first = CStr::CStrFromId(1722);
  first.RemoveAll(CStr(u"&"));
  // The order of entries defines what m_viewChoice means: 0 is the edit view, 1 the alternate view
  // in alternate mode, and the subset's named views follow. ApplyViewChoice relies on the same
  // order.
  std::vector<CStr> entries{first};
  if (m_mode == kModeAlternate) entries.push_back(CStr::CStrFromId(1721));
  if (CanShowReport() && m_subset)
    for (int i = 0; i < m_subset->GetViewCount(); ++i) entries.push_back(m_subset->GetViewName(i));
  int widest = 0;
  auto dc = s.GetDC(m_viewCombo);
  // A fresh device context does not carry the control's font, so the dialog font is selected
  // before measuring.
  if (dc) dc->SelectFont(CreateDialogFont());
  for (const CStr& entry : entries) {
    win::combobox::AddString(m_viewCombo, entry.Text());
    if (dc) widest = std::max(widest, dc->GetTextExtent(entry.Text()).cx);
  }
  if (m_viewChoice >= 0 && m_viewChoice < static_cast<int>(entries.size())) {
    // Through the field, which remembers the choice for its refreshes.
    if (CHVComboBoxField* field = ViewChoiceField()) field->SelectItemRaw(m_viewChoice, true);
  }
  // The width is the widest entry plus 30, capped at 22 X characters: with entries up to 160 and a
  // cap of 176, 190 becomes 176. Without a device context it is just 30.
  int limit = widest + 30;
  if (dc) limit = std::min(limit, dc->GetTextExtent(std::u16string(22, u'X')).cx);
  const win::Rect r = s.GetRectInParent(m_viewCombo);
  s.MoveWindow(m_viewCombo, win::Rect{r.left, r.top, r.left + limit, r.bottom}, false);
  if (m_bar) m_bar->LayoutBar();
}

CHVComboBoxField* CContainer::ViewChoiceField() const {
  return m_bar ? dynamic_cast<CHVComboBoxField*>(m_bar->FindFieldById(NContainer::kViewChoiceId)) : nullptr;
}

bool CContainer::SelectView(int index) {
  m_viewChoice = index;
  // The list is rebuilt first so that the combo box already selects the new index. ApplyViewChoice
  // reads the selection back and would otherwise return to the old choice.
  RebuildViewList();
  return ApplyViewChoice(true);
}

// Edit mode has no alternate entry, so its named views start at 1 instead of 2.
bool CContainer::IsNamedViewChoice(int choice) const { return m_mode == kModeEdit ? choice >= 1 : choice >= 2; }

bool CContainer::ApplyViewChoice(bool relayout) {
  win::WindowSystem& s = win::System();
  if (m_viewCombo != kNoWindow) {
    // The combo box wins over m_viewChoice when it has a selection; a negative result means none,
    // and the stored choice stands.
    const int selected = win::combobox::GetCurSel(m_viewCombo);
    if (selected >= 0) m_viewChoice = selected;
  }
  if (m_mode == kModeChild) {
    ShowLaidOut(true);
    return true;
  }
  const int cursor = s.SetCursor(win::kWaitCursor);
  // Both values are read before DestroyPages: the flag is put back at the end, and the preferred
  // size is compared with the one the new pages lead to.
  const bool wasModified = IsModified();
  const std::pair<int, int> preferredBefore = m_preferredSize ? m_preferredSize() : std::pair<int, int>{0, 0};
  DestroyPages();
  int made = 0;
  if (m_subset) {
    if (m_viewChoice <= 0)
      made = m_subset->CreateEditPages(this);
    else if (m_viewChoice == 1 && m_mode == kModeAlternate)
      made = m_subset->CreateAlternatePages(this);
    else
      made = m_subset->CreateViewPages(this, m_viewChoice - (m_mode == kModeEdit ? 1 : 2));
  }
  if (made != 0) {
    RebuildViewList();
    if (relayout) {
      // The frame is refitted only when the choice crosses between named and other views or the
      // preferred size changed. Switching between two named views keeps the size the user gave the
      // window.
      const bool moved = IsNamedViewChoice(m_viewChoice) != IsNamedViewChoice(m_previousViewChoice);
      const bool resized = m_preferredSize && m_preferredSize() != preferredBefore;
      ShowLaidOut(moved || resized);
    }
    m_previousViewChoice = m_viewChoice;
    UpdateCaption(CStr());
  }
  // The edits held by the destroyed pages stay the document's, whatever the new view made.
  SetModified(wasModified);
  s.SetCursor(cursor);
  return made != 0;
}

void CContainer::ShowLaidOut(bool fit) {
  win::WindowSystem& s = win::System();
  const Hwnd frame = GetSafeHwnd();
  // A minimised frame is left alone, as its client area gives no usable size for the pages.
  if (frame == kNoWindow || s.IsIconic(frame)) return;
  if (s.IsZoomed(frame)) {
    s.ShowWindow(frame, win::SW_SHOWMAXIMIZED);
  } else {
    for (CHVEditorBase* page : m_pages) {
      PlacePage(page);
      TellScrollSize(page, m_maxPageWidth, m_maxPageHeight);
      if (CHVFrameInterface* view = FrameInterfaceOf(page)) view->MakeTabSentinels();
    }
    if (fit) {
      win::Rect r = ComputeFrameRect();
      // The 4 added on each axis is taken off again for m_fittedSize and in OnSized, so the two
      // sizes can be compared.
      r = win::Rect{r.left, r.top, r.right + 4, r.bottom + 4};
      // m_fittedSize is set before MoveWindow, because the move can deliver its size message at
      // once and OnSized compares against it. It stays zero when the preferred size fitted
      // unchanged.
      m_fittedSize = {0, 0};
      if (m_preferredSize) {
        const win::Rect fitted = FitIntoArea(r, s.GetClientRect(s.GetParent(frame)));
        if (fitted != r) m_fittedSize = {fitted.Width() - 4, fitted.Height() - 4};
        r = fitted;
      }
      s.MoveWindow(frame, r, true);
    }
    s.ShowWindow(frame, win::SW_SHOW);
  }
  // A child frame has no build step of its own that lays it out: it is laid out once fitted to its page,
  // so that its bar and status bar follow the frame's size from then on.
  if (m_mode == kModeChild) m_laidOut = 1;
  if (m_laidOut) {
    const win::Rect client = s.GetClientRect(frame);
    // Called directly because a move that leaves the size as it was brings no size message, and
    // the bars and page would then stay unplaced.
    OnSized(win::SIZE_RESTORED, client.Width(), client.Height());
  }
  if (m_bar) {
    s.ShowWindow(m_bar->GetSafeHwnd(), win::SW_SHOW);
    m_bar->MakeTabSentinels();
  }
  if (!m_pages.empty()) {
    const int index = m_currentPage >= 0 ? m_currentPage : 0;
    // SelectPage returns at once for the page already current, so the index is reset to force a
    // full selection of the same page.
    m_currentPage = -1;
    SelectPage(index, true);
  }
  if (m_kind == kTopLevel && !IsModified()) SetButtonEnabled(m_saveButton, false);
  UpdateReportButton();
  RebuildViewList();
}

win::Rect CContainer::ComputeFrameRect() const {
  win::WindowSystem& s = win::System();
  const Hwnd frame = GetSafeHwnd();
  const win::Rect current = s.GetRectInParent(frame);
  int width = 0;
  int height = 0;
  if (m_preferredSize) std::tie(width, height) = m_preferredSize();
  // A preferred size counts only if both axes are positive; otherwise the size is the largest page
  // plus frame insets, bar, tabs and status bar.
  if (width <= 0 || height <= 0) {
    const win::Rect insets = win::WindowSystem::NonClientInsets(s.GetStyle(frame), s.GetExStyle(frame));
    width = insets.left + insets.right + m_maxPageWidth;
    height = insets.top + insets.bottom + m_maxPageHeight + m_barHeight + m_tabHeight + GetStatusBarHeight();
    if (IsNamedViewChoice(m_viewChoice) && m_mode != kModeChild) {
      const win::Rect mdi = s.GetClientRect(s.GetParent(frame));
      // Named views take 80 percent of the parent's client area, so 1000 by 700 gives 800 by 560.
      // A single page with a known template size replaces each axis on which the template is
      // smaller than that area.
      width = mdi.Width() * 8 / 10;
      height = mdi.Height() * 8 / 10;
      if (m_pages.size() == 1) {
        const SDialogExtent extent = GetDialogTemplateSize(m_pages[0]->GetTemplateId());
        if (extent.created && extent.width < mdi.Width()) width = extent.width;
        if (extent.created && extent.height < mdi.Height()) height = extent.height;
      }
    }
  }
  int x = current.left;
  int y = current.top;
  if (m_mode == kModeChild && m_parent && m_parent->GetSafeHwnd() != kNoWindow) {
    const win::Rect parent = s.GetRectInParent(m_parent->GetSafeHwnd());
    // Uses the same offset rule as ShowChild and OnMoved, so fitting a child does not shift it
    // against its parent.
    const auto [dx, dy] = OffsetInParent();
    x = parent.left + dx;
    y = parent.top + dy;
  }
  return win::Rect{x, y, x + width, y + height};
}

// ---- pages ----

void CContainer::AddEditor(CHVEditorBase* page) {
  if (!page) return;
  win::WindowSystem& s = win::System();
  const Hwnd window = page->GetEditorWindow();
  s.ShowWindow(window, win::SW_HIDE);
  if (m_kind == kTopLevel && !m_tabPanel) {
    MakeTabPanel();
    AddTab(page);
  } else if (m_tabPanel) {
    AddTab(page);
  }
  // The first page of a new set starts the maxima afresh, so sizes from an earlier set do not
  // widen the frame.
  if (m_pages.empty()) m_maxPageWidth = m_maxPageHeight = 0;
  // The rect is taken before PlacePage stretches the window; SelectPage later uses it as the
  // page's own scroll size.
  const win::Rect r = s.GetWindowRect(window);
  m_maxPageWidth = std::max(m_maxPageWidth, r.Width());
  m_maxPageHeight = std::max(m_maxPageHeight, r.Height());
  // m_pages and m_pageRects are parallel: every insertion and removal must touch both at the same
  // index.
  m_pages.push_back(page);
  m_pageRects.push_back(r);
  page->VisitChildControls();
}

void CContainer::RemoveEditor(CHVEditorBase* page) {
  for (size_t i = 0; i < m_pages.size(); ++i) {
    if (m_pages[i] != page) continue;
    // Removing the current page leaves none selected; removing an earlier one shifts the index, so
    // current page 3 becomes 2 when page 1 goes.
    if (static_cast<int>(i) == m_currentPage)
      m_currentPage = -1;
    else if (static_cast<int>(i) < m_currentPage)
      --m_currentPage;
    m_pages.erase(m_pages.begin() + static_cast<std::ptrdiff_t>(i));
    m_pageRects.erase(m_pageRects.begin() + static_cast<std::ptrdiff_t>(i));
    RemoveTab(static_cast<int>(i));
    break;
  }
  // Children opened from the page stay open but lose the link, so no entry keeps a pointer to a
  // removed page.
  for (SChildEntry& entry : m_children)
    if (entry.page == page) entry.page = nullptr;
}

CHVEditorBase* CContainer::GetCurrentPage() const {
  return m_currentPage >= 0 && m_currentPage < static_cast<int>(m_pages.size()) ? m_pages[m_currentPage] : nullptr;
}

Hwnd CContainer::GetCurrentChild() const {
  const CHVEditorBase* page = GetCurrentPage();
  return page ? page->GetEditorWindow() : kNoWindow;
}

void CContainer::PlacePage(CHVEditorBase* page) {
  win::WindowSystem& s = win::System();
  const win::Rect client = s.GetClientRect(GetSafeHwnd());
  // What the bars and tabs leave over: a client height of 400 with a bar of 30, a status bar of 20
  // and tabs of 25 gives 325. Before the first layout the largest page sets a minimum, as the
  // frame has not been fitted yet.
  int height = client.Height() - m_barHeight - GetStatusBarHeight() - m_tabHeight;
  if (!m_laidOut) height = std::max(height, m_maxPageHeight);
  const int width = m_laidOut ? client.Width() : std::max(client.Width(), m_maxPageWidth);
  s.MoveWindow(page->GetEditorWindow(), win::Rect{0, m_tabHeight, width, m_tabHeight + std::max(height, 0)}, false);
}

void CContainer::ShowPageAndChildren(int index, bool show) {
  // Out-of-range indexes are ignored, so callers may pass m_currentPage while it is -1.
  if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
  win::WindowSystem& s = win::System();
  CHVEditorBase* page = m_pages[index];
  s.ShowWindow(page->GetEditorWindow(), show ? win::SW_SHOW : win::SW_HIDE);
  for (SChildEntry& entry : m_children)
    if (entry.page == page && entry.child->GetSafeHwnd() != kNoWindow)
      s.ShowWindow(entry.child->GetSafeHwnd(), show ? win::SW_SHOW : win::SW_HIDE);
}

void CContainer::SelectPage(int index, bool focus) {
  if (index == m_currentPage) return;
  // The old page and its children are hidden and its view removed while m_currentPage still points
  // to it; after the assignment below it could no longer be found.
  if (CHVEditorBase* old = GetCurrentPage()) {
    ShowPageAndChildren(m_currentPage, false);
    if (CHVFrameInterface* view = FrameInterfaceOf(old)) RemoveView(view);
  }
  m_currentPage = index;
  CHVEditorBase* page = GetCurrentPage();
  if (!page) return;
  SelectTab(index);
  win::WindowSystem& s = win::System();
  if (CHVFrameInterface* view = FrameInterfaceOf(page)) {
    PutView(view, 1);
    SetCurrentView(view);
  }
  if (m_mode == kModeChild) s.SetWindowText(GetSafeHwnd(), page->GetWindowText().Text());
  PlacePage(page);
  // This page's own measured size is used here, whereas ShowLaidOut and OnSized pass the maximum
  // over the pages.
  TellScrollSize(page, m_pageRects[index].Width(), m_pageRects[index].Height());
  ShowPageAndChildren(index, true);
  if (m_mode == kModeChild) SetButtonEnabled(m_closeButton, true);
  if (focus) page->SetInitialFocus();
}

void CContainer::DestroyPages() {
  win::WindowSystem& s = win::System();
  // The list is emptied and each m_parent cleared before any window is destroyed. Otherwise a
  // closing child would call RemoveChild on this container in the middle of the loop.
  std::vector<SChildEntry> children = std::move(m_children);
  m_children.clear();
  for (SChildEntry& entry : children) {
    entry.child->m_parent = nullptr;
    if (Hwnd h = entry.child->GetSafeHwnd(); h != kNoWindow) s.DestroyWindow(h);
  }
  // Pages are moved out for the same reason: a RemoveEditor call arriving during destruction finds
  // an empty list and does not disturb the loop.
  const std::vector<CHVEditorBase*> pages = std::move(m_pages);
  m_pages.clear();
  m_pageRects.clear();
  m_currentPage = -1;
  for (CHVEditorBase* page : pages) {
    if (CHVFrameInterface* view = FrameInterfaceOf(page)) RemoveView(view);
    if (Hwnd h = page->GetEditorWindow(); h != kNoWindow) s.DestroyWindow(h);
  }
  DestroyTabPanel();
  m_tabHeight = 0;
  m_maxPageWidth = m_maxPageHeight = 0;
}

// ---- sizes ----

void CContainer::OnSized(int type, int cx, int cy) {
  // Size messages that arrive while the frame is still being built are ignored until m_laidOut is
  // set.
  if (!m_laidOut) return;
  win::WindowSystem& s = win::System();
  // A single page needs no tabs, so the panel goes and its height returns to the page.
  if (m_pages.size() < 2) {
    DestroyTabPanel();
    m_tabHeight = 0;
  }
  if (type == win::SIZE_RESTORED || type == win::SIZE_MAXIMIZED) {
    LayoutTabPanel(cx);
    if (m_bar) {
      // The parts stack up from the bottom edge: with cy 600, a bar of 30 and a status bar of 20,
      // the bar covers 570 to 600, the status bar 550 to 570, and the page ends at 550.
      s.MoveWindow(m_bar->GetSafeHwnd(), win::Rect{0, cy - m_barHeight, cx, cy}, false);
      m_bar->LayoutBar();
    }
    const int statusHeight = GetStatusBarHeight();
    if (Hwnd status = GetStatusBar(); status != kNoWindow)
      s.MoveWindow(status, win::Rect{0, cy - m_barHeight - statusHeight, cx, cy - m_barHeight}, false);
    if (CHVEditorBase* page = GetCurrentPage()) {
      s.MoveWindow(page->GetEditorWindow(),
                   win::Rect{0, m_tabHeight, cx, std::max(m_tabHeight, cy - m_barHeight - statusHeight)}, false);
      ShowPageAndChildren(m_currentPage, true);
    }
    if (EffectiveSubset()) UpdateCaption(CStr());
    s.InvalidateRect(GetSafeHwnd(), nullptr, true);
    if (type == win::SIZE_RESTORED && m_resized) {
      const win::Rect r = s.GetWindowRect(GetSafeHwnd());
      const std::pair<int, int> size{r.Width() - 4, r.Height() - 4};
      // The size the frame was fitted to is not the user's choice; the first other size is.
      if (size != m_fittedSize) {
        // Once another size is seen the fitted size is forgotten, so a later return to it is
        // reported like any other.
        m_fittedSize = {0, 0};
        m_resized(size.first, size.second);
      }
    }
  } else if (type == win::SIZE_MINIMIZED) {
    // Child frames opened from the page are windows of their own, so they are hidden along with it
    // when the frame is minimised.
    ShowPageAndChildren(m_currentPage, false);
  }
  for (CHVEditorBase* page : m_pages) TellScrollSize(page, m_maxPageWidth, m_maxPageHeight);
}
