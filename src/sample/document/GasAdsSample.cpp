/*
 * Assembles a gas-adsorption sample from its parts and reads, writes, copies and exports them as
 * one document; the method and the default sample reuse this with their own choice of parts.
 * CreateParts builds the parts in a fixed chain, hands them to one another and then reads the file
 * again as a whole. Its outcome, m_complete, guards most later operations, because parts after a
 * broken link are null. A failed read marks the document unusable, which stops SaveAsFile from
 * writing it. The registration function near the end connects subset types with the functions that
 * create them.
 */
#include "sample/document/GasAdsSample.h"

#include <algorithm>
#include <vector>

#include "app/FileSubsystem.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "reports/framework/rpo/ReportOptionsFace.h"
#include "reports/framework/types/ReportListFace.h"
#include "reports/framework/types/ReportTypeFace.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/SampleDictionary.h"
#include "sample/document/SamplePart.h"
#include "sample/editors/GasAdsSimpleSampleEditor.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/log/SampleLog.h"
#include "sample/PointRangeReport.h"
#include "sample/tube/SampleTube.h"

namespace {

CStr StatusText(uint16_t status) { return CStr::FromUtf8(std::to_string(status)); }

// The extension alone decides; the file's contents and its kind attribute are not looked at.
bool IsMethodFile(const CSubsetFile& file) { return file.GetFileSpec().IsSameExtension(CFileSpec(CStr(u"*.MTH"))); }

// The default document of type 300 that the file subsystem keeps, when it is a gas-adsorption sample.
CGasAdsSample* DefaultSample() {
  const CFileSubsystem* files = GetFileSubsystem();
  // The cast gives null for a default document of another class, so callers have to test the
  // result even when the file subsystem exists.
  return files ? dynamic_cast<CGasAdsSample*>(files->GetFileTypeInfo(CGasAdsSample::kSubsetType).defaultSubset)
               : nullptr;
}

// Returns the base pointer so that the lambdas registered below have CCoordSubset as their result
// type.
template <typename T, typename... Args>
std::unique_ptr<CCoordSubset> Make(Args&&... args) {
  return std::make_unique<T>(std::forward<Args>(args)...);
}

// The collected data takes the analysis conditions' Po and temperature and free-space options and their
// adsorptive, with a port volume of 0.
void HandConditionsTo(CGasAdsCollectedData* data, CCoordSubset* part) {
  // The cast also covers a part of another class; in that case, or without collected data, nothing
  // is handed over.
  auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(part);
  if (data == nullptr || conditions == nullptr) return;
  data->SetAnalysisConditions(conditions->GetPoAndT(), conditions->GetFreeSpace(), &conditions->GetAnalysisAdsorptive(),
                              0.0);
}

// The report types of the report options' list, in list order: the report flags of the collected points.
std::vector<uint16_t> ReportTypesOf(CCoordSubset* options) {
  std::vector<uint16_t> types;
  CReportOptionsFace* face = AsReportOptions(options);
  if (!face) return types;
  const CReportListFace& list = face->GetReportListFace();
  // Null entries of the list are skipped, so the result can be shorter than the list.
  for (int i = 0; i < list.GetCount(); ++i)
    if (const CReportTypeFace* type = list.GetAt(i)) types.push_back(static_cast<uint16_t>(type->GetReportTypeId()));
  return types;
}

// The report types of the report options whose pressure ranges the point selections of older records set.
PointRangeLookup ReportRanges(CCoordSubset* options) {
  CReportOptionsFace* face = AsReportOptions(options);
  if (!face) return {};
  CReportListFace* list = &face->GetReportListFace();
  // The lookup captures a plain pointer to the list, so it must not be used after the report
  // options are gone. It answers null for a report that has no point range.
  return [list](uint16_t id) { return dynamic_cast<CPointRangeReport*>(list->FindByReportTypeId(id)); };
}

constexpr uint32_t kCapSimpleModel = 1031;
constexpr uint16_t kFreeSpaceMethodForUpgrade = 5;
constexpr uint16_t kPoSourceMeasured = 1;
constexpr uint16_t kPoSourceForK614 = 5;
constexpr uint32_t kMsgOtherModel = 1401;

bool IsAnyOf(const CStr& text, std::initializer_list<const char16_t*> names) {
  for (const char16_t* name : names)
    if (text == CStr(name)) return true;
  return false;
}

}  // namespace

// The sample information's mass and density for the reduction of the collected data.
class CGasAdsSample::CMassSource : public CSampleMassSource {
 public:
  // Keeps a reference and reads mass and density at each call, so an edit of the sample
  // information takes effect without a new hand-over. The information must outlive this object.
  explicit CMassSource(const CGasAdsSmpInfo& info) : m_info(info) {}
  double GetSampleMass() const override { return m_info.GetSampleMass().GetValue(); }
  double GetSampleDensity() const override { return m_info.GetMass().density.GetValue(); }

 private:
  const CGasAdsSmpInfo& m_info;
};

// When the adsorptive changes, the report options get the one now in the analysis conditions;
// other notices are ignored.
void CGasAdsSample::Notify(int notice) {
  if (notice != kNoticeAdsorptiveChanged) return;
  auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(m_analysisConditions.get());
  CReportOptionsFace* options = AsReportOptions(m_reportOptions.get());
  if (conditions && options) options->ApplyAdsorptive(conditions->GetAnalysisAdsorptive());
}

// Leaves the parts uncreated so that a derived class can call CreateParts from its own
// constructor. While a base constructor runs, a virtual call stops at the base's version, so the
// derived ReadFromFile would be passed over.
CGasAdsSample::CGasAdsSample(const CFileSpec& path, int hubMode, SDeferred) : CSampleDocument(path, hubMode, false) {}

CGasAdsSample::CGasAdsSample(const CFileSpec& path, int hubMode) : CGasAdsSample(path, hubMode, SDeferred()) {
  CreateParts();
}

// The mass source goes first because it holds a reference to m_info; the parts then follow in the
// order in which they were created.
CGasAdsSample::~CGasAdsSample() {
  m_massSource.reset();
  m_info.reset();
  m_tube.reset();
  m_degas.reset();
  m_analysisConditions.reset();
  m_collectedData.reset();
  m_reportOptions.reset();
}

// Ends either with a complete document or with one marked unusable. It calls the virtual
// ReadFromFile, so it belongs in the constructor of the class being created and should run once.
void CGasAdsSample::CreateParts() {
  // The document and its parts read the file it has just opened (its identity control reopened it) again ...
  const CSubsetFile::CKeepOpenScope keepOpen(GetSubsetFile());
  // ... under one lock.
  const CSubsetFile::CReadAllScope readAll(GetSubsetFile());
  InitFromFile();
  AskHubOnCreate();
  // A part that cannot be loaded ends the chain: the later parts stay absent.
  m_info = std::make_unique<CGasAdsSmpInfo>(this);
  // Each step needs the part before it both present and loaded. If the tube fails to load, for
  // example, m_tube exists but the degas conditions and everything after them stay null.
  if (m_info->IsLoaded()) m_tube = std::make_unique<CSampleTube>(this);
  if (m_tube && m_tube->IsLoaded()) m_degas = std::make_unique<CDegasCond>(this);
  if (m_degas && m_degas->IsLoaded()) m_analysisConditions = CreateSamplePart(kAnalysisConditionsType, this);
  if (m_analysisConditions && m_analysisConditions->IsLoaded())
    m_collectedData = std::make_unique<CGasAdsCollectedData>(this);
  if (m_collectedData && m_collectedData->IsLoaded()) m_reportOptions = CreateSamplePart(kReportOptionsType, this);
  // The log is attempted only after the report options have loaded, so a true value means every
  // part exists.
  m_complete = m_reportOptions && m_reportOptions->IsLoaded() && CreateSampleLog();
  if (!m_complete) {
    MarkUnusable(kLoadPartMissing);
    return;
  }
  // The parts now receive plain pointers to each other while this object keeps ownership. Code
  // that replaces a part later must repeat its hand-overs.
  m_info->SetSampleLog(GetSampleLog());
  m_info->SetSampleTube(m_tube.get());
  m_massSource = std::make_unique<CMassSource>(*m_info);
  m_collectedData->SetSampleInfo(m_massSource.get());
  m_collectedData->SetSampleTube(m_tube.get());
  // The collected data's gas (and an older record's compressibility) is the analysis conditions' adsorptive.
  if (auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(m_analysisConditions.get()))
    m_collectedData->SetAdsorptive(&conditions->GetAnalysisAdsorptive());
  m_collectedData->SetReportOptions(dynamic_cast<const CReductionOptions*>(m_reportOptions.get()));
  // Done before the second read as well as during it: ReadSampleParts repeats this once it has
  // fresh conditions.
  HandConditionsTo(m_collectedData.get(), m_analysisConditions.get());
  // Read again as a whole, now that every part exists: a damaged part shows here.
  CSubsetFile* file = GetSubsetFile();
  // ReadFromFile answers a failure by setting defaults, so a file without a stream is not read at
  // all.
  if (file && file->HasStream()) ReadFromFile(file);
  // Comes after the read because it depends on the stored versions that came with the data.
  UpgradeStoredData();
}

// One-time corrections of older collected data, and the point selections of older point tables turned into
// the reports' ranges.
void CGasAdsSample::UpgradeStoredData() {
  if (IsUnusable()) return;
  // Taken once, before any correction runs, so both tests below judge the same number. A version 4
  // record can pass through both corrections, the older one first.
  const uint8_t version = m_collectedData->GetStoredVersion();
  if (GetSharedState().HasCapability(kCapSimpleModel) != 0) {
    if (version < 5) m_collectedData->UpgradeBelowVersion5();
    auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(m_analysisConditions.get());
    // This correction applies to free-space type 5 alone; other types keep their data as stored.
    if (version < 7 && conditions && conditions->GetFreeSpace().m_type == kFreeSpaceMethodForUpgrade)
      m_collectedData->UpgradeBelowVersion7(conditions->GetFreeSpace().m_type);
  }
  CGasCollPressTable& table = m_collectedData->GetPressureTable();
  if (table.GetPointCount() > 0 && table.GetStoredVersion() < 2) {
    // The types must be set before the conversion, since they tell which report each flag of a
    // point belongs to. Tables without points, or from version 2 on, skip both calls.
    table.GetPointTable().SetReportTypes(ReportTypesOf(m_reportOptions.get()));
    table.ConvertPointSelections(ReportRanges(m_reportOptions.get()), false);
  }
}

CSampleInformationBase* CGasAdsSample::GetSampleInfo() { return m_info.get(); }
const CSampleInformationBase* CGasAdsSample::GetSampleInfo() const { return m_info.get(); }

// Can run while the document is incomplete, hence the test for null parts. The tube and the degas
// conditions are not in this loop. The product attribute is filled in only when empty, so a model
// name already in the file is kept.
void CGasAdsSample::SetDefaults() {
  CSampleDocument::SetDefaults();
  for (CCoordSubset* part : std::initializer_list<CCoordSubset*>{m_info.get(), m_analysisConditions.get(),
                                                                 m_reportOptions.get(), m_collectedData.get()})
    if (part) part->SetDefaults();
  CSubsetFile* file = GetSubsetFile();
  CFileManager* manager = GetFileManager();
  if (file && manager && file->GetAttribute(kAttrProduct).IsEmpty())
    file->SetAttribute(kAttrProduct, manager->GetFamilyName(GetSubsetType()));
}

namespace {

// The name a load message gives a part: its label in the sample's member description.
CStr PartLabel(uint16_t type) {
  // A type without a label shows its number, so the load message still says which part was meant.
  switch (type) {
    case 301: return CStr::CStrFromId(3435);
    case 1021: return CStr::CStrFromId(8650);
    case 725: return CStr::CStrFromId(8651);
    case 302: return CStr::CStrFromId(3436);
    case 304: return CStr::CStrFromId(3437);
    case 303: return CStr::CStrFromId(3438);
    case 705: return CStr::CStrFromId(3313);
    default: return FormatStr(CStr(u"%1%"), static_cast<int>(type));
  }
}

}  // namespace

// A part of a file on disk comes from that file only: a part that fails to read, or that the file does not
// hold, makes the sample unusable (shown, never saved over the user's file).
bool CGasAdsSample::ReadPart(CCoordSubset* part, CSubsetFile* file) {
  if (!part || !file) return false;
  // Looked up before reading, so that a failure can be told apart: a part that is there but
  // unreadable gives one reason, an absent part the other.
  const bool stored = file->HasSubset(part->GetSubsetType());
  const bool ok = part->ReadFromFile(file);
  // Without a stream a failure is only returned; the document is not marked unusable for it.
  if (!ok && file->HasStream())
    MarkUnusable(stored ? kLoadReadFailed : kLoadPartMissing, PartLabel(part->GetSubsetType()));
  return ok;
}

// Reads the settings first, because the collected data is to be read with the new Po, temperature,
// free space and adsorptive already in hand. After the first failure no further part is read, so
// the reason shown belongs to the part that broke the read.
bool CGasAdsSample::ReadSampleParts(CSubsetFile* file) {
  if (!m_complete) return false;
  bool ok = CSampleDocument::ReadFromFile(file);
  if (!ok && file && file->HasStream())
    MarkUnusable(file->HasSubset(GetSubsetType()) ? kLoadReadFailed : kLoadPartMissing);
  for (CCoordSubset* part :
       std::initializer_list<CCoordSubset*>{m_info.get(), m_tube.get(), m_degas.get(), m_analysisConditions.get()})
    ok = ok && ReadPart(part, file);
  HandConditionsTo(m_collectedData.get(), m_analysisConditions.get());
  for (CCoordSubset* part :
       std::initializer_list<CCoordSubset*>{m_reportOptions.get(), m_collectedData.get(), GetSampleLog().get()})
    ok = ok && ReadPart(part, file);
  return ok;
}

// Setting defaults after a failure keeps a mixture of old and half-read values from being used.
// The derived classes follow the same pattern with their own list of parts.
bool CGasAdsSample::ReadFromFile(CSubsetFile* file) {
  const bool ok = ReadSampleParts(file);
  if (!ok) SetDefaults();
  return ok;
}

// Writes the parts that describe how to measure and report, without collected data or log, so
// methods can share it. The parts are used without a null test because m_complete already proves
// they exist.
bool CGasAdsSample::WriteSettingParts(CSubsetFile* file) {
  if (!m_complete || !CSampleBase::WriteToFile(file)) return false;
  for (CCoordSubset* part : std::initializer_list<CCoordSubset*>{m_info.get(), m_tube.get(), m_degas.get(),
                                                                 m_analysisConditions.get(), m_reportOptions.get()})
    if (!part->WriteToFile(file)) return false;
  return true;
}

bool CGasAdsSample::WriteIdControl(CSubsetFile* file) { return GetIdControl() && file->WriteSubset(*GetIdControl()); }

// Goes through ReadPart, so a missing or damaged control makes the document unusable like any
// other part.
bool CGasAdsSample::ReadIdControl(CSubsetFile* file) {
  NewSampleIDControl* control = GetIdControl();
  return control && ReadPart(control, file);
}

bool CGasAdsSample::WriteParts(CSubsetFile* file) {
  CSubsetFile* own = GetSubsetFile();
  // When saving to a different file, the dynamic subsets of the present file are carried over
  // first; when saving in place they are already there.
  if (own && own != file && own->HasStream() && !own->CopyDynamicSubsets(*this, *file)) return false;
  if (!WriteSettingParts(file) || !m_collectedData->WriteToFile(file) || !GetSampleLog()->WriteToFile(file))
    return false;
  if (IsTopSubset()) {
    CFileManager* manager = GetFileManager();
    const CStr family = manager ? manager->GetFamilyName(GetSubsetType()) : CStr();
    if (own && CFileManager::IsQuintaraFamilyName(family)) {
      // When the target is the own file, its product attribute is overwritten a few lines below,
      // so the old product must be kept as the family before that. A family already set is not
      // replaced.
      if (own->GetAttribute(kAttrFamily).IsEmpty()) own->SetAttribute(kAttrFamily, own->GetAttribute(kAttrProduct));
      file->SetAttribute(kAttrFamily, own->GetAttribute(kAttrFamily));
    }
    uint16_t status = GetStatus();
    // A sample still marked as analysing is stored in its own file as complete if it has points
    // and as without data if not, unless the hub state is kHVIExclusive4. A copy to another file
    // keeps the status as it is. Only the attribute changes here, not the document's own status.
    if (status == kSampleAnalysing && GetHubState() != kHVIExclusive4 && file == own)
      status = m_collectedData->GetPointCount() > 0 ? kSampleComplete : kSampleNoData;
    // For a sample this attribute carries the status number, whereas a degas-conditions file puts
    // its record version there.
    file->SetAttribute(kAttrRecordVersion, StatusText(status));
    file->SetAttribute(kAttrKind, CStr(u"Sample"));
    file->SetAttribute(kAttrProduct, family);
    file->SetAttribute(kAttrDescription, GetDescription());
  }
  return true;
}

bool CGasAdsSample::WriteCollectedData(CSubsetFile* file) {
  return m_collectedData && file && m_collectedData->WriteToFile(file);
}

// An empty path means the document's own file, and the hub state then decides how much is written.
// An unusable document is refused at once, so its defaults cannot replace what the user has on
// disk.
bool CGasAdsSample::SaveAsFile(const CFileSpec& path) {
  if (!IsLoaded() || IsUnusable()) return false;
  if (path.IsEmpty()) {
    CSubsetFile* own = GetSubsetFile();
    const int state = GetHubState();
    if (state == kHVIExclusive5 || state == kHVIWritable) return WriteToFile(own);
    // In this state just the collected data, the log and the report options are written; the
    // remaining settings in the file stay as they are.
    if (state == kHVIExclusive4) {
      if (!m_complete || !m_collectedData->WriteToFile(own) || !GetSampleLog()->WriteToFile(own) ||
          !m_reportOptions->WriteToFile(own))
        return false;
      return !IsTopSubset() || own->SaveAttributes();
    }
  }
  return CSampleDocument::SaveAsFile(path);
}

// Takes over the settings of another file but not its measured data. Unless forced, this is
// limited to a sample that has no data or has only been degassed, so settings cannot change under
// existing results.
bool CGasAdsSample::CopyPartsFromFile(const CFileSpec& path, bool forced) {
  if (!m_complete) return false;
  if (!forced && GetStatus() != kSampleNoData && GetStatus() != kSampleDegassed) return false;
  // Both values belong to this sample, but copying m_info replaces them, so they are noted here
  // and put back near the end.
  const uint16_t prepDegas = m_info->GetPrepDegasFlag();
  const uint16_t dataType = m_info->GetDataTypeValue();
  bool ok = true;
  // Copying stops at the first failure, yet the steps below still run so that the two noted values
  // are restored; the failure shows in the answer.
  for (CCoordSubset* part : std::initializer_list<CCoordSubset*>{m_info.get(), m_tube.get(), m_degas.get(),
                                                                 m_analysisConditions.get(), m_reportOptions.get()})
    ok = ok && part->CopyFromFile(path, kHVIReading);
  auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(m_analysisConditions.get());
  // The source's older point selections set this sample's report ranges.
  if (path.FileExists()) {
    // The source's collected data is opened on its own, just to translate old point selections.
    // The report options have been copied by now, so the ranges land in the new ones.
    CGasAdsCollectedData source(path, kHVIReading);
    CGasCollPressTable& table = source.GetPressureTable();
    if (source.IsLoaded() && table.GetPointCount() > 0 && table.GetStoredVersion() < 2) {
      if (conditions) source.SetAdsorptive(&conditions->GetAnalysisAdsorptive());
      table.GetPointTable().SetReportTypes(ReportTypesOf(m_reportOptions.get()));
      table.ConvertPointSelections(ReportRanges(m_reportOptions.get()), false);
    }
  }
  CSubsetFile* own = GetSubsetFile();
  const bool k614 =
      own && (own->GetAttribute(kAttrProduct) == CStr(u"K614") || own->GetAttribute(kAttrFamily) == CStr(u"K614"));
  // For this model, Po option 1 taken over from the source is replaced by option 5; other options
  // stay.
  if (k614 && conditions && conditions->GetPoAndT().m_poOption == kPoSourceMeasured)
    conditions->GetPoAndT().m_poOption = kPoSourceForK614;
  CGasAdsSample* defaults = DefaultSample();
  CSubsetFile* defaultFile = defaults ? defaults->GetSubsetFile() : nullptr;
  CFileManager* manager = GetFileManager();
  const CStr defaultModel = defaultFile ? defaultFile->GetAttribute(kAttrProduct) : CStr();
  // The message is information only: it compares the default sample's model with the source's, and
  // the copy goes on either way.
  if (manager && IsAnyOf(defaultModel, {u"K614", u"K607"}) &&
      IsAnyOf(manager->GetAttributeText(path, kAttrProduct), {u"K603", u"K601"}))
    ShowMessageBox(FormatId(kMsgOtherModel, defaultModel), nullptr, kSeverityNormal);
  m_info->SetPrepDegasFlag(prepDegas);
  m_info->SetDataType(dataType);
  GetIdControl()->CopyFromFile(path, kHVIReading);
  return ok;
}

namespace {
CGasAdsSample::IsothermSource& InstalledIsothermSource() {
  static CGasAdsSample::IsothermSource source;
  return source;
}
std::string Narrow(const CStr& text) { return std::string(text.GetAnsi()); }
}  // namespace

void CGasAdsSample::SetIsothermSource(IsothermSource source) { InstalledIsothermSource() = std::move(source); }

// An installed source replaces the built-in reduction completely, including its answer. Values are
// appended, so the caller should pass empty lists.
bool CGasAdsSample::FillIsothermLists(SIsothermLists& lists) const {
  if (InstalledIsothermSource()) return InstalledIsothermSource()(*this, lists);
  if (!m_collectedData) return false;
  SIsothermRecord record;
  if (m_collectedData->FillIsothermRecord(record).m_status != kReduced) return false;
  // Limits the loop to points that exist: a count of 40 with 35 points gives 35. Points beyond the
  // adsorption count are left out.
  const size_t n = std::min<size_t>(record.m_adsorptionCount, record.m_points.size());
  // All three lists grow together, so the same index means the same point in each.
  for (size_t i = 0; i < n; ++i) {
    lists.relativePressure.push_back(record.m_points[i].GetValue(1));
    lists.absolutePressure.push_back(record.m_points[i].GetValue(0));
    lists.quantityAdsorbed.push_back(record.m_points[i].GetValue(4));
  }
  return true;
}

// Missing parts give 0 or empty text, so the single values are set on every call. The three lists
// are absent when no isotherm can be produced, and a script has to allow for that.
void CGasAdsSample::ExportToPython(CSampleDictionary& dictionary) const {
  const CAdsorptiveDataSubset* gas = m_collectedData ? m_collectedData->GetAdsorptive() : nullptr;
  dictionary.SetText("sample description", Narrow(GetDescription()));
  dictionary.SetFloat("sample mass", m_info ? m_info->GetSampleMass().GetValue() : 0.0);
  dictionary.SetText("analysis gas", gas ? Narrow(gas->GetGasName()) : std::string());
  dictionary.SetFloat("average temperature", m_collectedData ? m_collectedData->GetAnalysisTemperature() : 0.0);
  dictionary.SetText("model id", m_collectedData ? Narrow(m_collectedData->GetModelId()) : std::string());
  dictionary.SetText("serial number", m_collectedData ? Narrow(m_collectedData->GetSerialNumber()) : std::string());
  dictionary.SetInt("port number", m_collectedData ? m_collectedData->GetPortNumber() : 0);
  SIsothermLists lists;
  if (!FillIsothermLists(lists)) return;
  dictionary.SetFloatList("relative pressure", lists.relativePressure);
  dictionary.SetFloatList("absolute pressure", lists.absolutePressure);
  dictionary.SetFloatList("quantity adsorbed", lists.quantityAdsorbed);
}

// Chooses the numbering for a new sample from a method, from the default sample's file, or from
// neither. The control returned remembers the counter together with the file it belongs to. The
// name worked out in spec stays local.
std::unique_ptr<NewSampleIDControl> CGasAdsSample::MakeSampleIdControl(const CFileSpec& target,
                                                                       const CFileSpec& source) {
  auto control = std::make_unique<NewSampleIDControl>();
  const auto take = [&control](const NewSampleIDControl& other) {
    control->SetCounter(other.GetCounter());
    control->CopySettingsFrom(other);
  };
  CSampleDocument* defaults = GetDefaultDocument(0);
  CFileSpec spec = target;
  CFileSpec counterFile;
  uint32_t counter = 0;
  if (source.IsSameExtension(CFileSpec(CStr(u"*.MTH")))) {
    // Opened for editing because the method may be saved again below with its next number.
    CGasAdsMethod method(source, kHVIEditing);
    // A method that cannot be used yields a fresh control, with no counter file assigned.
    if (!method.IsLoaded() || !method.HasAllParts()) return control;
    take(*method.GetIdControl());
    spec.SetFolder(control->GetTargetDirectory());
    // The method's own counter counts only when it has both its own numbering and its own
    // directory; otherwise the default sample's template and counter are used.
    if (control->IsOwnNumbering() && control->IsUseOwnDirectory()) {
      counter = FindFreeSampleFileName(spec, &method, &method);
      counterFile = source;
      // The method is moved on only for a target with an extension: if 7 is the free number, 8 is
      // stored and saved to the method's file. Without an extension the file is not saved.
      if (!target.GetExtension().IsEmpty()) {
        method.GetIdControl()->SetCounterForFile(source, counter + 1);
        method.SaveAsFile(CFileSpec());
      }
    } else {
      if (defaults) control->SetIdTemplate(*defaults->GetIdControl());
      counter = FindFreeSampleFileName(spec, defaults, &method);
      if (defaults) counterFile = defaults->GetFileName();
    }
  } else if (defaults && source.IsSamePath(defaults->GetFileName())) {
    spec.SetFolder(NewSampleIDControl::GetSampleFolder());
    counter = SetFileSpecDefaultsForType(spec, defaults->GetSubsetType());
    take(*defaults->GetIdControl());
    counterFile = defaults->GetFileName();
  }
  // If neither branch applied, this passes an empty file name and counter 0.
  control->SetCounterForFile(counterFile, counter);
  return control;
}

// The file must also exist on disk, so a sample that has not been saved yet has no report to show.
bool CGasAdsSample::CanShowReport() const {
  return IsLoaded() && HasAllParts() && !IsUnusable() && GetFileName().FileExists();
}

CGasAdsMethod::CGasAdsMethod(const CFileSpec& path, int hubMode) : CGasAdsSample(path, hubMode, SDeferred()) {
  CreateParts();
}

// The control is read first, and if that fails the sample parts are not tried.
bool CGasAdsMethod::ReadFromFile(CSubsetFile* file) {
  const bool ok = ReadIdControl(file) && ReadSampleParts(file);
  if (!ok) SetDefaults();
  return ok;
}

// A method file must still contain collected data and a log, since ReadSampleParts expects every
// part. They are taken from the default sample, so measured data held by this object does not get
// into the method file.
bool CGasAdsMethod::WriteParts(CSubsetFile* file) {
  if (!WriteIdControl(file) || !WriteSettingParts(file)) return false;
  bool ok = true;
  if (IsMethodFile(*file)) {
    CGasAdsSample* defaults = DefaultSample();
    if (defaults && defaults->HasAllParts()) {
      ok = file->WriteSubset(*defaults->GetCollectedData()) && file->WriteSubset(*defaults->GetSampleLog());
    } else {
      // Without a default sample: empty collected data and log of the method's own defaults.
      CGasAdsCollectedData empty(nullptr);
      CSampleLog log(nullptr);
      ok = file->WriteSubset(empty) && file->WriteSubset(log);
    }
    // Set before the attributes below are written, so the method counts as having no data from
    // here on.
    SetStatus(kSampleNoData);
    file->SetAttribute(kAttrKind, CStr(u"Method"));
  } else {
    // Written to a file that is not a method file, the document stores its own collected data and
    // log instead.
    ok = GetCollectedData()->WriteToFile(file) && GetSampleLog()->WriteToFile(file);
  }
  if (ok && IsTopSubset()) {
    CFileManager* manager = GetFileManager();
    file->SetAttribute(kAttrProduct, manager ? manager->GetFamilyName(GetSubsetType()) : CStr());
    file->SetAttribute(kAttrDescription, GetDescription());
  }
  return ok;
}

CGasAdsDefaultSample::CGasAdsDefaultSample(const CFileSpec& path, int hubMode)
    : CGasAdsSample(path, hubMode, SDeferred()) {
  CreateParts();
}

// Reads four parts besides the document's own record; the tube, degas conditions, collected data
// and log are not read again here.
bool CGasAdsDefaultSample::ReadFromFile(CSubsetFile* file) {
  bool ok = HasAllParts() && CSampleDocument::ReadFromFile(file);
  for (CCoordSubset* part : std::initializer_list<CCoordSubset*>{GetGasAdsSmpInfo(), GetAnalysisConditions(),
                                                                 GetReportOptions(), GetIdControl()})
    ok = ok && ReadPart(part, file);
  if (!ok) SetDefaults();
  return ok;
}

bool CGasAdsDefaultSample::WriteParts(CSubsetFile* file) {
  return WriteIdControl(file) && CGasAdsSample::WriteParts(file);
}

// Relabels a document whose collected data names another model than its file does. The model id is
// searched for a piece of text, so extra characters around the name do not matter. The attributes
// are changed in memory; SaveAttributes is not called here.
void CGasAdsSample::ConvertModelAttributes() {
  CSubsetFile* file = GetSubsetFile();
  if (!IsLoaded() || !m_complete || !file) return;
  const CStr& model = m_collectedData->GetModelId();
  // Capabilities, product and family have to change together, since they are consulted separately:
  // IsK610Family, for one, looks at a capability and then at the family.
  const auto rename = [this, file](const char16_t* name) {
    SetProductCaps(CStr(name));
    file->SetAttribute(kAttrProduct, CStr(name));
    file->SetAttribute(kAttrFamily, CStr(name));
  };
  if (HasModelAttribute(CStr(u"K601")) && model.FindText(CStr(u"Aldrane")) >= 0) {
    rename(u"K610");
    // The tube type must follow the new model, which the other renaming does not need.
    m_tube->GetData().SetTubeType(CSampleTubeData::kTypeK610);
  } else if ((HasModelAttribute(CStr(u"K601")) || HasModelAttribute(CStr(u"K603"))) &&
             model.FindText(CStr(u"Pellion")) >= 0) {
    rename(u"Pellion");
  }
}

// The conversion runs after construction because it needs the finished parts, and it returns at
// once if they are incomplete. The document is handed back even when unusable, so the caller has
// to check.
std::unique_ptr<CCoordSubset> NewGasAdsSample(const CFileSpec& path, EHVIState hubMode) {
  auto sample = std::make_unique<CGasAdsSample>(path, hubMode);
  sample->ConvertModelAttributes();
  return sample;
}

std::unique_ptr<CCoordSubset> NewGasAdsMethod(const CFileSpec& path, EHVIState hubMode) {
  auto method = std::make_unique<CGasAdsMethod>(path, hubMode);
  method->ConvertModelAttributes();
  return method;
}

void RegisterGasAdsSubsetTypes(SubsetFactory adsorptiveFactory) {
  // CreateParts obtains the analysis conditions through CreateSamplePart, so this factory must be
  // in place before the first sample or method is opened.
  SetSamplePartFactory(CGasAdsSample::kAnalysisConditionsType, MakeGasAdsAnalysisCondPart);
  RegisterSubsetType(CGasAdsSample::kSubsetType, NewGasAdsSample, 3);
  RegisterSubsetType(
      CSampleTube::kSubsetType, [](const CFileSpec& path, EHVIState mode) { return Make<CSampleTube>(path, mode); }, 1);
  RegisterSubsetType(
      CDegasCond::kSubsetType, [](const CFileSpec& path, EHVIState mode) { return Make<CDegasCond>(path, mode); }, 1);
  // An empty factory selects the built-in adsorptive, so a caller passes one only to replace it.
  if (!adsorptiveFactory)
    adsorptiveFactory = [](const CFileSpec& path, EHVIState mode) -> std::unique_ptr<CCoordSubset> {
      return MakeGasAdsAdsorptiveSubset(path, mode);
    };
  RegisterSubsetType(CAdsorptiveDataSubset::kSubsetType, std::move(adsorptiveFactory), 1);
  RegisterSubsetType(CGasAdsAnalysisCond::kSubsetType, MakeGasAdsAnalysisCond, 2);
  RegisterSubsetType(CGasAdsMethod::kSubsetType, NewGasAdsMethod, 4);
}

// Answers 1 when the editor has opened and 0 when it has not or when parts are missing.
int CGasAdsSample::CreateEditPages(CContainer* container) {
  if (!m_complete) return 0;
  return OpenSimpleSampleEditor(*this, container) != nullptr ? 1 : 0;
}

// The views belong to the report options; an incomplete document reports none, so there is no
// valid index to ask for.
int CGasAdsSample::GetViewCount() const {
  const CReportOptionsFace* options = m_complete ? AsReportOptions(m_reportOptions.get()) : nullptr;
  return options ? options->GetInteractiveViewCount() : 0;
}

CStr CGasAdsSample::GetViewName(int index) const {
  const CReportOptionsFace* options = AsReportOptions(m_reportOptions.get());
  return options ? options->GetInteractiveViewName(index) : CStr();
}

// The index is passed on unchanged and refers to the views counted by GetViewCount; without report
// options the answer is 0.
int CGasAdsSample::CreateViewPages(CContainer* container, int index) {
  CReportOptionsFace* options = m_complete ? AsReportOptions(m_reportOptions.get()) : nullptr;
  return options ? options->CreateInteractiveView(container, index) : 0;
}
