// CUnitSelDlg: the modeless dialog of the display units, one radio group per offered unit selection. A
// choice applies at once (every unit-change listener redraws); OK saves the selections to the settings
// file, Cancel restores the units selected at the opening. At most one is open.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/numbers/UnitSelection.h"
#include "ui/dialogs/MessageFormDlg.h"

class CHVMenu;
struct zEvent;

class CUnitSelDlg : public CMessageFormDlg {
 public:
  static constexpr unsigned kCommandId = 1100;

  // On the offered groups and the stored template; made on the heap, it deletes itself with its window.
  CUnitSelDlg();
  ~CUnitSelDlg() override;

  // The open dialog, or null.
  static CUnitSelDlg* GetOpen();

  size_t GetGroupCount() const { return m_groups.size(); }
  unsigned short GetChosen(size_t group) const { return m_chosen[group]; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;
  bool ConfirmOk() override;
  void OnCancel() override;
  void PostNcDestroy() override;

 private:
  bool OnGroupChanged(zEvent* event);
  void Forget();

  std::vector<SUnitGroup> m_groups;
  std::vector<unsigned short> m_chosen;
  std::vector<unsigned short> m_applied;
  std::vector<int32_t> m_openingUnits;  // the unit selected in each group's selection at opening
};

// Stores the template id and the groups, and binds command 1100 of the menu to ShowUnitSelectionDialog.
void SetUpUnitSelection(uint16_t templateId, const std::vector<SUnitGroup>& groups, CHVMenu* menu);
uint16_t GetUnitSelectionTemplateId();
// Brings the open dialog to the top, or opens one over the main window.
void ShowUnitSelectionDialog();
