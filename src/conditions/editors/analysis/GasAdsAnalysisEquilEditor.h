// The equilibration page of the analysis-conditions editors: the method, then either the single
// interval or the interval grid, and the high-pressure delay or the method's value with its unit
// label. In absolute-pressure mode the delay and its labels are hidden.
#pragma once

#include <cstdint>

#include "ui/editors/Editor.h"

class CEquilIntTableEditor;
class CGasAdsAnalysisEquil;

class CGasAdsAnalysisEquilEditor : public CHVEditor {
 public:
  static constexpr uint32_t kTemplateId = 5213;
  // One fixed interval, no method choice.
  static constexpr uint32_t kSingleIntervalTemplateId = 5280;
  static constexpr int kIntervalId = 11601;
  static constexpr int kDelayId = 11604;
  static constexpr int kDelayLabelId = 11605;
  static constexpr int kDelayUnitId = 11606;
  static constexpr int kFirstMethodId = 11607;
  static constexpr int kLastMethodId = 11610;

  CGasAdsAnalysisEquilEditor(uint32_t templateId, CGasAdsAnalysisEquil* record, platform::win::Hwnd parent,
                             const CFileSpec& file, bool absolute);
  ~CGasAdsAnalysisEquilEditor() override;

  void SetAbsolutePressure(bool absolute);
  CEquilIntTableEditor* GetIntervalGrid() const { return m_grid; }
  uint16_t GetLockMask() const { return m_lockMask; }

 private:
  bool HasControl(int id) const;
  void ShowDelayFields();

  CGasAdsAnalysisEquil* m_record;
  CEquilIntTableEditor* m_grid = nullptr;
  bool m_absolute;
  uint16_t m_lockMask;
};
