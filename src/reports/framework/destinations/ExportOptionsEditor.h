// The export options dialog: which parts of the selected documents an export lists, and where the
// export goes. The document export action runs it and exports every selected file into its own report.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "persistence/subsets/ExportOptions.h"
#include "persistence/subsets/ReportDest.h"
#include "ui/dialogs/MessageFormDlg.h"

class CHVCheckField;
class CReportDestSubEditor;

inline constexpr uint32_t kExportOptionsTemplateId = 1270;
// Title of an exported document's report ("%1%" the file's name) and the name suffix of a file export.
inline constexpr uint32_t kExportTitleStringId = 2436;
inline constexpr uint32_t kExportFileSuffixStringId = 3746;

// What the selected files are: documents flag ("*.SMP", "*.MTH", "*.ANC"), sample flag ("*.SMP"),
// persist flag ("*.SMP", "*.MTH"); extensions compared ignoring case.
struct SExportFileKinds {
  bool documents = false;
  bool sample = false;
  bool persist = false;
};
SExportFileKinds ClassifyExportFiles(const std::vector<CFileSpec>& files);

class CExportOptionsEditor : public CMessageFormDlg {
 public:
  static constexpr int kSetupParts = 120;
  static constexpr int kPressureTable = 121;
  static constexpr int kDataOne = 122;
  static constexpr int kDataTwo = 123;
  static constexpr int kSampleLog = 124;
  static constexpr int kHeadings = 125;

  CExportOptionsEditor(CReportDest& destination, CExportOptions& options, bool sampleFlag, bool documentsFlag,
                       uint32_t templateId);

  CReportDestSubEditor* GetDestSubEditor() const { return m_dest; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  bool m_sampleFlag;
  bool m_documentsFlag;
  CHVCheckField* m_pressureTable = nullptr;
  CReportDestSubEditor* m_dest = nullptr;
};

// Loads the options and destination from the profile, fixes the switches when nothing persists, runs
// the editor modally and, when confirmed with the persist flag, saves them. True when confirmed.
bool RunExportOptionsDialog(CReportDest& destination, CExportOptions& options, bool persistFlag, bool sampleFlag,
                            bool documentsFlag, uint32_t templateId, const CStr& title);

// The file selector's document export: each selected file that opens becomes one report with one
// page listing the document's parts, handed to a report window with the destination.
class CDocumentExportAction {
 public:
  CDocumentExportAction(uint32_t templateId, CStr title) : m_templateId(templateId), m_title(std::move(title)) {}
  // False when the dialog was cancelled or the main window is not the main frame.
  bool operator()(CExportOptions& options, CReportDest& destination, const std::vector<CFileSpec>& files) const;

 private:
  uint32_t m_templateId;
  CStr m_title;
};
