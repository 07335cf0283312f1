// The option page of the MP report type (id 110) on template 5144: the thickness equation and its page,
// the report pressures and the report-part list, whose plots open their keyed pages (template 5151) with
// the y quantities 2 to 5. The type has no modal dialog.
#pragma once

#include <cstdint>

#include "foundation/numbers/UnitSelection.h"
#include "reports/editors/common/KeyedPages.h"
#include "reports/editors/kinds/hk/HKPlotEditors.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "ui/editors/Editor.h"

class CHVCheckListBoxField;
class CMPMethodReportType;
class MPPlotData;
struct zEvent;

namespace NMPFaces {
inline constexpr uint32_t kTemplate = 5144;
inline constexpr int kEquation = 11140;  // Halsey; 11141 Harkins and Jura
inline constexpr int kEquationButton = 11010;
inline constexpr int kPartList = 11007;
inline constexpr int kEditPart = 11011;
inline constexpr int kReportPressures = 11020;
// The key of plot 1 to 4's page.
inline constexpr uint32_t PlotKey(int plot) { return 5146 + static_cast<uint32_t>(plot); }
}  // namespace NMPFaces

const SXYPlotKind& MPPlotKind();

class CMPEditor : public CHVEditor, public CUnitSelectionChangeNotify {
 public:
  CMPEditor(uint32_t templateId, CMPMethodReportType& type, platform::win::Hwnd parent);

  // The tabular report, then each plot whose y quantity is 2 to 5, with the plot's number as item data;
  // the selection is kept and nothing is raised.
  void FillReportPartList();
  CHVCheckListBoxField* GetReportPartList() const { return m_partList; }
  // The part of the list's current selection (its item data); -1 when none.
  int GetSelectedPart() const;
  void EditSelectedPart(int part);
  bool EditThicknessEquation(zEvent* event);
  bool EditReportPressures(zEvent* event);
  bool OnReportPartChecked(zEvent* event);
  bool OnEditPart(zEvent* event);
  void OnUnitSelectionChanged() override;
  CKeyedPages& GetPages() { return m_pages; }

 private:
  CMPMethodReportType& m_type;
  CHVCheckListBoxField* m_partList = nullptr;
  CKeyedPages m_pages;
};

class CMPPlotEditor : public CXYPlotEditor {
 public:
  CMPPlotEditor(uint32_t templateId, uint32_t key, MPPlotData& plot, CMPEditor& owner, platform::win::Hwnd parent,
                const CFileSpec& file);
};

// The page face of the type.
SReportTypeFaces MakeMPFaces();
