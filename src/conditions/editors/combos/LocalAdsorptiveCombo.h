// The chooser of an adsorptive file ("*.ADP" of the adsorptive folder) bound to an adsorptive subset:
// it shows the subset's adsorptive as its selected entry, and choosing a file copies that file's
// properties into the subset. The analysis-conditions editors and their gas pages use it.
#pragma once

#include <vector>

#include "foundation/text/Str.h"
#include "ui/lists/FileSelectComboField.h"

class CAdsorptiveDataSubset;
struct zEvent;

class CLocalAdsorptiveCombo : public CFileSelectComboField {
 public:
  // pureGasesOnly leaves blends (attribute 10 not "0") out of the list.
  CLocalAdsorptiveCombo(int controlId, CAdsorptiveDataSubset& subset, bool pureGasesOnly = false);

  // Change notices: while suspended, a chosen file is not loaded and reloads wait. Suspend answers
  // whether they were on.
  bool SuspendNotices();
  void ResumeNotices() { m_noticesOn = true; }
  bool AreNoticesOn() const { return m_noticesOn; }

  // The subset's adsorptive becomes the selected entry again and the folder is listed anew.
  void ReloadFromRecord();
  // The editor's refresh shows the subset as it now is.
  void UpdateControl() override { ReloadFromRecord(); }

  // Copies the chosen file into the subset; the editor refreshes and is marked modified.
  bool OnFileChosen(zEvent* event);
  CAdsorptiveDataSubset& GetSubset() const { return m_subset; }

  // With list-from-cache (the default) the entries come from the process-wide adsorptive file cache,
  // sorted by their listed names, instead of a listing of the folder at every refill.
  void SetListFromCache(bool fromCache) { m_listFromCache = fromCache; }
  bool IsListFromCache() const { return m_listFromCache; }
  void CollectEntries(std::vector<SComboEntry>& entries) override;

 private:
  CAdsorptiveDataSubset& m_subset;
  CStr m_shownName;
  bool m_noticesOn = true;
  bool m_listFromCache = true;
};
