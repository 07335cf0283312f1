// CAnalysisSelectSamplesStateView: the form of the sample-selection step. For kinds 0 to 3 its rows are
// the samples sub-editor with the run-wide Po and bath temperature; for a PCP analysis it holds the PCP
// mode, the reference description and volume and a comment, and makes the ports' samples from the mode's
// template. It keeps the wizard's "next" button enabled only while the form is valid and a sample loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/files/FileSpec.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "ui/dialogs/FormDialog.h"

class CAnalysisSelectSamplesState;
class CAnalysisWizardNormal;
class CGasAdsSample;
class CGasAnalysisSamplesData;
class CGasSelectSamplesSubEditor;
class CHVRadioField;
class CHVTextEditField;
template <typename T>
class CHVNumericEditField;
struct zEvent;

class CAnalysisSelectSamplesStateView : public CHVFormDialog {
 public:
  static constexpr int kFirstPcpModeId = 100;
  static constexpr int kLastPcpModeId = 104;
  static constexpr int kPcpTextLabelId = 18;
  static constexpr int kPcpTextId = 19;
  static constexpr int kPcpVolumeLabelId = 20;
  static constexpr int kPcpVolumeId = 21;
  static constexpr int kPcpVolumeUnitId = 22;
  static constexpr int kPcpCommentId = 1043;
  static constexpr int kReportDestinationsId = 1460;
  // The quick start's sample-tube selector of port 0; the next ports follow.
  static constexpr int kFirstTubeComboId = 850;
  static constexpr uint32_t kTextNoTemplate = 30143;

  CAnalysisSelectSamplesStateView(CAnalysisSelectSamplesState* state, CAnalysisWizardNormal* wizard,
                                  platform::win::Hwnd parent, std::shared_ptr<CGasAnalysisSamplesData> samples,
                                  int32_t kind, uint32_t templateId);
  ~CAnalysisSelectSamplesStateView() override;

  // Run once the window's controls exist, before the fields attach (the state adds button 1460 there).
  void SetOnBuild(std::function<void()> callback) { m_onBuild = std::move(callback); }

  // The wizard's button 1: enabled while no enabled field shows an error and a sample is loaded.
  void UpdateNextButton();
  // PCP: the radio group changed; the ports get new samples from the mode's template.
  void OnPcpModeChanged();
  // The sub-editor's pending edits; for a PCP analysis the PCP fields and the texts of its samples.
  void CommitPcp();
  // The first-display step: the field message cleared, the rows finished, the PCP fields committed.
  void OnFirstDisplay();

  CGasSelectSamplesSubEditor* GetSubEditor() const { return m_subEditor; }
  CHVRadioField* GetPcpModeField() const { return m_pcpMode; }

  void OnFieldError(CHVField* field) override;
  void OnFieldErrorCleared(CHVField* field) override;
  void RefreshFields() override;

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  void BuildPcpControls();
  void AddTubeEditors();
  bool OnPcpModeEvent(zEvent* event);
  void ShowControl(int id, bool show);
  // The reference description of PCP mode 1: "S/N <text>  <volume> cm3".
  CStr PcpReferenceText() const;
  void SetPcpReferenceReport(CGasAdsSample& sample);

  CAnalysisSelectSamplesState* m_state;
  CAnalysisWizardNormal* m_wizard;
  std::shared_ptr<CGasAnalysisSamplesData> m_samples;
  int32_t m_kind;
  CGasSelectSamplesSubEditor* m_subEditor = nullptr;  // owned by this editor
  CHVRadioField* m_pcpMode = nullptr;
  CHVTextEditField* m_pcpText = nullptr;
  CHVNumericEditField<double>* m_pcpVolume = nullptr;
  CHVTextEditField* m_pcpComment = nullptr;
  DRefVolume m_referenceVolume;
  CStr m_comment;
  std::function<void()> m_onBuild;
  bool m_changingMode = false;
};
