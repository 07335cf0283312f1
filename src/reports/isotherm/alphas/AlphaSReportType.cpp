// The alpha-s type's identity, options, record, options table and descriptions.
#include "reports/isotherm/alphas/AlphaSReportType.h"

#include "foundation/text/Format.h"
#include "persistence/containers/DataArchive.h"
#include "persistence/containers/Meta.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/types/DefaultReportList.h"
#include "reports/framework/types/ReportDescriptions.h"
#include "reports/isotherm/PointRecord.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

CStr Text(uint32_t id) { return CStr::CStrFromId(id); }

// Compares two values as the alpha-s definition prints them, so stored values that differ by less
// than the displayed precision count as equal. SerializeMembers uses it to recognise old
// placeholder limits.
bool ReadsAs(double value, double other) {
  const CTypedNumberDefBase& definition = DAlphaS::Definition();
  return definition.FormatDoubleText(value) == definition.FormatDoubleText(other);
}

}  // namespace

// Sets the base options first, then this type's own. The range 0.2 to 0.4 is also what
// SerializeMembers puts in place of old placeholders, so the two must change together.
void CAlphaSReportType::SetDefaults() {
  CComparisonReportType::SetDefaults();
  m_fitLow = 0.2;
  m_fitHigh = 0.4;
  m_referenceName = CStr();
  m_referenceArea = 0.0;
}

void CAlphaSReportType::SetFitRange(double low, double high) {
  m_fitLow = low;
  m_fitHigh = high;
}

// Record.

void CAlphaSReportType::SerializeMembers(CDataArchive& archive, uint8_t version) {
  // Storing writes the newest layout whatever version is passed in; just loading has to tell older
  // records apart.
  const bool current = archive.IsStoring() || version >= GetVersion();
  // A failed reference table ends the transfer here, and the members below keep the values they
  // had.
  if (!TransferReferenceTable(archive, current)) return;
  // The order of the transfers from here on is the record's layout; moving one would misread
  // existing records.
  archive.Transfer(m_fitLow);
  archive.Transfer(m_fitHigh);
  TransferPressureRange(archive, current, version);
  TransferPartSwitches(archive);
  archive.Transfer(m_referenceName);
  // Records before version 2 hold no reference area. Reading one would consume bytes that belong
  // to whatever follows, so the definition's default is taken.
  if (current || version >= 2)
    archive.Transfer(m_referenceArea);
  else
    m_referenceArea = DSurfaceArea0::Definition().defaultValue;
  // Old placeholders: a range of 0 to 1000 with no real reference becomes the default range.
  if (archive.IsLoadingAndGood() && version < 4 && ReadsAs(m_fitLow, 0.0) && ReadsAs(m_fitHigh, 1000.0) &&
      GetReferencePoints().size() < 2)
    SetFitRange(0.2, 0.4);
}

// Options table.

void CAlphaSReportType::AddReferenceRows(CReportLabelValueTable& table) const {
  table.AddTextRowById(7310, m_referenceName);
  table.AddRangeRowById(7311, DAlphaS(m_fitLow), DAlphaS(m_fitHigh));
  table.AddRow(SUnitAwareText(Text(7316)), SUnitAwareText(CStr(u"{%0-v%} {%0-u%}"), {DSurfaceArea0(m_referenceArea)}));
}

// Descriptions.

bool RegisterAlphaSReportDescription() {
  using NMeta::MakeMemberAccessor;
  using T = CAlphaSReportType;
  // The static local registers the type on the first call; later calls return the stored outcome.
  // The members are listed in the order SerializeMembers transfers them.
  static const bool kRegistered = NMeta::RegisterType<T>(TextOf(3416), [] {
    std::vector<NMeta::SMemberEntry> members{
        DescribeReferenceTable<T>(TextOf(8768)),
        MakeMemberAccessor<T>([](const T& t) { return t.GetFitLow(); },
                              NMeta::DescribeDoubleMember(0, TextParen(3566, 3549))),
        MakeMemberAccessor<T>([](const T& t) { return t.GetFitHigh(); },
                              NMeta::DescribeDoubleMember(0, TextParen(3566, 3550))),
        DescribePressureRange<T>(TextParen(3566, 3514))};
    AppendPartSwitches<T>(members, TextOf(3569));
    members.push_back(MakeMemberAccessor<T>([](const T& t) { return t.GetReferenceName(); },
                                            NMeta::DescribeTextMember(0, TextOf(3563))));
    members.push_back(MakeMemberAccessor<T>([](const T& t) { return t.GetReferenceAreaValue(); },
                                            NMeta::DescribeDoubleMember(0, TextParen(3627, 3570))));
    return members;
  }());
  return kRegistered;
}

void InstallAlphaSReportType() {
  // The factory is stored under the type id and makes a new object for each call, which the caller
  // then owns.
  InstallReportTypeFactory(CAlphaSReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<CAlphaSReportType>(spec, hubMode);
  });
  RegisterAlphaSReportDescription();
}
