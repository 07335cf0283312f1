// Printing and the PDF export of the report viewer: each chosen page is laid out once for the device in
// a hidden page window, which tells how many sheets the page needs and draws each of them.
#include <algorithm>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/win/paint/DeviceContext.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/style/PaperSize.h"
#include "reports/render/text/ReportHeaderData.h"
#include "reports/render/viewer/ReportModelView.h"
#include "reports/render/viewer/ReportPageWin.h"
#include "reports/render/viewer/ReportPdfWriter.h"

using namespace platform::win;

namespace {
constexpr int kPaperA4 = 9;
constexpr int32_t kSheetMargin = 25;
constexpr int32_t kTallHeader = 677;
}  // namespace

int32_t CReportModelView::CountPrintPages(DeviceContext& dc) {
  const SPaperSize sheet = GetPaperPixelSize(kPaperA4, dc);
  std::vector<CReportPageData*> pages = m_selectedPages;
  if (pages.empty())
    for (const auto& page : *m_model) pages.push_back(page.get());
  m_printLayouts.clear();
  bool askedTallHeader = false;
  int32_t sheets = 0;
  for (CReportPageData* page : pages) {
    auto window = std::make_shared<CReportPageWin>(CReportPageWin::kAllItems);
    window->CreatePageWindow(u"Temp Printing Report", {}, GetHwnd());
    window->SetPrintOnly();
    window->Attach(page);
    const CReportHeaderData* header = page->GetHeaderItem();
    if (header && header->GetHeight() > kTallHeader && !askedTallHeader) {
      askedTallHeader = true;
      if (AskOkCancelId(kAskTallHeader, nullptr, kSeverityNormal).IsCancel()) return 0;
    }
    const int32_t top = header ? 0 : kSheetMargin;
    window->SetPrintArea(dc, {0, top, sheet.width, sheet.height - kSheetMargin - kSheetMargin});
    sheets += window->CountPages(dc);
    m_printLayouts.push_back(window);
  }
  return sheets;
}

bool CReportModelView::DrawPrintPages(DeviceContext& dc, int32_t sheets) {
  int32_t layoutStart = 0;
  size_t layout = 0;
  for (int32_t i = 0; i < sheets && layout < m_printLayouts.size(); ++i) {
    if (i - layoutStart >= m_printLayouts[layout]->GetPrintPageCount()) {
      ++layout;
      layoutStart = i;
      if (layout == m_printLayouts.size()) break;
    }
    if (!dc.StartPage()) return false;
    m_printLayouts[layout]->DrawPage(dc, i - layoutStart, i, sheets);
    if (!dc.EndPage()) return false;
  }
  return true;
}

void CReportModelView::EndPrinting() { m_printLayouts.clear(); }

bool CReportModelView::ExportPdf(const CFileSpec& file) {
  if (m_model->IsEmpty()) return false;
  if (m_exporting) return false;
  m_exporting = true;
  // Every page of the model, whatever an earlier print chose.
  m_selectedPages.clear();
  CReportPdfWriter writer(file);
  bool ok = false;
  if (DeviceContext* dc = writer.GetCanvasDC()) {
    const int32_t sheets = CountPrintPages(*dc);
    // Cancelled at the tall-header question: no file and no message.
    if (sheets > 0) ok = DrawPrintPages(*dc, sheets) && writer.Save();
    if (sheets > 0 && !ok) writer.ReportFailure();
  } else {
    writer.ReportFailure();
  }
  EndPrinting();
  m_exporting = false;
  return ok;
}
