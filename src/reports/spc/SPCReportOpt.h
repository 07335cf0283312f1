// The options of an SPC file ("*.SPC"): the report options with the SPC variables, the recollect and
// label-points switches, the sample files, the report destination and the records collected from the
// samples. The record is the report-options body, then u16 recollect, u16 label points and the
// records of the sample list, the variable list, the destination and the collected data; every stored
// version reads the same fields.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "persistence/subsets/ReportDest.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/spc/SPCAllData.h"
#include "reports/spc/SPCSampleList.h"
#include "reports/spc/SPCVariableBase.h"
#include "ui/dialogs/FormDialog.h"

class CReportHeaderData;
class CReportLabelValueTable;
class CReportModel;
class CSPCGraphSet;
struct SOldChartRecord;
struct SOldSPCHeader;

// The question whether a save keeps the collected values, with a do-not-ask-again box.
class CSPCSaveMessageBox : public CHVFormDialog {
 public:
  static constexpr uint32_t kTemplateId = 1260;
  static constexpr int kDoNotAskId = 1023;

  explicit CSPCSaveMessageBox(platform::win::Hwnd parent);
  bool OnInitDialog(const platform::win::MessageCall& call) override;
  bool IsDoNotAsk() const { return m_doNotAsk != 0; }

 private:
  uint16_t m_doNotAsk = 0;
};

class CSPCReportOpt : public CReportOptionsBase {
 public:
  static constexpr uint32_t kKindNameId = 3740;

  // Options of their own file with the variable list; the subclass binds them to the file.
  CSPCReportOpt(const CFileSpec& path, int hubMode, std::unique_ptr<CBaseSPCVarList> variables);

  uint8_t GetVersion() const override { return 1; }
  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  // The options and their report types; true only when that succeeds and the options are loaded.
  bool ReadFromFile(CSubsetFile* file) override;
  // The options and their report types, then (as the root record of the file) attributes 0 (family),
  // 1 "V01.00", 2 "SPCOpts" and 4 (the name), written whether or not the base write succeeded.
  bool WriteToFile(CSubsetFile* file) override;
  // The store prompt, then the save. With the recollect switch on the collected records are dropped;
  // else, while settings key "AskAboutSPCWrite" is 1, the user is asked whether to keep them (the
  // answer stored in it and "WriteSPCRecalc"), otherwise "WriteSPCRecalc" decides. More records or
  // sample files than a file holds refuse the save with a message and keep everything.
  bool SaveAsFile(const CFileSpec& path) override;
  CStr GetTypeName() const override { return GetKindName(); }
  // The options rows of the options report: the sample files, the variables (id 0 left out) by their
  // list names and the two switches.
  void AddOptionRows(CReportLabelValueTable& table) override;
  CStr GetKindName() const { return CStr::CStrFromId(kKindNameId); }

  // The program family of the options.
  virtual int GetFileKind() const = 0;
  // The SPC record of one sample file for the variables; none when nothing can be collected.
  virtual std::shared_ptr<CSPCData> CollectFileRecords(const CFileSpec& file,
                                                       const std::vector<uint16_t>& variables) = 0;
  std::vector<std::shared_ptr<CSPCData>> CollectFile(const CFileSpec& file, const std::vector<uint16_t>& variables);
  // Fills the options from the old SPC data file: 0 the regression, 1 the control-chart variant.
  virtual bool ImportOldData(int kind) = 0;
  // The flags, and (variants 0 and 1) chart set 3001 and the tabular report, from old settings.
  void ApplyOldSettings(int variant, const SOldSPCHeader& header, const SOldChartRecord& record);

  // Collects the chart sets of the report list again, in list order.
  void RebuildChartSets();
  const std::vector<CSPCGraphSet*>& GetChartSets() const { return m_chartSets; }
  // Numbers the chart sets of equal settings 1, 2, ... in list order; a set without an equal gets 0.
  void RenumberChartSets();

  // The pages of every selected SPC report type, collected afresh when the options recollect or hold no
  // records; false (after message 2644) without records, or when a page gets no header.
  bool BuildReport(CReportModel& model);
  // The application, then the first and last analysis time (2293 for none) and the time now.
  void FillPageHeader(CReportHeaderData& header, int64_t firstTime, int64_t lastTime);
  // Builds the report of the options' sample files under the wait cursor and opens its window.
  void GenerateReport();

  CBaseSPCVarList* GetVariableList() const { return m_variables.get(); }
  CSPCSampleList& GetSampleList() { return m_samples; }
  CSPCAllData& GetCollectedData() { return m_data; }
  const CSPCAllData& GetCollectedData() const { return m_data; }
  bool IsRecollect() const { return m_recollect != 0; }
  // The two flags as the option editor binds them.
  uint16_t* RecollectData() { return &m_recollect; }
  uint16_t* LabelPointsData() { return &m_labelPoints; }
  // Replaces the sample files by the chosen ones.
  void SetSampleFiles(const std::vector<CFileSpec>& files);
  // The file-list selector titled with the text over the sample folder, starting from the listed files;
  // when confirmed the list takes the chosen files, or in folder mode the sample files of the sample
  // folder as it is then. False (the list kept) when cancelled.
  bool ChooseSamples(const CStr& title);
  // Collects the values of every listed sample file into the collected data (under the wait cursor);
  // answers how many records were taken.
  size_t ProcessSampleFiles();
  void SetRecollect(bool on) { m_recollect = on ? 1 : 0; }
  bool IsLabelPoints() const { return m_labelPoints != 0; }
  void SetLabelPoints(bool on) { m_labelPoints = on ? 1 : 0; }
  // The options' destination, or one process-wide default destination.
  CReportDest& GetReportDest();

 protected:
  // Attributes 2 "SPCOpts" and 0 of a file that does not exist yet.
  void StampNewFile();

 private:
  void StampAttributes(CSubsetFile& file);
  // Whether the collected records go into the file (asking the user when the settings say so).
  bool KeepCollectedData() const;

  std::unique_ptr<CBaseSPCVarList> m_variables;
  uint16_t m_recollect = 1;
  uint16_t m_labelPoints = 0;
  CSPCSampleList m_samples;
  std::unique_ptr<CReportDest> m_dest;
  CSPCAllData m_data;
  std::vector<CSPCGraphSet*> m_chartSets;
};
