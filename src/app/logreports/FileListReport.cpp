/*
 * Builds a one-page report with a numbered row for each given file, in the order given. Times come
 * from the attribute cache or the file system, descriptions and status numbers from the file
 * manager's attributes; a file whose time is unknown still gets its row, with empty date and time
 * cells. The caller's predicate decides which files have a status, and the final column widths are
 * settled after the rows, once it is known whether one of them was a document file.
 */
#include "app/logreports/FileListReport.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/runtime/DateTime.h"
#include "persistence/files/AttrCacheDb.h"
#include "persistence/files/FileManager.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/ReportColumnTable.h"
#include "reports/render/text/ReportHeaderData.h"
#include "security/log/LogUI.h"
#include "ui/fileselect/FileKindInfo.h"

namespace NFileListReport {

namespace {

constexpr uint32_t kPageNameId = 1676;
// The three arrays run in parallel, one element per column. The column indexes below and the cell
// numbers in BuildReport rely on the same order, so a column can only be moved in all of them
// together.
constexpr std::array<uint32_t, 6> kHeadingIds{2289, 2290, 2261, 2262, 1674, 1675};
// The widths add up to 700, the distance from the left edge 75 to the right edge 775.
constexpr std::array<int32_t, 6> kWidths{40, 200, 80, 80, 200, 100};
constexpr std::array<int32_t, 6> kAlignments{2, 0, 2, 2, 0, 0};
constexpr int32_t kTableLeft = 75;
constexpr int32_t kTableRight = 775;
constexpr uint16_t kStatusAttribute = 3;
constexpr uint16_t kDescriptionAttribute = 4;
constexpr uint16_t kNameColumn = 1;
constexpr uint16_t kDescriptionColumn = 4;
constexpr uint16_t kStatusColumn = 5;

// From the file-attribute cache of the file's folder, else from the file system; 0 when unknown.
int64_t LastWriteTime(const CFileSpec& file) {
  // A positive cached time wins without a look at the file itself; no manager, no cache, no entry
  // or a time of 0 falls through to the file system.
  if (CFileManager* manager = GetFileManager())
    if (CAttrCacheDb* cache = manager->FindCache(file))
      if (const CAttrCacheDb::SEntry* entry = cache->FindEntry(file.GetFileName()); entry && entry->lastWriteTime > 0)
        return entry->lastWriteTime;
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(file.GetFullPath().ToUtf8(), ec);
  if (ec) return 0;
  // The file clock may count from another epoch, so the time is converted to system time before it
  // is cut to whole seconds.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(time).time_since_epoch())
      .count();
}

CStr AttributeText(const CFileSpec& file, uint16_t id) {
  CFileManager* manager = GetFileManager();
  return manager ? manager->GetAttributeText(file, id) : CStr();
}

}  // namespace

std::shared_ptr<CReportModel> BuildReport(const CStr& title, const std::vector<CFileSpec>& files,
                                          const TIsDocumentFile& isDocumentFile) {
  const CStr pageName = CStr::CStrFromId(kPageNameId);
  auto model = std::make_shared<CReportModel>(title);
  CReportPageData* page = model->AddPage(pageName);
  CReportHeaderData* header = page->AddHeaderItem();
  header->SetTitle(title);
  header->SetApplicationName(CLogUI::GetApplicationName());
  header->SetNumberCell(1);

  CReportColumnTable table(page, SUnitAwareText(), 6, kTableLeft, kTableRight);
  for (uint16_t i = 0; i < 6; ++i) {
    table.SetColumnHeadingText(i, CStr::CStrFromId(kHeadingIds[i]));
    table.GetColumnInfo(i)->width = kWidths[i];
    table.GetColumnInfo(i)->alignment = kAlignments[i];
  }
  bool anyDocument = false;
  int number = 0;
  for (const CFileSpec& file : files) {
    CStr date, time;
    if (const int64_t written = LastWriteTime(file); written > 0) {
      CDateTime stamp(written);
      date = stamp.GetDateText();
      time = stamp.GetTimeText();
    }
    CStr status;
    // An empty predicate means that no file is a document file, which hides the status column
    // below.
    if (isDocumentFile && isDocumentFile(file)) {
      anyDocument = true;
      // An empty or non-numeric attribute becomes 0 in atoi, so such a file gets whatever text
      // belongs to key 0.
      status = FindKeyedText(std::atoi(AttributeText(file, kStatusAttribute).ToUtf8().c_str()));
    }
    table.AppendCellText(0, CStr::FromUtf8(std::to_string(++number)));
    table.AppendCellText(1, file.GetFileName());
    table.AppendCellText(2, date);
    table.AppendCellText(3, time);
    table.AppendCellText(4, AttributeText(file, kDescriptionAttribute));
    table.AppendCellText(5, status);
  }
  if (!anyDocument) {
    auto statusColumn = table.GetColumnInfo(kStatusColumn);
    statusColumn->visible = false;
    // The hidden column's 100 is split into halves of 50: name and description grow from 200 to
    // 250 each, and the visible widths still add up to 700.
    const int32_t half = statusColumn->width / 2;
    table.GetColumnInfo(kNameColumn)->width += half;
    table.GetColumnInfo(kDescriptionColumn)->width += half;
  }
  table.PlaceAfter(header);
  return model;
}

CFileSpec GetDefaultExportFile(const std::vector<CFileSpec>& files) {
  // An empty list has no front element, so the name is then set on an empty specification.
  CFileSpec file = files.empty() ? CFileSpec() : files.front();
  file.SetFileName(CStr(u"List.PDF"));
  return file;
}

}  // namespace NFileListReport
