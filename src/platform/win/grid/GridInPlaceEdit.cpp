/*
 * Runs the editing of one grid cell in a child edit window. EditCell builds the window with an
 * InPlaceEdit as its handler and keeps that in editor_; OnMessage filters characters and turns
 * ending keys or a loss of focus into CloseEditor. CloseEditor takes the text and hands it on to
 * FinishEdit, which stores it or puts the old text back. A closed handler waits in retired_ until
 * ReapEditors frees it, because a close often starts inside that handler's own OnMessage.
 */
#include "platform/win/grid/GridInPlaceEdit.h"

#include <algorithm>

#include "platform/win/controls/ControlHelpers.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/dialogs/Dialog.h"

namespace platform::win {

using controls::S;

namespace {

constexpr int kEditorId = 1;

}  // namespace

LResult GridCtrl::InPlaceEdit::OnMessage(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    // Claims the keys a dialog would otherwise use for its own navigation, so Tab, Enter, Escape
    // and the arrows arrive as WM_KEYDOWN.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_KEYDOWN:
      switch (m.wParam) {
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_UP:
        case VK_DOWN:
          // While closing is set the key is still swallowed, but no second close starts.
          if (!closing) grid.CloseEditor(static_cast<unsigned>(m.wParam), false, false);
          return 0;
        default: return call.Default();
      }
    case WM_CHAR: {
      const char16_t c = static_cast<char16_t>(m.wParam);
      // WM_KEYDOWN has dealt with these keys already, so their characters must not reach the edit
      // as well.
      if (c == u'\t' || c == u'\r' || c == 0x1B) return 0;
      // Codes below 0x20, such as backspace (8), skip the cell's filter, so they still edit the
      // text.
      if (c >= 0x20) {
        GridCellBase* cell = grid.GetCell(row, col);
        if (cell && !cell->IsCharAllowed(c)) return 0;
      }
      return call.Default();
    }
    case kReflectBase + WM_COMMAND:
      if (static_cast<int>(HiWord(m.wParam)) == EN_CHANGE) {
        TextChanged();
        return 0;
      }
      return call.Default();
    case kReflectBase + WM_CTLCOLOREDIT: {
      GridCellBase* cell = grid.GetCell(row, col);
      return BrushResult(cell && cell->GetErrorMark() ? kGridErrorColor : kGridWhite);
    }
    case WM_KILLFOCUS: {
      // The edit finishes its own focus handling first; the close then only posts the removal of
      // the window.
      LResult r = call.Default();
      if (!closing) grid.CloseEditor(0, true, false);
      return r;
    }
    default: return call.Default();
  }
}

void GridCtrl::InPlaceEdit::TextChanged() {
  const std::u16string text = S().GetWindowText(hwnd);
  if (GridCellBase* cell = grid.GetCell(row, col)) cell->ValidateAndCommit(row, col, text);
  grid.OnInPlaceTextChanged();
  // The cell or the hook may have destroyed the edit, so it is tested before the repaint. The
  // repaint also refreshes the error colour, which WM_CTLCOLOREDIT picks from the cell's mark.
  if (S().IsWindow(hwnd)) {
    S().InvalidateRect(hwnd, nullptr, true);
    S().UpdateWindow(hwnd);
  }
}

// ---- editing ----

CellId GridCtrl::GetEditCell() const { return editor_ ? CellId{editor_->row, editor_->col} : CellId{}; }

Hwnd GridCtrl::GetInPlaceEdit() const { return editor_ && S().IsWindow(editor_->hwnd) ? editor_->hwnd : kNoWindow; }

bool GridCtrl::EditCell(int row, int col, char16_t firstChar) {
  if (!editable_ || !S().IsWindow(hwnd_) || !IsValid(row, col) || IsCellFixed(row, col)) return false;
  if (GridCellBase* c = GetCell(row, col); !c || !c->IsEditable()) return false;
  // An editor still open commits its text before the new one starts.
  if (editor_) EndEditing();
  ReapEditors();
  SetFocusCell(row, col);
  SelectOnly(row, col);
  EnsureVisible(row, col);
  // Looked up again: closing the previous editor notifies the parent, whose code may have changed
  // the grid.
  GridCellBase* cell = GetCell(row, col);
  if (!cell) return false;
  NotifyParent(GVN_BEGINLABELEDIT, row, col);
  auto ed = std::make_unique<InPlaceEdit>(*this, row, col, cell->GetText());
  // Measured after EnsureVisible, since scrolling moves the cell. The edit sits one pixel inside
  // it: a cell from 10 to 90 gives an edit from 11 to 89.
  Rect r = GetCellRect(row, col);
  r.left += 1;
  r.top += 1;
  r.right -= 1;
  r.bottom -= 1;
  CreateParams p;
  p.className = kEditClass;
  p.text = cell->GetText();
  p.style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ((cell->GetFormat() & DT_RIGHT) ? ES_RIGHT : 0u);
  p.rect = r;
  p.parent = hwnd_;
  p.id = kEditorId;
  p.handler = ed.get();
  Hwnd eh = S().CreateWindowEx(p);
  if (eh == kNoWindow) return false;
  ed->hwnd = eh;
  edit::LimitText(eh, std::max(0, cell->GetTextLimit()));
  // Everything is selected, so the first typed character replaces the old text.
  edit::SetSel(eh, 0, -1);
  // Set before SetFocus, so code that runs during the focus change already finds the open editor.
  editor_ = std::move(ed);
  S().SetFocus(eh);
  // The focus change may have closed the editor again, hence the new test. Sending the character
  // as WM_CHAR takes it through the same filter as typed input.
  if (firstChar != 0 && editor_ && S().IsWindow(eh)) S().SendMessage(eh, WM_CHAR, firstChar, 1);
  return true;
}

void GridCtrl::EndEditing() {
  if (editor_) CloseEditor(0, false, true);
}

void GridCtrl::OnEndEditCell(int row, int col, const std::u16string& text) { FinishEdit(row, col, text); }

// A cell that no longer exists refuses nothing.
bool GridCtrl::ValidateEdit(int row, int col, const std::u16string& text) {
  GridCellBase* c = GetCell(row, col);
  return !c || c->ValidateEdit(text);
}

// The new text is stored before it is validated and taken back on refusal: with "12" in the cell
// and "abc" refused, "12" returns. The parent hears GVN_ENDLABELEDIT only for an accepted text.
void GridCtrl::FinishEdit(int row, int col, const std::u16string& text) {
  GridCellBase* cell = GetCell(row, col);
  if (!cell) return;
  const std::u16string old = cell->GetText();
  cell->SetText(text);
  if (ValidateEdit(row, col, text)) {
    if (GridCellBase* c = GetCell(row, col)) c->SetState(c->GetState() | GVIS_MODIFIED);
    NotifyParent(GVN_ENDLABELEDIT, row, col);
  } else if (GridCellBase* c = GetCell(row, col)) {
    c->SetText(old);  // a refused text does not stay in the cell
  }
  RedrawCell(row, col);
}

// Climbs from the grid's parent and stops at a dialog or at the first window without WS_CHILD, so
// the result can be a top-level window that is no dialog.
Hwnd GridCtrl::DialogOf() const {
  Hwnd d = S().GetParent(hwnd_);
  while (d != kNoWindow && !IsDialogWindow(d) && (S().GetStyle(d) & WS_CHILD)) d = S().GetParent(d);
  return d;
}

void GridCtrl::CloseEditor(unsigned key, bool fromKillFocus, bool byGrid) {
  if (!editor_) return;
  InPlaceEdit& e = *editor_;
  // Set before the focus moves below, because the WM_KILLFOCUS this causes would otherwise ask for
  // another close.
  e.closing = true;
  // This empties editor_, so a nested CloseEditor returns at once, while e stays valid because
  // retired_ now owns it.
  retired_.push_back(std::move(editor_));
  // Copied out because the callbacks below may open another editor, and EditCell then reaps e.
  const Hwnd eh = e.hwnd;
  const int row = e.row, col = e.col;
  // Escape puts the starting text back and then follows the normal commit path.
  if (key == VK_ESCAPE && S().IsWindow(eh)) S().SetWindowText(eh, e.initial);
  const std::u16string text = S().IsWindow(eh) ? S().GetWindowText(eh) : std::u16string();
  const bool shift = S().IsKeyDown(VK_SHIFT);
  if (fromKillFocus) {
    // The focus is moving away right now: the window goes once that move is done.
    S().PostMessage(hwnd_, ReapMessage());
  } else {
    if (S().GetFocus() == eh && S().IsWindow(hwnd_)) S().SetFocus(hwnd_);
    // If the focus would not leave the edit, its window stays for ReapEditors.
    if (S().IsWindow(eh) && S().GetFocus() != eh) S().DestroyWindow(eh);
  }
  if (byGrid)
    FinishEdit(row, col, text);
  else
    OnEndEditCell(row, col, text);
  switch (key) {
    case VK_TAB:
      // Tab either leaves for the dialog's next control or moves one column; Shift reverses both.
      if (tabLeaves_) {
        Hwnd dlg = DialogOf();
        Hwnd next = dlg != kNoWindow ? GetNextDlgTabItem(dlg, hwnd_, shift) : kNoWindow;
        if (next != kNoWindow && next != hwnd_) S().SetFocus(next);
      } else {
        MoveFocusBy(0, shift ? -1 : 1);
      }
      break;
    case VK_UP: MoveFocusBy(-1, 0); break;
    case VK_DOWN: MoveFocusBy(1, 0); break;
    default: break;
  }
}

void GridCtrl::ReapEditors() {
  std::vector<std::unique_ptr<InPlaceEdit>> keep;
  for (auto& e : retired_) {
    if (S().IsWindow(e->hwnd) && S().GetFocus() == e->hwnd) {
      keep.push_back(std::move(e));  // still losing the focus
      continue;
    }
    if (S().IsWindow(e->hwnd)) S().DestroyWindow(e->hwnd);
  }
  // Dropping the old list frees the handlers whose windows were destroyed above.
  retired_ = std::move(keep);
}

}  // namespace platform::win
