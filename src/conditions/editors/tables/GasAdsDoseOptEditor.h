// The dosing page of the analysis-conditions editors. Documents with the dosing list (capability
// 0x410) edit up to ten entries through a list with insert, edit, delete and reset buttons; others
// get the compact-layout fields. A low-pressure dose group is added when the template has it.
#pragma once

#include <cstdint>

#include "foundation/numbers/UnitSelection.h"
#include "ui/editors/Editor.h"

class CGasAdsDoseOpt;
class CGasAdsDoseOptEntry;
class CHVButtonField;
class CHVListBoxField;
struct zEvent;

class CGasAdsDoseOptEditor : public CHVEditor, public CUnitSelectionChangeNotify {
 public:
  static constexpr uint32_t kListTemplateId = 5210;
  static constexpr uint32_t kDoseOptionsTemplateId = 5200;
  static constexpr uint32_t kCompactTemplateId = 5186;
  static constexpr int kInsertId = 11655;
  static constexpr int kEditId = 11652;
  static constexpr int kResetId = 2163;
  static constexpr int kDeleteId = 11657;
  static constexpr int kListId = 11651;
  static constexpr int kLowPressureFlagId = 11635;
  static constexpr int kLowPressureLowerId = 11641;
  static constexpr int kLowPressureUpperId = 11644;

  CGasAdsDoseOptEditor(uint32_t templateId, CGasAdsDoseOpt* options, platform::win::Hwnd parent, const CFileSpec& file,
                       bool absolute);
  ~CGasAdsDoseOptEditor() override;

  void SetAbsolutePressure(bool absolute);
  void OnUnitsChanged();
  void OnUnitSelectionChanged() override { OnUnitsChanged(); }

  bool OnInsertEntry(zEvent* event);
  bool OnEditEntry(zEvent* event);
  bool OnResetEntries(zEvent* event);
  bool OnDeleteEntry(zEvent* event);
  bool OnListSelChange(zEvent* event);
  bool OnListDoubleClick(zEvent* event);

  bool IsListLayout() const { return m_list != nullptr; }
  bool IsLocked() const { return m_locked; }
  uint16_t GetCurrentIndex() const { return m_currentIndex; }
  CHVListBoxField* GetList() const { return m_list; }

 protected:
  // Runs the entry dialog on the entry; true when it closed with OK. Tests replace it.
  virtual bool RunEntryDialog(CGasAdsDoseOptEntry* entry, uint32_t titleId, bool firstEntry);

 private:
  // The slot for a new pressure; false (with the slot of the entry showing the same pressure) when
  // an entry of the searched run shows the same text.
  bool FindInsertPosition(double pressure, uint16_t& position) const;
  // Whether the table is a strictly ascending run followed by a strictly descending one.
  bool ValidateEditedPressure() const;
  void UpdateButtons();
  // Lists every entry, then the blank line.
  void FillList();
  void SelectCurrent();
  uint16_t ListSelection();

  CHVButtonField* m_insert = nullptr;
  CHVButtonField* m_edit = nullptr;
  CHVButtonField* m_reset = nullptr;
  CHVButtonField* m_delete = nullptr;
  CHVListBoxField* m_list = nullptr;
  uint16_t m_currentIndex = 0;
  CGasAdsDoseOpt* m_options;
  bool m_absolute;
  bool m_locked = false;
};
