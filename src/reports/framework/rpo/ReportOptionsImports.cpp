// The report options' selection from imported foreign and older instrument records.
#include <array>
#include <memory>

#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/rpo/ReportOptionsBase.h"
#include "reports/framework/types/OldReportConverter.h"
#include "reports/framework/types/ReportType.h"

namespace {

// These ids must match those of the types in the report list, because ImportSelectionFromHish also
// passes them to FindTypeById.
enum : int {
  kSummary = 100,
  kIsotherm = 102,
  kBet = 103,
  kLangmuir = 104,
  kTPlot = 105,
  kBjhAdsorption = 106,
  kBjhDesorption = 107,
  kHorvathKawazoe = 108,
  kDubinin = 109,
  kMicropore = 110,
  kUserDefined = 124,
};

// Byte offsets of the report requests in the records, from the record's start.
namespace NKvx {
// Inside this namespace kBet, kLangmuir and kTPlot are byte offsets, while the same names outside
// it are report ids. The import therefore tests record.U8(NKvx::kBet) but selects kBet; dropping
// the qualifier would read byte 103 instead of byte 8296.
constexpr size_t kBet = 8296;
constexpr size_t kLangmuir = 8297;
constexpr size_t kTPlot = 8299;
constexpr size_t kPoreDistribution = 8349;
constexpr size_t kBranchFlags = 8372;
// One past the highest byte read by the selection, 8372 + 1 = 8373, and so the smallest record
// size that is accepted.
constexpr size_t kFieldEnd = kBranchFlags + 1;
}  // namespace NKvx

// The older records (the report block of the instrument's data record): the leading name text, the
// isotherm, BET and Langmuir requests each as a tabular and a plot byte, the surface-area switch over
// BET and Langmuir, then one byte per further type, in selection order.
struct SOlderLayout {
  struct SRequest {
    size_t offset;
    int id;
  };
  // The name text starts at byte 0, so this length is also the offset of the first isotherm byte
  // in both layouts.
  size_t nameBytes;
  size_t isotherm[2];
  size_t surfaceArea;
  size_t bet[2];
  size_t langmuir[2];
  std::array<SRequest, 5> requests;
  // Number of entries of requests in use. The basic layout fills only four of five; reading its
  // {0, 0} filler would test the first byte of the name text.
  size_t requestCount;
  // Smallest record size accepted. It must lie past every offset of the layout, as the size is
  // checked once and not before each read.
  size_t fieldEnd;
};

// The switch and diameter of the thermal-transpiration correction in the extended record.
constexpr size_t kExtendedTranspiration = 44;
constexpr size_t kExtendedTubeDiameter = 398;

// The end is 398 + 4 = 402, which also covers the four-byte float that CReportOptionsSubset reads
// for the tube diameter after the shared import.
constexpr SOlderLayout kExtendedLayout{
    .nameBytes = 36,
    .isotherm = {36, 37},
    .surfaceArea = 38,
    .bet = {66, 68},
    .langmuir = {88, 90},
    .requests = {{{39, kTPlot}, {40, kHorvathKawazoe}, {41, kDubinin}, {42, kMicropore}, {43, kSummary}}},
    .requestCount = 5,
    .fieldEnd = kExtendedTubeDiameter + 4,
};
constexpr SOlderLayout kBasicLayout{
    .nameBytes = 25,
    .isotherm = {25, 26},
    .surfaceArea = 27,
    .bet = {52, 53},
    .langmuir = {70, 71},
    .requests = {{{28, kTPlot}, {29, kBjhAdsorption}, {30, kBjhDesorption}, {33, kSummary}, {0, 0}}},
    .requestCount = 4,
    .fieldEnd = 72,
};

bool Either(const CRecordBlock& record, const size_t (&offsets)[2]) {
  return record.U8(offsets[0]) != 0 || record.U8(offsets[1]) != 0;
}

}  // namespace

// The size is checked before the name is set, so a record that is too short leaves the options
// unchanged.
bool CReportOptionsBase::TakeImportedName(const CRecordBlock& record, size_t nameBytes, size_t size) {
  if (record.GetSize() < size) return false;
  SetName(CStr::FromAnsi(record.Text(0, nameBytes)));
  return true;
}

// Offers the record to every type in the list, whether selected or not, so that a type switched on
// later also has the imported settings. Entries that are not a CReportType or supply no converter
// are skipped.
void CReportOptionsBase::ConvertTypesFromRecord(EOldRecordKind kind, const CStr& first, const CRecordBlock& record,
                                                const CStr& third) {
  for (int i = 0; i < m_reportList.GetCount(); ++i) {
    const auto* type = dynamic_cast<const CReportType*>(m_reportList.GetTypeAt(i));
    if (!type) continue;
    std::unique_ptr<COldReportConverter> converter;
    type->CreateOldConverter(converter);
    if (!converter) continue;
    switch (kind) {
      case EOldRecordKind::Kvx: converter->ConvertKvxRecord(first, record); break;
      case EOldRecordKind::Extended: converter->ConvertExtendedRecord(first, record, third); break;
      case EOldRecordKind::Basic: converter->ConvertBasicRecord(first, record, third); break;
    }
  }
}

// The size check comes before ClearSelection, so a refused record keeps the present selection.
// Isotherm and summary are selected without looking at the record.
bool CReportOptionsBase::ImportSelectionFromKvx(const CRecordBlock& record) {
  if (record.GetSize() < NKvx::kFieldEnd) return false;
  ClearSelection();
  SelectReport(kIsotherm);
  if (record.U8(NKvx::kBet) != 0) SelectReport(kBet);
  if (record.U8(NKvx::kLangmuir) != 0) SelectReport(kLangmuir);
  if (record.U8(NKvx::kTPlot) != 0) SelectReport(kTPlot);
  if (record.U8(NKvx::kPoreDistribution) != 0) {
    // Bit 0 asks for the adsorption branch and bit 1 for the desorption branch. A value of 3
    // selects both reports, 2 only the desorption one, and 0 neither, even though the pore
    // distribution is requested.
    const uint8_t branches = record.U8(NKvx::kBranchFlags);
    if ((branches & 1) != 0) SelectReport(kBjhAdsorption);
    if ((branches & 2) != 0) SelectReport(kBjhDesorption);
  }
  SelectReport(kSummary);
  ConvertTypesFromRecord(EOldRecordKind::Kvx, CStr(), record, CStr());
  return true;
}

// Shared path of both older kinds, which differ only in the layout table and in the converter
// call. The name and size step has to come first, because it guards every read below it.
bool CReportOptionsBase::ImportSelectionFromOlderRecord(EOldRecordKind kind, const CStr& text,
                                                        const CRecordBlock& record, const CStr& secondText) {
  const SOlderLayout& layout = kind == EOldRecordKind::Extended ? kExtendedLayout : kBasicLayout;
  if (!TakeImportedName(record, layout.nameBytes, layout.fieldEnd)) return false;
  ClearSelection();
  if (Either(record, layout.isotherm)) SelectReport(kIsotherm);
  // With this switch at zero, the BET and Langmuir bytes are ignored even if they are set.
  if (record.U8(layout.surfaceArea) != 0) {
    if (Either(record, layout.bet)) SelectReport(kBet);
    if (Either(record, layout.langmuir)) SelectReport(kLangmuir);
  }
  for (size_t i = 0; i < layout.requestCount; ++i)
    if (record.U8(layout.requests[i].offset) != 0) SelectReport(layout.requests[i].id);
  ConvertTypesFromRecord(kind, text, record, secondText);
  return true;
}

bool CReportOptionsBase::ImportSelectionFromExtendedRecord(const CStr& text, const CRecordBlock& record,
                                                           const CStr& secondText) {
  return ImportSelectionFromOlderRecord(EOldRecordKind::Extended, text, record, secondText);
}

bool CReportOptionsBase::ImportSelectionFromBasicRecord(const CStr& text, const CRecordBlock& record,
                                                        const CStr& secondText) {
  return ImportSelectionFromOlderRecord(EOldRecordKind::Basic, text, record, secondText);
}

// Selects from what the data offers, as there is no record with requests. BET is chosen only with
// relative pressures; without them the user-defined type gets an absolute range from 0 to the
// largest defined pressure instead.
void CReportOptionsBase::ImportSelectionFromHish(bool hasRelativePressures, double importPressure) {
  ClearSelection();
  SelectReport(kIsotherm);
  if (auto* isotherm = dynamic_cast<CReportType*>(m_reportList.FindTypeById(kIsotherm)))
    isotherm->SetDefaultsForImportedData(hasRelativePressures);
  if (hasRelativePressures) {
    SelectReport(kBet);
  } else if (auto* userDefined = dynamic_cast<CReportType*>(m_reportList.FindTypeById(kUserDefined))) {
    userDefined->SetReportPressureRange({0.0, DPressureAbsFull::Definition().maximum, 0});
  }
  SelectReport(kLangmuir);
  // A type absent from the list gives a null pointer here and is passed over.
  if (auto* langmuir = dynamic_cast<CReportType*>(m_reportList.FindTypeById(kLangmuir)))
    langmuir->SetImportPressureRange(importPressure);
}

// The base import must succeed first: it proves that the record has at least 402 bytes, so the
// reads at 44 and 398 to 401 stay inside it.
bool CReportOptionsSubset::ImportSelectionFromExtendedRecord(const CStr& text, const CRecordBlock& record,
                                                             const CStr& secondText) {
  if (!CReportOptionsBase::ImportSelectionFromExtendedRecord(text, record, secondText)) return false;
  m_transpiration = record.U8(kExtendedTranspiration) != 0 ? 1 : 0;
  SetTubeDiameter(static_cast<double>(record.F32(kExtendedTubeDiameter)));
  return true;
}

bool CReportOptionsSubset::ImportSelectionFromBasicRecord(const CStr& text, const CRecordBlock& record,
                                                          const CStr& secondText) {
  if (!CReportOptionsBase::ImportSelectionFromBasicRecord(text, record, secondText)) return false;
  // The basic layout has no field for this correction, so it is switched off; the tube diameter is
  // not set here.
  m_transpiration = 0;
  return true;
}
