/*
 * Keeps at most one open page for each key and shows it again on request. Closing a page does not
 * remove its entry, so lookups test it with IsOpen; Show drops a stale entry, and ShowOrOpen then
 * makes the page anew.
 */
#include "reports/editors/common/KeyedPages.h"

#include "platform/win/dialogs/PageHost.h"
#include "platform/win/WindowSystem.h"
#include "ui/container/Container.h"
#include "ui/editors/Editor.h"

namespace win = platform::win;

namespace {

// Compares addresses without following the child, which may be gone; -1 when it is not found.
int ChildIndex(CContainer& parent, const CContainer* child) {
  for (size_t i = 0; i < parent.GetChildCount(); ++i)
    if (parent.GetChild(static_cast<int>(i)) == child) return static_cast<int>(i);
  return -1;
}

}  // namespace

CKeyedPages::~CKeyedPages() {
  win::WindowSystem& s = win::System();
  for (const auto& [key, open] : m_open) {
    // Destroying the child container's window takes the editor inside it along.
    const win::Hwnd window = open.child ? open.childWindow : open.window;
    if (s.IsWindow(window)) s.DestroyWindow(window);
  }
}

bool CKeyedPages::IsOpen(const SOpen& open) const {
  if (!win::System().IsWindow(open.window)) return false;
  CContainer* container = m_page.GetContainer();
  // A child page must also still be listed in the container, as Show needs its index there.
  return !open.child || (container && ChildIndex(*container, open.child) >= 0);
}

CHVEditor* CKeyedPages::Find(uint32_t key) const {
  const auto it = m_open.find(key);
  return it != m_open.end() && IsOpen(it->second) ? it->second.editor : nullptr;
}

bool CKeyedPages::Show(uint32_t key) {
  const auto it = m_open.find(key);
  if (it == m_open.end()) return false;
  if (!IsOpen(it->second)) {
    m_open.erase(it);
    return false;
  }
  const SOpen& open = it->second;
  if (open.child) {
    CContainer* container = m_page.GetContainer();
    container->ShowChild(ChildIndex(*container, open.child), win::SW_SHOW);
    return true;
  }
  win::ShowPageBeside(win::System().GetParent(open.window), open.window);
  return true;
}

bool CKeyedPages::ShowOrOpen(uint32_t key, const Maker& maker) {
  if (Show(key)) return true;
  SOpen open;
  if (CContainer* container = m_page.GetContainer()) {
    const int index = container->OpenChild(&m_page, nullptr);
    if (index < 0) return false;
    open.child = container->GetChild(index);
    open.childWindow = open.child->GetSafeHwnd();
    open.editor = maker(open.childWindow);
    // The child was opened before the editor could be made, so a failure must remove it again.
    if (!open.editor) {
      container->DestroyChild(index);
      return false;
    }
    open.window = open.editor->GetSafeHwnd();
    m_open[key] = open;
    container->ActivateChild(index);
    return true;
  }
  const win::Hwnd parent = win::System().GetParent(m_page.GetSafeHwnd());
  open.editor = maker(parent != win::kNoWindow ? parent : m_page.GetSafeHwnd());
  if (!open.editor) return false;
  open.window = open.editor->GetSafeHwnd();
  // Stored first, because Show finds the page through the map.
  m_open[key] = open;
  return Show(key);
}
