// The fixture of the grid control's tests: a grid with digit cells between two edits in a window whose
// spy logs the grid's notifications.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/WindowTestSupport.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/grid/GridCtrl.h"

namespace wintest {

using Log = std::vector<std::string>;
// Each UTF-16 unit is narrowed to one char, so only ASCII text comes through unchanged, which
// covers the digits and '-' of these cells.
inline std::string Utf8(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// A cell that takes digits and '-' only and is in error while its text does not parse as an integer.
class DigitCell : public GridCell {
 public:
  explicit DigitCell(Log* log) : log_(log) {}
  bool IsCharAllowed(char16_t c) override { return (c >= u'0' && c <= u'9') || c == u'-'; }
  // The mark is set before the line is logged, and refused text is logged too: an entry shows an
  // attempt, the return value its outcome.
  bool ValidateAndCommit(int row, int col, const std::u16string& text) override {
    SetErrorMark(!Parses(text));
    log_->push_back("commit " + std::to_string(row) + "," + std::to_string(col) + " " + Utf8(text));
    return !GetErrorMark();
  }
  bool ValidateEdit(const std::u16string& text) override { return Parses(text); }
  // Empty text and a lone '-' are refused first, because all_of is true for an empty range. A
  // leading '-' is skipped, so "-12" passes and "1-2" fails. Only the form is checked, not whether
  // the number fits an int.
  static bool Parses(const std::u16string& t) {
    if (t.empty() || t == u"-") return false;
    return std::all_of(t.begin() + (t[0] == u'-' ? 1 : 0), t.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  }

 private:
  Log* log_;
};

class TestGrid : public GridCtrl {
 public:
  // The overrides below use this pointer unchecked, so SetUp sets it before it creates the grid.
  Log* log = nullptr;
  using GridCtrl::NotifyParent;

 protected:
  void OnInPlaceTextChanged() override { log->push_back("changed"); }
  void OnEndEditCell(int row, int col, const std::u16string& text) override {
    log->push_back("end " + Utf8(text));
    GridCtrl::OnEndEditCell(row, col, text);
  }
  LResult OnRButtonDownProcess(const MessageCall& call) override {
    log->push_back("rbutton");
    return GridCtrl::OnRButtonDownProcess(call);
  }
};

class GridTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    spy.onMessage = [this](const MessageCall& call, LResult&) {
      if (call.Msg() == WM_NOTIFY) {
        auto* nm = reinterpret_cast<const NmGridView*>(call.msg.lParam);
        log.push_back("notify " + std::to_string(nm->hdr.code) + " " + std::to_string(nm->iRow) + "," +
                      std::to_string(nm->iColumn));
        return true;
      }
      return false;
    };
    dlg = TopLevel(u"Main", &spy);
    before = Child(dlg, kEditClass, 10, WS_TABSTOP);
    grid.log = &log;
    ASSERT_TRUE(grid.Create(Rect{0, 30, 300, 130}, dlg, 20));
    after = Child(dlg, kEditClass, 30, WS_TABSTOP, Rect{0, 140, 80, 160});
    grid.SetColumnCount(3);
    grid.SetRowCount(4);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int r = 1; r < 4; ++r)
      for (int c = 1; c < 3; ++c) {
        auto cell = std::make_unique<DigitCell>(&log);
        // The copy comes before SetText so that it cannot replace the new text. The texts are the
        // digits 1 to 6, row by row: row 3, column 2 gives (3 - 1) * 2 + 2 = 6.
        cell->CopyFrom(*grid.GetCell(r, c));
        cell->SetText(std::u16string(1, char16_t(u'0' + (r - 1) * 2 + c)));
        grid.ReplaceCell(r, c, std::move(cell));
      }
    log.clear();
  }
  Point Centre(int row, int col) const {
    Rect r = grid.GetCellRect(row, col);
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Declared before the grid, and so destroyed after it, because the grid and its cells hold
  // pointers to it.
  Log log;
  Spy spy{nullptr, "dlg"};
  Hwnd dlg = kNoWindow, before = kNoWindow, after = kNoWindow;
  TestGrid grid;
};

}  // namespace wintest
