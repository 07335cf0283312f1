/*
 * Opens editor pages in child containers and shows an existing page instead of making a second one
 * for the same template. Open looks for the child by template, then by the window handle noted
 * when the page was made. Only when both fail does it create a child and call the maker to fill
 * it.
 */
#include "conditions/editors/analysis/ChildPages.h"

#include "foundation/text/Str.h"
#include "gas/editors/PSatTableEditor.h"
#include "ui/container/Container.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/editors/Editor.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kNewGasTitle = 3202;

}  // namespace

CHVEditor* CChildPages::Open(CHVEditor& opener, uint32_t templateId, const std::function<CHVEditor*(win::Hwnd)>& make,
                             bool* shown) {
  if (shown) *shown = false;
  CContainer* container = opener.GetContainer();
  if (!container) return nullptr;
  // Pages made without a container of their own are found by the child that holds them.
  int open = container->FindChildIndex(templateId);
  if (const auto known = m_frames.find(templateId); open < 0 && known != m_frames.end())
    for (int i = 0; i < static_cast<int>(container->GetChildCount()); ++i)
      if (container->GetChild(i)->GetSafeHwnd() == known->second) open = i;
  if (open >= 0) {
    container->ShowChild(open, win::SW_SHOW);
    if (shown) *shown = true;
    return nullptr;
  }
  if (!GetDialogTemplateSize(templateId).IsValid()) return nullptr;
  const int index = container->OpenChild(&opener, nullptr);
  CContainer* child = container->GetChild(index);
  if (!child) return nullptr;
  CHVEditor* page = make(child->GetSafeHwnd());
  // The child was opened before the page, so it is destroyed again when the maker gives none;
  // otherwise an empty frame would remain.
  if (!page) {
    container->DestroyChild(index);
    return nullptr;
  }
  m_frames[templateId] = child->GetSafeHwnd();
  container->ActivateChild(index);
  return page;
}

// Open answers null both on failure and when it shows an existing page, so the shown flag is
// needed to tell these apart.
bool CChildPages::OpenPsatTableEditor(CHVEditor& opener, CPsatVsTDC& table, const CStr& title, const CFileSpec& file) {
  bool shown = false;
  const CHVEditor* page = Open(
      opener, PSatTableEditor::kTemplateId,
      [&](win::Hwnd parent) -> CHVEditor* {
        return new PSatTableEditor(table, parent, title.IsEmpty() ? CStr::CStrFromId(kNewGasTitle) : title, file);
      },
      &shown);
  return shown || page != nullptr;
}
