// The BJH types' converter of older instruments' records: the old sample record and the old options
// record; the Dollimore-Heal types have none.
#include <array>

#include "reports/pore/bjh/BJHReportType.h"
#include "reports/pore/common/OldRecordFields.h"

namespace {

// Sample record: thickness choice, equation constants, size range, and the part words of each branch.
constexpr size_t kSampleCurve = 8358;
constexpr size_t kSampleConstants = 8360;
constexpr size_t kSampleMinimum = 8350;
constexpr size_t kSampleMaximum = 8354;
// Position, not offset, decides the target: entry i fills part word i + 1. For adsorption, 8472
// goes to word 1, 8478 to word 2 and 8474 only to word 4, so sorting these lists by offset would
// switch on the wrong plots.
constexpr std::array<size_t, 6> kAdsorptionParts = {8472, 8478, 8482, 8474, 8476, 8480};
constexpr std::array<size_t, 6> kDesorptionParts = {8486, 8490, 8494, 8484, 8488, 8492};
// One past the last field read: the desorption word at 8494 takes two bytes and so ends at 8496.
// The length check uses this value, so it must grow if a later field is ever read.
constexpr size_t kSampleEnd = 8496;

// Options record.
constexpr size_t kOptionsCurve = 132;
constexpr size_t kOptionsConstants = 133;
constexpr size_t kOptionsMinimum = 146;
constexpr size_t kOptionsMaximum = 150;
constexpr size_t kOptionsFraction = 154;
constexpr size_t kOptionsTabular = 158;
constexpr size_t kOptionsSummary = 33;
constexpr size_t kOptionsColumns = 162;
constexpr size_t kOptionsPlots = 168;
constexpr size_t kOptionsPlotStride = 20;
// Six blocks of 20 bytes starting at 168 end at 288; the last block starts at 268.
constexpr size_t kOptionsEnd = kOptionsPlots + 6 * kOptionsPlotStride;

// Widens a signed byte into a 16-bit part word and keeps its sign: 1 stays 1, and 0xFF becomes -1
// and is stored as 0xFFFF. A nonzero byte therefore stays nonzero, which is what the part tests
// look at.
uint16_t SignedByte(const CRecordBlock& record, size_t offset) {
  return static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(record.U8(offset))));
}

// Harkins-Jura takes the three constants in order; Halsey takes them in its own order.
void SetConstants(CBJHBaseReportType& type, bool harkinsJura, double a, double b, double c) {
  Equation& equation = type.GetEquation(harkinsJura ? CThicknessFunction::kHarkinsJura : CThicknessFunction::kHalsey);
  equation.SetConstant(CThicknessFunction::kFieldA, a);
  equation.SetConstant(CThicknessFunction::kFieldB, b);
  equation.SetConstant(CThicknessFunction::kFieldC, c);
}

}  // namespace

COldBJHReportConverter::COldBJHReportConverter(CBJHBaseReportType& type) : m_type(type) {}

// Fills the type from the sample record in place. The method and length checks come first because
// the reads below use fixed offsets up to kSampleEnd.
void COldBJHReportConverter::ConvertKvxRecord(const CStr& /*first*/, const CRecordBlock& record) {
  // A record too short for the fields converts nothing.
  if (!m_type.IsBJHMethod() || !HoldsOldRecordFields(record, kSampleEnd, CStr(u"BJH"))) return;
  // Zero means Harkins-Jura in this record, whereas the options record marks it with 1, so the two
  // tests can't be shared.
  const bool harkinsJura = record.U8(kSampleCurve) == 0;
  m_type.SetThicknessCurve(harkinsJura ? CThicknessFunction::kHarkinsJura : CThicknessFunction::kHalsey);
  const double v0 = record.F32At(kSampleConstants, 0);
  const double v1 = record.F32At(kSampleConstants, 1);
  const double v2 = record.F32At(kSampleConstants, 2);
  if (harkinsJura)
    SetConstants(m_type, true, v0, v1, v2);
  else
    SetConstants(m_type, false, -v1, v0, v2);
  m_type.SetPoreSizeRange(record.F32(kSampleMinimum), record.F32(kSampleMaximum));
  m_type.SetTabularReportKind(1);
  // The six words taken from the record cover only the plots, so the tabular report (word 0) and
  // the summary (word 7) are switched on here.
  m_type.SetPartWord(0, 1);
  m_type.SetPartWord(7, 1);
  const auto& parts = m_type.IsAdsorptionBranch() ? kAdsorptionParts : kDesorptionParts;
  for (size_t i = 0; i < parts.size(); ++i) m_type.SetPartWord(static_cast<int>(i + 1), record.U16(parts[i]));
}

void COldBJHReportConverter::ConvertExtendedRecord(const CStr&, const CRecordBlock&, const CStr&) {}

void COldBJHReportConverter::ConvertBasicRecord(const CStr& /*first*/, const CRecordBlock& record,
                                                const CStr& /*third*/) {
  if (!m_type.IsBJHMethod() || !HoldsOldRecordFields(record, kOptionsEnd, CStr(u"BJH"))) return;
  const bool harkinsJura = record.U8(kOptionsCurve) == 1;
  m_type.SetThicknessCurve(harkinsJura ? CThicknessFunction::kHarkinsJura : CThicknessFunction::kHalsey);
  const double v0 = record.F32At(kOptionsConstants, 0);
  const double v1 = record.F32At(kOptionsConstants, 1);
  const double v2 = record.F32At(kOptionsConstants, 2);
  if (harkinsJura)
    SetConstants(m_type, true, v0, v1, v2);
  else
    SetConstants(m_type, false, v1, v0, v2);
  m_type.SetTabularReportKind(1);
  m_type.SetPoreSizeRange(record.F32(kOptionsMinimum), record.F32(kOptionsMaximum));
  m_type.SetPoreFraction(record.F32(kOptionsFraction));
  m_type.SetPartWord(0, SignedByte(record, kOptionsTabular));
  for (int i = 0; i < CBJHBaseReportType::kPlotCount; ++i)
    m_type.SetPartWord(i + 1, SignedByte(record, kOptionsPlots + kOptionsPlotStride * static_cast<size_t>(i)));
  m_type.SetPartWord(7, SignedByte(record, kOptionsSummary));
  const uint8_t first = record.U8(kOptionsColumns);
  // Only the first column is renumbered: an old 10 becomes 11, the pore size range, because 10 now
  // selects the boundary pressures. The other five codes are copied as they are.
  m_type.GetColumns().SetColumn(0, first == 10 ? 11 : static_cast<int8_t>(first));
  for (int i = 1; i < 6; ++i)
    m_type.GetColumns().SetColumn(i, static_cast<int8_t>(record.U8(kOptionsColumns + static_cast<size_t>(i))));
  for (int i = 0; i < CBJHBaseReportType::kPlotCount; ++i) {
    std::array<uint8_t, kOptionsPlotStride> block{};
    const size_t offset = kOptionsPlots + kOptionsPlotStride * static_cast<size_t>(i);
    // The block is copied byte by byte so that the old plot layout is decoded in one place,
    // SOldPlotBlock. Plot 2, for example, takes bytes 208 to 227.
    for (size_t k = 0; k < block.size(); ++k) block[k] = record.U8(offset + k);
    m_type.GetPlotData(i).ConvertOldOptions(SOldPlotBlock::FromBytes(block.data(), block.size()));
  }
}

// For the Dollimore-Heal types the caller's pointer is left as it was. The const_cast lets the
// converter write to this object from a const method, so the object must not itself be defined
// const and must outlive the converter.
void CBJHBaseReportType::CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const {
  // The Dollimore-Heal types keep no older records; the converter fills this object.
  if (IsBJHMethod()) converter = std::make_unique<COldBJHReportConverter>(const_cast<CBJHBaseReportType&>(*this));
}
