// The overlay chooser: the sample files of a folder beside the ordered list of chosen files, with Add
// and Remove between them. Chosen files are left out of the folder's rows; the chosen list keeps at
// most its maximum and reorders with the list's move keys.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/dialogs/FormDialog.h"

class CHVButtonField;
class CHVCheckField;
class CHVListBoxField;
class CSelectedFilesCtrl;
class OverlayList;
struct zEvent;

inline constexpr uint32_t kOverlayChooserTemplateId = 1255;
inline constexpr int kChooserBrowseId = 1435;
inline constexpr int kChooserAddId = 1444;
inline constexpr int kChooserSwitchId = 1445;
inline constexpr int kChooserRemoveId = 1451;

class COverlayChooserDlg : public CHVFormDialog {
 public:
  // The chosen paths belong to the caller and are edited in place (Cancel restores them).
  COverlayChooserDlg(platform::win::Hwnd parent, std::vector<CStr>& chosen, const CStr& folder, int maximum);

  // The selected folder rows go before the first selected chosen row (at the start when none).
  void Add();
  // The selected chosen rows leave the list.
  void Remove();

  CSelectedFilesCtrl* GetChosenCtrl() const { return m_chosenCtrl; }
  CHVListBoxField* GetBrowseField() const { return m_browse; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;
  void OnCancel() override;

 private:
  bool OnAddEvent(zEvent*);
  bool OnRemoveEvent(zEvent*);
  void FillBrowse();
  void UpdateButtons();

  std::vector<CStr>& m_chosen;
  std::vector<CStr> m_started;
  CStr m_folder;
  std::vector<CStr> m_browsePaths;
  int16_t m_switch = 0;
  CSelectedFilesCtrl* m_chosenCtrl = nullptr;
  CHVListBoxField* m_browse = nullptr;
  CHVButtonField* m_add = nullptr;
  CHVButtonField* m_remove = nullptr;
  CHVCheckField* m_switchField = nullptr;
};

// Runs the chooser over the list's names with the sample files of the folder; when confirmed the list
// takes the chosen paths in order (at most 25). True when confirmed.
bool ChooseOverlayFiles(OverlayList& list, const CStr& folder);
