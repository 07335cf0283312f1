// The combo of adsorptive short names (mnemonics) over the adsorptive folder: each short name once, in
// collating order, and the browse entry. Made from a set of names, or from the adsorptive file cache
// through an attribute filter.
#pragma once

#include <cstdint>
#include <set>

#include "foundation/text/Str.h"
#include "ui/lists/ComboAddBrowseCtrl.h"

class CHVEditorBase;

// One attribute filter of a file combo: id 0x7FFF clears the filters.
struct SAdsorptiveAttributeFilter {
  uint16_t attributeId = 10;
  CStr text = CStr(u"0");
  bool mustEqual = true;
};

// Pure gases only (attribute 10 "0"), unless the document above the editor has capability 0x2004, which
// offers every file.
SAdsorptiveAttributeFilter MakeAdsorptiveAttributeFilter(const CHVEditorBase* editor);

// Short names ordered by the collating comparison, case-insensitive.
struct SMnemonicLess {
  bool operator()(const CStr& a, const CStr& b) const { return a.CompareNoCase(b) < 0; }
};
using CMnemonicSet = std::set<CStr, SMnemonicLess>;

class CGasMnemonicComboBox : public CComboAddBrowseCtrl {
 public:
  CGasMnemonicComboBox(int controlId, const CMnemonicSet& names, const CStr& selected);
  CGasMnemonicComboBox(int controlId, const SAdsorptiveAttributeFilter& filter, const CStr& selected);

  // The browse entry and a blank text are added as usual; another text enters the set first, and a text
  // already in the set is selected instead of added again.
  int AddItem(const CStr& text, int32_t number, bool select) override;
  const CMnemonicSet& GetNames() const { return m_names; }

 private:
  void AddNames(const CMnemonicSet& names, const CStr& selected);

  CStr m_chosen;
  CMnemonicSet m_names;
};
