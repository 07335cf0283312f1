/*
 * Builds the option page of the MP report and the plot pages opened from it. The part list ties
 * them together: each item carries its part number as data, 0 for the table and 1 upwards for the
 * plots, and checking or editing an item goes by that number. Editing a plot opens a keyed page
 * that works on the plot's record directly and calls back to refill the list. A change of units
 * refills it as well, because some names contain a unit label.
 */
#include "reports/editors/kinds/mp/MPEditors.h"

#include <algorithm>
#include <memory>

#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/common/FaceLists.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/editors/tcurve/EquationEditor.h"
#include "reports/framework/options/PlotDataVariants.h"
#include "reports/pore/mp/MPReportType.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/RadioField.h"
#include "ui/lists/CheckListBoxField.h"

namespace win = platform::win;
using namespace NMPFaces;

namespace {

// The entry of a plot by its y quantity; empty for a quantity without an entry.
CStr PlotPartName(int yQuantity) {
  // Only the names of quantities 3 and 5 contain this label. They change with the unit selection,
  // so the list has to be filled again when it does.
  const CStr dimension = GetUT_BJHPoreDim().GetLabel();
  switch (yQuantity) {
    case 2: return CStr::CStrFromId(5961);
    case 3: return FormatId(5962, dimension);
    case 4: return CStr::CStrFromId(5963);
    case 5: return FormatId(5964, dimension);
    default: return CStr();
  }
}

}  // namespace

// The values follow the member order of SXYPlotKind. With 5980 as the first text and 5990 as the
// first title, y quantity 3 has the text 5983 and the title 5991 (5990 + 3 - 2). The object is
// static because the plot editors keep a reference to it.
const SXYPlotKind& MPPlotKind() {
  static const SXYPlotKind kind{5980, {2, 3, 4, 5}, {0, 1, 6, 2, 3, 4, 5}, 6, 7, 10, 5990, [](int y) {
                                  switch (y) {
                                    case 2: return GetUT_Volume();
                                    case 3: return GetUT_DifferentialVolume();
                                    case 4: return GetUT_SurfaceArea();
                                    case 5: return GetUT_DifferentialArea();
                                    default: return CUnitList();
                                  }
                                }};
  return kind;
}

CMPEditor::CMPEditor(uint32_t templateId, CMPMethodReportType& type, win::Hwnd parent)
    : CHVEditor(templateId, nullptr, &type, type.GetFileName(), win::Rect{}, parent), m_type(type), m_pages(*this) {
  // A stored equation beyond the buttons starts as the first.
  if (type.GetThicknessCurve() < 0 || type.GetThicknessCurve() >= 2) type.SetThicknessCurve(0);
  // Controls are added only where the template has them, so the same constructor serves a template
  // with fewer controls. m_partList may therefore stay null.
  if (TemplateHasControl(templateId, kEquation))
    if (CHVRadioField* equation =
            AddRadioField(std::make_shared<CChoiceOptionData>([&type] { return type.GetThicknessCurve(); },
                                                              [&type](int v) { type.SetThicknessCurve(v); }),
                          kEquation, kEquation + 1))
      SetPreferredFields(equation, nullptr);
  if (TemplateHasControl(templateId, kEquationButton))
    Add(std::make_unique<CHVButtonField>(kEquationButton, this, &CMPEditor::EditThicknessEquation));
  if (TemplateHasControl(templateId, kReportPressures))
    Add(std::make_unique<CHVButtonField>(kReportPressures, this, &CMPEditor::EditReportPressures));
  if (TemplateHasControl(templateId, kEditPart))
    Add(std::make_unique<CHVButtonField>(kEditPart, this, &CMPEditor::OnEditPart));
  if (TemplateHasControl(templateId, kPartList)) {
    m_partList = Add(MakeCheckListBoxField(kPartList));
    if (m_partList) {
      m_partList->CheckedEvents().Bind(this, kEventCheckChanged, &CMPEditor::OnReportPartChecked);
      m_partList->ClickedEvents().Bind(this, kEventDoubleClicked, &CMPEditor::OnEditPart);
    }
  }
  AttachFields();
  FillReportPartList();
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
}

// A plot whose quantity has no name is left out, so an item's position is not its plot number. If
// plot 2 has no name, the third item carries the data 3. Code that needs the part must read the
// item data.
void CMPEditor::FillReportPartList() {
  RefillPartList(m_partList, [this](CHVCheckListBoxField& list) {
    list.AddItem(CStr::CStrFromId(5960), 0, m_type.GetPartWord(kMPTable) != 0);
    // Plots are numbered from 1 here and in the part words, while GetPlotData counts from 0.
    for (int plot = 1; plot <= CMPMethodReportType::kPlotCount; ++plot)
      if (const CStr name = PlotPartName(m_type.GetPlotData(plot - 1).GetYQuantity()); !name.IsEmpty())
        list.AddItem(name, plot, m_type.GetPartWord(plot) != 0);
  });
}

int CMPEditor::GetSelectedPart() const { return SelectedPart(m_partList); }

// The part word is found by the item's data, but the check state by event->value, the item itself.
// A negative part means there is nothing to store.
bool CMPEditor::OnReportPartChecked(zEvent* event) {
  const int part = CheckedPart(m_partList, event, CMPMethodReportType::kPlotCount);
  if (part < 0) return false;
  m_type.SetPartWord(part, m_partList->IsChecked(event->value) ? 1 : 0);
  SetModified(true);
  return false;
}

bool CMPEditor::OnEditPart(zEvent*) {
  EditSelectedPart(GetSelectedPart());
  return true;
}

// With nothing selected the part is -1, which is neither the table nor a plot, so the call ends
// without opening anything.
void CMPEditor::EditSelectedPart(int part) {
  if (part == 0) {
    // Over the window that holds the page: a modal dialog above it must stay closable.
    if (m_type.GetColumns().EditColumns(win::System().GetTopLevel(GetSafeHwnd()), m_type.GetDisplayName()))
      SetModified(true);
    return;
  }
  if (part < 1 || part > CMPMethodReportType::kPlotCount) return;
  if (!GetDialogTemplateSize(NXYPlotFaces::kPlotTemplate).IsValid()) return;
  // Each plot has a key of its own: plot 1 has 5147 and plot 3 has 5149. The equation pages use
  // 5153 and 5154 in the same set, so a new page needs a key outside these.
  m_pages.ShowOrOpen(PlotKey(part), [this, part](win::Hwnd parent) -> CHVEditor* {
    return new CMPPlotEditor(NXYPlotFaces::kPlotTemplate, PlotKey(part), m_type.GetPlotData(part - 1), *this, parent,
                             m_type.GetFileName());
  });
}

// The equation is read at the time of the click and decides both the key and the editor, so the
// two must be changed together. The page works on the curve held by the type.
bool CMPEditor::EditThicknessEquation(zEvent*) {
  const bool harkins = m_type.GetThicknessCurve() == CThicknessFunction::kHarkinsJura;
  const CFileSpec file = m_type.GetFileName();
  m_pages.ShowOrOpen(harkins ? 5154 : 5153, [this, harkins, file](win::Hwnd parent) -> CHVEditor* {
    if (harkins) return new HarkinsEditor(m_type.GetHarkinsJuraCurve(), parent, file, this);
    return new HalseyEditor(m_type.GetHalseyCurve(), parent, file, this);
  });
  return false;
}

bool CMPEditor::EditReportPressures(zEvent*) {
  m_type.EditReportPressures(*this);
  return false;
}

void CMPEditor::OnUnitSelectionChanged() { FillReportPartList(); }

// The access object and the callback hold references to the plot and the owner, so both must
// outlive this page. The callback refills the owner's list because a new y quantity changes the
// plot's name there.
CMPPlotEditor::CMPPlotEditor(uint32_t templateId, uint32_t key, MPPlotData& plot, CMPEditor& owner, win::Hwnd parent,
                             const CFileSpec& file)
    : CXYPlotEditor(
          templateId, key, MPPlotKind(), MakeXYPlotAccess(plot), [&owner] { owner.FillReportPartList(); }, parent,
          file) {}

// Only the page face is set. It answers null for a report of another type or when the template is
// not available.
SReportTypeFaces MakeMPFaces() {
  SReportTypeFaces faces;
  faces.page = [](CReportType& type, win::Hwnd parent) -> CHVEditor* {
    auto* own = dynamic_cast<CMPMethodReportType*>(&type);
    if (!own || !GetDialogTemplateSize(kTemplate).IsValid()) return nullptr;
    return new CMPEditor(kTemplate, *own, parent);  // owned by its window
  };
  return faces;
}
