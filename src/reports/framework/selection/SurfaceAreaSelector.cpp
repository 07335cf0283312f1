/*
 * Turns a sample's adsorbed quantities into a thickness table by a surface area that the user
 * picks. The constructor opens the active document's sample file read-only and computes the BET
 * and Langmuir areas; members keep the areas and whether each is available. OnInitDialog shows
 * them and settles the preselection, and OnChoice keeps the controls in step with the radio
 * buttons. ConfirmOk uses the same opened sample to derive the factor and write the file. The area
 * sources must be installed before a dialog is built, or the computed areas count as unavailable.
 */
#include "reports/framework/selection/SurfaceAreaSelector.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>

#include "app/MainFrameBase.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/files/HVIHub.h"
#include "platform/os/files/ReplaceFile.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/framework/types/ReportType.h"
#include "sample/document/GasAdsSample.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"

using namespace platform::win;

namespace {

constexpr uint16_t kSampleSubsetType = 300;
constexpr int kBetReportId = 103;
constexpr int kLangmuirReportId = 104;
constexpr int kFirstChoiceButton = 100;
constexpr int kBetText = 103;
constexpr int kLangmuirText = 104;
constexpr int kEnteredField = 105;
constexpr int kBetCompanion = 106;
constexpr int kLangmuirCompanion = 107;
constexpr int kEnteredCompanion = 108;
constexpr uint32_t kNoSampleStringId = 7363;
constexpr uint32_t kAreaNotPositiveStringId = 7364;

struct SAreaSources {
  SurfaceAreaSelector::TBetAreaSource bet;
  SurfaceAreaSelector::TLangmuirAreaSource langmuir;
};

// A static inside the function exists from the first call on, so sources can be installed even
// while other files' statics are still being initialised.
SAreaSources& Sources() {
  static SAreaSources sources;
  return sources;
}

// Gives null when the options are of another kind, have no list, or hold no CReportType under the
// id; a dynamic_cast of a null pointer is null as well, so callers need just one test.
CReportType* FindListedType(CGasAdsSample& sample, int id) {
  auto* options = dynamic_cast<CReportOptionsBase*>(sample.GetReportOptions());
  if (!options || !options->GetReportList()) return nullptr;
  return dynamic_cast<CReportType*>(options->GetReportList()->FindTypeById(id));
}

CStr AreaText(bool available, const DSurfaceArea& area) { return available ? area.FormatWithUnit() : CStr(u"--"); }

}  // namespace

void SurfaceAreaSelector::SetAreaSources(TBetAreaSource bet, TLangmuirAreaSource langmuir) {
  Sources() = {std::move(bet), std::move(langmuir)};
}

SurfaceAreaSelector::SurfaceAreaSelector(Hwnd parent, const CFileSpec& outputFile)
    : CMessageFormDlg(parent, kSurfaceAreaSelectorTemplateId), m_outputFile(outputFile) {
  // Has to run before the preselection, which depends on the two availability flags. The radio
  // field is then bound to m_choice itself, with values 0 to 2 for buttons 100 to 102.
  ComputeAreas();
  if (!m_betAvailable) m_choice = kLangmuirArea;
  // This also applies when the BET area is available; OnInitDialog then sets the choice back to
  // BET before the radio buttons are updated.
  if (!m_langmuirAvailable) m_choice = kEnteredArea;
  if (m_choice < 0 || m_choice > 2) m_choice = kBetArea;
  m_radio = AddRadioField(&m_choice, kFirstChoiceButton, kFirstChoiceButton + 2);
  AddDoubleField(kEnteredField, m_enteredArea);
  m_radio->ChangedEvents().Bind(this, kEventValueChanged, &SurfaceAreaSelector::OnChoice);
}

SurfaceAreaSelector::~SurfaceAreaSelector() = default;

void SurfaceAreaSelector::ComputeAreas() {
  CMainFrameBase* frame = CMainFrameBase::GetMainFrame();
  CCoordSubset* active = frame ? frame->GetActiveDocument(kSampleSubsetType, 0) : nullptr;
  // Without an active document m_sample stays null, and ConfirmOk answers with a message instead
  // of writing.
  if (!active) return;
  m_sample = NewGasAdsSample(active->GetFileName(), kHVISharingReadOnly);
  auto* sample = dynamic_cast<CGasAdsSample*>(m_sample.get());
  // The opened sample stays in m_sample even when this returns early; only the areas remain
  // unavailable.
  if (!sample || !sample->IsLoaded() || !sample->HasAllParts()) return;
  GADList list;
  list.Add(std::make_unique<GAD>(sample));
  // The list owns the data set, so this reference holds only while the list lives. Fill comes
  // before either source is asked for an area.
  GAD& set = *list.GetAt(0);
  set.Fill();
  if (CReportType* bet = FindListedType(*sample, kBetReportId); bet && Sources().bet) {
    m_betArea.SetValue(Sources().bet(*bet, set));
    // Zero, a negative value and NaN all fail this comparison and leave the choice disabled.
    m_betAvailable = m_betArea.GetValue() > 0;
  }
  if (CReportType* langmuir = FindListedType(*sample, kLangmuirReportId); langmuir && Sources().langmuir) {
    // The Langmuir source receives only the report type and no data set, so the report has to be
    // initialised on the list first.
    langmuir->DoInitReport(list, langmuir->GetInstanceCount(list));
    m_langmuirArea.SetValue(Sources().langmuir(*langmuir));
    m_langmuirAvailable = m_langmuirArea.GetValue() > 0;
  }
}

void SurfaceAreaSelector::EnableControl(int id, bool enable) {
  System().EnableWindow(System().GetDlgItem(GetEditorWindow(), id), enable);
}

bool SurfaceAreaSelector::OnInitDialog(const MessageCall& call) {
  const bool answer = CMessageFormDlg::OnInitDialog(call);
  const Hwnd window = GetEditorWindow();
  System().SetWindowText(System().GetDlgItem(window, kBetText), AreaText(m_betAvailable, m_betArea).Text());
  EnableControl(kFirstChoiceButton, m_betAvailable);
  System().SetWindowText(System().GetDlgItem(window, kLangmuirText),
                         AreaText(m_langmuirAvailable, m_langmuirArea).Text());
  if (!m_langmuirAvailable) m_choice = m_betAvailable ? kBetArea : kEnteredArea;
  // m_choice may have changed behind the radio field on the line above, so the buttons must be set
  // from it again.
  m_radio->UpdateControl();
  for (int id : {kFirstChoiceButton + 1, kLangmuirText, kLangmuirCompanion}) EnableControl(id, m_langmuirAvailable);
  // No event has occurred yet; the handler disregards its argument, and this call brings the
  // controls in line with the preselection.
  OnChoice(nullptr);
  if (m_okField) m_okField->Enable(true);
  return answer;
}

bool SurfaceAreaSelector::OnChoice(zEvent*) {
  // Everything is disabled first, and then only the controls of the current choice are enabled, so
  // no earlier choice has to be tracked.
  for (int id : {kBetText, kBetCompanion, kLangmuirText, kLangmuirCompanion, kEnteredField, kEnteredCompanion})
    EnableControl(id, false);
  // The two radio buttons follow availability and not the choice, so the user can still switch
  // back to them.
  EnableControl(kFirstChoiceButton, m_betAvailable);
  EnableControl(kFirstChoiceButton + 1, m_langmuirAvailable);
  if (m_choice == kBetArea && m_betAvailable) {
    EnableControl(kBetText, true);
    EnableControl(kBetCompanion, true);
  } else if (m_choice == kLangmuirArea && m_langmuirAvailable) {
    EnableControl(kLangmuirText, true);
    EnableControl(kLangmuirCompanion, true);
  } else if (m_choice == kEnteredArea) {
    EnableControl(kEnteredField, true);
    EnableControl(kEnteredCompanion, true);
  }
  return true;
}

std::string SurfaceAreaSelector::FormatThicknessTable(const GAD& set, size_t count, double factor) {
  const CUnitList& pressureUnits = DPressureRel::Definition().units;
  const CUnitList& thicknessUnits = DThickness::Definition().units;
  std::ostringstream out;
  // Keeps a point as the decimal sign and leaves out digit grouping, whatever the program's global
  // locale is.
  out.imbue(std::locale::classic());
  const std::vector<CPressureData>& points = set.GetMainPoints();
  // Stops at the shorter of the count and the main points, so a larger count does not read past
  // the end.
  for (size_t i = 0; i < count && i < points.size(); ++i)
    out << pressureUnits.ToDisplay(points[i].GetValue(kRelativeColumn)) << '\t'
        << thicknessUnits.ToDisplay(points[i].GetValue(kQuantityColumn) * factor) << '\n';
  return out.str();
}

// Each failed check shows a message and returns false; the file is written only after all of them
// have passed.
bool SurfaceAreaSelector::ConfirmOk() {
  auto* sample = dynamic_cast<CGasAdsSample*>(m_sample.get());
  if (!sample) {
    ShowMessageBoxId(kNoSampleStringId, nullptr, kSeverityNormal);
    return false;
  }
  const CStr samplePath = sample->GetFileName().GetFullPath();
  const uint16_t status = sample->GetStatus();
  if (status != 1 && status != 2 && status != 4) {
    ShowMessageBox(FormatId(kNoThicknessCurveStringId, samplePath), nullptr, kSeverityNormal);
    return false;
  }
  const double area = m_choice == kBetArea        ? m_betArea.GetValue()
                      : m_choice == kLangmuirArea ? m_langmuirArea.GetValue()
                                                  : m_enteredArea.GetValue();
  const size_t n = sample->GetCollectedData() ? sample->GetCollectedData()->GetPointCount() : 0;
  GAD set(sample);
  set.Fill();
  if (n == 0 || set.GetMainPoints().empty()) {
    ShowMessageBox(FormatId(kNoThicknessCurveStringId, samplePath), nullptr, kSeverityNormal);
    return false;
  }
  // Divides before the area is checked: a zero area gives infinity or NaN, which the next test
  // turns down. For example, a conversion factor of 0.0015 and an area of 5 give 3.
  const double factor = set.Record().m_densityConversionFactor * 10000.0 / area;
  if (!(area > 0) || !(factor > 0) || !std::isfinite(factor)) {
    ShowMessageBoxId(kAreaNotPositiveStringId, nullptr, kSeverityNormal);
    return false;
  }
  const std::string table = FormatThicknessTable(set, n, factor);
  // The table is complete in memory before writing starts. The result is an error number for
  // strerror, with 0 for success.
  if (const int error = platform::WriteFileReplacing(m_outputFile.GetFullPath().ToUtf8(), table); error != 0) {
    ShowMessageBox(
        FormatId(kThicknessWriteFailedStringId, m_outputFile.GetFullPath(), CStr::FromUtf8(std::strerror(error))),
        nullptr, kSeverityNormal);
    return false;
  }
  return true;
}

bool SaveThicknessCurve(const CFileSpec& outputFile) {
  SurfaceAreaSelector dialog(System().GetMainWindow(), outputFile);
  return dialog.RunModal();
}
