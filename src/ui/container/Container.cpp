#include "ui/container/Container.h"

#include <algorithm>
#include <ctime>

#include "app/FileSubsystem.h"
#include "app/MainFrameBase.h"
#include "app/OptionKeyNotify.h"
#include "foundation/text/Format.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/subsets/CoordSubset.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/StatusBarControl.h"
#include "python/UDRType.h"
#include "reports/editors/Notebook.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/UDRParameterNode.h"
#include "sample/SampleBase.h"
#include "security/UserSecurity.h"
#include "ui/fields/ButtonField.h"
#include "ui/editors/Editor.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/editors/EditorBase.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fields/StaticField.h"
#include "ui/views/View.h"

namespace win = platform::win;
using win::Hwnd;
using win::kNoWindow;

namespace {

constexpr int kChildOffsetX = 13;
constexpr int kChildOffsetY = 35;
constexpr uint16_t kSvtFolderKind = 3;
constexpr uint16_t kSampleFolderKind = 1;

CHVFrameInterface* FrameInterfaceOf(CHVEditorBase* page) { return dynamic_cast<CHVFrameInterface*>(page); }

void TellScrollSize(CHVEditorBase* page, int width, int height) {
  if (auto* editor = dynamic_cast<CHVEditor*>(page)) editor->SetScrollSize(width, height);
}

bool HasExtension(const CFileSpec& path, const char16_t* extension) {
  return path.GetExtension().CompareNoCase(CStr(extension)) == 0;
}

bool IsServiceTestFile(const CFileSpec& path) { return HasExtension(path, u".SVT") || HasExtension(path, u".SVT-Q41"); }

CStr FamilyNameOf(uint16_t type) {
  CFileManager* manager = GetFileManager();
  return manager ? manager->GetFamilyName(type) : CStr();
}

}  // namespace

// Hears the view-choice combo's own selection change.
class CContainer::CComboHandler : public win::WindowHandler {
 public:
  explicit CComboHandler(CContainer* container) : m_container(container) {}
  win::LResult OnMessage(const win::MessageCall& call) override {
    if (call.Msg() == win::kReflectBase + win::WM_COMMAND && win::HiWord(call.msg.wParam) == win::CBN_SELCHANGE) {
      m_container->ApplyViewChoice(true);
      return 0;
    }
    return call.Default();
  }

 private:
  CContainer* m_container;
};

// ---- construction ----

CContainer::CContainer(CContainer* parent) : m_mode(kModeChild), m_kind(kChildWithoutSubset), m_parent(parent) {}

CContainer::CContainer(CCoordSubset* subset, CContainer* parent, bool ownsSubset)
    : m_mode(kModeChild), m_kind(kChildOfSubset), m_parent(parent), m_subset(subset), m_ownsSubset(ownsSubset) {}

CContainer::CContainer(CCoordSubset* subset, bool ownsSubset) : m_kind(kTopLevel), m_subset(subset), m_ownsSubset(ownsSubset) {
  CFileSubsystem* files = GetFileSubsystem();
  m_mode = files && files->GetEditMode() != 0 ? kModeEdit : kModeAlternate;
}

CContainer::~CContainer() {
  // Pages delete themselves with their windows and tell this container; let them while it is whole.
  if (Hwnd h = GetSafeHwnd(); h != kNoWindow) {
    SetAutoDelete(false);
    win::System().DestroyWindow(h);
  }
  if (CHVIHub* hub = GetHub()) hub->RemoveParticipant(this);
  Notify(&CObserver::OnContainerClosing);
  DestroyTabPanel();
  if (m_ownsSubset) delete std::exchange(m_subset, nullptr);
  if (m_parent) m_parent->RemoveChild(this);
  for (SChildEntry& entry : m_children) entry.child->m_parent = nullptr;
}

CCoordSubset* CContainer::EffectiveSubset() const {
  if (m_kind == kChildWithoutSubset) return m_parent ? m_parent->EffectiveSubset() : nullptr;
  return m_subset;
}

// ---- building ----

bool CContainer::BuildContents() {
  CCoordSubset* subset = EffectiveSubset();
  if (CHVIHub* hub = GetHub(); hub && subset) {
    m_hubIdentity = hub->JoinSubset(this, 0, subset->GetFileName(), kHVIReading);
    m_joined = true;
  }
  if (!BuildFrame()) return false;
  if (m_kind != kChildWithoutSubset && m_subset) {
    const CFileSpec file = m_subset->GetFileName();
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

  if (m_mode == kModeChild) {
    LayoutContainer();
    m_viewChoice = 0;
    return true;
  }

  CFileSubsystem* files = GetFileSubsystem();
  const bool restricted = files && files->GetRestricted() != 0;
  if (CanShowReport() && m_subset && m_subset->GetViewCount() > 0 && !restricted)
    m_viewChoice = m_mode == kModeEdit ? 1 : 2;
  else if (m_mode == kModeEdit)
    m_viewChoice = 0;
  if ((IsSecuredMode() && IsCurrentUserAnalyst()) || m_viewChoice < 0)
    m_viewChoice = files && files->GetDefaultView() == 1 ? 1 : 0;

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
  m_laidOut = 1;
  const win::Rect client = s.GetClientRect(frame);
  OnSized(win::SIZE_RESTORED, client.Width(), client.Height());
  return true;
}

void CContainer::LayoutContainer() {
  win::WindowSystem& s = win::System();
  const Hwnd frame = GetSafeHwnd();
  const win::TextMetrics& tm = GetDialogTextMetrics();
  m_barHeight = 2 * tm.height + tm.externalLeading;
  const win::Rect client = s.GetClientRect(frame);

  m_bar = new CHVView(this, win::Rect{0, client.bottom - m_barHeight, client.right, client.bottom});
  PutView(m_bar, 2);

  win::CreateParams p;
  p.className = win::kStatusBarClass;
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
  Notify(&CObserver::OnContainerBuilt);
}

void CContainer::SetFrameIcon() {
  // The window layer carries no frame icons; the icon choice is the shell's when it presents frames.
}

namespace {

// A bar button: as wide as a row of capital H as long as its caption (at least 8) plus 8 pixels.
std::unique_ptr<CHVButtonField> MakeBarButton(CHVView* bar, int id, const CStr& caption) {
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
  m_saveButton = static_cast<CHVButtonField*>(m_bar->AddBarField(std::move(save), CHVView::kBarSpread));
  m_closeButton = static_cast<CHVButtonField*>(m_bar->AddBarField(std::move(close), CHVView::kBarSpread));
  if (!child) {
    SetButtonEnabled(m_saveButton, false);
    if (dynamic_cast<CSampleBase*>(m_subset)) {
      if (!(IsSecuredMode() && IsCurrentUserAnalyst())) {
        win::CreateParams p;
        p.className = win::kComboBoxClass;
        p.style = win::WS_CHILD | win::WS_VISIBLE | win::WS_TABSTOP | win::WS_VSCROLL | win::CBS_DROPDOWNLIST;
        p.rect = win::Rect{0, 0, 100, 200};
        p.parent = m_bar->GetSafeHwnd();
        p.id = NContainer::kViewChoiceId;
        m_viewCombo = win::System().CreateWindowEx(p);
        if (m_viewCombo != kNoWindow) {
          win::System().SetFont(m_viewCombo, CreateDialogFont());
          m_comboHandler = std::make_unique<CComboHandler>(this);
          win::System().Attach(m_viewCombo, m_comboHandler.get());
        }
      }
      if (m_subset->IsInDefaultFile())
        RebuildViewList();
      else
        MakeReportButton();
    } else if (!dynamic_cast<NGasAds::CUDRType*>(m_subset) && !dynamic_cast<CNotebook*>(m_subset)) {
      MakeReportButton();
    }
  }
  m_bar->LayoutBar();
}

void CContainer::MakeReportButton() {
  if (m_reportButton || !m_bar) return;
  auto report = MakeBarButton(m_bar, NContainer::kReportButtonId, CStr::CStrFromId(1734));
  if (report) report->Bind(this, kEventClicked, &CContainer::OnReportClicked);
  m_reportButton = static_cast<CHVButtonField*>(m_bar->AddBarField(std::move(report), CHVView::kBarSpread));
  UpdateReportButton();
  m_bar->LayoutBar();
}

bool CContainer::CanShowReport() const {
  if (m_mode == kModeChild || !m_subset) return false;
  if (dynamic_cast<NGasAds::CUDRType*>(m_subset) || dynamic_cast<CNotebook*>(m_subset)) return true;
  if (auto* sample = dynamic_cast<CSampleBase*>(m_subset)) return !sample->IsInDefaultFile() && sample->CanShowReport();
  return false;
}

void CContainer::UpdateReportButton() {
  if (!m_reportButton) return;
  bool enable = CanShowReport();
  if (!enable && m_subset && m_mode != kModeChild)
    enable = m_subset->GetFileName().FileExists() && IsAnalystWithPreviewRight();
  SetButtonEnabled(m_reportButton, enable);
}

void CContainer::OnReportButton() {
  if (!m_subset) return;
  if (auto* udr = dynamic_cast<NGasAds::CUDRType*>(m_subset)) {
    RunUserDefinedReport(*udr);
  } else if (auto* notebook = dynamic_cast<CNotebook*>(m_subset)) {
    notebook->ShowReport();
  } else {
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
  win::System().PostMessage(GetSafeHwnd(), win::WM_CLOSE);
  return true;
}

bool CContainer::OnReportClicked(zEvent*) {
  OnReportButton();
  return true;
}

void CContainer::RebuildViewList() {
  if (m_viewCombo == kNoWindow) return;
  win::WindowSystem& s = win::System();
  win::combobox::ResetContent(m_viewCombo);
  CStr first = CStr::CStrFromId(1722);
  first.RemoveAll(CStr(u"&"));
  std::vector<CStr> entries{first};
  if (m_mode == kModeAlternate) entries.push_back(CStr::CStrFromId(1721));
  if (CanShowReport() && m_subset)
    for (int i = 0; i < m_subset->GetViewCount(); ++i) entries.push_back(m_subset->GetViewName(i));
  int widest = 0;
  auto dc = s.GetDC(m_viewCombo);
  if (dc) dc->SelectFont(CreateDialogFont());
  for (const CStr& entry : entries) {
    win::combobox::AddString(m_viewCombo, entry.Text());
    if (dc) widest = std::max(widest, dc->GetTextExtent(entry.Text()).cx);
  }
  if (m_viewChoice >= 0 && m_viewChoice < static_cast<int>(entries.size()))
    win::combobox::SetCurSel(m_viewCombo, m_viewChoice);
  int limit = widest + 30;
  if (dc) limit = std::min(limit, dc->GetTextExtent(std::u16string(22, u'X')).cx);
  const win::Rect r = s.GetRectInParent(m_viewCombo);
  s.MoveWindow(m_viewCombo, win::Rect{r.left, r.top, r.left + limit, r.bottom}, false);
  if (m_bar) m_bar->LayoutBar();
}

bool CContainer::SelectView(int index) {
  m_viewChoice = index;
  RebuildViewList();
  return ApplyViewChoice(true);
}

bool CContainer::IsNamedViewChoice(int choice) const {
  return m_mode == kModeEdit ? choice >= 1 : choice >= 2;
}

bool CContainer::ApplyViewChoice(bool relayout) {
  win::WindowSystem& s = win::System();
  if (m_viewCombo != kNoWindow) {
    const int selected = win::combobox::GetCurSel(m_viewCombo);
    if (selected >= 0) m_viewChoice = selected;
  }
  if (m_mode == kModeChild) {
    ShowLaidOut(true);
    return true;
  }
  const int cursor = s.SetCursor(win::kWaitCursor);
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
      const bool moved = IsNamedViewChoice(m_viewChoice) != IsNamedViewChoice(m_previousViewChoice);
      const bool resized = m_preferredSize && m_preferredSize() != preferredBefore;
      ShowLaidOut(moved || resized);
    }
    SetModified(wasModified);
    m_previousViewChoice = m_viewChoice;
    UpdateCaption(CStr());
  }
  s.SetCursor(cursor);
  return made != 0;
}

void CContainer::ShowLaidOut(bool fit) {
  win::WindowSystem& s = win::System();
  const Hwnd frame = GetSafeHwnd();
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
      r = win::Rect{r.left, r.top, r.right + 4, r.bottom + 4};
      s.MoveWindow(frame, r, true);
    }
    s.ShowWindow(frame, win::SW_SHOW);
  }
  if (m_laidOut) {
    const win::Rect client = s.GetClientRect(frame);
    OnSized(win::SIZE_RESTORED, client.Width(), client.Height());
  }
  if (m_bar) {
    s.ShowWindow(m_bar->GetSafeHwnd(), win::SW_SHOW);
    m_bar->MakeTabSentinels();
  }
  if (!m_pages.empty()) {
    const int index = m_currentPage >= 0 ? m_currentPage : 0;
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
  if (width <= 0 || height <= 0) {
    const win::Rect insets = win::WindowSystem::NonClientInsets(s.GetStyle(frame), s.GetExStyle(frame));
    width = insets.left + insets.right + m_maxPageWidth;
    height = insets.top + insets.bottom + m_maxPageHeight + m_barHeight + m_tabHeight + GetStatusBarHeight();
    if (IsNamedViewChoice(m_viewChoice) && m_mode != kModeChild) {
      const win::Rect mdi = s.GetClientRect(s.GetParent(frame));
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
    x = parent.left + (m_offsetX || m_offsetY ? m_offsetX : kChildOffsetX);
    y = parent.top + (m_offsetX || m_offsetY ? m_offsetY : kChildOffsetY);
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
  if (m_pages.empty()) m_maxPageWidth = m_maxPageHeight = 0;
  const win::Rect r = s.GetWindowRect(window);
  m_maxPageWidth = std::max(m_maxPageWidth, r.Width());
  m_maxPageHeight = std::max(m_maxPageHeight, r.Height());
  m_pages.push_back(page);
  m_pageRects.push_back(r);
  page->VisitChildControls();
}

void CContainer::RemoveEditor(CHVEditorBase* page) {
  for (size_t i = 0; i < m_pages.size(); ++i) {
    if (m_pages[i] != page) continue;
    if (static_cast<int>(i) == m_currentPage)
      m_currentPage = -1;
    else if (static_cast<int>(i) < m_currentPage)
      --m_currentPage;
    m_pages.erase(m_pages.begin() + static_cast<std::ptrdiff_t>(i));
    m_pageRects.erase(m_pageRects.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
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
  int height = client.Height() - m_barHeight - GetStatusBarHeight() - m_tabHeight;
  if (!m_laidOut) height = std::max(height, m_maxPageHeight);
  const int width = m_laidOut ? client.Width() : std::max(client.Width(), m_maxPageWidth);
  s.MoveWindow(page->GetEditorWindow(), win::Rect{0, m_tabHeight, width, m_tabHeight + std::max(height, 0)}, false);
}

void CContainer::ShowPageAndChildren(int index, bool show) {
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
  TellScrollSize(page, m_pageRects[index].Width(), m_pageRects[index].Height());
  ShowPageAndChildren(index, true);
  if (m_mode == kModeChild) SetButtonEnabled(m_closeButton, true);
  if (focus) page->SetInitialFocus();
}

void CContainer::DestroyPages() {
  win::WindowSystem& s = win::System();
  std::vector<SChildEntry> children = std::move(m_children);
  m_children.clear();
  for (SChildEntry& entry : children) {
    entry.child->m_parent = nullptr;
    if (Hwnd h = entry.child->GetSafeHwnd(); h != kNoWindow) s.DestroyWindow(h);
  }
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

// ---- modified state, errors and buttons ----

void CContainer::SetButtonEnabled(CHVButtonField* button, bool enable) {
  if (button) button->Enable(enable);
}

void CContainer::SetViewChoiceEnabled(bool enable) {
  if (m_viewCombo != kNoWindow) win::System().EnableWindow(m_viewCombo, enable);
}

void CContainer::SetModified(bool modified) {
  m_modified = modified ? 1 : 0;
  for (CHVEditorBase* page : std::vector<CHVEditorBase*>(m_pages)) page->SetModified(modified);
  for (SChildEntry& entry : m_children) entry.child->SetModified(modified);
  if (HasEditorError())
    SetButtonEnabled(m_saveButton, false);
  else if (modified)
    SetButtonEnabled(m_saveButton, true);
  else if (m_mode != kModeChild)
    SetButtonEnabled(m_saveButton, false);
}

bool CContainer::IsModified() const {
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
  for (CContainer* c = this; c; c = c->m_parent) {
    if (c->HasEditorError()) {
      c->SetButtonEnabled(c->m_saveButton, false);
      c->SetViewChoiceEnabled(false);
    } else {
      c->SetViewChoiceEnabled(true);
      if (c->IsModified() || c->m_mode == kModeChild) c->SetButtonEnabled(c->m_saveButton, true);
    }
  }
  if (page) GetRootContainer()->MarkTab(page, page->HasVisibleError());
}

void CContainer::OnEditorError(CHVEditorBase* page) {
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
}

void CContainer::SetUntitled(bool untitled) {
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
    const int reserve = 38 + ((2 * (insets.left + insets.top)) & ~1);
    const int windowWidth = s.GetWindowRect(frame).Width();
    if (dc->GetTextExtent(caption.Text()).cx + reserve >= windowWidth) {
      const CFileSpec file = subset->GetFileName();
      const CStr full = file.GetFullPath();
      const CStr rest = CStr(caption.Text().substr(full.GetLength()));
      const int nameLength = static_cast<int>(file.GetFileName().GetLength());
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

// ---- saving ----

bool CContainer::NeedsSaveAs() const {
  if (!m_subset || m_mode == kModeChild) return false;
  const CFileSpec file = m_subset->GetFileName();
  if (!file.FileExists() || m_subset->IsInDefaultFile()) return false;
  const CSubsetFile* f = m_subset->GetSubsetFile();
  if (!f) return false;
  const CStr writer = f->GetAttribute(0);
  return !writer.IsEmpty() && writer != FamilyNameOf(m_subset->GetSubsetType());
}

void CContainer::RememberFolder(const CFileSpec& path) {
  int32_t number = 0;
  if (IsServiceTestFile(path))
    number = kSvtFolderKind;
  else if (HasExtension(path, u".SMP"))
    number = kSampleFolderKind;
  if (number == 0) return;
  CFileSpec folder;
  folder.SetFolder(path.GetFolder());
  GetDirectoryInfo(number).Remember(folder);
}

// Secured mode: the user must be allowed to edit the type, and the report-parameter changes since the
// last recording go to the sample's log before the file is written.
bool CContainer::CheckWriteRights(const CFileSpec& path) {
  if (!IsSecuredMode() || !m_subset) return true;
  if (!CanEditSubsetType(m_subset->GetSubsetType())) {
    ShowMessageBox(FormatId(3662, path.GetFullPath(), FormatCurrentUserText()), nullptr, kSeverityNormal);
    return false;
  }
  if (!m_reportParameters) return true;
  auto* sample = dynamic_cast<CSampleBase*>(m_subset);
  if (!sample) return true;
  UDRParameterNode now = MakeUDRParameterNode(*sample);
  CStr changes = DescribeReportParameterChanges(*m_reportParameters, now);
  changes.TrimRight();
  if (changes.IsEmpty()) return true;
  const CStr entry = FormatId(3669, FormatCurrentUserText()) + CStr(u"\r\n") + changes;
  if (!sample->AddLogEntry(static_cast<int64_t>(std::time(nullptr)), entry)) {
    ShowMessageBox(FormatId(3663, path.GetFullPath(), FormatCurrentUserText()), nullptr, kSeverityNormal);
    return false;
  }
  *m_reportParameters = std::move(now);
  return true;
}

int16_t CContainer::Save(int flag) {
  win::WindowSystem& s = win::System();
  const Hwnd frame = GetSafeHwnd();
  if (!IsModified()) {
    if (m_mode == kModeChild) s.PostMessage(frame, win::WM_CLOSE);
    return 1;
  }
  if (HasEditorError()) {
    BringUp();
    ShowMessageBoxId(1711, nullptr, kSeverityNormal);
    return 0;
  }
  if (m_mode == kModeChild) {
    if (m_parent) m_parent->SetModified(true);
    SetModified(false);
    s.PostMessage(frame, win::WM_CLOSE);
    return FinishSave();
  }
  if (!m_subset) return 0;
  CMainFrameBase* main = CMainFrameBase::GetMainFrame();
  const CFileSpec path = m_subset->GetFileName();

  if (NeedsSaveAs()) {
    BringUp();
    const CStr writer = m_subset->GetSubsetFile()->GetAttribute(0);
    CSaveAsMessageBox box(frame, FormatId(2391, writer), CStr(s.GetWindowText(frame)));
    if (!box.RunModal()) return 0;
    if (!CheckWriteRights(path)) return 0;
    if (!main || !main->SaveContainerAs(*this, flag)) return 0;
    SetModified(false);
    if (flag) return FinishSave();
    Notify(&CObserver::OnContainerSaved);
    return 1;
  }

  if (m_untitled) {
    if (!CheckWriteRights(path)) return 0;
    if (!main || !main->SaveContainerAs(*this, 1)) return 0;
    m_untitled = 0;
    SetModified(false);
    if (m_saveButton) m_saveButton->SetText(CStr::CStrFromId(1717));
    MakeReportButton();
    UpdateCaption(CStr());
    ShowLaidOut(false);
    return FinishSave();
  }

  if (!path.FolderExists()) {
    ShowMessageBox(FormatId(2646, path.GetFullPath()), nullptr, kSeverityNormal);
    return 0;
  }
  if (path.FileExists() && !path.CanWrite(false)) {
    ShowMessageBox(FormatId(2647, path.GetFullPath()), nullptr, kSeverityNormal);
    return 0;
  }
  if (!m_subset->IsInDefaultFile()) RememberFolder(path);
  if (!CheckWriteRights(path)) return 0;
  if (!m_subset->SaveAsFile(CFileSpec())) return 0;
  if (main) main->RememberFile(path.GetFullPath());
  if (CSubsetFile* f = m_subset->GetSubsetFile()) {
    const CStr family = FamilyNameOf(m_subset->GetSubsetType());
    if (f->GetAttribute(0) != family) f->SetAttribute(0, family);
    if (IsServiceTestFile(path)) f->SetAttribute(8, f->GetAttribute(0));
    f->SaveAttributes();
  }
  SetModified(false);
  return FinishSave();
}

int16_t CContainer::FinishSave() {
  if (CHVEditorBase* page = GetCurrentPage()) page->SetInitialFocus();
  Notify(&CObserver::OnContainerSaved);
  if (!m_closeAfterSave) return 1;
  win::WindowSystem& s = win::System();
  const int16_t result = QueryClose();
  if (result != 0) s.PostMessage(GetSafeHwnd(), win::WM_CLOSE);
  if (Hwnd main = s.GetMainWindow(); main != kNoWindow) s.InvalidateRect(main, nullptr, true);
  return result;
}

// ---- closing ----

void CContainer::AbandonEdits() {
  if (m_mode == kModeChild) {
    if (CHVEditorBase* page = GetCurrentPage()) page->ReloadContainers();
  } else if (m_subset) {
    m_subset->LoadFromFile(CFileSpec(), m_subset->GetHubState());
  }
  SetModified(false);
}

int16_t CContainer::QueryClose() {
  win::WindowSystem& s = win::System();
  CCoordSubset* subset = EffectiveSubset();
  if (CMainFrameBase* main = CMainFrameBase::GetMainFrame(); main && subset)
    main->RememberFile(subset->GetFileName().GetFullPath());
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
      if (m_mode != kModeChild) return Save(0) != 0 ? 1 : 0;
      if (m_parent) {
        if (CHVEditorBase* page = m_parent->GetCurrentPage()) page->SetModified(true);
        else m_parent->SetModified(true);
      }
      return 1;
    }
    if (!reply.IsNo()) return 0;
    AbandonEdits();
    return 1;
  }
  return 1;
}

void CContainer::CloseWithPrompt() {
  win::WindowSystem& s = win::System();
  CCoordSubset* subset = EffectiveSubset();
  if (CMainFrameBase* main = CMainFrameBase::GetMainFrame(); main && subset)
    main->RememberFile(subset->GetFileName().GetFullPath());
  if (HasEditorError()) {
    AbandonEdits();
  } else if (IsModified()) {
    BringUp();
    const SMessageReply reply = AskYesNo(FormatId(1710, CStr(s.GetWindowText(GetSafeHwnd()))), nullptr, kSeverityNormal);
    if (reply.IsYesOrOk()) {
      if (m_mode != kModeChild) {
        Save(0);
      } else if (m_parent) {
        if (CHVEditorBase* page = m_parent->GetCurrentPage()) page->SetModified(true);
        else m_parent->SetModified(true);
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
  if (synchronous)
    s.SendMessage(GetSafeHwnd(), win::WM_CLOSE);
  else
    s.PostMessage(GetSafeHwnd(), win::WM_CLOSE);
  return true;
}

void CContainer::OnClosing() {
  DestroyPages();
  if (m_parent) {
    m_parent->RemoveChild(this);
    m_parent = nullptr;
  } else if (m_kind == kTopLevel) {
    if (CMainFrameBase* main = CMainFrameBase::GetMainFrame()) main->RemoveModelessOwner(GetSafeHwnd());
  }
  m_bar = nullptr;
  m_saveButton = m_closeButton = m_reportButton = nullptr;
  m_viewCombo = kNoWindow;
  if (m_ownsSubset) {
    if (CHVIHub* hub = GetHub()) hub->RemoveParticipant(this);
    delete std::exchange(m_subset, nullptr);
  }
}

// ---- child containers ----

int CContainer::OpenChild(CHVEditorBase* page, CCoordSubset* subset) {
  CContainer* child = subset ? new CContainer(subset, this, false) : new CContainer(this);
  child->m_showCaption = 0;
  if (!child->CreateFrame(win::Rect{})) return -1;
  m_children.push_back({child, page});
  return static_cast<int>(m_children.size()) - 1;
}

CContainer* CContainer::GetChild(int index) const {
  return index >= 0 && index < static_cast<int>(m_children.size()) ? m_children[index].child : nullptr;
}

int CContainer::FindChildIndex(uint32_t templateId) const {
  for (size_t i = 0; i < m_children.size(); ++i)
    for (const CHVEditorBase* page : m_children[i].child->m_pages)
      if (page->GetTemplateId() == templateId) return static_cast<int>(i);
  return -1;
}

CContainer* CContainer::FindChild(const CContainer* child) {
  if (child == this) return this;
  for (SChildEntry& entry : m_children)
    if (entry.child == child) return entry.child;
  return nullptr;
}

void CContainer::ShowChild(int index, int showCommand) {
  CContainer* child = GetChild(index);
  if (!child) return;
  win::WindowSystem& s = win::System();
  const Hwnd h = child->GetSafeHwnd();
  if (h == kNoWindow) return;
  if (showCommand == win::SW_SHOW && s.IsIconic(h))
    s.ShowWindow(h, s.IsZoomed(GetSafeHwnd()) ? win::SW_SHOWMAXIMIZED : win::SW_RESTORE);
  else
    s.ShowWindow(h, showCommand);
  if (showCommand != win::SW_HIDE) {
    const win::Rect parent = s.GetRectInParent(GetSafeHwnd());
    const int dx = child->m_offsetX || child->m_offsetY ? child->m_offsetX : kChildOffsetX;
    const int dy = child->m_offsetX || child->m_offsetY ? child->m_offsetY : kChildOffsetY;
    s.SetWindowPos(h, win::HWND_TOP, parent.left + dx, parent.top + dy, 0, 0, win::SWP_NOSIZE);
  }
}

void CContainer::ActivateChild(int index) {
  if (CContainer* child = GetChild(index)) {
    child->ShowLaidOut(true);
    ShowChild(index, win::SW_SHOW);
  }
}

void CContainer::DestroyChild(int index) {
  if (CContainer* child = GetChild(index))
    if (Hwnd h = child->GetSafeHwnd(); h != kNoWindow) win::System().DestroyWindow(h);
}

void CContainer::RemoveChild(CContainer* child) {
  m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                  [child](const SChildEntry& e) { return e.child == child; }),
                   m_children.end());
}

// ---- observers ----

void CContainer::AddObserver(CObserver* observer) {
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

// ---- sizes, moves, activation ----

void CContainer::OnSized(int type, int cx, int cy) {
  if (!m_laidOut) return;
  win::WindowSystem& s = win::System();
  if (m_pages.size() < 2) {
    DestroyTabPanel();
    m_tabHeight = 0;
  }
  if (type == win::SIZE_RESTORED || type == win::SIZE_MAXIMIZED) {
    LayoutTabPanel(cx);
    if (m_bar) {
      s.MoveWindow(m_bar->GetSafeHwnd(), win::Rect{0, cy - m_barHeight, cx, cy}, false);
      m_bar->LayoutBar();
    }
    const int statusHeight = GetStatusBarHeight();
    if (Hwnd status = GetStatusBar(); status != kNoWindow)
      s.MoveWindow(status, win::Rect{0, cy - m_barHeight - statusHeight, cx, cy - m_barHeight}, false);
    if (CHVEditorBase* page = GetCurrentPage()) {
      s.MoveWindow(page->GetEditorWindow(), win::Rect{0, m_tabHeight, cx, std::max(m_tabHeight, cy - m_barHeight - statusHeight)},
                   false);
      ShowPageAndChildren(m_currentPage, true);
    }
    if (EffectiveSubset()) UpdateCaption(CStr());
    s.InvalidateRect(GetSafeHwnd(), nullptr, true);
    if (type == win::SIZE_RESTORED && m_resized) {
      const win::Rect r = s.GetWindowRect(GetSafeHwnd());
      m_resized(r.Width() - 4, r.Height() - 4);
    }
  } else if (type == win::SIZE_MINIMIZED) {
    ShowPageAndChildren(m_currentPage, false);
  }
  for (CHVEditorBase* page : m_pages) TellScrollSize(page, m_maxPageWidth, m_maxPageHeight);
}

void CContainer::OnMoved(int, int) {
  win::WindowSystem& s = win::System();
  const Hwnd frame = GetSafeHwnd();
  if (frame == kNoWindow || !s.IsWindowVisible(frame)) return;
  if (m_mode == kModeChild && m_parent && m_parent->GetSafeHwnd() != kNoWindow && !s.IsIconic(frame) &&
      !s.IsIconic(m_parent->GetSafeHwnd())) {
    const win::Rect mine = s.GetRectInParent(frame);
    const win::Rect parent = s.GetRectInParent(m_parent->GetSafeHwnd());
    m_offsetX = mine.left - parent.left;
    m_offsetY = mine.top - parent.top;
  }
  for (size_t i = 0; i < m_children.size(); ++i) {
    const Hwnd h = m_children[i].child->GetSafeHwnd();
    if (h == kNoWindow || !s.IsWindowVisible(h) || s.IsIconic(h)) continue;
    const CContainer* child = m_children[i].child;
    const win::Rect parent = s.GetRectInParent(frame);
    const int dx = child->m_offsetX || child->m_offsetY ? child->m_offsetX : kChildOffsetX;
    const int dy = child->m_offsetX || child->m_offsetY ? child->m_offsetY : kChildOffsetY;
    s.SetWindowPos(h, win::HWND_TOP, parent.left + dx, parent.top + dy, 0, 0, win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  }
}

void CContainer::OnMDIActivated(bool activate, Hwnd, Hwnd) {
  if (!activate) return;
  if (CHVFrameInterface* view = GetCurrentView()) {
    view->Activate();
  } else if (CHVEditorBase* page = GetCurrentPage()) {
    page->SetInitialFocus();
  } else if (m_bar) {
    m_bar->SetInitialFocus();
  }
}

// ---- hub ----

EHVIResponse CContainer::AskJoin(const SHVIIdentity& id, int state) {
  CCoordSubset* subset = EffectiveSubset();
  if (!subset || !id.file.IsSamePath(subset->GetFileName()) || (state != kHVIExclusive4 && state != kHVIExclusive5))
    return kHVINotConcerned;
  const CStr caption(win::System().GetWindowText(GetSafeHwnd()));
  if (HasEditorError()) {
    ShowMessageBox(FormatId(2075, caption), nullptr, kSeverityNormal);
    return kHVIRefused;
  }
  if (IsModified() && AskYesNo(FormatId(2076, caption), nullptr, kSeverityNormal).IsNo()) return kHVIRefused;
  const int16_t saved = Save(0);
  if (saved != 0 && QueryClose() != 0) win::System().PostMessage(GetSafeHwnd(), win::WM_CLOSE);
  return saved != 0 ? kHVIGranted : kHVIRefused;
}

EHVIResponse CContainer::AskOnSampleChange(const SHVIIdentity& id, uint16_t status) {
  CCoordSubset* subset = EffectiveSubset();
  if (subset && id.file.IsSamePath(subset->GetFileName()) && !subset->IsInDefaultFile()) {
    if (status & 7) {
      UpdateReportButton();
    } else {
      SetButtonEnabled(m_reportButton, false);
      RebuildViewList();
    }
    if (m_tabPanel) LayoutTabPanel(win::System().GetClientRect(GetSafeHwnd()).Width());
  }
  return kHVINotConcerned;
}

void CContainer::OnHubStateNotice(const SHVIIdentity& id, uint16_t status) {
  CCoordSubset* subset = EffectiveSubset();
  if (subset && id.file.IsSamePath(subset->GetFileName())) subset->OnContainerState(this, status);
}

// ---- opening ----

void InstallContainerWindowOpener() {
  CCoordSubset::SetWindowOpener([](CCoordSubset& subset) -> CContainer* {
    auto* container = new CContainerForSubset(&subset, false);
    if (!container->CreateFrame(win::Rect{})) return nullptr;
    container->SetOwnsSubset(true);
    return container;
  });
}

// ---- the save-as question ----

CSaveAsMessageBox::CSaveAsMessageBox(Hwnd parent, const CStr& message, const CStr& title)
    : CHVFormDialog(parent, NContainer::kSaveAsTemplateId), m_message(message), m_title(title) {}

bool CSaveAsMessageBox::OnInitDialog(const win::MessageCall& call) {
  CHVFormDialog::OnInitDialog(call);
  win::System().SetWindowText(GetEditorWindow(), m_title.Text());
  m_text = AddStaticField(NContainer::kSaveAsTextId);
  AttachFields();
  if (Hwnd text = win::System().GetDlgItem(GetEditorWindow(), NContainer::kSaveAsTextId); text != kNoWindow)
    win::System().SetWindowText(text, m_message.Text());
  return true;
}

// ---- report-parameter differences ----

namespace {

CStr Indent(int level) { return CStr(std::u16string(static_cast<size_t>(2 * level), u' ')); }

class CParameterDiff {
 public:
  CStr text;

  void Compare(const UDRParameterNode& before, const UDRParameterNode& now, int level) {
    const size_t params = std::max(before.parameters.size(), now.parameters.size());
    for (size_t i = 0; i < params; ++i) {
      const UDRParameterNode* b = i < before.parameters.size() ? &before.parameters[i] : nullptr;
      const UDRParameterNode* n = i < now.parameters.size() ? &now.parameters[i] : nullptr;
      if (b && n) {
        if (b->value != n->value) Line(level, FormatId(3664, n->name, b->value, n->value));
      } else if (b) {
        Removed(*b, level);
      } else {
        Added(*n, level);
      }
    }
    const size_t groups = std::max(before.groups.size(), now.groups.size());
    for (size_t i = 0; i < groups; ++i) {
      const UDRParameterNode* b = i < before.groups.size() ? &before.groups[i] : nullptr;
      const UDRParameterNode* n = i < now.groups.size() ? &now.groups[i] : nullptr;
      if (b && n) {
        // A heading waits until a difference below it is found; once written it is no longer pending.
        const bool named = !n->name.IsEmpty();
        if (named) m_pending.push_back({n->name, level});
        Compare(*b, *n, level + 1);
        if (named && !m_pending.empty()) m_pending.pop_back();
      } else if (b) {
        Removed(*b, level);
      } else {
        Added(*n, level);
      }
    }
  }

 private:
  struct SHeading {
    CStr name;
    int level;
  };

  void Line(int level, const CStr& line) {
    for (const SHeading& heading : m_pending) text = text + Indent(heading.level) + heading.name + CStr(u"\r\n");
    m_pending.clear();
    text = text + Indent(level) + line + CStr(u"\r\n");
  }
  // A parameter or group only before (3666 with the lines 3668 below it) or only now (3665, 3667).
  void Removed(const UDRParameterNode& node, int level) { Whole(node, level, 3666, 3668); }
  void Added(const UDRParameterNode& node, int level) { Whole(node, level, 3665, 3667); }
  void Whole(const UDRParameterNode& node, int level, uint32_t headId, uint32_t lineId) {
    Line(level, FormatId(headId, node.name));
    Values(node, level + 1, lineId);
  }
  void Values(const UDRParameterNode& node, int level, uint32_t lineId) {
    for (const UDRParameterNode& p : node.parameters) Line(level, FormatId(lineId, p.name, p.value));
    for (const UDRParameterNode& g : node.groups) Values(g, level, lineId);
  }

  std::vector<SHeading> m_pending;
};

}  // namespace

CStr DescribeReportParameterChanges(const UDRParameterNode& before, const UDRParameterNode& now) {
  CParameterDiff diff;
  diff.Compare(before, now, 0);
  return diff.text;
}
