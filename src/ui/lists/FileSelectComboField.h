// CFileSelectComboField: the combo of the documents of one kind. It lists the kind's folder (every
// folder of a library) by description, keeps the chosen file, refills when the folder changes and
// runs the file selector from its browse entry.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/lists/ComboAddBrowseCtrl.h"

class CFileSelectorInfo;

// One collected entry, before the list is shown.
struct SComboEntry {
  CStr text;
  CFileSpec file;  // empty: no file
  bool selected = false;
};

class CFileSelectComboField : public CComboAddBrowseCtrl {
 public:
  enum EBrowseResult : int { kNoSelection = 0, kUnchanged = 1, kChanged = 2 };

  CFileSelectComboField(int controlId, CFileSelectorInfo* info, CStr* boundText, const CStr& filter,
                        const CStr& extraFirstEntry, bool keepBoundEntry, const CStr& modelFilter,
                        bool fixedDocumentType, uint16_t documentType);
  CFileSelectComboField(int controlId, CFileSelectorInfo* info, CStr* boundText, const CStr& filter,
                        bool keepBoundEntry, const CStr& modelFilter, bool fixedDocumentType, uint16_t documentType);

  void UpdateControl() override { Refill(true); }
  bool CanChangeSelection() override;
  void OnDropDown() override;
  void FillList() override { Refill(false); }

  // Collects the entries of the folder; derived combos add their own first.
  virtual void CollectEntries(std::vector<SComboEntry>& entries);
  // Hooks of derived combos: refuse a file by its content or by its path.
  virtual bool AcceptFileContent(const CFileSpec&) { return true; }
  virtual bool AcceptFilePath(const CFileSpec&) { return true; }

  // Fills the list when the folders changed, or always with force; answers whether it filled.
  bool Refill(bool force);
  // Other names of the refill used by callers.
  bool RefreshFromFolder() { return Refill(false); }
  bool FillForActiveDocument() { return Refill(true); }

  // A list that holds no file of the folder shows this text with the folder's path (%1%) above the browse
  // entry, so that the user sees where the files are expected; 0 for none.
  void SetEmptyListText(uint32_t stringId) { m_emptyListText = stringId; }

  CStr* GetFileName() const { return m_boundText; }
  void SetFileName(const CStr& text);
  void ClearSelectFirst() { m_selectFirst = false; }

  // The chosen file; the plain form only after a browse step that changed the selection.
  bool ApplySelection(CFileSpec& file);
  bool ApplySelectionForced(CFileSpec& file);

  // The browse step of a selection change: 0 no selection, 1 unchanged, 2 changed.
  int Browse(uint16_t attributeId, uint16_t documentType);
  int BrowseForActiveDocument(uint16_t attributeId);
  int GetLastBrowseResult() const { return m_lastBrowseResult; }

 private:
  bool ApplySelectionAt(int selection, CFileSpec& file);
  // The folder (or library) the entries are listed from; empty when the kind has none.
  CFileSpec ListedLocation() const;

  bool m_keepBoundEntry;
  CStr m_modelFilter;
  CStr m_extraFirstEntry;
  bool m_selectFirst = true;
  int m_lastBrowseResult = kNoSelection;
  bool m_fixedDocumentType;
  uint16_t m_documentType;
  uint32_t m_emptyListText = 0;
};

// A file-select combo over a directory record, bound text and filter; the flag keeps the bound entry
// and a display text becomes the extra first entry.
std::unique_ptr<CFileSelectComboField> MakeFileSelectComboField(int controlId, CFileSelectorInfo* info, CStr* boundText,
                                                                const CStr& filter, bool flag,
                                                                const CStr& displayText = CStr());

// The file subsystem's folder memory of a file kind as the combos reach it: the kind's own library
// info when its folder exists, else the directory info of the kind; and its resolved plain folder.
CFileSelectorInfo& GetDirectoryInfoByType(int32_t kind);
CFileSpec GetKindFolder(int32_t kind);
// The folder of the kind that carries the file type key (key 0: the adsorptive property files).
CFileSpec GetKeyFolder(int32_t key);
