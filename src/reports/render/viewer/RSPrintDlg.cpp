/*
 * Lets the user choose pages, copies and a printer or file before printing. OnInit loads the list
 * from the model and selects the open pages; the selection buttons then change only the list's own
 * row states, from which CollectSelectedPages rebuilds the result. OnOk checks the input and moves
 * it into the members that the getters return, so those are final only after an accepted OK. Rows
 * and results hold plain page pointers, so the model must outlive them.
 */
#include "reports/render/viewer/RSPrintDlg.h"

#include <algorithm>
#include <string>

#include "foundation/messages/UserMessage.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/model/ReportModel.h"

using namespace platform::win;

CRSPrintDlg::CRSPrintDlg(Hwnd parent, const CReportModel& model, std::vector<CReportPageData*> openPages,
                         CReportPageData* shownPage, const CFileSpec& proposedFile)
    : CTemplateDialog(parent, kTemplateId), m_model(model), m_openPages(std::move(openPages)), m_shownPage(shownPage) {
  // Without a proposed name m_proposedFile stays empty and the file name field starts blank;
  // otherwise report.xyz, for example, is offered as report.pdf.
  if (proposedFile.GetFileName().IsEmpty()) return;
  CFileSpec pdf = proposedFile;
  pdf.SetExtension(CStr(u"pdf"));
  m_proposedFile = pdf.GetFullPath().Text();
}

Hwnd CRSPrintDlg::List() const { return System().GetDlgItem(Window(), kPages); }

void CRSPrintDlg::OnInit() {
  const Hwnd list = List();
  const int width = System().GetClientRect(list).Width();
  listview::InsertColumn(list, 0, CStr::CStrFromId(kColumnTitle).Text(), width);
  listview::DeleteAllItems(list);
  int row = 0;
  for (const auto& page : m_model)
    listview::InsertItem(list, row++, page->GetName().Text(), reinterpret_cast<LParam>(page.get()));
  listview::SetColumnWidth(list, 0, width);
  SetDlgItemText(Window(), kPrinter, m_printer);
  SetDlgItemText(Window(), kCopies, std::u16string(u"1"));
  SetDlgItemText(Window(), kFileName, m_proposedFile);
  EnableFileName();
  SelectOpenPages();
}

// One of the two target fields is enabled at a time, so this runs once from OnInit and again on
// each kToFile event.
void CRSPrintDlg::EnableFileName() {
  const bool toFile = IsDlgButtonChecked(Window(), kToFile) == BST_CHECKED;
  System().EnableWindow(System().GetDlgItem(Window(), kFileName), toFile);
  System().EnableWindow(System().GetDlgItem(Window(), kPrinter), !toFile);
}

// Only adds to the selection, so callers clear it first. Pages are matched by address, and a null
// entry matches no row.
void CRSPrintDlg::SelectWhere(const std::vector<CReportPageData*>& pages) {
  const Hwnd list = List();
  for (int i = 0; i < listview::GetItemCount(list); ++i) {
    auto* page = reinterpret_cast<CReportPageData*>(listview::GetItemData(list, i));
    if (std::find(pages.begin(), pages.end(), page) != pages.end())
      listview::SetItemState(list, i, listview::LVIS_SELECTED, listview::LVIS_SELECTED);
  }
}

void CRSPrintDlg::SelectAllPages() {
  // Index -1 applies the state to every row of the list view.
  listview::SetItemState(List(), -1, listview::LVIS_SELECTED, listview::LVIS_SELECTED);
}

void CRSPrintDlg::ClearPageSelection() { listview::SetItemState(List(), -1, 0, listview::LVIS_SELECTED); }

void CRSPrintDlg::SelectOpenPages() {
  ClearPageSelection();
  SelectWhere(m_openPages);
}

void CRSPrintDlg::SelectCurrentPage() {
  ClearPageSelection();
  SelectWhere({m_shownPage});
}

void CRSPrintDlg::CollectSelectedPages() {
  m_selected.clear();
  const Hwnd list = List();
  for (int i = 0; i < listview::GetItemCount(list); ++i)
    if (listview::GetItemState(list, i, listview::LVIS_SELECTED) & listview::LVIS_SELECTED)
      m_selected.push_back(reinterpret_cast<CReportPageData*>(listview::GetItemData(list, i)));
}

bool CRSPrintDlg::OnControl(int id, unsigned code) {
  switch (id) {
    case kSelectAll: SelectAllPages(); return true;
    case kSelectNone: ClearPageSelection(); return true;
    case kSelectOpen: SelectOpenPages(); return true;
    case kSelectShown: SelectCurrentPage(); return true;
    case kToFile: EnableFileName(); return true;
    case kPages:
      if (code == 1) CollectSelectedPages();
      return false;
    default: return false;
  }
}

bool CRSPrintDlg::OnOk() {
  if (listview::GetSelectedCount(List()) == 0) {
    ShowMessageBoxId(kNoPageSelected, nullptr, kSeverityNormal);
    return false;
  }
  // Copies: a whole number from 1 to the limit, anything else counts as 1.
  const std::u16string copies = GetDlgItemText(Window(), kCopies);
  int n = 0;
  for (char16_t c : copies) {
    if (c < u'0' || c > u'9' || n > kMaxCopies) {
      n = 0;
      break;
    }
    // The test above lets n be at most 999 before this step, so n stays within 9999 and no length
    // of input can overflow the int.
    n = n * 10 + (c - u'0');
  }
  // Empty text, 0 and rejected text all arrive here as 0 and become 1.
  m_copies = std::clamp(n, 1, kMaxCopies);
  m_outputFile.clear();
  if (IsDlgButtonChecked(Window(), kToFile) == BST_CHECKED) {
    CStr name(GetDlgItemText(Window(), kFileName));
    name.Trim();
    if (name.IsEmpty()) {
      ShowMessageBoxId(kNoFileName, nullptr, kSeverityNormal);
      System().SetFocus(System().GetDlgItem(Window(), kFileName));
      return false;
    }
    m_outputFile = name.Text();
  }
  m_printer = GetDlgItemText(Window(), kPrinter);
  // Reads the list afresh, so the result matches the rows selected at OK, whatever was collected
  // earlier.
  CollectSelectedPages();
  return true;
}
