/*
 * Edits a table of pressure and thickness points together with its name, import and export. The
 * grid's logic object holds the access to the points; the grid cells are only a view, rebuilt
 * after each change. Edits go through the logic first, then TableChanged refills the grid and
 * informs the host. CTCurveFileFields adds the buttons and the name field around the grid, and the
 * host decides what a change means for its window.
 */
#include "reports/editors/tcurve/TCurveFileEditor.h"

#include "calc/UserDefinedEquation.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/EditField.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/lists/ShownNumber.h"

namespace {

constexpr uint32_t kPressureHeading = 6351;
constexpr uint32_t kPressureSubHeading = 7312;
constexpr uint32_t kThicknessHeading = 5592;
constexpr uint32_t kThicknessSubHeading = 5603;
constexpr uint32_t kImportCaption = 5596;
constexpr uint32_t kExportCaption = 5597;
constexpr int kOpenMode = 1;
constexpr int kSaveMode = 2;

// The chosen file of the selector in the mode; empty when cancelled.
CStr ChooseThicknessFile(int mode, uint32_t caption) {
  SFileSelectMode selectMode = GetFileSelectMode(mode);
  CFileSelector selector(selectMode, CFileSpec(u"*.THK"), nullptr, 0, CStr::CStrFromId(caption), nullptr);
  selector.SetFilterKinds({CTCurveFileFields::kThicknessFileKind}, CStr());
  if (!selector.RunSelection()) return {};
  return selector.GetSelectedFile();
}

}  // namespace

CTCurveGrid::CTCurveGrid(CHVEditorBase& owner, CTCurveHost& host, UserDefinedEquation& equation)
    : CHVGridSubEditor(&owner, kGridId), m_host(host), m_logic(equation) {
  m_minRows = 1;
}

void CTCurveGrid::FillGrid() {
  CHVGridField* grid = GetGrid();
  if (!grid) return;
  // The two data columns are added only on the first fill; later fills keep them and replace just
  // the rows.
  if (grid->GetColumnCount() <= 1) {
    GridAddNumericColumn<double>(0, CStr::CStrFromId(kPressureHeading), CStr::CStrFromId(kPressureSubHeading),
                                 &DPressureRel::Definition(), *grid);
    GridAddNumericColumn<double>(1, CStr::CStrFromId(kThicknessHeading), CStr::CStrFromId(kThicknessSubHeading),
                                 &DThickness::Definition(), *grid);
  }
  // The logic is refreshed before its points are read, and the old rows are dropped so that a
  // shorter table leaves none behind.
  m_logic.Refresh();
  SetRowCount(0);
  const std::vector<STCurvePoint> points = m_logic.Points();
  for (size_t i = 0; i < points.size(); ++i) {
    GridInsertNumericCell<double>(static_cast<int>(i), 0, *grid, points[i].p, false);
    GridInsertNumericCell<double>(static_cast<int>(i), 1, *grid, points[i].t, false);
  }
  RenumberRows();
}

// The text passes three checks before anything is stored: a valid row and column, a number
// readable as the column's quantity (pressure in 0, thickness in 1), and the logic's own
// validation. Any refusal returns false with the table untouched and the host not told.
bool CTCurveGrid::CommitCellText(int row, int col, const CStr& text) {
  if (row < 0 || (col != 0 && col != 1)) return false;
  double value = 0;
  if (!(col == 0 ? ParseShown<DPressureRel>(text, value) : ParseShown<DThickness>(text, value))) return false;
  if (!m_logic.ValidateCell(static_cast<size_t>(row), col, value)) return false;
  m_logic.SetCell(static_cast<size_t>(row), col, value);
  TableChanged();
  return true;
}

bool CTCurveGrid::InsertRow(int row) {
  // Negative rows are refused before the cast, which would turn -1 into a huge index.
  if (row < 0 || !m_logic.InsertRow(static_cast<size_t>(row))) return false;
  TableChanged();
  return true;
}

bool CTCurveGrid::DeleteRow(int row) {
  if (row < 0 || !m_logic.DeleteRow(static_cast<size_t>(row))) return false;
  TableChanged();
  return true;
}

void CTCurveGrid::ClearRows() {
  m_logic.ClearRows();
  TableChanged();
}

bool CTCurveGrid::AppendRow() {
  // Appending needs at least one data row in the grid; an empty grid is refused without asking the
  // logic.
  if (GetDataRowCount() < 1 || !m_logic.AppendRow()) return false;
  TableChanged();
  return true;
}

// The grid is refilled first, so the host already finds the new rows on display when it reacts.
void CTCurveGrid::TableChanged() {
  FillGrid();
  m_host.OnTableChanged();
}

CTCurveFileFields::CTCurveFileFields(CHVEditorBase& owner, CTCurveGrid& grid, UserDefinedEquation& equation)
    : m_owner(owner), m_grid(grid), m_equation(equation), m_name(equation.GetName()) {
  m_grid.AttachButtons(2162, 2164, 2163, 2160);
  owner.AddButtonField(kImport)->ClickedEvents().Bind(this, kEventClicked, &CTCurveFileFields::OnImport);
  owner.AddButtonField(kExport)->ClickedEvents().Bind(this, kEventClicked, &CTCurveFileFields::OnExport);
  // The field edits m_name through its address, so this object must stay in place while the field
  // exists. OnNameStored then copies the text to the equation.
  m_nameField = static_cast<CHVTextEditField*>(
      owner.AddField(std::make_unique<CHVTextEditField>(kName, &m_name, kMaxName, kNameLabel, 0)));
  m_nameField->ChangedEvents().Bind(this, kEventValueChanged, &CTCurveFileFields::OnNameStored);
}

// The name lives in the equation, in m_name and in the control, and all three are brought into
// line here. The stored-name callback is not called from here, so a caller that needs the host
// told must do that itself.
void CTCurveFileFields::SetTableName(const CStr& name) {
  m_equation.SetName(name);
  m_name = name;
  if (m_nameField) m_nameField->UpdateControl();
}

bool CTCurveFileFields::OnNameStored(zEvent*) {
  m_equation.SetName(m_name);
  if (m_onNameStored) m_onNameStored();
  return false;
}

// A failed import returns before the title and the name are touched. After a successful one,
// TableChanged comes last, so the host is told once the new name and points are both in place.
bool CTCurveFileFields::ImportFrom(const CFileSpec& file) {
  if (!m_grid.GetLogic().ImportFile(file.GetFullPath())) return false;
  m_owner.SetTitle(file.GetFullPath());
  SetTableName(file.GetCompactPath(kCompactName));
  m_grid.TableChanged();
  return true;
}

bool CTCurveFileFields::OnImport(zEvent*) {
  const CStr chosen = ChooseThicknessFile(kOpenMode, kImportCaption);
  if (!chosen.IsEmpty()) ImportFrom(CFileSpec(chosen));
  return true;
}

bool CTCurveFileFields::OnExport(zEvent*) {
  const CStr chosen = ChooseThicknessFile(kSaveMode, kExportCaption);
  // Exporting leaves the table as it is, so neither the grid nor the host is told.
  if (!chosen.IsEmpty()) m_grid.GetLogic().ExportFile(chosen);
  return true;
}

// m_files is built from *m_grid, so m_grid must stay declared before it: members are initialised
// in declaration order, whatever the order of this list.
CTCurveFileEditor::CTCurveFileEditor(UserDefinedEquation& equation, platform::win::Hwnd parent, const CStr& text,
                                     const CFileSpec& file, CHVEditor* opener)
    : CHVEditor(kTemplateId, nullptr, &equation, file, {}, parent),
      m_text(text),
      m_opener(opener),
      m_grid(new CTCurveGrid(*this, *this, equation)),
      m_files(*this, *m_grid, equation) {
  // Name edits take the same path as table edits, so they also mark the document modified and
  // reach the opener.
  m_files.SetOnNameStored([this] { OnTableChanged(); });
  AttachFields();
  if (JoinHub()) ApplyHubStateLocks();
  RefreshFields();
}

void CTCurveFileEditor::OnTableChanged() {
  SetModified(true);
  if (m_opener && m_opener != this) m_opener->OnHostedEditorChanged();
}

// A reload informs the opener as an edit does, but does not itself set the modified mark.
void CTCurveFileEditor::ReloadContainers() {
  CHVEditor::ReloadContainers();
  if (m_opener && m_opener != this) m_opener->OnHostedEditorChanged();
}
