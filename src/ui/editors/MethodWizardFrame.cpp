/*
 * Moves a wizard through its pages and finishes it. The page's buttons call back into the frame:
 * Back and Next hide the current page, change the current view and show the new one, while Cancel
 * and a successful finish post WM_CLOSE to the frame. The frame can also fix its size to a page
 * and fill in the folder, extension and defaults of a method file path.
 */
#include "ui/editors/MethodWizardFrame.h"

#include <vector>

#include "foundation/messages/UserMessage.h"
#include "platform/win/WindowSystem.h"
#include "sample/SampleBase.h"
#include "ui/fields/ButtonField.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/LibraryFile.h"
#include "ui/lists/FileSelectComboField.h"

namespace win = platform::win;

// Acts on whatever page is current at the call, so it must run once before the view changes, to
// hide the old page, and once after, to show the new one.
void CMethodWizardFrame::ShowCurrent(bool show) {
  if (CHVFrameInterface* page = GetCurrentView())
    if (win::Hwnd h = page->GetViewWindow(); h != win::kNoWindow)
      win::System().ShowWindow(h, show ? win::SW_SHOW : win::SW_HIDE);
}

void CMethodWizardFrame::MoveBack() {
  CHVFrameInterface* current = GetCurrentView();
  if (!current || current == FirstActivatableView()) return;
  ShowCurrent(false);
  PreviousView();
  ShowCurrent(true);
}

int32_t CMethodWizardFrame::MethodFileKind() { return FindFileKindByText(u"*.MTH").kind; }

void CMethodWizardFrame::MoveNextOrFinish() {
  CHVFrameInterface* current = GetCurrentView();
  if (!current) return;
  if (current != LastActivatableView()) {
    ShowCurrent(false);
    NextView();
    ShowCurrent(true);
    return;
  }
  // FinishMethod runs only when CheckMethod agreed. The close is posted because this runs inside a
  // page's click handler, which can then return before the window goes.
  if (CheckMethod() && FinishMethod()) win::System().PostMessage(GetSafeHwnd(), win::WM_CLOSE);
}

void CMethodWizardFrame::FitToView(CHVFrameInterface* page) {
  if (!page) return;
  win::WindowSystem& s = win::System();
  const win::Hwnd window = page->GetViewWindow();
  if (window == win::kNoWindow) return;
  const win::Rect shown = s.GetRectInParent(window);
  // The frame's client area holds the whole page, its buttons at the bottom included.
  const win::Rect r = win::WindowSystem::AdjustWindowRectEx(win::Rect{0, 0, shown.Width(), shown.Height()},
                                                            s.GetStyle(GetSafeHwnd()), s.GetExStyle(GetSafeHwnd()));
  // Equal minimum and maximum limits leave the user no other size to drag to.
  SetMinTrackRect(r);
  SetMaxTrackRect(r);
  // The adjusted rectangle can start at negative coordinates, so only its width and height are
  // used for the move.
  s.MoveWindow(GetSafeHwnd(), win::Rect{0, 0, r.Width(), r.Height()}, true);
}

bool CMethodWizardFrame::PrepareMethodFileSpec(CFileSpec& path) {
  const CFileSpec location = GetKindFolder(MethodFileKind());
  std::vector<CFileSpec> folders;
  // A library location may stand for several folders, of which the first is used below; a plain
  // folder counts only if it is named and exists. On failure the path is left unchanged.
  if (IsLibraryFileSpec(location))
    CollectLibraryFolders(location, folders);
  else if (!location.GetFolder().IsEmpty() && location.FolderExists())
    folders.push_back(location);
  if (folders.empty()) {
    ShowMessageBoxId(3083, nullptr, kSeverityNormal);
    return false;
  }
  path.SetFolder(folders.front().GetFolder());
  path.SetExtension(CStr(u"MTH"));
  SetFileSpecDefaultsForType(path, kMethodFileType);
  return true;
}

CMethodView::CMethodView(CMethodWizardFrame* wizard, uint32_t templateId)
    : CHVFormView(wizard, templateId), m_wizard(wizard) {
  if (CHVButtonField* cancel = AddButtonField(win::IDCANCEL))
    cancel->Bind(this, kEventClicked, &CMethodView::OnCancelClicked);
  if (win::System().GetDlgItem(GetSafeHwnd(), kBackButtonId) != win::kNoWindow)
    if (CHVButtonField* back = AddButtonField(kBackButtonId))
      back->Bind(this, kEventClicked, &CMethodView::OnBackClicked);
  if (CHVButtonField* next = AddButtonField(win::IDOK)) next->Bind(this, kEventClicked, &CMethodView::OnNextClicked);
  // Comes after the buttons are added, because attaching binds the fields present at that moment.
  AttachFields();
}

bool CMethodView::OnCancelClicked(zEvent*) {
  if (m_wizard) win::System().PostMessage(m_wizard->GetSafeHwnd(), win::WM_CLOSE);
  return true;
}

bool CMethodView::OnBackClicked(zEvent*) {
  if (m_wizard) m_wizard->MoveBack();
  return true;
}

bool CMethodView::OnNextClicked(zEvent*) {
  if (m_wizard) m_wizard->MoveNextOrFinish();
  return true;
}
