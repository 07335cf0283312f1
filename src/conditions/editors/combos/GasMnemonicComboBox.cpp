/*
 * Fills a browse combo with short names, taken from a ready set or from the cached files that pass
 * an attribute filter. Both constructors end in AddNames, which keeps the set and adds a row for
 * each name; later additions go through AddItem, which uses the same set to refuse a second row.
 */
#include "conditions/editors/combos/GasMnemonicComboBox.h"

#include "conditions/editors/combos/AdsorptiveFileCache.h"
#include "persistence/subsets/CapabilityIds.h"
#include "persistence/subsets/CoordSubset.h"
#include "persistence/subsets/SubsetOptions.h"
#include "ui/container/Container.h"
#include "ui/editors/Editor.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/lists/FileSelectComboField.h"

namespace {

constexpr char16_t kFilter[] = u"*.ADP";

CFileSelectorInfo* AdsorptiveFolderInfo() { return &GetDirectoryInfoByType(FindFileKindByText(CStr(kFilter)).kind); }

}  // namespace

SAdsorptiveAttributeFilter MakeAdsorptiveAttributeFilter(const CHVEditorBase* editor) {
  const auto* page = dynamic_cast<const CHVEditor*>(editor);
  // A null editor, or one that is not a CHVEditor, skips the loop and gets the default filter.
  for (CContainer* container = page ? page->GetContainer() : nullptr; container;
       container = container->GetParentContainer()) {
    if (const CCoordSubset* subset = container->GetSubset()) {
      if (subset->GetSharedState().HasCapability(NCapability::kBlends))
        return {CComboAddBrowseCtrl::kClearFilters, CStr(), false};
      // The nearest container with a subset decides; its parents are not asked.
      break;
    }
  }
  return {};
}

CGasMnemonicComboBox::CGasMnemonicComboBox(int controlId, const CMnemonicSet& names, const CStr& selected)
    : CComboAddBrowseCtrl(controlId, &m_chosen, AdsorptiveFolderInfo(), CStr(kFilter)) {
  AddNames(names, selected);
}

CGasMnemonicComboBox::CGasMnemonicComboBox(int controlId, const SAdsorptiveAttributeFilter& filter,
                                           const CStr& selected)
    : CComboAddBrowseCtrl(controlId, &m_chosen, AdsorptiveFolderInfo(), CStr(kFilter)) {
  AddAttributeFilter(filter.attributeId, filter.text, filter.mustEqual);
  CMnemonicSet names;
  for (const SAdsorptiveFileEntry& entry : CAdsorptiveFileCache::Get().GetEntries())
    if (!entry.shortName.IsEmpty() && AcceptsFile(entry.file)) names.insert(entry.shortName);
  AddNames(names, selected);
}

void CGasMnemonicComboBox::AddNames(const CMnemonicSet& names, const CStr& selected) {
  m_names = names;
  int32_t position = 0;
  // The base AddItem is called by name because m_names already holds these texts: the override
  // would take each for a duplicate and add no row.
  for (const CStr& name : m_names) CComboAddBrowseCtrl::AddItem(name, position++, name.CompareNoCase(selected) == 0);
}

int CGasMnemonicComboBox::AddItem(const CStr& text, int32_t number, bool select) {
  if (IsBrowseEntryText(text) || text.IsBlank()) return CComboAddBrowseCtrl::AddItem(text, number, select);
  // The set ignores case, so with "N2" present, adding "n2" selects the existing row.
  if (!m_names.insert(text).second) return SelectItemByText(text, true);
  return CComboAddBrowseCtrl::AddItem(text, number, select);
}
