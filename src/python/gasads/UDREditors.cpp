/*
 * Lets a user edit the parts of a gas report, each tied to a script, together with the script
 * library they share. CUDREditor binds its fields to the state's own configs, while CUDRDlg binds
 * them to copies that CanOk writes back. In both, a combo selection is read into the part's config
 * first, and the scriptId found there then decides which other fields are enabled. Both hand
 * themselves to CUDREditPressures as the editor before it opens the pressures dialog.
 */
#include "python/gasads/UDREditors.h"

#include <set>
#include <utility>

#include "app/FileSubsystem.h"
#include "platform/resources/ResourceTemplates.h"
#include "python/library/UDRScripts.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"

namespace NGasAds {

namespace {

constexpr int kMaxTitleLength = 80;

// The control ids the template holds; every id counts without a template (the fields then stay unattached).
class CTemplateItems {
 public:
  explicit CTemplateItems(uint32_t templateId) {
    if (const auto found = platform::resources::FindDialogTemplate(templateId))
      for (const auto& item : found->items) m_ids.insert(item.id);
  }
  bool Has(int id) const { return m_ids.count(id) != 0; }

 private:
  std::set<int> m_ids;
};

// Null for an empty pointer as well as for a config of another type, so callers test the result.
SUDRConfig* GasConfig(const std::shared_ptr<SUDRConfigBase>& config) { return dynamic_cast<SUDRConfig*>(config.get()); }

// Without a file subsystem nothing counts as locked.
bool IsLocked() {
  const CFileSubsystem* files = GetFileSubsystem();
  return files && files->IsRestrictUser();
}

}  // namespace

bool CUDREditPressures::EditPressures(int part) {
  // The range is tested while part is still signed: -1 cast to size_t would become a huge index.
  if (!m_editor || part < 0 || part >= kUDRPartCount) return false;
  SUDRConfig* config = GasConfig(m_configs[static_cast<size_t>(part)]);
  return config && m_type.EditReportPressures(*m_editor, config->pressureRange);
}

CUDREditor::CUDREditor(uint32_t templateId, const std::shared_ptr<SUDRStateBase>& state, CUDRType& type,
                       std::unique_ptr<CUDREditPressures> pressures, platform::win::Hwnd parent)
    : CHVEditor(templateId, nullptr, &type, type.GetFileName(), {}, parent),
      m_configs(state->GetPartConfigs()),
      m_library(state->library),
      m_pressures(std::move(pressures)) {
  const CTemplateItems items(templateId);
  for (int i = 0; i < kUDRPartCount; ++i) {
    SRow& row = m_rows[static_cast<size_t>(i)];
    // The row's address goes to the combo's event binding and to the button below, so rows must
    // stay in place in m_rows while those fields live.
    row.owner = this;
    row.index = i;
    const std::shared_ptr<SUDRConfigBase>& config = m_configs[static_cast<size_t>(i)];
    // A row's control id is the base plus its index: row 2 has combo 2567, pressures 2572 and
    // title 2552. Combo ids have room for five rows before they would run into kPressuresId at
    // 2570. A control the template lacks leaves its pointer null, hence the tests in EnableRow and
    // OnScriptsChanged.
    if (items.Has(kComboId + i)) {
      auto combo = std::make_unique<CUDRScriptsCombo>(kComboId + i, m_library, config);
      combo->ClearModifyNotice();
      combo->SelChangedEvents().Bind(&row, kEventSelChanged, &SRow::OnSelChanged);
      row.combo = Add(std::move(combo));
    }
    if (items.Has(kPressuresId + i))
      row.pressures = Add(std::make_unique<CHVButtonField>(kPressuresId + i, &row, &SRow::OnClicked));
    if (items.Has(kOverlaysId + i)) row.overlays = AddCheckField(&config->includeOverlays, kOverlaysId + i);
    if (items.Has(kTitleId + i)) row.title = AddTextEditField(kTitleId + i, &config->title, kMaxTitleLength);
  }
  m_scripts = new CUDRScriptsSubEditor(this, m_library, m_configs, this);  // owned by this editor
  AttachFields();
  for (int i = 0; i < kUDRPartCount; ++i) {
    if (CUDRScriptsCombo* combo = m_rows[static_cast<size_t>(i)].combo) combo->Fill();
    EnableRow(i);
  }
  m_scripts->Refresh();
  if (m_pressures) m_pressures->SetEditor(this);
  ApplyHubStateLocks(true);
  // Comes last, so that nothing above enables a field again. Later changes cannot either, as
  // EnableRow returns early while locked.
  if (IsLocked()) {
    DisableAllFields();
    m_scripts->DisableAllFields();
  }
}

void CUDREditor::EnableRow(int row) {
  if (row < 0 || row >= kUDRPartCount || IsLocked()) return;
  const SRow& fields = m_rows[static_cast<size_t>(row)];
  // A scriptId of 0 means the part has no script. The combo is left alone here, so a script can
  // still be chosen for such a row.
  const bool on = m_configs[static_cast<size_t>(row)]->scriptId != 0;
  if (fields.pressures) fields.pressures->Enable(on);
  if (fields.overlays) fields.overlays->Enable(on);
  if (fields.title) fields.title->Enable(on);
}

int CUDREditor::OnScriptsChanged(void*) {
  // The combos share one library, so a change to it refills them all, not just one row.
  for (int i = 0; i < kUDRPartCount; ++i) {
    if (CUDRScriptsCombo* combo = m_rows[static_cast<size_t>(i)].combo) combo->Fill();
    EnableRow(i);
  }
  return 0;
}

bool CUDREditor::OnComboChanged(int row) {
  // The row must be in range, since GetCombo indexes without a check; SRow passes its own index.
  CUDRScriptsCombo* combo = GetCombo(row);
  if (!combo) return false;
  // Must precede EnableRow, which goes by the config's scriptId.
  combo->ReadSelection();
  EnableRow(row);
  SetModified(true);
  return true;
}

bool CUDREditor::OnPressuresClicked(int row) {
  if (!m_pressures) return false;
  m_pressures->SetEditor(this);
  return m_pressures->EditPressures(row);
}

CUDRDlg::CUDRDlg(platform::win::Hwnd parent, uint32_t templateId, int part, const std::shared_ptr<SUDRStateBase>& state,
                 CHVEditor* owner, std::unique_ptr<CUDREditPressures> pressures, bool showOverlays)
    : CInteractiveModalDialog(parent, owner, templateId, nullptr),
      m_index(part),
      m_state(state),
      m_library(std::make_shared<CUDRScripts>(*state->library)),
      m_pressures(std::move(pressures)) {
  const UDRPartConfigs configs = state->GetPartConfigs();
  // A config that is not a SUDRConfig leaves its copy null, and CanOk then skips that part.
  for (size_t i = 0; i < configs.size(); ++i)
    if (const SUDRConfig* config = GasConfig(configs[i])) m_copies[i] = std::make_shared<SUDRConfig>(*config);
  // Leaves m_part, the list and the field pointers null, which the other methods allow for.
  if (part < 0 || part >= kUDRPartCount || !m_copies[static_cast<size_t>(part)]) return;
  m_part = m_copies[static_cast<size_t>(part)];
  m_title = AddTextEditField(CUDREditor::kTitleId, &m_part->title, kMaxTitleLength);
  auto combo = std::make_unique<CUDRScriptsCombo>(CUDREditor::kComboId, m_library, m_part);
  combo->SelChangedEvents().Bind(this, kEventSelChanged, &CUDRDlg::OnComboChanged);
  m_combo = Add(std::move(combo));
  m_list = std::make_unique<CUDRScriptListEdit>(*this, this, m_library, m_copies, this);
  if (m_pressures) {
    // Points the pressures helper at the copies, so that a range edited here is also dropped on
    // Cancel.
    m_pressures->SetConfigs(m_copies);
    m_pressuresButton =
        Add(std::make_unique<CHVButtonField>(CUDREditor::kPressuresId, this, &CUDRDlg::OnPressuresClicked));
  }
  if (showOverlays) m_overlays = AddCheckField(&m_part->includeOverlays, CUDREditor::kOverlaysId);
}

bool CUDRDlg::AttachFields() {
  const bool attached = CInteractiveModalDialog::AttachFields();
  if (m_combo) m_combo->Fill();
  if (m_list) m_list->Refresh();
  EnableFields();
  return attached;
}

void CUDRDlg::EnableFields() {
  const bool on = m_part && m_part->scriptId != 0;
  for (CHVField* field :
       {static_cast<CHVField*>(m_pressuresButton), static_cast<CHVField*>(m_overlays), static_cast<CHVField*>(m_title)})
    if (field) field->Enable(on);
}

bool CUDRDlg::CanOk() {
  // A refusal by the base class leaves the report's state untouched.
  if (!CInteractiveModalDialog::CanOk()) return false;
  // The edits reach the report only now.
  const UDRPartConfigs configs = m_state->GetPartConfigs();
  for (size_t i = 0; i < configs.size(); ++i) {
    SUDRConfig* target = GasConfig(configs[i]);
    const SUDRConfig* edited = GasConfig(m_copies[i]);
    if (target && edited) {
      // Assigns into the existing objects, so other holders of these configs see the new values.
      // Only the base part and the pressure range are carried over; a further member of SUDRConfig
      // would need its own line here.
      static_cast<SUDRConfigBase&>(*target) = static_cast<const SUDRConfigBase&>(*edited);
      target->pressureRange.CopyFrom(edited->pressureRange);
    }
  }
  *m_state->library = *m_library;
  return true;
}

int CUDRDlg::OnScriptsChanged(void*) {
  if (m_combo) m_combo->Fill();
  EnableFields();
  return 0;
}

bool CUDRDlg::OnComboChanged(zEvent*) {
  if (!m_combo) return false;
  m_combo->ReadSelection();
  EnableFields();
  return true;
}

bool CUDRDlg::OnPressuresClicked(zEvent*) {
  if (!m_pressures) return false;
  // The dialog hands itself over only here, and EditPressures returns false without an editor.
  m_pressures->SetEditor(this);
  return m_pressures->EditPressures(m_index);
}

}  // namespace NGasAds
