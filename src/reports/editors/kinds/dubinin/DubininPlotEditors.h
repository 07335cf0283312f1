// The plot faces of the Dubinin report: the transform plot (template 5170, record CDubXIsoPlotData) and
// the pore distribution plot (template 5150, record CPlotData, the two curve flags never both off), each a
// modal dialog and a page.
#pragma once

#include <cstdint>

#include "foundation/numbers/UnitSelection.h"
#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/editors/Editor.h"

class CDubXIsoPlotData;
class CHVCheckField;
class CPlotData;
struct zEvent;

// The transform plot's fields on a face.
void AddDubininTransformPlotFields(CHVEditorBase& face, CDubXIsoPlotData& plot, uint32_t templateId);

class CDubininBasePlotEditor {
 public:
  CDubininBasePlotEditor(CHVEditorBase& face, CPlotData& plot) : m_face(face), m_plot(plot) {}
  virtual ~CDubininBasePlotEditor();
  void AddFields(uint32_t templateId);
  bool OnFirstCurveChecked(zEvent* event);
  bool OnSecondCurveChecked(zEvent* event);

 protected:
  CHVEditorBase& m_face;
  CPlotData& m_plot;
  CHVCheckField* m_firstCurve = nullptr;
  CHVCheckField* m_secondCurve = nullptr;
};

class CDubininIsoDlg : public CInteractiveModalDialog {
 public:
  CDubininIsoDlg(platform::win::Hwnd parent, CHVEditor* owner, CDubXIsoPlotData& plot);
};

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class DubininIsoEditor : public CHVEditor {
 public:
  DubininIsoEditor(CDubXIsoPlotData& plot, platform::win::Hwnd parent, const CFileSpec& file);
};

class CDubininPlotDlg : public CInteractiveModalDialog, public CDubininBasePlotEditor {
 public:
  CDubininPlotDlg(platform::win::Hwnd parent, CHVEditor* owner, CPlotData& plot);

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class DubininPlotEditor : public CHVEditor, public CUnitSelectionChangeNotify, public CDubininBasePlotEditor {
 public:
  DubininPlotEditor(CPlotData& plot, platform::win::Hwnd parent, const CFileSpec& file);
  void OnUnitSelectionChanged() override { ApplyHeaderText(); }
};
