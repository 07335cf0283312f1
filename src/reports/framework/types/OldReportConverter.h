// Converters that carry a report type's settings over from imported foreign or older instrument records,
// and the isotherm type's one over the isotherm options it writes.
#pragma once

#include <array>
#include <cstdint>

#include "conditions/RecordBlock.h"
#include "foundation/text/Str.h"
#include "reports/framework/options/PlotData.h"

class COldReportConverter {
 public:
  COldReportConverter() = default;
  COldReportConverter(const COldReportConverter&) = delete;
  COldReportConverter& operator=(const COldReportConverter&) = delete;
  virtual ~COldReportConverter() = default;

  virtual void ConvertKvxRecord(const CStr& first, const CRecordBlock& record) = 0;
  virtual void ConvertExtendedRecord(const CStr& first, const CRecordBlock& record, const CStr& third) = 0;
  virtual void ConvertBasicRecord(const CStr& first, const CRecordBlock& record, const CStr& third) = 0;
};

// The isotherm report options the converter writes: part flags (tabular, plots 1 to 5), branch flags
// and the plot options of plots 1 and 2.
struct SIsothermConvertedOptions {
  enum : int { kTabular = 0, kPlot1 = 1, kPlot2 = 2, kPlot3 = 3, kPlot4 = 4, kPlot5 = 5, kPartCount = 6 };
  std::array<int16_t, kPartCount> parts{};
  int16_t adsorption = 1;
  int16_t desorption = 0;
  CPlotData plot1;
  CPlotData plot2;
};

class COldIsoReportConverter : public COldReportConverter {
 public:
  // Record lengths the fields need.
  static constexpr size_t kKvxFieldEnd = 8466;
  static constexpr size_t kExtendedFieldEnd = 65;
  static constexpr size_t kBasicFieldEnd = 52;

  explicit COldIsoReportConverter(SIsothermConvertedOptions& options) : m_options(options) {}

  // Each changes nothing when the record is shorter than its fields.
  void ConvertKvxRecord(const CStr& first, const CRecordBlock& record) override;
  void ConvertExtendedRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override;
  void ConvertBasicRecord(const CStr& first, const CRecordBlock& record, const CStr& third) override;

 private:
  void ApplyLineStyle(uint8_t style);
  static void ApplyAxisBlock(CPlotData& plot, const CRecordBlock& record, size_t offset);

  SIsothermConvertedOptions& m_options;
};
