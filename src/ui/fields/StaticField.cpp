/*
 * Creates or attaches static text controls and, for unit texts, composes the shown text from a
 * prefix, a label and a suffix. Attaching goes through AttachStatic, which reports whether the
 * window is newly attached, so that text is written then and not on repeated calls. A unit text
 * finds its label either by matching a shared selection against three choices or by asking a unit
 * list.
 */
#include "ui/fields/StaticField.h"

#include "platform/win/controls/StaticControl.h"

using namespace platform::win;

CHVStaticField::CHVStaticField(CHVEditorBase* editor, const Rect& rect, uint32_t style, int controlId)
    : CHVWindowField(editor, controlId) {
  if (style == 0) style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
  if (editor && editor->GetEditorWindow() != kNoWindow)
    CreateControl(kStaticClass, m_text.Text(), style, rect, editor->GetEditorWindow(), controlId);
}

bool CHVStaticField::AttachStatic(CHVEditorBase* editor, bool* newlyAttached) {
  if (!AttachWindow(editor, newlyAttached)) return false;
  // An empty stored text is not written, so the control keeps the text it was created with.
  if (newlyAttached && *newlyAttached && !m_text.IsEmpty()) SetText(m_text);
  return true;
}

bool CHVStaticField::AttachToEditor(CHVEditorBase* editor) {
  bool attached = false;
  return AttachStatic(editor, &attached);
}

CUnitText::CUnitText(int controlId, std::shared_ptr<CUnitSelection> selection, int choice1, uint16_t string1,
                     int choice2, uint16_t string2, int choice3, uint16_t string3, const CStr& prefix,
                     const CStr& suffix)
    : CHVStaticField(controlId),
      m_selection(std::move(selection)),
      m_choice{choice1, choice2, choice3},
      m_string{string1, string2, string3},
      m_prefix(prefix),
      m_suffix(suffix) {}

CUnitText::CUnitText(int controlId, const CUnitList& units, const CStr& prefix, const CStr& suffix)
    : CHVStaticField(controlId), m_units(units), m_prefix(prefix), m_suffix(suffix) {}

bool CUnitText::AttachToEditor(CHVEditorBase* editor) {
  bool attached = false;
  if (!AttachStatic(editor, &attached)) return false;
  if (attached) UpdateControl();
  return true;
}

void CUnitText::UpdateControl() {
  // Without an editor there is no control to write to; AttachToEditor composes the text once there
  // is one.
  if (!m_editor) return;
  CStr label;
  if (m_selection) {
    const int32_t current = m_selection->GetSelectedId();
    // The first equal choice wins. With no match the label stays empty and the prefix and suffix
    // are shown alone.
    for (int i = 0; i < 3; ++i) {
      if (m_choice[i] == current) {
        label = CStr::CStrFromId(m_string[i]);
        break;
      }
    }
  } else {
    label = m_units.GetLabel();
  }
  SetText(m_prefix + label + m_suffix);
}
