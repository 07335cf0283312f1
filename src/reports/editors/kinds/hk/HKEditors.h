// The option faces of the Horvath-Kawazoe report type (id 108): the modal dialog and the page of the
// report-options editor on template 5140, both over one field set: the interaction parameter (computed
// from the physical parameters, or entered), the pore geometry, the two option flags and the report-part
// list. The dialog opens the plot options as modal dialogs, the page as keyed pages; both open the
// adsorptive parameters dialog.
#pragma once

#include <cstdint>

#include "foundation/numbers/TypedNumber.h"
#include "reports/editors/common/KeyedPages.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/editors/Editor.h"

class CHKReportType;
class CHVCheckListBoxField;
struct zEvent;

namespace NHKFaces {
inline constexpr uint32_t kTemplate = 5140;
inline constexpr uint32_t kInteractiveTemplate = 5454;
inline constexpr int kSource = 11204;  // computed; 11205 entered
inline constexpr int kComputedText = 11206;
inline constexpr int kEnteredIP = 11213;
inline constexpr int kAdsorptiveButton = 11032;
inline constexpr int kGeometry = 11221;  // slit; 11222 cylinder, 11223 sphere
inline constexpr int kSphere = 11223;
inline constexpr int kPartList = 11007;
inline constexpr int kEditPart = 11011;
inline constexpr int kReportPressures = 11020;
// The key of plot 1 or 2's page.
inline constexpr uint32_t PlotKey(int plot) { return 5143 + static_cast<uint32_t>(plot); }
}  // namespace NHKFaces

// The interaction parameter of the physical parameters' current adsorbent and adsorptive, as "%8.2e".
CStr FormatComputedInteractionParameter(const CHKReportType& type);

// The field set of the HK options, added once to the face it is mixed into.
class CHKBaseEditor {
 public:
  CHKBaseEditor(CHVEditorBase& face, CHKReportType& type);
  virtual ~CHKBaseEditor();

  void AddFields(uint32_t templateId);
  // The tabular report, then each plot whose y quantity is 2 or 3, with its part as item data; the
  // selection is kept and nothing is raised.
  void FillReportPartList();
  CHVCheckListBoxField* GetReportPartList() const { return m_partList; }
  CHKReportType& GetReportType() const { return m_type; }
  // The part of the list's current selection (its item data); -1 when none.
  int GetSelectedPart() const;
  // With the computed source, the parameter of the current entries into its static text.
  void ShowComputedInteractionParameter();
  // The entered parameter as the type holds it, into its field's number.
  void LoadEnteredParameter();

  virtual void EditSelectedPart(int part) = 0;
  virtual void EditAdsorptiveOptions() = 0;
  // What an option change sets off: nothing in the dialog, a recalculation in the page.
  virtual bool OnOptionChanged(zEvent* event) = 0;

  bool OnReportPartChecked(zEvent* event);
  bool OnEditPart(zEvent* event);
  bool OnSourceClicked(zEvent* event);
  bool OnEnteredChanged(zEvent* event);
  bool OnAdsorptiveButton(zEvent* event);
  bool OnReportPressures(zEvent* event);

 protected:
  CHVCheckListBoxField* m_partList = nullptr;
  CHVEditorBase& m_face;
  CHKReportType& m_type;
  TFormattedNumeric<double> m_entered;
};

class CHKDlg : public CInteractiveModalDialog, public CHKBaseEditor {
 public:
  CHKDlg(CHVEditor* owner, CHKReportType& type);

  void RefreshFields() override;
  void EditSelectedPart(int part) override;
  void EditAdsorptiveOptions() override;
  bool OnOptionChanged(zEvent*) override { return true; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;
};

class CHKEditor : public CHVEditor, public CHKBaseEditor {
 public:
  CHKEditor(uint32_t templateId, CHKReportType& type, platform::win::Hwnd parent);
  // A page of the container (the interactive window).
  CHKEditor(uint32_t templateId, CHKReportType& type, CContainer* container);

  void RefreshFields() override;
  void EditSelectedPart(int part) override;
  void EditAdsorptiveOptions() override;
  bool OnOptionChanged(zEvent*) override;
  // The second-level pages opened from this page.
  CKeyedPages& GetPages() { return m_pages; }

 private:
  void Open(uint32_t templateId);

  CKeyedPages m_pages;
};

// The page, dialog and interactive window faces of the type.
SReportTypeFaces MakeHKFaces();
