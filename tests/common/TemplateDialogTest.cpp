/*
 * Builds the template's dialog on a reset window layer and ties the fixture's editor to it, so
 * SetUp must have run before a field is attached.
 */
#include "common/TemplateDialogTest.h"

#include "ui/editors/EditorBase.h"
#include "ui/fields/Field.h"

namespace testsupport {

namespace win = platform::win;

void TemplateDialogTest::SetUp() {
  win::System().Reset();
  dialog = win::CreateDialogIndirect(m_template, win::kNoWindow, nullptr);
  ASSERT_NE(dialog, win::kNoWindow);
  m_editor.SetEditorWindow(dialog);
}

void TemplateDialogTest::TearDown() { win::System().Reset(); }

win::Hwnd TemplateDialogTest::Item(int id) const { return win::System().GetDlgItem(dialog, id); }

void TemplateDialogTest::AttachAndLoad(CHVField& field) {
  ASSERT_TRUE(field.AttachToEditor(&m_editor));
  // Notifications are off while the control is first filled, so the load isn't reported as a
  // change; the earlier setting is then restored.
  const bool notify = field.EnableNotify(false);
  field.UpdateControl();
  field.EnableNotify(notify);
  field.SetInitialised(true);
}

}  // namespace testsupport
