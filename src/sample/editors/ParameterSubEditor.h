// The fields of a sample's three user parameters. Pages that edit them (default sample, method) hold a
// check box per parameter and edit its name and value while it is switched on; the sample's own page
// shows the value of each parameter in use, labelled with its name, and hides the rest.
#pragma once

#include "sample/info/UserParameter.h"
#include "ui/editors/EditorBase.h"

class CHVStaticField;
template <typename T>
class CHVNumericEditField;

class CParameterSubEditor : public CSubEditor {
 public:
  static constexpr int kNameId = 2184;
  static constexpr int kValueId = 2187;
  static constexpr int kDisabledId = 2190;
  static constexpr int kCaptionId = 2193;
  static constexpr int kNameLength = 16;
  static constexpr double kMinimum = -1000.0;
  static constexpr double kMaximum = 1000.0;

  // The full layout when the page has control kDisabledId, else the value layout.
  CParameterSubEditor(CHVEditorBase* editor, CUserParameterList& list);

  // Value layout: names on the labels, parameters in use shown, the caption while any is.
  void Refresh() override;
  bool IsFullLayout() const { return m_full; }

 private:
  CUserParameter& Parameter(uint16_t index);

  CUserParameterList& m_list;
  bool m_full = false;
  // Stand-ins for rows a short list lacks: they show the table's default element.
  CUserParameter m_missing[CUserParameterList::kCount];
  CHVStaticField* m_labels[CUserParameterList::kCount] = {};
  CHVNumericEditField<double>* m_values[CUserParameterList::kCount] = {};
};

// Adds the user parameter fields when the page has control CParameterSubEditor::kNameId; answers the
// sub-editor (owned by the editor) or null.
CParameterSubEditor* AddUserParameterEditors(CHVEditorBase* editor, CUserParameterList& list);
