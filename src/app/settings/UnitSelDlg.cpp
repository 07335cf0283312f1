/*
 * Shows the unit groups as radio buttons and applies a changed choice at once. The radio fields
 * work on m_chosen; the change handler compares it with m_applied, selects the units that differ
 * and sends one notification. SetUpUnitSelection must store the template id and the groups before
 * a dialog is made, because the constructor reads both. A file-wide pointer holds the open dialog,
 * so a second request only activates it.
 */
#include "app/settings/UnitSelDlg.h"

#include <algorithm>

#include "app/settings/Defaults.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/Menu.h"
#include "ui/fields/RadioField.h"

namespace win = platform::win;

namespace {

CUnitSelDlg* g_openUnitDialog = nullptr;
uint16_t g_unitTemplateId = 0;

// The position of the selection's current choice among the group's choices; 0 when it is not there.
unsigned short CurrentIndex(const SUnitGroup& group) {
  if (!group.selection) return 0;
  const auto it = std::find(group.unitIds.begin(), group.unitIds.end(), group.selection->GetSelectedId());
  return it == group.unitIds.end() ? 0 : static_cast<unsigned short>(it - group.unitIds.begin());
}

// A group without a selection, or an index past its choices, changes nothing.
void SelectIndex(const SUnitGroup& group, unsigned short index) {
  if (group.selection && index < group.unitIds.size()) group.selection->Select(group.unitIds[index]);
}

struct SUnitCommand {
  bool OnCommand(zEvent*) {
    ShowUnitSelectionDialog();
    return true;
  }
};

}  // namespace

CUnitSelDlg::CUnitSelDlg()
    : CMessageFormDlg(win::System().GetMainWindow(), g_unitTemplateId), m_groups(GetUnitGroups()) {
  // Sized in full before the loop, because the radio fields are given the addresses of elements of
  // m_chosen; growing it later would move them.
  m_chosen.resize(m_groups.size());
  m_applied.resize(m_groups.size());
  m_openingUnits.resize(m_groups.size());
  for (size_t i = 0; i < m_groups.size(); ++i) {
    m_applied[i] = m_chosen[i] = CurrentIndex(m_groups[i]);
    // Kept as a unit id, not as an index: CurrentIndex gives 0 both for the first choice and for a
    // unit the group does not offer.
    m_openingUnits[i] = m_groups[i].selection ? m_groups[i].selection->GetSelectedId() : 0;
    const SUnitGroup& group = m_groups[i];
    if (group.unitIds.empty()) continue;
    const int first = group.firstControlId;
    // The buttons of a group have consecutive control ids in the order of unitIds; three choices
    // from 600 take 600 to 602.
    const int last = first + static_cast<int>(group.unitIds.size()) - 1;
    if (CHVRadioField* field = AddRadioField(&m_chosen[i], first, last))
      field->ChangedEvents().Bind(this, kEventValueChanged, &CUnitSelDlg::OnGroupChanged);
  }
}

CUnitSelDlg::~CUnitSelDlg() { Forget(); }

CUnitSelDlg* CUnitSelDlg::GetOpen() { return g_openUnitDialog; }

void CUnitSelDlg::Forget() {
  // The destructor also runs for a dialog that never became the open one, which must not clear
  // another's pointer.
  if (g_openUnitDialog == this) g_openUnitDialog = nullptr;
}

bool CUnitSelDlg::OnInitDialog(const win::MessageCall& call) {
  // Set ahead of the base call, so GetOpen already finds this dialog during the rest of the
  // initialisation.
  g_openUnitDialog = this;
  const bool answer = CMessageFormDlg::OnInitDialog(call);
  // The buttons show the labels of the choices they stand for.
  win::WindowSystem& s = win::System();
  for (const SUnitGroup& group : m_groups) {
    if (!group.selection) continue;
    for (size_t k = 0; k < group.unitIds.size(); ++k) {
      const win::Hwnd button = s.GetDlgItem(GetEditorWindow(), group.firstControlId + static_cast<int>(k));
      for (const NBaseUnit::SChoice& choice : group.selection->GetChoices())
        if (choice.unitId == group.unitIds[k] && choice.labelId != 0 && button != win::kNoWindow)
          s.SetWindowText(button, CStr::CStrFromId(choice.labelId).Text());
    }
  }
  return answer;
}

bool CUnitSelDlg::OnGroupChanged(zEvent*) {
  bool changed = false;
  for (size_t i = 0; i < m_groups.size(); ++i) {
    if (m_chosen[i] == m_applied[i]) continue;
    SelectIndex(m_groups[i], m_chosen[i]);
    m_applied[i] = m_chosen[i];
    changed = true;
  }
  // Sent after the loop, so listeners see the units of all groups in place and are told once.
  if (changed) NotifyUnitSelectionChange();
  return true;
}

bool CUnitSelDlg::ConfirmOk() {
  if (CDefaults* defaults = CDefaults::Get()) defaults->SaveUnitSelections();
  // From here on a new request makes a fresh dialog instead of activating this closing one.
  Forget();
  return true;
}

// The units of the opening come back, also those no button of their group offers.
void CUnitSelDlg::OnCancel() {
  for (size_t i = 0; i < m_groups.size(); ++i)
    if (m_groups[i].selection) m_groups[i].selection->Select(m_openingUnits[i]);
  NotifyUnitSelectionChange();
  Forget();
  CMessageFormDlg::OnCancel();
}

void CUnitSelDlg::PostNcDestroy() {
  Forget();
  CMessageFormDlg::PostNcDestroy();
}

void SetUpUnitSelection(uint16_t templateId, const std::vector<SUnitGroup>& groups, CHVMenu* menu) {
  g_unitTemplateId = templateId;
  SetUnitGroups(groups);
  // Static because the menu binding refers to it after this function has returned.
  static SUnitCommand command;
  if (menu)
    menu->GetEventServer().Bind(&command, kEventMenuCommand, &SUnitCommand::OnCommand, CUnitSelDlg::kCommandId, 0);
}

uint16_t GetUnitSelectionTemplateId() { return g_unitTemplateId; }

void ShowUnitSelectionDialog() {
  win::WindowSystem& s = win::System();
  if (CUnitSelDlg* open = CUnitSelDlg::GetOpen()) {
    s.SetActiveWindow(open->GetEditorWindow());
    return;
  }
  auto* dialog = new CUnitSelDlg;
  if (!dialog->CreateModeless(s.GetMainWindow())) delete dialog;
}
