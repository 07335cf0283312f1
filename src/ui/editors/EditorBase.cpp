/*
 * Keeps a window's fields and its controls in step: fields are added, bound and loaded in
 * AttachFields, written back by CommitAll and shown again by RefreshFields. Field pointers handed
 * out are borrowed; the editor's own list holds the ownership. A sub-editor registers itself with
 * its owner when built, passes its new fields on to that owner and is deleted by it before the
 * fields go. The position of the two tab sentinels in the list steers where new fields land and
 * how the first and last focusable fields are found. Beside this, a log switched on by a setting
 * records captions wider than their controls.
 */
#include "ui/editors/EditorBase.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "app/settings/Defaults.h"
#include "foundation/runtime/DateTime.h"
#include "platform/text/Text.h"
#include "platform/win/dialogs/Dialog.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/Field.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"

using namespace platform::win;

namespace {

WindowSystem& Sys() { return System(); }

bool IsSentinel(const CHVField* f) {
  return f && (f->GetControlId() == kTopTabSentinelId || f->GetControlId() == kBottomTabSentinelId);
}

// ---- the caption-size log ----

struct SFieldSizeLog {
  // Empty means not asked yet, which differs from a stored 0, meaning asked and switched off.
  std::optional<int> enabled;  // the "LogDlgSizeError" answer, read once
  std::ofstream stream;
};

// Built on first use and shared by all editors of the process, so one answer and one open stream
// serve them all.
SFieldSizeLog& SizeLog() {
  static SFieldSizeLog log;
  return log;
}

bool IsSizeLogEnabled() {
  SFieldSizeLog& log = SizeLog();
  if (!log.enabled) {
    int32_t value = 0;
    // Without a defaults object the value stays 0 and is remembered like a real answer: the log
    // then stays off until NFieldSizeLog::Reset, even if the defaults appear later.
    if (CDefaults* defaults = GetDefaults())
      defaults->GetIniFileSpec().GetProfileIntBySection(1, CStr(u"LogDlgSizeError"), value, 0);
    log.enabled = value;
  }
  return *log.enabled != 0;
}

// Opens the log (writing its header) when it is not open; false when it cannot be opened.
bool OpenSizeLog() {
  SFieldSizeLog& log = SizeLog();
  if (log.stream.is_open()) return true;
  CDefaults* defaults = GetDefaults();
  if (!defaults) return false;
  CFileSpec file = defaults->GetSettingsDirectory();
  file.SetFileName(CStr(u"FieldSizes.txt"));
  // Append mode keeps the entries of earlier runs; the dashed line and start time written below
  // separate one opening from the next.
  log.stream.open(file.GetFullPath().ToUtf8(), std::ios::out | std::ios::app);
  if (!log.stream.is_open()) return false;
  CDateTime now;
  log.stream << std::string(69, '-') << '\n' << "Start:" << now.FormatLocal().ToUtf8() << '\n';
  log.stream.flush();
  return true;
}

// The extra room a control's own drawing takes beside its caption, by the kind of its field.
int CaptionMargin(Hwnd control) {
  // A window can have several handlers, so the first one that is a field decides the kind.
  WindowHandler* handler = nullptr;
  for (WindowHandler* h : Sys().Handlers(control))
    if (dynamic_cast<CHVField*>(h)) {
      handler = h;
      break;
    }
  // Grid controls are known by their window class.
  if (Sys().GetClassName(control) == u"MFCGridCtrl") return 8;
  if (!handler) return 0;
  // The first matching cast wins, and a cast also matches classes derived from the one named, so
  // the order of these tests is part of the result.
  if (dynamic_cast<CHVCheckField*>(handler)) return 18;
  if (dynamic_cast<CHVRadioButton*>(handler)) return 2;
  if (dynamic_cast<CHVButtonField*>(handler)) return 8;
  if (dynamic_cast<CHVStaticField*>(handler)) return 2;
  return 0;
}

}  // namespace

void NFieldSizeLog::Reset() {
  SFieldSizeLog& log = SizeLog();
  log.enabled.reset();
  if (log.stream.is_open()) log.stream.close();
  // Drops the failure flags that an unsuccessful open or write left on the stream.
  log.stream.clear();
}

// ---- CHVEditorBase ----

CHVEditorBase::CHVEditorBase(uint32_t templateId) : m_templateId(templateId) {}

// Sub-editors go before the fields because they hold plain pointers to them. m_destroying must be
// set before the first delete: each sub-editor's destructor calls ForgetSubEditor, which would
// otherwise erase from m_adopted while the loop walks it.
CHVEditorBase::~CHVEditorBase() {
  m_currentField = nullptr;
  m_destroying = true;
  for (CSubEditor* s : m_adopted) delete s;
  m_adopted.clear();
  std::vector<CSubEditor*> registered;
  registered.swap(m_registered);
  for (CSubEditor* s : registered) delete s;
  m_fields.clear();
}

// Keeps no lock: a call forwarded by a sub-editor has no effect unless a derived editor overrides
// this.
void CHVEditorBase::AddStateLock(CHVField*, uint16_t) {}

// The key is either a control id or the address of the bound data, compared as an integer. Passing
// false and the address of a value finds the first field bound to that value; later fields on the
// same data are not reached.
CHVField* CHVEditorBase::FindField(bool byId, uintptr_t key) const {
  for (const auto& f : m_fields) {
    if (byId ? f->GetControlId() == static_cast<int>(key) : reinterpret_cast<uintptr_t>(f->GetBoundData()) == key)
      return f.get();
  }
  return nullptr;
}

CHVField* CHVEditorBase::FindFieldById(int id) const { return FindField(true, static_cast<uintptr_t>(id)); }

// Moves the sub-editor from the registered list to the adopted one, so that it stands in a single
// list and the destructor deletes it once. Its own m_owner is not changed here.
void CHVEditorBase::AdoptSubEditor(CSubEditor* subEditor) {
  if (!subEditor || IsAdopted(subEditor)) return;
  m_registered.erase(std::remove(m_registered.begin(), m_registered.end(), subEditor), m_registered.end());
  m_adopted.push_back(subEditor);
}

// Control ids are unique in the list. A null field or a taken id gives null, and a refused field
// is destroyed with the parameter, so the caller must not use an earlier pointer to it.
CHVField* CHVEditorBase::AddField(std::unique_ptr<CHVField> field) {
  if (!field || FindFieldById(field->GetControlId())) return nullptr;
  CHVField* raw = field.get();
  // The bottom sentinel stays last, as FindLastFocusableField expects: adding 11 to [2140, 10,
  // 2141] gives [2140, 10, 11, 2141].
  if (!m_fields.empty() && m_fields.back()->GetControlId() == kBottomTabSentinelId)
    m_fields.insert(m_fields.end() - 1, std::move(field));
  else
    m_fields.push_back(std::move(field));
  return raw;
}

// An index inside the list puts the field before the entry now there, with no regard to the
// sentinels: index 0 lands ahead of a top sentinel.
CHVField* CHVEditorBase::InsertField(std::unique_ptr<CHVField> field, size_t index) {
  if (!field || FindFieldById(field->GetControlId())) return nullptr;
  if (index >= m_fields.size()) return AddField(std::move(field));
  CHVField* raw = field.get();
  m_fields.insert(m_fields.begin() + static_cast<std::ptrdiff_t>(index), std::move(field));
  return raw;
}

void CHVEditorBase::ReloadContainers() {
  m_snapshots.Restore();
  RefreshFields();
}

// Can be called again, for example after fields were added: those already initialised are passed
// over. Binding and loading are separate passes, so loading starts only when the binding pass has
// ended.
bool CHVEditorBase::AttachFields() {
  const Hwnd window = GetEditorWindow();
  if (window == kNoWindow) return false;
  bool answer = true;
  for (const auto& f : m_fields) {
    if (f->IsInitialised() || Sys().GetDlgItem(window, f->GetControlId()) == kNoWindow) continue;
    // The first field that fails to attach ends the binding and makes the answer false; the
    // loading, the sub-editor refresh and the caption check below still run.
    if (!f->AttachToEditor(this)) {
      answer = false;
      break;
    }
  }
  // Null stands for no particular field: the call reports that some enabled field is in error.
  if (HasVisibleError()) OnFieldError(nullptr);
  for (const auto& f : m_fields) {
    if (f->IsInitialised()) continue;
    // Notifications are off while the control is filled, so that loading does not pass for an
    // edit; the former setting is then put back.
    const bool notify = f->EnableNotify(false);
    f->UpdateControl();
    f->EnableNotify(notify);
    f->SetInitialised(true);
  }
  RefreshSubEditors();
  VisitChildControls();
  return answer;
}

bool CHVEditorBase::CommitAll() {
  bool all = true;
  for (const auto& f : m_fields)
    if (!f->CommitChange()) all = false;
  return all;
}

void CHVEditorBase::RefreshFields() {
  for (const auto& f : m_fields)
    if (f->GetControl() != kNoWindow) f->UpdateControl();
  RefreshSubEditors();
}

void CHVEditorBase::RefreshSubEditors() {
  // A refresh may add or drop sub-editors; walk copies.
  for (auto* list : {&m_adopted, &m_registered}) {
    const std::vector<CSubEditor*> copy = *list;
    for (CSubEditor* s : copy) {
      // An earlier refresh may have deleted this sub-editor, so its pointer is looked up in the
      // live list before it is followed. One added to the list being walked is not in the copy and
      // waits for the next refresh.
      if (std::find(list->begin(), list->end(), s) == list->end()) continue;
      if (s->GetOwner() && s->GetOwner()->GetEditorWindow() != kNoWindow) s->Refresh();
    }
  }
}

bool CHVEditorBase::HasVisibleError() const {
  for (const auto& f : m_fields)
    if (f->HasError() && f->IsEnabled()) return true;
  return false;
}

// The title is kept even when there is no window yet; SetEditorWindow does not apply it later.
void CHVEditorBase::SetTitle(const CStr& title) {
  m_title = title;
  if (Hwnd w = GetEditorWindow(); w != kNoWindow) Sys().SetWindowText(w, m_title.Text());
}

// A stored handle can outlive its window. Testing it here lets callers compare with kNoWindow
// alone.
Hwnd CHVEditorBase::GetEditorWindow() const { return Sys().IsWindow(m_window) ? m_window : kNoWindow; }

bool CHVEditorBase::IsWindowEnabled() const {
  const Hwnd w = GetEditorWindow();
  return w != kNoWindow && Sys().IsWindowEnabled(w);
}

// The choice is made once and then kept, even if the field becomes inactive, until SetCurrentField
// changes it.
CHVField* CHVEditorBase::ChooseCurrentField() {
  if (!m_currentField) m_currentField = PreferredOrFirstField();
  return m_currentField;
}

// Falls back to the window itself when no field can be chosen; FocusCurrentField leaves the focus
// where it is in that case. A field that already has the focus is not given it again.
void CHVEditorBase::SetInitialFocus() {
  if (!HasFields()) return;
  if (CHVField* current = ChooseCurrentField()) {
    if (!current->HasFocus()) current->SetFocus();
  } else if (Hwnd w = GetEditorWindow(); w != kNoWindow) {
    Sys().SetFocus(w);
  }
}

void CHVEditorBase::FocusCurrentField() {
  if (!HasFields()) return;
  if (CHVField* current = ChooseCurrentField(); current && !current->HasFocus()) current->SetFocus();
}

// Takes the first enabled, visible child whose field accepts mnemonics and whose caption holds the
// mark. Alt+s searches for "&S": the caption "&Save" is compared as "&SAVE", matches at 0, and its
// own "S" is posted to the control.
bool CHVEditorBase::HandleMnemonic(char16_t character) {
  const std::u16string key = u"&" + platform::text::ToUpper(std::u16string(1, character));
  const Hwnd window = GetEditorWindow();
  if (window == kNoWindow) return false;
  for (Hwnd c = Sys().GetWindow(window, GW_CHILD); c != kNoWindow; c = Sys().GetWindow(c, GW_HWNDNEXT)) {
    if (!Sys().IsWindowEnabled(c) || !Sys().IsWindowVisible(c)) continue;
    const std::u16string text = Sys().GetWindowText(c);
    if (text.empty()) continue;
    CHVField* field = Sys().FindHandler<CHVField>(c);
    if (!field || !field->AcceptsMnemonic()) continue;
    const size_t at = platform::text::ToUpper(text).find(key);
    // The position comes from the upper-case copy but indexes the original caption, hence the
    // bounds check.
    if (at == std::u16string::npos || at + 1 >= text.size()) continue;
    // The focus moves to the window first, and the character is posted rather than sent, so the
    // control handles it after this call has returned.
    Sys().SetFocus(window);
    Sys().PostMessage(c, WM_SYSCHAR, text[at + 1], 0x20000000);
    return true;
  }
  return false;
}

// Logs a control whose caption needs more width than its client area gives. A text 60 wide with a
// margin of 18 needs 78: at 70 a line is written, at 78 none.
void CHVEditorBase::CheckCaptionSize(Hwnd control) {
  if (!IsSizeLogEnabled() || !Sys().IsWindow(control)) return;
  const int margin = CaptionMargin(control);
  std::u16string text = Sys().GetWindowText(control);
  if (text.empty()) return;
  // The mnemonic mark is not drawn as a character, so it must not count towards the width.
  text.erase(std::remove(text.begin(), text.end(), u'&'), text.end());
  const int need = Sys().TextWidthIn(control, text) + margin;
  const int avail = Sys().GetClientRect(control).Width();
  if (avail <= 0 || avail >= need) return;
  // Opened only at the first caption that does not fit, so a run without any leaves the file
  // untouched.
  if (!OpenSizeLog()) return;
  char line[128];
  std::snprintf(line, sizeof line, "Dialog %d: Control %d: need %d  avail %d ", static_cast<int>(m_templateId),
                Sys().GetDlgCtrlID(control), need, avail);
  SizeLog().stream << line << '\n';
  // Flushed line by line, so that the entries survive if the program ends abruptly.
  SizeLog().stream.flush();
}

void CHVEditorBase::VisitChildControls() {
  const Hwnd window = GetEditorWindow();
  if (window == kNoWindow) return;
  // Walks the direct children only; controls nested inside a child are not measured.
  for (Hwnd c = Sys().GetWindow(window, GW_CHILD); c != kNoWindow; c = Sys().GetWindow(c, GW_HWNDNEXT))
    CheckCaptionSize(c);
}

void CHVEditorBase::AddDataContainer(CDataContainer& container) { m_snapshots.Add(container); }

void CHVEditorBase::DropDataContainer(CDataContainer& container, bool restore) { m_snapshots.Drop(container, restore); }

void CHVEditorBase::ReplaceDataContainer(CDataContainer& oldContainer, CDataContainer& newContainer) {
  m_snapshots.Drop(oldContainer, false);
  m_snapshots.Add(newContainer);
}

// Goes through the field when there is one, so that the field's own state follows; a control
// without a field is switched directly. An id that matches neither is ignored.
void CHVEditorBase::EnableFieldById(int id, bool enable) {
  if (CHVField* f = FindFieldById(id)) {
    f->Enable(enable);
  } else if (Hwnd w = GetEditorWindow(); w != kNoWindow) {
    if (Hwnd c = Sys().GetDlgItem(w, id); c != kNoWindow) Sys().EnableWindow(c, enable);
  }
}

void CHVEditorBase::ShowFieldById(int id, bool show) {
  if (CHVField* f = FindFieldById(id)) {
    f->Show(show);
  } else if (Hwnd w = GetEditorWindow(); w != kNoWindow) {
    if (Hwnd c = Sys().GetDlgItem(w, id); c != kNoWindow) Sys().ShowWindow(c, show ? SW_SHOW : SW_HIDE);
  }
}

void CHVEditorBase::DisableAllFields() {
  for (const auto& f : m_fields) f->Disable();
}

CStr CHVEditorBase::GetWindowText() const {
  const Hwnd w = GetEditorWindow();
  return w == kNoWindow ? CStr() : CStr(Sys().GetWindowText(w));
}

// With the top sentinel in front, the window's tab order decides, since it can differ from the
// order in which fields were added. If that gives no listed field, the first active field in list
// order is taken, sentinels left out.
CHVField* CHVEditorBase::FindFirstFocusableField() const {
  const size_t n = m_fields.size();
  const Hwnd window = GetEditorWindow();
  if (n >= 3 && m_fields.back() && m_fields.front()->GetControlId() == kTopTabSentinelId && window != kNoWindow) {
    Hwnd next = GetNextDlgTabItem(window, m_fields.front()->GetControl(), false);
    // A text edit field in first place is passed over once: with the tab order sentinel, text
    // edit, list, the answer is the list.
    if (next != kNoWindow && dynamic_cast<CHVTextEditField*>(Sys().FindHandler<CHVField>(next)))
      next = GetNextDlgTabItem(window, next, false);
    for (size_t i = 1; next != kNoWindow && i < n; ++i)
      if (m_fields[i]->GetControl() == next) return m_fields[i].get();
  }
  for (const auto& f : m_fields)
    if (!IsSentinel(f.get()) && f->IsActive()) return f.get();
  return nullptr;
}

CHVField* CHVEditorBase::FindLastFocusableField() const {
  const size_t n = m_fields.size();
  const Hwnd window = GetEditorWindow();
  if (n >= 3 && m_fields.back()->GetControlId() == kBottomTabSentinelId && m_fields[n - 2] && window != kNoWindow) {
    Hwnd prev = GetNextDlgTabItem(window, m_fields.back()->GetControl(), true);
    // The step back from the bottom sentinel can wrap round to the top one; the search then starts
    // again from the control of the last field before the bottom sentinel.
    if (prev != kNoWindow && prev == m_fields.front()->GetControl() && IsSentinel(m_fields.front().get()))
      prev = GetNextDlgTabItem(window, m_fields[n - 2]->GetControl(), true);
    for (size_t i = n; prev != kNoWindow && i-- > 0;)
      if (m_fields[i]->GetControl() == prev) return m_fields[i].get();
  }
  // Testing before decrementing visits n - 1 down to 0 without the unsigned index wrapping, and
  // does nothing for an empty list.
  for (size_t i = n; i-- > 0;)
    if (!IsSentinel(m_fields[i].get()) && m_fields[i]->IsActive()) return m_fields[i].get();
  return nullptr;
}

// A preferred field counts only while it is active; otherwise the search decides.
CHVField* CHVEditorBase::PreferredOrFirstField() const {
  return m_preferredFirst && m_preferredFirst->IsActive() ? m_preferredFirst : FindFirstFocusableField();
}

CHVField* CHVEditorBase::PreferredOrLastField() const {
  return m_preferredLast && m_preferredLast->IsActive() ? m_preferredLast : FindLastFocusableField();
}

CHVNumericEditField<double>* CHVEditorBase::AddDoubleField(int controlId, TFormattedNumeric<double>& number) {
  return Add(NewDoubleEditField(controlId, number));
}

// Called from the CSubEditor constructor, when the derived part does not exist yet, so only the
// pointer is stored. A sub-editor already in either list is not added again, as it would be
// deleted twice.
void CHVEditorBase::RegisterSubEditor(CSubEditor* subEditor) {
  if (IsAdopted(subEditor)) return;
  if (std::find(m_registered.begin(), m_registered.end(), subEditor) == m_registered.end())
    m_registered.push_back(subEditor);
}

// Lets a sub-editor be deleted ahead of its editor without leaving a dangling pointer in the
// lists. During the editor's own destruction the lists are left to its destructor.
void CHVEditorBase::ForgetSubEditor(CSubEditor* subEditor) {
  if (m_destroying) return;
  m_adopted.erase(std::remove(m_adopted.begin(), m_adopted.end(), subEditor), m_adopted.end());
  m_registered.erase(std::remove(m_registered.begin(), m_registered.end(), subEditor), m_registered.end());
}

bool CHVEditorBase::IsAdopted(const CSubEditor* subEditor) const {
  return std::find(m_adopted.begin(), m_adopted.end(), subEditor) != m_adopted.end();
}

// ---- CSubEditor ----

CSubEditor::CSubEditor(CHVEditorBase* owner) : m_owner(owner) {
  // Without an owner the group enters no list, so no editor deletes it unless it is adopted.
  if (m_owner) m_owner->RegisterSubEditor(this);
}

// The listed fields are not deleted here; they belong to the owner and stay in the window.
CSubEditor::~CSubEditor() {
  if (m_owner) m_owner->ForgetSubEditor(this);
}

void CSubEditor::AddStateLock(CHVField* field, uint16_t stateMask) {
  if (m_owner) m_owner->AddStateLock(field, stateMask);
}

// Searches this group's fields only, not the rest of the owner's.
CHVField* CSubEditor::FindField(bool byId, uintptr_t key) const {
  for (CHVField* f : m_fields) {
    if (byId ? f->GetControlId() == static_cast<int>(key) : reinterpret_cast<uintptr_t>(f->GetBoundData()) == key)
      return f;
  }
  return nullptr;
}

CHVField* CSubEditor::FindFieldById(int id) const { return FindField(true, static_cast<uintptr_t>(id)); }

// Nested groups are not kept here: they go into the owner's flat list, and without an owner the
// call does nothing.
void CSubEditor::AdoptSubEditor(CSubEditor* subEditor) {
  if (m_owner) m_owner->AdoptSubEditor(subEditor);
}

CHVField* CSubEditor::AddField(std::unique_ptr<CHVField> field) {
  // Only a field the owner kept is listed here: a discarded one is already gone.
  if (!m_owner) return nullptr;
  CHVField* kept = m_owner->AddField(std::move(field));
  if (kept) m_fields.push_back(kept);
  return kept;
}

void CSubEditor::EnableAllFields() {
  for (CHVField* f : m_fields) f->Enable(true);
}

void CSubEditor::DisableAllFields() {
  for (CHVField* f : m_fields) f->Disable();
}

void CSubEditor::HideAllFields() {
  for (CHVField* f : m_fields) f->Hide();
}

// False for a group without fields.
bool CSubEditor::HasPendingEdit() const {
  return std::any_of(m_fields.begin(), m_fields.end(), [](CHVField* f) { return f->IsDirty(); });
}

bool CSubEditor::HasFieldError() const {
  return std::any_of(m_fields.begin(), m_fields.end(), [](CHVField* f) { return f->HasError(); });
}
