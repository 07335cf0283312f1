/*
 * Writes the workbook as one run of records: the global part first, then each worksheet. Two
 * things are needed before they are known or used. Sheet positions are left as zeros in the global
 * part and filled in when each worksheet starts, and all texts are collected up front so that text
 * cells can refer to them by index. Records handles the length of each record, and every writer
 * appends to the same string, so the order of calls is the order in the file.
 */
#include "platform/office/WorkbookStream.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "platform/office/LittleEndian.h"
#include "platform/office/Workbook.h"

namespace platform::office {

namespace {

enum RecordType : uint16_t {
  kBof = 0x0809,
  kEof = 0x000A,
  kInterfaceHdr = 0x00E1,
  kMms = 0x00C1,
  kInterfaceEnd = 0x00E2,
  kCodePage = 0x0042,
  kWindowProtect = 0x0019,
  kProtect = 0x0012,
  kPassword = 0x0013,
  kWindow1 = 0x003D,
  kBackup = 0x0040,
  kHideObj = 0x008D,
  kDate1904 = 0x0022,
  kPrecision = 0x000E,
  kBookBool = 0x00DA,
  kFont = 0x0031,
  kXf = 0x00E0,
  kStyle = 0x0293,
  kBoundSheet = 0x0085,
  kSst = 0x00FC,
  kContinue = 0x003C,
  kExtSst = 0x00FF,
  kDimensions = 0x0200,
  kRow = 0x0208,
  kNumber = 0x0203,
  kLabelSst = 0x00FD,
  kWindow2 = 0x023E,
};

// Counts the data without the 4-byte record header. Only the shared strings are split to respect
// it.
constexpr size_t kMaxRecordData = 8224;
constexpr uint16_t kUtf16CodePage = 1200;
constexpr uint16_t kBofGlobals = 0x0005;
constexpr uint16_t kBofWorksheet = 0x0010;
constexpr uint16_t kCellXf = 15;  // the first cell format after the 15 style formats
constexpr uint32_t kRowsPerBlock = 32;
constexpr uint32_t kColumns = Worksheet::kMaxColumns;

// Records are written in place: the length is filled in when the record ends.
class Records {
 public:
  explicit Records(std::string& out) : out_(out) {}
  void Begin(uint16_t type) {
    Append16(out_, type);
    // Remembers where the length goes, so only one record can be open at a time; beginning another
    // before End would lose the first one's position.
    lengthAt_ = out_.size();
    Append16(out_, 0);
  }
  void End() { Store16(out_, lengthAt_, static_cast<uint16_t>(DataSize())); }
  size_t DataSize() const { return out_.size() - lengthAt_ - 2; }
  // Unsigned: the data must not exceed the limit, or this wraps to a huge number.
  size_t Room() const { return kMaxRecordData - DataSize(); }
  // A record of 16-bit fields.
  void Fields(uint16_t type, std::initializer_list<uint16_t> fields) {
    Begin(type);
    for (uint16_t f : fields) Append16(out_, f);
    End();
  }
  std::string& Out() { return out_; }

 private:
  std::string& out_;
  size_t lengthAt_ = 0;
};

// One unit above 0xFF makes the whole text 16-bit; otherwise each unit is stored in one byte
// without loss.
bool IsWide(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 0xFF; });
}

void AppendChars(std::string& out, std::u16string_view text, bool wide) {
  for (char16_t c : text) {
    if (wide)
      Append16(out, c);
    else
      Append8(out, static_cast<uint8_t>(c));
  }
}

void WriteBof(Records& r, uint16_t kind) {
  r.Begin(kBof);
  Append16(r.Out(), 0x0600);  // BIFF8
  Append16(r.Out(), kind);
  Append16(r.Out(), 0x0DBB);  // build
  Append16(r.Out(), 0x07CC);  // year
  Append32(r.Out(), 0);       // file history
  Append32(r.Out(), 0x0006);  // lowest version that may read it
  r.End();
}

void WriteFonts(Records& r) {
  // Four fonts, as readers expect at least that many (index 4 is never used).
  for (int i = 0; i < 4; ++i) {
    r.Begin(kFont);
    for (uint16_t f : {uint16_t{200}, uint16_t{0}, uint16_t{0x7FFF}, uint16_t{400}, uint16_t{0}}) Append16(r.Out(), f);
    r.Out().append(4, '\0');  // underline, family, character set, reserved
    // The length of the font name below, followed by its flag for 8-bit characters; a different
    // name needs its own length here.
    Append8(r.Out(), 5);
    Append8(r.Out(), 0);
    r.Out() += "Arial";
    r.End();
  }
}

void WriteXf(Records& r, bool style) {
  r.Begin(kXf);
  Append16(r.Out(), 0);                        // font
  Append16(r.Out(), 0);                        // number format "General"
  Append16(r.Out(), style ? 0xFFF5 : 0x0001);  // locked; a style format has no parent
  Append8(r.Out(), 0x20);                      // aligned at the bottom
  Append8(r.Out(), 0);
  Append8(r.Out(), 0);
  Append8(r.Out(), style ? 0xF4 : 0x00);  // attributes that the format leaves to the cell
  Append32(r.Out(), 0);                   // no borders
  Append32(r.Out(), 0);
  Append16(r.Out(), 0x20C0);  // default pattern colours
  r.End();
}

// The texts of the cells, each once, in the order in which the sheets first use them.
struct SharedStrings {
  // Views into the cells' own texts, so the worksheets must stay alive and unchanged until writing
  // ends.
  std::vector<std::u16string_view> texts;
  std::unordered_map<std::u16string_view, uint32_t> index;
  uint32_t uses = 0;

  void Collect(const std::vector<const Worksheet*>& sheets) {
    for (const Worksheet* sheet : sheets) {
      for (const auto& [key, cell] : sheet->GetCells()) {
        const auto* text = std::get_if<std::u16string>(&cell.GetValue());
        if (!text) continue;
        ++uses;
        // The index offered is the position the text would get in texts. If the text is known,
        // emplace changes nothing and the earlier index stands.
        if (index.emplace(*text, static_cast<uint32_t>(texts.size())).second) texts.push_back(*text);
      }
    }
  }
};

// SST with its CONTINUE records: a string's count and flags are never split; characters that do not fit
// go on in the next CONTINUE record after one byte that repeats whether they are 16-bit. Then EXTSST, the
// positions of every dsst-th string.
void WriteSharedStrings(Records& r, const SharedStrings& sst) {
  // Keeps the table of positions to at most 128 entries, so EXTSST fits in one record. For 10000
  // texts a bucket holds 79, which makes 127 buckets.
  const auto perBucket = static_cast<uint16_t>(std::max<size_t>(8, sst.texts.size() / 128 + 1));
  std::vector<std::pair<uint32_t, uint16_t>> buckets;
  r.Begin(kSst);
  Append32(r.Out(), sst.uses);
  Append32(r.Out(), static_cast<uint32_t>(sst.texts.size()));
  for (size_t i = 0; i < sst.texts.size(); ++i) {
    std::u16string_view text = sst.texts[i];
    const bool wide = IsWide(text);
    const size_t charSize = wide ? 2 : 1;
    // Asks for the 3 bytes of count and flags plus one character, so a new record never starts
    // between them. An empty text needs just the 3 bytes.
    if (r.Room() < 3 + (text.empty() ? 0 : charSize)) {
      r.End();
      r.Begin(kContinue);
    }
    // Taken after a possible change of record. The pair is the position in the stream and the
    // offset from the start of the current record, its 4-byte header included; the first string
    // has offset 12.
    if (i % perBucket == 0)
      buckets.emplace_back(static_cast<uint32_t>(r.Out().size()), static_cast<uint16_t>(r.DataSize() + 4));
    Append16(r.Out(), static_cast<uint16_t>(text.size()));
    Append8(r.Out(), wide ? 1 : 0);
    size_t done = 0;
    while (done < text.size()) {
      // Rounds down to whole characters: 7 bytes of room take three 16-bit characters and leave
      // one byte unused.
      size_t count = std::min(text.size() - done, r.Room() / charSize);
      // The record is full. The new one starts with the width byte, and the loop then measures the
      // room again, which is 8223 bytes.
      if (count == 0) {
        r.End();
        r.Begin(kContinue);
        Append8(r.Out(), wide ? 1 : 0);
        continue;
      }
      AppendChars(r.Out(), text.substr(done, count), wide);
      done += count;
    }
  }
  r.End();

  r.Begin(kExtSst);
  Append16(r.Out(), perBucket);
  for (const auto& [position, offset] : buckets) {
    Append32(r.Out(), position);
    Append16(r.Out(), offset);
    Append16(r.Out(), 0);
  }
  r.End();
}

struct Extent {
  uint32_t firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
  bool any = false;
  void Add(uint32_t row, uint32_t column) {
    // The first cell sets all four bounds; taking the minimum with the initial zeros would pin the
    // first row and column to 0.
    if (!any) {
      *this = {row, row, column, column, true};
      return;
    }
    firstRow = std::min(firstRow, row);
    lastRow = std::max(lastRow, row);
    firstColumn = std::min(firstColumn, column);
    lastColumn = std::max(lastColumn, column);
  }
};

using CellIterator = std::map<uint32_t, Cell>::const_iterator;

// ROW records of the block's rows, then their cells.
void WriteRowBlock(Records& r, CellIterator begin, CellIterator end, const SharedStrings& sst) {
  for (CellIterator it = begin; it != end;) {
    const uint32_t row = it->first / kColumns;
    Extent columns;
    // The inner loop moves the shared iterator past the whole row, which is why the outer loop has
    // no step of its own.
    for (; it != end && it->first / kColumns == row; ++it)
      if (!it->second.IsEmpty()) columns.Add(row, it->first % kColumns);
    // A row whose cells were made but never filled gets no record.
    if (!columns.any) continue;
    r.Fields(kRow, {static_cast<uint16_t>(row), static_cast<uint16_t>(columns.firstColumn),
                    static_cast<uint16_t>(columns.lastColumn + 1), 0x00FF, 0, 0, 0x0100, kCellXf});
  }
  for (CellIterator it = begin; it != end; ++it) {
    const auto row = static_cast<uint16_t>(it->first / kColumns);
    const auto column = static_cast<uint16_t>(it->first % kColumns);
    const Cell::Value& value = it->second.GetValue();
    // Empty cells match neither branch and are left out.
    if (const auto* number = std::get_if<double>(&value)) {
      r.Begin(kNumber);
      for (uint16_t f : {row, column, kCellXf}) Append16(r.Out(), f);
      AppendDouble(r.Out(), *number);
      r.End();
    } else if (const auto* text = std::get_if<std::u16string>(&value)) {
      r.Begin(kLabelSst);
      for (uint16_t f : {row, column, kCellXf}) Append16(r.Out(), f);
      // at throws for an unknown text, so the strings must have been collected from these same
      // sheets.
      Append32(r.Out(), sst.index.at(*text));
      r.End();
    }
  }
}

void WriteWorksheet(Records& r, const Worksheet& sheet, bool first, const SharedStrings& sst) {
  WriteBof(r, kBofWorksheet);
  const auto& cells = sheet.GetCells();
  Extent extent;
  for (const auto& [key, cell] : cells)
    if (!cell.IsEmpty()) extent.Add(key / kColumns, key % kColumns);
  r.Begin(kDimensions);
  // Lower bounds are inclusive and upper bounds are one past the last. The row end can reach
  // 65536, so it needs 32 bits; a sheet without values writes zeros.
  Append32(r.Out(), extent.any ? extent.firstRow : 0);
  Append32(r.Out(), extent.any ? extent.lastRow + 1 : 0);
  Append16(r.Out(), static_cast<uint16_t>(extent.any ? extent.firstColumn : 0));
  Append16(r.Out(), static_cast<uint16_t>(extent.any ? extent.lastColumn + 1 : 0));
  Append16(r.Out(), 0);
  r.End();

  for (CellIterator begin = cells.begin(); begin != cells.end();) {
    // The key at which the next block of 32 rows starts. Key 10243 (row 40, column 3) lies in
    // block 1, so the block ends at row 64, key 16384.
    const uint32_t blockEnd = (begin->first / kColumns / kRowsPerBlock + 1) * kRowsPerBlock * kColumns;
    // The end key is above the current one, so each round advances, and blocks without cells are
    // passed over.
    CellIterator end = cells.lower_bound(blockEnd);
    WriteRowBlock(r, begin, end, sst);
    begin = end;
  }

  // Grid, headers, zeros and outline symbols shown; the first sheet is the selected one.
  r.Fields(kWindow2, {static_cast<uint16_t>(first ? 0x06B6 : 0x00B6), 0, 0, 0x0040, 0, 0, 0, 0, 0});
  r.Fields(kEof, {});
}

}  // namespace

bool BuildWorkbookStream(const std::vector<const Worksheet*>& sheets, std::string& out) {
  out.clear();
  Records r(out);
  WriteBof(r, kBofGlobals);
  r.Fields(kInterfaceHdr, {kUtf16CodePage});
  r.Fields(kMms, {0});
  r.Fields(kInterfaceEnd, {});
  r.Fields(kCodePage, {kUtf16CodePage});
  r.Fields(kWindowProtect, {0});
  r.Fields(kProtect, {0});
  r.Fields(kPassword, {0});
  r.Fields(kWindow1, {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258});
  r.Fields(kBackup, {0});
  r.Fields(kHideObj, {0});
  r.Fields(kDate1904, {0});
  r.Fields(kPrecision, {1});
  r.Fields(kBookBool, {0});
  WriteFonts(r);
  // 15 style formats come first so that the single cell format gets index 15, the value of
  // kCellXf.
  for (int i = 0; i < 15; ++i) WriteXf(r, true);
  WriteXf(r, false);
  r.Fields(kStyle, {0x8000, 0xFF00});  // the built-in style "Normal" on format 0

  std::vector<size_t> positionFields;
  for (const Worksheet* sheet : sheets) {
    std::u16string_view name = sheet->GetName();
    name = name.substr(0, std::min<size_t>(name.size(), Workbook::kMaxSheetNameLength));
    const bool wide = IsWide(name);
    r.Begin(kBoundSheet);
    // Notes where this sheet's position field lies, before the placeholder is appended.
    positionFields.push_back(out.size());
    Append32(out, 0);
    Append8(out, 0);  // visible
    Append8(out, 0);  // worksheet
    Append8(out, static_cast<uint8_t>(name.size()));
    Append8(out, wide ? 1 : 0);
    AppendChars(out, name, wide);
    r.End();
  }

  SharedStrings sst;
  // Must precede the worksheets, whose text cells look up their index here.
  sst.Collect(sheets);
  WriteSharedStrings(r, sst);
  r.Fields(kEof, {});

  for (size_t i = 0; i < sheets.size(); ++i) {
    const size_t position = out.size();
    if (position > UINT32_MAX) return false;
    // Points the sheet's entry in the global part at the start of its records.
    Store32(out, positionFields[i], static_cast<uint32_t>(position));
    WriteWorksheet(r, *sheets[i], i == 0, sst);
  }
  // The check in the loop covers only where sheets start; this one covers the end of the last
  // sheet.
  return out.size() <= UINT32_MAX;
}

}  // namespace platform::office
