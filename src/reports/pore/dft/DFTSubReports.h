// The result parts of the DFT reports: the part base, the pore table with its column set, the isotherm
// and surface-energy tables, the goodness-of-fit graph and the goodness-versus-smoothing graph of the
// interactive window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "calc/pores/DFTCalc.h"
#include "platform/win/WindowTypes.h"
#include "reports/framework/columns/ColumnArray.h"
#include "reports/framework/run/BaseReport.h"

class CDFTReportType;
class CHVEditorBase;
class CReportGraphData;
class GADList;
struct SReportGraphAxis;

using TDFTCalcs = std::vector<std::shared_ptr<CDFTCalc>>;

class CDFTSubReport : public CBaseReport {
 public:
  // Adds the part's items below after from the first calculation; answers the last item.
  virtual CReportDataItemBase* AddToPage(CDFTReportType& type, const GADList& list, const TDFTCalcs& calcs,
                                         CReportPageData& page, CReportDataItemBase* after) = 0;
  virtual bool NeedsOverlayDataSets() const { return false; }
  // Whether the part has options of its own (a dialog or editor window).
  virtual bool HasOptionsEditor() const { return false; }
  // The part's own options in an editor window of the options editor; none by default.
  virtual void OpenEditorWindow(CHVEditorBase& /*editor*/) {}
  // The part's options dialog over the parent window; true when confirmed.
  virtual bool EditPartOptionsDialog(platform::win::Hwnd /*parent*/, CHVEditorBase* /*editor*/) { return false; }
};

namespace NPoreCols {
enum EPoreCols : uint16_t {
  kNone = 0,
  kWidth = 1,
  kIncrementalVolume = 2,
  kCumulativeVolume = 3,
  kVolumePerWidth = 4,
  kVolumePerLogWidth = 5,
  kIncrementalArea = 6,
  kCumulativeArea = 7,
  kAreaPerWidth = 8,
  kAreaPerLogWidth = 9,
};
// The choice text of a column value (the dialog's list); empty beyond 9.
CStr ChoiceText(int value);
// The member-description name of a column value; the no-value text beyond 9.
CStr MetaName(int value);
}  // namespace NPoreCols

class CPoreColumns : public CColumnArray<NPoreCols::EPoreCols> {
 public:
  static constexpr int kChoiceCount = 10;

  CPoreColumns();
  // Width, cumulative and incremental volume, cumulative and incremental area.
  void SetDefaults() override;
  void GetColumnTexts(int index, std::vector<CStr>& texts) const override;
  // The column heading with its unit; empty beyond 9.
  static CStr Heading(int value);
  // The values of a column from the calculation, in display units; false for 0 and values beyond 9.
  static bool FillValues(int value, const CDFTCalc& calc, CDoubleArray& values);
};

class CDFTPoreResultTable : public CDFTSubReport {
 public:
  CDFTPoreResultTable();
  void SetDefaults() override;
  uint8_t GetVersion() const override { return 2; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  uint16_t HasOptionsPage() const override { return 1; }
  CReportDataItemBase* AddToPage(CDFTReportType& type, const GADList& list, const TDFTCalcs& calcs,
                                 CReportPageData& page, CReportDataItemBase* after) override;
  bool HasOptionsEditor() const override { return true; }
  void OpenEditorWindow(CHVEditorBase& editor) override;
  bool EditPartOptionsDialog(platform::win::Hwnd parent, CHVEditorBase* editor) override;
  CPoreColumns& GetColumns() { return *m_columns; }
  const CPoreColumns& GetColumns() const { return *m_columns; }

 private:
  std::unique_ptr<CPoreColumns> m_columns;
};

class CDFTIsothermTable : public CDFTSubReport {
 public:
  CDFTIsothermTable();
  CReportDataItemBase* AddToPage(CDFTReportType& type, const GADList& list, const TDFTCalcs& calcs,
                                 CReportPageData& page, CReportDataItemBase* after) override;
};

class CDFTSurfaceEnergyResultTable : public CDFTSubReport {
 public:
  CDFTSurfaceEnergyResultTable();
  CReportDataItemBase* AddToPage(CDFTReportType& type, const GADList& list, const TDFTCalcs& calcs,
                                 CReportPageData& page, CReportDataItemBase* after) override;
};

class CDFTGoodnessOfFitGraph : public CDFTSubReport {
 public:
  explicit CDFTGoodnessOfFitGraph(bool logarithmic);
  bool IsLogarithmic() const { return m_logarithmic; }
  CReportDataItemBase* AddToPage(CDFTReportType& type, const GADList& list, const TDFTCalcs& calcs,
                                 CReportPageData& page, CReportDataItemBase* after) override;

 private:
  bool m_logarithmic;
};

class CDFTGoodnessVsSmoothing : public CDFTSubReport {
 public:
  explicit CDFTGoodnessVsSmoothing(CDFTReportType* owner);
  CReportDataItemBase* AddToPage(CDFTReportType& type, const GADList& list, const TDFTCalcs& calcs,
                                 CReportPageData& page, CReportDataItemBase* after) override;
  void SetUpInteractiveAxes(CReportGraphData& graph);
  void SetAxisTitles(SReportGraphAxis* x, SReportGraphAxis* y, SReportGraphAxis* y2) const;
  void FillInteractiveGraph(CReportGraphData& graph, const TDFTCalcs& calcs) const;

 private:
  CDFTReportType* m_owner;
};

// The graph item's rectangle: 650 high alone, 630 below another item.
int32_t DFTGraphBottom(const CReportDataItemBase* after);
