/*
 * Builds the fields of an isotherm option face, dialog or page alike, and binds them straight to
 * the report type's own data, so an edit needs no copy back here. AddFields makes one handler
 * object per face and gives it the clicks of the overlay check and the plot-option buttons. That
 * object also holds the rule that enables the branch and overlay checks, shared by the five plot
 * checks. Field pointers are tested before a rule or handler is attached to them.
 */
#include "reports/editors/kinds/IsothermEditors.h"

#include <memory>

#include "reports/editors/common/KeyedPages.h"
#include "reports/editors/common/PlotOptionDialogs.h"
#include "ui/editors/EditorBase.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

namespace {

using T = CIsothermReportType;
namespace F = NIsothermFaces;
constexpr int kOverlayFlag = 4;

// Enabled while any of the five plots is shown.
struct SAnyPlotShown : NHVActionField::SEnableIf {
  explicit SAnyPlotShown(T& type) : m_type(type) {}
  // The result is reversed from a boolean: 0 enables the field and 1 disables it. With only plot 3
  // shown, the loop passes 1 and 2 and returns 0 at 3; with none shown it runs out and returns 1.
  int Evaluate() const override {
    for (int plot = 1; plot <= T::kPlotCount; ++plot)
      if (m_type.IsPartOn(plot)) return 0;
    return 1;
  }
  T& m_type;
};

// The face's shared rule and the handlers of check 11202 and of the plot-option buttons; owned by the
// face. A dialog face runs the plot's dialog over itself, a page opens the plot's page beside it.
class CIsothermFaceHandlers : public CSubEditor {
 public:
  CIsothermFaceHandlers(CHVEditorBase& face, T& type)
      : CSubEditor(&face), anyPlot(std::make_shared<SAnyPlotShown>(type)), m_face(face), m_type(type) {
    // Only a page gets the keyed pages. On a dialog m_pages stays null, and OnPlotOptions takes
    // its dialog branch instead.
    if (auto* page = dynamic_cast<CHVEditor*>(&face)) m_pages = std::make_unique<CKeyedPages>(*page);
  }
  bool OnSharedOverlay(zEvent*) {
    ShareIsothermOverlayFlag(m_type);
    return true;
  }
  bool OnPlotOptions(zEvent* event) {
    // The plot number comes from the distance to the first button id, so the ids must stay
    // consecutive and in plot order: 11302 - 11300 + 1 gives plot 3.
    const int plot = event->id - F::kPlotButtons[0] + 1;
    if (plot < 1 || plot > T::kPlotCount) return false;
    CPlotData& record = m_type.GetPlotOptions(plot);
    if (auto* dialog = dynamic_cast<CInteractiveModalDialog*>(&m_face)) {
      RunPlotOptionsDialog(plot, DialogFrameOf(*dialog), dialog->GetOwner(), record);
    } else if (m_pages) {
      const CFileSpec file = m_type.GetFileName();
      // Multiplying by ten leaves the last digit for the plot number, so each of the five plots
      // has its own page key. The lambda copies the file name but refers to the plot record inside
      // the type, which must outlive it.
      m_pages->ShowOrOpen(NPlotOptionFaces::kTemplateId * 10 + static_cast<uint32_t>(plot),
                          [plot, &record, file](platform::win::Hwnd parent) {
                            return MakePlotOptionsEditor(plot, record, parent, file);
                          });
    }
    return false;
  }
  std::shared_ptr<SAnyPlotShown> anyPlot;

 private:
  CHVEditorBase& m_face;
  T& m_type;
  std::unique_ptr<CKeyedPages> m_pages;
};

}  // namespace

void ShareIsothermOverlayFlag(T& type) {
  // Plot 1 is the source, and plots 2 to 5 are overwritten whether its flag is set or clear.
  const uint16_t flag = type.GetPlotOptions(1).GetFlag(kOverlayFlag);
  for (int plot = 2; plot <= T::kPlotCount; ++plot) type.GetPlotOptions(plot).SetFlag(kOverlayFlag, flag);
}

template <>
void SIsothermFaceKind::AddFields(CHVEditorBase& face, T& type, uint32_t templateId) {
  auto* handlers = new CIsothermFaceHandlers(face, type);  // owned by the face
  AddCheck(face, templateId, F::kTabular, type.PartData(T::kTabularReport));
  CHVCheckField* plots[T::kPlotCount] = {};
  for (int i = 0; i < T::kPlotCount; ++i)
    plots[i] = AddCheck(face, templateId, F::kPlotChecks[i], type.PartData(i + 1));
  CHVCheckField* dependents[3] = {
      AddCheck(face, templateId, F::kAdsorption, type.BranchData(T::kAdsorption)),
      AddCheck(face, templateId, F::kDesorption, type.BranchData(T::kDesorption)),
      AddCheck(face, templateId, F::kSharedOverlay, type.GetPlotOptions(1).FlagData(kOverlayFlag))};
  // One rule over all five plots, applied by each plot check: the dependents follow any plot shown.
  for (CHVCheckField* plot : plots)
    for (CHVCheckField* dependent : dependents)
      if (plot && dependent) plot->AddEnableRule(dependent, handlers->anyPlot);
  // The overlay check edits the flag of plot 1 alone; this handler carries the new state to the
  // other plots.
  if (dependents[2])
    dependents[2]->ClickedEvents().Bind(handlers, kEventClicked, &CIsothermFaceHandlers::OnSharedOverlay);
  for (int i = 0; i < T::kPlotCount; ++i) {
    if (!TemplateHasControl(templateId, F::kPlotButtons[i])) continue;
    CHVButtonField* button =
        face.Add(std::make_unique<CHVButtonField>(F::kPlotButtons[i], handlers, &CIsothermFaceHandlers::OnPlotOptions));
    // Unlike the shared rule above, each button follows only the check of its own plot.
    if (plots[i] && button) plots[i]->EnableWhenChecked(button);
  }
  for (int column = 0; column < 3; ++column)
    AddCheck(face, templateId, F::kTableColumnChecks[column], type.TableColumnData(column));
  CHVRadioField* basis = nullptr;
  if (TemplateHasControl(templateId, F::kBasisFirst)) {
    // The radio field takes a short pointer while the type stores int16_t, so the cast relies on
    // equal sizes.
    static_assert(sizeof(int16_t) == sizeof(short));
    basis = face.AddRadioField(reinterpret_cast<short*>(type.QuantityBasisData()), F::kBasisFirst, F::kBasisEntered);
  }
  if (TemplateHasControl(templateId, F::kSurfaceArea)) {
    CHVNumericEditField<double>* area =
        face.Add(MakeNumericEditField(F::kSurfaceArea, type.GetSurfaceArea(), 0, F::kSurfaceAreaUnit));
    // The surface area can be edited only while the last choice of the basis group, 11332, is
    // selected.
    if (basis && area) basis->EnableWhenChecked(area, F::kBasisEntered);
  }
}
