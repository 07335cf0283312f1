// The option faces of the BET report type on template 5112: the modal dialog of a shown report and the
// page of the report-options editor, both with one option set (tabular report, the BET and isotherm plot
// blocks, the fit range and the report pressures button).
#pragma once

#include <cstdint>

#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/editors/Editor.h"

class CBETReportType;
class CHVEditorBase;
struct zEvent;

namespace bet_faces {
inline constexpr int kTabular = 11016;
inline constexpr int kTransformPlot = 11014;
inline constexpr int kIsothermPlot = 11015;
inline constexpr int kReportPressures = 11017;
inline constexpr int kFitStart = 11678;
inline constexpr int kFitEnd = 11679;
}  // namespace bet_faces

// Adds the option set to a face of the template; the button is bound by the face itself.
void AddBETOptionFields(CHVEditorBase& face, CBETReportType& type, uint32_t templateId);

class CBETDlg : public CInteractiveModalDialog {
 public:
  CBETDlg(CHVEditor* owner, CBETReportType* type);
  ~CBETDlg() override = default;

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  bool OnReportPressures(zEvent* e);
  CBETReportType* m_type;
};

class CBETEditor : public CHVEditor {
 public:
  CBETEditor(CBETReportType* type, platform::win::Hwnd parent);
  ~CBETEditor() override = default;

 private:
  bool OnReportPressures(zEvent* e);
  CBETReportType* m_type;
};
