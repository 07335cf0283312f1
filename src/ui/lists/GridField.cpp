/*
 * Implements an editable grid with typed number cells and the sub-editor that drives it with
 * insert, delete, append and clear buttons. Row 0 holds headings and column 0 row numbers, so the
 * sub-editor's data indexes are one less than the grid's. An ended edit runs through the field's
 * ValidateEdit: the cell checks its text, the sub-editor may refuse it, and the owning editor
 * hears of the change and of errors. Row buttons change the rows, renumber and validate them, then
 * settle focus and commit. SetupGrid must run before columns or rows are filled in, as
 * AttachToEditor does.
 */
#include "ui/lists/GridField.h"

#include <algorithm>
#include <cstdio>

#include "foundation/messages/UserMessage.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EditFieldChars.h"

using namespace platform::win;

namespace {

WindowSystem& S() { return System(); }

constexpr unsigned kHeadingFormat = 0x2011;
constexpr unsigned kNumberFormat = 0x826;
constexpr unsigned kCornerFormat = 37;

// The text comes in by value, so the stored heading keeps its placeholders and can be filled in
// again after a change of units.
CStr Replaced(CStr text, const char16_t* key, const CStr& value) {
  text.ReplaceUntilGone(CStr(key), value);
  return text;
}

}  // namespace

// ---- column descriptions ----

template <typename T>
CStr CHVColumnInfo<T>::GetHeading() const {
  if (!m_definition) return m_heading;
  return Replaced(m_heading, u"%Unit", m_definition->GetUnitLabelText());
}

template <typename T>
CStr CHVColumnInfo<T>::GetSubHeading() const {
  if (!m_definition) return m_subHeading;
  // The label and limits are fetched anew at each call, which is why RefreshUnits gets a current
  // text just by asking again.
  CStr s = Replaced(m_subHeading, u"%Unit", m_definition->GetUnitLabelText());
  s = Replaced(s, u"%min", m_definition->FormatDoubleText(static_cast<double>(m_definition->minimum)));
  return Replaced(s, u"%max", m_definition->FormatDoubleText(static_cast<double>(m_definition->maximum)));
}

// ---- cells ----

void CHVBaseGridCell::SetModified(bool on) { SetState(on ? GetState() | GVIS_MODIFIED : GetState() & ~GVIS_MODIFIED); }

void CHVBaseGridCell::UpdateBackColor() {
  // The order sets the priority: a cell without colouring is left alone, and an error shows even
  // on a read-only cell.
  if (m_noColouring) return;
  if (GetErrorMark())
    SetBackClr(kGridErrorColor);
  else if (IsReadOnly())
    SetBackClr(GetSysColor(COLOR_BTNFACE));
  else
    SetBackClr(kGridWhite);
}

CHVGridField* CHVBaseGridCell::GetGridField() const { return dynamic_cast<CHVGridField*>(GetGrid()); }

template <typename T>
void CHVNumericGridCell<T>::SetNumberDef(const CTypedNumberDefBase* definition) {
  // The cast is unchecked. A definition of another number type here would be read as the wrong
  // structure, so the cell and its column must be made with the same T.
  m_definition = static_cast<const STypedNumberDef<T>*>(definition);  // the column's definition is of the cell's type
  m_charClass = std::is_same_v<T, double> ? kCharDecimal : kCharSignedInt;
  if (!m_definition) return;
  // The width is worked out from the maximum in display units, since that is what the user types.
  // A format width of 8 gives a text limit of 9. Changing the definition therefore has to go
  // through here to keep the limit matching.
  const double display = m_definition->units.ToDisplay(static_cast<double>(m_definition->maximum));
  SNumberFormat f = MakeRangeNumberFormat(MakeWidthNumberFormat(*m_definition, m_definition->fieldFormat), display);
  SetTextLimit(f.width > 0 ? f.width + 1 : 0);  // a format without a width sets no limit
}

template <typename T>
bool CHVNumericGridCell<T>::IsCharAllowed(char16_t c) {
  return IsCharAllowedForOptions(c, m_charClass);
}

template <typename T>
bool CHVNumericGridCell<T>::ValidateEdit(const std::u16string& typed) {
  // Without a definition any text passes, and the cell's code and error mark stay as they were.
  if (!m_definition) return true;
  CStr text(typed);
  text.Trim();
  if (text.IsEmpty()) {
    if (m_emptyAllowed) {
      // An allowed empty text is stored as zero, so empty and zero cannot be told apart
      // afterwards. Where empty is not allowed, the old value stays and the code says that input
      // is missing.
      m_value = T{};
      m_code = kCellValid;
    } else {
      m_code = kCellEmpty;
    }
  } else {
    int stop = 0;
    T value{};
    if (!m_definition->ParseUnitText(text, stop, value)) {
      // The stop position separates two failures. For "12x" a stop at 2 lies inside the text and
      // gives kCellStopped, while a stop at 0 or at the end gives kCellBadNumber. In both cases
      // m_value keeps its last valid number.
      m_code = (stop > 0 && stop < static_cast<int>(text.Text().size())) ? kCellStopped : kCellBadNumber;
    } else if (!m_rangeCheck) {
      m_code = kCellValid;
      m_value = value;
    } else if (m_definition->IsValueInUnitRange(value)) {
      m_code = kCellValid;
      // What is stored is the clamped value, not the parsed one. The range test comes first, so a
      // value outside the range is refused and not pulled to the limit.
      m_value = m_definition->ClampAsDisplayed(value);
    } else {
      m_code = kCellBadNumber;
    }
  }
  // A typed 0 in a cell that may be empty is blanked as well, matching what RefreshText shows for
  // zero.
  if (m_code == kCellValid && m_emptyAllowed && m_value == T{}) SetText(u"");
  SetErrorMark(m_code != kCellValid);
  UpdateBackColor();
  return m_code == kCellValid;
}

template <typename T>
bool CHVNumericGridCell<T>::ValidateAndCommit(int row, int col, const std::u16string& text) {
  // The grid is asked just after the cell's own check has passed. Its refusal changes the code
  // after ValidateEdit has set the mark, so mark and colour are set once more below.
  if (ValidateEdit(text)) {
    CHVGridField* grid = GetGridField();
    if (grid && !grid->CommitText(row, col, CStr(text))) m_code = kCellRefused;
  }
  SetErrorMark(m_code != kCellValid);
  UpdateBackColor();
  return m_code == kCellValid;
}

template <typename T>
void CHVNumericGridCell<T>::RefreshText() {
  // The text is rebuilt from m_value and not from what the cell shows, which is how a change of
  // units reformats it. A value outside the range is still displayed, but with the error mark.
  m_code = kCellValid;
  if (m_definition && m_rangeCheck && !m_definition->IsValueInUnitRange(m_value)) m_code = kCellBadNumber;
  SetErrorMark(m_code != kCellValid);
  UpdateBackColor();
  if (!m_definition || (m_emptyAllowed && m_value == T{})) {
    SetText(u"");
    return;
  }
  CStr t = m_definition->FormatNumberForField(static_cast<double>(m_value));
  t.Trim();
  SetText(t.Text());
}

// The member templates are defined in this source file, so other sources can link just the types
// instantiated here. A further number type needs its own lines here and at the end.
template class CHVColumnInfo<double>;
template class CHVColumnInfo<short>;
template class CHVNumericGridCell<double>;
template class CHVNumericGridCell<short>;

// ---- the grid field ----

CHVGridField::CHVGridField(int controlId, CHVGridSubEditor* subEditor)
    : CHVWindowField(controlId), m_subEditor(subEditor) {}

CHVGridField::CHVGridField() : CHVWindowField(0) {}

CHVGridField::~CHVGridField() = default;

bool CHVGridField::AttachToEditor(CHVEditorBase* editor) {
  bool newly = false;
  if (!AttachWindow(editor, &newly)) return false;
  BindWindow(GetSafeHwnd());
  // The window can be attached more than once, but the grid is built just the first time, so a
  // later attach does not wipe its contents. Setup comes before filling because it creates the
  // heading row and measures the character width.
  if (newly && m_subEditor) {
    m_subEditor->SetupGrid();
    m_subEditor->FillGrid();
  }
  return true;
}

LResult CHVGridField::WindowProc(const MessageCall& call) {
  const Message& m = call.msg;
  switch (m.msg) {
    case WM_SETFOCUS: {
      LResult r = GridWindowProc(call);
      OnSetFocus(HwndFrom(m.wParam));
      // The remembered cell comes first, then the base grid's own focus cell, then the default
      // cell. Going through SetFocusCell also brings back the highlight, the sub-heading and the
      // buttons.
      if (!IsValid(m_focus)) {
        if (IsValid(GetFocusCell()))
          SetFocusCell(GetFocusCell().row, GetFocusCell().col);
        else
          RestoreFocusCell();
      } else {
        SetFocusCell(m_focus.row, m_focus.col);
      }
      return r;
    }
    case WM_KILLFOCUS: {
      OnKillFocus(HwndFrom(m.wParam));
      if (IsValid(m_focus)) {
        // The buttons stay usable while a remembered cell exists. Clicking one takes the focus
        // from the grid first, and a button disabled at that moment could not be clicked.
        if (m_subEditor) m_subEditor->UpdateButtons(true);
        // Just the highlight is removed. m_focus is kept, so the row buttons still know which row
        // to work on.
        if (GridCellBase* c = GetCell(m_focus.row, m_focus.col)) c->SetState(c->GetState() & ~GVIS_SELECTED);
        RedrawCell(m_focus.row, m_focus.col);
      } else if (m_subEditor) {
        m_subEditor->UpdateButtons(false);
      }
      return GridWindowProc(call);
    }
    case kReflectBase + WM_NOTIFY: {
      const auto* nm = reinterpret_cast<const NmGridView*>(m.lParam);
      if (nm->hdr.code == GVN_SELCHANGED) {
        // The base grid has moved its selection by itself, so m_focus is brought in line with it
        // before the sub-editor is told.
        if (IsValid(nm->iRow, nm->iColumn)) SetFocusCell(nm->iRow, nm->iColumn);
        OnSelectionChanged();
        ShowSubHeading(nm->iColumn);
      }
      return GridWindowProc(call);
    }
    default: return GridWindowProc(call);
  }
}

bool CHVGridField::HasError() const {
  // Counting from 1 leaves out headings and row numbers, so the X in the corner is no error
  // itself. The search ends at the first mark, but a grid without errors is read in full: 20 rows
  // of 5 columns take 100 lookups.
  for (int r = 1; r < GetRowCount(); ++r)
    for (int c = 1; c < GetColumnCount(); ++c)
      if (GetCell(r, c)->GetErrorMark()) return true;
  return false;
}

void CHVGridField::NotifyModified() {
  if (!m_editor) return;
  // The editor is marked modified even when the input is in error, and then told which of the two
  // error states holds for the grid as a whole.
  m_editor->SetModified(true);
  if (HasError())
    m_editor->OnFieldError(this);
  else
    m_editor->OnFieldErrorCleared(this);
}

void CHVGridField::OnUnitSelectionChanged() {
  if (m_subEditor && m_subEditor->SuppressUnitRefresh()) return;
  RefreshUnits();
}

void CHVGridField::AddColumnInfo(int column, std::unique_ptr<CHVBaseColumnInfo> description) {
  // A column has at most one description. Replacing it hands the new definition to the cells
  // already there, while cells made later fetch theirs through GetColumnNumberDef. The loop has to
  // come before the move, which empties the pointer.
  auto it = std::find_if(m_columns.begin(), m_columns.end(), [&](const auto& d) { return d->GetColumn() == column; });
  if (it != m_columns.end()) {
    m_columns.erase(it);
    for (int r = 1; r < GetRowCount(); ++r)
      if (auto* cell = dynamic_cast<CHVBaseGridCell*>(GetCell(r, column)))
        cell->SetNumberDef(description->GetNumberDef());
  }
  m_columns.push_back(std::move(description));
}

CHVBaseColumnInfo* CHVGridField::GetColumnInfo(int column) const {
  for (const auto& d : m_columns)
    if (d->GetColumn() == column) return d.get();
  return nullptr;
}

bool CHVGridField::DeleteColumn(int column) {
  const bool done = GridCtrl::DeleteColumn(column);
  std::erase_if(m_columns, [&](const auto& d) { return d->GetColumn() == column; });
  return done;
}

const CTypedNumberDefBase* CHVGridField::GetColumnNumberDef(int column) const {
  CHVBaseColumnInfo* d = GetColumnInfo(column);
  return d ? d->GetNumberDef() : nullptr;
}

bool CHVGridField::PutTextCell(int row, int col, const CStr& text, int limit) {
  // Row and column are grid indexes here, heading included. Writing to row 5 of a grid with 3 rows
  // grows it to 6.
  if (row >= GetRowCount()) SetRowCount(row + 1);
  GridCellBase* old = GetCell(row, col);
  if (!old) return false;
  auto cell = std::make_unique<CHVBaseGridCell>();
  // Copying first lets the limit and the text set afterwards stand.
  cell->CopyFrom(*old);
  cell->SetTextLimit(limit);
  cell->SetText(text.Text());
  return ReplaceCell(row, col, std::move(cell)) != nullptr;
}

void CHVGridField::ShowSubHeading(int col) {
  if (!m_editor) return;
  CHVBaseColumnInfo* d = GetColumnInfo(col);
  // A column without a description clears the message, so the text of the column left behind does
  // not linger.
  m_editor->ShowFieldMessage(d ? d->GetSubHeading() : CStr());
}

CellId CHVGridField::SetFocusCell(int row, int col) {
  // The base decides where the focus lands, and its answer is remembered, not the requested cell.
  // It may be invalid, in which case the buttons are told so.
  m_focus = GridCtrl::SetFocusCell(row, col);
  const bool valid = IsValid(m_focus);
  if (valid) {
    EnsureVisible(m_focus.row, m_focus.col);
    GridCellBase* c = GetCell(m_focus.row, m_focus.col);
    // Focus in a child window counts as focus in the grid, so the highlight stays while a cell is
    // being edited in place.
    const bool focused = HasWindow() && (S().GetFocus() == GetSafeHwnd() || S().IsChild(GetSafeHwnd(), S().GetFocus()));
    const unsigned state = focused ? (c->GetState() | GVIS_SELECTED) : (c->GetState() & ~GVIS_SELECTED);
    if (state != c->GetState()) {
      c->SetState(state);
      RedrawCell(m_focus.row, m_focus.col);
    }
    if (focused) ShowSubHeading(m_focus.col);
  }
  if (m_subEditor) m_subEditor->UpdateButtons(valid);
  return m_focus;
}

CellId CHVGridField::SetFocusCellOrDefault(int row, int col) {
  // Row and column are replaced separately: (-1, 3) means the default row and column 3.
  return SetFocusCell(row == -1 ? m_default.row : row, col == -1 ? m_default.col : col);
}

void CHVGridField::RestoreFocusCell() {
  // A remembered cell is reused if it still exists and is not a heading. Otherwise the default is
  // looked up afresh, because rows may have come or gone since.
  if (IsValid(m_focus) && !IsCellFixed(m_focus.row, m_focus.col)) {
    SetFocusCell(m_focus.row, m_focus.col);
    return;
  }
  m_default = GetTopleftNonFixedCell();
  if (IsValid(m_default))
    SetFocusCell(m_default.row, m_default.col);
  else
    m_focus = CellId{};
  // When no free cell is left, SetFocusCell was not called, so the buttons must be told here.
  if (m_subEditor) m_subEditor->UpdateButtons(IsValid(m_focus));
}

void CHVGridField::SetCellError(int row, int col, bool valid, bool mayMark) {
  GridCellBase* c = GetCell(row, col);
  if (!c) return;
  // A valid cell loses its mark in any case. An invalid one with mayMark false keeps whatever mark
  // it had.
  if (valid)
    c->SetErrorMark(false);
  else if (mayMark)
    c->SetErrorMark(true);
  // The colour depends on the mark and the corner on all marks, so both are updated after the mark
  // has been set.
  if (auto* b = dynamic_cast<CHVBaseGridCell*>(c)) b->UpdateBackColor();
  RedrawCell(row, col);
  UpdateErrorMarker();
}

void CHVGridField::UpdateErrorMarker() {
  GridCellBase* corner = GetCell(0, 0);
  if (!corner) return;
  const bool error = HasError();
  corner->SetText(error ? u"X" : u"");
  corner->SetTextClr(error ? kGridErrorColor : CLR_DEFAULT);
  RedrawCell(0, 0);
}

void CHVGridField::SetCellTextLimit(int row, int col, int n) {
  if (auto* c = dynamic_cast<CHVBaseGridCell*>(GetCell(row, col))) c->SetTextLimit(n);
}

void CHVGridField::RefreshUnits() {
  // Redrawing is held back so that the whole grid is painted once. Columns without a description
  // are passed over, since they have no unit to follow.
  SetRedraw(false);
  for (const auto& d : m_columns) {
    for (int r = 1; r < GetRowCount(); ++r)
      if (auto* c = dynamic_cast<CHVBaseGridCell*>(GetCell(r, d->GetColumn()))) c->RefreshText();
    if (GridCellBase* h = GetCell(0, d->GetColumn())) h->SetText(d->GetHeading().Text());
  }
  SetRedraw(true, true);
  // The sub-heading can carry the unit and its limits, so it is shown again, but just if this grid
  // is the editor's current field.
  if (m_editor && m_editor->GetCurrentField() == this && IsValid(m_focus)) ShowSubHeading(m_focus.col);
}

bool CHVGridField::CommitText(int row, int col, const CStr& text) {
  // The sub-editor counts without headings: grid cell (3, 2) is its cell (2, 1). A grid without a
  // sub-editor accepts what the cell accepted.
  return m_subEditor ? m_subEditor->CommitCellText(row - 1, col - 1, text) : true;
}

void CHVGridField::OnSelectionChanged() {
  if (m_subEditor) m_subEditor->OnGridSelectionChanged();
}

bool CHVGridField::ValidateEdit(int row, int col, const std::u16string& text) {
  if (row <= 0) return true;
  GridCellBase* cell = GetCell(row, col);
  bool valid = !cell || cell->ValidateEdit(text);
  // The mark is set before the sub-editor is asked, so a text refused by the cell is already
  // marked when the steps below are skipped.
  SetCellError(row, col, valid, true);
  if (valid && m_subEditor) {
    auto* b = dynamic_cast<CHVBaseGridCell*>(GetCell(row, col));
    // The text is put into its display form first, so OnCellEdited sees the formatted number and
    // not the keystrokes. CommitCell then checks that text again and can still refuse it, which
    // sets the mark.
    if (b) b->RefreshText();
    m_subEditor->OnCellEdited(row - 1, col - 1, CStr(GetItemText(row, col)));
    valid = m_subEditor->CommitCell(row - 1, col - 1);
  }
  if (valid) CommitChange();
  // The editor is told after a refusal too, because its error state has to follow.
  NotifyModified();
  return valid;
}

// The cell's mark follows every keystroke; so do the corner and the editor's error state.
void CHVGridField::OnInPlaceTextChanged() {
  const CellId e = GetEditCell();
  if (e.IsValid()) RedrawCell(e.row, e.col);
  UpdateErrorMarker();
  NotifyModified();
}

void CHVGridField::AfterEndEdit(int row, int col, const std::u16string& text) {
  if (row <= 0) return;
  auto* b = dynamic_cast<CHVBaseGridCell*>(GetCell(row, col));
  if (b && b->GetErrorMark()) {
    b->SetText(text);  // a refused text stays visible on red
    GridCtrl::Invalidate();
  }
}

void CHVGridField::OnEndEditCell(int row, int col, const std::u16string& text) {
  // The base finishes first. Whatever it does to the cell's text, a refused input is written back
  // after it.
  GridCtrl::OnEndEditCell(row, col, text);
  AfterEndEdit(row, col, text);
}

void CHVGridField::EndEditing() {
  // The cell and the typed text are read before the base ends the edit, since the edit window that
  // holds them is closed by it.
  const CellId cell = GetEditCell();
  Hwnd e = GetInPlaceEdit();
  const std::u16string text = e != kNoWindow ? S().GetWindowText(e) : std::u16string();
  GridCtrl::EndEditing();
  if (cell.IsValid()) AfterEndEdit(cell.row, cell.col, text);
}

void CHVGridField::OnLButtonDownProcess(unsigned flags, Point p) {
  // While editing is off, clicks do not reach the base, so neither selection nor focus cell moves.
  if (!m_editingEnabled) return;
  GridCtrl::OnLButtonDownProcess(flags, p);
  const CellId c = CellFromPoint(p);
  if (IsValid(c) && IsCellSelected(c.row, c.col)) SetFocusCell(c.row, c.col);
}

LResult CHVGridField::OnRButtonDownProcess(const MessageCall& call) {
  if (!m_editingEnabled) return 0;
  if (m_subEditor) {
    const auto l = static_cast<std::uintptr_t>(call.msg.lParam);
    // The halves of lParam are signed coordinates. Without the cast a position of -2 would arrive
    // as 65534.
    m_subEditor->OnGridRightButtonDown(static_cast<unsigned>(call.msg.wParam), static_cast<short>(LoWord(l)),
                                       static_cast<short>(HiWord(l)));
  }
  return GridCtrl::OnRButtonDownProcess(call);
}

// ---- the sub-editor ----

CHVGridSubEditor::CHVGridSubEditor(CHVEditorBase* owner, int gridId) : CSubEditor(owner) {
  // Add takes ownership of the field, so m_grid is a plain pointer that must not be deleted here.
  m_grid = Add(std::make_unique<CHVGridField>(gridId, this));
}

void CHVGridSubEditor::EnableAllFields() {
  m_readOnlyRequested = false;
  // The grid's flag comes before ApplyReadOnly, which reads it to decide the cells' state.
  // UpdateButtons comes last because it reads the state applied there.
  m_grid->SetEditingEnabled(true);
  ApplyReadOnly(false);
  UpdateButtons(true);
}

void CHVGridSubEditor::DisableAllFields() {
  m_readOnlyRequested = true;
  m_grid->SetEditingEnabled(false);
  ApplyReadOnly(true);
  UpdateButtons(true);
}

void CHVGridSubEditor::SetReadOnly(bool readOnly) {
  m_readOnlyRequested = readOnly;
  m_grid->SetEditingEnabled(!readOnly);
  ApplyReadOnly(readOnly);
  UpdateButtons(true);
}

void CHVGridSubEditor::BindButtons(bool bind) {
  const std::pair<CHVButtonField*, bool (CHVGridSubEditor::*)(zEvent*)> all[] = {
      {m_insert, &CHVGridSubEditor::OnInsert},
      {m_delete, &CHVGridSubEditor::OnDelete},
      {m_clear, &CHVGridSubEditor::OnClear},
      {m_append, &CHVGridSubEditor::OnAppend}};
  for (auto [b, handler] : all) {
    if (!b) continue;
    // Old bindings are removed first, so binding twice does not run a handler twice for one click.
    // With bind false this is all that happens.
    b->RemoveBindings(this, kEventClicked);
    if (bind) b->Bind(this, kEventClicked, handler);
  }
}

void CHVGridSubEditor::AttachButtons(int insertId, int deleteId, int clearId, int appendId) {
  // Id 0 means that the editor has no such button, and the null pointer is skipped wherever the
  // buttons are used. A field that already exists under the id is reused. It is attached at once
  // just if the editor's window exists.
  auto take = [&](int id) -> CHVButtonField* {
    if (id == 0) return nullptr;
    auto* b = dynamic_cast<CHVButtonField*>(FindFieldById(id));
    if (!b) b = AddButtonField(id);
    if (b && GetOwner() && GetOwner()->GetEditorWindow() != kNoWindow) b->AttachToEditor(GetOwner());
    return b;
  };
  m_insert = take(insertId);
  m_delete = take(deleteId);
  m_clear = take(clearId);
  m_append = take(appendId);
  BindButtons(true);
  UpdateButtons(false);
}

int CHVGridSubEditor::AppendColumn(const CStr& heading, int widthChars, const CStr& subHeading) {
  const int col = m_grid->GetColumnCount();
  m_grid->SetColumnCount(col + 1);
  m_grid->SetColumnWidth(col, widthChars * m_charWidth);
  m_grid->SetItemFormat(0, col, kHeadingFormat);
  m_grid->SetItemText(0, col, heading.Text());
  // A column without a sub-heading gets no description, so it has no number definition and
  // RefreshUnits passes it over.
  if (!subHeading.IsEmpty()) m_grid->AddColumnInfo(col, std::make_unique<CHVBaseColumnInfo>(col, heading, subHeading));
  // The answer is a data index: in a grid of 3 columns the new one is grid column 3 and 2 is
  // returned.
  return col - 1;
}

void CHVGridSubEditor::SetColumnWidthChars(int gridColumn, int n) {
  // Unlike the cell methods this takes a grid column, so 0 is the column of row numbers.
  m_grid->SetColumnWidth(gridColumn, n * m_charWidth);
}

void CHVGridSubEditor::SetCellState(int row, int col, bool readOnly) {
  GridCellBase* c = m_grid->GetCell(row + 1, col + 1);
  if (!c) return;
  // The state is set before the colour, which is derived from it. Nothing is redrawn here; the
  // callers do that for a cell or a whole column.
  c->SetState(readOnly ? c->GetState() | GVIS_READONLY : c->GetState() & ~GVIS_READONLY);
  if (auto* b = dynamic_cast<CHVBaseGridCell*>(c))
    b->UpdateBackColor();
  else
    c->SetBackClr(readOnly ? GetSysColor(COLOR_BTNFACE) : kGridWhite);
}

void CHVGridSubEditor::SetColumnState(int col, bool readOnly) {
  for (int r = 0; r < GetDataRowCount(); ++r) SetCellState(r, col, readOnly);
  m_grid->RedrawColumn(col + 1);
}

void CHVGridSubEditor::SetColumnReadOnly(int col) { SetColumnState(col, true); }
void CHVGridSubEditor::SetColumnEditable(int col) { SetColumnState(col, false); }
void CHVGridSubEditor::SetCellReadOnly(int row, int col) {
  SetCellState(row, col, true);
  m_grid->RedrawCell(row + 1, col + 1);
}
void CHVGridSubEditor::SetCellEditable(int row, int col) {
  SetCellState(row, col, false);
  m_grid->RedrawCell(row + 1, col + 1);
}

CStr CHVGridSubEditor::GetCellText(int row, int col) const { return CStr(m_grid->GetItemText(row + 1, col + 1)); }

void CHVGridSubEditor::AddRows(int n) {
  int rows = m_grid->GetRowCount() + n;
  // The limit counts data rows, hence one more for the heading. With a limit of 10, adding 5 to a
  // grid of 8 rows gives 11 and not 13. The grid is not shrunk here.
  if (m_maxRows > 0) rows = std::min(rows, m_maxRows + 1);
  if (rows > m_grid->GetRowCount()) m_grid->SetRowCount(rows);
  RenumberRows();
}

void CHVGridSubEditor::SetRowCount(int dataRows) {
  if (m_maxRows > 0) dataRows = std::min(dataRows, m_maxRows);
  // A negative count is treated as 0, which leaves the heading row.
  m_grid->SetRowCount(std::max(0, dataRows) + 1);
  RenumberRows();
}

void CHVGridSubEditor::SetCheckCell(int row, int col, bool checked) {
  if (row >= GetDataRowCount()) {
    if (m_maxRows > 0 && row >= m_maxRows) return;
    // Data row 4 is grid row 5, so the grid needs 6 rows. A row beyond the limit is dropped
    // without a message.
    m_grid->SetRowCount(row + 2);
    RenumberRows();
  }
  GridCellBase* old = m_grid->GetCell(row + 1, col + 1);
  if (!old) return;
  if (auto* check = dynamic_cast<GridCellCheck*>(old)) {
    check->SetCheck(checked);
    m_grid->RedrawCell(row + 1, col + 1);
    return;
  }
  auto cell = std::make_unique<GridCellCheck>();
  cell->CopyFrom(*old);
  // The copied colour may be the grey or error colour of the replaced cell, so the default is set
  // over it.
  cell->SetBackClr(m_grid->GetDefaultBackColor(false));
  cell->SetCheck(checked);
  m_grid->ReplaceCell(row + 1, col + 1, std::move(cell));
}

void CHVGridSubEditor::SetRowNumberText(int row) {
  if (m_grid->GetFixedColumnCount() < 1) return;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5d", row + 1);
  m_grid->SetItemText(row + 1, 0, CStr::FromUtf8(buf).Text());
}

void CHVGridSubEditor::RenumberRows() {
  // The numbers are stored texts, so they go stale when a row is inserted or removed. Code that
  // changes the rows has to call this afterwards.
  for (int r = 0; r < GetDataRowCount(); ++r) SetRowNumberText(r);
  // After a refill the columns follow their texts, the row numbers' column included.
  m_grid->AutoSizeColumns();
}

int CHVGridSubEditor::SetFocusColumn(int col) {
  // A column beyond the last is ignored and the former one stays. The answer is the number of data
  // columns in either case.
  if (col < GetDataColumnCount()) m_focusColumn = col;
  return GetDataColumnCount();
}

int CHVGridSubEditor::GetFocusRow() {
  // This is more than a query: without a valid remembered cell it moves the focus to the default
  // one, with the effects on highlight and buttons.
  if (!m_grid->IsValid(m_grid->GetRememberedFocus())) m_grid->SetFocusCellOrDefault(-1, -1);
  return m_grid->GetRememberedFocus().row - 1;
}

void CHVGridSubEditor::SetupGrid() {
  m_grid->SetGridFont(DefaultGuiFont(), false);
  m_grid->SetColumnCount(1);
  m_grid->SetFixedColumnCount(1);
  m_grid->SetRowCount(1);
  m_grid->SetFixedRowCount(1);
  // The width is measured after the font is set and is at least 1, since column widths are
  // multiples of it and would otherwise collapse to 0.
  m_charWidth = std::max(1, m_grid->GetTextExtent(0, 0, u"X").cx);
  m_grid->SetColumnWidth(0, m_charWidth);
  m_grid->UpdateErrorMarker();
  m_grid->SetItemFormat(0, 0, kCornerFormat);
  m_grid->SetListMode(false);
  m_grid->SetHeaderSort(false);
  m_grid->SetEditable(true);
  m_grid->SetTabLeavesGrid(true);
  m_grid->SetRowResize(false);
  m_grid->SetColumnResize(false);
}

void CHVGridSubEditor::ResetGrid() {
  // Columns and their descriptions stay. Cutting the rows removes the marked cells, so the corner
  // is refreshed before new rows come in.
  m_grid->SetRowCount(1);
  m_grid->UpdateErrorMarker();
  FillGrid();
}

// This version accepts any text and stores nothing.
bool CHVGridSubEditor::CommitCellText(int, int, const CStr&) { return true; }

bool CHVGridSubEditor::CommitCell(int row, int col) {
  GridCellBase* c = m_grid->GetCell(row + 1, col + 1);
  if (!c) return false;
  bool valid = true;
  // With read-only applied, texts are neither checked nor committed. The cell counts as valid,
  // which also removes a mark left from before.
  if (!m_readOnlyApplied) {
    const std::u16string text = c->GetText();
    valid = c->ValidateEdit(text) && CommitCellText(row, col, CStr(text));
  }
  m_grid->SetCellError(row + 1, col + 1, valid, true);
  return valid;
}

bool CHVGridSubEditor::ValidateRow(int row) {
  if (m_grid->GetColumnCount() < 2) return true;
  bool all = true;
  for (int c = 0; c < GetDataColumnCount(); ++c) {
    GridCellBase* cell = m_grid->GetCell(row + 1, c + 1);
    if (!cell) continue;
    bool valid = true;
    if (!m_readOnlyApplied) {
      const std::u16string text = cell->GetText();
      // The loop goes on after a bad cell so that all faulty cells of the row are marked, not just
      // the first. ValidateAll, by contrast, stops at the first bad row.
      valid = cell->ValidateEdit(text) && CommitCellText(row, c, CStr(text));
    }
    m_grid->SetCellError(row + 1, c + 1, valid, true);
    all = all && valid;
  }
  return all;
}

bool CHVGridSubEditor::ValidateAll() {
  for (int r = 0; r < GetDataRowCount(); ++r)
    if (!ValidateRow(r)) return false;
  return true;
}

bool CHVGridSubEditor::InsertRow(int row) { return m_grid->InsertRow(u"", row + 1) >= 0; }

bool CHVGridSubEditor::DeleteRow(int row) { return m_grid->GridCtrl::DeleteRow(row + 1); }

void CHVGridSubEditor::ClearRows() {
  // This has to be read before the rows go, because their marks vanish with them.
  const bool hadError = m_grid->HasError();
  m_grid->DeleteNonFixedRows();
  m_grid->UpdateErrorMarker();
  m_grid->RestoreFocusCell();
  // The base keeps a focus cell of its own. It is given the remembered one, so that it does not
  // point to a deleted row.
  m_grid->GridCtrl::SetFocusCell(m_grid->GetRememberedFocus());
  // With the marked cells gone the editor must hear that the grid's errors are over.
  if (hadError && !m_grid->HasError() && GetOwner()) GetOwner()->OnFieldErrorCleared(m_grid);
}

// Row 0 is the heading, so an appended row has an index above 0; other answers count as failure.
bool CHVGridSubEditor::AppendRow() { return m_grid->InsertRow(u"") > 0; }

void CHVGridSubEditor::ApplyReadOnly(bool readOnly) {
  if (readOnly != m_readOnlyApplied) {
    // The flag is set before ValidateAll, which reads it. Turning read-only on thus clears the
    // marks, and turning it off checks and commits the texts again. Calls that change nothing skip
    // this work.
    m_readOnlyApplied = readOnly;
    ValidateAll();
  }
  const bool ro = !m_grid->IsEditingEnabled() || m_readOnlyApplied;
  for (int c = 0; c < GetDataColumnCount(); ++c) SetColumnState(c, ro);
}

void CHVGridSubEditor::EnableButton(CHVButtonField* b, bool on) {
  if (b) b->Enable(on);
}

void CHVGridSubEditor::UpdateButtons(bool gridFocused) {
  if (GetOwner()) GetOwner()->OnEditorHook();
  const int rows = GetDataRowCount();
  if (m_readOnlyApplied) {
    for (CHVButtonField* b : {m_insert, m_delete, m_append, m_clear}) EnableButton(b, false);
    return;
  }
  if (gridFocused) {
    // With a limit of 10, the tenth row turns insert and append off. With a minimum of 1, delete
    // is off at one row, because 1 > 1 is false. A limit of 0 means none.
    const bool room = !(m_maxRows > 0 && rows >= m_maxRows);
    EnableButton(m_insert, room);
    EnableButton(m_append, room);
    EnableButton(m_delete, rows > m_minRows);
    if (rows > 0) EnableButton(m_clear, true);
  } else {
    EnableButton(m_insert, false);
    EnableButton(m_delete, false);
    EnableButton(m_append, false);
    // Clear works on the whole grid and needs no focus cell. Losing the focus therefore leaves it
    // as it is while there are rows.
    if (rows == 0) EnableButton(m_clear, false);
  }
}

void CHVGridSubEditor::MoveFocusAfterRowOperation(int gridRow) {
  // The value -2 stands for the default column. Other values are data columns, so 2 becomes grid
  // column 3.
  const int col = m_focusColumn == -2 ? m_grid->DefaultCell().col : m_focusColumn + 1;
  m_grid->SetFocusCell(gridRow, col);
}

void CHVGridSubEditor::FocusAndCommit() {
  Hwnd g = m_grid->GetSafeHwnd();
  // Setting the focus sends WM_SETFOCUS at once, so the grid has already settled its focus cell
  // when the test below runs.
  if (g != kNoWindow && S().GetFocus() != g && !S().IsChild(g, S().GetFocus())) S().SetFocus(g);
  // The row count changed: the limits apply at once, also when the focus stayed where it was (a row
  // that fails validation keeps it, and a button pressed by its mnemonic never takes it). A focus
  // cell that went with its row is replaced as on gaining the focus.
  if (m_grid->IsValid(m_grid->GetRememberedFocus()))
    UpdateButtons(true);
  else if (m_grid->IsValid(m_grid->GetFocusCell()))
    m_grid->SetFocusCell(m_grid->GetFocusCell().row, m_grid->GetFocusCell().col);
  else
    m_grid->RestoreFocusCell();
  m_grid->GridCtrl::Invalidate();
  m_grid->CommitChange();
}

bool CHVGridSubEditor::OnInsert(zEvent*) {
  // The limits are tested here as well as in UpdateButtons, so the handler holds to them whatever
  // state the button is in.
  if (m_maxRows > 0 && GetDataRowCount() >= m_maxRows) return true;
  if (!m_grid->IsValid(m_grid->GetRememberedFocus())) m_grid->SetFocusCellOrDefault(-1, -1);
  const int r = m_grid->GetRememberedFocus().row;
  // The new row takes the place of the focus row and pushes that one down. With the focus in grid
  // row 3, data row 2 is inserted and is numbered 3.
  if (r - 1 < 0 || !InsertRow(r - 1)) return true;
  RenumberRows();
  // Validating marks the cells of the new row that may not be empty. The focus moves there just if
  // there are none.
  if (ValidateRow(r - 1)) MoveFocusAfterRowOperation(r);
  FocusAndCommit();
  return true;
}

bool CHVGridSubEditor::OnDelete(zEvent*) {
  if (GetDataRowCount() <= m_minRows) return true;
  if (!m_grid->IsValid(m_grid->GetRememberedFocus())) m_grid->SetFocusCellOrDefault(-1, -1);
  const int r = m_grid->GetRememberedFocus().row;
  if (r - 1 < 0 || !DeleteRow(r - 1)) return true;
  if (m_grid->GetRowCount() <= 1) {
    m_grid->UpdateErrorMarker();
    // The early return skips FocusAndCommit, which would give the focus to a grid without data
    // rows.
    m_grid->RestoreFocusCell();  // no cell is left: the buttons follow, as after clearing
    return true;
  }
  RenumberRows();
  const bool ok = ValidateAll();
  m_grid->UpdateErrorMarker();
  if (ok) {
    // Deleting the last row moves the focus up. With 5 data rows and grid row 5 deleted, 5 rows
    // remain with the heading, so min(5, 4) gives row 4. Elsewhere the focus stays at the same
    // place, on the row that moved up.
    MoveFocusAfterRowOperation(std::min(r, m_grid->GetRowCount() - 1));
    if (GetOwner()) GetOwner()->OnFieldErrorCleared(m_grid);
  }
  FocusAndCommit();
  return true;
}

bool CHVGridSubEditor::OnAppend(zEvent*) {
  if (m_maxRows > 0 && GetDataRowCount() >= m_maxRows) return true;
  if (!AppendRow()) return true;
  RenumberRows();
  // Both arguments mean the same row, first as a data index and then as a grid index. With 4 data
  // rows they are 3 and 4.
  if (ValidateRow(GetDataRowCount() - 1)) MoveFocusAfterRowOperation(m_grid->GetRowCount() - 1);
  FocusAndCommit();
  m_grid->ScrollToBottom();
  return true;
}

bool CHVGridSubEditor::OnClear(zEvent*) {
  if (!SMessageReply::IsYesOrOk(AskYesNoId(2568, nullptr, 2))) return true;
  // The focus leaves its row while the rows still exist; ClearRows then settles it for what
  // remains.
  MoveFocusAfterRowOperation(m_grid->DefaultCell().row);
  ClearRows();
  m_grid->CommitChange();
  Hwnd g = m_grid->GetSafeHwnd();
  // An empty grid has no cell to edit, so it does not take the focus from the button.
  if (GetDataRowCount() > 0 && g != kNoWindow && S().GetFocus() != g) S().SetFocus(g);
  return true;
}

// ---- typed-cell helpers ----

template <typename T>
CHVColumnInfo<T>* GridAddNumericColumn(int col, const CStr& heading, const CStr& subHeading,
                                       const STypedNumberDef<T>* definition, CHVGridField& grid) {
  // Columns have to be added from left to right. In a grid of 3 columns just data column 2 is
  // accepted; another index returns null and changes nothing.
  if (grid.GetColumnCount() != col + 1) return nullptr;
  grid.SetColumnCount(col + 2);
  auto info = std::make_unique<CHVColumnInfo<T>>(col + 1, heading, subHeading, definition);
  // The grid owns the description after the move. The plain pointer returned is good until that
  // column's description is replaced or the column is deleted.
  CHVColumnInfo<T>* raw = info.get();
  grid.AddColumnInfo(col + 1, std::move(info));
  grid.SetItemFormat(0, col + 1, kHeadingFormat);
  grid.SetItemText(0, col + 1, raw->GetHeading().Text());
  return raw;
}

template <typename T>
bool GridInsertNumericCell(int row, int col, CHVGridField& grid, T value, bool emptyAllowed) {
  // Row -1 addresses the heading row. Data row 4 makes the grid at least 6 rows high.
  if (row + 1 >= grid.GetRowCount()) grid.SetRowCount(row + 2);
  GridCellBase* old = grid.GetCell(row + 1, col + 1);
  if (!old) return false;
  auto cell = std::make_unique<CHVNumericGridCell<T>>();
  // A heading cell starts from the grid's default cell, the others from the cell they replace. The
  // copy comes before the fields below are set, so they stand.
  cell->CopyFrom(row == -1 ? grid.GetDefaultCell(true, false) : *old);
  cell->m_value = value;
  cell->m_emptyAllowed = emptyAllowed;
  // This is fixed when the cell is made. A value outside the range put into a grid with editing
  // off is shown without an error mark.
  cell->m_rangeCheck = grid.IsEditingEnabled();
  // The definition comes from the column, so GridAddNumericColumn has to run first and with the
  // same T. It also has to be in place before RefreshText, which shows an empty text without it.
  cell->SetNumberDef(grid.GetColumnNumberDef(col + 1));
  cell->SetFormat(kNumberFormat);
  cell->RefreshText();
  grid.GridCtrl::Invalidate();
  return grid.ReplaceCell(row + 1, col + 1, std::move(cell)) != nullptr;
}

// The number types here match the cell and column classes instantiated above. A new type has to be
// added in both places.
template CHVColumnInfo<double>* GridAddNumericColumn<double>(int, const CStr&, const CStr&,
                                                             const STypedNumberDef<double>*, CHVGridField&);
template CHVColumnInfo<short>* GridAddNumericColumn<short>(int, const CStr&, const CStr&, const STypedNumberDef<short>*,
                                                           CHVGridField&);
template bool GridInsertNumericCell<double>(int, int, CHVGridField&, double, bool);
template bool GridInsertNumericCell<short>(int, int, CHVGridField&, short, bool);
