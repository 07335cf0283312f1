// Static text fields (labels and read-only texts) and unit texts that follow the unit selection.
#pragma once

#include <memory>

#include "foundation/numbers/UnitSelection.h"
#include "ui/fields/Field.h"

// A display-only field: it does not count as active and binds no data. Its text is kept in the
// field and reaches the window on attaching.
class CHVStaticField : public CHVWindowField {
 public:
  explicit CHVStaticField(int controlId) : CHVWindowField(controlId) {}
  // Just stores the text, as no window exists yet; AttachStatic writes it later.
  CHVStaticField(int controlId, const CStr& text) : CHVWindowField(controlId) { StoreText(text); }
  // Creates the static in a view at once (style WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP when 0).
  CHVStaticField(CHVEditorBase* editor, const platform::win::Rect& rect, uint32_t style, int controlId);

  bool AttachToEditor(CHVEditorBase* editor) override;
  bool IsActive() const override { return false; }
  void* GetBoundData() const override { return nullptr; }

 protected:
  // newlyAttached may be null, but the stored text is then not written to the control.
  bool AttachStatic(CHVEditorBase* editor, bool* newlyAttached);
};

// Has two forms, chosen by the constructor: one follows a selection, the other shows the label of
// a unit list copied into the field.
class CUnitText : public CHVStaticField, public CUnitSelectionChangeNotify {
 public:
  CUnitText(int controlId, std::shared_ptr<CUnitSelection> selection, int choice1, uint16_t string1, int choice2,
            uint16_t string2, int choice3, uint16_t string3, const CStr& prefix, const CStr& suffix);
  CUnitText(int controlId, const CUnitList& units, const CStr& prefix, const CStr& suffix);

  bool AttachToEditor(CHVEditorBase* editor) override;
  void UpdateControl() override;
  void OnUnitSelectionChanged() override { UpdateControl(); }

 private:
  // Null in the unit-list form. UpdateControl tells the two forms apart by this pointer alone.
  std::shared_ptr<CUnitSelection> m_selection;
  // Runs parallel to m_string: when the selected id equals m_choice[1], the text with id
  // m_string[1] is shown.
  int m_choice[3] = {-1, -1, -1};
  uint16_t m_string[3] = {0, 0, 0};
  CUnitList m_units;
  CStr m_prefix;
  CStr m_suffix;
};

// Makers used by editors.
inline std::unique_ptr<CHVStaticField> MakeStaticField(int controlId, const CStr& text) {
  return std::make_unique<CHVStaticField>(controlId, text);
}
inline std::unique_ptr<CHVStaticField> MakeStaticField(int controlId) {
  return std::make_unique<CHVStaticField>(controlId);
}
inline std::unique_ptr<CHVStaticField> MakeUniqueStaticField(int controlId) { return MakeStaticField(controlId); }
