// Fixture of the field tests: a modeless dialog made from a template, with an editor over it that the
// fields attach to.
#pragma once

#include <utility>

#include <gtest/gtest.h>

#include "platform/win/dialogs/Dialog.h"
#include "platform/win/WindowSystem.h"

class CHVEditorBase;
class CHVField;

namespace testsupport {

class TemplateDialogTest : public ::testing::Test {
 protected:
  // The editor belongs to the derived fixture; it is used from SetUp on.
  TemplateDialogTest(platform::win::DialogTemplate dialogTemplate, CHVEditorBase& editor)
      : m_template(std::move(dialogTemplate)), m_editor(editor) {}
  void SetUp() override;
  void TearDown() override;

  platform::win::Hwnd Item(int id) const;
  // Attach and first load, as a field container does them.
  void AttachAndLoad(CHVField& field);

  platform::win::Hwnd dialog = platform::win::kNoWindow;

 private:
  platform::win::DialogTemplate m_template;
  CHVEditorBase& m_editor;
};

}  // namespace testsupport
