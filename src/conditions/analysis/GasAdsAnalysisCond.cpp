/*
 * Builds the conditions with their parts and gases, gives them default values, reads and writes
 * them, and lists them in reports. Both constructors go through Build, which creates the parts,
 * sets the defaults and only then turns to the file, so what an old record lacks can keep its
 * default. ReadRecord chooses among several layouts by the stored version, while WriteRecord knows
 * one, and the two must agree on the order of the parts. The gases are subsets of their own,
 * handled after the record. Capabilities decide which report rows and parts appear.
 */
#include "conditions/analysis/GasAdsAnalysisCond.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "app/FileSubsystem.h"
#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/parts/BackfillAdsorptiveData.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/GasAdsPressureOpt.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/ExportOptions.h"
#include "persistence/subsets/SubsetOptions.h"
#include "reports/framework/rpo/ReportOptionsFace.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

constexpr uint32_t kDefaultDescription = 2628;
// The description is a fixed run of narrow characters in old records: 60 in version 1, 41 in
// versions 2 to 8. A wrong width would shift every field after it.
constexpr int kFirstDescriptionWidth = 60;
constexpr int kNarrowDescriptionWidth = 41;
constexpr double kFirstTargetPressure = 1e-9;
// Capability ids that switch report rows and parts on or off; kCapPerPointDosing also decides
// whether the header values come from the target points.
constexpr uint32_t kCapCollectType = 1028;
constexpr uint32_t kCapAbsoluteFlag = 1025;
constexpr uint32_t kCapExtraFlag = 1026;
constexpr uint32_t kCapBackfill = 1027;
constexpr uint32_t kCapPerPointDosing = 1046;
constexpr uint32_t kCapPressureOptions = 8204;

// The target table in its own framing: a version byte, then the target form of that version.
bool ReadTargetTable(std::istream& in, CPressureTable& table, uint8_t& version) {
  CDataArchive archive(in);
  archive.Transfer(version);
  // A version of 0 or above kTargetVersion has no known form. Setting failbit carries the failure
  // to ReadRecord, which tests the stream before each later part and answers with its state.
  if (!archive.IsGood() || version == 0 || version > CPressureTable::kTargetVersion) {
    in.setstate(std::ios::failbit);
    return false;
  }
  if (table.ReadTargetRecord(in, version)) return true;
  // Set here as well, so that a refused table stops the parts behind it even if the stream itself
  // is still good.
  in.setstate(std::ios::failbit);
  return false;
}

// The report list of the program's default sample (its report options part), whose report types the
// target points are assigned to; none before the default sample has its report options.
const CReportListFace* DefaultReportList() {
  constexpr uint16_t kSampleType = 300;
  constexpr uint16_t kReportOptionsType = 304;
  const CFileSubsystem* files = GetFileSubsystem();
  CCoordSubset* sample = files ? files->GetFileTypeInfo(kSampleType).defaultSubset : nullptr;
  auto* options = sample ? dynamic_cast<CReportOptionsFace*>(sample->FindChildOfType(kReportOptionsType)) : nullptr;
  // Null when any step above found nothing; Build hands that null on to the pressure table.
  return options ? &options->GetReportListFace() : nullptr;
}

bool WriteTargetTable(std::ostream& out, CPressureTable& table) {
  out.put(static_cast<char>(CPressureTable::kTargetVersion));
  return table.WriteTargetRecord(out) && out.good();
}

}  // namespace

CGasAdsAnalysisCond::CGasAdsAnalysisCond(const CFileSpec& path, int hubMode) : CCoordSubset(path, hubMode, false) {
  Build();
}

CGasAdsAnalysisCond::CGasAdsAnalysisCond(CCoordSubset* owner) : CCoordSubset(owner) { Build(); }

// The order is the reverse of Build. The Po and temperature, backfill and preparation parts were
// given pointers to gases, so they go before the gases they point to, and all of them go before
// the base class.
CGasAdsAnalysisCond::~CGasAdsAnalysisCond() {
  m_poAndT.reset();
  m_pressureTable.reset();
  m_backfill.reset();
  m_equilibration.reset();
  m_freeSpace.reset();
  m_preparation.reset();
  m_doseOptions.reset();
  m_pressureOptions.reset();
  m_termBackfillGas.reset();
  m_psatGas.reset();
  m_prepBackfillGas.reset();
  m_analysisGas.reset();
}

// The gases come first because three parts take a pointer to one of them. SetDefaults needs every
// part in place, InitFromFile must follow it or the defaults would overwrite what was read, and
// CheckStoredGases relies on the stored version and damage state known after that. Virtual calls
// made here reach this class's own methods, not those of a derived class.
void CGasAdsAnalysisCond::Build() {
  m_analysisGas = std::make_unique<CAnalysisCondAdsorptiveData>(this);
  m_prepBackfillGas = std::make_unique<CPrepBackfillAdsorptiveData>(this);
  m_psatGas = std::make_unique<CPsatAdsorptiveData>(this);
  m_termBackfillGas = std::make_unique<CTermBackfillAdsorptiveData>(this);
  m_pressureOptions = std::make_unique<CGasAdsPressureOpt>(this);
  m_doseOptions = std::make_unique<CGasAdsDoseOpt>(this);
  m_preparation = std::make_unique<CGasAdsAnalysisPrep>(this, m_prepBackfillGas.get());
  m_freeSpace = std::make_unique<CGasAdsFreespace>(this);
  m_equilibration = std::make_unique<CGasAdsAnalysisEquil>(this);
  m_backfill = std::make_unique<CGasAdsAnalysisBackf>(this, m_termBackfillGas.get());
  m_pressureTable = std::make_unique<CPressureTable>(DefaultReportList());
  m_poAndT = std::make_unique<CPoAndTDC>(this, m_psatGas.get());
  SetDefaults();
  InitFromFile();
  CheckStoredGases();
}

void CGasAdsAnalysisCond::CheckStoredGases() {
  // A conditions file on disk holds its four gas records from version 10; one that is missing or cannot be
  // read makes the file damaged (shown, never saved), named by the gas it holds.
  CSubsetFile* file = GetOwner() ? nullptr : GetSubsetFile();
  // Leaves alone a part of a sample or method, a file without a stream, a record already marked
  // damaged, one from before version 10 and the default file.
  if (!file || !file->HasStream() || IsDamaged() || GetStoredVersion() < 10 || IsInDefaultFile()) return;
  const std::pair<CCoordSubset*, uint32_t> gases[] = {{m_analysisGas.get(), 8248},
                                                      {m_prepBackfillGas.get(), 8683},
                                                      {m_psatGas.get(), 8247},
                                                      {m_termBackfillGas.get(), 8685}};
  // Tests all four gases even after one has failed, whereas ReadFromFile stops at the first. The
  // first argument of MarkDamaged is true for a gas that is missing and false for one that is
  // there but cannot be read.
  for (const auto& [gas, label] : gases) {
    const bool stored = file->HasSubset(gas->GetSubsetType());
    if (!stored || !gas->ReadFromFile(file)) MarkDamaged(!stored, CStr::CStrFromId(label));
  }
}

void CGasAdsAnalysisCond::SetDefaults() {
  m_description = CStr::CStrFromId(kDefaultDescription);
  m_collectType = kCollectToTable;
  // The Po and temperature part is built last, so once it exists all the others do too. A call
  // before that sets just the description and the collect type.
  if (!m_poAndT) return;
  for (CDataContainer* part : std::initializer_list<CDataContainer*>{
           m_preparation.get(), m_freeSpace.get(), m_equilibration.get(), m_backfill.get(), m_pressureOptions.get(),
           m_doseOptions.get(), m_poAndT.get()})
    part->SetDefaults();
  m_absolutePressure = 0;
  m_extraOption = 0;
  m_pressureTable->RemoveAll();
  // The table gets one target of 1e-9 instead of staying empty.
  CPressureData first;
  first.SetValue(1, kFirstTargetPressure);
  m_pressureTable->Add(first);
  m_pressureTable->SetDefaults();
  m_pressureTable->SetTableWord(0);
  CSubsetFile* file = GetOwner() ? nullptr : GetSubsetFile();
  if (!file) return;
  CFileManager* manager = GetFileManager();
  // A product name already in the file is kept here, while the other two attributes are set each
  // time. WriteToFile replaces the name on every save.
  if (file->GetAttribute(kAttrProduct).IsEmpty() && manager)
    file->SetAttribute(kAttrProduct, manager->GetFamilyName(kSubsetType));
  file->SetAttribute(kAttrFormatVersion, CStr(u"V01.00"));
  file->SetAttribute(kAttrKind, CStr(u"AnlCond"));
}

// The stored version picks the layout: up to 4 loose fields with a few parts, from 5 on whole
// parts in a fixed order. The fields must be read in exactly the order written, since nothing in
// the stream marks where one starts.
bool CGasAdsAnalysisCond::ReadRecord(std::istream& in) {
  const uint8_t v = GetStoredVersion();
  CDataArchive archive(in);
  if (v == 1)
    m_description.ReadNarrowChars(in, kFirstDescriptionWidth);
  else if (v <= 8)
    m_description.ReadNarrowChars(in, kNarrowDescriptionWidth);
  else
    archive.Transfer(m_description);
  // Stored only from version 8 on; older records mean relative pressures.
  m_absolutePressure = 0;
  if (v >= 5) {
    archive.Transfer(m_collectType);
    for (CDataContainer* part : std::initializer_list<CDataContainer*>{m_preparation.get(), m_freeSpace.get(),
                                                                       m_equilibration.get(), m_backfill.get()})
      if (in.good()) archive.Transfer(*part);
    uint8_t tableVersion = 0;
    if (in.good()) ReadTargetTable(in, *m_pressureTable, tableVersion);
    for (CDataContainer* part :
         std::initializer_list<CDataContainer*>{m_pressureOptions.get(), m_doseOptions.get(), m_poAndT.get()})
      if (in.good()) archive.Transfer(*part);
    if (v >= 8) archive.Transfer(m_absolutePressure);
    if (v >= 11)
      archive.Transfer(m_extraOption);
    else
      m_extraOption = 0;
  } else {
    // Versions 1 to 4 keep these values outside the parts. They are held in locals first because
    // the parts read further down would otherwise overwrite some of them.
    uint16_t a = 0, b = 0, f = 0, g = 0, i = 0, j = 0, l = 0, m = 0, n = 0;
    double c = 0, d = 0, e = 0, h = 0, k = 0;
    archive.Transfer(a);
    archive.Transfer(b);
    archive.Transfer(c);
    archive.Transfer(d);
    archive.Transfer(e);
    archive.Transfer(f);
    archive.Transfer(g);
    archive.Transfer(h);
    archive.Transfer(i);
    archive.Transfer(j);
    archive.Transfer(k);
    // Versions 1 and 2 hold one word here. From version 3 on a byte to skip comes before it and
    // two backfill words follow it.
    if (v >= 3) {
      uint8_t skipped = 0;
      archive.Transfer(skipped);
      archive.Transfer(l);
      archive.Transfer(m);
      archive.Transfer(n);
    } else {
      archive.Transfer(l);
    }
    if (in.good()) {
      uint8_t tableVersion = 0;
      if (ReadTargetTable(in, *m_pressureTable, tableVersion)) {
        // The upgrade goes by the version of the record as well as that of the table: version 4
        // records take the table as read.
        if (v <= 3) m_pressureTable->UpgradeFromVersion1(tableVersion);
        for (CDataContainer* part :
             std::initializer_list<CDataContainer*>{m_freeSpace.get(), m_pressureOptions.get(), m_poAndT.get()})
          if (in.good()) archive.Transfer(*part);
      }
    }
    // Copied after the pressure options part was read, so the loose tolerances and volume
    // increment win over the values in that part. Setting them earlier would lose them.
    m_equilibration->SetFixedInterval(a);
    m_equilibration->SetHighPressureDelay(f);
    m_pressureOptions->m_volumeIncrementSwitch = b;
    m_pressureOptions->m_maxVolumeIncrement = c;
    m_pressureOptions->m_relativeTolerance = d;
    m_pressureOptions->m_absoluteTolerance = e;
    m_preparation->m_fastEvacuation = static_cast<int16_t>(g);
    m_preparation->m_evacuationPressure = h;
    m_preparation->m_timedTestEnabled = static_cast<int16_t>(i);
    m_preparation->m_timedTestDuration = j;
    m_preparation->m_evacuationTime = k;
    // Versions 1 and 2 have no such words, so the two backfill switches keep the values they had.
    if (v >= 3) {
      m_backfill->m_backfillSample = static_cast<int16_t>(m);
      m_backfill->m_terminationBackfill = static_cast<int16_t>(n);
    }
    m_backfill->m_backfillGasName = CStr(l != 0 ? u"N2" : u"He");
    m_collectType = kCollectToTable;
  }
  // Version 6 alone stores these values, behind everything else. Versions 1 to 5 get method 0,
  // value 10 and a rate of 300; from version 7 on the block is skipped and the values stay as the
  // parts read them.
  if (v <= 6) {
    uint16_t method = 0;
    uint16_t methodValue = 10;
    double ratePerMinute = 300.0;
    if (v == 6) {
      uint16_t dropped = 0;
      archive.Transfer(method);
      archive.Transfer(ratePerMinute);
      archive.Transfer(methodValue);
      archive.Transfer(dropped);
    }
    m_equilibration->SetMethod(method);
    m_equilibration->SetMethodValue(methodValue);
    m_preparation->m_evacuationRatePerMinute = ratePerMinute;
  }
  // Whatever the stored table held, the table word is 0 after a read.
  m_pressureTable->SetTableWord(0);
  return in.good();
}

// Must match the branch of ReadRecord for version 11 field by field. A new field needs a higher
// kVersion and a test for it in ReadRecord, or older records would be read past their end.
bool CGasAdsAnalysisCond::WriteRecord(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(m_description);
  archive.Transfer(m_collectType);
  for (CDataContainer* part : std::initializer_list<CDataContainer*>{m_preparation.get(), m_freeSpace.get(),
                                                                     m_equilibration.get(), m_backfill.get()})
    archive.Transfer(*part);
  WriteTargetTable(out, *m_pressureTable);
  for (CDataContainer* part :
       std::initializer_list<CDataContainer*>{m_pressureOptions.get(), m_doseOptions.get(), m_poAndT.get()})
    archive.Transfer(*part);
  archive.Transfer(m_absolutePressure);
  archive.Transfer(m_extraOption);
  return out.good();
}

bool CGasAdsAnalysisCond::ReadFromFile(CSubsetFile* file) {
  if (!CCoordSubset::ReadFromFile(file)) return false;
  // The stored version is known only after the base class has read the record. Older files hold no
  // gases, so the children keep what they have and the read still succeeds.
  if (GetStoredVersion() < 10) return true;
  for (CCoordSubset* child : std::initializer_list<CCoordSubset*>{m_prepBackfillGas.get(), m_psatGas.get(),
                                                                  m_termBackfillGas.get(), m_analysisGas.get()})
    if (!child->ReadFromFile(file)) return false;
  return true;
}

bool CGasAdsAnalysisCond::WriteToFile(CSubsetFile* file) {
  bool ok = CCoordSubset::WriteToFile(file);
  for (CCoordSubset* child : std::initializer_list<CCoordSubset*>{m_prepBackfillGas.get(), m_psatGas.get(),
                                                                  m_termBackfillGas.get(), m_analysisGas.get()})
    ok = ok && child->WriteToFile(file);
  // A part of a sample or method stops here, so the attributes of its owner's file are not
  // overwritten with those of a conditions file. After a failed write they are not saved either.
  if (!ok || GetOwner() || !file) return ok;
  CFileManager* manager = GetFileManager();
  file->SetAttribute(kAttrProduct, manager ? manager->GetFamilyName(kSubsetType) : CStr());
  file->SetAttribute(kAttrFormatVersion, CStr(u"V01.00"));
  file->SetAttribute(kAttrKind, CStr(u"AnlCond"));
  file->SetAttribute(kAttrDescription, m_description);
  return file->SaveAttributes();
}

bool CGasAdsAnalysisCond::HasCapability(uint32_t id) const { return GetSharedState().HasCapability(id) != 0; }

// The test works one way: own family K614 with source K603 gives true, the reverse gives false. A
// subset without a file has no family and also gives false. The message box is shown here, so a
// caller needs none of its own.
bool CGasAdsAnalysisCond::IsSourceFamilyIncompatible(const CGasAdsAnalysisCond& conditions) {
  constexpr uint32_t kMsgIncompatibleFamily = 1400;
  constexpr int32_t kSeverity = 2;
  const auto familyOf = [](const CCoordSubset* subset) {
    const CSubsetFile* file = subset ? subset->GetSubsetFile() : nullptr;
    return file ? file->GetAttribute(kAttrProduct) : CStr();
  };
  const CFileSubsystem* files = GetFileSubsystem();
  const CStr own = familyOf(files ? files->GetFileTypeInfo(0).defaultSubset : nullptr);
  const CStr source = familyOf(&conditions);
  const bool newer = own.IsEqualText(u"K614") || own.IsEqualText(u"K607");
  const bool older = source.IsEqualText(u"K603") || source.IsEqualText(u"K601");
  if (!newer || !older) return false;
  ShowMessageBox(FormatId(kMsgIncompatibleFamily, own), nullptr, kSeverity);
  return true;
}

uint32_t CGasAdsAnalysisCond::CollectTypeText(uint16_t type) {
  if (type == kCollectToTable) return 8706;
  return type == kCollectByDosing ? 8707 : 3433;
}

void CGasAdsAnalysisCond::GetEquilibrationIntervalRange(uint16_t& minimum, uint16_t& maximum) const {
  minimum = maximum = m_equilibration->GetInterval(0);
  if (!HasCapability(kCapPerPointDosing) || m_pressureTable->GetCount() == 0) return;
  // Starts from the first point, so the part's own interval does not count: points with 30, 10 and
  // 45 give 10 to 45. Without the capability or without points both ends are the part's interval.
  minimum = maximum = m_pressureTable->GetPoint(0).GetEquilibrationInterval();
  for (const CPressureData& point : m_pressureTable->Points()) {
    minimum = std::min(minimum, point.GetEquilibrationInterval());
    maximum = std::max(maximum, point.GetEquilibrationInterval());
  }
}

// The first source that applies wins: with both switches on, a second dose of 3 and a low-pressure
// dose of 5 give 3. With neither, the first target point counts if the capability is there, else
// the answer is 0.
double CGasAdsAnalysisCond::GetHeaderDoseAmount() const {
  const CGasAdsPressureOpt& options = *m_pressureOptions;
  if (options.m_secondDoseSwitch != 0) return options.m_secondDose;
  if (options.m_lowPressureDoseSwitch != 0) return options.m_lowPressureDose;
  if (HasCapability(kCapPerPointDosing) && m_pressureTable->GetCount() > 0)
    return m_pressureTable->GetPoint(0).GetDoseIncrement();
  return 0.0;
}

// Each part places its rows below the item passed to it and answers its own last item, so the
// calls form a chain and their order is the order on the page. Losing one result would place the
// next part wrongly.
CReportDataItemBase* CGasAdsAnalysisCond::AddReportItems(CReportPageData* page, const CExportOptions& options,
                                                         CReportDataItemBase* previous, bool full) const {
  // The parts list the pressure table without the second data switch.
  CExportOptions copy = options;
  copy.m_dataTwo = 0;
  const bool showTitle = options.m_headings != 0;
  const bool absolute = m_absolutePressure != 0;
  CReportLabelValueTable table(showTitle, page, CStr(), 75, 775);
  if (full) {
    table.AddTextRowById(3322, m_description);
    if (HasCapability(kCapCollectType)) table.AddTextRowByIds(6795, m_collectType == kCollectToTable ? 6796 : 6797);
    if (HasCapability(kCapAbsoluteFlag)) table.AddYesNoRow(6805, absolute);
    if (HasCapability(kCapExtraFlag)) table.AddYesNoRow(6807, m_extraOption != 0);
  } else {
    table.AddTextRowById(6802, CStr());
  }
  CReportDataItemBase* last = table.PlaceAfter(previous);
  if (options.m_pressureTable != 0 && m_collectType == kCollectToTable) {
    SPressureReportOptions tableOptions;
    tableOptions.showTitle = copy.m_headings;
    last = m_pressureTable->AddTargetPressureReport(page, last, absolute, HasCapability(kCapPerPointDosing),
                                                    &tableOptions);
  }
  last = m_preparation->AddReportItems(page, last, showTitle);
  last = m_freeSpace->AddReportItems(page, last, showTitle);
  last = m_poAndT->AddReportItems(page, last, showTitle);
  // The collect type decides between pressure and dose options. The two calls take absolute and
  // showTitle in opposite order; both are bool, so a swap would compile unnoticed.
  if (HasCapability(kCapPressureOptions)) {
    if (m_collectType == kCollectToTable)
      last = m_pressureOptions->AddReportItems(page, last, absolute, showTitle);
    else
      last = m_doseOptions->AddReportItems(page, last, showTitle, absolute);
  }
  // With per-point dosing each target point has its own interval, so the common equilibration part
  // is not listed.
  if (!HasCapability(kCapPerPointDosing)) last = m_equilibration->AddReportItems(page, last, absolute, showTitle);
  if (HasCapability(kCapBackfill)) last = m_backfill->AddReportItems(page, last, showTitle);
  return last;
}

// The caller owns the result, which is never null: a gas missing from the file shows as a damaged
// object, not as a failed call.
std::unique_ptr<CCoordSubset> MakeGasAdsAnalysisCond(const CFileSpec& path, EHVIState hubMode) {
  return std::make_unique<CGasAdsAnalysisCond>(path, hubMode);
}

std::unique_ptr<CCoordSubset> MakeGasAdsAnalysisCondPart(CCoordSubset* owner) {
  return std::make_unique<CGasAdsAnalysisCond>(owner);
}
