// The report-pressures dialogs, reached through a hook that their owner installs: the dialog over the
// pressure range and the data set's point flags (template 5175) and the one that adds a report pressure
// list with its use flag (template 5173). Without a hook the dialog answers as dismissed.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/text/Str.h"
#include "platform/win/WindowSystem.h"

class CPressureRange;
class CPressureTable;
class GAD;

inline constexpr uint32_t kReportPressuresTemplateId = 5175;
inline constexpr uint32_t kReportPressuresTwoRangeTemplateId = 5173;

struct SReportPressuresRequest {
  platform::win::Hwnd window = platform::win::kNoWindow;
  GAD* dataSet = nullptr;  // none outside a sample
  int reportTypeId = 0;
  CStr name;
  CPressureRange* range = nullptr;
  CPressureRange* secondRange = nullptr;  // the two-range dialog only
  double* secondValue = nullptr;
  CPressureTable* list = nullptr;  // the report pressure list of the 5173 dialog
  uint16_t* useList = nullptr;     // its use-report-pressures flag
  uint32_t templateId = kReportPressuresTemplateId;
};

// Runs the dialog modally; a non-zero result word means it was dismissed.
using ReportPressuresHook = std::function<uint16_t(const SReportPressuresRequest&)>;
void SetReportPressuresHook(ReportPressuresHook hook);
uint16_t RunReportPressuresDialog(const SReportPressuresRequest& request);
