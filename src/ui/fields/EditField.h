// Edit fields: keystroke and paste filtering through an input character class, validation on every
// change, background by validation state, commit when the user leaves a changed field; and the
// text edit field bound to a text member.
#pragma once

#include <memory>
#include <optional>

#include "ui/fields/EditFieldChars.h"
#include "ui/fields/Field.h"
#include "ui/fields/StaticField.h"

class CHVEditField : public CHVWindowField, public CHVFieldChangedMixin {
 public:
  using CHVField::IsEnabled;
  static constexpr platform::win::ColorRef kNormalColour = platform::win::Rgb(255, 255, 255);
  static constexpr platform::win::ColorRef kErrorColour = platform::win::Rgb(255, 0, 0);
  static constexpr platform::win::ColorRef kWarningColour = platform::win::Rgb(255, 255, 0);

  CHVEditField(int controlId, int labelId, int unitId);
  // Creates the edit in a view at once (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL
  // when the style is 0).
  CHVEditField(CHVEditorBase* editor, const platform::win::Rect& rect, uint32_t style, int controlId, int labelId,
               int unitId);
  ~CHVEditField() override;

  bool AttachToEditor(CHVEditorBase* editor) override;
  // The program's own setting of the text: not taken for a user edit.
  void SetText(const CStr& text) override;
  void SetTextSilently(const CStr& text) { SetText(text); }
  void Enable(bool enable = true) override;
  void Show(bool show = true) override;
  std::vector<Hwnd> GetControls() const override;
  bool EnableNotify(bool notify) override;
  bool AcceptsMnemonic() const override { return false; }

  virtual void OnLiveCommit() {}
  virtual bool IsCharAllowed(char16_t c) const { return IsCharAllowedForOptions(c, m_options); }
  // The background colour and text background mode of the control for its state.
  virtual platform::win::LResult CtlColor(platform::win::DeviceContext* dc);

  bool HasInvalidChar(const CStr& text) const;
  void SetLabelText(const CStr& text);
  void SetUnitText(const CStr& text);
  void SetBackgroundColour(platform::win::ColorRef colour, bool opaque);
  bool GetCommitOnKeystroke() const { return m_commitOnKeystroke; }
  void SetCommitOnKeystroke(bool on) { m_commitOnKeystroke = on; }
  // The option byte that makes the field commit its value on every valid change of the control.
  uint8_t GetExtraFlag() const { return m_extraFlag; }
  void SetExtraFlag(uint8_t flag) { m_extraFlag = flag; }
  uint32_t GetOptions() const { return m_options; }
  void SetOptions(uint32_t options) { m_options = options; }
  CHVStaticField* GetLabelField() const { return m_label.get(); }
  CHVStaticField* GetUnitField() const { return m_unit.get(); }
  bool IsLive() const { return m_live; }

 protected:
  platform::win::LResult WindowProc(const platform::win::MessageCall& call) override;
  // The control's text changed (its change notification).
  void OnTextChanged();
  void OnPaste();

  int m_labelId;
  int m_unitId;
  std::unique_ptr<CHVStaticField> m_label;
  std::unique_ptr<CHVStaticField> m_unit;
  uint32_t m_options = 0;
  bool m_live = true;
  bool m_commitOnKeystroke = false;
  uint8_t m_extraFlag = 0;
  std::optional<platform::win::ColorRef> m_customColour;
  bool m_customOpaque = false;
};

class CHVTextEditField : public CHVEditField {
 public:
  CHVTextEditField(int controlId, CStr* boundText, int maxLength, int labelId = 0, int unitId = 0);
  CHVTextEditField(int controlId, CStr* boundText, int maxLength, uint32_t options, int labelId, int unitId);
  CHVTextEditField(CHVEditorBase* editor, const platform::win::Rect& rect, uint32_t style, int controlId, int labelId,
                   int unitId, CStr* boundText, int maxLength);
  // Bound to a fixed buffer of maxLength characters; commits write at most maxLength - 1 of them and a
  // terminator.
  CHVTextEditField(int controlId, char16_t* buffer, int maxLength, uint32_t options, int labelId = 0, int unitId = 0);

  bool AttachToEditor(CHVEditorBase* editor) override;
  void UpdateControl() override;
  int Validate() override;
  bool CommitChange() override;
  void* GetBoundData() const override;

 private:
  CStr m_bufferText;
  CStr* m_bound;
  int m_maxLength;
  char16_t* m_buffer = nullptr;
};

// Makers used by editors.
inline std::unique_ptr<CHVTextEditField> MakeUniqueTextEditFieldEx(int controlId, CStr* boundText, uint32_t options,
                                                                   int maxLength = 255) {
  return std::make_unique<CHVTextEditField>(controlId, boundText, maxLength, options, 0, 0);
}
inline std::unique_ptr<CHVTextEditField> MakeUniqueTextEditField(int controlId, CStr* boundText, int maxLength = 255) {
  return std::make_unique<CHVTextEditField>(controlId, boundText, maxLength);
}
inline std::unique_ptr<CHVTextEditField> MakeTextEditFieldBound(int controlId, CStr* boundText, int maxLength = 255) {
  return MakeUniqueTextEditField(controlId, boundText, maxLength);
}
