// The option page of the DFT report types (ids 118, 119, 125) on templates 5284, 5285 and 5467: the
// regularization and model choices, the report pressures, the report parts with their own options (the
// column dialog, the result-graph dialog), the branch of the pore-size type and the reference sample of
// the dual-model type.
#pragma once

#include <cstdint>

#include "reports/editors/kinds/dft/DFTModelEditors.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/editors/Editor.h"

class CDFTReportType;
class CDFTSubReport;
class CHVButtonField;
class CHVCheckListBoxField;
class CHVRadioField;
class CGasAdsSample;

namespace NDFTFaces {
inline constexpr uint32_t kPoreSizeTemplate = 5284;
inline constexpr uint32_t kSurfaceEnergyTemplate = 5285;
inline constexpr uint32_t kDualTemplate = 5467;
inline constexpr uint32_t kDialogTemplate = 5468;
inline constexpr uint32_t kSingleWindowTemplate = 5457;
inline constexpr uint32_t kDualWindowTemplate = 5469;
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

// The field set of the DFT options, added once to the face it is mixed into, and the listener of its
// model and regularization editors.
class CDFTBaseReportEditor : public CModelSpecChangeNotify {
 public:
  CDFTBaseReportEditor(CHVEditorBase& face, CDFTReportType& type) : m_face(face), m_type(type) {}

  // The fields of the template (the modal dialog's has no model editors).
  void AddFields(uint32_t templateId);
  // After attaching: the geometry shown for pore-size types, the part list and its button.
  void AfterAttach(uint32_t templateId);
  // Each part of the type with its caption, its index as item data, ticked by its enabled flag; the
  // selection is kept and nothing is raised.
  void FillPartList();
  // Enables the part options button when the selected part has options.
  void UpdatePartOptionsButton();
  // The selected part's own options (nothing without a selection or options).
  void EditSelectedPart();
  // Takes the file as the reference sample (empty: none) and shows what opened.
  virtual void SetReferenceFile(const CStr& path);
  // The texts of the own and the reference sample, and the reference controls' state.
  void ShowSampleTexts();

  bool OnPartSelected(zEvent* event);
  bool OnPartChecked(zEvent* event);
  bool OnPartOptions(zEvent* event);
  bool OnReportPressures(zEvent* event);
  bool OnChooseReference(zEvent* event);
  bool OnClearReference(zEvent* event);
  // Shows the reference sample in its window.
  bool OnOpenReference(zEvent* event);
  virtual bool OnBranchChanged(zEvent*) { return true; }

  int OnNotifyChanged(zEvent* event) override;
  int OnNotifyUserReg(zEvent* event) override;

  CHVCheckListBoxField* GetPartList() const { return m_partList; }
  CDFTModelSpecEdit* GetModelEditor() const { return m_model; }
  CDFTModelSpecEdit* GetReferenceModelEditor() const { return m_referenceModel; }
  CDFTRegularizationEdit* GetRegularizationEditor() const { return m_regularization; }

 protected:
  virtual void OpenPartOptions(CDFTSubReport& part) = 0;
  // Filters the model editor for the sample's temperature and gas.
  static void FilterFor(CDFTModelSpecEdit* editor, CGasAdsSample& sample);
  void EnableReference(bool opened);

  CHVEditorBase& m_face;
  CDFTReportType& m_type;
  CHVCheckListBoxField* m_partList = nullptr;
  CHVButtonField* m_partOptions = nullptr;
  CDFTModelSpecEdit* m_referenceModel = nullptr;
  CDFTModelSpecEdit* m_model = nullptr;
  CDFTRegularizationEdit* m_regularization = nullptr;
  CHVRadioField* m_branch = nullptr;
};

// The page: a part's options open in its editor window; a new reference sample resets the results.
class CDFTReportEditor : public CHVEditor, public CDFTBaseReportEditor {
 public:
  CDFTReportEditor(uint32_t templateId, CDFTReportType& type, platform::win::Hwnd parent);
  void SetReferenceFile(const CStr& path) override;

 protected:
  // A page of the container with the template's fields added, not yet attached (the interactive windows).
  CDFTReportEditor(uint32_t templateId, CDFTReportType& type, CContainer* container);
  void OpenPartOptions(CDFTSubReport& part) override;
};

// The modal dialog on template 5468: no model editors, a part's options in its dialog over this one.
class CDFTReportDlg : public CInteractiveModalDialog, public CDFTBaseReportEditor {
 public:
  CDFTReportDlg(CHVEditor* owner, CDFTReportType& type);

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;
  void OpenPartOptions(CDFTSubReport& part) override;
};

// The page and dialog faces of the three types.
SReportTypeFaces MakeDFTFaces();
