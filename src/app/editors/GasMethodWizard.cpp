/*
 * Runs a two-page wizard that turns a material, an adsorptive, a degas temperature and ticked
 * reports into a new method opened in an editor window. A change of material resets the second
 * page to that material's defaults, and a change of adsorptive rebuilds the report list. On
 * finishing, the degas table, the analysis conditions and the reports are written in that order
 * from the plans of NMethodWizardPlan, and a failed step drops the method. A nitrogen adsorptive
 * file must be found both when the window is built and when the method is finished, since it also
 * supplies the backfill gases.
 */
#include "app/editors/GasMethodWizard.h"

#include <cmath>
#include <utility>
#include <vector>

#include "app/editors/MethodWizardPlan.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/BackfillAdsorptiveData.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/PressureData.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/AdsorptiveFileChooser.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "platform/win/WindowSystem.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "ui/container/Container.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"
#include "ui/fields/StaticField.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/lists/CheckListBoxField.h"
#include "ui/lists/ListBoxField.h"

namespace win = platform::win;
namespace plan = NMethodWizardPlan;

namespace {

constexpr int32_t kAdsorptiveFolderKey = 0;
constexpr int32_t kAdsorptiveFileKind = 6;
constexpr uint16_t kMnemonicAttribute = 6;
constexpr uint16_t kDescriptionAttribute = 4;
constexpr uint32_t kTitleId = 3082;
constexpr uint32_t kFirstMaterialId = 8270;
constexpr uint32_t kMaterialDescriptionId = 8279;
constexpr uint32_t kFirstChoiceId = 8287;
constexpr uint32_t kNoReportId = 8294;
constexpr uint32_t kNoNitrogenId = 8295;
constexpr uint32_t kNoAdsorptiveFolderId = 8296;
constexpr uint32_t kChosenMissingId = 8297;
constexpr uint32_t kChosenFolderMissingId = 8298;
constexpr uint32_t kNotCreatedId = 1397;
// One past the last material index, so it never equals a real material; it stands for no
// selection.
constexpr int kNoMaterial = plan::kMaterialCount;

bool AdsorptiveFolderExists() { return GetKeyFolder(kAdsorptiveFolderKey).FolderExists(); }

// The gas name of the adsorptive file, empty when it does not open as one.
CStr GasNameOf(const CFileSpec& file) {
  if (file.IsEmpty()) return CStr();
  std::unique_ptr<CAdsorptiveDataSubset> gas = OpenAdsorptiveFile(file);
  return gas ? gas->GetGasName() : CStr();
}

}  // namespace

CMethodAdsorptiveCombo::CMethodAdsorptiveCombo(int controlId, CStr* boundText, const CStr& modelFilter)
    : CFileSelectComboField(controlId, &GetDirectoryInfoByType(kAdsorptiveFileKind), boundText, CStr(u"*.ADP"), false,
                            modelFilter, false, 0) {}

// Unrestricted, a file passes without being opened. Restricted, each file is opened to read its
// gas, and one that does not open has an empty gas name and is refused.
bool CMethodAdsorptiveCombo::AcceptFileContent(const CFileSpec& file) {
  if (!IsRestricted()) return true;
  const CStr gas = GasNameOf(file);
  return gas.IsEqual(CStr(u"N2")) || gas.IsEqual(CStr(u"Kr"));
}

// The 300 is only a starting value: OnMaterialChanged replaces it with the material's default
// while the window is being built.
CGasMethodWizard::CGasMethodWizard() { m_degasTemperature.SetValue(300.0); }

CGasMethodWizard::~CGasMethodWizard() = default;

// Takes the first .ADP row of the folder whose mnemonic attribute is N2, reading the attribute
// through the file manager. On failure it shows the message itself and leaves both outputs
// untouched, so callers just stop or keep their old value.
bool CGasMethodWizard::FindDefaultAdsorptiveFile(CFileSpec& file, CStr& description) {
  const CFileSpec folder = GetKeyFolder(kAdsorptiveFolderKey);
  CFileManager* files = GetFileManager();
  if (files && !folder.GetFolder().IsEmpty()) {
    std::vector<SFileListEntry> rows;
    ListFolderRows(folder, rows, {}, {});
    const CFileSpec adp(u"*.ADP");
    for (const SFileListEntry& row : rows) {
      const CFileSpec path(row.folder + row.fileName);
      if (!path.IsSameExtension(adp)) continue;
      if (files->GetAttributeText(path, kMnemonicAttribute).IsEqual(CStr(u"N2"))) {
        file = path;
        description = files->GetAttributeText(path, kDescriptionAttribute);
        return true;
      }
    }
  }
  // One message serves a folder without a nitrogen file, the other a folder that does not exist.
  ShowMessageBox(FormatId(AdsorptiveFolderExists() ? kNoNitrogenId : kNoAdsorptiveFolderId, folder.GetFolder()),
                 nullptr, kSeverityNormal);
  return false;
}

// Both file checks come before any page is made, so a wizard that cannot work stops with nothing
// built. The second page is filled while the first is the one left showing.
bool CGasMethodWizard::BuildContents() {
  CFileSpec methodFile;
  if (!PrepareMethodFileSpec(methodFile)) return false;
  CStr description;
  if (!FindDefaultAdsorptiveFile(m_defaultAdsorptive, description)) return false;
  win::System().SetWindowText(GetSafeHwnd(), CStr::CStrFromId(kTitleId).Text());
  auto* first = new CMethodView(this, kFirstPageId);  // deleted with its window
  if (first->GetSafeHwnd() == win::kNoWindow) return false;
  PutView(first, -1);
  first->AddRadioField(&m_morphology, kMorphologyFirstId, kMorphologyLastId);
  m_materialList = first->Add(std::make_unique<CHVListBoxField>(kMaterialListId));
  first->AttachFields();
  if (m_materialList) {
    // GetMaterial uses the list index as the material number, so the items must stay in id order:
    // text 8272 is the third item and means material 2.
    for (uint32_t id = kFirstMaterialId; id < kFirstMaterialId + plan::kMaterialCount; ++id)
      m_materialList->AddItemText(CStr::CStrFromId(id));
    m_materialList->SelChangedEvents().Bind(this, kEventSelChanged, &CGasMethodWizard::OnMaterialChanged);
  }
  auto* second = new CMethodView(this, kSecondPageId);
  if (second->GetSafeHwnd() == win::kNoWindow) return false;
  PutView(second, -1);
  m_temperatureField =
      second->AddNumericEditField(m_degasTemperature, kTemperatureId, kTemperatureId + 1, kTemperatureId + 2);
  m_materialText = second->AddStaticField(kMaterialTextId);
  const CStr model = CStr();  // the model text of document type 300: every family's files
  m_adsorptiveCombo =
      second->Add(std::make_unique<CMethodAdsorptiveCombo>(kAdsorptiveComboId, &m_adsorptiveText, model));
  if (m_adsorptiveCombo)
    m_adsorptiveCombo->SelChangedEvents().Bind(this, kEventSelChanged, &CGasMethodWizard::OnAdsorptiveChanged);
  m_reportList = second->Add(MakeCheckListBoxField(kReportListId));
  second->AttachFields();
  if (m_materialList) m_materialList->SetSelection(0, true);
  // Called directly to fill the second page for the first material. The handler does not read its
  // event, so null will do.
  OnMaterialChanged(nullptr);
  win::System().ShowWindow(second->GetSafeHwnd(), win::SW_HIDE);
  SetCurrentView(first);
  FitToView(first);
  win::System().ShowWindow(GetSafeHwnd(), win::SW_SHOW);
  BringUp();
  return true;
}

// Answers 0 to kMaterialCount - 1 for a real selection. A missing list, no selection or an index
// out of range all become kNoMaterial.
int CGasMethodWizard::GetMaterial() const {
  if (!m_materialList) return kNoMaterial;
  const int selection = m_materialList->GetSelection();
  return selection >= 0 && selection < plan::kMaterialCount ? selection : kNoMaterial;
}

// Falls back to the default nitrogen file when there is no combo, its selection cannot be applied
// or the resulting name is empty. It does not test whether the file exists;
// GetSelectedAdsorptiveFile does that.
CFileSpec CGasMethodWizard::ChosenAdsorptiveFile() const {
  CFileSpec file;
  if (m_adsorptiveCombo && m_adsorptiveCombo->ApplySelectionForced(file) && !file.IsEmpty()) return file;
  return m_defaultAdsorptive;
}

// 0 is nitrogen, 1 krypton and 2 everything else, including a file that does not open. The file is
// opened anew on each call.
int CGasMethodWizard::GetAdsorptiveGasKind() const {
  const CStr gas = GasNameOf(ChosenAdsorptiveFile());
  if (gas.IsEqual(CStr(u"N2"))) return 0;
  if (gas.IsEqual(CStr(u"Kr"))) return 1;
  return 2;
}

// An empty answer means the user has already been told, so the caller only has to stop.
CFileSpec CGasMethodWizard::GetSelectedAdsorptiveFile() const {
  const CFileSpec file = ChosenAdsorptiveFile();
  if (!file.IsEmpty() && file.FileExists()) return file;
  ShowMessageBoxId(AdsorptiveFolderExists() ? kChosenMissingId : kChosenFolderMissingId, nullptr, kSeverityNormal);
  return CFileSpec();
}

bool CGasMethodWizard::OnMaterialChanged(zEvent* /*event*/) {
  const int material = GetMaterial();
  if (m_materialText)
    m_materialText->SetText(CStr::CStrFromId(kMaterialDescriptionId + static_cast<uint32_t>(material)));
  if (m_adsorptiveCombo) {
    // The restriction is set before the refill, because AcceptFileContent consults it when judging
    // files.
    m_adsorptiveCombo->SetRestricted(plan::RestrictsAdsorptives(material));
    m_adsorptiveCombo->Refill(true);
  }
  RebuildReportList();
  // A temperature typed for the previous material is overwritten here.
  m_degasTemperature.SetValue(plan::DefaultDegasTemperature(material));
  if (m_temperatureField) m_temperatureField->UpdateControl();
  CStr description;
  CFileSpec found;
  // A failed search keeps the earlier default file; the description then stays empty.
  if (FindDefaultAdsorptiveFile(found, description)) m_defaultAdsorptive = found;
  if (m_adsorptiveCombo) {
    m_adsorptiveCombo->SetFileName(description);
    // When no row carries the description, the first row is selected instead.
    if (m_adsorptiveCombo->SelectItemByText(description, true) < 0) m_adsorptiveCombo->SelectItemRaw(0, true);
  }
  return true;
}

bool CGasMethodWizard::OnAdsorptiveChanged(zEvent* /*event*/) {
  RebuildReportList();
  return true;
}

// Saves the ticks of the rows on show into m_reportBits before clearing them, then builds the rows
// offered for the present material and gas and ticks them from those bits.
void CGasMethodWizard::RebuildReportList() {
  if (!m_reportList) return;
  for (int i = 0; i < m_reportList->GetItemCount(); ++i) {
    const int choice = m_reportList->GetItemValue(i);
    if (choice < 0 || choice >= plan::kChoiceCount) continue;
    const auto bit = static_cast<uint8_t>(1u << choice);
    // Only choices on show change their bit. If choice 2 is ticked, bit 4 is set; should the next
    // material not offer it, the bit stays, and the choice comes back ticked once it is offered
    // again.
    m_reportBits = m_reportList->IsChecked(i) ? (m_reportBits | bit) : (m_reportBits & ~bit);
  }
  m_reportList->ClearItems();
  for (int choice : plan::OfferedChoices(GetMaterial(), GetAdsorptiveGasKind() == 1)) {
    const int index =
        m_reportList->AddItem(CStr::CStrFromId(kFirstChoiceId + static_cast<uint32_t>(choice)), choice, false);
    m_reportList->SelectItemRaw(index, (m_reportBits & (1u << choice)) != 0);
  }
}

// Reads the rows on show and not m_reportBits, so a remembered tick for a choice no longer offered
// does not count. Ticked choices 0 and 3 give 1 + 8 = 9.
uint8_t CGasMethodWizard::GetCheckedChoices() const {
  uint8_t checked = 0;
  if (!m_reportList) return checked;
  for (int i = 0; i < m_reportList->GetItemCount(); ++i) {
    const int choice = m_reportList->GetItemValue(i);
    if (choice >= 0 && choice < plan::kChoiceCount && m_reportList->IsChecked(i))
      checked |= static_cast<uint8_t>(1u << choice);
  }
  return checked;
}

// A method needs at least one ticked report.
bool CGasMethodWizard::CheckMethod() {
  if (GetCheckedChoices() != 0) return true;
  ShowMessageBoxId(kNoReportId, nullptr, kSeverityNormal);
  return false;
}

// Replaces the table's contents with the planned steps. False means there are no degas conditions
// or the table refused a step; steps inserted before that remain.
bool CGasMethodWizard::WriteDegasTable(CGasAdsMethod& method, int material, double degasTemperature) {
  CDegasCond* degas = method.GetDegasConditions();
  if (!degas) return false;
  CDegasTable& table = degas->GetDegasTable();
  table.Empty();
  for (const plan::SPlannedStep& planned : plan::DegasSteps(material, degasTemperature)) {
    CDegasTableEntry step;
    // The soak temperature is cut to a whole number in its display unit.
    DSoakTemp soak(planned.soakTemp);
    // Rounding comes before the cut, so a value that displays as 350 but is stored a hair below it
    // stays 350 and does not drop to 349.
    soak.SetValueClamped(std::trunc(soak.GetRoundedDisplayValue()));
    step.m_soakTemperature = soak;
    step.m_soakTime = UISoakTime(planned.soakTime);
    // The ramp rate belongs to the table's kind; where the step has none for that kind, the
    // planned rate is left out.
    if (TFormattedNumeric<double>* rate = step.RampRateOfKind(table.GetKind())) rate->SetValue(planned.rampRate);
    // Inserting at the current count appends, which keeps the order of the plan.
    if (!table.InsertEntry(step, table.GetCount())) return false;
  }
  return true;
}

// Resets the conditions to their defaults and overwrites what the wizard decides, so all else
// keeps its default. A false part-way leaves the conditions half written, and the caller must then
// discard the method.
bool CGasMethodWizard::WriteAnalysisConditions(CGasAdsMethod& method, const CFileSpec& adsorptive,
                                               const CFileSpec& nitrogen, int material, uint8_t checked,
                                               uint16_t morphology) {
  auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(method.GetAnalysisConditions());
  if (!conditions) return false;
  conditions->SetDefaults();
  std::unique_ptr<CAdsorptiveDataSubset> chosen = OpenAdsorptiveFile(adsorptive);
  if (!chosen) return false;
  conditions->GetAnalysisAdsorptive().CopyPropertiesFrom(*chosen);
  // The planned points are relative pressures, so the table must not be read as absolute.
  conditions->SetAbsolutePressure(false);
  CPressureTable& table = conditions->GetPressureTable();
  table.RemoveAll();
  const bool krypton = chosen->GetGasName().IsEqual(CStr(u"Kr"));
  // WriteReports makes the same call, so equal arguments there give reports that match the points
  // planned here.
  const uint8_t effective = plan::EffectiveChoices(material, krypton, checked);
  for (const plan::SPressurePoint& planned : plan::PressurePoints(material, krypton, effective)) {
    CPressureData point =
        CPressureData::CPressureDataValues(0.0, planned.relative, planned.secondRelative, planned.dose, 0);
    point.SetStepPressure(planned.relative);
    point.SetDoseIncrement(planned.dose);
    point.SetEquilibrationInterval(planned.interval);
    table.Add(point);
  }
  std::unique_ptr<CAdsorptiveDataSubset> backfill = OpenAdsorptiveFile(nitrogen);
  if (!backfill) return false;
  // The first morphology is evacuated at 10, any other at 50.
  conditions->GetPreparation().m_evacuationRate = morphology == kMorphologyFirst ? 10.0 : 50.0;
  // The nitrogen file fills three roles whatever gas is analysed: the preparation backfill here,
  // then the saturation pressure gas and the final backfill below.
  conditions->GetPrepBackfillAdsorptive().CopyPropertiesFrom(*backfill);
  CGasAdsFreespace& freeSpace = conditions->GetFreeSpace();
  // Any value outside 0 to 6, such as no material, falls through both branches and keeps the
  // free-space defaults.
  if (material == 2 || material == 3 || material == 5) {
    freeSpace.m_type = 2;
  } else if (material == 0 || material == 1 || material == 4 || material == 6) {
    freeSpace.m_type = 0;
    freeSpace.m_evacuateSwitch = 1;
  }
  CPoAndTDC& po = conditions->GetPoAndT();
  po.m_poOption = krypton ? 2 : 5;
  conditions->GetPsatAdsorptive().CopyPropertiesFrom(*backfill);
  po.m_temperatureOption = 1;
  conditions->GetTermBackfillAdsorptive().CopyPropertiesFrom(*backfill);
  return true;
}

// Clears the default selection, then selects report 100 and the planned types that the options
// hold. Planned types they lack are skipped without an error.
bool CGasMethodWizard::WriteReports(CGasAdsMethod& method, int material, bool krypton, uint8_t checked) {
  auto* options = dynamic_cast<CReportOptionsBase*>(method.GetReportOptions());
  if (!options) return false;
  options->SetDefaults();
  options->ClearSelection();
  const auto present = [&](uint16_t type) { return options->GetTypes().FindByReportTypeId(type) != nullptr; };
  // Without report 100 the method is still accepted, with no report selected.
  if (!present(100)) return true;
  options->SelectReport(100);
  // The summary shows the rows of the selected types only.
  auto* summary =
      dynamic_cast<CSummaryReportType*>(options->GetTypes().FindByReportTypeId(CSummaryReportType::kReportTypeId));
  // All rows go off first, and the loop below turns them on again type by type.
  if (summary) summary->SetAllSummaryRows(false);
  const uint8_t effective = plan::EffectiveChoices(material, krypton, checked);
  for (uint16_t type : plan::ReportTypes(effective))
    if (present(type)) {
      options->SelectReport(static_cast<int>(type));
      if (summary) summary->EnableSummaryRowsForReportType(type);
    }
  return true;
}

// The pointer comes by reference so that ownership passes only on success; without a window the
// caller still owns the method.
bool CGasMethodWizard::OpenMethodEditor(std::unique_ptr<CGasAdsMethod>& method) {
  CContainer* container = method->OpenWindow();
  if (!container) return false;
  container->SetUntitled(true);
  method.release();  // the container owns it now
  return true;
}

bool CGasMethodWizard::FinishMethod() {
  CFileSpec path;
  if (!PrepareMethodFileSpec(path)) return false;
  // The next sample id becomes the file name. Without a default document for the type, the
  // prepared name stays.
  if (CSampleDocument* defaults = CSampleDocument::GetDefaultDocument(m_documentType))
    path.SetFileName(defaults->NextSampleId(true) + CStr(u".MTH"));
  // Checked before the method is made, so a missing adsorptive file ends the work early.
  const CFileSpec adsorptive = GetSelectedAdsorptiveFile();
  if (adsorptive.IsEmpty()) return false;
  auto method = std::make_unique<CGasAdsMethod>(path, kHVIEditing);
  if (!method->IsLoaded() || !method->HasAllParts()) {
    ShowMessageBox(FormatId(kNotCreatedId, path.GetFullPath()), nullptr, kSeverityNormal);
    return false;
  }
  method->ResetIdDirectory();
  // Only material 4 gets a density here. This has to follow the HasAllParts test, as the sample
  // information is used directly.
  if (GetMaterial() == 4) method->GetGasAdsSmpInfo()->GetMass().density.SetValue(1.9);
  CFileSpec nitrogen;
  CStr description;
  // Searched for again, because the chosen adsorptive may be another gas while the backfills need
  // nitrogen. The search reports its own failure.
  if (!FindDefaultAdsorptiveFile(nitrogen, description)) return false;
  const int material = GetMaterial();
  const uint8_t checked = GetCheckedChoices();
  // The first step that fails skips the rest, and returning destroys the unfinished method, which
  // this function still owns.
  if (!WriteDegasTable(*method, material, m_degasTemperature.GetValue()) ||
      !WriteAnalysisConditions(*method, adsorptive, nitrogen, material, checked, m_morphology) ||
      !WriteReports(*method, material, GetAdsorptiveGasKind() == 1, checked))
    return false;
  if (!OpenMethodEditor(method)) {
    ShowMessageBox(FormatId(kNotCreatedId, path.GetFullPath()), nullptr, kSeverityNormal);
    return true;
  }
  return true;
}
