// The option page of the DFT report types (ids 118, 119, 125) on templates 5284, 5285 and 5467: the
// regularization and model choices, the report pressures, the report parts with their own options (the
// column dialog, the result-graph dialog), the branch of the pore-size type and the reference sample of
// the dual-model type.
#pragma once

#include <cstdint>

#include "reports/editors/kinds/dft/DFTModelEditors.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "ui/editors/Editor.h"

class CDFTReportType;
class CHVButtonField;
class CHVCheckListBoxField;
class CHVRadioField;
class CGasAdsSample;

namespace NDFTFaces {
inline constexpr uint32_t kPoreSizeTemplate = 5284;
inline constexpr uint32_t kSurfaceEnergyTemplate = 5285;
inline constexpr uint32_t kDualTemplate = 5467;
inline constexpr uint32_t kDialogTemplate = 5468;
inline constexpr int kModelIds[4] = {111, 112, 113, 114};
inline constexpr int kReferenceModelIds[4] = {141, 142, 143, 144};
inline constexpr int kPartList = 120;
inline constexpr int kPartOptions = 121;
inline constexpr int kReportPressures = 122;
inline constexpr int kOwnSample = 123;
inline constexpr int kChooseReference = 125;
inline constexpr int kClearReference = 126;
inline constexpr int kOpenReference = 128;
inline constexpr int kReferenceText = 129;
inline constexpr int kBranchFirst = 132;
inline constexpr int kBranchLast = 134;
inline constexpr int kPoreSizeOnly = 135;
inline constexpr int kReferenceExtra = 145;
inline constexpr uint32_t kNoReferenceText = 7389;
inline constexpr uint32_t kChooseReferenceCaption = 1613;
}  // namespace NDFTFaces

class CDFTReportEditor : public CHVEditor, public CModelSpecChangeNotify {
 public:
  CDFTReportEditor(uint32_t templateId, CDFTReportType& type, platform::win::Hwnd parent);

  // Each part of the type with its caption, its index as item data, ticked by its enabled flag; the
  // selection is kept and nothing is raised.
  void FillPartList();
  // Enables the part options button when the selected part has options.
  void UpdatePartOptionsButton();
  void EditSelectedPart();
  // Takes the file as the reference sample (empty: none) and shows what opened.
  void SetReferenceFile(const CStr& path);

  bool OnPartSelected(zEvent* event);
  bool OnPartChecked(zEvent* event);
  bool OnPartOptions(zEvent* event);
  bool OnReportPressures(zEvent* event);
  bool OnChooseReference(zEvent* event);
  bool OnClearReference(zEvent* event);
  bool OnBranchChanged(zEvent* event);

  int OnNotifyChanged(zEvent* event) override;
  int OnNotifyUserReg(zEvent* event) override;

  CHVCheckListBoxField* GetPartList() const { return m_partList; }
  CDFTModelSpecEdit* GetModelEditor() const { return m_model; }
  CDFTModelSpecEdit* GetReferenceModelEditor() const { return m_referenceModel; }
  CDFTRegularizationEdit* GetRegularizationEditor() const { return m_regularization; }

 private:
  // Filters the model editor for the sample's temperature and gas.
  static void FilterFor(CDFTModelSpecEdit* editor, CGasAdsSample& sample);
  void ShowSampleTexts();
  void EnableReference(bool opened);

  CDFTReportType& m_type;
  uint32_t m_templateId;
  CHVCheckListBoxField* m_partList = nullptr;
  CHVButtonField* m_partOptions = nullptr;
  CDFTModelSpecEdit* m_referenceModel = nullptr;
  CDFTModelSpecEdit* m_model = nullptr;
  CDFTRegularizationEdit* m_regularization = nullptr;
  CHVRadioField* m_branch = nullptr;
};

// The page face of the three types.
SReportTypeFaces MakeDFTFaces();
