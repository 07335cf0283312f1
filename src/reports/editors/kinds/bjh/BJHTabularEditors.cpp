/*
 * Offers a report type's tabulation choice, its result columns and its fixed pore table, as pages
 * or as modal dialogs. AddTabularFields and AddGrid build the same controls for both forms and
 * bind them to data held by the report type. The forms differ in how they go on: the page opens
 * the pore table through its keyed pages, while the dialog runs a second modal dialog on top of
 * itself. Pages finish their setup in the constructor, dialogs in OnInitDialog.
 */
#include "reports/editors/kinds/bjh/BJHTabularEditors.h"

#include <memory>

#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/common/FPTable.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/editors/kinds/bjh/BJHEditors.h"
#include "reports/pore/bjh/BJHReportType.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/RadioField.h"

namespace win = platform::win;
using namespace NBJHTabularFaces;

namespace {

// The order is that of the AttachButtons parameters, not the numeric one; sorting the ids would
// swap the buttons' roles.
constexpr int kGridButtons[4] = {2162, 2164, 2163, 2160};

// The tabulation radio group and the pore-table button, enabled while the fixed sizes are chosen.
template <typename Face>
void AddTabularFields(Face& face, CBJHBaseReportType& type, uint32_t templateId) {
  // Points into the report type, so the radio group writes the choice straight to it and the type
  // must outlive the face.
  uint16_t* kind = type.TabularReportKindData();
  // Two buttons mean the values 0 and 1; a stored 5, say, falls back to 0.
  if (*kind >= 2) *kind = 0;
  CHVRadioField* radio = nullptr;
  if (TemplateHasControl(templateId, kFixedTabulation)) {
    // The cast below reads the same storage through another type name, which requires equal sizes.
    static_assert(sizeof(uint16_t) == sizeof(unsigned short));
    radio = face.AddRadioField(reinterpret_cast<unsigned short*>(kind), kFixedTabulation, kOtherTabulation);
  }
  if (TemplateHasControl(templateId, kPoreTableButton)) {
    CHVButtonField* button =
        face.Add(std::make_unique<CHVButtonField>(kPoreTableButton, &face, &Face::OnPoreTableClick));
    // The link needs both controls; with one of them missing, the button isn't tied to the choice.
    if (radio && button) radio->EnableWhenChecked(button, kFixedTabulation);
  }
  if (TemplateHasControl(templateId, kColumnsButton))
    face.Add(std::make_unique<CHVButtonField>(kColumnsButton, &face, &Face::OnColumnsClick));
}

CStr TabularTitle(const CBJHBaseReportType& type) {
  return FormatId(type.IsBJHMethod() ? 5251 : 7849, type.GetBranchName());
}

CFPTable* AddGrid(CHVEditorBase& face, CFixedPoreTable& table) {
  auto* grid = new CFPTable(&face, kGrid, table);  // owned by the face
  grid->AttachButtons(kGridButtons[0], kGridButtons[1], kGridButtons[2], kGridButtons[3]);
  return grid;
}

}  // namespace

BJHTabularEditor::BJHTabularEditor(uint32_t templateId, CBJHBaseReportType& type, win::Hwnd parent, CHVEditor*)
    : CHVEditor(templateId, nullptr, &type, type.GetFileName(), win::Rect{}, parent), m_type(type), m_pages(*this) {
  AddTabularFields(*this, type, templateId);
  SetTitle(TabularTitle(type));
  AttachFields();
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
}

bool BJHTabularEditor::OnPoreTableClick(zEvent*) {
  OpenPoreTable();
  return true;
}

bool BJHTabularEditor::OnColumnsClick(zEvent*) {
  // The page marks itself modified here because the column choice is made in a separate dialog,
  // not in one of its fields.
  if (m_type.GetColumns().EditColumns(win::System().GetMainWindow(), m_type.GetDisplayName())) SetModified(true);
  return true;
}

bool BJHTabularEditor::OpenPoreTable() {
  // A missing template ends in false, and no page is made.
  if (!GetDialogTemplateSize(NBJHFaces::kPoreTableTemplate).IsValid()) return false;
  // The template id serves as the key, so there is one pore-table page for each tabular page.
  return m_pages.ShowOrOpen(NBJHFaces::kPoreTableTemplate, [this](win::Hwnd parent) -> CHVEditor* {
    return new BJHPoreTableEditor(NBJHFaces::kPoreTableTemplate, m_type.GetFixedPoreTable(), parent,
                                  m_type.GetBranchNameId(), m_type.GetFileName());
  });
}

CBJHTabularDlg::CBJHTabularDlg(win::Hwnd parent, CHVEditor* owner, CBJHBaseReportType& type)
    : CInteractiveModalDialog(parent, owner, NBJHFaces::kTabularTemplate, &type), m_type(type) {
  AddTabularFields(*this, type, NBJHFaces::kTabularTemplate);
}

bool CBJHTabularDlg::OnInitDialog(const win::MessageCall& call) {
  const bool answer = CInteractiveModalDialog::OnInitDialog(call);
  SetTitle(TabularTitle(m_type));
  RestrictFaceFields(*this);
  return answer;
}

bool CBJHTabularDlg::OnColumnsClick(zEvent*) {
  // The owner may be null; the columns are then still edited, but there is nothing to mark as
  // modified.
  if (m_type.GetColumns().EditColumns(DialogFrameOf(*this), m_type.GetDisplayName()) && GetOwner())
    GetOwner()->SetModified(true);
  return true;
}

bool CBJHTabularDlg::OnPoreTableClick(zEvent*) {
  // The dialog is a temporary that lives until RunModal returns, with this dialog's frame as its
  // parent.
  CBJHPoreTableDlg(DialogFrameOf(*this), GetOwner(), m_type.GetFixedPoreTable(), m_type.GetBranchNameId()).RunModal();
  return true;
}

BJHPoreTableEditor::BJHPoreTableEditor(uint32_t templateId, CFixedPoreTable& table, win::Hwnd parent, uint32_t titleId,
                                       const CFileSpec& file)
    : CHVEditor(templateId, nullptr, &table, file, win::Rect{}, parent) {
  // The template's caption is the format and the named text its argument, so the caption has to be
  // read before SetTitle replaces it.
  SetTitle(FormatStr(GetWindowText(), CStr::CStrFromId(titleId)));
  m_grid = AddGrid(*this, table);
  AttachFields();
  RestrictFaceFields(*this);
}

// The title id is kept because the caption it goes into is read later, in OnInitDialog.
CBJHPoreTableDlg::CBJHPoreTableDlg(win::Hwnd parent, CHVEditor* owner, CFixedPoreTable& table, uint32_t titleId)
    : CInteractiveModalDialog(parent, owner, NBJHFaces::kPoreTableTemplate, &table), m_titleId(titleId) {
  m_grid = AddGrid(*this, table);
}

bool CBJHPoreTableDlg::OnInitDialog(const win::MessageCall& call) {
  const bool answer = CInteractiveModalDialog::OnInitDialog(call);
  SetTitle(FormatStr(GetWindowText(), CStr::CStrFromId(m_titleId)));
  RestrictFaceFields(*this);
  return answer;
}
