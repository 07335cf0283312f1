/*
 * Keeps imported data sets, streams them and starts the import dialog through an installable
 * runner. A list record is a count followed by the sets; each set writes its name, two counted
 * arrays and, from version 2, a start and an end value. Counts are checked before memory is taken,
 * and a list that fails to load is left empty, not half filled.
 */
#include "reports/framework/options/ImportedPoreDataSetList.h"

#include <utility>

#include "reports/framework/options/OptionDescriptions.h"

namespace {

// A 32-bit count and the values. Counts above the import limit, or beyond the stream's bytes, fail
// before anything is allocated.
void TransferValues(CDataArchive& archive, CDoubleArray& values) {
  uint32_t count = values.GetCount();
  archive.Transfer(count);
  if (archive.IsStoring()) {
    for (double& value : values.Values()) archive.Transfer(value);
    return;
  }
  if (!archive.IsGood()) return;
  if (count > CImportedPoreDataSet::kMaxPairs || !archive.CheckCount(count, 8)) {
    archive.SetFail();
    return;
  }
  // Read into a separate vector, so that a failure part way leaves the caller's array as it was.
  std::vector<double> read(count);
  for (double& value : read) archive.Transfer(value);
  if (archive.IsGood()) values.Values() = std::move(read);
}

}  // namespace

CImportedPoreDataSet::CImportedPoreDataSet() { RegisterOptionDescriptions(); }

void CImportedPoreDataSet::SetArrays(const CDoubleArray& sizes, const CDoubleArray& increments, double first,
                                     double last) {
  m_boundaries = sizes;
  m_values = increments;
  m_startValue = first;
  m_endValue = last;
}

void CImportedPoreDataSet::SerializeMembers(CDataArchive& archive, uint8_t version) {
  archive.Transfer(m_name);
  TransferValues(archive, m_boundaries);
  TransferValues(archive, m_values);
  if (archive.IsStoring() || version >= 2) {
    archive.Transfer(m_startValue);
    archive.Transfer(m_endValue);
    return;
  }
  m_startValue = m_endValue = 0.0;
  if (!archive.IsGood()) return;
  // Older bodies held as many values as sizes, the first being the leading volume.
  if (!m_values.IsEmpty() && m_values.GetCount() == m_boundaries.GetCount()) {
    // For 3 sizes and the values {5, 1, 2}, 5 becomes the start value and {1, 2} remain, one fewer
    // than the sizes. The copy has to come before the erase.
    m_startValue = m_values[0];
    m_values.Values().erase(m_values.Values().begin());
  } else if (m_values.GetCount() != m_boundaries.GetCount()) {
    // Unequal counts cannot be split this way: the set keeps its name and loses both arrays, but
    // the load does not fail.
    m_boundaries.RemoveAll();
    m_values.RemoveAll();
  }
}

void CImportedPoreDataSetList::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  uint32_t count = GetCount();
  if (archive.IsLoading()) m_sets.clear();
  archive.Transfer(count);
  if (archive.IsStoring()) {
    for (CImportedPoreDataSet& set : m_sets) archive.Transfer(set);
    return;
  }
  if (!archive.IsGood()) return;
  if (count > kMaxDataSets) {
    archive.SetFail();
    return;
  }
  m_sets.resize(count);
  for (CImportedPoreDataSet& set : m_sets) {
    archive.Transfer(set);
    if (!archive.IsGood()) {
      m_sets.clear();
      return;
    }
  }
}

bool CImportedPoreDataSetList::Add(const CImportedPoreDataSet& set) {
  if (m_sets.size() >= kMaxDataSets) return false;
  m_sets.push_back(set);
  return true;
}

bool CImportedPoreDataSetList::RemoveAt(uint32_t index) {
  if (index >= m_sets.size()) return false;
  // Later sets move down by one, so indexes held for them no longer fit.
  m_sets.erase(m_sets.begin() + index);
  return true;
}

namespace {

CImportedPoreDataSetList::ImportDialogRunner& ImportDialog() {
  // A local static is built on first use, so a runner can be installed even during the static
  // initialisation of another source.
  static CImportedPoreDataSetList::ImportDialogRunner runner;
  return runner;
}

}  // namespace

void CImportedPoreDataSetList::SetImportDialogRunner(ImportDialogRunner runner) { ImportDialog() = std::move(runner); }

bool CImportedPoreDataSetList::RunImportDialog(platform::win::Hwnd window) {
  // Until a runner is installed the function object is empty, and calling it would throw; the
  // answer is then false.
  return ImportDialog() ? ImportDialog()(*this, window) : false;
}
