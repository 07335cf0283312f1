// The pressure-options and free-space pages of the analysis-conditions editors. Each binds only the
// controls its template has; every field is locked in hub states 1, 2 and 4 (1 and 4 for products that
// edit while shared).
#pragma once

#include <cstdint>
#include <functional>

#include "ui/editors/Editor.h"

class CGasAdsFreespace;
class CGasAdsPressureOpt;
class CHVCheckField;
class CHVField;
struct zEvent;

class CGasAdsPressureOptEditor : public CHVEditor {
 public:
  static constexpr int kLowSwitchId = 11621, kLowDoseId = 11622, kIncrementSwitchId = 11624, kMaxIncrementId = 11625,
                       kAbsoluteToleranceId = 11627, kRelativeToleranceId = 11632, kDelayId = 11604,
                       kDelayLabelId = 11605, kDelayUnitId = 11606, kSecondSwitchId = 11635, kSecondDoseId = 11636,
                       kDecantsId = 11638, kRangeGroupId = 11641, kRangeStartId = 11642, kRangeEndId = 11645;

  // The second dose and its range are offered when the query answers true (the product's feature flag 1).
  static void SetSecondDoseQuery(std::function<bool()> query);

  CGasAdsPressureOptEditor(uint32_t templateId, CGasAdsPressureOpt* options, platform::win::Hwnd parent,
                           const CFileSpec& file, bool hideDelay);

  // Shows the high-pressure delay's controls unless hide is set.
  void ShowDelayFields(bool hide);

 private:
  bool HasControl(int id) const;
  bool OnLowSwitchChanged(zEvent* event);
  bool OnSecondSwitchChanged(zEvent* event);

  CGasAdsPressureOpt* m_options;
  CHVCheckField* m_lowSwitch = nullptr;
  CHVCheckField* m_secondSwitch = nullptr;
};

class CGasAdsFreespaceEditor : public CHVEditor {
 public:
  static constexpr int kFirstTypeId = 11521, kEnteredTypeId = 11523, kTypeRadioId = 11528, kTypeRadioOldId = 11525,
                       kWarmId = 11531, kColdId = 11534, kEvacuateId = 11536, kEvacuationTimeId = 11540,
                       kOutgasId = 11541, kOutgasDurationId = 11543, kSecondEvacuationId = 12517, kSecondWarmId = 12520,
                       kSecondColdId = 12523;

  CGasAdsFreespaceEditor(uint32_t templateId, CGasAdsFreespace* options, platform::win::Hwnd parent,
                         const CFileSpec& file);

  // Tells the other pages of the same file (pressure table, Po and temperature) before the base.
  void SetModified(bool modified) override;

 private:
  bool HasControl(int id) const;
  bool OnOutgasRuleChanged(zEvent* event);

  CGasAdsFreespace* m_options;
  CHVCheckField* m_outgas = nullptr;
  CHVField* m_outgasDuration = nullptr;
};

// Hands the pressure-options and free-space parts to the conditions editors' part maker, keeping the makers
// installed before for the other parts.
void InstallConditionsOptionEditors(std::function<bool()> secondDoseQuery);
