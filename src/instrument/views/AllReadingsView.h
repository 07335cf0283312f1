// The all-readings view: every pressure and temperature reading of the analyzer's status block with both
// of its values, in the user's units, refreshed with every status block and every change of units.
// CAllReadingsView is the generic form over a table of rows; CAllReadingsViewK61x the analyzer's
// (dialog template 30037) with its status listener.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/numbers/TypedNumber.h"
#include "foundation/numbers/UnitSelection.h"
#include "instrument/model/StatusSrc.h"
#include "ui/views/FormView.h"

class CInstConfigK614;

struct SReadingRow {
  uint16_t valueControl = 0;
  uint16_t secondControl = 0;  // 0: none
  uint16_t labelControl = 0;   // 0: none
  uint32_t firstOffset = 0;
  uint32_t secondOffset = 0;
  const STypedNumberDef<double>* definition = nullptr;
  uint16_t labelId = 0;  // 0: the unit label of the definition
  bool hasMinimum = false;
  double minimum = 0;
  bool hasMaximum = false;
  double maximum = 0;
};

class CAllReadingsView : public CHVFormView, public CUnitSelectionChangeNotify {
 public:
  static constexpr uint32_t kTextOutOfRange = 3157;

  CAllReadingsView(CHVViewFrame* frame, uint32_t templateId);
  ~CAllReadingsView() override;

  void PopulateFields(const std::vector<SReadingRow>& rows);
  // The floats of every row's offsets (bounded by the block's size).
  void UpdateReadings(const uint8_t* block, uint32_t size);
  void RefreshReadings();
  void OnUnitSelectionChanged() override { RefreshReadings(); }
  CStr GetControlText(int id) const;

 private:
  struct SReadingEntry {
    SReadingRow row;
    double first = 0;
    double second = 0;
  };
  void SetText(int id, const CStr& text);

  std::map<uint16_t, SReadingEntry> m_entries;
};

class CAllReadingsViewK61x : public CAllReadingsView, public CStatusSnk {
 public:
  static constexpr uint32_t kTemplateId = 30037;
  static constexpr int kUnitTextControl = 1602;
  static constexpr int kLowPressureLabel = 1603;

  CAllReadingsViewK61x(CHVViewFrame* frame, CStatusSrc* source, const std::shared_ptr<CInstConfigK614>& config);
  ~CAllReadingsViewK61x() override;

  static const std::vector<SReadingRow>& Rows();
  void OnStatusBlock(const uint8_t* block) override;
  void OnUnitSelectionChanged() override;

 private:
  void ShowUnitText();
};
