/*
 * Lets the user choose the column of each position in six combo boxes, where the index of a row is
 * itself the column id. The boxes are filled from the column set once their controls are attached.
 * A choice goes into the set at once through OnColumnChanged, not when the dialog is confirmed, so
 * EditColumns also registers the set with the dialog as a data container.
 */
#include "reports/framework/columns/ColumnArrayDialog.h"

#include <vector>

#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/EventServer.h"

CColumnArrayDialogBase::CColumnArrayDialogBase(CColumnArrayBase& columns, platform::win::Hwnd parent,
                                               uint32_t templateId)
    : CHVFormDialog(parent, templateId), m_columns(columns) {
  for (int i = 0; i < CColumnArrayBase::kPositions; ++i) {
    const auto position = static_cast<size_t>(i);
    m_values[position] = 0;
    // The control ids run on from kFirstComboId in position order; OnColumnChanged relies on this
    // to get the position back by subtraction.
    CHVComboBoxTypedField<int>* combo = Add(MakeIntComboField(kFirstComboId + i, &m_values[position]));
    m_combos[position] = combo;
    combo->SelChangedEvents().Bind(this, kEventSelChanged, &CColumnArrayDialogBase::OnColumnChanged);
  }
}

bool CColumnArrayDialogBase::AttachFields() {
  const bool attached = CHVFormDialog::AttachFields();
  // The base has to attach the controls first, since the texts and selections go into them.
  RefreshColumnChoices();
  return attached;
}

void CColumnArrayDialogBase::RefreshColumnChoices() {
  for (int i = 0; i < CColumnArrayBase::kPositions; ++i) {
    CHVComboBoxTypedField<int>* combo = m_combos[static_cast<size_t>(i)];
    if (!combo) continue;
    std::vector<CStr> texts;
    m_columns.GetColumnTexts(i, texts);
    // Old rows go first, so a repeated refresh does not shift the indexes that serve as ids.
    combo->ClearItems();
    for (const CStr& text : texts) combo->AddControlText(text);
    combo->SelectItemRaw(m_columns.GetColumn(i), true);
  }
}

bool CColumnArrayDialogBase::OnColumnChanged(zEvent* event) {
  // Without an event the position is -1: nothing is stored, but the dialog is still marked
  // modified.
  const int position = event ? event->id - kFirstComboId : -1;
  if (position >= 0 && position < CColumnArrayBase::kPositions) {
    const int index = m_combos[static_cast<size_t>(position)]->GetSelection();
    // A negative index means no row is selected, and the position keeps its column.
    if (index >= 0) m_columns.SetColumn(position, index);
  }
  SetModified(true);
  return false;
}

bool CColumnArrayBase::EditColumns(platform::win::Hwnd parent, const CStr& caption) {
  // Without the template nothing could be chosen: the measuring tells the user, and no change is reported.
  if (!GetDialogTemplateSize(CColumnArrayDialogBase::kTemplateId).IsValid()) return false;
  if (parent == platform::win::kNoWindow) parent = platform::win::System().GetMainWindow();
  CColumnArrayDialogBase dialog(*this, parent, CColumnArrayDialogBase::kTemplateId);
  dialog.SetTitle(FormatId(CColumnArrayDialogBase::kTitleId, caption));
  // The set is handed over before the dialog runs, while it still holds the values that Cancel has
  // to bring back.
  dialog.AddDataContainer(*this);
  return dialog.RunModal();
}
