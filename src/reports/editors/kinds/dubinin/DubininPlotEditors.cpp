/*
 * Puts the fields of the two Dubinin plot records on their dialogs and pages. Each plot has one
 * routine that adds its fields, shared by the modal dialog and the page, and the fields are given
 * addresses inside the plot record, so an edit lands in the record and the record has to outlive
 * the face. The constructors add the fields first; titles, locks and restrictions follow once
 * there is something to apply them to.
 */
#include "reports/editors/kinds/dubinin/DubininPlotEditors.h"

#include <memory>

#include "reports/editors/common/OptionFaces.h"
#include "reports/framework/options/PlotData.h"
#include "reports/framework/options/PlotDataVariants.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/StaticField.h"

namespace win = platform::win;

namespace {

constexpr uint32_t kTransformTemplate = 5170;
constexpr uint32_t kDistributionTemplate = 5150;
constexpr uint32_t kDistributionTitle = 5645;

// A check of the face that enables the fields while it is clear.
void EnableWhileClear(CHVCheckField* check, std::initializer_list<CHVField*> fields) {
  // Without the check the fields are left as they are, and null fields are skipped, so callers can
  // pass on what a template did not provide.
  if (!check) return;
  for (CHVField* field : fields)
    if (field) check->EnableWhenUnchecked(field);
}

}  // namespace

// Flags 2 and 3 are the automatic x and y scales: while one is set, the limits of that axis are
// disabled. Controls 11051 and 11450 are looked up in the template first and stay null where it
// lacks them.
void AddDubininTransformPlotFields(CHVEditorBase& face, CDubXIsoPlotData& plot, uint32_t templateId) {
  SPlotPoint& minimum = plot.PointData(kPlotMinimum);
  SPlotPoint& maximum = plot.PointData(kPlotMaximum);
  CHVCheckField* autoX = AddCheck(face, templateId, 11032, plot.FlagData(2));
  CHVNumericEditField<double>* minX =
      AddLimitField(face, templateId, {11034, &minimum.x, CUnitList(), 12, 6, 11057, 0, 0.0, 99999.0});
  CHVNumericEditField<double>* maxX =
      AddLimitField(face, templateId, {11035, &maximum.x, CUnitList(), 12, 6, 0, 0, 0.0, 99999.0});
  CHVField* axisText = nullptr;
  if (TemplateHasControl(templateId, 11051))
    axisText = face.Add(std::make_unique<CUnitText>(11051, GetUnitSelection_GasPressureSym(), 38, 5650, 39, 5647, -1, 0,
                                                    CStr(), CStr()));
  CHVField* axisStatic = TemplateHasControl(templateId, 11450) ? face.Add(MakeUniqueStaticField(11450)) : nullptr;
  EnableWhileClear(autoX, {minX, maxX, axisText, axisStatic});
  CHVCheckField* autoY = AddCheck(face, templateId, 11033, plot.FlagData(3));
  // The y limits may go below zero because the field holds a logarithm, which is negative for
  // amounts under 1.
  const CUnitList& log = GetUT_GasLogAmountAdsorbed();
  CHVNumericEditField<double>* minY =
      AddLimitField(face, templateId, {11036, &minimum.y, log, 7, 5, 11060, 0, -5.0, 3.0});
  CHVNumericEditField<double>* maxY =
      AddLimitField(face, templateId, {11037, &maximum.y, log, 7, 5, 0, 11052, -5.0, 3.0});
  EnableWhileClear(autoY, {minY, maxY});
  AddMinMaxPair(face, minY, maxY);
  AddCheck(face, templateId, 11046, plot.FlagData(4));
}

CDubininBasePlotEditor::~CDubininBasePlotEditor() = default;

// Called from the constructors of the derived classes, once their editor base exists to take the
// fields. The curve handlers are bound only where the template has the check.
void CDubininBasePlotEditor::AddFields(uint32_t templateId) {
  CHVEditorBase& f = m_face;
  m_firstCurve = AddCheck(f, templateId, 11030, m_plot.FlagData(0));
  if (m_firstCurve)
    m_firstCurve->ChangedEvents().Bind(this, kEventValueChanged, &CDubininBasePlotEditor::OnFirstCurveChecked);
  m_secondCurve = AddCheck(f, templateId, 11031, m_plot.FlagData(1));
  if (m_secondCurve)
    m_secondCurve->ChangedEvents().Bind(this, kEventValueChanged, &CDubininBasePlotEditor::OnSecondCurveChecked);
  AddCheck(f, templateId, 11046, m_plot.FlagData(4));
  SPlotPoint& minimum = m_plot.PointData(kPlotMinimum);
  SPlotPoint& maximum = m_plot.PointData(kPlotMaximum);
  CHVCheckField* autoX = AddCheck(f, templateId, 11032, m_plot.FlagData(2));
  const CUnitList& length = GetUT_SmallLength();
  CHVNumericEditField<double>* minX =
      AddLimitField(f, templateId, {11034, &minimum.x, length, 7, 1, 11057, 0, 0.0, 10000.0});
  CHVNumericEditField<double>* maxX =
      AddLimitField(f, templateId, {11035, &maximum.x, length, 7, 1, 0, 11051, 0.0, 10000.0});
  EnableWhileClear(autoX, {minX, maxX});
  AddMinMaxPair(f, minX, maxX);
  CHVCheckField* autoY = AddCheck(f, templateId, 11033, m_plot.FlagData(3));
  const CUnitList& inverse = GetUT_SmallLength_Inv();
  CHVNumericEditField<double>* minY =
      AddLimitField(f, templateId, {11036, &minimum.y, inverse, 9, 4, 11060, 0, -9999.0, 9999.0});
  CHVNumericEditField<double>* maxY =
      AddLimitField(f, templateId, {11037, &maximum.y, inverse, 9, 4, 0, 0, -9999.0, 9999.0});
  AddMinMaxPair(f, minY, maxY);
  // The unit text belongs to the y limits and is disabled together with them; it stays null if the
  // template has no control 11052.
  CHVField* unit = TemplateHasControl(templateId, 11052)
                       ? f.Add(std::make_unique<CUnitText>(11052, GetUT_DifferentialVolume(), CStr(), CStr()))
                       : nullptr;
  EnableWhileClear(autoY, {minY, maxY, unit});
}

// Keeps at least one curve on. The handler reads the flags after the change: from (1, 0), clearing
// the first curve gives (0, 0), and the second is switched on to give (0, 1). From (1, 1) it gives
// (0, 1) and nothing more is done.
bool CDubininBasePlotEditor::OnFirstCurveChecked(zEvent*) {
  if (*m_plot.FlagData(0) == 0 && *m_plot.FlagData(1) == 0) {
    *m_plot.FlagData(1) = 1;
    // The flag was changed behind the field's back, so the control has to be redrawn from it.
    // Should this raise a change event, the other handler finds one flag set and does nothing.
    if (m_secondCurve) m_secondCurve->UpdateControl();
  }
  return false;
}

// The mirror case: clearing the second curve from (0, 1) switches the first back on, giving (1,
// 0).
bool CDubininBasePlotEditor::OnSecondCurveChecked(zEvent*) {
  if (*m_plot.FlagData(0) == 0 && *m_plot.FlagData(1) == 0) {
    *m_plot.FlagData(0) = 1;
    if (m_firstCurve) m_firstCurve->UpdateControl();
  }
  return false;
}

CDubininIsoDlg::CDubininIsoDlg(win::Hwnd parent, CHVEditor* owner, CDubXIsoPlotData& plot)
    : CInteractiveModalDialog(parent, owner, kTransformTemplate, &plot) {
  AddDubininTransformPlotFields(*this, plot, kTransformTemplate);
}

DubininIsoEditor::DubininIsoEditor(CDubXIsoPlotData& plot, win::Hwnd parent, const CFileSpec& file)
    : CHVEditor(kTransformTemplate, nullptr, &plot, file, win::Rect{}, parent) {
  AddDubininTransformPlotFields(*this, plot, kTransformTemplate);
  // The fields must all have been added before they are attached; the locks and restrictions then
  // act on the complete set.
  AttachFields();
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
}

CDubininPlotDlg::CDubininPlotDlg(win::Hwnd parent, CHVEditor* owner, CPlotData& plot)
    : CInteractiveModalDialog(parent, owner, kDistributionTemplate, &plot), CDubininBasePlotEditor(*this, plot) {
  AddFields(kDistributionTemplate);
}

// The title and the restrictions wait for the base call, since a dialog has its window and
// controls only from its initialisation on. The page does the same work in its constructor.
bool CDubininPlotDlg::OnInitDialog(const win::MessageCall& call) {
  const bool answer = CInteractiveModalDialog::OnInitDialog(call);
  SetTitle(CStr::CStrFromId(kDistributionTitle));
  RestrictFaceFields(*this);
  return answer;
}

// CDubininBasePlotEditor only keeps references to the face and the plot, so AddFields has to be
// called here, after both bases are built.
DubininPlotEditor::DubininPlotEditor(CPlotData& plot, win::Hwnd parent, const CFileSpec& file)
    : CHVEditor(kDistributionTemplate, nullptr, &plot, file, win::Rect{}, parent), CDubininBasePlotEditor(*this, plot) {
  AddFields(kDistributionTemplate);
  AttachFields();
  SetTitle(CStr::CStrFromId(kDistributionTitle));
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
}
