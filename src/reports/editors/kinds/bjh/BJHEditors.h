// The option faces of the BJH and Dollimore-Heal report types (ids 106, 107, 120, 121): the modal dialog
// and the page of the report-options editor on the type's editor template (5114 for BJH, 5220 for
// Dollimore-Heal), both over one field set: thickness curve, smoothed differentials, the Kelvin-radius
// factor and the correction (BJH only), the cumulative direction, the pore-size range and the report-part
// list. The dialog opens the second-level options as modal dialogs, the page as keyed pages.
#pragma once

#include <cstdint>

#include "foundation/numbers/UnitSelection.h"
#include "reports/editors/common/KeyedPages.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/editors/Editor.h"

class CContainer;
class CHVCheckListBoxField;
struct zEvent;

namespace NBJHFaces {
inline constexpr uint32_t kBJHTemplate = 5114;
inline constexpr uint32_t kDHTemplate = 5220;
inline constexpr uint32_t kInteractiveTemplate = 5451;
inline constexpr uint32_t kDHInteractiveTemplate = 5460;
inline constexpr uint32_t kTabularTemplate = 5129;
inline constexpr uint32_t kPlotTemplate = 5152;
inline constexpr uint32_t kPoreTableTemplate = 5119;
inline constexpr uint32_t kBJHAdsTemplate = 5125;
inline constexpr uint32_t kDHAdsTemplate = 5326;
inline constexpr int kPartList = 11007;
inline constexpr int kEditPart = 11011;
inline constexpr int kReportPressures = 11020;
inline constexpr int kThicknessButton = 11010;
inline constexpr int kAdsorptionButton = 11162;
inline constexpr int kKelvinFactor = 11160;
inline constexpr int kKelvinLabel = 11163;
inline constexpr int kMinPoreSize = 11151;
inline constexpr int kMaxPoreSize = 11154;
// The key of a report part's page: 5129 for the tabular report, 5130 to 5135 for plots 1 to 6.
inline constexpr uint32_t PartKey(int part) { return 5129 + static_cast<uint32_t>(part); }
}  // namespace NBJHFaces

// A pore-size range dragged on a result graph, its ends in display units: stored in angstroms, each end within
// 1.0 to 99999.999 and the lower first.
void ApplyBJHDraggedRange(CBJHBaseReportType& type, double low, double high);

// The field set of the BJH options, added once to the face it is mixed into.
class CBJHBaseEditor {
 public:
  CBJHBaseEditor(CHVEditorBase& face, CBJHBaseReportType& type) : m_face(face), m_type(type) {}
  virtual ~CBJHBaseEditor();

  void AddFields(uint32_t templateId);
  // The tabular report and the six plots, named by their quantities, checked by their part flags; the
  // selection is kept. Nothing without a list.
  void FillReportPartList();
  CHVCheckListBoxField* GetReportPartList() const { return m_partList; }
  CBJHBaseReportType& GetReportType() const { return m_type; }
  // The part of the list's current selection (its item data); -1 when none.
  int GetSelectedPart() const;
  // The report title (the method, branch and "Options" formatted into the face's caption).
  CStr MakeTitle() const;

  // Sub-options of the face.
  virtual void EditSelectedPart(int part) = 0;
  virtual void EditThicknessCurve() = 0;
  virtual void EditAdsorptionParameters() = 0;
  // What an option change sets off: nothing in the dialog, a recalculation in the page.
  virtual bool OnOptionChanged(zEvent* event) = 0;

  bool OnReportPartChecked(zEvent* event);
  bool OnEditPart(zEvent* event);
  bool OnThicknessButton(zEvent* event);
  bool OnAdsorptionButton(zEvent* event);
  bool OnReportPressures(zEvent* event);

 protected:
  // For BJH types the factor and its label are shown on the adsorption branch only.
  void ApplyBranchVisibility();
  uint32_t AdsorptionTemplate() const;

  CHVCheckListBoxField* m_partList = nullptr;
  CHVEditorBase& m_face;
  CBJHBaseReportType& m_type;
};

class CBJHDlg : public CInteractiveModalDialog, public CBJHBaseEditor {
 public:
  CBJHDlg(CHVEditor* owner, CBJHBaseReportType& type);

  void EditSelectedPart(int part) override;
  void EditThicknessCurve() override;
  void EditAdsorptionParameters() override;
  bool OnOptionChanged(zEvent*) override { return true; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;
};

class CBJHEditor : public CHVEditor, public CBJHBaseEditor, public CUnitSelectionChangeNotify {
 public:
  CBJHEditor(uint32_t templateId, CBJHBaseReportType& type, platform::win::Hwnd parent);
  // A page of the container (the interactive window's form).
  CBJHEditor(uint32_t templateId, CBJHBaseReportType& type, CContainer* container);

  void EditSelectedPart(int part) override;
  void EditThicknessCurve() override;
  void EditAdsorptionParameters() override;
  bool OnOptionChanged(zEvent*) override;
  void OnUnitSelectionChanged() override;
  uint32_t GetEditorKey() const { return m_key; }
  // The second-level pages opened from this page.
  CKeyedPages& GetPages() { return m_pages; }

 private:
  void BuildFace(uint32_t templateId);

  uint32_t m_key;
  CKeyedPages m_pages;
};

// The page, dialog and interactive window faces of the four types.
SReportTypeFaces MakeBJHFaces();
