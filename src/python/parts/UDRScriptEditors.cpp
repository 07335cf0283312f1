/*
 * Lets the user maintain the script library of a report and choose a script for each part. The
 * list editor's handlers change the library first, then bring the part configurations that name a
 * replaced or deleted script into line, and last go through Changed, which redraws the list, marks
 * the host modified and tells the listener. The combo box reads and writes a single part's
 * configuration, while the dialog edits a name and a text that belong to its caller. Library and
 * configurations are shared pointers, so an edit made here is seen by everyone who holds them.
 */
#include "python/parts/UDRScriptEditors.h"

#include <algorithm>
#include <utility>

#include "foundation/files/FileSpec.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/win/DragDrop.h"
#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowSystem.h"
#include "python/library/ScriptImport.h"
#include "python/library/ScriptTrust.h"
#include "python/library/UDRScripts.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EditField.h"
#include "ui/lists/ListBoxField.h"

namespace win = platform::win;

namespace {

// The source text has no practical limit beyond the import's.
constexpr int kMaxNameLength = 260;
constexpr int kMaxSourceLength = static_cast<int>(kMaxScriptFileBytes);
constexpr char16_t kFixedPitchFace[] = u"DejaVu Sans Mono";
constexpr uint32_t kDroppedPastRoomId = 3054;

// Draws nothing while the list is rebuilt.
class CRedrawPause {
 public:
  explicit CRedrawPause(win::Hwnd h) : m_h(h) {
    if (m_h != win::kNoWindow) win::System().SetRedraw(m_h, false);
  }
  // Redraw is switched on before the invalidation, so the rebuilt list is painted once with its
  // final items.
  ~CRedrawPause() {
    if (m_h != win::kNoWindow) {
      win::System().SetRedraw(m_h, true);
      win::System().InvalidateRect(m_h, nullptr, true);
    }
  }
  CRedrawPause(const CRedrawPause&) = delete;
  CRedrawPause& operator=(const CRedrawPause&) = delete;

 private:
  win::Hwnd m_h;
};

bool RunScriptEditor(CHVEditorBase* host, CStr& name, CStr& text) {
  CUDRScriptEditor dialog(host ? host->GetEditorWindow() : win::kNoWindow, name, text);
  return dialog.RunModal();
}

// Hands out a reference to the one static runner, so that SetScriptDialogRunner can assign through
// it; the choice holds for all list editors of the process.
CUDRScriptListEdit::ScriptDialogRunner& DialogRunner() {
  static CUDRScriptListEdit::ScriptDialogRunner runner = RunScriptEditor;
  return runner;
}

}  // namespace

void CUDRScriptListEdit::SetScriptDialogRunner(ScriptDialogRunner runner) {
  // A null runner restores the built-in dialog.
  DialogRunner() = runner ? runner : RunScriptEditor;
}

// The container takes ownership of the fields; only plain pointers to them are kept here, so they
// must not be used after the container has dropped its fields. The handlers are bound to this
// object, which therefore has to stay at its address while the fields can still raise events.
CUDRScriptListEdit::CUDRScriptListEdit(CHVFieldContainerBase& fields, CHVEditorBase* host,
                                       std::shared_ptr<CUDRScripts> library, UDRPartConfigs configs,
                                       CUDRScriptsChangeNotify* listener)
    : m_host(host), m_library(std::move(library)), m_configs(std::move(configs)), m_listener(listener) {
  auto list = std::make_unique<CHVListBoxField>(kListId);
  list->ClearModifyNotice();
  list->ClickedEvents().Bind(this, kEventDoubleClicked, &CUDRScriptListEdit::OnEdit);
  list->DropEvents().Bind(this, kEventFilesDropped, &CUDRScriptListEdit::OnFilesDropped);
  m_list = fields.Add(std::move(list));
  m_add = fields.Add(std::make_unique<CHVButtonField>(kAddId, this, &CUDRScriptListEdit::OnAdd));
  m_replace = fields.Add(std::make_unique<CHVButtonField>(kReplaceId, this, &CUDRScriptListEdit::OnReplace));
  m_edit = fields.Add(std::make_unique<CHVButtonField>(kEditId, this, &CUDRScriptListEdit::OnEdit));
  m_delete = fields.Add(std::make_unique<CHVButtonField>(kDeleteId, this, &CUDRScriptListEdit::OnDelete));
}

void CUDRScriptListEdit::Refresh() {
  if (!m_list) return;
  // The window may not exist yet when the field is made, so dropping is enabled at each refresh
  // that finds one.
  if (const win::Hwnd h = m_list->GetSafeHwnd(); h != win::kNoWindow) win::DragAcceptFiles(h, true);
  {
    CRedrawPause pause(m_list->GetSafeHwnd());
    // Read before ClearItems, which removes the items the selection refers to.
    const int selected = m_list->GetSelection();
    m_list->ClearItems();
    for (const SUDRScript& script : *m_library)
      m_list->AddItem(script.m_name, static_cast<int32_t>(script.m_id), false);
    const int count = m_list->GetItemCount();
    // The selection is kept by position, not by script. If index 3 was selected and only 3 items
    // remain, the last one, index 2, is taken; without an earlier selection the last item is taken
    // too.
    if (count > 0) m_list->SetSelection(selected >= 0 && selected < count ? selected : count - 1, true);
  }
  const bool any = m_list->GetItemCount() > 0;
  for (CHVButtonField* button : {m_replace, m_edit, m_delete})
    if (button) button->Enable(any);
  // Adding is possible only while the library is below its maximum; the other buttons need at
  // least one script to act on.
  if (m_add) m_add->Enable(m_library->GetScriptCount() < m_library->GetMaxScriptCount());
}

uint32_t CUDRScriptListEdit::SelectedId() {
  if (!m_list) return 0;
  const int index = m_list->GetSelection();
  if (index < 0 || index >= m_list->GetItemCount()) return 0;
  // The item's value is the script identifier that Refresh stored as a signed number; zero and
  // negative values count as no selection.
  const int32_t value = m_list->GetItemValue(index);
  return value > 0 ? static_cast<uint32_t>(value) : 0;
}

bool CUDRScriptListEdit::Changed(uint32_t id) {
  Refresh();
  if (m_host) m_host->SetModified(true);
  // The pointer argument carries the identifier itself as a number, not an address, so a listener
  // must not dereference it. After a deletion it is 0.
  return m_listener ? m_listener->OnScriptsChanged(reinterpret_cast<void*>(static_cast<uintptr_t>(id))) != 0 : true;
}

bool CUDRScriptListEdit::OnAdd(zEvent*) {
  if (m_library->GetScriptCount() >= m_library->GetMaxScriptCount()) return false;
  for (uint32_t id : ImportScriptsIntoLibrary(*m_library, CStr::CStrFromId(kAddTitleId), 0, nullptr)) {
    if (id == 0) continue;
    TrustScript(m_library->GetScriptText(id));
    return Changed(id);
  }
  return false;
}

bool CUDRScriptListEdit::OnReplace(zEvent*) {
  const uint32_t old = SelectedId();
  if (old == 0) return false;
  // Read before the import, so that the new script can take over the old one's name below instead
  // of keeping the name it was imported with.
  const CStr name = m_library->GetScriptName(old);
  const std::vector<uint32_t> ids =
      ImportScriptsIntoLibrary(*m_library, CStr::CStrFromId(kReplaceTitleId), old, nullptr);
  // A replacement is complete only with exactly one new script; a cancelled or failed import
  // leaves the configurations as they were.
  if (ids.size() != 1 || ids.front() == 0) return false;
  const uint32_t id = ids.front();
  m_library->SetScriptName(id, name);
  TrustScript(m_library->GetScriptText(id));
  // Parts that used the old script move to the new identifier, as they would otherwise name a
  // script that has been replaced. Their selected flag stays as it is.
  for (const std::shared_ptr<SUDRConfigBase>& config : m_configs)
    if (config && config->scriptId == old) config->scriptId = id;
  return Changed(id);
}

bool CUDRScriptListEdit::OnEdit(zEvent*) {
  const uint32_t id = SelectedId();
  if (id == 0) return false;
  // The dialog works on these copies, so leaving it without OK changes nothing in the library.
  CStr name = m_library->GetScriptName(id);
  CStr text = m_library->GetScriptText(id);
  if (!DialogRunner()(m_host, name, text)) return false;
  bool changed = false;
  // Name and text are compared with the library separately, so OK without an edit neither writes
  // anything nor marks the host modified.
  if (name.Compare(m_library->GetScriptName(id)) != 0) {
    m_library->SetScriptName(id, name);
    changed = true;
  }
  if (text.Compare(m_library->GetScriptText(id)) != 0) {
    m_library->SetScriptText(id, text);
    TrustScript(text);
    changed = true;
  }
  return changed && Changed(id);
}

bool CUDRScriptListEdit::OnDelete(zEvent*) {
  const uint32_t id = SelectedId();
  if (id == 0 || !m_library->RemoveScript(id)) return false;
  // The parts that used the script are reset before Changed runs, so the listener finds no
  // configuration still naming it.
  for (const std::shared_ptr<SUDRConfigBase>& config : m_configs)
    if (config && config->scriptId == id) config->ClearScript();
  return Changed(0);
}

bool CUDRScriptListEdit::OnFilesDropped(zEvent* event) {
  std::vector<CStr> paths;
  uint32_t scripts = 0;
  for (const CFileSpec& file : GetDroppedFiles(event)) {
    paths.push_back(file.GetFullPath());
    if (IsScriptFile(file)) ++scripts;
  }
  // Taken before the files are added, because adding raises the count. The minimum keeps the
  // unsigned subtraction from wrapping: with 12 scripts and a maximum of 10 the room is 0, not a
  // huge number.
  const uint32_t room =
      m_library->GetMaxScriptCount() - std::min(m_library->GetScriptCount(), m_library->GetMaxScriptCount());
  // A failing file adds nothing and shows its message; scripts past the room are counted in one message.
  bool result = false;
  for (uint32_t id : AddScriptFilesToLibrary(*m_library, paths, 0, nullptr)) {
    if (id == 0) continue;
    TrustScript(m_library->GetScriptText(id));
    // Every added script is announced separately; the answer returned is the listener's for the
    // last one.
    result = Changed(id);
  }
  // With a maximum of 10, 8 scripts held and 5 script files dropped, the room is 2 and the message
  // reports 3 left over. Dropped files that are not scripts do not count.
  if (scripts > room)
    ShowMessageBox(FormatId(kDroppedPastRoomId, scripts - room, m_library->GetMaxScriptCount()), nullptr,
                   kSeverityNormal);
  return result;
}

// The base class is complete before m_edit is built, so this object can already receive the fields
// as their container.
CUDRScriptsSubEditor::CUDRScriptsSubEditor(CHVEditorBase* host, std::shared_ptr<CUDRScripts> library,
                                           UDRPartConfigs configs, CUDRScriptsChangeNotify* listener)
    : CSubEditor(host), m_edit(*this, host, std::move(library), std::move(configs), listener) {}

CUDRScriptsCombo::CUDRScriptsCombo(int controlId, std::shared_ptr<CUDRScripts> library,
                                   std::shared_ptr<SUDRConfigBase> config)
    : CHVComboBoxField(controlId), m_library(std::move(library)), m_config(std::move(config)) {}

void CUDRScriptsCombo::Fill() {
  if (!m_config) return;
  const bool known = m_library->HasScript(m_config->scriptId);
  // Flag and identifier must agree, and a mismatch either way clears both: a part selected with
  // script 7 after 7 has left the library, and also an unselected part that still names an
  // existing script.
  if ((m_config->selected != 0) != known) m_config->ClearScript();
  CRedrawPause pause(GetSafeHwnd());
  ClearItems();
  AddItem(CStr::CStrFromId(kNoScriptTextId), 0, false);
  // Position 0 is the entry for no script, which stays selected unless the part's script turns up
  // in the loop.
  int selected = 0;
  for (const SUDRScript& script : *m_library) {
    const int index = AddItem(script.m_name, static_cast<int32_t>(script.m_id), false);
    if (m_config->selected != 0 && script.m_id == m_config->scriptId) selected = index;
  }
  SetSelection(selected, true);
}

bool CUDRScriptsCombo::ReadSelection() {
  if (!m_config) return false;
  int index = GetSelection();
  const int count = GetItemCount();
  // A filled list holds at most one entry per script plus the one for no script, so 11 for a
  // maximum of 10. Any other count, or an index outside the list, is read as no script.
  if (count == 0 || count > static_cast<int>(m_library->GetMaxScriptCount()) + 1 || index < 0 || index >= count)
    index = 0;
  const uint32_t before = m_config->scriptId;
  m_config->selected = index != 0 ? 1 : 0;
  const int32_t value = index != 0 ? GetItemValue(index) : 0;
  m_config->scriptId = value > 0 ? static_cast<uint32_t>(value) : 0;
  return m_config->scriptId != before;
}

// Both edit fields receive pointers to the caller's strings and m_name is a reference to one of
// them, so the strings must outlive the dialog.
CUDRScriptEditor::CUDRScriptEditor(win::Hwnd parent, CStr& name, CStr& text)
    : CMessageFormDlg(parent, kTemplateId), m_name(name) {
  auto nameField = std::make_unique<CHVTextEditField>(kNameId, &name, kMaxNameLength);
  nameField->ChangedEvents().Bind(this, kEventTextEdited, &CUDRScriptEditor::OnNameEdited);
  Add(std::move(nameField));
  Add(std::make_unique<CHVTextEditField>(kSourceId, &text, kMaxSourceLength));
}

bool CUDRScriptEditor::AttachFields() {
  const bool attached = CMessageFormDlg::AttachFields();
  if (CHVField* source = FindFieldById(kSourceId); source && source->GetControl() != win::kNoWindow) {
    const win::Hwnd h = source->GetControl();
    const win::FontHandle current = win::System().GetFont(h);
    // Starts from the control's present font, so that only the typeface changes; without one, a
    // default description at 96 dpi is used.
    win::FontDesc desc = current ? current->desc : win::FontDesc();
    desc.face = kFixedPitchFace;
    win::System().SetFont(h, win::CreateFont(desc, current ? current->dpi : 96));
  }
  // Sets the button for the name the dialog opens with, before any edit event has arrived.
  EnableOkForName();
  return attached;
}

bool CUDRScriptEditor::OnNameEdited(zEvent*) {
  EnableOkForName();
  return false;
}

void CUDRScriptEditor::EnableOkForName() {
  CHVField* field = FindFieldById(kNameId);
  // A copy is trimmed, so the test leaves the entered name alone. A name of blanks only disables
  // OK.
  CStr name = field ? field->GetText() : m_name;
  if (GetOkField()) GetOkField()->Enable(!name.Trim().IsEmpty());
}
