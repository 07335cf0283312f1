/*
 * Keeps a list of pore-size boundaries as rows of one double, reads and writes each row as raw
 * bytes, and prints the list in the user's units. Constructing a row registers its member
 * description if that has not happened yet, so no separate start-up call is needed. Sizes stay in
 * the stored unit throughout; only PrintOptions converts them, through the shared number
 * definition.
 */
#include "reports/pore/common/FixedPoreTable.h"

#include <istream>
#include <ostream>
#include <string>

#include "foundation/numbers/TypedNumber.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"
#include "reports/render/tables/ReportLabelValueTable.h"

namespace {

bool RegisterAll() {
  return NMeta::RegisterType<CFixedPoreData>(
      NMeta::EmptyTextFunction(),
      {NMeta::MakeMemberAccessor<CFixedPoreData>([](const CFixedPoreData& row) { return row.GetSize(); },
                                                 NMeta::DescribeDoubleMember(0, MakeTextFunctionFromId(3451)))});
}

// A boundary in the pore-dimension choice over the small-length unit, two decimals.
const STypedNumberDef<double>& RowDefinition() {
  // Built at the first call and kept, because the formatted values in PrintOptions refer to it by
  // address.
  static const STypedNumberDef<double> def(GetUT_SmallLength().Compose(GetUT_BJHPoreDim()),
                                           SNumberFormat(0, 2, SNumberFormat::kFixed),
                                           SNumberFormat(0, 2, SNumberFormat::kFixed));
  return def;
}

}  // namespace

bool RegisterFixedPoreTableDescriptions() {
  // The local static runs RegisterAll at the first call only, however many rows are constructed.
  static const bool kRegistered = RegisterAll();
  return kRegistered;
}

CFixedPoreData::CFixedPoreData() { RegisterFixedPoreTableDescriptions(); }

CFixedPoreData::CFixedPoreData(double size) : m_size(size) { RegisterFixedPoreTableDescriptions(); }

bool CFixedPoreData::Read(std::istream& in) {
  // Read into a local first, so that a short or failed read leaves the row's size unchanged.
  double value = 0.0;
  if (!in.read(reinterpret_cast<char*>(&value), sizeof value)) return false;
  m_size = value;
  return true;
}

bool CFixedPoreData::Write(std::ostream& out) const {
  return static_cast<bool>(out.write(reinterpret_cast<const char*>(&m_size), sizeof m_size));
}

CFixedPoreTable::CFixedPoreTable() = default;

void CFixedPoreTable::SetDefaults() { SetSizes({10.0, 5.0}); }

void CFixedPoreTable::SetSizes(const std::vector<double>& sizes) {
  Resize(static_cast<uint16_t>(sizes.size()));
  for (uint16_t i = 0; i < GetCount(); ++i) GetPtrAt(i)->SetSize(sizes[i]);
}

void CFixedPoreTable::PrintOptions(CReportLabelValueTable& table) const {
  const CStr unitLabel = GetUT_SmallLength().GetLabel();
  table.AddTextRowById(5520, CStr(u" "));
  table.AddTextRow(CStr(u" "), FormatId(5521, GetUnitSelection_BJHPoreDim()->GetSelectedText(), unitLabel));
  for (uint16_t i = 0; i < GetCount(); ++i) {
    // The placeholder is filled by the value added next, and the unit label follows it as plain
    // text.
    SUnitAwareText value(CStr(u"{%0-v%} ").Concat(unitLabel));
    value.AddValue(TFormattedNumeric<double>(&RowDefinition(), GetSize(i)));
    // Rows are labelled from 0, so the default table prints 10.0 as row 0 and 5.0 as row 1, each
    // converted to the display unit.
    table.AddRow(SUnitAwareText(CStr::FromUtf8(std::to_string(i))), value);
  }
  table.AddBlankRow();
}
