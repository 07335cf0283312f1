// The MP type's identity, options, record, converter of the older records, descriptions and installation.
#include "reports/pore/mp/MPReportType.h"

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "reports/framework/options/OptionTexts.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/LegacySummaryFlags.h"
#include "reports/pore/common/OldRecordFields.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }
// Unlike Text, this yields a function that produces the text when called, the form the
// descriptions take.
TextFunction TextOf(uint32_t id) { return MakeTextFunctionFromId(id); }
TextFunction Paren(uint32_t a, uint32_t b) { return MakeTextFunctionParen(TextOf(a), TextOf(b)); }
TextFunction ParenPair(uint32_t a, uint32_t b, uint32_t c) {
  return MakeTextFunctionParen(TextOf(a), MakeTextFunctionJoin(TextOf(b), TextOf(c)));
}

// Highest curve type accepted from a stored record.
constexpr int32_t kLastCurveType = CThicknessFunction::kKrukJaroniecSayari;

}  // namespace

// The values are positions in m_reportParts: the description of that array uses this function to
// name its elements.
CStr MPReportEnumText(int value) {
  switch (value) {
    case 0: return Text(3567);
    case 1: return ParenPair(3525, 3581, 3584)();
    case 2: return Paren(8777, 3581)();
    case 3: return ParenPair(3585, 3581, 3584)();
    case 4: return Paren(8779, 3581)();
    case 5: return Text(3578);
    default: return Text(3433);
  }
}

// Plots are counted from zero but their texts start at 1, so plot 0 takes text 1 and plot 3 text
// 4.
CStr MPPlotEnumText(int value) { return value >= 0 && value <= 3 ? MPReportEnumText(value + 1) : Text(3433); }

// Values 2 to 5 are quantities and lie one above their report text, so 4 reads text 3. The same
// function names a plot's own y quantity in the descriptions.
CStr MPOverlayEnumText(int value) {
  switch (value) {
    case 0: return Text(3590);
    case 1: return Text(3434);
    case 2:
    case 3:
    case 4:
    case 5: return MPReportEnumText(value - 1);
    case 6: return Text(3598);
    default: return Text(3433);
  }
}

// Every array gets one slot more than the number of entries, filled with zeros. The count is
// widened before the addition, so 65535 entries give 65536 slots instead of wrapping to none.
SMPResult::SMPResult(uint16_t entries) : m_entries(entries) {
  const size_t n = static_cast<size_t>(entries) + 1;
  for (std::vector<double>* array : {&m_incrementalArea, &m_cumulativeArea, &m_differentialArea, &m_incrementalVolume,
                                     &m_cumulativeVolume, &m_differentialVolume, &m_upperThickness, &m_meanThickness})
    array->assign(n, 0.0);
}

// Descriptions are registered before the object is filled. SetDefaults is called with its class
// name because virtual dispatch in a constructor would not reach a derived class anyway.
CMPMethodReportType::CMPMethodReportType(CCoordSubset* owner) : CReportType(owner, 0) {
  RegisterMPReportDescriptions();
  CMPMethodReportType::SetDefaults();
}

CMPMethodReportType::CMPMethodReportType(const CFileSpec& path, int hubMode) : CReportType(path, hubMode, 0) {
  RegisterMPReportDescriptions();
  CMPMethodReportType::SetDefaults();
}

CMPMethodReportType::~CMPMethodReportType() = default;

CStr CMPMethodReportType::GetDisplayName() const { return Text(5949); }
void CMPMethodReportType::GetTypeName(CStr& name) const { name = Text(5951); }

// Only the first part word is on at the start. The plots get successive quantities from 2 upwards,
// so each begins with a different one.
void CMPMethodReportType::SetDefaults() {
  m_thicknessCurve = CThicknessFunction::kHarkinsJura;
  m_halsey.SetDefaults();
  m_harkins.SetDefaults();
  m_reportParts = {1, 0, 0, 0, 0, 0};
  m_columns.SetDefaults();
  for (int i = 0; i < kPlotCount; ++i) {
    m_plots[static_cast<size_t>(i)].SetDefaults();
    m_plots[static_cast<size_t>(i)].SetYQuantity(i + 2);
  }
  GetPressureRange().SetDefaults();
}

// Every curve type other than Halsey uses the Harkins-Jura equation.
const Equation& CMPMethodReportType::GetThicknessEquation() const {
  if (m_thicknessCurve != CThicknessFunction::kHalsey) return m_harkins;
  return m_halsey;
}

// One routine both stores and loads, so the order of the transfers is the record format. A new
// member needs a higher version and a branch for older records, or everything after it is read
// from the wrong place.
void CMPMethodReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool storing = archive.IsStoring();
  const int v = storing ? kCurrentVersion : version;
  if (!storing && v < 4 && !SkipLegacyHeader(archive.GetInput())) {
    archive.SetFail();
    return;
  }
  // Transferred through a local copy so that an unknown curve type in a record leaves the current
  // one in place.
  uint16_t curve = static_cast<uint16_t>(m_thicknessCurve);
  archive.Transfer(curve);
  if (archive.IsLoadingAndGood() && curve <= kLastCurveType) m_thicknessCurve = curve;
  archive.Transfer(m_halsey);
  archive.Transfer(m_harkins);
  for (uint16_t& word : m_reportParts) archive.Transfer(word);
  archive.Transfer(m_columns);
  for (int i = 0; i < kPlotCount; ++i) {
    MPPlotData& plot = m_plots[static_cast<size_t>(i)];
    archive.Transfer(plot);
    // A loaded quantity outside 2 to 6 is replaced by the default of that plot's position, the
    // same rule as in SetDefaults.
    if (!storing && (plot.GetYQuantity() < 2 || plot.GetYQuantity() > 6)) plot.SetYQuantity(i + 2);
  }
  // Version 2 keeps the plot kinds in an array of their own after the plots, and these override
  // the quantities just read. Kind 3 at index 1 sets plot 0 to quantity 4. All the words are read,
  // even those not used, to leave the archive at the pressure range.
  if (!storing && v == 2) {
    std::array<uint16_t, kPartWords> kinds{};
    for (uint16_t& kind : kinds) archive.Transfer(kind);
    for (int i = 0; i < kPlotCount && archive.IsGood(); ++i) {
      const uint16_t kind = kinds[static_cast<size_t>(i + 1)];
      if (kind >= 1 && kind <= 4) m_plots[static_cast<size_t>(i)].SetYQuantity(kind + 1);
    }
  }
  if (storing || v >= 2)
    archive.Transfer(GetPressureRange());
  else
    GetPressureRange().SetDefaults();
  // Loading also has an effect outside this object: the summary word is passed on to the shared
  // legacy flags. It is kept in m_legacySummary so that MarkOldOptions can set the flag again
  // later.
  if (!storing) {
    m_legacySummary = m_reportParts[kMPSummary];
    LegacySummaryFlags::Set(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kMicroPore, m_legacySummary);
  }
}

void CMPMethodReportType::MarkOldOptions(bool selected) {
  LegacySummaryFlags::Set(LegacySummaryFlags::kIncluded, LegacySummaryFlags::kMicroPore, m_legacySummary);
  LegacySummaryFlags::Set(LegacySummaryFlags::kSelected, LegacySummaryFlags::kMicroPore, selected ? 1 : 0);
}

// True as soon as one plot that is switched on overlays the other samples; the overlay of a hidden
// plot does not count.
bool CMPMethodReportType::IsPerDataSet() const {
  for (int i = 0; i < kPlotCount; ++i)
    if (m_reportParts[static_cast<size_t>(i + 1)] != 0 && GetPlotData(i).GetOverlay() == 1) return true;
  return false;
}

// Old extended record.

namespace {

// Byte offsets into the old record. The fields partly adjoin, which helps in checking them: three
// four-byte constants from 299 end at 311, four column bytes from 314 end at 318, and the plots
// follow in steps of 20.
constexpr size_t kOldSummary = 43;
constexpr size_t kOldCurve = 298;
constexpr size_t kOldConstants = 299;
constexpr size_t kOldTable = 311;
constexpr size_t kOldColumns = 314;
constexpr size_t kOldPlots[CMPMethodReportType::kPlotCount] = {318, 338, 358, 378};
constexpr size_t kOldPlotSize = 20;

// Keeps the sign while widening: a byte of 0xFF becomes 0xFFFF, not 0x00FF. Nonzero stays nonzero,
// which is what the part switches test.
uint16_t SignedByte(const CRecordBlock& record, size_t offset) {
  return static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(record.U8(offset))));
}

}  // namespace

// The field check comes first because everything below reads at fixed offsets; if it fails, the
// type keeps the options it had.
void COldMPReportConverter::ConvertExtendedRecord(const CStr& /*first*/, const CRecordBlock& record,
                                                  const CStr& /*gasName*/) {
  if (!HoldsOldRecordFields(record, kFieldEnd, CStr(u"MP"))) return;
  const bool harkinsJura = record.U8(kOldCurve) == 1;
  m_type.SetThicknessCurve(harkinsJura ? CThicknessFunction::kHarkinsJura : CThicknessFunction::kHalsey);
  // Only the equation the record selects receives the three constants; the other keeps its current
  // ones.
  Equation& equation = harkinsJura ? static_cast<Equation&>(m_type.GetHarkinsJuraCurve()) : m_type.GetHalseyCurve();
  for (int k = 0; k < 3; ++k) equation.SetConstant(k, record.F32(kOldConstants + 4 * static_cast<size_t>(k)));
  m_type.SetPartWord(kMPTable, SignedByte(record, kOldTable));
  for (int i = 0; i < CMPMethodReportType::kPlotCount; ++i) {
    m_type.SetPartWord(i + 1, SignedByte(record, kOldPlots[i]));
    std::array<uint8_t, kOldPlotSize> block{};
    // The block starts at the same byte that was just read as the part's switch, so that byte is
    // used twice.
    for (size_t k = 0; k < block.size(); ++k) block[k] = record.U8(kOldPlots[i] + k);
    m_type.GetPlotData(i).ConvertOldOptions(SOldPlotBlock::FromBytes(block.data(), block.size()));
  }
  m_type.SetPartWord(kMPSummary, SignedByte(record, kOldSummary));
  // The old record has choices for four columns only. The first two are set to the interval and
  // mean thickness, and the record's four fill positions 2 to 5.
  m_type.GetColumns().SetColumn(0, 8);
  m_type.GetColumns().SetColumn(1, 9);
  for (int i = 0; i < 4; ++i)
    m_type.GetColumns().SetColumn(i + 2, static_cast<int8_t>(record.U8(kOldColumns + static_cast<size_t>(i))));
}

// The converter writes into the type it is given, so the const of this method has to be cast away.
void CMPMethodReportType::CreateOldConverter(std::unique_ptr<COldReportConverter>& converter) const {
  converter = std::make_unique<COldMPReportConverter>(const_cast<CMPMethodReportType&>(*this));
}

// Descriptions.

namespace {

CStr YesNo(int16_t value) { return BoolToStr(value != 0); }

// The plot record is described first, then the type that nests an array of them.
bool RegisterAll() {
  using P = MPPlotData;
  NMeta::RegisterType<P>(
      NMeta::EmptyTextFunction(),
      {NMeta::DescribeBasePart<P, CPlotData>(),
       NMeta::MakeMemberAccessor<P>([](const P& p) { return p.GetYQuantity(); },
                                    NMeta::DescribeEnumMember(0, Paren(3597, 3465), MPOverlayEnumText, 4)),
       NMeta::MakeMemberAccessor<P>(
           [](const P& p) { return static_cast<int32_t>(static_cast<int16_t>(p.GetOverlay())); },
           NMeta::DescribeEnumMember(0, TextOf(3465), MPOverlayEnumText, 4))});
  using T = CMPMethodReportType;
  return NMeta::RegisterType<T>(
      TextOf(3410),
      {NMeta::MakeMemberAccessor<T>([](const T& t) { return t.GetThicknessCurve(); },
                                    NMeta::DescribeEnumMember(0, TextOf(8776), CThicknessFunction::TypeName, 4)),
       NMeta::MakeMemberAccessor<T>(
           [](const T& t) { return &t.GetHalseyCurve(); },
           NMeta::ThroughPointer<const HalseyEquation*>(NMeta::DescribeNestedRecord<HalseyEquation>(0, TextOf(8770)))),
       NMeta::MakeMemberAccessor<T>([](const T& t) { return &t.GetHarkinsJuraCurve(); },
                                    NMeta::ThroughPointer<const HarkinsEquation*>(
                                        NMeta::DescribeNestedRecord<HarkinsEquation>(0, TextOf(8771)))),
       NMeta::MakeMemberAccessor<T>(
           [](const T& t) { return t.GetReportParts(); },
           NMeta::DescribeIndexedArray(0, TextOf(3564), NMeta::DescribeInt16Member(0, {}, YesNo), T::kPartWords,
                                       sizeof(uint16_t), ElementNames(MPReportEnumText))),
       NMeta::MakeMemberAccessor<T>(
           [](const T& t) { return &t.GetColumns(); },
           NMeta::ThroughPointer<const MPColumnArray*>(NMeta::DescribeNestedRecord<MPColumnArray>(0, TextOf(3589)))),
       NMeta::MakeMemberAccessor<T>(
           [](const T& t) { return t.GetPlots(); },
           NMeta::DescribeIndexedArray(0, TextOf(3559), NMeta::DescribeNestedRecord<MPPlotData>(0, {}), T::kPlotCount,
                                       sizeof(MPPlotData), ElementNames(MPPlotEnumText))),
       NMeta::MakeMemberAccessor<T>([](const T& t) { return &t.GetPressureRange(); },
                                    NMeta::ThroughPointer<const CPressureRange*>(
                                        NMeta::DescribeNestedRecord<CPressureRange>(0, Paren(3566, 3514))))});
}

}  // namespace

// The static local makes RegisterAll run once, however many objects are constructed; later calls
// return the stored result.
bool RegisterMPReportDescriptions() {
  RegisterPoreColumnDescriptions();
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}

// The factory builds the type from a file and mode, and registering here makes the descriptions
// available before any object exists.
void InstallMPReportType() {
  InstallReportTypeFactory(CMPMethodReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CMPMethodReportType>(spec, hubMode);
  });
  RegisterMPReportDescriptions();
}
