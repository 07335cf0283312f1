// The options page of the summary report (template 5260): one check box per summary item, the relative
// pressures of the single-point pore volumes, select-all and clear-all, and the four pass/fail limits
// each with its check and the button that opens its editor.
#pragma once

#include <cstdint>

#include "ui/editors/Editor.h"

class CSummaryReportType;
struct zEvent;

class CSummaryEditor : public CHVEditor {
 public:
  static constexpr uint32_t kTemplateId = 5260;
  static constexpr int kSelectAll = 11547, kClearAll = 11548;
  static constexpr int kFirstPassFailCheck = 11566, kFirstPassFailButton = 11552;
  static constexpr int kAdsPressure = 11570, kDesPressure = 11572;

  CSummaryEditor(CSummaryReportType* type, platform::win::Hwnd parent);

  bool OnSelectAll(zEvent*);
  bool OnClearAll(zEvent*);
  bool OnPassFail(zEvent* e);

 private:
  void SetAll(bool on);
  void ShowPassFailCaption(int i);

  CSummaryReportType* m_type;
};

// The summary report type's options page in the face table.
void InstallSummaryEditorFace();
