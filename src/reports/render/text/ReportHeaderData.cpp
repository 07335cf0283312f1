/*
 * Builds the page header from eight child items and fills them for report producers. The
 * constructor gives them their start layout; later calls write cells through SetCell, which
 * addresses a row, or AppendCell, which adds at the end of one column. Small counters hold the
 * fill position of the information and notes tables. Title and logo come from the style through
 * ApplyStyle until SetTitle fixes them. The preparation table starts without columns, so
 * SetPrepColumnCount has to run before AddPrepCell.
 */
#include "reports/render/text/ReportHeaderData.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "foundation/text/Format.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/style/ReportStyle.h"

namespace {

constexpr uint32_t kCommentTitleId = 10340;
constexpr uint32_t kCount1Id = 10341;
constexpr uint32_t kCount2Id = 10342;
constexpr uint32_t kSampleTextId = 10343;
constexpr uint32_t kNumberCellId = 10344;
constexpr uint32_t kDefaultPairLabelId = 10345;
constexpr uint32_t kLabelledLineId = 10346;
constexpr int32_t kHeaderTableFont = 10;

// Each tuple is heading, width and alignment. Widths are hundredths of an inch and should fit the
// 700 between the left edge 75 and the right edge 775: the identity columns use 250 + 250 + 100 +
// 100 = 700, the information columns 670.
std::unique_ptr<CReportTableData> MakeChildTable(
    std::initializer_list<std::tuple<const char16_t*, int32_t, int32_t>> columns) {
  auto table = std::make_unique<CReportTableData>();
  table->SetFontId(kHeaderTableFont);
  table->ShowHeadings(false);
  table->ShowTitle(false);
  for (const auto& [heading, width, alignment] : columns) {
    auto column = table->AddColumn(SUnitAwareText(heading), CDataSetColumn::Create());
    column->width = width;
    column->alignment = alignment;
  }
  return table;
}

}  // namespace

CReportHeaderData::CReportHeaderData()
    : m_logo(std::make_unique<CReportImageData>()),
      m_title(std::make_unique<CReportTextData>()),
      m_identity(MakeChildTable({{u"", 250, 0}, {u"", 250, 0}, {u"", 100, 2}, {u"", 100, 2}})),
      m_pair(MakeChildTable({{u"Table2Col1", 175, 2}, {u"Table2Col2", 525, 0}})),
      m_info(MakeChildTable(
          {{u"Table3Col1", 135, 2}, {u"Table3Col2", 200, 0}, {u"Table3Col3", 135, 2}, {u"Table3Col4", 200, 0}})),
      m_notes(MakeChildTable({{u"Table4Col1", 700, 0}})),
      m_labelled(std::make_unique<CReportTextData>()),
      m_prep(MakeChildTable({})) {
  m_title->SetFontId(2);
  m_title->CenterText();
  m_title->SetText(SUnitAwareText(u"Harvelle"));
  // Gives the four identity columns a row 0 from the start, even if a producer fills only some of
  // them.
  for (size_t c = 0; c < 4; ++c) m_identity->GetColumn(c)->GetData()->AppendText(CStr());
  // Plain pointers into the unique_ptr members, which keep the ownership. Replacing one of those
  // members would leave a dangling entry here.
  m_children = {m_logo.get(), m_title.get(),    m_identity.get(), m_pair.get(),
                m_info.get(), m_labelled.get(), m_notes.get(),    m_prep.get()};
  for (CReportDataItemBase* child : m_children) {
    child->SetFlagB(false);
    child->SetFlagC(true);
    // Both rectangles are centred on 425, the middle between 75 and 775.
    child->SetRect(child == m_logo.get() ? SItemRect{325, 25, 525, 50} : SItemRect{75, 25, 775, 50}, false);
  }
  CReportDataItemBase::SetRect(SItemRect{75, 25, 775, 25}, false);
  // Comes last, as it replaces the start title and, when the logo file opens, the logo rectangle
  // set above.
  ApplyStyle();
}

CReportHeaderData::~CReportHeaderData() = default;

template <typename F>
void CReportHeaderData::ForMovingChildren(F f) {
  for (CReportDataItemBase* child :
       {static_cast<CReportDataItemBase*>(m_logo.get()), static_cast<CReportDataItemBase*>(m_title.get()),
        static_cast<CReportDataItemBase*>(m_identity.get()), static_cast<CReportDataItemBase*>(m_pair.get()),
        static_cast<CReportDataItemBase*>(m_info.get()), static_cast<CReportDataItemBase*>(m_notes.get()),
        static_cast<CReportDataItemBase*>(m_labelled.get())})
    f(*child);
}

void CReportHeaderData::MoveTo(int32_t left, int32_t top, bool notify) {
  // The offsets are taken before the base class moves the header; afterwards they would come out
  // as 0. Moving the header from top 25 to 125 gives dy = 100, so a child at 40 goes to 140 and
  // keeps its distance.
  const int32_t dx = left - GetRect().left;
  const int32_t dy = top - GetRect().top;
  CReportDataItemBase::MoveTo(left, top, notify);
  ForMovingChildren(
      [&](CReportDataItemBase& child) { child.MoveTo(child.GetRect().left + dx, child.GetRect().top + dy, true); });
}

void CReportHeaderData::SetSize(int32_t width, int32_t height, bool notify) {
  // The base call stays silent so that views hear of the header's change only after the children
  // have their new width. The children notify even when notify is false.
  CReportDataItemBase::SetSize(width, height, false);
  ForMovingChildren([&](CReportDataItemBase& child) { child.SetSize(width, child.GetHeight(), true); });
  if (notify) NotifyViews(kChangeResized);
}

// Only this one column grows. Rows stay aligned across a table only if the caller appends to each
// of its columns, as AddPairRow does.
void CReportHeaderData::AppendCell(CReportTableData& table, size_t column, const CStr& text) {
  if (auto info = table.GetColumn(column)) info->GetData()->AppendText(text);
}

void CReportHeaderData::SetCell(CReportTableData& table, size_t column, size_t row, const CStr& text) {
  auto info = table.GetColumn(column);
  if (!info) return;
  // Pads with empty texts up to the row: with one text present, row 3 first grows the column to
  // four, then entry 3 is overwritten.
  auto& data = *info->GetData();
  while (data.GetTexts().size() <= row) data.AppendText(CStr());
  data.GetTexts()[row] = SUnitAwareText(text);
}

void CReportHeaderData::SetTitle(const CStr& text) {
  m_showTitle = !text.IsEmpty();
  m_showLogo = false;
  m_title->SetText(SUnitAwareText(text));
  // Set for an empty title too, so a producer can hide title and logo and ApplyStyle will not
  // bring them back.
  m_titleFixed = true;
}

void CReportHeaderData::SetApplicationName(const CStr& text) {
  SetCell(*m_identity, 0, 0, text);
  // After the first call column 0 has two rows, as column 1 has once SetSampleLine was given a
  // path.
  AppendCell(*m_identity, 0, CStr());
}

void CReportHeaderData::SetSampleLine(const CStr& path, const CStr& text, int count1, int count2, const CStr& extra) {
  const CStr part1 = count1 > 0 ? FormatId(kCount1Id, count1) : CStr();
  const CStr part2 = count2 > 0 ? FormatId(kCount2Id, count2) : CStr();
  if (!path.IsEmpty()) SetCell(*m_identity, 1, 0, path);
  CStr line;
  // Empty parts leave no gap, and each part used is followed by two blanks, the last one included.
  // A count of 0 or less has already become an empty part.
  for (const CStr& part : {extra, FormatId(kSampleTextId, text), part1, part2})
    if (!part.IsEmpty()) line.Append(part).AppendText(u"  ");
  // The line takes row 0 when there is no path, otherwise the row below it.
  if (path.IsEmpty())
    SetCell(*m_identity, 1, 0, line);
  else
    SetCell(*m_identity, 1, 1, line);
}

void CReportHeaderData::SetNumberCell(int n) { SetCell(*m_identity, 2, 0, FormatId(kNumberCellId, n)); }

void CReportHeaderData::AddPairRow(const CStr& label, const CStr& value) {
  AppendCell(*m_pair, 0, label);
  AppendCell(*m_pair, 1, value);
}

// The value comes first here, whereas AddPairRow takes the label first.
void CReportHeaderData::AddPairRowDefaultLabel(const CStr& value, const CStr& label) {
  AddPairRow(label.IsEmpty() ? CStr::CStrFromId(kDefaultPairLabelId) : label, value);
}

// Fills from left to right, then down: the first pair goes to columns 0 and 1 of row 0, the second
// to columns 2 and 3, the third to columns 0 and 1 of row 1. The row advances only after the
// right-hand pair, so 20 pairs fit and later ones are dropped.
void CReportHeaderData::AddInfoRow(const CStr& label, const CStr& value) {
  if (m_infoRow >= kMaxInfoRows) return;
  const size_t first = m_infoPair == 0 ? 0 : 2;
  SetCell(*m_info, first, static_cast<size_t>(m_infoRow), label);
  SetCell(*m_info, first + 1, static_cast<size_t>(m_infoRow), value);
  if (m_infoPair == 0) {
    m_infoPair = 1;
  } else {
    m_infoPair = 0;
    ++m_infoRow;
  }
}

void CReportHeaderData::AddInfoRowById(uint32_t labelId, const CStr& value) {
  AddInfoRow(CStr::CStrFromId(labelId), value);
}

void CReportHeaderData::AddInfoRowByIds(uint32_t labelId, uint32_t valueId) {
  AddInfoRow(CStr::CStrFromId(labelId), CStr::CStrFromId(valueId));
}

void CReportHeaderData::AddNoteLine(const CStr& text) {
  if (m_noteCount >= kMaxNoteLines) return;
  AppendCell(*m_notes, 0, text);
  ++m_noteCount;
}

void CReportHeaderData::SetLabelledLine(const CStr& text) {
  // An empty text leaves the earlier line in place rather than clearing it.
  if (text.IsEmpty()) return;
  m_labelled->SetText(SUnitAwareText(CStr::CStrFromId(kLabelledLineId).AppendChar(u' ').Append(text)));
}

void CReportHeaderData::SetPrepColumnCount(int n) {
  if (n <= 0) return;
  m_prepColumns = n;
  for (int i = 0; i < n; ++i) {
    // Columns are added to those already there, so the count is to be set once per header.
    auto column = m_prep->AddColumn(SUnitAwareText(FormatStr(CStr(u"TablePrepCol%d"), i)), CDataSetColumn::Create());
    // Integer division, so the total may fall short of 700: three columns get 233 each, 699
    // together.
    column->width = 700 / n;
    column->alignment = 1;
  }
}

void CReportHeaderData::AddPrepCell(int column, const CStr& text) {
  // The sign is tested before the cast, which would turn -1 into a huge column index.
  if (column >= 0) AppendCell(*m_prep, static_cast<size_t>(column), text);
}

void CReportHeaderData::ApplyStyle() {
  if (m_titleFixed) return;
  const NRSDefaults::SRSCommonHeader& h = GetCommonHeaderDefaults();
  m_showTitle = h.showTitle != 0;
  m_title->SetText(SUnitAwareText(h.titleText));
  m_showLogo = h.showLogo != 0;
  {
    // Opened only to learn whether the logo can be read. If not, the logo is hidden and its image
    // and rectangle stay as they were.
    std::ifstream probe(std::filesystem::path(h.logoPath.ToUtf8()), std::ios::binary);
    if (!probe) {
      m_showLogo = false;
      return;
    }
  }
  m_logo->LoadFile(h.logoPath);
  const double w = h.logoWidth.GetValue();
  const double ht = h.logoHeight.GetValue();
  // Sizes times 100 give hundredths of an inch. Width 2 and height 0.5 give left 325, right 525,
  // top 25 and bottom 75. Half the width is truncated alike on both sides, so the logo stays
  // centred on 425.
  m_logo->SetRect(SItemRect{425 - static_cast<int32_t>(w * 100 * 0.5), 25, 425 - static_cast<int32_t>(w * -100 * 0.5),
                            25 - static_cast<int32_t>(ht * -100)},
                  true);
}

CReportTableData* AddCommentTable(const CStr& text, CReportPageData& page) {
  // The page creates the item, so each call adds another table.
  CReportTableData* table = page.AddTableItem();
  table->SetTitle(SUnitAwareText(CStr::CStrFromId(kCommentTitleId)));
  table->SetRect(SItemRect{75, 0, 775, 50}, true);
  table->ResetPlacement();
  table->ShowHeadings(false);
  auto data = CDataSetColumn::Create();
  data->AppendText(text);
  auto column = table->AddColumn(SUnitAwareText(), data);
  column->width = 500;
  column->alignment = 0;
  return table;
}

// Five short lines measure 5 and are not long; a single line of 400 characters measures 1 + 5 = 6
// and is. A CR LF at the very end adds no line, and an empty text measures 0.
bool IsLongComment(const CStr& text) {
  std::u16string_view rest = text.View();
  int measure = 0;
  while (!rest.empty()) {
    const size_t end = rest.find(u"\r\n");
    const std::u16string_view line = rest.substr(0, end);
    measure += 1 + static_cast<int>(line.size() / 80);
    if (end == std::u16string_view::npos) break;
    rest = rest.substr(end + 2);
  }
  return measure > 5;
}
