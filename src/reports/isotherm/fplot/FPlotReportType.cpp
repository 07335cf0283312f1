// The f-plot type's identity, options, record, options table and descriptions.
#include "reports/isotherm/fplot/FPlotReportType.h"

#include "foundation/numbers/TypedNumberDefs.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/isotherm/PointRecord.h"
#include "reports/isotherm/RunNotes.h"
#include "reports/render/tables/ReportLabelValueTable.h"

// The base defaults run first, then the two members added here are emptied. With no reference
// path, CalculateDataSet returns 7346 until a file is set.
void CFPlotReportType::SetDefaults() {
  CComparisonReportType::SetDefaults();
  m_referenceFile.Clear();
  m_referenceText = CStr();
}

// Record.

void CFPlotReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  // Storing takes the current layout whatever the version argument; loading does so only for
  // records of this version or later.
  const bool current = archive.IsStoring() || version >= GetVersion();
  // When the table transfer reports failure, the members after it keep the values they had.
  if (!TransferReferenceTable(archive, current)) return;
  if (archive.IsStoring()) {
    // The file goes through the archive's raw streams rather than Transfer. A failed read clears
    // the path instead of leaving it half filled.
    m_referenceFile.Write(archive.GetOutput());
  } else if (archive.IsGood() && !m_referenceFile.Read(archive.GetInput())) {
    m_referenceFile.Clear();
  }
  // Records before version 2 hold no reference text, so the path stands in for it. That is why the
  // file has to be read first.
  if (current || version >= 2)
    archive.Transfer(m_referenceText);
  else if (archive.IsLoadingAndGood())
    m_referenceText = m_referenceFile.GetFullPath();
  // The order of these transfers is the record's layout; swapping them would misread records
  // already stored.
  TransferPartSwitches(archive);
  TransferPressureRange(archive, current, version);
}

// Options table.

void CFPlotReportType::AddReferenceRows(CReportLabelValueTable& table) const {
  table.AddTextRowById(7348, m_referenceFile.GetFullPath());
}

// Descriptions.

bool RegisterFPlotReportDescription() {
  using NMeta::MakeMemberAccessor;
  using T = CFPlotReportType;
  // The function-local static makes the registration run once; later calls return the stored
  // outcome. The member list follows the order of the record: table, file, text, part switches,
  // pressure range.
  static const bool kRegistered = NMeta::RegisterType<T>(TextOf(3417), [] {
    std::vector<NMeta::SMemberEntry> members{DescribeReferenceTable<T>(TextParen(3580, 3570)),
                                             MakeMemberAccessor<T>([](const T& t) { return t.GetReferenceFile(); },
                                                                   NMeta::DescribeFileSpecMember(0, TextOf(3563))),
                                             MakeMemberAccessor<T>([](const T& t) { return t.GetReferenceText(); },
                                                                   NMeta::DescribeTextMember(0, TextOf(3464)))};
    AppendPartSwitches<T>(members, TextParen(3569, 3568));
    members.push_back(DescribePressureRange<T>(TextParen(3514, 3566)));
    return members;
  }());
  return kRegistered;
}

// Registers the factory that builds this type from a file and hub mode under its type id, then the
// member descriptions.
void InstallFPlotReportType() {
  InstallReportTypeFactory(CFPlotReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CFPlotReportType>(spec, hubMode);
  });
  RegisterFPlotReportDescription();
}
