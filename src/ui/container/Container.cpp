/*
 * Builds the container's frame and keeps its buttons, modified state, caption and observers in
 * step. BuildContents joins the hub and calls BuildFrame, which picks the view, lets
 * LayoutContainer create the bar, status bar and buttons, and then sizes the result. Containers
 * form a tree: SetModified and RefreshAll run down to the children, while UpdateButtons and
 * OnEditorError climb through m_parent to the root. A container without its own subset works on
 * the one EffectiveSubset finds above it. The destructor takes this apart in a fixed order, with
 * the subset still alive while the hub and the observers are told.
 */
#include "ui/container/Container.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/FileSubsystem.h"
#include "app/MainFrameBase.h"
#include "app/settings/OptionKeyNotify.h"
#include "foundation/text/Format.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/CoordSubset.h"
#include "persistence/subsets/ReportDest.h"
#include "platform/win/commoncontrols/StatusBarControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "python/UDRType.h"
#include "reports/editors/Notebook.h"
#include "reports/framework/types/UDRParameterBuilder.h"
#include "sample/SampleBase.h"
#include "security/UserSecurity.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/editors/EditorBase.h"
#include "ui/fields/ButtonField.h"
#include "ui/lists/ComboBoxField.h"
#include "ui/views/View.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

// ---- construction ----

CContainer::CContainer(CContainer* parent) : m_mode(kModeChild), m_kind(kChildWithoutSubset), m_parent(parent) {}

CContainer::CContainer(CCoordSubset* subset, CContainer* parent, bool ownsSubset)
    : m_mode(kModeChild), m_kind(kChildOfSubset), m_parent(parent), m_subset(subset), m_ownsSubset(ownsSubset) {}

CContainer::CContainer(CCoordSubset* subset, bool ownsSubset)
    : m_kind(kTopLevel), m_subset(subset), m_ownsSubset(ownsSubset) {
  CFileSubsystem* files = GetFileSubsystem();
  // Without a file subsystem the container falls back to the alternate mode.
  m_mode = files && files->GetEditMode() != 0 ? kModeEdit : kModeAlternate;
}

CContainer::~CContainer() {
  // Pages delete themselves with their windows and tell this container; let them while it is whole.
  if (Hwnd h = GetSafeHwnd(); h != kNoWindow) {
    // Auto delete is turned off first because this object is already being destroyed and must not
    // be deleted a second time along with its window.
    SetAutoDelete(false);
    win::System().DestroyWindow(h);
  }
  if (CHVIHub* hub = GetHub()) hub->RemoveParticipant(this);
  Notify(&CObserver::OnContainerClosing);
  DestroyTabPanel();
  // The exchange clears m_subset before the delete runs, so code reached from the subset's
  // destructor finds a null pointer here rather than a half-destroyed object.
  if (m_ownsSubset) delete std::exchange(m_subset, nullptr);
  if (m_parent) m_parent->RemoveChild(this);
  // Children that outlive this container lose their link to it; otherwise their destructors would
  // call RemoveChild on a freed parent.
  for (SChildEntry& entry : m_children) entry.child->m_parent = nullptr;
}

CCoordSubset* CContainer::EffectiveSubset() const {
  // The search climbs through containers without a subset and stops at the first one of another
  // kind. It gives null when the chain has lost its parent.
  if (m_kind == kChildWithoutSubset) return m_parent ? m_parent->EffectiveSubset() : nullptr;
  return m_subset;
}

// ---- building ----

bool CContainer::BuildContents() {
  CCoordSubset* subset = EffectiveSubset();
  // The hub is joined before the frame is built. If BuildFrame then fails, the participation ends
  // in the destructor.
  if (CHVIHub* hub = GetHub(); hub && subset) {
    m_hubIdentity = hub->JoinSubset(this, 0, subset->GetFileName(), kHVIReading);
    m_joined = true;
  }
  if (!BuildFrame()) return false;
  if (m_kind != kChildWithoutSubset && m_subset) {
    const CFileSpec file = m_subset->GetFileName();
    // A file that has a name but is not on disk yet counts as unsaved. A child reports this to its
    // parent, whose SetModified passes the state down again to its pages and children. This must
    // follow BuildFrame, which creates the Save button disabled.
    if (!file.IsEmpty() && !file.FileExists()) {
      if (m_kind == kTopLevel)
        SetModified(true);
      else if (m_parent)
        m_parent->SetModified(true);
    }
  }
  return true;
}

bool CContainer::BuildFrame() {
  win::WindowSystem& s = win::System();
  const Hwnd frame = GetSafeHwnd();
  s.ShowWindow(frame, win::SW_HIDE);
  UpdateCaption(CStr());
  m_saveButton = m_closeButton = m_reportButton = nullptr;
  m_viewCombo = kNoWindow;
  m_maxPageWidth = m_maxPageHeight = 0;

  // A child has no choice of views, so it needs just the bar and buttons and leaves before the
  // view is selected.
  if (m_mode == kModeChild) {
    LayoutContainer();
    m_viewChoice = 0;
    return true;
  }

  CFileSubsystem* files = GetFileSubsystem();
  const bool restricted = files && files->GetRestricted() != 0;
  // With a report, at least one view and no restriction, edit mode starts at view 1 and alternate
  // mode at view 2. Failing that, edit mode takes 0, and alternate mode keeps its value, initially
  // -1, which the next test replaces with the default view.
  if (CanShowReport() && m_subset && m_subset->GetViewCount() > 0 && !restricted)
    m_viewChoice = m_mode == kModeEdit ? 1 : 2;
  else if (m_mode == kModeEdit)
    m_viewChoice = 0;
  // For an analyst in secured mode the configured default overrides whatever was chosen above: 1
  // if GetDefaultView gives 1, otherwise 0.
  if ((IsSecuredMode() && IsCurrentUserAnalyst()) || m_viewChoice < 0)
    m_viewChoice = files && files->GetDefaultView() == 1 ? 1 : 0;

  // Drawing is suspended while the views are put in; both branches below switch it on again, so a
  // failed build does not leave the frame frozen.
  s.SetRedraw(frame, false);
  const bool applied = ApplyViewChoice(false);
  if (applied) {
    LayoutContainer();
    if (IsSecuredMode() && CanShowReport() && m_subset)
      m_reportParameters = std::make_unique<UDRParameterNode>(MakeUDRParameterNode(*m_subset));
    s.SetRedraw(frame, true);
    ShowLaidOut(true);
  } else {
    s.SetRedraw(frame, true);
    return false;
  }
  // The flag is set before OnSized so that this first call already runs as a laid-out frame. The
  // current client size is passed directly instead of waiting for a size message.
  m_laidOut = 1;
  const win::Rect client = s.GetClientRect(frame);
  OnSized(win::SIZE_RESTORED, client.Width(), client.Height());
  return true;
}

void CContainer::LayoutContainer() {
  win::WindowSystem& s = win::System();
  const Hwnd frame = GetSafeHwnd();
  const win::TextMetrics& tm = GetDialogTextMetrics();
  // With a font height of 16 and no external leading the bar is 32 pixels high. In a client area
  // 600 high it then covers 568 to 600, and the status bar sits above it from 545 to 568.
  m_barHeight = 2 * tm.height + tm.externalLeading;
  const win::Rect client = s.GetClientRect(frame);

  m_bar = new CHVView(this, win::Rect{0, client.bottom - m_barHeight, client.right, client.bottom});
  PutView(m_bar, 2);

  win::CreateParams p;
  p.className = win::kStatusBarClass;
  // A status bar normally moves itself to the bottom edge of its parent; CCS_NORESIZE keeps it at
  // the given rectangle, above the button bar.
  p.style = win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPSIBLINGS | win::CCS_BOTTOM | win::CCS_NORESIZE;
  p.rect = win::Rect{0, client.bottom - m_barHeight - NContainer::kStatusBarHeight, client.right,
                     client.bottom - m_barHeight};
  p.parent = frame;
  const Hwnd status = s.CreateWindowEx(p);
  if (status != kNoWindow) {
    win::statusbar::SetSimple(status, true);
    SetStatusBar(status, client.right, NContainer::kStatusBarHeight);
  }

  m_currentPage = -1;
  if (m_kind == kTopLevel)
    if (CMainFrameBase* main = CMainFrameBase::GetMainFrame()) main->AddModelessOwner(frame);
  SetFrameIcon();
  MakeButtons();
  // Observers are told last, so they find the bar and its buttons in place.
  Notify(&CObserver::OnContainerBuilt);
}

void CContainer::SetFrameIcon() {
  // The window layer carries no frame icons; the icon choice is the shell's when it presents frames.
}

namespace {

// A bar button: as wide as a row of capital H as long as its caption (at least 8) plus 8 pixels.
std::unique_ptr<CHVButtonField> MakeBarButton(CHVView* bar, int id, const CStr& caption) {
  // A caption of 4 letters is measured as 8 capital H, one of 12 letters as 12. If no device
  // context can be had, the size stays 0 by 0.
  const int count = std::max<int>(8, static_cast<int>(caption.GetLength()));
  const std::u16string row(static_cast<size_t>(count), u'H');
  int width = 0;
  int height = 0;
  if (auto dc = win::System().GetDC(bar->GetSafeHwnd())) {
    dc->SelectFont(CreateDialogFont());
    const win::Size extent = dc->GetTextExtent(row);
    width = extent.cx + 8;
    height = extent.cy + 8;
  }
  return CHVButtonField::CreateWithTooltip(bar, win::Rect{0, 0, width, height}, 0, id, caption, 0);
}

}  // namespace

void CContainer::MakeButtons() {
  if (!m_bar) return;
  const bool child = m_mode == kModeChild;
  auto save = MakeBarButton(m_bar, NContainer::kSaveButtonId, CStr::CStrFromId(child ? 1716 : 1717));
  auto close = MakeBarButton(m_bar, NContainer::kCloseButtonId, CStr::CStrFromId(child ? 1719 : 1720));
  if (save) save->Bind(this, kEventClicked, &CContainer::OnSaveClicked);
  if (close) close->Bind(this, kEventClicked, &CContainer::OnCloseClicked);
  // The bar takes over the button; the member keeps just the returned pointer, so this class never
  // deletes it. The cast holds because the field handed in is a CHVButtonField.
  m_saveButton = static_cast<CHVButtonField*>(m_bar->AddBarField(std::move(save), CHVView::kBarSpread));
  m_closeButton = static_cast<CHVButtonField*>(m_bar->AddBarField(std::move(close), CHVView::kBarSpread));
  if (!child) {
    // A document starts without changes, so Save is off until SetModified or UpdateButtons enables
    // it. A child's Save button is left enabled.
    SetButtonEnabled(m_saveButton, false);
    if (dynamic_cast<CSampleBase*>(m_subset)) {
      if (!(IsSecuredMode() && IsCurrentUserAnalyst())) {
        // A field of the bar like the buttons, so that the bar lays it out with them; choosing a view
        // is no edit of the document.
        auto combo = std::make_unique<CHVComboBoxField>(m_bar, win::Rect{0, 0, 100, 200},
                                                        CHVComboBoxField::kDefaultViewStyle, NContainer::kViewChoiceId);
        combo->ClearModifyNotice();
        combo->SelChangedEvents().Bind(this, kEventSelChanged, &CContainer::OnViewChosen);
        if (CHVField* field = m_bar->AddBarField(std::move(combo), CHVView::kBarSpread))
          m_viewCombo = field->GetControl();
      }
      // A sample in its default file cannot show a report, as CanShowReport also has it, so it
      // gets the list of views filled instead of a report button.
      if (m_subset->IsInDefaultFile())
        RebuildViewList();
      else
        MakeReportButton();
    } else if (!dynamic_cast<NGasAds::CUDRTypeFace*>(m_subset)) {
      // A notebook's report is reached through this button only.
      MakeReportButton();
    }
  }
  m_bar->LayoutBar();
}

void CContainer::MakeReportButton() {
  // The check for an existing button makes repeated calls harmless, so the bar never gets a second
  // report button from here.
  if (m_reportButton || !m_bar) return;
  auto report = MakeBarButton(m_bar, NContainer::kReportButtonId, CStr::CStrFromId(1734));
  if (report) report->Bind(this, kEventClicked, &CContainer::OnReportClicked);
  m_reportButton = static_cast<CHVButtonField*>(m_bar->AddBarField(std::move(report), CHVView::kBarSpread));
  UpdateReportButton();
  m_bar->LayoutBar();
}

bool CContainer::CanShowReport() const {
  if (m_mode == kModeChild || !m_subset) return false;
  if (dynamic_cast<NGasAds::CUDRTypeFace*>(m_subset) || dynamic_cast<CNotebook*>(m_subset)) return true;
  if (auto* sample = dynamic_cast<CSampleBase*>(m_subset)) return !sample->IsInDefaultFile() && sample->CanShowReport();
  return false;
}

void CContainer::UpdateReportButton() {
  if (!m_reportButton) return;
  bool enable = CanShowReport();
  // Even when CanShowReport says no, the button is enabled if the document's file exists on disk
  // and the user is an analyst with the preview right.
  if (!enable && m_subset && m_mode != kModeChild)
    enable = m_subset->GetFileName().FileExists() && IsAnalystWithPreviewRight();
  SetButtonEnabled(m_reportButton, enable);
}

void CContainer::OnReportButton() {
  if (!m_subset) return;
  if (auto* udr = dynamic_cast<NGasAds::CUDRTypeFace*>(m_subset)) {
    RunUserDefinedReport(*udr);
  } else if (auto* notebook = dynamic_cast<CNotebook*>(m_subset)) {
    notebook->ShowReport();
  } else {
    // The remaining types are reported through their file name and a preview destination; the
    // subset in memory is not handed over.
    CPreviewDest dest;
    dest.SetFileSpec(m_subset->GetFileName().GetFullPath());
    OpenSampleForReport(m_subset->GetFileName(), dest, 0);
  }
}

bool CContainer::OnSaveClicked(zEvent*) {
  Save(1);
  return true;
}

bool CContainer::OnCloseClicked(zEvent*) {
  // The message is posted, not sent, so this click handler returns before the frame, and with it
  // the clicked button, can be destroyed.
  win::System().PostMessage(GetSafeHwnd(), win::WM_CLOSE);
  return true;
}

bool CContainer::OnViewChosen(zEvent*) {
  ApplyViewChoice(true);
  return true;
}

bool CContainer::OnReportClicked(zEvent*) {
  OnReportButton();
  return true;
}

// ---- modified state, errors and buttons ----

void CContainer::SetButtonEnabled(CHVButtonField* button, bool enable) {
  if (button) button->Enable(enable);
}

void CContainer::SetViewChoiceEnabled(bool enable) {
  if (m_viewCombo != kNoWindow) win::System().EnableWindow(m_viewCombo, enable);
}

void CContainer::SetModified(bool modified) {
  m_modified = modified ? 1 : 0;
  // The loop runs over a copy of the list, so a page that is added or removed during the call
  // cannot invalidate it.
  for (CHVEditorBase* page : std::vector<CHVEditorBase*>(m_pages)) page->SetModified(modified);
  for (SChildEntry& entry : m_children) entry.child->SetModified(modified);
  // An error outranks the modified state and keeps Save off. Clearing the state disables Save in
  // top-level modes, while a child's button stays as it was.
  if (HasEditorError())
    SetButtonEnabled(m_saveButton, false);
  else if (modified)
    SetButtonEnabled(m_saveButton, true);
  else if (m_mode != kModeChild)
    SetButtonEnabled(m_saveButton, false);
}

bool CContainer::IsModified() const {
  // The container's own flag is enough; otherwise a single modified page or child, at any depth,
  // makes the whole container count as modified.
  if (m_modified) return true;
  for (const CHVEditorBase* page : m_pages)
    if (page->IsModified()) return true;
  for (const SChildEntry& entry : m_children)
    if (entry.child->IsModified()) return true;
  return false;
}

bool CContainer::HasEditorError() const {
  for (const CHVEditorBase* page : m_pages)
    if (page->HasVisibleError()) return true;
  for (const SChildEntry& entry : m_children)
    if (entry.child->HasEditorError()) return true;
  return false;
}

CContainer* CContainer::GetRootContainer() {
  CContainer* root = this;
  while (root->m_parent) root = root->m_parent;
  return root;
}

void CContainer::UpdateButtons(CHVEditorBase* page) {
  // Each ancestor is judged on its whole subtree, so an error in a sibling page keeps Save and the
  // view choice off further up even after this page is corrected. Without errors, Save is enabled
  // for changes or in a child but is not switched off here.
  for (CContainer* c = this; c; c = c->m_parent) {
    if (c->HasEditorError()) {
      c->SetButtonEnabled(c->m_saveButton, false);
      c->SetViewChoiceEnabled(false);
    } else {
      c->SetViewChoiceEnabled(true);
      if (c->IsModified() || c->m_mode == kModeChild) c->SetButtonEnabled(c->m_saveButton, true);
    }
  }
  // The tab is marked at the root container, whichever container hosts the page; a null page
  // updates the buttons alone.
  if (page) GetRootContainer()->MarkTab(page, page->HasVisibleError());
}

void CContainer::OnEditorError(CHVEditorBase* page) {
  // The caller already knows of an error, so the whole chain is disabled without asking the pages
  // again. UpdateButtons is the way back.
  for (CContainer* c = this; c; c = c->m_parent) {
    c->SetButtonEnabled(c->m_saveButton, false);
    c->SetViewChoiceEnabled(false);
  }
  if (page) GetRootContainer()->MarkTab(page, true);
}

void CContainer::RefreshAll() {
  UpdateCaption(CStr());
  for (CHVEditorBase* page : m_pages) page->RefreshFields();
  for (SChildEntry& entry : m_children) entry.child->RefreshAll();
  // The document's views may have changed with it (a sample's report options taken from a file).
  RebuildViewList();
}

void CContainer::SetUntitled(bool untitled) {
  // While this flag is set, UpdateCaption with an empty text leaves the title alone, so the
  // numbered title survives RefreshAll. Clearing it does not restore the path by itself; that
  // takes another UpdateCaption call.
  m_untitled = untitled ? 1 : 0;
  if (untitled) {
    const int32_t number = GetFileSubsystem() ? GetFileSubsystem()->NextUntitledNumber() : 1;
    UpdateCaption(FormatId(2927, number));
  }
  if (m_saveButton) m_saveButton->SetText(CStr::CStrFromId(untitled ? 1718 : 1717));
}

// ---- caption ----

CStr CContainer::ComposeCaption() const {
  const CCoordSubset* subset = EffectiveSubset();
  if (!subset) return CStr();
  const CFileSpec file = subset->GetFileName();
  CStr caption = file.GetFullPath();
  CFileManager* manager = GetFileManager();
  if (m_kind == kTopLevel && manager && manager->IsQuintaraFamily(subset->GetSubsetType())) {
    if (const CSubsetFile* f = subset->GetSubsetFile()) {
      CStr writer = f->GetAttribute(8);
      // Attribute 8 is preferred and attribute 0 stands in when it is empty. If both are empty the
      // caption remains the bare path.
      if (writer.IsEmpty()) writer = f->GetAttribute(0);
      if (!writer.IsEmpty()) caption = caption + CStr(u" ") + CStr::CStrFromId(2161) + CStr(u" ") + writer;
    }
  }
  return caption;
}

void CContainer::UpdateCaption(const CStr& text) {
  win::WindowSystem& s = win::System();
  const Hwnd frame = GetSafeHwnd();
  if (frame == kNoWindow) return;
  // An explicit text is set as it is; an empty one asks for the composed caption, fitted to the
  // window's width.
  if (!text.IsEmpty()) {
    s.SetWindowText(frame, text.Text());
    return;
  }
  if (!m_showCaption || m_untitled) return;
  const CCoordSubset* subset = EffectiveSubset();
  if (!subset) return;
  CStr caption = ComposeCaption();
  auto dc = s.GetDC(frame);
  if (dc) {
    const win::Rect insets = win::WindowSystem::NonClientInsets(s.GetStyle(frame), s.GetExStyle(frame));
    // Room kept for the frame and title bar elements: insets of 8 left and 31 top give 38 + 78 =
    // 116. In a window 400 wide a text of 290 is then too long, because 290 + 116 reaches 400.
    const int reserve = 38 + ((2 * (insets.left + insets.top)) & ~1);
    const int windowWidth = s.GetWindowRect(frame).Width();
    if (dc->GetTextExtent(caption.Text()).cx + reserve >= windowWidth) {
      const CFileSpec file = subset->GetFileName();
      const CStr full = file.GetFullPath();
      // ComposeCaption puts the full path first, so what follows it is the writer's part. It is
      // kept whole while the path is shortened.
      const CStr rest = CStr(caption.Text().substr(full.GetLength()));
      const int nameLength = static_cast<int>(file.GetFileName().GetLength());
      // The path is compacted by one more character each turn until the caption fits. Once it is
      // no more than 6 characters longer than the file name, the bare name is used: for a
      // 9-character name that happens at 15 or fewer.
      for (int chars = static_cast<int>(full.GetLength()) + 2; chars > 0; --chars) {
        const CStr shortened = file.GetCompactPath(chars);
        if (static_cast<int>(shortened.GetLength()) <= nameLength + 6) {
          caption = file.GetFileName() + rest;
          break;
        }
        caption = shortened + rest;
        if (dc->GetTextExtent(caption.Text()).cx + reserve < windowWidth) break;
      }
    }
  }
  s.SetWindowText(frame, caption.Text());
}

// ---- observers ----

void CContainer::AddObserver(CObserver* observer) {
  // Null and duplicate observers are ignored, so each one is told once per notice and a single
  // RemoveObserver is enough.
  if (observer && !HasObserver(observer)) m_observers.push_back(observer);
}

void CContainer::RemoveObserver(CObserver* observer) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

bool CContainer::HasObserver(CObserver* observer) const {
  return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

void CContainer::Notify(void (CObserver::*notice)(CContainer*)) {
  const std::vector<CObserver*> observers = m_observers;
  for (CObserver* observer : observers)
    if (HasObserver(observer)) (observer->*notice)(this);
}

void CContainer::NotifyReplaced(CContainer* replacement) {
  const std::vector<CObserver*> observers = m_observers;
  for (CObserver* observer : observers)
    if (HasObserver(observer)) observer->OnContainerEvent(this, reinterpret_cast<intptr_t>(replacement));
}

// ---- activation ----

void CContainer::OnMDIActivated(bool activate, Hwnd, Hwnd) {
  if (!activate) return;
  // Focus goes to the first that exists: the current view, then the current page, then the button
  // bar, so a container without pages can still be used from the keyboard.
  if (CHVFrameInterface* view = GetCurrentView()) {
    view->Activate();
  } else if (CHVEditorBase* page = GetCurrentPage()) {
    page->SetInitialFocus();
  } else if (m_bar) {
    m_bar->SetInitialFocus();
  }
}
