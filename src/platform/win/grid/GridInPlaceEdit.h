// The grid's in-place editor: the handler of the edit child that edits one cell (see GridCtrl.h).
#pragma once

#include <string>
#include <utility>

#include "platform/win/grid/GridCtrl.h"

namespace platform::win {

class GridCtrl::InPlaceEdit : public WindowHandler {
 public:
  InPlaceEdit(GridCtrl& g, int cellRow, int cellCol, std::u16string firstText)
      : grid(g), row(cellRow), col(cellCol), initial(std::move(firstText)) {}

  LResult OnMessage(const MessageCall& call) override;
  // After every change of the text: the cell's ValidateAndCommit, the grid's hook, a repaint.
  void TextChanged();

  GridCtrl& grid;
  int row;
  int col;
  std::u16string initial;
  Hwnd hwnd = kNoWindow;
  bool closing = false;
};

}  // namespace platform::win
