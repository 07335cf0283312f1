// The option faces of the Dubinin report type (id 109) on template 5165: the modal dialog and the page of
// the report-options editor over one field set (the two analyses, one always on; the exponent; the two
// relative-pressure ranges; the report-part list), their plot faces (5170, 5150), and the axis of the
// transform plot, x = (-log10 p)^a, through which a range dragged on the plot becomes a pressure range.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/numbers/UnitSelection.h"
#include "reports/editors/common/KeyedPages.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/isotherm/dubinin/DubininReportType.h"
#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/editors/Editor.h"

class CHVCheckField;
class CHVCheckListBoxField;
struct zEvent;

namespace NDubininFaces {
inline constexpr uint32_t kTemplate = 5165;
inline constexpr uint32_t kInteractiveTemplate = 5456;
inline constexpr uint32_t kTransformPlotTemplate = 5170;
inline constexpr uint32_t kDistributionPlotTemplate = 5150;
inline constexpr int kAstakhov = 11442;
inline constexpr int kRadushkevich = 11443;
inline constexpr int kFitExponent = 11444;
inline constexpr int kExponent = 11445;
inline constexpr int kAffinity = 11447;
inline constexpr int kPartList = 11007;
inline constexpr int kEditPart = 11011;
inline constexpr int kReportPressures = 11020;
// Method choices of the interactive editor.
inline constexpr int kRadushkevichMethod = 0;
inline constexpr int kAstakhovMethod = 1;
}  // namespace NDubininFaces

// The transform axis of exponent a: x = (-log10 p)^a with p at least 1e-9, and back, p = 10^(-x^(1/a))
// with x at least 0 (a range dragged below the axis start is its start).
double DubininAxisX(double relativePressure, double exponent);
double DubininAxisP(double x, double exponent);
// The method's range as an axis range (x of the maximum, x of the minimum).
std::pair<double, double> DubininMethodAxisRange(const CDubininReportType& type, int method, double exponent);
// A range dragged on the transform axis becomes the method's pressure range: minimum p(high), maximum p(low).
void ApplyDubininDraggedRange(CDubininReportType& type, int method, double low, double high, double exponent);

class CDubininBaseEditor {
 public:
  CDubininBaseEditor(CHVEditorBase& face, CDubininReportType& type) : m_face(face), m_type(type) {}
  virtual ~CDubininBaseEditor();

  void AddFields(uint32_t templateId);
  // The tables, the transform plots and (with the Astakhov analysis) the pore distribution plot.
  void FillReportPartList();
  CHVCheckListBoxField* GetReportPartList() const { return m_partList; }
  int GetSelectedPart() const;

  bool OnRadushkevichChecked(zEvent* event);
  bool OnAstakhovChecked(zEvent* event);
  bool OnReportPartChecked(zEvent* event);
  bool OnEditPart(zEvent* event);
  bool OnAffinityButton(zEvent* event);
  bool OnReportPressures(zEvent* event);

  virtual void EditSelectedPart(int part) = 0;
  virtual void EditAffinityCoefficients() = 0;
  virtual bool OnOptionChanged(zEvent* event) = 0;

 protected:
  CHVCheckListBoxField* m_partList = nullptr;
  CHVCheckField* m_radushkevich = nullptr;
  CHVCheckField* m_astakhov = nullptr;
  CHVEditorBase& m_face;
  CDubininReportType& m_type;
};

class CDubininDlg : public CInteractiveModalDialog, public CDubininBaseEditor {
 public:
  CDubininDlg(CHVEditor* owner, CDubininReportType& type);
  void EditSelectedPart(int part) override;
  void EditAffinityCoefficients() override;
  bool OnOptionChanged(zEvent*) override { return true; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class DubininEditor : public CHVEditor, public CUnitSelectionChangeNotify, public CDubininBaseEditor {
 public:
  DubininEditor(uint32_t templateId, CDubininReportType& type, platform::win::Hwnd parent);
  // A page of the container (the interactive window).
  DubininEditor(uint32_t templateId, CDubininReportType& type, CContainer* container);
  void EditSelectedPart(int part) override;
  void EditAffinityCoefficients() override;
  bool OnOptionChanged(zEvent*) override;
  void OnUnitSelectionChanged() override { FillReportPartList(); }
  CKeyedPages& GetPages() { return m_pages; }

 private:
  void Open(uint32_t templateId);

  CKeyedPages m_pages;
};

// The page, the dialog and the interactive window (entry 0 Radushkevich, 1 Astakhov).
SReportTypeFaces MakeDubininFaces();
