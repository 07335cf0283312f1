/*
 * Builds the backfill page from the controls its template holds and binds the check fields
 * straight to the record's members. The gas comes either from an adsorptive combo, when the
 * template has that control, or from a plain list filled with the record's own gas name and the
 * names found in the adsorptive folder. The constructor adds the fields, attaches them, fills the
 * list and then applies the hub's locks, in that order. Later changes arrive through the bound
 * handlers.
 */
#include "conditions/editors/analysis/GasAdsAnalysisBackfEditor.h"

#include <memory>

#include "conditions/editors/analysis/PartEditorHost.h"
#include "conditions/editors/combos/AdsorptiveComboHook.h"
#include "conditions/parts/BackfillAdsorptiveData.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/AttrCacheDb.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/CapabilityIds.h"
#include "persistence/subsets/SubsetOptions.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/StaticField.h"
#include "ui/lists/ComboBoxField.h"
#include "ui/lists/FileSelectComboField.h"

namespace {

constexpr uint16_t kMnemonicAttribute = 6;
constexpr int32_t kAdsorptiveFolderKey = 0;

bool Listed(const std::vector<CStr>& names, const CStr& name) {
  for (const CStr& listed : names)
    if (listed.CompareNoCase(name) == 0) return true;
  return false;
}

}  // namespace

// "He" is there whatever the input. With "he" present and the mnemonics "N2", "n2" and an empty
// one, the result is "He", "N2": the present name and "n2" are already listed and the empty name
// is skipped.
std::vector<CStr> BackfillGasNames(const CStr& present, const std::vector<CStr>& mnemonics) {
  std::vector<CStr> names{CStr(u"He")};
  if (!present.IsEmpty() && !Listed(names, present)) names.push_back(present);
  for (const CStr& mnemonic : mnemonics)
    if (!mnemonic.IsEmpty() && !Listed(names, mnemonic)) names.push_back(mnemonic);
  return names;
}

CGasAdsAnalysisBackfEditor::CGasAdsAnalysisBackfEditor(uint32_t templateId, CGasAdsAnalysisBackf* record,
                                                       platform::win::Hwnd parent, const CFileSpec& file,
                                                       CTermBackfillAdsorptiveData* terminationGas)
    : CHVEditor(templateId, ContainerOfWindow(parent), record, file, {}, parent), m_record(record) {
  // Mask 5 is mask 7 without bit 2, so with this capability the fields given the mask are not
  // locked by that state bit.
  const uint16_t lock = m_record->GetSharedState().HasCapability(NCapability::kEditWhileShared) != 0 ? 5 : 7;
  auto& windows = platform::win::System();
  const auto has = [&](int id) { return windows.GetDlgItem(GetSafeHwnd(), id) != platform::win::kNoWindow; };
  if (has(kBackfillSampleId)) {
    m_backfillSample = AddCheckField(&m_record->m_backfillSample, kBackfillSampleId);
    m_backfillSample->ChangedEvents().Bind(this, kEventValueChanged,
                                           &CGasAdsAnalysisBackfEditor::OnBackfillSampleChanged);
    AddStateLock(m_backfillSample, lock);
  }
  CHVCheckField* termination = AddCheckField(&m_record->m_terminationBackfill, kTerminationId);
  termination->ChangedEvents().Bind(this, kEventValueChanged, &CGasAdsAnalysisBackfEditor::OnTerminationChanged);
  AddStateLock(termination, lock);
  CHVStaticField* label = AddStaticField(kGasLabelId);
  termination->EnableWhenChecked(label);
  AddStateLock(label, lock);
  if (has(kTermGasComboId)) {
    const bool pureOnly = m_record->GetSharedState().HasCapability(NCapability::kBlends) == 0;
    // A form with the combo control but no gas subset gets neither chooser, so m_gasCombo and
    // m_gasList can both be null.
    if (terminationGas)
      if (std::unique_ptr<CHVField> combo = MakeAdsorptiveCombo(kTermGasComboId, *terminationGas, pureOnly)) {
        m_gasCombo = Add(std::move(combo));
        AddStateLock(m_gasCombo, 7);
      }
  } else {
    m_gasList = Add(std::make_unique<CHVComboBoxField>(kGasListId));
    m_gasList->SelChangedEvents().Bind(this, kEventSelChanged, &CGasAdsAnalysisBackfEditor::OnGasSelected);
    AddStateLock(m_gasList, lock);
  }
  AttachFields();
  if (m_gasList) FillGasList();
  ApplyHubStateLocks(true);
  // Runs after the hub's locks because it sets the combo's enabled state itself.
  ApplyGasComboEnable();
}

void CGasAdsAnalysisBackfEditor::ApplyGasComboEnable() {
  CHVIHub* hub = GetHub();
  if (!m_gasCombo || !hub || GetHubIdentity().IsEmpty()) return;
  uint16_t status = 0;
  // Returns before Enable so that a lock from state bit 2 is not undone. A status that was not
  // granted does not count as a lock.
  if (hub->AskStatus(this, GetHubIdentity(), status) == kHVIGranted && (status & 2) != 0) return;
  m_gasCombo->Enable(m_record->m_terminationBackfill != 0);
}

bool CGasAdsAnalysisBackfEditor::OnTerminationChanged(zEvent* /*event*/) {
  ApplyGasComboEnable();
  return true;
}

CGasAdsAnalysisBackfEditor::~CGasAdsAnalysisBackfEditor() = default;

std::vector<CStr> CGasAdsAnalysisBackfEditor::AdsorptiveMnemonics() const {
  std::vector<CStr> mnemonics;
  CFileManager* files = GetFileManager();
  const CFileSpec folder = GetKeyFolder(kAdsorptiveFolderKey);
  // Without a file manager or folder the result is empty; the gas list still offers "He" and the
  // record's name.
  if (!files || folder.GetFolder().IsEmpty()) return mnemonics;
  std::vector<SFileListEntry> rows;
  files->ListFolder(folder, rows, {}, {});
  const CFileSpec adp(u"*.ADP");
  for (const SFileListEntry& row : rows) {
    const CFileSpec path(row.folder + row.fileName);
    // A file without a mnemonic may add an empty text here, since BackfillGasNames drops empty
    // names.
    if (path.IsSameExtension(adp)) mnemonics.push_back(files->GetAttributeText(path, kMnemonicAttribute));
  }
  return mnemonics;
}

void CGasAdsAnalysisBackfEditor::FillGasList() {
  m_gasList->ClearItems();
  const std::vector<CStr> names = BackfillGasNames(m_record->m_backfillGasName, AdsorptiveMnemonics());
  for (const CStr& name : names) m_gasList->AddItemText(name);
  m_gasList->SelectItemByText(m_record->m_backfillGasName, true);
  // Set last, so that selection events raised during the first fill are ignored by OnGasSelected
  // and do not write to the record.
  m_listFilled = true;
}

bool CGasAdsAnalysisBackfEditor::OnBackfillSampleChanged(zEvent* /*event*/) {
  if (m_record->m_backfillSample != 0) return true;
  // The record already holds 0 when this runs, so a No must put 1 back and refresh the fields to
  // show the box checked again.
  if (SMessageReply::IsNo(AskYesNoId(kClearQuestionId, nullptr, 2))) {
    m_record->m_backfillSample = 1;
    RefreshFields();
  }
  SetModified(true);
  return true;
}

bool CGasAdsAnalysisBackfEditor::OnGasSelected(zEvent* /*event*/) {
  const int selection = m_gasList->GetSelection();
  // A negative selection means no item is chosen; the record then keeps its gas name.
  if (!m_listFilled || selection < 0) return true;
  m_record->m_backfillGasName = m_gasList->GetItemText(selection);
  SetModified(true);
  return true;
}
