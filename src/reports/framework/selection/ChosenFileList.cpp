/*
 * Edits the caller's vector of chosen paths in place through a reference, so whoever else holds
 * that vector sees a change at once. Rows are checked against the current size: Add clamps its
 * position, Remove skips a row outside the list, and the two moves answer false.
 */
#include "reports/framework/selection/ChosenFileList.h"

#include <algorithm>
#include <functional>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"

int CChosenFileList::Add(const std::vector<CStr>& paths, int beforeRow) {
  std::vector<CStr> taken;
  for (const CStr& path : paths) {
    // Paths taken earlier in this call count too: with 24 chosen and a maximum of 25, three new
    // paths give one insertion, the message and a result of 1.
    if (m_maximum >= 0 && static_cast<int>(m_chosen.size() + taken.size()) >= m_maximum) {
      ShowMessageBox(FormatId(2722, m_maximum), nullptr, kSeverityNormal);
      break;
    }
    taken.push_back(path);
  }
  const auto size = static_cast<int>(m_chosen.size());
  const int at = beforeRow < 0 ? 0 : std::min(beforeRow, size);
  m_chosen.insert(m_chosen.begin() + at, taken.begin(), taken.end());
  return static_cast<int>(taken.size());
}

void CChosenFileList::Remove(std::vector<int> rows) {
  // Highest row first, so that an erase does not shift the rows still to go. Duplicates must go,
  // or the second erase would hit the neighbour that moved up.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (int row : rows)
    if (row >= 0 && row < static_cast<int>(m_chosen.size())) m_chosen.erase(m_chosen.begin() + row);
}

bool CChosenFileList::MoveUp(int row) {
  if (row <= 0 || row >= static_cast<int>(m_chosen.size())) return false;
  std::swap(m_chosen[static_cast<size_t>(row)], m_chosen[static_cast<size_t>(row - 1)]);
  return true;
}

bool CChosenFileList::MoveDown(int row) {
  if (row < 0 || row + 1 >= static_cast<int>(m_chosen.size())) return false;
  std::swap(m_chosen[static_cast<size_t>(row)], m_chosen[static_cast<size_t>(row + 1)]);
  return true;
}

bool CChosenFileList::HidesFromBrowse(const CFileSpec& file) const {
  for (const CStr& chosen : m_chosen)
    if (CFileSpec(chosen).IsSamePath(file)) return true;
  return false;
}
