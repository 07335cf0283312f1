// A numeric field that only shows its value: its edit control is read-only once attached.
#pragma once

#include "platform/win/controls/EditControl.h"
#include "ui/fields/NumericEditField.h"

class CReadOnlyNumericEditField : public CHVNumericEditField<double> {
 public:
  using CHVNumericEditField<double>::CHVNumericEditField;

  bool AttachToEditor(CHVEditorBase* editor) override {
    if (!CHVNumericEditField<double>::AttachToEditor(editor)) return false;
    platform::win::edit::SetReadOnly(GetSafeHwnd(), true);
    return true;
  }
};
