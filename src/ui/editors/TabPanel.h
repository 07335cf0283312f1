// The tab panel of a document container: an owner-drawn row of fixed-width tabs, one per editor page,
// whose titles stand on up to two lines; the selected tab is drawn darker and the tab of a page with
// an error red. Choosing a tab brings its page forward. The panel is also a view of the container's
// frame, so that Tab and Shift+Tab move the focus through it like through the frame's other views.
#pragma once

#include <functional>

#include "foundation/text/Str.h"
#include "platform/win/WindowSystem.h"
#include "ui/views/ViewFrame.h"

class CHVEditorBase;

class CTabPanel : public platform::win::WindowHandler, public CHVFrameInterface {
 public:
  static constexpr int kControlId = 100;
  static constexpr platform::win::ColorRef kErrorColour = platform::win::Rgb(255, 0, 0);
  static constexpr int kMaxTitleLength = 500;
  // Shows page index of the container (with the focus when asked).
  using PageSelector = std::function<void(int index, bool focus)>;

  // The container is a frame whose SelectPage (index, focus) shows one of its pages.
  template <class TContainer>
  CTabPanel(TContainer* container, const platform::win::Rect& rect)
      : CTabPanel(
            container, [container](int index, bool focus) { container->SelectPage(index, focus); }, rect) {}
  // Creates the tab control at once as child 100 of the frame's window.
  CTabPanel(CHVViewFrame* frame, PageSelector selectPage, const platform::win::Rect& rect);
  ~CTabPanel() override;

  platform::win::Hwnd GetSafeHwnd() const;

  // Appends a tab for a page: its window text as the title (split onto two lines) and whether one
  // of its fields shows an error.
  void AddTab(const CHVEditorBase* page);
  void AddTab(const CStr& title, bool hasError);
  // Removes a tab; the remembered selection follows the tabs after it.
  void RemoveTab(int index);
  // Selects a tab as chosen by the program, remembered for activation like a user's choice.
  void SelectTab(int index);
  // Marks a tab as showing an error or not; a negative index does nothing.
  void SetTabError(int index, bool error);
  // Spreads the tabs over the client width; answers the pixels left over per tab.
  int FitTabs();
  void DrawItem(const platform::win::DrawItemStruct& item);

  // Puts a title on two lines in place (blanks after the middle become line feeds).
  static void SplitTitle(CStr& title);

  int GetTabWidth() const { return m_tabWidth; }
  int GetTabHeight() const { return m_tabHeight; }
  int GetTextOffset() const { return m_textOffset; }
  int GetSelectedIndex() const { return m_selectedIndex; }

  // The view.
  int ReservedSlot() override { return 0; }
  void Activate() override;
  void FocusFirst() override {}
  void FocusLast() override {}
  void MakeTabSentinels() override {}
  platform::win::Hwnd GetViewWindow() const override { return GetSafeHwnd(); }
  bool CanActivate() const override { return true; }
  int GetMinimumWidth() const override { return 0; }
  int GetPreferredHeight() const override { return 0; }
  bool HandleMnemonic(char16_t) override { return false; }

 protected:
  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;
  void OnWindowGone(platform::win::Hwnd) override { m_hwnd = platform::win::kNoWindow; }

 private:
  void FitTabToTitle(int index, const CStr& title);
  void OnSelectionChanged();

  CHVViewFrame* m_container;
  PageSelector m_selectPage;
  int m_tabWidth = 0;
  int m_tabHeight = 0;
  int m_textOffset = 0;
  int m_selectedIndex = 0;  // as the user chose it
  int m_activeIndex = 0;    // as activation uses it
  platform::win::Hwnd m_hwnd = platform::win::kNoWindow;
};
