// One report run of a sample: the data sets of the sample and its overlays, the initialisation of every
// selected report type, and the pages of the report model (comments, "Error Report", the parts). The
// whole run happens in the constructor.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "reports/framework/run/GAD.h"
#include "reports/framework/run/SampleInfoHeader.h"

class CCoordSubset;
class CGasAdsSample;
class CReportModel;
class CReportOptionsBase;
class CReportTypeBase;

class CGasAdsReportGen : public GADList {
 public:
  enum EMessageKind : int {
    kMissingFile = 0,
    kNoParts = 1,
    kDataProblem = 2,
    kUnreadableOverlay = 3,
    kTooManyPoints = 4  // code: the number of points
  };
  static constexpr int kOverlaySlots = 25;
  static constexpr uint16_t kNewSampleStatus = 8;

  // Runs the report into the model; without a model it stops after the data sets.
  CGasAdsReportGen(CGasAdsSample& sample, CReportModel* model);
  // As above with a header writer of the caller's (its clock and values); it is bound to the sample.
  CGasAdsReportGen(CGasAdsSample& sample, CReportModel* model, CSampleInfoHeaderWriter& header);
  ~CGasAdsReportGen() override;

  void AddMessage(int kind, const CGasAdsSample* sample, const CStr& text, int code);
  const std::vector<CStr>& GetMessages() const { return m_messages; }
  CGasAdsSample* GetOverlaySample(int slot) const;

 private:
  void Run(CReportModel* model, CSampleInfoHeaderWriter& header);
  void BuildDataSets(CReportOptionsBase* options);
  void BuildPages(CReportModel& model, CReportOptionsBase& options, CSampleInfoHeaderWriter& header);

  CGasAdsSample& m_sample;
  uint16_t m_status = 0;
  std::array<std::unique_ptr<CCoordSubset>, kOverlaySlots> m_overlays;
  std::vector<CStr> m_messages;
};

// The text of a problem code of the collected data.
CStr CollectedDataProblemText(int code);
