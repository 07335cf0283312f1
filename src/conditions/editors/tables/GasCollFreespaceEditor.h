// The form of a sample's collected free space: the method the calculations use, the entered warm and
// cold free spaces, the entered or the gas data's non-ideality and, on the reduced form, the
// correction value; the measured free spaces are shown read-only. The interactive isotherm editor
// derives from it and recalculates in the change hook.
#pragma once

#include <cstdint>

#include "ui/editors/Editor.h"

class CContainer;
class CGasAdsCollectedDataFace;
class CGasCollFreespace;
class CHVField;
class CHVRadioField;
class CHVStaticField;
template <typename T>
class CHVNumericEditField;
struct zEvent;

class CGasCollFreespaceEditor : public CHVEditor {
 public:
  static constexpr uint32_t kFormTemplateId = 5455;
  static constexpr uint32_t kPortVolumeTemplateId = 5461;
  static constexpr uint32_t kReducedTemplateId = 5462;
  static constexpr int kFirstMethodId = 100;
  static constexpr int kEnteredWarmId = 108;
  static constexpr int kEnteredColdId = 111;
  static constexpr int kMeasuredColdId = 115;
  static constexpr int kMeasuredWarmId = 116;
  static constexpr int kNonIdealityId = 118;
  static constexpr int kPortVolumeId = 137;
  static constexpr int kCorrectionId = 139;
  static constexpr int kUseGasDataId = 11943;
  static constexpr int kUseFactorId = 11944;
  static constexpr int kCorrectFreeSpaceId = 11945;
  static constexpr int kGasDataFileId = 11940;
  static constexpr uint32_t kMissingMeasurementText = 8195;
  static constexpr uint32_t kGasDataQuestionText = 6621;

  // The template comes from the record's capabilities; data may be null (no product, no gas data).
  CGasCollFreespaceEditor(uint32_t templateId, CGasCollFreespace* record, CGasAdsCollectedDataFace* data,
                          platform::win::Hwnd parent, const CFileSpec& file);
  // The form as a page of the container (the isotherm's interactive window).
  CGasCollFreespaceEditor(uint32_t templateId, CGasCollFreespace* record, CGasAdsCollectedDataFace* data,
                          CContainer* container, const CFileSpec& file);
  ~CGasCollFreespaceEditor() override;

  bool AttachFields() override;
  void ShowMeasuredValues();
  void ShowGasDataFileName();
  // The choices the interactive isotherm editor offers.
  void EnableInteractiveChoices();
  double GetEnteredColdValue() const;
  double GetEnteredWarmValue() const;
  bool IsReducedForm() const { return m_reduced; }
  bool IsLayoutDone() const { return m_layoutDone; }

  bool OnMethodChanged(zEvent* event);
  bool OnValueChanged(zEvent* event);
  bool OnNonIdealityChoiceChanged(zEvent* event);

 protected:
  // Runs after every change; empty here.
  virtual void OnFreeSpaceChanged() {}
  // What the form asks of the sample and its gas; the defaults answer as for a sample without gas data.
  virtual bool AdsorptiveUsesNonIdeality() const { return false; }
  virtual void SetCompressibilityCorrection(bool /*useFactor*/) {}
  virtual CStr GasDataFileName() const { return CStr(); }
  virtual CStr ReferenceName() const { return CStr(); }
  // The collected data's correct-free-space flag, when it has one.
  virtual short* CorrectFreeSpaceFlag() { return nullptr; }

 private:
  CGasCollFreespaceEditor(uint32_t templateId, CGasCollFreespace* record, CGasAdsCollectedDataFace* data,
                          platform::win::Hwnd parent, CContainer* container, const CFileSpec& file);
  bool HasCapability(uint32_t id) const;
  bool HasReferenceModelId() const;
  bool HasControl(int id) const;
  void Show(int id, bool shown);
  void EnableControl(int id, bool enabled);
  // The measured texts are enabled while a measured method is chosen and both values exist.
  void ApplyMeasuredEnable();
  void WidenEntryControls();

  CGasCollFreespace* m_record;
  CGasAdsCollectedDataFace* m_data;
  CHVRadioField* m_method = nullptr;
  CHVNumericEditField<double>* m_enteredWarm = nullptr;
  CHVNumericEditField<double>* m_enteredCold = nullptr;
  CHVRadioField* m_nonIdealityChoice = nullptr;
  CHVNumericEditField<double>* m_nonIdeality = nullptr;
  CHVStaticField* m_measuredCold = nullptr;
  CHVStaticField* m_measuredWarm = nullptr;
  bool m_reduced;
  bool m_bothMeasured;
  bool m_fromConditions;
  bool m_layoutDone = false;
};
