// The sample information filled from imported foreign and older data files: line texts, data type and
// mass; every filler enters the mass and leaves the other members as they were.
#include <cmath>

#include "sample/info/GasAdsSmpInfo.h"

namespace {

// Longest texts the records hold before their next field.
constexpr size_t kKvxLineLength = 22;
constexpr size_t kKvxHeaderLength = 64;
constexpr size_t kOlderLineLength = 41;
constexpr size_t kOlderLine2Length = 21;

CStr Narrow(const CRecordBlock& record, size_t offset, size_t length) {
  return CStr::FromAnsi(record.Text(offset, length));
}

// The absolute value in single precision, widened.
double AbsoluteMass(float mass) { return static_cast<double>(std::fabs(mass)); }

}  // namespace

void CGasAdsSmpInfo::TakeImportedMass(double mass) {
  CSampleMass& block = GetMass();
  block.massType = CSampleMass::kEntered;
  block.sampleMass.SetValue(mass);
}

void CGasAdsSmpInfo::FillFromKvxRecord(const CRecordBlock& record) {
  SetLineText(1, Narrow(record, 8498, kKvxLineLength));
  SetLineText(2, Narrow(record, 72, kKvxHeaderLength));
  CStr line3 = GetTextField(3);
  line3.ReplaceUntilGone(CStr(u"\\"), CStr(u"/"));
  SetLineText(3, line3);
  SetDataType(kDataAutomatic);
  TakeImportedMass(AbsoluteMass(record.F32(8520)));
}

void CGasAdsSmpInfo::FillFromHIshData(const NZerith::SData& data) {
  SetLineText(1, data.m_descriptions[1]);
  SetLineText(2, data.m_descriptions[0]);
  SetComments(data.m_descriptions[2]);
  SetDataType(kDataManual);
  TakeImportedMass(data.m_factor);
}

void CGasAdsSmpInfo::FillFromOlderRecord(const CRecordBlock& record, bool absoluteMass) {
  SetLineText(1, Narrow(record, 1, kOlderLineLength));
  SetLineText(2, Narrow(record, 83, kOlderLine2Length));
  SetLineText(3, Narrow(record, 42, kOlderLineLength));
  SetDataType(record.U8(0) == 4 ? kDataManual : kDataAutomatic);
  const float mass = record.F32(193);
  TakeImportedMass(absoluteMass ? AbsoluteMass(mass) : static_cast<double>(mass));
}

void CGasAdsSmpInfo::FillFromSiRecord(const CRecordBlock& record) { FillFromOlderRecord(record, false); }

void CGasAdsSmpInfo::FillFromSkRecord(const CRecordBlock& record) { FillFromOlderRecord(record, true); }

void CGasAdsSmpInfo::FillFromSmRecord(const CRecordBlock& record) {
  SetDefaults();
  FillFromOlderRecord(record, true);
}
