// The frame of a wizard: CWizardFrameBase keeps the list of panes the user may choose (the current step's
// view and others, such as the unit's instrument log) and shows the chosen one; CWizardHeaderViewBase at
// the top offers them in its pane selector (control 1441).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "ui/views/View.h"

class CHVComboBoxField;
class CWizzardView;

class CWizardFrameBase : public CInstrumentSystemFrame {
 public:
  struct SPaneChoice {
    uint32_t id = 0;
    CStr text;
    bool stepPane = false;
  };

  CWizardFrameBase(CInstrumentControllerBase* controller, bool createNow)
      : CInstrumentSystemFrame(controller, createNow) {}
  ~CWizardFrameBase() override;

  // False when an entry of that id exists.
  bool AddPaneChoice(const CStr& text, uint32_t paneId, bool stepPane);
  const std::vector<SPaneChoice>& GetPaneChoices() const { return m_choices; }
  // Shows the pane: the header selects its entry and the frame's current pane comes from CreatePane.
  void SelectPane(uint32_t paneId);
  uint32_t GetCurrentPaneId() const { return m_currentPane; }
  CWizzardView* GetCurrentPane() const { return m_pane; }

  // The pane object of the id (each concrete frame makes its own).
  virtual CWizzardView* CreatePane(uint32_t /*paneId*/) { return nullptr; }

 private:
  uint32_t m_currentPane = 0;
  std::vector<SPaneChoice> m_choices;
  CWizzardView* m_pane = nullptr;
};

class CWizardHeaderViewBase : public CHVView {
 public:
  static constexpr int kSelectorId = 1441;
  static constexpr uint32_t kTextShow = 2029;

  explicit CWizardHeaderViewBase(CWizardFrameBase* frame);
  ~CWizardHeaderViewBase() override;

  void SelectEntryById(uint32_t paneId);
  // The user chose an entry: a new one shows its pane.
  void OnSelectorChanged(int index);
  int GetSelectedIndex() const { return m_selected; }
  int GetPreferredHeight() const override;

 private:
  CWizardFrameBase* m_frame;
  CHVComboBoxField* m_selector = nullptr;
  int32_t m_selected = 0;
  int32_t m_lastSelected = 0;
};
