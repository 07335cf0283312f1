// The folder edit field: an edit control with a browse button in folder mode, bound to a folder text.
// A folder that does not exist shows red with code 8 and is not committed on leaving; the browse
// button runs the file selector in folder mode. The bound text is written when the user leaves the
// control with a valid folder or has browsed, and the value-changed event follows.
#pragma once

#include <memory>

#include "foundation/text/Str.h"
#include "ui/fields/Field.h"

class CHVDirSelectEditField : public CHVWindowField, public CHVFieldChangedMixin, public CHVFieldSelChangedMixin {
 public:
  using CHVField::IsEnabled;
  static constexpr platform::win::ColorRef kNormalColour = platform::win::Rgb(255, 255, 255);
  static constexpr platform::win::ColorRef kErrorColour = platform::win::Rgb(255, 0, 0);
  // The file-selector mode of the browse button.
  static constexpr int32_t kFolderSelectMode = 12;

  // The bound text belongs to the owner and must outlive the field.
  CHVDirSelectEditField(int controlId, CStr* boundFolder);
  ~CHVDirSelectEditField() override;

  // The edit-browse face.
  virtual void OnBrowse();
  virtual void OnChangeLayout() {}
  // After the browse button changed the text.
  virtual void OnAfterUpdate();
  // Own operations.
  virtual void SetFolderText(const CStr& text);
  // The background brush and text background mode of the control for the field's state.
  virtual platform::win::LResult GetBrush(platform::win::DeviceContext* dc);

  // The field.
  bool AttachToEditor(CHVEditorBase* editor) override;
  void Enable(bool enable = true) override;
  void* GetBoundData() const override { return m_bound; }
  void UpdateControl() override;
  int Validate() override;
  bool EnableNotify(bool notify) override;
  bool AcceptsMnemonic() const override { return false; }

  // The browse button: switched to folder mode when the field attaches; a press on it (from the
  // presentation, or a test) runs OnBrowse while the control exists and is enabled.
  bool IsFolderBrowseEnabled() const { return m_folderBrowse; }
  void PressBrowseButton();

 protected:
  platform::win::LResult WindowProc(const platform::win::MessageCall& call) override;

 private:
  void OnTextChanged();
  void OnFocusLost();
  void SetControlText(const CStr& text);

  CStr* m_bound;
  bool m_changeNotify = true;
  bool m_folderBrowse = false;
};

// The maker editors use.
inline std::unique_ptr<CHVDirSelectEditField> MakeDirSelectEditField(int controlId, CStr* boundFolder) {
  return std::make_unique<CHVDirSelectEditField>(controlId, boundFolder);
}
