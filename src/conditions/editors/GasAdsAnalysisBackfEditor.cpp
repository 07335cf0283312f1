/*
 * Edits the backfill record through two check boxes and, on forms without the adsorptive combo, a
 * list of gas names. The constructor adds fields for the controls the form has, attaches them,
 * fills the list and applies the locks last. The names come from the record and from the
 * adsorptive files in their folder. The handlers then write the user's choices back to the record
 * and mark the editor modified.
 */
#include "conditions/editors/GasAdsAnalysisBackfEditor.h"

#include <memory>

#include "conditions/GasAdsAnalysisBackf.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/AttrCacheDb.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetOptions.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/StaticField.h"
#include "ui/lists/ComboBoxField.h"
#include "ui/lists/FileSelectComboField.h"

namespace {

constexpr uint16_t kMnemonicAttribute = 6;
constexpr int32_t kAdsorptiveFolderKind = 0;

bool Listed(const std::vector<CStr>& names, const CStr& name) {
  for (const CStr& listed : names)
    if (listed.CompareNoCase(name) == 0) return true;
  return false;
}

}  // namespace

// Helium comes first, then the record's present gas, then the file mnemonics in their order; empty
// names and repeats that differ only in case are dropped. With present "N2" and mnemonics "he",
// "Ar", "n2" the list is "He", "N2", "Ar".
std::vector<CStr> BackfillGasNames(const CStr& present, const std::vector<CStr>& mnemonics) {
  std::vector<CStr> names{CStr(u"He")};
  if (!present.IsEmpty() && !Listed(names, present)) names.push_back(present);
  for (const CStr& mnemonic : mnemonics)
    if (!mnemonic.IsEmpty() && !Listed(names, mnemonic)) names.push_back(mnemonic);
  return names;
}

CGasAdsAnalysisBackfEditor::CGasAdsAnalysisBackfEditor(uint32_t templateId, CGasAdsAnalysisBackf* record,
                                                       platform::win::Hwnd parent, const CFileSpec& file)
    : CHVEditor(templateId, nullptr, record, file, {}, parent), m_record(record) {
  // Each bit of the mask is a hub state that locks the field: 7 locks in states 1, 2 and 4, while
  // 5 leaves the fields open in state 2.
  const uint16_t lock = m_record->GetSharedState().HasCapability(0x200E) != 0 ? 5 : 7;
  auto& windows = platform::win::System();
  const auto has = [&](int id) { return windows.GetDlgItem(GetSafeHwnd(), id) != platform::win::kNoWindow; };
  if (has(kBackfillSampleId)) {
    m_backfillSample = AddCheckField(&m_record->m_backfillSample, kBackfillSampleId);
    m_backfillSample->ChangedEvents().Bind(this, kEventValueChanged,
                                           &CGasAdsAnalysisBackfEditor::OnBackfillSampleChanged);
    AddStateLock(m_backfillSample, lock);
  }
  CHVCheckField* termination = AddCheckField(&m_record->m_terminationBackfill, kTerminationId);
  AddStateLock(termination, lock);
  CHVStaticField* label = AddStaticField(kGasLabelId);
  termination->EnableWhenChecked(label);
  AddStateLock(label, lock);
  // The adsorptive combo 12661 of the termination-gas form belongs to the adsorptive choosers; the
  // name list serves the forms without it.
  if (!has(12661)) {
    m_gasList = Add(std::make_unique<CHVComboBoxField>(kGasListId));
    m_gasList->SelChangedEvents().Bind(this, kEventSelChanged, &CGasAdsAnalysisBackfEditor::OnGasSelected);
    AddStateLock(m_gasList, lock);
  }
  AttachFields();
  if (m_gasList) FillGasList();
  ApplyHubStateLocks(true);
}

CGasAdsAnalysisBackfEditor::~CGasAdsAnalysisBackfEditor() = default;

// Returns an empty list when there is no file manager or no folder for the kind, so the gas list
// still offers helium and the record's own gas.
std::vector<CStr> CGasAdsAnalysisBackfEditor::AdsorptiveMnemonics() const {
  std::vector<CStr> mnemonics;
  CFileManager* files = GetFileManager();
  const CFileSpec folder = GetKindFolder(kAdsorptiveFolderKind);
  if (!files || folder.GetFolder().IsEmpty()) return mnemonics;
  std::vector<SFileListEntry> rows;
  files->ListFolder(folder, rows, {}, {});
  const CFileSpec adp(u"*.ADP");
  for (const SFileListEntry& row : rows) {
    const CFileSpec path(row.folder + row.fileName);
    if (path.IsSameExtension(adp)) mnemonics.push_back(files->GetAttributeText(path, kMnemonicAttribute));
  }
  return mnemonics;
}

// Including the record's gas in the names ensures there is an item to select even when no
// adsorptive file has it. The flag is set last, so selection events raised during filling don't
// write to the record.
void CGasAdsAnalysisBackfEditor::FillGasList() {
  m_gasList->ClearItems();
  const std::vector<CStr> names = BackfillGasNames(m_record->m_backfillGasName, AdsorptiveMnemonics());
  for (const CStr& name : names) m_gasList->AddItemText(name);
  m_gasList->SelectItemByText(m_record->m_backfillGasName, true);
  m_listFilled = true;
}

// Only clearing the check asks for confirmation. On a No the record is set back to 1 and the
// fields are refreshed, so that the box shows the check again.
bool CGasAdsAnalysisBackfEditor::OnBackfillSampleChanged(zEvent* /*event*/) {
  if (m_record->m_backfillSample != 0) return true;
  if (SMessageReply::IsNo(AskYesNoId(kClearQuestionId, nullptr, 2))) {
    m_record->m_backfillSample = 1;
    RefreshFields();
  }
  SetModified(true);
  return true;
}

bool CGasAdsAnalysisBackfEditor::OnGasSelected(zEvent* /*event*/) {
  const int selection = m_gasList->GetSelection();
  if (!m_listFilled || selection < 0) return true;
  m_record->m_backfillGasName = m_gasList->GetItemText(selection);
  SetModified(true);
  return true;
}
