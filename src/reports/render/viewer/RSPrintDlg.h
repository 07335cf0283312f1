// The print dialog of the report viewer: the printer, the number of copies and the list of the report's
// pages, with buttons that select every page, none, the pages open as tabs or the page shown, and the choice
// of a PDF file in place of the printer. The rows carry the pages themselves, so two pages of one name are
// told apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "reports/render/graphwin/TemplateDialog.h"

class CReportModel;
class CReportPageData;

class CRSPrintDlg : public CTemplateDialog {
 public:
  static constexpr uint32_t kTemplateId = 1022;
  static constexpr int kPrinter = 1139;
  static constexpr int kCopies = 1154;
  static constexpr int kPages = 1008;
  static constexpr int kSelectAll = 1009;
  static constexpr int kSelectNone = 1010;
  static constexpr int kSelectOpen = 1011;
  static constexpr int kSelectShown = 1013;
  static constexpr int kToFile = 1155;
  static constexpr int kFileName = 1156;
  static constexpr uint32_t kColumnTitle = 3067;
  static constexpr uint32_t kNoPageSelected = 3075;
  static constexpr uint32_t kNoFileName = 3076;
  static constexpr int kMaxCopies = 999;

  // proposedFile: the file name the file output starts with (its extension becomes "pdf").
  CRSPrintDlg(platform::win::Hwnd parent, const CReportModel& model, std::vector<CReportPageData*> openPages,
              CReportPageData* shownPage, const CFileSpec& proposedFile = CFileSpec());

  void SelectAllPages();
  void ClearPageSelection();
  void SelectOpenPages();
  void SelectCurrentPage();
  void CollectSelectedPages();

  const std::vector<CReportPageData*>& GetSelectedPages() const { return m_selected; }
  const std::u16string& GetPrinterName() const { return m_printer; }
  int GetCopies() const { return m_copies; }
  // The PDF file chosen in place of the printer; empty for the printer.
  const std::u16string& GetOutputFile() const { return m_outputFile; }

 protected:
  void OnInit() override;
  bool OnControl(int id, unsigned code) override;
  bool OnOk() override;

 private:
  platform::win::Hwnd List() const;
  void SelectWhere(const std::vector<CReportPageData*>& pages);
  void EnableFileName();

  const CReportModel& m_model;
  std::vector<CReportPageData*> m_openPages;
  CReportPageData* m_shownPage;
  std::vector<CReportPageData*> m_selected;
  std::u16string m_printer;
  std::u16string m_proposedFile;
  std::u16string m_outputFile;
  int m_copies = 1;
};
