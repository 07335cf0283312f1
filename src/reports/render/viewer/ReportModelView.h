// The report viewer: shows a finished report model page by page under a toolbar of page tabs, prints
// it and exports it to PDF, Excel, XML, text or tab-separated data. The report frame makes one per
// report window, and also uses one without showing it for a report sent to the printer or to a file.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/files/FileSpec.h"
#include "platform/win/WindowHandler.h"
#include "platform/win/WindowTypes.h"

class CReportModel;
class CReportPageData;

class CReportModelView : public platform::win::WindowHandler {
 public:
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
  // each reported to the user).
  bool ExportReportModel(const CFileSpec& file);
  // Prints every page on the default printer without the print dialog; false when nothing was printed.
  bool PrintToDefaultPrinter();

  const std::shared_ptr<CReportModel>& GetModel() const { return m_model; }
  const CFileSpec& GetProposedFile() const { return m_proposedFile; }

  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;

 private:
  std::shared_ptr<CReportModel> m_model;
  CFileSpec m_proposedFile;
  platform::win::Hwnd m_hwnd = platform::win::kNoWindow;
};
