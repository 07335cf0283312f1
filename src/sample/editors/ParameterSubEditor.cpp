/*
 * Builds the rows of user parameters in one of two layouts, chosen once from whether the page has
 * the first check box. The full layout binds check, name and value and leaves the enabling to the
 * check box. The value layout shows names as labels, and Refresh decides from the list which rows
 * are visible.
 */
#include "sample/editors/ParameterSubEditor.h"

#include "platform/win/WindowSystem.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/StaticField.h"

namespace {

namespace win = platform::win;

// The longest value in the range, -1000.000, takes exactly nine characters with three decimals.
constexpr int kValueWidth = 9;
constexpr int kValueDecimals = 3;

bool HasControl(const CHVEditorBase* editor, int id) {
  const win::Hwnd window = editor ? editor->GetEditorWindow() : win::kNoWindow;
  return window != win::kNoWindow && win::System().GetDlgItem(window, id) != win::kNoWindow;
}

}  // namespace

CParameterSubEditor::CParameterSubEditor(CHVEditorBase* editor, CUserParameterList& list)
    : CSubEditor(editor), m_list(list), m_full(HasControl(editor, kDisabledId)) {
  for (uint16_t i = 0; i < CUserParameterList::kCount; ++i) {
    CUserParameter& p = Parameter(i);
    // Each row adds its index to the base ids: row 2 has name 2186, value 2189 and check box 2192.
    // The bases are three apart, so a fourth row would run into the next group.
    const int nameId = kNameId + i;
    const int valueId = kValueId + i;
    if (m_full) {
      CHVCheckField* check = HasControl(editor, kDisabledId + i) ? AddCheckField(&p.flag, kDisabledId + i) : nullptr;
      CHVTextEditField* name = HasControl(editor, nameId) ? AddTextEditField(nameId, &p.name, kNameLength) : nullptr;
      CHVNumericEditField<double>* value =
          HasControl(editor, valueId)
              ? AddNumericEditFieldRanged(*this, valueId, &p.value, kValueWidth, kValueDecimals, kMinimum, kMaximum)
              : nullptr;
      // The flag works inverted: a checked box means the parameter is not in use, so name and
      // value are enabled while it is unchecked.
      if (check && name) check->EnableWhenUnchecked(name);
      if (check && value) check->EnableWhenUnchecked(value);
    } else {
      if (HasControl(editor, nameId)) m_labels[i] = AddStaticField(nameId);
      if (HasControl(editor, valueId))
        m_values[i] =
            AddNumericEditFieldRanged(*this, valueId, &p.value, kValueWidth, kValueDecimals, kMinimum, kMaximum);
    }
  }
}

// The fields keep pointers into the element returned, so the default for a missing row is stored
// in a member; a local copy would be gone when the field reads it.
CUserParameter& CParameterSubEditor::Parameter(uint16_t index) {
  if (CUserParameter* p = m_list.GetPtrAt(index)) return *p;
  m_missing[index] = m_list.GetDefault();
  return m_missing[index];
}

void CParameterSubEditor::Refresh() {
  if (m_full) return;
  CHVEditorBase* editor = GetOwner();
  if (!editor || editor->GetEditorWindow() == win::kNoWindow) return;
  bool anyShown = false;
  for (uint16_t i = 0; i < CUserParameterList::kCount; ++i) {
    // A row with neither control is skipped before anyShown is updated, so it cannot keep the
    // caption visible.
    if (!m_labels[i] && !m_values[i]) continue;
    const CUserParameter& p = m_list.GetAt(i);
    const bool shown = p.flag == 0;
    anyShown = anyShown || shown;
    // The constructor made the label without a text, so the parameter's name first appears here.
    if (m_labels[i]) {
      if (m_labels[i]->GetControl() != win::kNoWindow)
        win::System().SetWindowText(m_labels[i]->GetControl(), p.name.Text());
      m_labels[i]->Show(shown);
    }
    if (m_values[i]) m_values[i]->Show(shown);
  }
  editor->ShowFieldById(kCaptionId, anyShown);
}

CParameterSubEditor* AddUserParameterEditors(CHVEditorBase* editor, CUserParameterList& list) {
  if (!HasControl(editor, CParameterSubEditor::kNameId)) return nullptr;
  return new CParameterSubEditor(editor, list);  // owned by the editor
}
