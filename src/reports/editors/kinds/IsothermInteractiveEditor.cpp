/*
 * Runs the interactive isotherm window: it reruns the isotherm and summary types after each change
 * and shows the results in two graphs and a table. Edits to the free space, the mass or imported
 * points first refill the first data set from the sample, then go through Recalculate, while a
 * change of plot type or summary item goes there directly. Recalculate places the marker in both
 * graphs, and a dragged marker comes back through OnPointMoved, which stores the pressure and
 * recalculates again. The m_building flag holds back this path until the constructor has set up
 * all fields and windows. The install function at the end registers the window and checks what the
 * constructor takes for granted.
 */
#include "reports/editors/kinds/IsothermInteractiveEditor.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "foundation/text/Format.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/run/GasAdsReportGen.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/isotherm/IsothermReportType.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "reports/render/graphwin/ReportGraphPointWin.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/SampleInformation.h"
#include "ui/container/Container.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelector.h"

using namespace platform::win;

namespace {

constexpr int kRelativePlotType = 0;
constexpr uint16_t kImportedSampleStatus = 4;
constexpr uint32_t kPoButtonText = 6803;
constexpr uint32_t kImportTitle = 1613;
constexpr int kSampleFileSelectMode = 1;
// Isotherm plot kinds (EmitPlotPart) and their plot records: relative log and linear, absolute log and linear.
struct SPlotKind {
  int kind;
  int plot;
};
// The two numberings run differently: kind puts logarithmic before linear, plot puts linear first.
// Relative linear is therefore kind 1 with plot 1, but relative log is kind 0 with plot 2, and the
// pairs must be kept together.
constexpr SPlotKind kRelativeLinear{1, 1};
constexpr SPlotKind kRelativeLog{0, 2};
constexpr SPlotKind kAbsoluteLinear{3, 3};
constexpr SPlotKind kAbsoluteLog{2, 4};

}  // namespace

CIsothermInteractiveEditor::CIsothermInteractiveEditor(CIsothermReportType& type, CSummaryReportType& summary,
                                                       CGasAdsSample& sample, std::shared_ptr<GADList> dataSets,
                                                       CContainer* container)
    : CGasCollFreespaceEditor(sample.GetCollectedData()->GetFreeSpace().GetEditorTemplateId(),
                              &sample.GetCollectedData()->GetFreeSpace(), sample.GetCollectedData(), container,
                              sample.GetFileName()),
      CInteractiveReport(&type, &type, std::move(dataSets), container, this),
      m_isothermType(type),
      m_summary(summary),
      m_sample(sample),
      m_collected(sample.GetCollectedData()) {
  // Without a window no field can be added. The installed face tests the same handle after
  // construction and reports failure.
  if (GetSafeHwnd() == kNoWindow) return;
  CHVRadioField* plotType = AddRadioField(type.InterPlotTypeData(), kPlotTypeFirst, kPlotTypeLast);
  plotType->ChangedEvents().Bind(this, kEventValueChanged, &CIsothermInteractiveEditor::OnPlotTypeChanged);
  CHVRadioField* item = AddRadioField(&m_summaryItem, kSummaryItemFirst, kSummaryItemLast);
  item->ChangedEvents().Bind(this, kEventValueChanged, &CIsothermInteractiveEditor::OnPlotTypeChanged);
  // The summary item is a member of this window and not report data, so its modify notice is
  // cleared.
  item->ClearModifyNotice();
  // The summary item can be chosen only with the first plot type, relative pressure, since the
  // marker exists only there.
  plotType->EnableWhenChecked(item, kPlotTypeFirst);
  Add(std::make_unique<CHVButtonField>(kPoAndTButton, this, &CIsothermInteractiveEditor::OnPoAndT));
  CHVButtonField* importText =
      Add(std::make_unique<CHVButtonField>(kImportTextButton, this, &CIsothermInteractiveEditor::OnImportText));
  CHVButtonField* importClipboard = Add(
      std::make_unique<CHVButtonField>(kImportClipboardButton, this, &CIsothermInteractiveEditor::OnImportClipboard));
  const GAD* first = GetDataSets() ? GetDataSets()->GetAt(0) : nullptr;
  // A first point at relative pressure 0.3 gives a default of about 0.191. Without points the
  // default stays 0.
  if (first && !first->GetMainPoints().empty())
    m_defaultPressure = first->GetMainPoints().front().GetValue(kRelativeColumn) * kDefaultPressureFactor;
  // The field edits this copy of the mass; OnSampleMassChanged writes it back to the sample.
  m_mass = sample.GetSampleInfo() ? sample.GetSampleInfo()->GetSampleMass() : DSampleMass();
  CHVNumericEditField<double>* mass = Add(MakeNumericEditField(kSampleMassField, m_mass));
  mass->ChangedEvents().Bind(this, kEventValueChanged, &CIsothermInteractiveEditor::OnSampleMassChanged);
  AttachFields();
  EnableInteractiveChoices();
  // Both import buttons work only for a sample with the imported status; for others they stay
  // disabled.
  const bool imported = sample.GetStatus() == kImportedSampleStatus;
  for (CHVButtonField* button : {importText, importClipboard})
    if (button) button->Enable(imported);
  if (const GADList* list = GetDataSets().get()) {
    type.DoInitReport(*list, type.GetInstanceCount(*list));
    m_summary.DoInitReport(*list, m_summary.GetInstanceCount(*list));
  }
  for (const int slot : {kLinearSlot, kLogSlot})
    ResetGraphSlotWithWindow(slot, true, std::make_shared<CReportGraphPointWin>());
  SetupTablePages(kTablePosition, 0.4);
  // This must come before the Recalculate call below, which returns at once while the flag is set.
  m_building = false;
  OnUnitSelectionChanged();
  Recalculate();
  // The graph and table slots were set up after the window got its size, so they are arranged once
  // by hand.
  const Rect client = System().GetClientRect(GetSafeHwnd());
  OnSizeChanged(0, client.Width(), client.Height());
}

CIsothermInteractiveEditor::~CIsothermInteractiveEditor() = default;

double CIsothermInteractiveEditor::GetSummaryPressure() const {
  return m_summary.GetSinglePointPressureUsed(m_summaryItem);
}

void CIsothermInteractiveEditor::Refill() {
  // Only the first data set is refilled. The status is kept because FillResultTable shows a
  // message in place of the table when it is not 0.
  if (GAD* first = GetDataSets() ? GetDataSets()->GetAt(0) : nullptr) m_fillStatus = first->Fill();
}

void CIsothermInteractiveEditor::Recalculate() {
  if (m_building) return;
  // During collection, new points are picked up here. Other callers that change sample data must
  // call Refill themselves beforehand, as this test skips a sample that is not collecting.
  if (IsFirstSampleCollecting() && HasNewPoints()) Refill();
  if (const GADList* list = GetDataSets().get()) {
    // Both types run again before the redraw, because the graphs and the table are emitted from
    // them.
    m_isothermType.DoInitReport(*list, m_isothermType.GetInstanceCount(*list));
    m_summary.DoInitReport(*list, m_summary.GetInstanceCount(*list));
  }
  RefreshGraph();
  const bool relative = m_isothermType.GetInterPlotType() == kRelativePlotType;
  double x = GetSummaryPressure();
  // An item without a pressure of its own puts the marker at the default. This only places the
  // marker; nothing is stored in the summary.
  if (x <= 0.0) x = m_defaultPressure;
  for (const int slot : {kLinearSlot, kLogSlot}) {
    auto* window = dynamic_cast<CReportGraphPointWin*>(GetSlotWindow(slot));
    if (!window) continue;
    // The marker stands for a relative pressure, so in absolute mode the point count drops to 0
    // and no marker is set.
    window->SetPointCount(relative ? 1 : 0);
    // Passing this window as the notify target is what leads a drag back to OnPointMoved.
    if (relative) window->SetPoint(0, x, this);
    window->OnDataChanged(kChangeRebuild);
  }
  if (GetSafeHwnd() != kNoWindow)
    System().RedrawWindow(GetSafeHwnd(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CIsothermInteractiveEditor::EmitIsotherm(int slot, CReportGraphData& graph, bool curvesOnly) {
  const GADList* list = GetDataSets().get();
  // Slots other than the two graphs, and an empty data set list, leave the given graph as it was.
  if (!list || list->GetCount() == 0 || (slot != kLinearSlot && slot != kLogSlot)) return;
  const bool relative = m_isothermType.GetInterPlotType() == kRelativePlotType;
  // The slot chooses the scale and the plot type chooses relative or absolute: the log slot in
  // absolute mode gives kind 2 with the options of plot 4.
  const SPlotKind kind =
      slot == kLinearSlot ? (relative ? kRelativeLinear : kAbsoluteLinear) : (relative ? kRelativeLog : kAbsoluteLog);
  // The plot is emitted onto a temporary page, and its content is then moved into the caller's
  // graph before the page goes away.
  CReportPageData page(CStr(u"isotherm"));
  auto* built = dynamic_cast<CReportGraphData*>(
      m_isothermType.EmitPlotPart(page, *list, nullptr, m_isothermType.GetPlotOptions(kind.plot), kind.kind));
  if (!built) return;
  // An update replaces just the curves and leaves the rest of the graph alone; a build takes the
  // whole content.
  if (curvesOnly)
    graph.TakeCurvesFrom(*built);
  else
    graph.TakeContentFrom(*built);
}

void CIsothermInteractiveEditor::FillResultTable(int page, CReportPageData& table) {
  if (page != 1) return;
  // Clearing comes before the early returns, so a message from an earlier fill does not linger
  // when the plot type changes.
  ClearSlotMessage(kTablePosition);
  const GADList* list = GetDataSets().get();
  if (!list || list->GetCount() == 0 || m_isothermType.GetInterPlotType() != kRelativePlotType) return;
  if (m_fillStatus != 0) {
    ShowSlotMessage(CollectedDataProblemText(m_fillStatus), CStr(), kTablePosition);
    return;
  }
  m_summary.EmitPart(0, table, *list, nullptr);
}

void CIsothermInteractiveEditor::OnSizeChanged(int type, int cx, int cy) { ArrangeWindows(type, cx, cy); }

void CIsothermInteractiveEditor::OnUnitSelectionChanged() {
  const Hwnd button = System().GetDlgItem(GetSafeHwnd(), kPoAndTButton);
  if (button != kNoWindow) System().SetWindowText(button, FormatId(kPoButtonText, GetUT_GasPo().GetLabel()).Text());
}

void CIsothermInteractiveEditor::OnPointMoved(int index, int /*final*/, double value) {
  if (index == 0) {
    const double current = GetSummaryPressure();
    // The search takes the dragged position in p and hands back the pressure of the point it
    // found, so value must be kept for the distances below.
    double p = value;
    double quantity = 0.0;
    CPressureRange range(0.0, 1.0, 1);
    const GAD* first = GetDataSets() ? GetDataSets()->GetAt(0) : nullptr;
    // Item 1 searches branch 1; items 0 and 2 search branch 0.
    const int branch = m_summaryItem == 1 ? 1 : 0;
    const bool found =
        first && first->FindQuantityAtPressure(p, quantity, CIsothermReportType::kReportTypeId, range, branch, false);
    // With the marker dragged to 0.30, a point found at 0.28 and a default of 0.31, the distances
    // are 0.02 and 0.01, so the default wins. On a tie the measured point is taken.
    const bool nearerDefault = std::fabs(value - p) > std::fabs(value - m_defaultPressure);
    if (found) {
      const double chosen = nearerDefault ? m_defaultPressure : p;
      // An unchanged pressure is not stored again, so small movements around the same point do not
      // mark the report as modified.
      if (chosen != current) {
        m_summary.SetSinglePointPressure(m_summaryItem, chosen);
        SetModified(true);
      }
    }
  }
  // This runs even when no point was found, which moves the marker back to the stored pressure.
  Recalculate();
}

void CIsothermInteractiveEditor::OnFreeSpaceChanged() {
  if (m_building) return;
  SetModified(true);
  // The refill must precede Recalculate, which would otherwise rerun the reports on the old
  // points.
  Refill();
  Recalculate();
}

bool CIsothermInteractiveEditor::OnPlotTypeChanged(zEvent*) {
  Recalculate();
  return true;
}

bool CIsothermInteractiveEditor::OnSampleMassChanged(zEvent*) {
  // The mass has to reach the sample before Refill, which computes from the sample and not from
  // m_mass.
  if (CSampleInformationBase* info = m_sample.GetSampleInfo()) info->GetMass().sampleMass = m_mass;
  Refill();
  Recalculate();
  return true;
}

bool CIsothermInteractiveEditor::OnPoAndT(zEvent*) {
  CContainer* container = GetContainer();
  if (!container || !m_collected) return true;
  CGasCollPoAndT& poAndT = m_collected->GetPoAndT();
  const int key = poAndT.GetEditorTemplateId();
  // The template id serves as the key of the child page, so a second click shows the page already
  // open instead of adding another.
  int index = container->FindChildIndex(static_cast<uint32_t>(key));
  if (index >= 0) {
    container->ShowChild(index, SW_SHOW);
    return true;
  }
  index = container->OpenChild(this, nullptr);
  if (index < 0) return true;
  // Conditions of another class give null here, and the editor is then opened without them.
  auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(m_sample.GetAnalysisConditions());
  if (poAndT.OpenEditor(key, container->GetChild(index), m_sample.GetFileName(), false,
                        conditions ? &conditions->GetPoAndT() : nullptr))
    container->ActivateChild(index);
  return true;
}

bool CIsothermInteractiveEditor::AfterImport(int imported) {
  if (imported <= 0) return false;
  // An import with at least one item takes the same path as a free-space edit: mark as modified,
  // refill, recalculate. A count of 0 or less changes nothing.
  OnFreeSpaceChanged();
  return true;
}

bool CIsothermInteractiveEditor::OnImportText(zEvent*) {
  CFileSelector selector(GetFileSelectMode(kSampleFileSelectMode), CFileSpec(u"*.TXT"), nullptr, 0,
                         CStr::CStrFromId(kImportTitle), nullptr);
  if (!selector.RunSelection()) return false;
  const CFileSpec chosen(selector.GetSelectedFile());
  // Binary mode passes line ends on untranslated, so the importer has to cope with both CR LF and
  // LF.
  std::ifstream in(chosen.GetFullPath().ToUtf8(), std::ios::binary);
  if (!in) return false;
  return AfterImport(m_collected ? m_collected->ImportIsothermText(in, &chosen) : 0);
}

bool CIsothermInteractiveEditor::OnImportClipboard(zEvent*) {
  const std::optional<std::u16string> text = clipboard::GetText();
  if (!text || !m_collected) return false;
  // The clipboard's UTF-16 text is turned into a UTF-8 stream so that the same importer can read
  // it; there is no file to name, hence the null.
  std::istringstream in(CStr(*text).ToUtf8());
  return AfterImport(m_collected->ImportIsothermText(in, nullptr));
}

void InstallIsothermInteractiveEditorFace() {
  SReportTypeFaces faces;
  // Starting from the faces already installed keeps the type's other entries, since only the
  // window member is replaced.
  if (const SReportTypeFaces* installed = FindReportTypeFaces(CIsothermReportType::kReportTypeId)) faces = *installed;
  faces.window = [](CReportType& type, const SInteractiveEditorArgs& args) {
    auto* isotherm = dynamic_cast<CIsothermReportType*>(&type);
    const GAD* first = args.dataSets ? args.dataSets->GetAt(0) : nullptr;
    CGasAdsSample* sample = first ? first->GetSample() : nullptr;
    // The constructor uses the collected data in its base initializers without a test, so all of
    // these must be present before it runs.
    if (!isotherm || !args.container || !sample || !sample->GetCollectedData()) return false;
    CSummaryReportType* summary =
        dynamic_cast<CSummaryReportType*>(first->FindReportType(CSummaryReportType::kReportTypeId));
    const uint32_t templateId = sample->GetCollectedData()->GetFreeSpace().GetEditorTemplateId();
    // The window is built on the free-space template, so a missing template is caught before the
    // editor is created.
    if (!summary || !GetDialogTemplateSize(templateId).IsValid()) return false;
    auto* editor = new CIsothermInteractiveEditor(*isotherm, *summary, *sample, args.dataSets, args.container);
    return editor->GetSafeHwnd() != kNoWindow;  // the container's page
  };
  InstallReportTypeFaces(CIsothermReportType::kReportTypeId, std::move(faces));
}
