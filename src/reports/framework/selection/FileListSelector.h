// The file-list selector: the file selector's own list dialog extended by an ordered list of chosen
// files beside the folder's rows, with Add and Remove between them. Chosen files are left out of the
// folder's rows; the chosen list keeps at most its maximum and reorders with the list's move keys. Used
// for the overlays of a report and wherever several files are picked in order.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/fileselect/FileListDialog.h"
#include "ui/fileselect/FileSelector.h"

class CHVButtonField;
class CHVCheckField;
class CSelectedFilesCtrl;
class OverlayList;
struct zEvent;

inline constexpr int kChooserAddId = 1444;
inline constexpr int kChooserSwitchId = 1445;
inline constexpr int kChooserRemoveId = 1451;

class CFileListSelector : public CFileSelector {
 public:
  // The chosen paths belong to the caller and are edited in place (Cancel restores them). The switch,
  // when given, is the caller's flag; it shows only without a maximum (negative: no maximum). The
  // selector flags are the statuses the chooser offers and lists.
  CFileListSelector(const SFileSelectMode& mode, std::vector<CStr>& chosen, int16_t* switchFlag, uint32_t selectorFlags,
                    const CFileSpec& startPath, CFileSelectorInfo* info, int maximum, CWnd* parent = nullptr);

  bool RunSelection() override;
  // The folder's rows less those that are chosen (by exact path).
  bool IsRowShown(const SFileListEntry& row) const override;

  std::vector<CStr>& GetChosen() { return m_chosen; }
  int GetMaximum() const { return m_maximum; }
  int16_t* GetSwitchFlag() const { return m_switchFlag; }

 private:
  std::vector<CStr>& m_chosen;
  int16_t* m_switchFlag;
  int m_maximum;
};

// The dialog of a file-list selector.
class CFileListSelectorDlg : public CFileListDialog {
 public:
  CFileListSelectorDlg(CFileListSelector& selector, CFileSelectSession& session, platform::win::Hwnd parent);

  bool AttachFields() override;
  bool CanOk() override;
  void OnListDoubleClick() override;
  void UpdateOkButton() override;

  // The selected folder rows go before the first selected chosen row (at the start when none).
  void Add();
  // The selected chosen rows leave the list.
  void Remove();

  CSelectedFilesCtrl* GetChosenCtrl() const { return m_chosenCtrl; }

 private:
  bool OnAddEvent(zEvent*);
  bool OnRemoveEvent(zEvent*);
  bool OnSwitchEvent(zEvent*);
  void UpdateButtons();
  void EnableOk();

  CFileListSelector& m_selector;
  int16_t m_ownSwitch = 0;
  CSelectedFilesCtrl* m_chosenCtrl = nullptr;
  CHVButtonField* m_add = nullptr;
  CHVButtonField* m_remove = nullptr;
  CHVCheckField* m_switchField = nullptr;
};

// Runs the file-list selector over the list's names, starting in the sample folder; when confirmed the
// list takes the chosen paths in order (at most 25). True when confirmed.
bool ChooseOverlayFiles(OverlayList& list);
