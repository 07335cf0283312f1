/*
 * Binds the fields of the dialog straight to the item it is given: name, titles and script choices
 * go into that item's own objects, so a caller who wants Cancel to work passes a copy. Library
 * changes and script choices both end in EnableTitles.
 */
#include "python/svt/ScrUDRDialog.h"

#include <memory>

#include "python/svt/ScrRptUDR.h"
#include "ui/fields/EditField.h"

namespace NScr {

namespace {

constexpr int kMaxTextLength = 80;

}  // namespace

CUDRDialog::CUDRDialog(platform::win::Hwnd parent, CScrRptUDR& item)
    : CMessageFormDlg(parent, kTemplateId),
      m_item(item),
      m_edit(*this, this, item.GetState().library, item.GetState().GetPartConfigs(), this) {
  Add(std::make_unique<CHVTextEditField>(kNameId, &m_item.NameRef(), kMaxTextLength));
  const SUDRState& state = item.GetState();
  // Control ids run in step with the parts: part 2 uses combo 2567 and title field 2552.
  for (int part = 0; part < kUDRPartCount; ++part) {
    const auto at = static_cast<size_t>(part);
    m_combos[at] = Add(std::make_unique<CUDRScriptsCombo>(kFirstComboId + part, state.library, state.configs[at]));
    m_combos[at]->SelChangedEvents().Bind(this, kEventSelChanged, &CUDRDialog::OnScriptChosen);
    m_titles[at] =
        Add(std::make_unique<CHVTextEditField>(kFirstTitleId + part, &state.configs[at]->title, kMaxTextLength));
  }
}

bool CUDRDialog::AttachFields() {
  const bool attached = CMessageFormDlg::AttachFields();
  Refill();
  m_edit.Refresh();
  return attached;
}

int CUDRDialog::OnScriptsChanged(void*) {
  Refill();
  return 1;
}

bool CUDRDialog::OnScriptChosen(zEvent*) {
  // Reads every combo, whichever raised the event; the titles are enabled afterwards because they
  // depend on the script ids just read.
  for (CUDRScriptsCombo* combo : m_combos)
    if (combo->ReadSelection()) SetModified(true);
  EnableTitles();
  return false;
}

void CUDRDialog::Refill() {
  for (CUDRScriptsCombo* combo : m_combos) combo->Fill();
  EnableTitles();
}

void CUDRDialog::EnableTitles() {
  // A script id of 0 means that the part has no script.
  for (size_t i = 0; i < m_combos.size(); ++i) m_titles[i]->Enable(m_combos[i]->GetConfig()->scriptId != 0);
}

}  // namespace NScr
