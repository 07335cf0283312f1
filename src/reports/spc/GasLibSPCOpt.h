// The SPC options of the gas-adsorption application (subset 580, record version 4, SPC kind 2): the
// SPC options over the gas-adsorption variables, made by the registered factory with the default
// report list of type 580 (the tabular report and the twelve chart sets).
#pragma once

#include <cstdint>
#include <memory>

#include "reports/spc/SPCReportOpt.h"

class CGasLibSPCVarList;

class CGasLibSPCOpt : public CSPCReportOpt {
 public:
  static constexpr uint16_t kSubsetType = 580;
  static constexpr uint32_t kEditorTemplateId = 1384;

  // Bound to the file, filled from the report list and read; the chart sets follow the list.
  CGasLibSPCOpt(const CFileSpec& path, int hubMode, const CReportListBase* reports);

  uint16_t GetSubsetType() const override { return kSubsetType; }
  uint8_t GetVersion() const override { return 4; }
  // The editor window on template 1384 over the parent; false when the template is missing.
  virtual bool CreateEditorWindow(platform::win::Hwnd parent);
  // The editor as the page of the options' document window; 0 without the template.
  int CreateEditPages(CContainer* container) override;
  int GetFileKind() const override;
  std::shared_ptr<CSPCData> CollectFileRecords(const CFileSpec& file, const std::vector<uint16_t>& variables) override;
  std::shared_ptr<CSPCData> CollectSampleData(const CFileSpec& file, const std::vector<uint16_t>& variables) {
    return CollectFileRecords(file, variables);
  }
  // Kinds 0 (regression) and 1 (control chart) import the variables and settings of the old SPC data
  // file and name the options after the kind; a failed read, like any other kind, leaves the defaults.
  // Answers whether it imported.
  bool ImportOldData(int kind) override;

  CGasLibSPCVarList* GetGasLibVariableList() const;
};

// The default report list of type 580; none until installed.
CReportListBase* GetSPCDefaultReportList();
void SetSPCDefaultReportList(std::unique_ptr<CReportListBase> list);

// Builds the default report list of type 580 on the SPC data file of kind 2: the tabular report, then
// the chart sets 583 to 594. A report that is not loaded from that file shows message 1560 with its
// name and ends the build (false).
bool InstallSPCReportList();
// Registers the factory of subset type 580.
void InstallSPCOptions();
