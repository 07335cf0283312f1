// CContainer: the MDI child frame in which one document, or one part of a document, is edited. Its
// pages (editors) are shown one at a time under a tab strip, above a button bar (Save, Close, an
// optional Report button and view choice) and a status bar. The container decides when the document
// counts as modified, shows its editors' errors on its buttons and tabs, saves (asking for a new file
// when the file belongs to another program family), reverts abandoned edits, asks before it closes and
// answers the interaction hub for its file. Child containers edit sub-parts of their parent's document
// and save into it. The operations are spread by concern over Container.cpp (building, buttons, modified
// state, caption, observers), ContainerPages.cpp, ContainerTabs.cpp, ContainerSave.cpp,
// ContainerClose.cpp, ContainerChildren.cpp and ContainerHub.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/text/Str.h"
#include "persistence/files/HVIHub.h"
#include "platform/win/WindowSystem.h"
#include "ui/views/ViewFrame.h"

class CCoordSubset;
class CHVEditorBase;
class CHVButtonField;
class CHVComboBoxField;
class CHVView;
class CTabPanel;
struct UDRParameterNode;
struct zEvent;

// Control ids and texts of the container.
namespace NContainer {
inline constexpr int kSaveButtonId = 1422;
inline constexpr int kCloseButtonId = 2;  // IDCANCEL
inline constexpr int kReportButtonId = 1428;
inline constexpr int kViewChoiceId = 1427;
inline constexpr int kStatusBarHeight = 23;
}  // namespace NContainer

class CContainer : public CHVViewFrame, public CBaseHVI {
 public:
  // Listeners of a container; every notice does nothing by default.
  class CObserver {
   public:
    virtual ~CObserver() = default;
    virtual void OnContainerBuilt(CContainer*) {}
    virtual void OnContainerClosing(CContainer*) {}
    virtual void OnContainerSaved(CContainer*) {}
    virtual void OnContainerNotice(CContainer*) {}
    virtual void OnContainerEvent(CContainer*, intptr_t /*argument*/) {}
  };

  enum EKind { kTopLevel = 0, kChildOfSubset = 1, kChildWithoutSubset = 2 };
  enum EMode { kModeAlternate = 0, kModeEdit = 1, kModeChild = 2 };

  // A child container without a subset of its own (kind 2).
  explicit CContainer(CContainer* parent);
  // A child container for a subset (kind 1).
  CContainer(CCoordSubset* subset, CContainer* parent, bool ownsSubset);
  ~CContainer() override;

  // Creation of the window in a rectangle (empty: the frame chooses); false when it was not made.
  bool CreateWithRect(const platform::win::Rect& rect) { return CreateFrame(rect); }

  // Saves the document (the Save button passes 1): 0 refused or failed, non-zero done.
  virtual int16_t Save(int flag);
  // Asks what to do with unsaved or erroneous edits: non-zero when the frame may close.
  virtual int16_t QueryClose();

  // Frame operations.
  bool BuildContents() override;
  void OnClosing() override;
  bool CanClose() override { return QueryClose() != 0; }
  void OnSized(int type, int cx, int cy) override;
  void OnMoved(int x, int y) override;
  void OnMDIActivated(bool activate, platform::win::Hwnd activated, platform::win::Hwnd deactivated) override;

  // Hub participation.
  EHVIResponse AskJoin(const SHVIIdentity& id, int state) override;
  EHVIResponse AskOnSampleChange(const SHVIIdentity& id, uint16_t status) override;
  void OnHubStateNotice(const SHVIIdentity& id, uint16_t status) override;

  // Pages. Every editor hosted here adds itself; its destructor removes it.
  void AddEditor(CHVEditorBase* page);
  void RemoveEditor(CHVEditorBase* page);
  void SelectPage(int index, bool focus);
  CHVEditorBase* GetCurrentPage() const;
  int GetCurrentPageIndex() const { return m_currentPage; }
  const std::vector<CHVEditorBase*>& GetPages() const { return m_pages; }
  platform::win::Hwnd GetCurrentChild() const;

  // Modified state and errors.
  void SetModified(bool modified);
  bool IsModified() const;
  bool HasEditorError() const;
  void UpdateButtons(CHVEditorBase* page);
  void OnEditorError(CHVEditorBase* page);
  void RefreshAll();
  void Refresh() { RefreshAll(); }

  void SetUntitled(bool untitled);
  bool IsUntitled() const { return m_untitled != 0; }
  void SetCloseAfterSave() { m_closeAfterSave = 1; }
  void SetOwnsSubset(bool owns) { m_ownsSubset = owns ? 1 : 0; }
  void SetHoldFlag(uint8_t value) { m_hold = value; }
  uint8_t GetHoldFlag() const { return m_hold; }
  bool SelectView(int index);
  bool ApplyViewChoice(bool relayout);
  int GetViewChoice() const { return m_viewChoice; }

  // Child containers.
  int OpenChild(CHVEditorBase* page, CCoordSubset* subset);
  CContainer* GetChild(int index) const;
  // The first child page hosting an editor of that page key (by default its template id); -1 when none.
  int FindChildIndex(uint32_t key) const;
  CContainer* FindChild(const CContainer* child);
  void ShowChild(int index, int showCommand);
  void ActivateChild(int index);
  void DestroyChild(int index);
  void RemoveChild(CContainer* child);
  CContainer* GetParentContainer() const { return m_parent; }
  CContainer* GetRootContainer();
  size_t GetChildCount() const { return m_children.size(); }

  // Observers; notices go to a copy of the list, so an observer may leave while it is told.
  void AddObserver(CObserver* observer);
  void RemoveObserver(CObserver* observer);
  bool HasObserver(CObserver* observer) const;
  void AddModelessOwner(CObserver* observer) { AddObserver(observer); }
  bool HasModelessOwner(CObserver* observer) const { return HasObserver(observer); }
  // Tells every observer which container replaces this one.
  void NotifyReplaced(CContainer* replacement);

  using PreferredSize = std::function<std::pair<int, int>()>;
  using Resized = std::function<void(int width, int height)>;
  void SetSizeCallbacks(PreferredSize preferred, Resized resized) {
    m_preferredSize = std::move(preferred);
    m_resized = std::move(resized);
  }

  // Closes when QueryClose allows it: WM_CLOSE sent (synchronous) or posted. False when refused.
  bool RequestClose(bool synchronous);
  // Like QueryClose with a Yes/No question and no question about erroneous edits; always closes.
  void CloseWithPrompt();
  // Abandons or saves as CloseWithPrompt does, then closes.
  void CloseDiscarding() { CloseWithPrompt(); }

  // The document's file exists, is not its type's default file, and was written by a program of
  // another family (file attribute 0 is set and differs from this program's family name of the type).
  bool NeedsSaveAs() const;
  bool IsOtherModelFile() const { return NeedsSaveAs(); }
  bool CanShowReport() const;
  void UpdateCaption(const CStr& text);

  CCoordSubset* GetSubset() const { return m_subset; }
  int GetKind() const { return m_kind; }
  int GetMode() const { return m_mode; }
  CHVButtonField* GetSaveButton() const { return m_saveButton; }
  CHVButtonField* GetCloseButton() const { return m_closeButton; }
  CHVButtonField* GetReportButton() const { return m_reportButton; }
  // The view-choice combo box of the bar; none when absent.
  platform::win::Hwnd GetViewChoiceCombo() const { return m_viewCombo; }
  CTabPanel* GetTabPanel() const { return m_tabPanel; }
  CHVView* GetBar() const { return m_bar; }
  int GetTabStripHeight() const { return m_tabHeight; }
  int GetBarHeight() const { return m_barHeight; }

 protected:
  // A top-level container of a subset (CContainerForSubset).
  CContainer(CCoordSubset* subset, bool ownsSubset);

 private:
  struct SChildEntry {
    CContainer* child;
    CHVEditorBase* page;
  };

  void Init();
  bool BuildFrame();
  void LayoutContainer();
  void MakeButtons();
  void MakeReportButton();
  void UpdateReportButton();
  void OnReportButton();
  bool OnSaveClicked(zEvent*);
  bool OnCloseClicked(zEvent*);
  bool OnReportClicked(zEvent*);
  bool OnViewChosen(zEvent*);
  void RebuildViewList();
  CHVComboBoxField* ViewChoiceField() const;
  void ShowLaidOut(bool fit);
  platform::win::Rect ComputeFrameRect() const;
  void DestroyPages();
  void PlacePage(CHVEditorBase* page);
  void ShowPageAndChildren(int index, bool show);
  void AbandonEdits();
  void MakeTabPanel();
  void DestroyTabPanel();
  void AddTab(CHVEditorBase* page);
  void RemoveTab(int index);
  void MarkTab(CHVEditorBase* page, bool error);
  void LayoutTabPanel(int width);
  void SelectTab(int index);
  void SetButtonEnabled(CHVButtonField* button, bool enable);
  void SetViewChoiceEnabled(bool enable);
  CStr ComposeCaption() const;
  void SetFrameIcon();
  int16_t FinishSave();
  bool CheckWriteRights(const CFileSpec& path);
  void RememberFolder(const CFileSpec& path);
  void Notify(void (CObserver::*notice)(CContainer*));
  CCoordSubset* EffectiveSubset() const;
  bool IsNamedViewChoice(int choice) const;
  // Where a child sits from its parent's top-left corner: where it was last moved to, else the default.
  std::pair<int, int> OffsetInParent() const;

  CTabPanel* m_tabPanel = nullptr;  // owned
  CHVView* m_bar = nullptr;
  int m_tabHeight = 0;
  int m_barHeight = 0;
  int m_maxPageWidth = 0;
  int m_maxPageHeight = 0;
  std::vector<CHVEditorBase*> m_pages;
  std::vector<platform::win::Rect> m_pageRects;
  int m_currentPage = -1;
  int m_mode = kModeEdit;
  int m_kind = kTopLevel;
  int m_viewChoice = -1;
  int m_previousViewChoice = -1;
  platform::win::Hwnd m_viewCombo = platform::win::kNoWindow;
  CHVButtonField* m_saveButton = nullptr;
  CHVButtonField* m_closeButton = nullptr;
  CHVButtonField* m_reportButton = nullptr;
  std::vector<SChildEntry> m_children;
  CContainer* m_parent = nullptr;
  int m_offsetX = 0;
  int m_offsetY = 0;
  uint8_t m_modified = 0;
  uint8_t m_showCaption = 1;
  uint8_t m_untitled = 0;
  uint8_t m_hold = 0;
  std::vector<CObserver*> m_observers;
  CCoordSubset* m_subset = nullptr;
  uint8_t m_closeAfterSave = 0;
  uint8_t m_ownsSubset = 0;
  PreferredSize m_preferredSize;
  Resized m_resized;
  // The reported size of a frame whose preferred size was cut to its parent's client area; {0, 0} when not.
  std::pair<int, int> m_fittedSize{0, 0};
  std::unique_ptr<UDRParameterNode> m_reportParameters;
  uint8_t m_laidOut = 0;
  SHVIIdentity m_hubIdentity;
  bool m_joined = false;
};
