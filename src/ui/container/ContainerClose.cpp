// Closing a container: the questions about unsaved or erroneous edits, abandoning them, and what the
// frame lets go when it closes.
#include <utility>

#include "app/MainFrameBase.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/subsets/CoordSubset.h"
#include "ui/container/Container.h"
#include "ui/editors/EditorBase.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

void CContainer::AbandonEdits() {
  // A child only reloads its current page, since the document belongs to the container above it;
  // any other mode reloads the whole subset. The modified flag is cleared last, so nothing set
  // during the reload survives.
  if (m_mode == kModeChild) {
    if (CHVEditorBase* page = GetCurrentPage()) page->ReloadContainers();
  } else if (m_subset) {
    m_subset->LoadFromFile(CFileSpec(), m_subset->GetHubState());
  }
  SetModified(false);
}

// Returns 1 when the window may close and 0 when it must stay. The file is remembered before any
// question, so it is recorded even if the user then cancels.
int16_t CContainer::QueryClose() {
  win::WindowSystem& s = win::System();
  CCoordSubset* subset = EffectiveSubset();
  if (CMainFrameBase* main = CMainFrameBase::GetMainFrame(); main && subset)
    main->RememberFile(subset->GetFileName().GetFullPath());
  // A damaged document is never saved: there is nothing to ask, its edits go with the window.
  if (subset && subset->RefusesSaving()) {
    AbandonEdits();
    return 1;
  }
  // Edits with errors are not offered for saving. The user is asked only if something is modified,
  // and No keeps the window open; any other way through drops the edits.
  if (HasEditorError()) {
    if (IsModified() && AskYesNoId(1712, nullptr, kSeverityNormal).IsNo()) return 0;
    AbandonEdits();
    return 1;
  }
  if (IsModified()) {
    BringUp();
    const SMessageReply reply =
        AskYesNoCancel(FormatId(1710, CStr(s.GetWindowText(GetSafeHwnd()))), nullptr, kSeverityNormal);
    if (reply.IsYesOrOk()) {
      // Save returning 0 means failure and keeps the window open, so the edits are not lost.
      if (m_mode != kModeChild) return Save(0) != 0 ? 1 : 0;
      // A child does not write the file. It hands its changes up by marking the parent's current
      // page as modified, or the parent itself when no page is current.
      if (m_parent) {
        if (CHVEditorBase* page = m_parent->GetCurrentPage())
          page->SetModified(true);
        else
          m_parent->SetModified(true);
      }
      return 1;
    }
    // Neither yes nor no is a cancel: the edits and the window both stay.
    if (!reply.IsNo()) return 0;
    AbandonEdits();
    return 1;
  }
  return 1;
}

// Unlike QueryClose, this offers no cancel, drops erroneous edits without asking and ends by
// sending WM_CLOSE on every path.
void CContainer::CloseWithPrompt() {
  win::WindowSystem& s = win::System();
  CCoordSubset* subset = EffectiveSubset();
  if (CMainFrameBase* main = CMainFrameBase::GetMainFrame(); main && subset)
    main->RememberFile(subset->GetFileName().GetFullPath());
  if (HasEditorError()) {
    AbandonEdits();
  } else if (IsModified()) {
    BringUp();
    const SMessageReply reply =
        AskYesNo(FormatId(1710, CStr(s.GetWindowText(GetSafeHwnd()))), nullptr, kSeverityNormal);
    if (reply.IsYesOrOk()) {
      if (m_mode != kModeChild) {
        Save(0);
      } else if (m_parent) {
        if (CHVEditorBase* page = m_parent->GetCurrentPage())
          page->SetModified(true);
        else
          m_parent->SetModified(true);
        // The change now counts as the parent's, so the flag is cleared here to keep the close
        // below from asking about it again.
        SetModified(false);
      }
    } else {
      AbandonEdits();
    }
  }
  // A save that failed leaves the document modified; the close then asks again rather than lose it.
  s.SendMessage(GetSafeHwnd(), win::WM_CLOSE);
}

bool CContainer::RequestClose(bool synchronous) {
  if (QueryClose() == 0) return false;
  win::WindowSystem& s = win::System();
  // SendMessage returns only after the close was handled, so the frame may be gone by then;
  // PostMessage lets the caller finish first. True means the close was requested, not that it has
  // happened.
  if (synchronous)
    s.SendMessage(GetSafeHwnd(), win::WM_CLOSE);
  else
    s.PostMessage(GetSafeHwnd(), win::WM_CLOSE);
  return true;
}

// Pages go first and the subset last, because the pages were made from it. A child closed by its
// parent's DestroyPages arrives with m_parent already null and so does not touch the parent's
// list.
void CContainer::OnClosing() {
  DestroyPages();
  if (m_parent) {
    m_parent->RemoveChild(this);
    m_parent = nullptr;
  } else if (m_kind == kTopLevel) {
    if (CMainFrameBase* main = CMainFrameBase::GetMainFrame()) main->RemoveModelessOwner(GetSafeHwnd());
  }
  // The bar and combo are cleared because RebuildViewList, ViewChoiceField and OnSized test them
  // before use.
  m_bar = nullptr;
  m_saveButton = m_closeButton = m_reportButton = nullptr;
  m_viewCombo = kNoWindow;
  if (m_ownsSubset) {
    // The container leaves the hub before the subset dies, since its hub answers read the subset's
    // file name. The exchange empties m_subset before the destructor runs, so a call back into the
    // container finds none.
    if (CHVIHub* hub = GetHub()) hub->RemoveParticipant(this);
    delete std::exchange(m_subset, nullptr);
  }
}
