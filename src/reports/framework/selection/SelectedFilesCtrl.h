// The list window of chosen files (control 1450): it shows the caller's chosen paths in order and moves
// the current row one place up or down on the list's move requests, reselecting it.
#pragma once

#include <vector>

#include "reports/framework/selection/ChosenFileList.h"
#include "ui/lists/FancyListField.h"

inline constexpr int kSelectedFilesId = 1450;

class CSelectedFilesCtrl : public CHVFancyListCtrl {
 public:
  // The chosen paths belong to the caller; a negative maximum sets no limit.
  CSelectedFilesCtrl(CHVEditorBase* owner, std::vector<CStr>& chosen, int maximum, int controlId = kSelectedFilesId);

  // Shows the chosen paths again, selecting the given row.
  void Fill(int selectedRow);
  CChosenFileList& GetList() { return m_list; }

 protected:
  int OnMoveEntry(unsigned key, int index) override;

 private:
  std::vector<CStr>& m_chosen;
  CChosenFileList m_list;
};
