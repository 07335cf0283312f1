/*
 * Edits gas dosing options in one of two layouts: a few compact fields, or a list of entries with
 * insert, edit, delete and reset buttons. In the list layout the entries' pressures rise to a peak
 * and then fall, and inserting and editing both guard that order. m_currentIndex ties the list to
 * the record: it runs from 0 to the entry count, where the count itself stands for the blank last
 * line. Handlers take the selection from the list, change the record, rebuild the list, and finish
 * by updating the buttons.
 */
#include "conditions/editors/tables/GasAdsDoseOptEditor.h"

#include <memory>

#include "conditions/editors/analysis/PartEditorHost.h"
#include "conditions/editors/tables/GasAdsDoseOptEntryDlg.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "gas/editors/MinMaxSubEditor.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/CapabilityIds.h"
#include "persistence/subsets/SubsetOptions.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/FieldContainerBase.h"
#include "ui/fields/NumericEditField.h"
#include "ui/lists/ListBoxField.h"

namespace {

constexpr uint16_t kLockMask = 5;

// Pressures count as equal when they display the same, so two values that differ only beyond the
// shown digits are duplicates.
bool ShowSame(double a, double b) { return DPressureRel(a).DisplaysSame(b); }

// Dereferences the entry unchecked, so the index must be below the entry count.
double PressureAt(const CGasAdsDoseOpt& options, uint16_t index) {
  return options.GetEntry(index)->GetPressure().GetValue();
}

}  // namespace

CGasAdsDoseOptEditor::CGasAdsDoseOptEditor(uint32_t templateId, CGasAdsDoseOpt* options, platform::win::Hwnd parent,
                                           const CFileSpec& file, bool absolute)
    : CHVEditor(templateId, ContainerOfWindow(parent), options, file, {}, parent),
      m_options(options),
      m_absolute(absolute) {
  CGasAdsDoseOpt& o = *m_options;
  // Without the capability no list or buttons are made and m_list stays null, which later methods
  // use as the sign of the compact layout.
  if (o.GetSharedState().HasCapability(NCapability::kDoseOptions) == 0) {
    CHVCheckField* flag1 = AddCheckField(&o.m_compactFlag1, 11621);
    CHVNumericEditField<double>* amount1 =
        AddNumericEditFieldRanged(*this, 11622, &o.m_compactAmount1, 7, 5, 0.00045, 2.23074);
    CHVCheckField* flag2 = AddCheckField(&o.m_compactFlag2, 11624);
    CHVNumericEditField<double>* amount2 =
        AddNumericEditFieldRanged(*this, 11625, &o.m_compactAmount2, 2, 6, 4.5e-05, 44.570159);
    CHVField* pressure = AddNumericEditFieldRanged(*this, 11627, &o.m_compactPressure, 7, 4, 0, 760);
    CHVField* number = AddNumericEditFieldRanged(*this, 11632, &o.m_compactNumber, 3, 1, 0, 100);
    flag1->EnableWhenChecked(amount1);
    flag2->EnableWhenChecked(amount2);
    for (CHVField* field : {static_cast<CHVField*>(flag1), static_cast<CHVField*>(amount1),
                            static_cast<CHVField*>(flag2), static_cast<CHVField*>(amount2), pressure, number})
      AddStateLock(field, kLockMask);
  } else {
    m_insert = Add(std::make_unique<CHVButtonField>(kInsertId, this, &CGasAdsDoseOptEditor::OnInsertEntry));
    m_edit = Add(std::make_unique<CHVButtonField>(kEditId, this, &CGasAdsDoseOptEditor::OnEditEntry));
    m_reset = Add(std::make_unique<CHVButtonField>(kResetId, this, &CGasAdsDoseOptEditor::OnResetEntries));
    m_delete = Add(std::make_unique<CHVButtonField>(kDeleteId, this, &CGasAdsDoseOptEditor::OnDeleteEntry));
    m_list = Add(std::make_unique<CHVListBoxField>(kListId));
    m_list->SelChangedEvents().Bind(this, kEventSelChanged, &CGasAdsDoseOptEditor::OnListSelChange);
    m_list->SelChangedEvents().Bind(this, kEventDoubleClicked, &CGasAdsDoseOptEditor::OnListDoubleClick);
  }
  // The low-pressure group is independent of the layout and appears only where the template has
  // its check box.
  if (platform::win::System().GetDlgItem(GetSafeHwnd(), kLowPressureFlagId) != platform::win::kNoWindow) {
    CHVCheckField* flag = AddCheckField(&o.m_lowPressureFlag, kLowPressureFlagId);
    CHVNumericEditField<double>* amount =
        AddNumericEditFieldRanged(*this, 11636, &o.m_lowPressureAmount, 7, 4, 0.01, 50);
    CHVField* text = AddStaticField(11640);
    CHVNumericEditField<double>* lower =
        AddNumericEditFieldRanged(*this, kLowPressureLowerId, &o.m_lowPressureLower, 6, 2, 0, 999);
    CHVNumericEditField<double>* upper =
        AddNumericEditFieldRanged(*this, kLowPressureUpperId, &o.m_lowPressureUpper, 6, 2, 0, 999);
    for (CHVField* field :
         {static_cast<CHVField*>(amount), text, static_cast<CHVField*>(lower), static_cast<CHVField*>(upper)})
      flag->EnableWhenChecked(field);
    AddStateLock(flag, kLockMask);
    for (CHVField* field :
         {static_cast<CHVField*>(amount), text, static_cast<CHVField*>(lower), static_cast<CHVField*>(upper)})
      AddStateLock(field, kLockMask);
    new CHVMinMaxSubEditor<double>(this, lower, upper, 0.0);  // owned by the editor
  }
  AttachFields();
  if (CHVIHub* hub = GetHub(); hub && !GetHubIdentity().IsEmpty()) {
    uint16_t status = 0;
    // Status 1 locks outright; status 2 locks only when the record lacks the kEditWhileShared
    // capability.
    if (hub->AskStatus(this, GetHubIdentity(), status) == kHVIGranted &&
        (status == 1 || (status == 2 && o.GetSharedState().HasCapability(NCapability::kEditWhileShared) == 0))) {
      // The list and its buttons have no state lock of their own, so UpdateButtons needs this flag
      // to keep them disabled.
      m_locked = true;
      ApplyStateLocks(kLockMask, true);
    }
  }
  // Comes after the lock decision because in the list layout it ends in UpdateButtons, which reads
  // m_locked.
  OnUnitsChanged();
}

CGasAdsDoseOptEditor::~CGasAdsDoseOptEditor() = default;

void CGasAdsDoseOptEditor::SetAbsolutePressure(bool absolute) {
  m_absolute = absolute;
  OnUnitsChanged();
}

// Also does the first fill of the list. The unit captions are set in both layouts, the rest only
// where there is a list.
void CGasAdsDoseOptEditor::OnUnitsChanged() {
  auto& windows = platform::win::System();
  const CStr format(u"(%s)");
  const CStr pressureUnit =
      m_absolute ? DPressureAbs::Definition().GetUnitLabelText() : DPressureRel::Definition().GetUnitLabelText();
  windows.SetWindowText(windows.GetDlgItem(GetSafeHwnd(), 11653), FormatStr(format, pressureUnit).Text());
  windows.SetWindowText(windows.GetDlgItem(GetSafeHwnd(), 11654),
                        FormatStr(format, DDoseIncrement::Definition().GetUnitLabelText()).Text());
  if (!m_list) return;
  // An empty record is given one default entry, so the list starts with something to edit.
  if (m_options->GetEntryCount() == 0) m_options->InsertEntry(std::make_unique<CGasAdsDoseOptEntry>(), 0);
  FillList();
  // Selects the blank line, which makes a following insert work on the falling side or at the end.
  m_currentIndex = m_options->GetEntryCount();
  SelectCurrent();
  UpdateButtons();
}

void CGasAdsDoseOptEditor::FillList() {
  m_list->ClearItems();
  for (uint16_t i = 0; i < m_options->GetEntryCount(); ++i)
    m_list->AddItemText(m_options->GetEntry(i)->FormatEntryLine(m_absolute));
  // The blank line gives the user a place to select beyond the last entry; its index equals the
  // entry count.
  m_list->AddItemText(CStr(u" "));
}

void CGasAdsDoseOptEditor::SelectCurrent() { m_list->SetSelection(m_currentIndex, true); }

// No selection is treated as the blank line.
uint16_t CGasAdsDoseOptEditor::ListSelection() {
  const int selection = m_list ? m_list->GetSelection() : -1;
  return selection < 0 ? m_options->GetEntryCount() : static_cast<uint16_t>(selection);
}

void CGasAdsDoseOptEditor::UpdateButtons() {
  if (!m_list) return;
  const uint16_t count = m_options->GetEntryCount();
  if (m_locked) {
    for (CHVField* field :
         {static_cast<CHVField*>(m_insert), static_cast<CHVField*>(m_edit), static_cast<CHVField*>(m_reset),
          static_cast<CHVField*>(m_delete), static_cast<CHVField*>(m_list)})
      field->Enable(false);
    return;
  }
  // Insert closes when the record is full; edit and delete need a real entry, so the blank line
  // disables them.
  m_insert->Enable(count != CGasAdsDoseOpt::kMaxEntries);
  m_edit->Enable(m_currentIndex < count);
  m_delete->Enable(m_currentIndex < count);
  m_reset->Enable(count != 0);
  m_list->Enable(true);
}

bool CGasAdsDoseOptEditor::OnListSelChange(zEvent* /*event*/) {
  m_currentIndex = ListSelection();
  UpdateButtons();
  return true;
}

// A double click edits an entry, or inserts when it lands on the blank line.
bool CGasAdsDoseOptEditor::OnListDoubleClick(zEvent* event) {
  m_currentIndex = ListSelection();
  return m_currentIndex < m_options->GetEntryCount() ? OnEditEntry(event) : OnInsertEntry(event);
}

// The dialog is handed the caller's entry itself. OnInsertEntry passes one that is not yet in the
// record, and OnEditEntry guards its entry with a snapshot.
bool CGasAdsDoseOptEditor::RunEntryDialog(CGasAdsDoseOptEntry* entry, uint32_t titleId, bool firstEntry) {
  CGasAdsDoseOptEntryDlg dialog(entry, this, firstEntry, m_absolute);
  dialog.SetTitle(CStr::CStrFromId(titleId));
  return dialog.RunModal();
}

// The selection decides the side. With 0.1, 0.5, 0.9, 0.4 and three ascending entries, inserting
// 0.3 gives position 1 when a rising entry is selected, but 4 when the last entry or blank line
// is. On a duplicate it returns false with the position of the existing entry.
bool CGasAdsDoseOptEditor::FindInsertPosition(double pressure, uint16_t& position) const {
  const uint16_t count = m_options->GetEntryCount();
  const uint16_t ascending = m_options->CountAscendingEntries();
  if (m_currentIndex < ascending) {
    uint16_t p = 0;
    for (; p < ascending && !(PressureAt(*m_options, p) > pressure); ++p) {
      if (ShowSame(PressureAt(*m_options, p), pressure)) {
        position = p;
        return false;
      }
    }
    position = p;
    return true;
  }
  // Starts at the peak, not after it, so that a duplicate of the peak is caught too.
  uint16_t p = ascending == 0 ? 0 : static_cast<uint16_t>(ascending - 1);
  for (; p < count && !(PressureAt(*m_options, p) < pressure); ++p) {
    if (ShowSame(PressureAt(*m_options, p), pressure)) {
      position = p;
      return false;
    }
  }
  // A value above the peak stops the loop at the peak itself; taking the larger index puts it
  // after the old peak, where it becomes the new one. In the example above, 1.0 goes to position
  // 3.
  position = p > ascending ? p : ascending;
  return true;
}

bool CGasAdsDoseOptEditor::OnInsertEntry(zEvent* /*event*/) {
  auto entry = std::make_unique<CGasAdsDoseOptEntry>();
  // Read again before the search, because FindInsertPosition picks its side from it.
  m_currentIndex = ListSelection();
  if (m_insert && m_insert->IsEnabled() && m_options->GetEntryCount() < CGasAdsDoseOpt::kMaxEntries &&
      RunEntryDialog(entry.get(), 6782, false)) {
    uint16_t position = 0;
    if (FindInsertPosition(entry->GetPressure().GetValue(), position)) {
      m_options->InsertEntry(std::move(entry), position);
      // Selects the line after the new entry, so repeated inserts carry on from there.
      m_currentIndex = static_cast<uint16_t>(position + 1);
      SetModified(true);
    } else {
      // The new entry is dropped and the existing one with the same shown pressure is selected.
      m_currentIndex = position;
    }
    FillList();
    SelectCurrent();
  }
  UpdateButtons();
  return true;
}

// One index runs through a rising loop and then a falling one, and the order holds if it reaches
// the end. 0.1, 0.5, 0.3 passes; 0.5, 0.3, 0.4 stops at the third entry and fails. Equal shown
// values stop both loops, while a purely rising or purely falling list passes.
bool CGasAdsDoseOptEditor::ValidateEditedPressure() const {
  const uint16_t count = m_options->GetEntryCount();
  if (count < 2) return true;
  double previous = PressureAt(*m_options, 0);
  uint16_t i = 1;
  for (; i < count; ++i) {
    const double value = PressureAt(*m_options, i);
    if (!(value > previous) || ShowSame(value, previous)) break;
    previous = value;
  }
  for (; i < count; ++i) {
    const double value = PressureAt(*m_options, i);
    if (!(value < previous) || ShowSame(value, previous)) break;
    previous = value;
  }
  return i == count;
}

bool CGasAdsDoseOptEditor::OnEditEntry(zEvent* /*event*/) {
  // Taken before the dialog, which works on the entry in place; both a cancelled dialog and a
  // broken order go back to it.
  CDataContainerSnapshot snapshot(*m_options);
  m_currentIndex = ListSelection();
  // The index may be that of the blank line, so the entry is tested before use.
  CGasAdsDoseOptEntry* entry = m_options->GetEntry(m_currentIndex);
  if (entry && m_edit && m_edit->IsEnabled() && RunEntryDialog(entry, 6781, m_currentIndex == 0)) {
    if (!ValidateEditedPressure()) {
      ShowMessageBoxId(6784, nullptr, kSeverityNormal);
      snapshot.Restore();
    }
    FillList();
    SelectCurrent();
  } else {
    snapshot.Restore();
  }
  UpdateButtons();
  return true;
}

bool CGasAdsDoseOptEditor::OnDeleteEntry(zEvent* /*event*/) {
  const uint16_t i = ListSelection();
  const uint16_t count = m_options->GetEntryCount();
  // The last entry cannot be deleted; the user is told so.
  if (count == 1) {
    ShowMessageBoxId(6785, nullptr, kSeverityNormal);
    return false;
  }
  if (i >= count) return true;
  // Removing a peak can bring two equal pressures together: deleting 0.5 from 0.2, 0.5, 0.2 would
  // leave 0.2 twice, so the following entry goes as well. It is removed first, which keeps index i
  // valid for the second removal.
  const double preceding = i == 0 ? 0.0 : PressureAt(*m_options, static_cast<uint16_t>(i - 1));
  if (i + 1 < count && ShowSame(PressureAt(*m_options, static_cast<uint16_t>(i + 1)), preceding))
    m_options->RemoveEntry(static_cast<uint16_t>(i + 1));
  m_options->RemoveEntry(i);
  m_currentIndex = i;
  // The selection stays at the same index, now the next entry, and steps back when that would be
  // the blank line.
  if (m_currentIndex == m_options->GetEntryCount() && m_currentIndex != 0) --m_currentIndex;
  FillList();
  SelectCurrent();
  SetModified(true);
  UpdateButtons();
  return true;
}

bool CGasAdsDoseOptEditor::OnResetEntries(zEvent* /*event*/) {
  if (AskYesNoId(6786, nullptr, kSeverityNormal).IsYesOrOk()) {
    m_options->ClearEntries();
    // As in OnUnitsChanged, the list is not left empty: one default entry replaces the cleared
    // ones.
    m_options->InsertEntry(std::make_unique<CGasAdsDoseOptEntry>(), 0);
    FillList();
    // With one entry in the record, index 1 is the blank line.
    m_currentIndex = 1;
    SelectCurrent();
    SetModified(true);
  }
  UpdateButtons();
  return true;
}
