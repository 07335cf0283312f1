// The list of chosen files of the file-list selector (overlays and other ordered picks), without its
// window: adding at a position up to a maximum, removing, moving a row, and which browse rows it hides.
#pragma once

#include <vector>

#include "foundation/files/FileSpec.h"

class CChosenFileList {
 public:
  // A negative maximum sets no limit.
  CChosenFileList(std::vector<CStr>& chosen, int maximum) : m_chosen(chosen), m_maximum(maximum) {}

  // Inserts the paths before the row (at the end past the list, at the start for a negative row); at the
  // maximum the message 2722 is shown once and the rest is not taken. The number inserted.
  int Add(const std::vector<CStr>& paths, int beforeRow);
  // Removes the rows (any order).
  void Remove(std::vector<int> rows);
  // Swaps the row with its neighbour; false for the first row up and the last row down.
  bool MoveUp(int row);
  bool MoveDown(int row);

  bool CanAdd() const { return m_maximum < 0 || static_cast<int>(m_chosen.size()) < m_maximum; }
  bool CanRemove() const { return !m_chosen.empty(); }
  // A browse row whose full path is a chosen path (exactly: names that differ in case are other files).
  bool HidesFromBrowse(const CFileSpec& file) const;

 private:
  std::vector<CStr>& m_chosen;
  int m_maximum;
};
