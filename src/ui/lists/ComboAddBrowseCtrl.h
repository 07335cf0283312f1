// CComboAddBrowseCtrl: a combo box bound to a text member that lists documents by description and
// ends with a browse entry; choosing the browse entry runs the file selector. Per-file attribute
// filters decide which files may be listed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "ui/lists/ComboBoxField.h"

class CDataContainer;
class CFileSelectorInfo;

// Makes a document for a browsed file that does not exist yet. No creator of the system makes one, so
// a browsed file must exist.
class CComboBrowseCreate {
 public:
  virtual ~CComboBrowseCreate() = default;
  virtual bool CanCreate() { return false; }
  // An object made for the file (destroyed by the caller); null when none.
  virtual std::unique_ptr<CDataContainer> Create(const CFileSpec&) { return nullptr; }
};

struct SAttributeFilter {
  bool mustEqual = true;
  CStr value;
  uint16_t attributeId = 0;
};

class CComboAddBrowseCtrl : public CHVComboBoxField {
 public:
  static constexpr char16_t kBullet = u'\u2022';
  static constexpr uint16_t kClearFilters = 0x7FFF;

  CComboAddBrowseCtrl(int controlId, CStr* boundText, CFileSelectorInfo* info, const CStr& filter);

  bool AttachToEditor(CHVEditorBase* editor) override;
  void* GetBoundData() const override { return m_boundText; }
  // The item's text without a leading bullet and blank.
  CStr GetItemText(int index) const override;
  void OnEditTextChanged() override;
  // Fills the list; here: the browse entry.
  virtual void FillList();

  // The browse entry ("• " and the caption), added at the end when enabled.
  CStr GetBrowseEntryText() const;
  bool IsBrowseEntryText(const CStr& text) const;
  void AddBrowseEntry();
  void SetBrowseEntry(bool enabled) { m_browseEntry = enabled; }
  bool HasBrowseEntry() const { return m_browseEntry; }
  const CStr& GetBrowseCaption() const { return m_browseCaption; }
  // The edit part's text for a combo with one, else empty.
  CStr GetCurrentEntryText() const;

  void AddAttributeFilter(uint16_t attributeId, const CStr& text, bool mustEqual);
  void AddAttributeFilterNumber(uint16_t attributeId, int number);
  bool MatchesAttributeFilters(const CFileSpec& file) const;
  bool AcceptsFile(const CFileSpec& file) const { return MatchesAttributeFilters(file); }

  void SetChosenText(const CStr& text);
  CStr* GetBoundText() const { return m_boundText; }
  const std::vector<CFileSpec>& GetFileList() const { return m_files; }
  void SetCreator(std::shared_ptr<CComboBrowseCreate> creator) { m_creator = std::move(creator); }

  // Whether a folder of the location changed since the last test (a folder seen for the first time
  // counts as changed).
  bool HasFolderChanged();

 protected:
  // A file's attribute text: through the file manager, else read from the file; empty when unreadable.
  static CStr ReadAttributeText(const CFileSpec& file, uint16_t attributeId);

  std::vector<CFileSpec> m_files;
  CStr* m_boundText;
  CStr m_browseCaption;
  CStr m_filter;
  CFileSelectorInfo* m_info;
  bool m_library = false;
  int m_previousSelection = -1;
  std::map<std::u16string, int64_t> m_folderTimes;
  std::shared_ptr<CComboBrowseCreate> m_creator;
  bool m_browseEntry = true;
  std::vector<SAttributeFilter> m_filters;
};
