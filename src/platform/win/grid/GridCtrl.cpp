/*
 * Keeps a table of cell objects and turns window messages into edits, selection, scrolling and
 * drawing of that table. Messages enter through GridWindowProc, either from the Hook that Create
 * and Attach install or from a caller that used BindWindow. The size of colWidths_ is the column
 * count, so each vector in rows_ must hold that many cells, and rowHeights_ must stay as long as
 * rows_. Methods that add or remove rows or columns end an open edit first. Drawing and hit
 * testing both rest on GetCellRect, which derives positions from the fixed counts, topRow_ and
 * leftCol_.
 */
#include "platform/win/grid/GridCtrl.h"

#include <algorithm>

#include "platform/win/controls/ControlHelpers.h"
#include "platform/win/grid/GridInPlaceEdit.h"

namespace platform::win {

using controls::S;

namespace {

constexpr unsigned VK_F2 = 0x71;

// Fallback behaviour for a window of this class when no grid object handles its messages: it takes
// the focus on a click and paints itself as an empty area in the window colour.
LResult GridClassProc(WindowSystem& s, const Message& m) {
  switch (m.msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: s.SetFocus(m.hwnd); return 0;
    case WM_ERASEBKGND: return 1;  // the paint fills every cell
    case WM_PAINT: {
      if (DeviceContext* dc = s.BeginPaint(m.hwnd)) dc->FillRect(s.GetClientRect(m.hwnd), GetSysColor(COLOR_WINDOW));
      s.EndPaint(m.hwnd);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterGridClass(WindowSystem& s) { s.RegisterClass(kGridClass, GridClassProc); }

// ---- handlers ----

class GridCtrl::Hook : public WindowHandler {
 public:
  // The hook holds a plain reference, so the grid must outlive its use by the window. The grid
  // owns the hook and detaches it in its destructor.
  explicit Hook(GridCtrl& g) : grid_(g) {}
  LResult OnMessage(const MessageCall& call) override { return grid_.GridWindowProc(call); }
  // Forgets the handle when the window goes, unless the grid has been bound to a different window
  // in the meantime.
  void OnWindowGone(Hwnd h) override {
    if (grid_.hwnd_ == h) grid_.hwnd_ = kNoWindow;
  }

 private:
  GridCtrl& grid_;
};

// ---- the grid ----

GridCtrl::GridCtrl() {
  // DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX draws an ampersand
  // as a character instead of underlining the next letter.
  defaultFixed_.SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  defaultData_.SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The hook must be detached while it still exists, or the window would go on calling a freed
// handler. A grid that was bound with BindWindow has no hook and leaves the window alone.
GridCtrl::~GridCtrl() {
  editor_.reset();
  retired_.clear();
  if (hook_ && S().IsWindow(hwnd_)) S().Detach(hwnd_, hook_.get());
}

// Answers false when no window came into being; hwnd_ is then kNoWindow.
bool GridCtrl::Create(const Rect& rect, Hwnd parent, int id, std::uint32_t style) {
  if (!S().IsClassRegistered(kGridClass)) RegisterGridClass(S());
  if (!hook_) hook_ = std::make_unique<Hook>(*this);
  CreateParams p;
  p.className = kGridClass;
  p.style = style;
  p.rect = rect;
  p.parent = parent;
  p.id = id;
  p.handler = hook_.get();
  // Clearing the old handle lets GridWindowProc adopt the new one from the first message, since
  // messages can arrive before CreateWindowEx returns.
  hwnd_ = kNoWindow;
  Hwnd h = S().CreateWindowEx(p);
  hwnd_ = h;
  return h != kNoWindow;
}

// The handle is stored only after the attach succeeded, so a failure leaves the grid with the
// window it had before.
bool GridCtrl::Attach(Hwnd h) {
  if (!S().IsWindow(h)) return false;
  if (!hook_) hook_ = std::make_unique<Hook>(*this);
  if (!S().Attach(h, hook_.get())) return false;
  hwnd_ = h;
  return true;
}

void GridCtrl::BindWindow(Hwnd h) { hwnd_ = h; }

// A handle that no longer names a window is answered as kNoWindow, so callers need not test it
// again.
Hwnd GridCtrl::GetGridWindow() const { return S().IsWindow(hwnd_) ? hwnd_ : kNoWindow; }

unsigned GridCtrl::ReapMessage() const { return S().RegisterWindowMessage(u"HvlGridReapEditor"); }

unsigned GridCtrl::CellRectMessage() { return S().RegisterWindowMessage(u"HvlGridCellRect"); }

// Registered message numbers are known only at run time and cannot be case labels, so those two
// messages are compared before the switch.
LResult GridCtrl::GridWindowProc(const MessageCall& call) {
  const Message& m = call.msg;
  if (hwnd_ == kNoWindow) hwnd_ = m.hwnd;
  if (m.msg == ReapMessage()) {
    ReapEditors();
    return 0;
  }
  if (m.msg == CellRectMessage()) {
    const Rect r = GetCellRect(static_cast<int>(m.wParam), static_cast<int>(m.lParam));
    // Going through 16 bits first keeps a negative coordinate inside its own field: -20 becomes
    // 0xFFEC and does not spill ones into the higher fields. The receiver has to read each field
    // back as a signed 16-bit value.
    auto word = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
    return static_cast<LResult>(word(r.left) | word(r.top) << 16 | word(r.right) << 32 | word(r.bottom) << 48);
  }
  switch (m.msg) {
    // Asking for Tab keeps it out of the dialog's own navigation, so it arrives below as a key
    // press. With tabLeaves_ set, the dialog uses it to move to the next control.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (tabLeaves_ ? 0 : DLGC_WANTTAB);
    case WM_LBUTTONDOWN:
      // The casts to short keep the sign, since a position left of or above the client area is
      // negative.
      OnLButtonDownProcess(static_cast<unsigned>(m.wParam),
                           Point{static_cast<short>(LoWord(static_cast<std::uintptr_t>(m.lParam))),
                                 static_cast<short>(HiWord(static_cast<std::uintptr_t>(m.lParam)))});
      return 0;
    case WM_LBUTTONDBLCLK: {
      Point p{static_cast<short>(LoWord(static_cast<std::uintptr_t>(m.lParam))),
              static_cast<short>(HiWord(static_cast<std::uintptr_t>(m.lParam)))};
      CellId c = CellFromPoint(p);
      // A double click opens the editor on a data cell only, and not at all in list mode.
      if (IsValid(c) && !IsCellFixed(c.row, c.col) && !listMode_) EditCell(c.row, c.col);
      return 0;
    }
    case WM_RBUTTONDOWN: return OnRButtonDownProcess(call);
    case WM_KEYDOWN: {
      const bool shift = S().IsKeyDown(VK_SHIFT);
      switch (m.wParam) {
        case VK_UP: MoveFocusBy(-1, 0); return 0;
        case VK_DOWN: MoveFocusBy(1, 0); return 0;
        case VK_LEFT: MoveFocusBy(0, -1); return 0;
        case VK_RIGHT: MoveFocusBy(0, 1); return 0;
        // Tab stays in its row: MoveFocusBy clamps the column, so at the last column it does not
        // wrap to the next row.
        case VK_TAB: MoveFocusBy(0, shift ? -1 : 1); return 0;
        case VK_F2:
          if (IsValid(focus_)) EditCell(focus_.row, focus_.col);
          return 0;
        default: return call.Default();
      }
    }
    case WM_CHAR: {
      const char16_t c = static_cast<char16_t>(m.wParam);
      // Codes below 0x20 are control characters such as Tab, Enter and Escape and must not open
      // the editor. The character that does open it is passed along, so the first keystroke is not
      // lost.
      if (c >= 0x20 && IsValid(focus_) && !IsCellFixed(focus_.row, focus_.col)) EditCell(focus_.row, focus_.col, c);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // Default handling runs first, then the focus cell is invalidated so that it is painted
      // again under the new focus state.
      LResult r = call.Default();
      if (IsValid(focus_)) RedrawCell(focus_.row, focus_.col);
      return r;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_DESTROY:
      // Editors go while the grid window still exists, ahead of the default handling of its
      // destruction.
      editor_.reset();
      retired_.clear();
      return call.Default();
    default: return call.Default();
  }
}

// ---- rows, columns, cells ----

std::unique_ptr<GridCellBase> GridCtrl::CreateCell(int row, int col) {
  auto cell = std::make_unique<GridCell>();
  cell->CopyFrom(GetDefaultCell(row < fixedRows_, col < fixedCols_));
  return cell;
}

// Sets the back pointer here and not in CreateCell, so cells from a subclass's override belong to
// the grid as well.
std::unique_ptr<GridCellBase> GridCtrl::NewCell(int row, int col) {
  auto cell = CreateCell(row, col);
  Place(cell.get());
  return cell;
}

void GridCtrl::Place(GridCellBase* cell) {
  if (cell) cell->grid_ = this;
}

bool GridCtrl::SetRowCount(int n) {
  if (n < 0) return false;
  if (n == GetRowCount()) return true;
  // An edit is tied to a row and column, so it has to end before positions change. The old count
  // is read afterwards, because ending an edit runs overridable code.
  EndEditing();
  const int old = GetRowCount();
  if (n < old) {
    rows_.resize(static_cast<std::size_t>(n));
  } else {
    for (int r = old; r < n; ++r) {
      Row row;
      for (int c = 0; c < GetColumnCount(); ++c) row.push_back(NewCell(r, c));
      rows_.push_back(std::move(row));
    }
  }
  // A height of 0 stands for the default height, so new rows follow the grid's font until
  // SetRowHeight gives them their own.
  rowHeights_.resize(static_cast<std::size_t>(n), 0);
  fixedRows_ = std::min(fixedRows_, n);
  ClampFocusAndScroll();
  Invalidate();
  return true;
}

bool GridCtrl::SetColumnCount(int n) {
  if (n < 0) return false;
  if (n == GetColumnCount()) return true;
  EndEditing();
  const int old = GetColumnCount();
  // Resizing colWidths_ changes what GetColumnCount answers, which is why the old count was saved
  // above. Keeping the count here also lets a grid without rows have columns.
  colWidths_.resize(static_cast<std::size_t>(n), kDefaultColumnWidth);
  for (int r = 0; r < GetRowCount(); ++r) {
    Row& row = rows_[static_cast<std::size_t>(r)];
    if (n < old)
      row.resize(static_cast<std::size_t>(n));
    else
      for (int c = old; c < n; ++c) row.push_back(NewCell(r, c));
  }
  fixedCols_ = std::min(fixedCols_, n);
  ClampFocusAndScroll();
  Invalidate();
  return true;
}

bool GridCtrl::SetFixedRowCount(int n) {
  if (n < 0) return false;
  // The grid grows when it has fewer rows than are to be fixed, which keeps fixedRows_ within the
  // row count.
  if (n > GetRowCount()) SetRowCount(n);
  fixedRows_ = n;
  ClampFocusAndScroll();
  Invalidate();
  return true;
}

bool GridCtrl::SetFixedColumnCount(int n) {
  if (n < 0) return false;
  if (n > GetColumnCount()) SetColumnCount(n);
  fixedCols_ = n;
  ClampFocusAndScroll();
  Invalidate();
  return true;
}

int GridCtrl::GetColumnWidth(int col) const {
  return (col >= 0 && col < GetColumnCount()) ? colWidths_[static_cast<std::size_t>(col)] : 0;
}

bool GridCtrl::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= GetColumnCount() || width < 0) return false;
  colWidths_[static_cast<std::size_t>(col)] = width;
  Invalidate();
  return true;
}

// Font height plus a margin above and below and two more pixels: a font 13 high gives 13 + 4 + 2 =
// 19.
int GridCtrl::GetDefaultRowHeight() const {
  FontHandle f = hwnd_ != kNoWindow && S().IsWindow(hwnd_) ? S().GetFont(hwnd_) : DefaultGuiFont();
  return GetFontMetricsModel().Metrics(*f).height + 2 * kCellMargin + 2;
}

int GridCtrl::GetRowHeight(int row) const {
  if (row < 0 || row >= GetRowCount()) return 0;
  const int h = rowHeights_[static_cast<std::size_t>(row)];
  return h > 0 ? h : GetDefaultRowHeight();
}

// Height 0 is accepted and returns the row to the default height; a column width of 0, in
// contrast, really makes the column zero wide.
bool GridCtrl::SetRowHeight(int row, int height) {
  if (row < 0 || row >= GetRowCount() || height < 0) return false;
  rowHeights_[static_cast<std::size_t>(row)] = height;
  Invalidate();
  return true;
}

int GridCtrl::InsertRow(std::u16string_view heading, int before) {
  const int n = GetRowCount();
  if (before == -1) before = n;
  if (before < 0 || before > n) return -1;
  EndEditing();
  Row row;
  for (int c = 0; c < GetColumnCount(); ++c) row.push_back(NewCell(before, c));
  // The heading has a place only in a fixed column; without one it is dropped.
  if (fixedCols_ > 0 && !row.empty()) row[0]->SetText(heading);
  rows_.insert(rows_.begin() + before, std::move(row));
  rowHeights_.insert(rowHeights_.begin() + before, 0);
  // The focus stays on the same cell, not the same index: with the focus in row 5, an insert
  // before row 3 moves it to row 6.
  if (focus_.IsValid() && focus_.row >= before) ++focus_.row;
  Invalidate();
  return before;
}

bool GridCtrl::DeleteRow(int row) {
  if (row < 0 || row >= GetRowCount()) return false;
  EndEditing();
  rows_.erase(rows_.begin() + row);
  rowHeights_.erase(rowHeights_.begin() + row);
  // The fixed count drops with a deleted heading row before the clamp below uses it. Otherwise the
  // first data row would become a heading.
  if (row < fixedRows_) --fixedRows_;
  // Deleting the focus row clears the focus, and a focus further down moves up with its cell: from
  // row 5 to 4 when row 3 goes.
  if (focus_.row == row)
    focus_ = CellId{};
  else if (focus_.row > row)
    --focus_.row;
  ClampFocusAndScroll();
  Invalidate();
  return true;
}

bool GridCtrl::DeleteColumn(int col) {
  if (col < 0 || col >= GetColumnCount()) return false;
  EndEditing();
  for (Row& r : rows_) r.erase(r.begin() + col);
  colWidths_.erase(colWidths_.begin() + col);
  if (col < fixedCols_) --fixedCols_;
  if (focus_.col == col)
    focus_ = CellId{};
  else if (focus_.col > col)
    --focus_.col;
  ClampFocusAndScroll();
  Invalidate();
  return true;
}

// The focus is cleared too, as it can't rest in a fixed row.
void GridCtrl::DeleteNonFixedRows() { SetRowCount(fixedRows_); }

// The grid keeps ownership; the pointer dies with the cell when its row or column is deleted, or
// when a caller drops the cell that ReplaceCell handed back.
GridCellBase* GridCtrl::GetCell(int row, int col) const {
  if (!IsValid(row, col)) return nullptr;
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].get();
}

std::unique_ptr<GridCellBase> GridCtrl::ReplaceCell(int row, int col, std::unique_ptr<GridCellBase> cell) {
  if (!IsValid(row, col) || !cell) return nullptr;
  Place(cell.get());
  auto& slot = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  std::unique_ptr<GridCellBase> old = std::exchange(slot, std::move(cell));
  // The old cell now belongs to the caller and may outlive the grid, so it must not keep a pointer
  // to it.
  old->grid_ = nullptr;
  RedrawCell(row, col);
  return old;
}

std::u16string GridCtrl::GetItemText(int row, int col) const {
  GridCellBase* c = GetCell(row, col);
  return c ? c->GetText() : std::u16string();
}

bool GridCtrl::SetItemText(int row, int col, std::u16string_view text) {
  GridCellBase* c = GetCell(row, col);
  if (!c) return false;
  c->SetText(text);
  RedrawCell(row, col);
  return true;
}

unsigned GridCtrl::GetItemState(int row, int col) const {
  GridCellBase* c = GetCell(row, col);
  return c ? c->GetState() : 0;
}

// The given flags stand for the whole state, selection and focus marks included. To change one
// flag, combine it with GetItemState first, as SetFocusCell does with the cell's own state.
bool GridCtrl::SetItemState(int row, int col, unsigned state) {
  GridCellBase* c = GetCell(row, col);
  if (!c) return false;
  c->SetState(state);
  RedrawCell(row, col);
  return true;
}

unsigned GridCtrl::GetItemFormat(int row, int col) const {
  GridCellBase* c = GetCell(row, col);
  return c ? c->GetFormat() : 0;
}

bool GridCtrl::SetItemFormat(int row, int col, unsigned format) {
  GridCellBase* c = GetCell(row, col);
  if (!c) return false;
  c->SetFormat(format);
  RedrawCell(row, col);
  return true;
}

// CLR_DEFAULT has two meanings here: the cell uses the default colour, or there is no such cell.
ColorRef GridCtrl::GetItemBkColour(int row, int col) const {
  GridCellBase* c = GetCell(row, col);
  return c ? c->GetBackClr() : CLR_DEFAULT;
}

bool GridCtrl::SetItemBkColour(int row, int col, ColorRef color) {
  GridCellBase* c = GetCell(row, col);
  if (!c) return false;
  c->SetBackClr(color);
  RedrawCell(row, col);
  return true;
}

ColorRef GridCtrl::GetItemFgColour(int row, int col) const {
  GridCellBase* c = GetCell(row, col);
  return c ? c->GetTextClr() : CLR_DEFAULT;
}

bool GridCtrl::SetItemFgColour(int row, int col, ColorRef color) {
  GridCellBase* c = GetCell(row, col);
  if (!c) return false;
  c->SetTextClr(color);
  RedrawCell(row, col);
  return true;
}

// Being in a fixed row or a fixed column is enough to count as a heading.
GridCellBase& GridCtrl::GetDefaultCell(bool fixedRow, bool fixedCol) {
  return (fixedRow || fixedCol) ? static_cast<GridCellBase&>(defaultFixed_) : defaultData_;
}

const GridCellBase& GridCtrl::GetDefaultCell(bool fixedRow, bool fixedCol) const {
  return (fixedRow || fixedCol) ? static_cast<const GridCellBase&>(defaultFixed_) : defaultData_;
}

ColorRef GridCtrl::GetDefaultBackColor(bool fixed) const {
  const GridCellBase& d = GetDefaultCell(fixed, fixed);
  if (d.GetBackClr() != CLR_DEFAULT) return d.GetBackClr();
  return GetSysColor(fixed ? COLOR_BTNFACE : COLOR_WINDOW);
}

// ---- focus, selection, scrolling ----

bool GridCtrl::IsValid(int row, int col) const {
  return row >= 0 && col >= 0 && row < GetRowCount() && col < GetColumnCount();
}

// A target in a heading moves to the first data row or column: with one fixed row, row 0 becomes
// row 1. When no data cell is there, the result is an empty CellId and the focus is cleared.
CellId GridCtrl::SetFocusCell(int row, int col) {
  if (row >= 0 && row < fixedRows_ && fixedRows_ < GetRowCount()) row = fixedRows_;
  if (col >= 0 && col < fixedCols_ && fixedCols_ < GetColumnCount()) col = fixedCols_;
  CellId next = IsValid(row, col) && !IsCellFixed(row, col) ? CellId{row, col} : CellId{};
  // This comes before the early return below, since an edit may be open elsewhere even when the
  // focus itself stays put.
  if (editor_ && GetEditCell() != next) EndEditing();
  if (next == focus_) return focus_;
  if (GridCellBase* old = GetCell(focus_.row, focus_.col)) {
    old->SetState(old->GetState() & ~GVIS_FOCUSED);
    RedrawCell(focus_.row, focus_.col);
  }
  focus_ = next;
  if (GridCellBase* c = GetCell(focus_.row, focus_.col)) {
    c->SetState(c->GetState() | GVIS_FOCUSED);
    RedrawCell(focus_.row, focus_.col);
  }
  return focus_;
}

bool GridCtrl::IsCellSelected(int row, int col) const {
  GridCellBase* c = GetCell(row, col);
  return c && (c->GetState() & GVIS_SELECTED);
}

// Cells already in the wanted state are skipped, so a move from one cell to another repaints two
// cells and not the whole grid. A position outside the grid clears the selection.
void GridCtrl::SelectOnly(int row, int col) {
  for (int r = 0; r < GetRowCount(); ++r)
    for (int c = 0; c < GetColumnCount(); ++c) {
      GridCellBase* cell = GetCell(r, c);
      const bool want = r == row && c == col;
      if (((cell->GetState() & GVIS_SELECTED) != 0) == want) continue;
      cell->SetState(want ? cell->GetState() | GVIS_SELECTED : cell->GetState() & ~GVIS_SELECTED);
      RedrawCell(r, c);
    }
}

void GridCtrl::ClampFocusAndScroll() {
  if (focus_.IsValid() && (!IsValid(focus_) || IsCellFixed(focus_.row, focus_.col))) focus_ = CellId{};
  // The upper bound is never below fixedRows_, because std::clamp needs an ordered range. With one
  // row that is fixed, topRow_ becomes 1, one past the end, so users of topRow_ must check it.
  topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, GetRowCount() - 1));
  leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, GetColumnCount() - 1));
}

// Also answers for cells that are scrolled away. With one fixed row, topRow_ 3 and heights of 20,
// row 4 starts at 40, but row 2 starts at 20 - 20 = 0, on top of the heading. Callers that draw or
// hit-test must therefore leave out the rows and columns between the fixed ones and the first
// scrolled one.
Rect GridCtrl::GetCellRect(int row, int col) const {
  if (!IsValid(row, col)) return Rect{};
  auto offset = [](const auto& size, int index, int fixed, int first) {
    int pos = 0;
    for (int i = 0; i < std::min(index, fixed); ++i) pos += size(i);
    if (index < fixed) return pos;
    if (index >= first)
      for (int i = first; i < index; ++i) pos += size(i);
    else
      for (int i = index; i < first; ++i) pos -= size(i);
    return pos;
  };
  const int y = offset([this](int i) { return GetRowHeight(i); }, row, fixedRows_, topRow_);
  const int x = offset([this](int i) { return GetColumnWidth(i); }, col, fixedCols_, leftCol_);
  return Rect{x, y, x + GetColumnWidth(col), y + GetRowHeight(row)};
}

CellId GridCtrl::CellFromPoint(Point p) const {
  for (int r = 0; r < GetRowCount(); ++r) {
    if (r >= fixedRows_ && r < topRow_) continue;
    for (int c = 0; c < GetColumnCount(); ++c) {
      if (c >= fixedCols_ && c < leftCol_) continue;
      if (GetCellRect(r, c).Contains(p)) return CellId{r, c};
    }
  }
  return CellId{};
}

// A cell that is partly cut off at the right or bottom edge still counts as visible, so Paint
// draws it.
bool GridCtrl::IsCellVisible(int row, int col) const {
  if (!IsValid(row, col)) return false;
  if ((row >= fixedRows_ && row < topRow_) || (col >= fixedCols_ && col < leftCol_)) return false;
  const Rect r = GetCellRect(row, col);
  const Rect client = S().IsWindow(hwnd_) ? S().GetClientRect(hwnd_) : Rect{};
  return r.left < client.right && r.top < client.bottom;
}

// Gives an empty CellId when there are no data cells, since topRow_ or leftCol_ then points past
// the end.
CellId GridCtrl::GetTopleftNonFixedCell() const {
  CellId c{topRow_, leftCol_};
  return IsValid(c) && !IsCellFixed(c.row, c.col) ? c : CellId{};
}

int GridCtrl::VisibleDataRows() const {
  const Rect client = S().IsWindow(hwnd_) ? S().GetClientRect(hwnd_) : Rect{};
  int room = client.Height();
  for (int r = 0; r < fixedRows_; ++r) room -= GetRowHeight(r);
  return room;  // pixels left for scrolled rows
}

// A row above the view becomes the top row; for one below, topRow_ advances until the rows from
// there to the target fit. With room for 60 pixels, heights of 20 and topRow_ 1, row 5 needs 100,
// 80, then 60, so topRow_ ends at 3. A row taller than the room stops the loop at the top. Columns
// work the same way, and fixed cells cause no scrolling along their own axis.
bool GridCtrl::EnsureVisible(int row, int col) {
  if (!IsValid(row, col)) return false;
  const int oldTop = topRow_, oldLeft = leftCol_;
  if (row >= fixedRows_) {
    if (row < topRow_) topRow_ = row;
    const int room = VisibleDataRows();
    auto span = [this](int from, int to) {
      int h = 0;
      for (int r = from; r <= to; ++r) h += GetRowHeight(r);
      return h;
    };
    while (topRow_ < row && span(topRow_, row) > room) ++topRow_;
  }
  if (col >= fixedCols_) {
    if (col < leftCol_) leftCol_ = col;
    const Rect client = S().IsWindow(hwnd_) ? S().GetClientRect(hwnd_) : Rect{};
    int room = client.Width();
    for (int c = 0; c < fixedCols_; ++c) room -= GetColumnWidth(c);
    auto span = [this](int from, int to) {
      int w = 0;
      for (int c = from; c <= to; ++c) w += GetColumnWidth(c);
      return w;
    };
    while (leftCol_ < col && span(leftCol_, col) > room) ++leftCol_;
  }
  if (oldTop != topRow_ || oldLeft != leftCol_) Invalidate();
  return true;
}

void GridCtrl::ScrollToBottom() {
  const int last = GetRowCount() - 1;
  if (last < fixedRows_) return;
  // Passing the current left column keeps the horizontal position; column 0 serves when there are
  // no scrolled columns.
  EnsureVisible(last, std::max(leftCol_, fixedCols_) < GetColumnCount() ? std::max(leftCol_, fixedCols_) : 0);
}

// Without a focus, the first key press lands on the top left data cell shown and does not move
// further. Steps stop at the edges, and the parent is notified even when the cell stays the same.
void GridCtrl::MoveFocusBy(int dRow, int dCol) {
  if (GetRowCount() <= fixedRows_ || GetColumnCount() <= fixedCols_) return;
  CellId c = IsValid(focus_) ? focus_ : GetTopleftNonFixedCell();
  if (!c.IsValid()) return;
  if (IsValid(focus_)) {
    c.row = std::clamp(c.row + dRow, fixedRows_, GetRowCount() - 1);
    c.col = std::clamp(c.col + dCol, fixedCols_, GetColumnCount() - 1);
  }
  SetFocusCell(c);
  SelectOnly(c.row, c.col);
  EnsureVisible(c.row, c.col);
  NotifyParent(GVN_SELCHANGED, c.row, c.col);
}

// ---- measuring and painting ----

Size GridCtrl::GetTextExtent(int, int, std::u16string_view text) const {
  FontHandle f = S().IsWindow(hwnd_) ? S().GetFont(hwnd_) : DefaultGuiFont();
  return Size{TextWidth(*f, text), GetFontMetricsModel().Metrics(*f).height};
}

void GridCtrl::AutoSizeColumns(int minimumWidth) {
  const int lineHeight = GetTextExtent(0, 0, u"X").cy;
  std::vector<int> lines(static_cast<std::size_t>(GetRowCount()), 1);
  for (int col = 0; col < GetColumnCount(); ++col) {
    // Starting from the present width without its margins is what keeps a column from narrowing. A
    // width of 64 counts as 58; text 80 wide makes the column 86.
    int width = std::max(minimumWidth, colWidths_[static_cast<std::size_t>(col)] - 2 * kCellMargin - 2);
    for (int row = 0; row < GetRowCount(); ++row) {
      const std::u16string text = GetItemText(row, col);
      int count = 0;
      // The test includes the end position, so an empty text counts as one line and "A\nB" as two;
      // a trailing line break adds an empty line.
      for (std::size_t start = 0; start <= text.size(); ++count) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        width = std::max(width, GetTextExtent(row, col, std::u16string_view(text).substr(start, end - start)).cx);
        start = end + 1;
      }
      lines[static_cast<std::size_t>(row)] = std::max(lines[static_cast<std::size_t>(row)], count);
    }
    colWidths_[static_cast<std::size_t>(col)] = width + 2 * kCellMargin + 2;
  }
  // Only fixed rows get a new height, replacing one set earlier: two lines of 13 give 2 * 13 + 6 =
  // 32. The height is then explicit and no longer follows a change of font.
  for (int row = 0; row < GetFixedRowCount(); ++row)
    SetRowHeight(
        row, std::max(GetDefaultRowHeight(), lines[static_cast<std::size_t>(row)] * lineHeight + 2 * kCellMargin + 2));
  Invalidate();
}

// Does nothing outside the grid or without a window, so the setters can call it at all times.
void GridCtrl::RedrawCell(int row, int col) {
  if (!IsValid(row, col) || !S().IsWindow(hwnd_)) return;
  Rect r = GetCellRect(row, col);
  S().InvalidateRect(hwnd_, &r, true);
}

void GridCtrl::RedrawColumn(int col) {
  for (int r = 0; r < GetRowCount(); ++r) RedrawCell(r, col);
}

void GridCtrl::RedrawRow(int row) {
  for (int c = 0; c < GetColumnCount(); ++c) RedrawCell(row, c);
}

void GridCtrl::Invalidate() {
  if (S().IsWindow(hwnd_)) S().InvalidateRect(hwnd_, nullptr, true);
}

// Changes made while painting is off leave nothing on screen, so turning it on invalidates the
// whole grid.
void GridCtrl::SetRedraw(bool on, bool updateNow) {
  if (!S().IsWindow(hwnd_)) return;
  S().SetRedraw(hwnd_, on);
  if (on) {
    Invalidate();
    if (updateNow) S().UpdateWindow(hwnd_);
  }
}

void GridCtrl::SetGridFont(FontHandle font, bool redraw) {
  if (S().IsWindow(hwnd_)) S().SetFont(hwnd_, std::move(font), redraw);
}

// Fills the whole client area first, which is why WM_ERASEBKGND can answer 1 without erasing.
// EndPaint is called even when there is no device context, to pair with BeginPaint.
void GridCtrl::Paint() {
  DeviceContext* dc = S().BeginPaint(hwnd_);
  if (dc) {
    const Rect client = S().GetClientRect(hwnd_);
    dc->FillRect(client, GetSysColor(COLOR_WINDOW));
    for (int r = 0; r < GetRowCount(); ++r)
      for (int c = 0; c < GetColumnCount(); ++c) {
        if (!IsCellVisible(r, c)) continue;
        GetCell(r, c)->Draw(*dc, GetCellRect(r, c), *this, IsCellFixed(r, c));
      }
  }
  S().EndPaint(hwnd_);
}

LResult GridCtrl::NotifyParent(int code, int row, int col) {
  if (!S().IsWindow(hwnd_)) return 0;
  NmGridView nm;
  nm.hdr.code = code;
  nm.iRow = row;
  nm.iColumn = col;
  return S().SendNotify(hwnd_, nm.hdr);
}

// ---- mouse ----

void GridCtrl::OnLButtonDownProcess(unsigned, Point p) {
  const CellId hit = CellFromPoint(p);
  // This is read before the focus moves: taking the focus from an open editor ends the edit, and
  // the press that closed it would then look like a second click and open it again.
  const bool wasFocus = hit.IsValid() && hit == focus_ && !editor_;
  if (S().IsWindow(hwnd_) && S().GetFocus() != hwnd_) S().SetFocus(hwnd_);
  if (editor_) EndEditing();
  // The position is checked against the present size, because ending the edit may have run code
  // that removed rows or columns.
  if (!IsValid(hit)) return;
  if (IsCellFixed(hit.row, hit.col)) {
    // A click on a column heading adds that column's data cells to the selection; cells selected
    // before stay so, and the focus does not move.
    if (headerSort_ && hit.row < fixedRows_ && hit.col >= fixedCols_)
      for (int r = fixedRows_; r < GetRowCount(); ++r) {
        GridCellBase* cell = GetCell(r, hit.col);
        cell->SetState(cell->GetState() | GVIS_SELECTED);
        RedrawCell(r, hit.col);
      }
    return;
  }
  GridCellBase* cell = GetCell(hit.row, hit.col);
  const Rect rc = GetCellRect(hit.row, hit.col);
  // The cell gets the point relative to its own corner: a press at (70, 25) in a cell at (64, 19)
  // arrives as (6, 6). When it answers true, it has used up the click, and focus and selection
  // stay as they were.
  if (cell->OnClick(Point{p.x - rc.left, p.y - rc.top}, rc)) {
    RedrawCell(hit.row, hit.col);
    return;
  }
  // The first press on a cell selects it; a press on the cell that already has the focus opens the
  // editor.
  if (wasFocus && editable_ && !listMode_ && cell->IsEditable()) {
    EditCell(hit.row, hit.col);
    return;
  }
  SetFocusCell(hit);
  SelectOnly(hit.row, hit.col);
  EnsureVisible(hit.row, hit.col);
  // Sent last, so the parent finds focus, selection and scroll position already updated.
  NotifyParent(GVN_SELCHANGED, hit.row, hit.col);
}

LResult GridCtrl::OnRButtonDownProcess(const MessageCall& call) { return call.Default(); }

}  // namespace platform::win
