/*
 * Shows a report model page by page and sends it to files or a printer. WM_CREATE leads to
 * OnCreate, which builds the toolbar and its tabs and shows the first page; ShowPage replaces the
 * whole splitter for each page. An export picks its writer by the file's extension, and the TXT
 * and ECD forms pass the pages through one temporary page window. Print, with its dialog, and
 * PrintToDefaultPrinter both end in PrintPages, where m_printing keeps a second job from starting
 * during the first.
 */
#include "reports/render/viewer/ReportModelView.h"

#include <utility>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "platform/os/files/ReplaceFile.h"
#include "platform/picture/PainterDeviceContext.h"
#include "platform/text/Text.h"
#include "platform/win/WindowSystem.h"
#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/itemwin/ReportWindowClass.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/viewer/ReportExcelExport.h"
#include "reports/render/viewer/ReportModelSplitterWnd.h"
#include "reports/render/viewer/ReportModelViewToolBar.h"
#include "reports/render/viewer/ReportPageWin.h"
#include "reports/render/viewer/ReportXmlExport.h"
#include "reports/render/viewer/RSPrintDlg.h"
#include "ui/fileselect/FileKindInfo.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelector.h"

using namespace platform::win;

namespace {
constexpr const char16_t* kViewClass = u"CReportModelView";
constexpr int kCompactPathLength = 54;

// Disables the main window and shows the wait cursor for the duration of an export.
class CExportScope {
 public:
  // SetCursor returns the cursor it replaces, which the destructor puts back.
  CExportScope() : m_main(System().GetMainWindow()), m_cursor(System().SetCursor(kWaitCursor)) {
    if (m_main != kNoWindow) {
      System().EnableWindow(m_main, false);
      System().UpdateWindow(m_main);
    }
  }
  ~CExportScope() {
    // The main window may be gone by the end of the export, so its handle is tested before use.
    if (m_main != kNoWindow && System().IsWindow(m_main)) {
      System().EnableWindow(m_main, true);
      System().UpdateWindow(m_main);
    }
    System().SetCursor(m_cursor);
  }
  CExportScope(const CExportScope&) = delete;
  CExportScope& operator=(const CExportScope&) = delete;

 private:
  Hwnd m_main;
  int m_cursor;
};
}  // namespace

CReportModelView::CReportModelView(std::shared_ptr<CReportModel> model, const CFileSpec& proposedFile)
    : m_model(std::move(model)),
      m_proposedFile(proposedFile),
      m_toolBar(std::make_unique<CReportModelViewToolBar>(*this)) {}

CReportModelView::~CReportModelView() {
  m_printLayouts.clear();
  // The splitter goes before the window that is its parent. If the window was destroyed first,
  // WM_NCDESTROY has already cleared m_hwnd and nothing is left to destroy.
  m_splitter.reset();
  if (m_hwnd != kNoWindow && System().IsWindow(m_hwnd)) System().DestroyWindow(m_hwnd);
}

bool CReportModelView::Create(Hwnd parent, const Rect& rect, int32_t id) {
  CreateParams params;
  params.text = u"Report View";
  params.style = WS_CHILD | WS_VISIBLE;
  params.rect = rect;
  params.parent = parent;
  params.id = id;
  params.handler = this;
  // WM_CREATE arrives during this call, so m_hwnd is set and OnCreate has built the children
  // before it returns.
  m_hwnd = CreateReportWindow(kViewClass, params);
  return m_hwnd != kNoWindow;
}

void CReportModelView::OnCreate() {
  m_toolBar->Create(m_hwnd);
  if (m_model->IsPreviewOnly())
    for (const int32_t id : {CReportModelViewToolBar::kExportPdf, CReportModelViewToolBar::kExportExcel,
                             CReportModelViewToolBar::kExportText, CReportModelViewToolBar::kPrint})
      System().EnableWindow(m_toolBar->GetButton(id), false);
  m_splitter = std::make_unique<CReportModelSplitterWnd>(m_hwnd);
  m_splitter->SetPage(nullptr);
  for (const auto& page : *m_model) {
    for (const auto& item : *page)
      if (auto* graph = dynamic_cast<CReportGraphData*>(item.get())) graph->StoreAxisRanges();
    m_toolBar->AppendTab(page.get());
    // The first tab appended becomes the current one, in step with ShowPage below, which opens the
    // model's first page.
    if (m_toolBar->GetCurrentTab() < 0) m_toolBar->SetCurrentTab(0);
  }
  m_toolBar->Repaint();
  ShowPage(m_model->IsEmpty() ? nullptr : m_model->begin()->get());
  LayoutChildren();
}

// A null page or a view without a window leaves no splitter; the page is still recorded, as Print
// passes it to the dialog as the page shown.
void CReportModelView::ShowPage(CReportPageData* page) {
  m_splitter.reset();
  m_shownPage = page;
  if (!page || m_hwnd == kNoWindow) return;
  m_splitter = std::make_unique<CReportModelSplitterWnd>(m_hwnd);
  m_splitter->SetPage(page);
  LayoutChildren();
}

void CReportModelView::LayoutChildren() {
  if (m_hwnd == kNoWindow) return;
  WindowSystem& system = System();
  const Rect client = system.GetClientRect(m_hwnd);
  const Hwnd toolBar = m_toolBar->GetHwnd();
  // The toolbar keeps its own height and the splitter gets the rest: with a toolbar of 30 in a
  // client area 600 high, the splitter runs from 30 to 600.
  const int32_t h = toolBar != kNoWindow ? system.GetClientRect(toolBar).Height() : 0;
  if (toolBar != kNoWindow) system.MoveWindow(toolBar, {client.left, client.top, client.right, client.top + h});
  if (m_splitter && m_splitter->GetHwnd() != kNoWindow)
    system.MoveWindow(m_splitter->GetHwnd(), {client.left, client.top + h, client.right, client.bottom});
}

void CReportModelView::ExportWithFileDialog(int32_t fileKind) {
  if (m_exporting) return;
  CFileSpec proposed = m_proposedFile;
  const CStr& pattern = FindFileKindInfo(fileKind).pattern;
  // Takes what follows the dot in the kind's pattern: "*.pdf" gives "pdf".
  proposed.SetExtension(pattern.Mid(pattern.FindChar(u'.') + 1));
  SFileSelectMode mode = GetFileSelectMode(2);
  CFileSelector selector(mode, proposed, nullptr, 0, CStr(), nullptr);
  selector.SetFilterKinds({fileKind}, CStr());
  if (!selector.RunSelection() || selector.GetSelectedFile().IsEmpty()) return;
  // The chosen name decides the format, not fileKind: a .txt name picked in a PDF selection writes
  // text.
  ExportReportModel(CFileSpec(selector.GetSelectedFile()));
}

void CReportModelView::SetPrinterTarget(const PrinterTarget& target) {
  m_printerTarget = std::make_unique<PrinterTarget>(target);
}

CReportModelView::EExportFormat CReportModelView::FormatOfFile(const CFileSpec& file) {
  const CStr extension = file.GetExtension();
  struct SEntry {
    const char16_t* extension;
    EExportFormat format;
  };
  // The comparison ignores case but needs the whole extension, so report.pdf gives kFormatPdf and
  // report.xlsx gives kFormatNone.
  for (const SEntry& entry : {SEntry{u".XLS", kFormatXls}, SEntry{u".XML", kFormatXml}, SEntry{u".TXT", kFormatTxt},
                              SEntry{u".ECD", kFormatEcd}, SEntry{u".PDF", kFormatPdf}})
    if (extension.CompareNoCaseText(entry.extension) == 0) return entry.format;
  return kFormatNone;
}

bool CReportModelView::ConfirmWritable(const CFileSpec& file) {
  // Asks again after each OK, which gives the user time to lift the write protection; only Cancel
  // ends the loop without a writable file.
  while (!file.CanWrite(true))
    if (AskOkCancel(FormatId(kAskReadOnly, file.GetCompactPath(kCompactPathLength)), nullptr, kSeverityNormal)
            .IsCancel())
      return false;
  return true;
}

void CReportModelView::ReportWriteFailure(const CFileSpec& file, int error) {
  ShowMessageBox(FormatId(kMsgWriteFailed, file.GetFullPath(), WindowsErrorText(error)), nullptr, kSeverityNormal);
}

bool CReportModelView::WriteReplacing(const CFileSpec& file, const std::string& bytes) {
  const int error = platform::WriteFileReplacing(file.GetFullPath().ToUtf8(), bytes);
  if (error != 0) ReportWriteFailure(file, error);
  return error == 0;
}

bool CReportModelView::ExportReportModel(const CFileSpec& file) {
  if (m_model->IsOutputLocked()) {
    ShowMessageBox(CStr::CStrFromId(kMsgOutputLocked), nullptr, kSeverityNormal);
    return false;
  }
  const EExportFormat format = FormatOfFile(file);
  if (format == kFormatNone) {
    ShowMessageBox(FormatId(kMsgUnknownExtension, file.GetFullPath()), nullptr, kSeverityNormal);
    return false;
  }
  if (!ConfirmWritable(file)) return false;
  // Created after the checks, so their messages appear with the main window still enabled; every
  // return below runs its destructor.
  CExportScope scope;
  switch (format) {
    case kFormatTxt: return ExportText(file);
    case kFormatEcd: return ExportEcd(file);
    case kFormatPdf: return ExportPdf(file);
    case kFormatXls: return WriteReportModelExcel(*m_model, file.GetFullPath());
    case kFormatXml: return WriteReplacing(file, ReportModelXml(*m_model));
    default: return false;
  }
}

std::unique_ptr<CReportPageWin> CReportModelView::MakeExportWindow(const CStr& title) const {
  auto window = std::make_unique<CReportPageWin>(CReportPageWin::kAllItems);
  window->CreatePageWindow(title, {}, m_hwnd);
  return window;
}

bool CReportModelView::ExportText(const CFileSpec& file) {
  std::unique_ptr<CReportPageWin> window = MakeExportWindow(u"AsciiOutTempReportWin");
  // The text starts with a byte order mark, and the loop below writes each unit low byte first:
  // the mark becomes FF FE and "A" becomes 41 00, which is UTF-16 little-endian.
  std::u16string text(1, u'\xFEFF');
  for (const auto& page : *m_model) {
    window->Attach(page.get());
    window->WriteText(text);
  }
  window->Attach(nullptr);
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return WriteReplacing(file, bytes);
}

bool CReportModelView::ExportEcd(const CFileSpec& file) {
  std::unique_ptr<CReportPageWin> window = MakeExportWindow(u"ECDOutTempReportWin");
  std::u16string text;
  for (const auto& page : *m_model) {
    window->Attach(page.get());
    window->WriteEcd(text);
  }
  window->Attach(nullptr);
  // Text mode: every line feed becomes CR LF; characters outside Windows-1252 become "?".
  std::u16string lines;
  lines.reserve(text.size());
  for (const char16_t c : text) {
    if (c == u'\n') lines += u'\r';
    lines += c;
  }
  return WriteReplacing(file, platform::text::Utf16ToAnsi(lines));
}

bool CReportModelView::PrintToDefaultPrinter() {
  if (m_printing) return false;
  m_selectedPages.clear();
  return PrintPages(m_printerTarget ? *m_printerTarget : PrinterTarget{}, 1);
}

bool CReportModelView::Print() {
  if (m_printing) return false;
  if (m_model->IsOutputLocked()) {
    ShowMessageBox(CStr::CStrFromId(kMsgOutputLocked), nullptr, kSeverityNormal);
    return false;
  }
  PrinterTarget target = m_printerTarget ? *m_printerTarget : PrinterTarget{};
  // Blocks another print while the dialog is open. It has to be false again before PrintPages,
  // which refuses to run while it is set.
  m_printing = true;
  CRSPrintDlg dialog(m_hwnd != kNoWindow ? m_hwnd : System().GetMainWindow(), *m_model, m_toolBar->GetTabs(),
                     m_shownPage, m_proposedFile);
  const bool chosen = dialog.RunModal() == IDOK;
  m_printing = false;
  if (!chosen) return false;
  m_selectedPages = dialog.GetSelectedPages();
  // An empty printer name keeps the one from m_printerTarget, if that was set; an empty output
  // file likewise changes nothing.
  if (!dialog.GetPrinterName().empty()) target.printerName = dialog.GetPrinterName();
  if (!dialog.GetOutputFile().empty()) target.outputFile = CStr(dialog.GetOutputFile()).ToUtf8();
  return PrintPages(target, dialog.GetCopies());
}

bool CReportModelView::PrintPages(const PrinterTarget& target, int copies) {
  if (m_model->IsOutputLocked()) {
    ShowMessageBox(CStr::CStrFromId(kMsgOutputLocked), nullptr, kSeverityNormal);
    return false;
  }
  if (m_printing) return false;
  m_printing = true;
  std::unique_ptr<PainterDeviceContext> dc = PainterDeviceContext::OverPrinter(target);
  bool ok = false;
  if (dc && dc->StartDoc(m_model->GetTitle().View())) {
    const int32_t sheets = CountPrintPages(*dc);
    ok = sheets > 0;
    // Copies are made by drawing the whole job again: 2 copies of 3 sheets call DrawPrintPages
    // twice with sheets = 3. The first failure stops the remaining copies.
    for (int copy = 0; ok && copy < copies; ++copy) ok = DrawPrintPages(*dc, sheets);
    // EndDoc stands first in the condition, so the document is closed even after a failed copy.
    ok = dc->EndDoc() && ok;
  }
  // Without a device context there is no error to read, so the result is false and no message
  // appears.
  if (!ok && dc) {
    // A file output names its path and the system's reason.
    const CStr where = target.outputFile.empty() ? CStr(target.printerName) : CStr::FromUtf8(target.outputFile);
    const int code = dc->LastErrorCode();
    ShowMessageBox(FormatId(kMsgWriteFailed, where, code != 0 ? WindowsErrorText(code) : CStr(dc->LastError())),
                   nullptr, kSeverityNormal);
  }
  // Reached on success and failure alike, so the next job can start.
  EndPrinting();
  m_printing = false;
  return ok;
}

LResult CReportModelView::OnMessage(const MessageCall& call) {
  switch (call.Msg()) {
    case WM_CREATE: {
      const LResult result = call.Default();
      // A result of -1 refuses the window, so no children are built. Otherwise m_hwnd must be set
      // before OnCreate, which uses it as their parent.
      if (result == -1) return -1;
      m_hwnd = call.Window();
      OnCreate();
      return result;
    }
    case WM_SIZE: {
      const LResult result = call.Default();
      LayoutChildren();
      return result;
    }
    case WM_SETFOCUS:
      if (m_splitter && m_splitter->GetHwnd() != kNoWindow)
        System().SendMessage(m_splitter->GetHwnd(), WM_SETFOCUS, call.msg.wParam, 0);
      return 0;
    case WM_NCDESTROY:
      // Drops the splitter and clears the handle, so a later ShowPage or LayoutChildren finds no
      // window and stops.
      m_splitter.reset();
      m_hwnd = kNoWindow;
      return call.Default();
    default: return call.Default();
  }
}
