// The cells of the grid control (GridCtrl.h): the cell base with its text, state, format, colours,
// error mark and editor hooks; the plain text cell; the check-box cell.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/paint/DeviceContext.h"
#include "platform/win/WindowTypes.h"

namespace platform::win {

// Cell state bits.
enum : unsigned {
  GVIS_FOCUSED = 0x01,
  GVIS_SELECTED = 0x02,
  GVIS_READONLY = 0x08,
  GVIS_MODIFIED = 0x80,
};

inline constexpr ColorRef kGridErrorColor = 0x0000FF;  // red
inline constexpr ColorRef kGridWhite = 0xFFFFFF;

struct CellId {
  int row = -1;
  int col = -1;
  bool IsValid() const { return row >= 0 && col >= 0; }
  friend bool operator==(const CellId&, const CellId&) = default;
};

class GridCtrl;

// A cell: text, state bits, format (DrawText flags), colours (CLR_DEFAULT: the grid's default), an
// error mark and the text limit of its in-place editor.
class GridCellBase {
 public:
  GridCellBase() = default;
  GridCellBase(const GridCellBase&) = delete;
  GridCellBase& operator=(const GridCellBase&) = delete;
  virtual ~GridCellBase() = default;

  // Takes over another cell's properties (text, state, format, colours, error mark, text limit).
  virtual void CopyFrom(const GridCellBase& other);

  virtual void SetText(std::u16string_view text) { text_ = text; }
  virtual std::u16string GetText() const { return text_; }
  unsigned GetState() const { return state_; }
  virtual void SetState(unsigned state) { state_ = state; }
  unsigned GetFormat() const { return format_; }
  void SetFormat(unsigned format) { format_ = format; }
  ColorRef GetTextClr() const { return textClr_; }
  void SetTextClr(ColorRef c) { textClr_ = c; }
  ColorRef GetBackClr() const { return backClr_; }
  void SetBackClr(ColorRef c) { backClr_ = c; }
  bool GetErrorMark() const { return errorMark_; }
  void SetErrorMark(bool on) { errorMark_ = on; }
  int GetTextLimit() const { return textLimit_; }
  virtual void SetTextLimit(int n) { textLimit_ = n; }
  bool IsReadOnly() const { return (state_ & GVIS_READONLY) != 0; }

  // The grid the cell is placed in (null while it is not).
  GridCtrl* GetGrid() const { return grid_; }

  // The in-place editor's hooks.
  virtual bool IsCharAllowed(char16_t) { return true; }
  virtual bool ValidateAndCommit(int /*row*/, int /*col*/, const std::u16string& /*text*/) { return true; }
  // The cell's own validation of an edited text (asked by the grid's ValidateEdit).
  virtual bool ValidateEdit(const std::u16string& /*text*/) { return true; }

  // Whether the grid may open its in-place editor on the cell.
  virtual bool IsEditable() const { return !IsReadOnly(); }
  // A left click inside the cell (cell-relative point); true when the cell used it.
  virtual bool OnClick(Point, const Rect& /*cellRect*/) { return false; }
  virtual void Draw(DeviceContext& dc, const Rect& r, const GridCtrl& grid, bool fixed) const;

 private:
  friend class GridCtrl;
  std::u16string text_;
  unsigned state_ = 0;
  unsigned format_ = 0;
  ColorRef textClr_ = CLR_DEFAULT;
  ColorRef backClr_ = CLR_DEFAULT;
  bool errorMark_ = false;
  int textLimit_ = 0;
  GridCtrl* grid_ = nullptr;
};

// The plain text cell.
class GridCell : public GridCellBase {};

// A cell with a check box at its left; a click in the box toggles the check.
class GridCellCheck : public GridCell {
 public:
  bool GetCheck() const { return checked_; }
  void SetCheck(bool on) { checked_ = on; }
  bool IsEditable() const override { return false; }
  bool OnClick(Point p, const Rect& cellRect) override;
  void Draw(DeviceContext& dc, const Rect& r, const GridCtrl& grid, bool fixed) const override;
  static Rect CheckBoxRect(const Rect& cellRect);

 private:
  bool checked_ = false;
};

}  // namespace platform::win
