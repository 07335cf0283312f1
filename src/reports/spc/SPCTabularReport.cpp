// The tabular report: the collected samples as rows, four variable columns per part (all of them in
// one part for a workbook file).
#include <algorithm>
#include <limits>
#include <string>

#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/spc/SPCAllData.h"
#include "reports/spc/SPCReportOpt.h"
#include "reports/spc/SPCReports.h"

namespace {

constexpr uint32_t kByNameHeading = 2325;
constexpr uint32_t kByDateHeading = 2326;
constexpr uint32_t kNoTimeText = 2293;

CStr Number(size_t value) { return CStr::FromUtf8(std::to_string(value)); }

}  // namespace

// Ascending because the set is ordered. Selected ids that the options no longer list are skipped
// but stay selected, so they show again once listed. EmitPart relies on this filter when it
// dereferences FindVariable without a null check.
std::vector<uint16_t> CSPCTabularReport::GetShownIds() const {
  std::vector<uint16_t> ids;
  for (uint16_t id : m_selected)
    if (FindVariable(id)) ids.push_back(id);
  return ids;
}

uint16_t CSPCTabularReport::GetPartCount() const {
  CSPCReportOpt* options = GetOptions();
  if (options) {
    const CReportDest& dest = options->GetReportDest();
    // A workbook file gets one part whatever the number of variables, even with none shown.
    if (dest.GetKind() == kDestFile && dest.GetFileType() == kExportXls) return 1;
  }
  const size_t shown = GetShownIds().size();
  if (shown >= std::numeric_limits<uint16_t>::max()) return 0;
  // Rounds up: 9 shown variables give (9 + 3) / 4 = 3 parts, 8 give 2, and none gives 0.
  return static_cast<uint16_t>((shown + kVariablesPerPart - 1) / kVariablesPerPart);
}

CStr CSPCTabularReport::GetPartName(uint16_t part) const {
  // The number is added only when there are several parts; it counts from 1, so part 0 ends in " -
  // 1".
  if (GetPartCount() == 1) return GetDisplayName();
  return FormatStr(CStr(u"%1% - %2%"), GetDisplayName(), part + 1);
}

void CSPCTabularReport::EmitPart(uint16_t part, const CSPCAllData& data, const CSPCSampleList& /*samples*/,
                                 CReportPageData& page) {
  const size_t count = data.GetCount();
  // Rows follow the chosen order; the other order only supplies the second number column.
  const int order = m_rowOrder == 1 ? CSPCAllData::kByName : CSPCAllData::kByDate;
  const int other = m_rowOrder == 1 ? CSPCAllData::kByDate : CSPCAllData::kByName;
  CReportTableData* table = page.AddTableItem();
  table->SetRect(SItemRect{30, 0, 775, 14}, false);
  table->ResetPlacement();
  table->ShowHeadings(true);
  table->SetTitle(SUnitAwareText(FormatId(2322, CStr::CStrFromId(3071))));
  const auto addColumn = [&](const CStr& heading, std::shared_ptr<CDataSetColumn> column, int32_t width,
                             int32_t alignment) {
    auto info = table->AddColumn(SUnitAwareText(heading), std::move(column));
    info->width = width;
    info->alignment = alignment;
    return info;
  };
  // The columns are filled before they are added to the table, because the widths of the file and
  // description columns depend on the longest texts found in the loop.
  auto numbers = CDataSetColumn::Create();
  auto others = CDataSetColumn::Create();
  auto files = CDataSetColumn::Create();
  auto descriptions = CDataSetColumn::Create();
  auto times = CDataSetColumn::Create();
  int longestFile = 0;
  int longestDescription = 0;
  for (size_t i = 0; i < count; ++i) {
    const CSPCData& record = data.GetEntry(i, order);
    numbers->AppendText(Number(i + 1));
    // The same sample's position in the other order, counted from 1: a sample first by name and
    // third by date shows 1 and 3 when rows go by name.
    others->AppendText(Number(data.MapIndex(i, order, other) + 1u));
    const CStr file = record.file.GetFileName();
    files->AppendText(file);
    descriptions->AppendText(record.text);
    longestFile = std::max(longestFile, file.GetLength());
    longestDescription = std::max(longestDescription, record.text.GetLength());
    if (record.time > 0) {
      CDateTime when(record.time);
      times->AppendText(when.FormatLocal());
    } else {
      times->AppendText(CStr::CStrFromId(kNoTimeText));
    }
  }
  const bool byName = m_rowOrder == 1;
  addColumn(CStr::CStrFromId(byName ? kByNameHeading : kByDateHeading), numbers, 35, 2);
  addColumn(CStr::CStrFromId(byName ? kByDateHeading : kByNameHeading), others, 35, 2);
  int32_t fileWidth = 142;
  int32_t descriptionWidth = 142;
  // The two widths always add up to 284. Longest texts of 12 for the file and 30 for the
  // description give 100 and 184; 12 and 8 give 184 and 100; 20 and 15 keep 142 each.
  if (longestFile < longestDescription) {
    fileWidth = 100;
    descriptionWidth = 184;
  } else if (longestDescription < 12) {
    fileWidth = 184;
    descriptionWidth = 100;
  }
  addColumn(CStr::CStrFromId(2290), files, fileWidth, 0);
  addColumn(CStr::CStrFromId(2291), descriptions, descriptionWidth, 0);
  addColumn(CStr::CStrFromId(2292), times, 80, 2);
  const std::vector<uint16_t> shown = GetShownIds();
  // Also true outside a workbook with one to four shown variables, where the whole list is the
  // first slice anyway.
  const bool single = GetPartCount() == 1;
  // With 9 shown variables in three parts, part 2 starts at 8 and ends at min(9, 12) = 9, so it
  // has one column. The minimum keeps a part beyond the last from reading past the list.
  const size_t first = single ? 0 : std::min(shown.size(), kVariablesPerPart * part);
  const size_t last = single ? shown.size() : std::min(shown.size(), first + kVariablesPerPart);
  for (size_t k = first; k < last; ++k) {
    const CBaseSPCVariable& variable = *FindVariable(shown[k]);
    auto values = CDataSetColumn::Create();
    for (size_t i = 0; i < count; ++i) {
      // A sample without the value still adds an entry, not-a-number, so that the column's rows
      // stay aligned with the sample columns.
      values->AppendNumber(data.HasValue(i, &variable, order) ? data.GetValue(i, &variable, order).GetValue()
                                                              : std::numeric_limits<double>::quiet_NaN());
    }
    auto info = addColumn(variable.GetLabel(0), values, 86, 2);
    // The heading (the name in form 0) names the unit already.
    info->SetDisplayDefinition(variable.GetNumeric(0.0).GetDefinition());
  }
}
