// The notebook document: a "*.NBK" file (subset type 252) that names the kind of notebook report it holds
// (by report-type id) and holds that report's own records beside its own. Its window is a container whose
// page is the report's editor; its report run fills a report model part by part.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "reports/editors/Notebook.h"
#include "reports/editors/notebook/NotebookReport.h"

class CReportModel;

// The notebook report kinds (list 252): one prototype per report-type id, in the order added.
class CNotebookReportList {
 public:
  // The process-wide list; null until built.
  static CNotebookReportList* Get();
  // A new, empty process-wide list (the former one goes).
  static CNotebookReportList& Build();
  static void Reset();

  // Adds the prototype unless its report-type id is listed already (false then).
  bool Add(std::unique_ptr<CNotebookReport> prototype);
  const CNotebookReport* FindByReportTypeId(int id) const;
  const std::vector<std::unique_ptr<CNotebookReport>>& GetKinds() const { return m_kinds; }

 private:
  std::vector<std::unique_ptr<CNotebookReport>> m_kinds;
};

class CNotebookDocument : public CNotebook {
 public:
  static constexpr uint16_t kSubsetType = 252;
  static constexpr uint16_t kOptionsAttribute = 2;

  // Shows a report model in a report window under the notebook's file name; installed by the shell.
  using ReportWindowOpener = std::function<void(std::shared_ptr<CReportModel> model, const CFileSpec& file)>;
  // Lets the user pick the kind of a new notebook among (report-type id, name); 0 when cancelled. Without
  // one installed, the kind choice dialog asks.
  using KindChooser = std::function<uint16_t(const std::vector<std::pair<uint16_t, CStr>>& choices)>;

  // A notebook on the file in the hub mode; with a non-zero id its report is made for that kind (and reads
  // itself from the file).
  CNotebookDocument(const CFileSpec& path, int hubMode, uint16_t reportTypeId);
  ~CNotebookDocument() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override { m_storedTypeId = 0; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  bool ReadFromFile(CSubsetFile* file) override;
  bool WriteToFile(CSubsetFile* file) override;
  // Nothing for a notebook that did not load; a notebook without a kind asks for one first (a cancel
  // forgets the file and answers none).
  CContainer* OpenWindow() override;
  int CreateEditPages(CContainer* container) override;
  void ShowReport() override;

  uint16_t GetReportTypeId() const { return m_reportTypeId; }
  CNotebookReport* GetReport() const { return m_report.get(); }
  // Makes the report for the kind (none for an unknown kind); answers it.
  CNotebookReport* MakeReport(uint16_t reportTypeId);

  static void SetReportWindowOpener(ReportWindowOpener opener);
  static void SetKindChooser(KindChooser chooser);

 private:
  void SetFileAttributes(CSubsetFile& file) const;

  std::unique_ptr<CNotebookReport> m_report;
  uint16_t m_reportTypeId = 0;
  uint16_t m_storedTypeId = 0;
};

// The notebook factory of subset type 252: for an existing file the kind is the last listed kind whose
// subset occurs in the file; a missing file or one without such a subset gives a notebook without a kind.
std::unique_ptr<CCoordSubset> NewNotebook(const CFileSpec& path, EHVIState hubMode);
// Registers NewNotebook for subset type 252 with the subset-type registry.
void RegisterNotebookSubsetType();
