// The container's tab strip: the tab panel over the pages of a top-level container.
#include <algorithm>

#include "platform/win/commoncontrols/TabControl.h"
#include "ui/container/Container.h"
#include "ui/editors/EditorBase.h"
#include "ui/editors/TabPanel.h"

namespace win = platform::win;

void CContainer::MakeTabPanel() {
  const win::Rect client = win::System().GetClientRect(GetSafeHwnd());
  m_tabPanel = new CTabPanel(this, win::Rect{0, 0, client.Width(), 0});
  PutView(m_tabPanel, 0);
}

void CContainer::DestroyTabPanel() {
  m_tabHeight = 0;
  if (!m_tabPanel) return;
  RemoveView(m_tabPanel);
  delete std::exchange(m_tabPanel, nullptr);
}

void CContainer::AddTab(CHVEditorBase* page) {
  if (!m_tabPanel) return;
  m_tabPanel->AddTab(page);
  const win::Hwnd tabs = m_tabPanel->GetSafeHwnd();
  if (win::tab::GetItemCount(tabs) == 1) {
    // The strip is as high as the row of tabs, plus 4.
    m_tabHeight = win::tab::GetItemRect(tabs, 0).bottom + 4;
  } else if (m_currentPage >= 0) {
    win::System().InvalidateRect(tabs, nullptr, true);
  }
}

void CContainer::MarkTab(CHVEditorBase* page, bool error) {
  if (!m_tabPanel) return;
  const auto it = std::find(m_pages.begin(), m_pages.end(), page);
  m_tabPanel->SetTabError(it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin()), error);
}

void CContainer::LayoutTabPanel(int width) {
  if (!m_tabPanel) return;
  win::WindowSystem& s = win::System();
  const win::Hwnd tabs = m_tabPanel->GetSafeHwnd();
  s.MoveWindow(tabs, win::Rect{0, 1, width, std::max(1, m_tabHeight)}, false);
  const int indent = win::tab::GetItemCount(tabs) > 0 ? m_tabPanel->FitTabs() : 0;
  const int left = indent > 1 ? indent / 2 : 0;
  s.MoveWindow(tabs, win::Rect{left, 1, left + width, std::max(1, m_tabHeight)}, false);
  s.ShowWindow(tabs, win::SW_SHOW);
}

void CContainer::RemoveTab(int index) {
  if (!m_tabPanel) return;
  m_tabPanel->RemoveTab(index);
  SelectTab(m_currentPage);
}

// The panel remembers the choice too, so that its activation keeps the page shown.
void CContainer::SelectTab(int index) {
  if (m_tabPanel && index >= 0) m_tabPanel->SelectTab(index);
}
