/*
 * Reads the variable list, regression and control records of the old SPC data file and carries
 * their settings over into the current report options. Each record is read while its reader object
 * is constructed, and the result counts only if the archive was still good at the end.
 * ConvertOldSpcData drives the conversion: it creates a new options file for a subset type,
 * imports the old data and saves it. The old file itself is only read.
 */
#include "reports/spc/old/OldSPCData.h"

#include "app/settings/Defaults.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ReportDest.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCReports.h"
#include "reports/spc/SPCSampleList.h"

namespace {

constexpr uint16_t kOldVariableListType = 575;
constexpr uint16_t kOldRegressionType = 576;
constexpr uint16_t kOldControlType = 577;
constexpr int kVariableListMode = 3;
constexpr int kChartRecordMode = 2;
constexpr int kCreateMode = 3;
constexpr int kQuintaraFamily = 4;
constexpr size_t kMarkerBytes = 2;

// A stored id of 0 or less (as a signed word) is no variable.
uint16_t ReadId(CDataArchive& archive) {
  // Read as a signed word so that a stored 0xFFFF becomes -1 and is turned into 0.
  int16_t id = 0;
  archive.Transfer(id);
  return id > 0 ? static_cast<uint16_t>(id) : 0;
}

// The two numbers after an id are not used, but they have to be read to bring the archive to the
// next field.
void SkipNumbers(CDataArchive& archive) {
  double dropped[2] = {0.0, 0.0};
  archive.Transfer(dropped[0]);
  archive.Transfer(dropped[1]);
}

void ReadHeaderBody(CDataArchive& archive, SOldSPCHeader& header) {
  // A caller may leave header.dest or header.samples null. The value is then read into a local
  // object and dropped, since skipping the transfer would shift everything after it.
  CReportDest dest;
  archive.Transfer(header.dest ? *header.dest : dest);
  archive.Transfer(header.valueA);
  archive.Transfer(header.title);
  archive.Transfer(header.valueB);
  archive.Transfer(header.text);
  archive.Transfer(header.tableFlag);
  archive.Transfer(header.recollect);
  archive.Transfer(header.numbers[0]);
  archive.Transfer(header.numbers[1]);
  // The sample list is not attempted once a transfer has failed.
  if (!archive.IsGood()) return;
  CSPCSampleList samples(0);
  archive.Transfer(header.samples ? *header.samples : samples);
}

// One of the three old records, read on construction from the file; IsRead tells whether the file held
// the record and it read whole.
class COldSPCRecord : public CCoordSubset {
 public:
  // The file is not read here but by InitFromFile in the derived constructors, because a virtual
  // call during base construction would not reach their ReadBody.
  COldSPCRecord(const CFileSpec& path, int mode, uint16_t type) : CCoordSubset(path, mode, false), m_type(type) {}

  uint16_t GetSubsetType() const override { return m_type; }
  bool AcceptsNewerVersion(uint8_t /*version*/) const override { return true; }
  // Clearing the flag means that a record that was never loaded reports itself as not read.
  void SetDefaults() override { m_read = false; }
  bool IsRead() const { return m_read; }

 protected:
  // Reading only: the records are never written.
  void SerializeMembers(CDataArchive& archive, uint8_t /*version*/) override {
    if (!archive.IsLoading()) return;
    ReadBody(archive);
    m_read = archive.IsGood();
  }
  virtual void ReadBody(CDataArchive& archive) = 0;

 private:
  uint16_t m_type;
  bool m_read = false;
};

class COldVarList : public COldSPCRecord {
 public:
  explicit COldVarList(const CFileSpec& path) : COldSPCRecord(path, kVariableListMode, kOldVariableListType) {
    InitFromFile();
  }
  std::vector<uint16_t> ids;

 private:
  void ReadBody(CDataArchive& archive) override { ReadOldVariableListBody(archive, ids); }
};

class COldSPCReport : public COldSPCRecord {
 public:
  COldSPCReport(const CFileSpec& path, uint16_t type, SOldSPCHeader& header, SOldChartRecord& record)
      : COldSPCRecord(path, kChartRecordMode, type), m_header(header), m_record(record) {
    // The references are bound before this call, so ReadBody can already write through them.
    InitFromFile();
  }

 private:
  void ReadBody(CDataArchive& archive) override {
    if (GetSubsetType() == kOldRegressionType)
      ReadOldRegressionBody(archive, m_header, m_record);
    else
      ReadOldControlBody(archive, m_header, m_record);
  }

  SOldSPCHeader& m_header;
  SOldChartRecord& m_record;
};

bool ReadOldChart(int family, uint16_t type, SOldSPCHeader& header, SOldChartRecord& record) {
  if (!OldSpcDataFileExists(family)) return false;
  // The reader fills header and record during its construction. On a false result they may hold
  // part of a record, so the caller should not use them.
  COldSPCReport report(GetOldSpcDataFile(family), type, header, record);
  return report.IsRead();
}

int FamilyOfSubsetType(uint16_t type) {
  switch (type) {
    case 580: return 2;
    case 581: return 4;
    case 598: return 6;
    // 0 marks a subset type that has no old data, and ConvertOldSpcData stops on it.
    default: return 0;
  }
}

}  // namespace

void ReadOldVariableListBody(CDataArchive& archive, std::vector<uint16_t>& ids) {
  ids.clear();
  uint8_t dropped = 0;
  uint16_t count = 0;
  archive.Transfer(dropped);
  archive.Transfer(count);
  // Two bytes is the least an entry can take, its marker alone, so a count too large for the data
  // is rejected before the loop.
  if (!archive.IsGood() || !archive.CheckCount(count, kMarkerBytes)) return;
  for (uint16_t i = 0; i < count && archive.IsGood(); ++i) {
    uint16_t marker = 0;
    archive.Transfer(marker);
    // Only an entry with marker 0 is followed by an id and two numbers; for other markers the next
    // entry begins at once.
    if (marker != 0) continue;
    const uint16_t id = ReadId(archive);
    SkipNumbers(archive);
    // An id whose trailing numbers could not be read is not added.
    if (archive.IsGood()) ids.push_back(id);
  }
}

void ReadOldRegressionBody(CDataArchive& archive, SOldSPCHeader& header, SOldChartRecord& record) {
  ReadHeaderBody(archive, header);
  archive.Transfer(record.labelFlag);
  record.xVariable = ReadId(archive);
  SkipNumbers(archive);
  archive.Transfer(record.xAxis);
  // Stops at the first failed read, so the remaining slots keep the values they had.
  for (size_t i = 0; i < record.yVariables.size() && archive.IsGood(); ++i) {
    record.yVariables[i] = ReadId(archive);
    SkipNumbers(archive);
    archive.Transfer(record.yAxes[i]);
  }
}

void ReadOldControlBody(CDataArchive& archive, SOldSPCHeader& header, SOldChartRecord& record) {
  ReadHeaderBody(archive, header);
  archive.Transfer(record.xKind);
  for (size_t i = 0; i < record.yVariables.size() && archive.IsGood(); ++i) {
    record.yVariables[i] = ReadId(archive);
    SkipNumbers(archive);
    archive.Transfer(record.yAxes[i]);
    uint16_t centerKind = 0;
    uint16_t limitKind = 0;
    // The stored order differs from that of SetValues, which takes the centre first; the indexes
    // 1, 0, 2, 3 below do the swap.
    double values[4] = {0.0, 0.0, 0.0, 0.0};  // n, centre, upper, lower
    archive.Transfer(centerKind);
    archive.Transfer(limitKind);
    for (double& value : values) archive.Transfer(value);
    // Checked before anything is stored, so a slot's control settings are replaced only by a
    // complete set of values.
    if (!archive.IsGood()) return;
    CSPCControlData& control = record.control[i];
    control.SetCenterKind(centerKind);
    control.SetLimitKind(limitKind);
    control.SetValues(values[1], values[0], values[2], values[3]);
  }
}

CFileSpec GetOldSpcDataFile(int family) {
  CFileSpec file;
  if (CDefaults* defaults = GetDefaults()) file = defaults->GetSettingsDirectory();
  CFileManager* manager = GetFileManager();
  // The other file name needs both the matching family and the file manager's confirmation;
  // without a manager the common name is used.
  if (family == kQuintaraFamily && manager && manager->IsQuintaraFamily(0))
    file.SetFileName(CStr(u"SPC_DATAHG.dat"));
  else
    file.SetFileName(CStr(u"SPC_DATA.dat"));
  return file;
}

bool OldSpcDataFileExists(int family) {
  const CFileSpec file = GetOldSpcDataFile(family);
  // A path without a folder counts as missing, as when there are no defaults to supply the
  // settings directory.
  return !file.GetFolder().IsEmpty() && file.FileExists();
}

std::vector<uint16_t> ReadOldVariableIds(int family) {
  if (!OldSpcDataFileExists(family)) return {};
  COldVarList list(GetOldSpcDataFile(family));
  // A list that broke off part way is dropped as a whole instead of being returned short.
  return list.IsRead() ? list.ids : std::vector<uint16_t>();
}

bool ReadOldRegression(int family, SOldSPCHeader& header, SOldChartRecord& record) {
  return ReadOldChart(family, kOldRegressionType, header, record);
}

bool ReadOldControl(int family, SOldSPCHeader& header, SOldChartRecord& record) {
  return ReadOldChart(family, kOldControlType, header, record);
}

// Kind 0 is regression and any other value is control. Only the X setting that belongs to the kind
// is copied, as the old record of the other kind does not hold it.
void CopyOldChartSettings(CSPCGraphSet& set, int kind, const SOldChartRecord& record) {
  const bool control = kind != 0;
  set.SetChartKind(control ? CSPCGraphSet::kControl : CSPCGraphSet::kRegression);
  if (control)
    set.SetXKind(record.xKind);
  else
    set.SetXVariable(record.xVariable);
  for (size_t i = 0; i < CSPCGraphSet::kYCount; ++i) {
    set.SetYVariable(i, record.yVariables[i]);
    if (control) set.GetControlData(i) = record.control[i];
  }
}

// Variant 0 is regression, 1 control and 2 takes over only the flags. Point labels exist only in
// the regression record, so the other variants switch them off.
void CSPCReportOpt::ApplyOldSettings(int variant, const SOldSPCHeader& header, const SOldChartRecord& record) {
  m_recollect = header.recollect;
  m_labelPoints = variant == 0 ? record.labelFlag : 0;
  if (variant == 2) return;
  CReportListBase* list = GetReportList();
  auto* set = list ? dynamic_cast<CSPCGraphSet*>(list->FindTypeById(CSPCGraphSet::kFirstReportTypeId)) : nullptr;
  auto* table = list ? dynamic_cast<CSPCTabularReport*>(list->FindTypeById(CSPCTabularReport::kReportTypeId)) : nullptr;
  // Both report types must be present before anything is copied; the two flags above have been set
  // by then.
  if (!set || !table || !m_dest) return;
  CopyOldChartSettings(*set, variant, record);
  // The chart set is selected only if it has something to draw.
  if (set->HasYVariable()) SelectReport(CSPCGraphSet::kFirstReportTypeId);
  if (header.tableFlag == 0) return;
  SelectReport(CSPCTabularReport::kReportTypeId);
  // The table lists the variables that the old chart used, which for regression includes the one
  // on the X axis.
  if (variant == 0 && record.xVariable != 0) table->SelectId(record.xVariable);
  for (uint16_t id : record.yVariables)
    if (id != 0) table->SelectId(id);
}

void ConvertOldSpcData(uint16_t subsetType, int variant) {
  const int family = FamilyOfSubsetType(subsetType);
  if (family == 0) return;
  CDefaults* defaults = GetDefaults();
  if (!defaults) return;
  CFileSpec file = GetSpcFileSpec(family);
  // The suffix keeps the variants of one family in separate files: a base name of "Data" gives
  // "Data_Regress.SPC" for variant 0.
  const CStr suffix = variant == 0 ? CStr(u"_Regress") : variant == 1 ? CStr(u"_Control") : CStr(u"_PSDHistory");
  CFileSpec target;
  target.SetFolder(defaults->GetSettingsDirectory().GetFolder().Concat(CStr(u"spc/")));
  target.SetNameAndExtension(file.GetName().Concat(suffix), CStr(u"SPC"));
  // An existing target ends the conversion, so a repeated call does not overwrite settings saved
  // since. The "spc" folder must already exist, as it is not created here.
  if (!target.FolderExists() || target.FileExists() || !OldSpcDataFileExists(family)) return;
  std::unique_ptr<CCoordSubset> made = CreateSubsetByType(subsetType, target, kCreateMode, false);
  // options only borrows the object that made owns, and is null when the created subset is of
  // another type.
  auto* options = dynamic_cast<CSPCReportOpt*>(made.get());
  if (!options || !options->IsLoaded()) return;
  options->ImportOldData(variant);
  options->SaveAsFile(target);
}
