// The option page and dialog of the differential hysteresis report (id 128) on template 5103: the
// regularization and model choices and the five part switches.
#pragma once

#include <cstdint>

#include "reports/editors/kinds/dft/DFTModelEditors.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/editors/Editor.h"

class CContainer;
class CDiffHysteresisReport;

namespace NHysteresisFaces {
inline constexpr uint32_t kTemplate = 5103;
// The switches of results, scan distributions, density map, volume map and contours.
inline constexpr int kResultsSwitch = 100;
inline constexpr int kScansSwitch = 101;
inline constexpr int kDensitySwitch = 102;
inline constexpr int kVolumeSwitch = 103;
inline constexpr int kContourSwitch = 104;
}  // namespace NHysteresisFaces

class CDiffHysteresisBaseEditor : public CModelSpecChangeNotify {
 public:
  CDiffHysteresisBaseEditor(CHVEditorBase& face, CDiffHysteresisReport& report) : m_face(face), m_report(report) {}

  void AddFields(uint32_t templateId);
  // What a choice sets off: nothing here; a recalculation in the interactive window.
  virtual void ModelSpecChanged() {}
  int OnNotifyChanged(zEvent*) override;
  int OnNotifyUserReg(zEvent*) override;
  int OnNotifyReg(zEvent*) override;

  CDFTModelSpecEdit* GetModelEditor() const { return m_model; }

 protected:
  CHVEditorBase& m_face;
  CDiffHysteresisReport& m_report;
  CDFTModelSpecEdit* m_model = nullptr;
};

class CDiffHysteresisReportEditor : public CHVEditor, public CDiffHysteresisBaseEditor {
 public:
  CDiffHysteresisReportEditor(uint32_t templateId, CDiffHysteresisReport& report, platform::win::Hwnd parent);

 protected:
  // A page of the container whose fields the deriving window adds and attaches.
  CDiffHysteresisReportEditor(uint32_t templateId, CDiffHysteresisReport& report, CContainer* container);
};

class CDiffHysteresisReportDlg : public CInteractiveModalDialog, public CDiffHysteresisBaseEditor {
 public:
  CDiffHysteresisReportDlg(CHVEditor* owner, CDiffHysteresisReport& report);

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;
};

SReportTypeFaces MakeDiffHysteresisFaces();
