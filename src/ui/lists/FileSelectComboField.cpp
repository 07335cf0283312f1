/*
 * Fills a combo with the files of one folder or library, keeps a file behind each entry and lets
 * the user pick another file through a selector dialog. Refill collects entries, then rebuilds the
 * items and m_files together, each item's value being an index into m_files or -1 for no file. A
 * selection change passes through CanChangeSelection, whose browse step leaves its answer in
 * m_lastBrowseResult. ApplySelection reads that answer afterwards, so it must follow
 * CanChangeSelection, while ApplySelectionForced ignores it. The free functions at the top turn a
 * file kind into the directory record and folder that the combo lists.
 */
#include "ui/lists/FileSelectComboField.h"

#include <optional>

#include "app/MainFrameBase.h"
#include "foundation/text/Format.h"
#include "persistence/files/AttrCacheDb.h"
#include "persistence/subsets/CoordSubset.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"
#include "ui/fileselect/LibraryFile.h"

using namespace platform::win;

namespace {

// The attribute-column kind of a document type for the browse step; 0 for none.
int32_t ColumnKindOfType(uint16_t type) {
  switch (type) {
    case 300: return 2;
    case 501: return 1;
    case 901: return 5;
    case 625: return 4;
    case 1401: return 7;
    case 650: return 6;
    case 907: return 8;
    default: return 0;
  }
}

CFileSpec FolderSpec(const CStr& folder) {
  CFileSpec spec;
  spec.SetFolder(folder);
  return spec;
}

}  // namespace

CFileSelectorInfo& GetDirectoryInfoByType(int32_t kind) {
  const SFileKindInfo& info = FindFileKindInfo(kind);
  // The lookup can answer with a record of another kind, which the first comparison turns away.
  // The key is tested before it is used, so GetFileSelectorInfo is reached just for a key that has
  // library info and an existing folder.
  if (info.kind == kind && info.infoKey != kNoInfoKey && HasLibraryInfo(info.infoKey) &&
      FileKindFolderExists(info.infoKey))
    return GetFileSelectorInfo(info.infoKey);
  return GetDirectoryInfoOfKind(kind);
}

CFileSpec GetKindFolder(int32_t kind) {
  CFileSelectorInfo& info = GetDirectoryInfoByType(kind);
  // A library location is handed back whole, because reducing it to a folder would lose the
  // library itself. Other locations are resolved through their link and cut down to a folder
  // without a file name.
  if (IsLibraryFileSpec(info.GetLocation())) return info.GetLocation();
  return FolderSpec(ResolveLinkedFileSpec(info));
}

CFileSpec GetKeyFolder(int32_t key) { return GetKindFolder(FindFileKindByKey(key).kind); }

CFileSelectComboField::CFileSelectComboField(int controlId, CFileSelectorInfo* info, CStr* boundText,
                                             const CStr& filter, const CStr& extraFirstEntry, bool keepBoundEntry,
                                             const CStr& modelFilter, bool fixedDocumentType, uint16_t documentType)
    : CComboAddBrowseCtrl(controlId, boundText, info, filter),
      m_keepBoundEntry(keepBoundEntry),
      m_modelFilter(modelFilter),
      m_extraFirstEntry(extraFirstEntry),
      m_fixedDocumentType(fixedDocumentType),
      m_documentType(documentType) {}

CFileSelectComboField::CFileSelectComboField(int controlId, CFileSelectorInfo* info, CStr* boundText,
                                             const CStr& filter, bool keepBoundEntry, const CStr& modelFilter,
                                             bool fixedDocumentType, uint16_t documentType)
    : CFileSelectComboField(controlId, info, boundText, filter, CStr(), keepBoundEntry, modelFilter, fixedDocumentType,
                            documentType) {}

std::unique_ptr<CFileSelectComboField> MakeFileSelectComboField(int controlId, CFileSelectorInfo* info, CStr* boundText,
                                                                const CStr& filter, bool flag,
                                                                const CStr& displayText) {
  // With an empty model filter no row is refused for its model, and with the document type not
  // fixed the browse step takes its type from the active document.
  return std::make_unique<CFileSelectComboField>(controlId, info, boundText, filter, displayText, flag, CStr(), false,
                                                 0);
}

bool CFileSelectComboField::Refill(bool force) {
  bool changed = HasFolderChanged();
  if (!changed && !force) return false;
  int cursor = System().SetCursor(kWaitCursor);
  // The bound text earns an entry of its own just when the combo was built to keep it and the text
  // is not empty. This entry starts without a file and selected.
  const bool bound = m_keepBoundEntry && m_boundText && !m_boundText->IsEmpty();
  std::vector<SComboEntry> entries;
  if (!m_extraFirstEntry.IsEmpty()) entries.push_back({m_extraFirstEntry, CFileSpec(), false});
  if (bound) entries.push_back({*m_boundText, CFileSpec(), true});
  {
    // The optional lets the lock exist just when there is a window to lock. Its scope ends before
    // the selection is read back below.
    std::optional<CRedrawLock> lock;
    if (HasWindow()) lock.emplace(GetSafeHwnd(), true);
    CollectEntries(entries);
    if (bound) {
      // The bound entry is listed once: on the file of that description when there is one.
      size_t b = m_extraFirstEntry.IsEmpty() ? 0 : 1;
      // Example: with an extra entry "All" and bound text "Water" the bound entry is at 1. If the
      // folder lists "Water" at 4, that one takes over the selection and entry 1 is erased,
      // leaving "Water" once and with its file. The loop must stop there, since the indexes have
      // shifted.
      for (size_t i = b + 1; i < entries.size(); ++i) {
        if (entries[i].text.IsEqual(entries[b].text) && entries[b].file.IsEmpty() && !entries[i].file.IsEmpty()) {
          if (entries[b].selected) entries[i].selected = true;
          entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(b));
          break;
        }
      }
    }
    ClearItems();
    m_files.clear();
    bool anyFile = false;
    for (const SComboEntry& e : entries) {
      // The value is taken before the push, so it is the index that the file is about to get.
      // Entries without a file are pushed too, which keeps m_files in step with the items: the
      // third entry has value 2 if it has a file, otherwise -1.
      int32_t value = e.file.IsEmpty() ? -1 : static_cast<int32_t>(m_files.size());
      anyFile = anyFile || !e.file.IsEmpty();
      m_files.push_back(e.file);
      AddItem(e.text, value, e.selected);
    }
    // An extra or bound entry without a file does not count as content, so the text can appear
    // below such entries.
    if (!anyFile && m_emptyListText != 0) {
      const CFileSpec location = ListedLocation();
      const CStr where = IsLibraryFileSpec(location) ? location.GetFullPath() : location.GetFolder();
      AddItem(FormatId(m_emptyListText, where), -1, false);
    }
    if (m_browseEntry) AddItem(GetBrowseEntryText(), -1, false);
  }
  // The refill may have moved the selection. Storing it here makes the next Browse compare with
  // the new list and not with an index from the old one.
  if (HasWindow()) m_previousSelection = GetSelection();
  System().SetCursor(cursor);
  return true;
}

CFileSpec CFileSelectComboField::ListedLocation() const {
  const SFileKindInfo& kind = FindFileKindByText(m_filter);
  // Kind 13 has no folder looked up by kind: its files come from the directory record given to the
  // combo, or from the fallback record when none was given.
  if (kind.kind != 13) return GetKindFolder(kind.kind);
  CFileSelectorInfo& info = m_info ? *m_info : GetFallbackDirectoryInfo();
  return IsLibraryFileSpec(info.GetLocation()) ? info.GetLocation() : FolderSpec(ResolveLinkedFileSpec(info));
}

void CFileSelectComboField::CollectEntries(std::vector<SComboEntry>& entries) {
  const CFileSpec location = ListedLocation();
  if (location.GetFolder().IsEmpty()) return;
  std::vector<SFileListEntry> rows;
  ListFolderRows(location, rows, {}, {});
  const CStr extension = CFileSpec(m_filter).GetExtension();
  const bool chemi = m_modelFilter.IsEqualText(u"K634 Chemi") || m_modelFilter.IsEqualText(u"K634 Dynamic Chemi");
  // The first row is preselected just when no bound text competes for the selection.
  const bool selectFirst = m_selectFirst && (!m_boundText || m_boundText->IsEmpty());
  for (size_t i = 0; i < rows.size(); ++i) {
    const SFileListEntry& row = rows[i];
    CStr model = row.attribute0;
    // For this filter a row with the plain model name passes under either Chemi filter, because
    // its model is replaced by the filter text before the comparison. A row naming the other Chemi
    // model is still skipped.
    if (m_filter.CompareNoCaseText(u"*.ADP") == 0 && model.IsEqualText(u"K634") && chemi) model = m_modelFilter;
    if (!m_modelFilter.IsEmpty() && !m_modelFilter.IsEqual(model)) continue;
    CFileSpec file(row.folder + row.fileName);
    // A filter without an extension lists no file at all. The extension is compared without regard
    // to case.
    if (extension.IsEmpty() || file.GetExtension().CompareNoCase(extension) != 0) continue;
    // The derived hooks come last, so a check that opens the file is spent just on files which
    // passed the model, extension and attribute tests.
    if (!MatchesAttributeFilters(file) || !AcceptFileContent(file) || !AcceptFilePath(file)) continue;
    entries.push_back({row.description, file, selectFirst && i == 0});
  }
}

void CFileSelectComboField::OnDropDown() {
  // Forgetting the last answer makes ApplySelection refuse until a new selection has gone through
  // the browse step.
  m_lastBrowseResult = kNoSelection;
  Refill(true);
}

void CFileSelectComboField::SetFileName(const CStr& text) {
  // The text is stored first because Refill reads it to build and select the bound entry.
  if (m_boundText) *m_boundText = text;
  Refill(true);
}

bool CFileSelectComboField::CanChangeSelection() {
  m_lastBrowseResult = m_fixedDocumentType ? Browse(4, m_documentType) : BrowseForActiveDocument(4);
  if (m_lastBrowseResult == kNoSelection) return false;
  int selection = GetSelection();
  // An entry without a file, such as the extra first one, has value -1 and is refused here even
  // though the browse step has run.
  return selection >= 0 && GetItemValue(selection) != -1;
}

int CFileSelectComboField::BrowseForActiveDocument(uint16_t attributeId) {
  if (m_filter.CompareNoCaseText(u"*.ADP") != 0) {
    if (CMainFrameBase* frame = CMainFrameBase::GetMainFrame()) {
      if (CCoordSubset* subset = frame->GetActiveDocument(0, 0)) {
        // The first matching type wins. Type 10000 has no column kind, so it reaches the selector
        // without extra attribute columns, just as type 0 does.
        for (uint16_t type : {300, 501, 901, 10000, 1401, 650})
          if (subset->IsOfType(type)) return Browse(attributeId, type);
      }
    }
  }
  return Browse(attributeId, 0);
}

int CFileSelectComboField::Browse(uint16_t attributeId, uint16_t documentType) {
  int selection = GetSelection();
  if (selection < 0) {
    m_previousSelection = -1;
    return kNoSelection;
  }
  if (GetItemText(selection).IsEqual(m_browseCaption)) {
    SFileSelectMode mode = GetFileSelectMode(4);
    mode.SetTitleId(1613);
    mode.SetActionTextId(2429);
    mode.SetListFlag(false);
    mode.SetOptionFlag(!m_creator->CanCreate());
    CFileSelectorInfo* info = m_info ? m_info : &GetFallbackDirectoryInfo();
    const SFileKindInfo& kind = FindFileKindByText(m_filter);
    CFileSpec initial;
    if (kind.infoKey != kNoInfoKey && FileKindFolderExists(kind.infoKey))
      initial.SetFolder(ResolveLinkedFileSpec(GetKindFolder(kind.kind)));
    else
      initial.SetFolder(info->GetFolder());
    initial.SetFileName(m_filter);
    CFileSelector selector(mode, initial, info, 0, CStr(), nullptr);
    if (int32_t columns = documentType != 0 ? ColumnKindOfType(documentType) : 0)
      selector.AddAttributeColumnsOfKind(columns);
    selector.AddFileKindFilter(kind.kind);
    if (!selector.RunSelection() || selector.GetSelectedFile().IsEmpty()) {
      // A cancelled dialog puts back the entry that was selected before the browse entry was
      // clicked, so the combo does not stay on the browse caption.
      SelectItemRaw(m_previousSelection, true);
      m_selection = m_previousSelection;
      return kNoSelection;
    }
    // The browse entry is removed and added again after the new file, because ApplySelectionAt
    // takes the last item for it.
    int count = GetItemCount();
    if (count > 0 && IsBrowseEntryText(CHVComboBoxField::GetItemText(count - 1)))
      combobox::DeleteString(GetSafeHwnd(), count - 1);
    CFileSpec file(selector.GetSelectedFile());
    if (!file.FileExists() && m_creator->CanCreate()) m_creator->Create(file);
    CStr text = ReadAttributeText(file, attributeId);
    // The file goes in before its item, whose value is then the last index: with 5 files already
    // held, the new one gets value 5.
    m_files.push_back(file);
    int item = AddItem(text, static_cast<int32_t>(m_files.size()) - 1, true);
    AddItem(m_browseCaption, -1, false);
    SelectItemRaw(item, true);
    if (m_boundText) *m_boundText = text;
  }
  int now = GetSelection();
  // After a pick from the dialog the new item is compared with the selection from before, so
  // choosing a file there counts as a change like choosing it in the list.
  int answer = now == m_previousSelection ? kUnchanged : kChanged;
  m_previousSelection = now;
  return answer;
}

bool CFileSelectComboField::ApplySelectionAt(int selection, CFileSpec& file) {
  if (selection < 0) return false;
  // The browse entry is the last item. It and entries with value -1 leave both the bound text and
  // the caller's file untouched.
  if (m_browseEntry && selection == GetItemCount() - 1) return false;
  int32_t value = GetItemValue(selection);
  if (value < 0 || static_cast<size_t>(value) >= m_files.size()) return false;
  if (m_boundText) *m_boundText = GetItemText(selection);
  file = m_files[static_cast<size_t>(value)];
  return true;
}

bool CFileSelectComboField::ApplySelection(CFileSpec& file) {
  if (m_lastBrowseResult != kChanged) return false;
  return ApplySelectionAt(GetSelection(), file);
}

bool CFileSelectComboField::ApplySelectionForced(CFileSpec& file) { return ApplySelectionAt(GetSelection(), file); }
