// The drop-down list of adsorptive property files ("*.ADP") of the data folder from which the Po and
// temperature editors pick the adsorptive of the Po-from-Psat option. When the conditions hold an
// adsorptive that is none of the files, a first entry ("**default**", value -1) stands for it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "persistence/files/AttrCacheDb.h"
#include "ui/lists/ComboBoxField.h"

class CGasAdsAdsorptiveData;

class CAdsorptiveComboBox : public CHVComboBoxField {
 public:
  static constexpr int32_t kCurrentEntryValue = -1;

  CAdsorptiveComboBox(int controlId, const CStr& currentName);
  ~CAdsorptiveComboBox() override;

  // The adsorptive of the selected file, read once while the same file stays selected; none for the
  // entry of the current adsorptive, no selection, or a file that does not load. Owned by the box.
  CGasAdsAdsorptiveData* GetSelectedAdsorptive();
  const std::vector<SFileListEntry>& GetListing() const { return m_listing; }

 private:
  void FillList();

  CStr m_currentName;
  std::vector<SFileListEntry> m_listing;
  std::unique_ptr<CGasAdsAdsorptiveData> m_cached;
  int32_t m_selectedIndex = -1;
};
