// The report viewer: shows a finished report model page by page under a toolbar of page tabs, prints
// it and exports it to PDF, Excel, XML, text or tab-separated data. The report frame makes one per
// report window, and also uses one without showing it for a report sent to the printer or to a file.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "platform/win/WindowHandler.h"
#include "platform/win/WindowTypes.h"

namespace platform::win {
class DeviceContext;
struct PrinterTarget;
}  // namespace platform::win

class CReportModel;
class CReportPageData;
class CReportPageWin;
class CReportModelSplitterWnd;
class CReportModelViewToolBar;

class CReportModelView : public platform::win::WindowHandler {
 public:
  // Texts of the export.
  static constexpr uint32_t kAskReadOnly = 1405;
  static constexpr uint32_t kAskTallHeader = 3754;
  static constexpr uint32_t kMsgUnknownExtension = 21401;
  static constexpr uint32_t kMsgWriteFailed = 21402;
  static constexpr uint32_t kMsgOutputLocked = 21403;
  // File kinds of the export buttons.
  static constexpr int32_t kKindPdf = 28;
  static constexpr int32_t kKindText = 29;
  static constexpr int32_t kKindExcel = 31;
  // The export file formats, by extension.
  enum EExportFormat : int32_t { kFormatNone, kFormatXls, kFormatXml, kFormatTxt, kFormatEcd, kFormatPdf };

  // Takes a share of the model; the proposed file (the report's source) gives the default export name.
  CReportModelView(std::shared_ptr<CReportModel> model, const CFileSpec& proposedFile);
  ~CReportModelView() override;

  // Creates the view window as a visible child of the parent (the report frame) with that child id.
  bool Create(platform::win::Hwnd parent, const platform::win::Rect& rect, int32_t id);
  platform::win::Hwnd GetHwnd() const { return m_hwnd; }

  // Shows the page in fresh panes; none shows nothing.
  void ShowPage(CReportPageData* page);
  // Places the toolbar and the page panes in the client area.
  void LayoutChildren();

  // Writes the whole report to the file in the format its extension names (XLS, XML, TXT, ECD, PDF,
  // ignoring case); false when nothing was written (refused, cancelled, unknown extension or failure,
  // each reported to the user with the path).
  bool ExportReportModel(const CFileSpec& file);
  // The export buttons' command: the file chosen in the file selector (the proposed file with the kind's
  // extension first), then ExportReportModel.
  void ExportWithFileDialog(int32_t fileKind);
  // Prints every page on the default printer without the print dialog; false when nothing was printed.
  bool PrintToDefaultPrinter();
  // The print command: the print dialog chooses the printer, the copies and the pages (at first those
  // open as tabs); false when cancelled or nothing was printed.
  bool Print();
  CReportPageData* GetShownPage() const { return m_shownPage; }
  // Where printing goes; tests set a PDF file in place of the printer.
  void SetPrinterTarget(const platform::win::PrinterTarget& target);

  static EExportFormat FormatOfFile(const CFileSpec& file);
  // Asks question 1405 until the file can be written; false when the user cancels.
  static bool ConfirmWritable(const CFileSpec& file);

  // The writers; each answers whether the file was written and reports its own failures.
  bool ExportText(const CFileSpec& file);
  bool ExportEcd(const CFileSpec& file);
  bool ExportPdf(const CFileSpec& file);

  // Printing: the selected pages (in print order) are laid out once each for the device context;
  // answers the number of sheets, 0 when the user cancels.
  int32_t CountPrintPages(platform::win::DeviceContext& dc);
  // Draws every sheet of the laid-out pages, starting each with StartPage; false when the device fails.
  bool DrawPrintPages(platform::win::DeviceContext& dc, int32_t sheets);
  void EndPrinting();
  // The pages chosen for printing or PDF export, in print order; empty selects every page.
  void SetSelectedPages(std::vector<CReportPageData*> pages) { m_selectedPages = std::move(pages); }
  const std::vector<CReportPageData*>& GetSelectedPages() const { return m_selectedPages; }

  CReportModelViewToolBar& GetToolBar() const { return *m_toolBar; }
  CReportModelSplitterWnd* GetSplitter() const { return m_splitter.get(); }
  const std::shared_ptr<CReportModel>& GetModel() const { return m_model; }
  const CFileSpec& GetProposedFile() const { return m_proposedFile; }
  bool IsExporting() const { return m_exporting; }
  bool IsPrinting() const { return m_printing; }

  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;

 private:
  // Writes the bytes by way of a temporary file renamed over the target; reports a failure.
  static bool WriteReplacing(const CFileSpec& file, const std::string& bytes);
  static void ReportWriteFailure(const CFileSpec& file, int error);
  void OnCreate();
  // Prints the selected pages (every page when none is selected) on the target, copies times over.
  bool PrintPages(const platform::win::PrinterTarget& target, int copies);
  // A fresh hidden page window for an export.
  std::unique_ptr<CReportPageWin> MakeExportWindow(const CStr& title) const;

  std::shared_ptr<CReportModel> m_model;
  CFileSpec m_proposedFile;
  platform::win::Hwnd m_hwnd = platform::win::kNoWindow;
  bool m_printing = false;
  bool m_exporting = false;
  // The pages are kept themselves, so that two pages of one name both print.
  std::vector<CReportPageData*> m_selectedPages;
  CReportPageData* m_shownPage = nullptr;
  std::deque<std::shared_ptr<CReportPageWin>> m_printLayouts;
  std::unique_ptr<platform::win::PrinterTarget> m_printerTarget;
  std::unique_ptr<CReportModelViewToolBar> m_toolBar;
  std::unique_ptr<CReportModelSplitterWnd> m_splitter;
};
