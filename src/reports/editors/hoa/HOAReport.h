// The heat-of-adsorption report: isosteres (ln P against 1/T at fixed quantities adsorbed) over isotherms
// measured at several temperatures, and the isosteric heat from each isostere's slope. It lives in a
// notebook file of its own (subset type 342) with its isotherms and its isostere quantities.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "calc/IsostereCalc.h"
#include "platform/win/WindowTypes.h"
#include "reports/editors/hoa/IsostereConfig.h"
#include "reports/editors/hoa/IsothermSet.h"
#include "reports/editors/notebook/NotebookReport.h"

class CReportDataItemBase;
class CReportGraphData;
class CReportPageData;
struct SLegacyHoaState;

class CHOAReportEditor;

class CHOAReport : public CNotebookReport {
 public:
  static constexpr int kReportTypeId = 115;
  static constexpr uint16_t kSubsetType = 342;
  static constexpr uint32_t kTypeNameId = 7159;
  static constexpr uint32_t kOptionsTemplateId = 5262;
  static constexpr int kPartCount = 3;
  static constexpr uint16_t kMaxQuantities = 1000;
  static constexpr double kDefaultLow = 0.0001;
  static constexpr double kDefaultHigh = 0.001;
  static constexpr uint16_t kDefaultCount = 10;
  static constexpr uint32_t kTooFewIsothermsText = 7192;
  static constexpr uint32_t kNoIsostereText = 7193;

  using Results = std::vector<std::shared_ptr<CIsostereCalc>>;
  using Configuration = std::vector<NHOA::CIsostereConfig>;
  // A report bound to its notebook file and read from it (defaults when nothing is stored).
  CHOAReport(const CFileSpec& path, int hubMode);
  // A report held by an owning notebook.
  explicit CHOAReport(CCoordSubset* owner);
  // A report without a file.
  CHOAReport();

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  // Notebook report.
  int GetReportTypeId() const override { return kReportTypeId; }
  CStr GetTypeName() const override { return CStr::CStrFromId(kTypeNameId); }
  // A report of the notebook with a new empty isotherm set, read from the notebook's file.
  std::unique_ptr<CNotebookReport> CreateInOwner(CCoordSubset* owner) const override;
  // The editor (template 5262) as the container's page.
  bool OpenEditor(CContainer* container) override;

  // Rebuilds the results; false with an error text when fewer than two isotherms are held (the old results
  // are cleared too) or no isostere has a line.
  bool Calculate() override;
  // The configuration becomes count quantities from low to high, evenly spaced, without exclusions (at most
  // kMaxQuantities; a count below 2 is taken as 2).
  static void SetQuantities(Configuration& configuration, double low, double high, int count);
  void SetQuantities(double low, double high, int count) { SetQuantities(m_configuration, low, high, count); }
  std::pair<double, double> GetQuantityRange() const;
  // Takes over the quantities, files, exclusions and part flags of a legacy state; shows the refusals of
  // sample files in one message.
  void ImportLegacyState(const SLegacyHoaState& state);

  // The editor's graphs: with setUp the title and axes are made first; the curves are rebuilt from the
  // results (isosteres with fewer than two points keep their points and have no line).
  void BuildIsostereGraph(CReportGraphData& graph, bool setUp) const;
  void BuildHeatGraph(CReportGraphData& graph, bool setUp) const;

  // Fills the page with part 0 (results table), 1 (isostere graph) or 2 (heat graph), the table placed after
  // the given item; answers the item made, or after for any other part.
  CReportDataItemBase* EmitPart(int part, CReportPageData& page, CReportDataItemBase* after) const override;
  bool IsPartEnabled(int part) const override;
  CStr GetPartName(int part) const override;
  int GetPartCount() const override { return kPartCount; }

  NGasNotebook::CIsothermSet& GetIsotherms() { return *m_isotherms; }
  const NGasNotebook::CIsothermSet& GetIsotherms() const { return *m_isotherms; }
  Configuration& GetConfiguration() { return m_configuration; }
  const Configuration& GetConfiguration() const { return m_configuration; }
  const Results& GetResults() const { return m_results; }
  uint16_t m_tableFlag = 1;
  uint16_t m_isostereGraphFlag = 1;
  uint16_t m_heatGraphFlag = 1;

  // The report's editor (template 5262) under the parent window; it deletes itself with its window and
  // must not outlive the report.
  CHOAReportEditor* OpenEditor(platform::win::Hwnd parent);

  // Registers the notebook's subset type 252 with the subset-type registry, so that "*.NBK" files open as
  // notebooks, and lists this kind among the notebook report kinds (a prototype without a file, unless the
  // kind is listed already).
  static void RegisterNotebookType();
  // Binds the notebook command through the installed menu binder (defined with the command).
  static void SetupMenuProcessing();

 private:
  void AddIsostereCurves(CReportGraphData& graph, bool linesOnly) const;

  Results m_results;
  std::unique_ptr<NGasNotebook::CIsothermSet> m_isotherms = std::make_unique<NGasNotebook::CIsothermSet>();
  Configuration m_configuration;
};

// Other names of the report.
using NewHOAReport = CHOAReport;
