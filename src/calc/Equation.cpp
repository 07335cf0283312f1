/*
 * Stores, lists and prints thickness equations, each a formula with the three constants a, b and
 * c. The Equation base reads and writes the record and adds the option rows, while the derived
 * classes supply labels, row order and formula text. The constants play different parts in
 * different formulas, so a row or text must be changed together with the formula it describes.
 */
#include "calc/Equation.h"

#include <istream>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>

#include "calc/EquationDescriptions.h"
#include "foundation/numbers/UnitSelection.h"
#include "persistence/containers/DataArchive.h"

namespace {

std::string Number(double v, int digits) {
  std::ostringstream out;
  // The classic locale keeps a decimal point whatever the user's regional settings are.
  out.imbue(std::locale::classic());
  // Precision here counts significant digits, not decimals: 13.99 with 3 digits prints as 14.
  out.precision(digits);
  out << v;
  return out.str();
}

std::string Unit() { return GetUT_RelativePressure().GetLabel().ToUtf8(); }

}  // namespace

Equation::Equation(int32_t type, uint32_t nameId) : CThicknessFunction(type) {
  // This runs for each object built through this constructor, so the registration has to stand
  // repeated calls.
  RegisterEquationDescriptions();
  if (nameId) m_name = CStr::CStrFromId(nameId);
}

bool Equation::ReadRecord(std::istream& in) {
  CDataArchive archive(in);
  archive.Transfer(m_a);
  archive.Transfer(m_b);
  archive.Transfer(m_c);
  // Records below version 2 end after the constants; for them the type and name set beforehand
  // stay in place.
  if (GetStoredVersion() >= 2) {
    uint16_t kind = 0;
    archive.Transfer(kind);
    // An unknown kind is skipped without failing the read, and m_type keeps its value.
    if (archive.IsGood() && kind <= kKrukJaroniecSayari) m_type = kind;
    CStr name;
    archive.Transfer(name);
    if (archive.IsGood()) m_name = name;
  }
  // Runs after the stored kind is settled, and also for old records and failed reads.
  SetType();
  return archive.IsGood();
}

bool Equation::WriteRecord(std::ostream& out) {
  CDataArchive archive(out);
  archive.Transfer(m_a);
  archive.Transfer(m_b);
  archive.Transfer(m_c);
  // The kind takes 16 bits in the record, and the field order must match ReadRecord.
  uint16_t kind = static_cast<uint16_t>(m_type);
  archive.Transfer(kind);
  archive.Transfer(m_name);
  return archive.IsGood();
}

void Equation::AddRows(CReportOptionsTable& table, uint32_t headingId, const SRow (&rows)[3]) const {
  table.AddTextRowById(headingId, u" ");
  // Rows appear in array order, so each caller decides how its constants are listed.
  for (const SRow& row : rows) table.AddNumberRow(row.labelId, row.decimals, GetConstant(row.field));
}

std::wostream& operator<<(std::wostream& out, const Equation& equation) {
  for (char16_t c : equation.GetText().View()) out << static_cast<wchar_t>(c);
  return out;
}

void HalseyEquation::AddToOptionsTable(CReportOptionsTable& table) const {
  AddRows(table, 6391, {{6400, kFieldA, 3}, {6403, kFieldB, 3}, {6402, kFieldC, 3}});
}

CStr HalseyEquation::GetText() const {
  return CStr::FromUtf8("t = " + Number(m_b, 3) + " [ " + Number(m_a, 3) + " / ln(" + Unit() + ") ] ^ " +
                        Number(m_c, 3));
}

void HarkinsEquation::AddToOptionsTable(CReportOptionsTable& table) const {
  AddRows(table, 6390, {{6400, kFieldA, 4}, {6401, kFieldB, 4}, {6402, kFieldC, 3}});
}

CStr HarkinsEquation::GetText() const {
  return CStr::FromUtf8("t = [ " + Number(m_a, 4) + " / ( " + Number(m_b, 4) + " - log(" + Unit() + ") ) ] ^ " +
                        Number(m_c, 3));
}

void CCarbonEquation::AddToOptionsTable(CReportOptionsTable& table) const {
  // The constant term c comes first, then b and a, following the order of the printed polynomial.
  AddRows(table, 6392, {{6406, kFieldC, 3}, {6405, kFieldB, 4}, {6404, kFieldA, 4}});
}

CStr CCarbonEquation::GetText() const {
  const std::string u = Unit();
  return CStr::FromUtf8("t = " + Number(m_c, 4) + " + " + Number(m_b, 4) + " (" + u + ") + " + Number(m_a, 4) + " (" +
                        u + ")²");
}

void BroekhoffDeBoerEquation::AddToOptionsTable(CReportOptionsTable& table) const {
  AddRows(table, 6393, {{6400, kFieldA, 3}, {6403, kFieldB, 3}, {6402, kFieldC, 3}});
}

// Unlike the other formulas, this one gives the logarithm of pressure in terms of t, not t itself.
CStr BroekhoffDeBoerEquation::GetText() const {
  return CStr::FromUtf8("log(" + Unit() + ") = " + Number(m_a, 4) + " / t² + " + Number(m_b, 4) + " exp{ " +
                        Number(m_c, 4) + " t }");
}

void KrukJaroniecSayariEquation::AddToOptionsTable(CReportOptionsTable& table) const {
  AddRows(table, 6395, {{6400, kFieldA, 4}, {6401, kFieldB, 3}, {6402, kFieldC, 3}});
}

CStr KrukJaroniecSayariEquation::GetText() const {
  return CStr::FromUtf8("t = [ " + Number(m_a, 4) + " / ( " + Number(m_b, 5) + " - log(" + Unit() + ") ) ] ^ " +
                        Number(m_c, 4));
}

// A stored number above the known types leaves kind as the caller set it, yet the result is still
// true; give kind a sensible value before the call.
bool ReadThicknessType(std::istream& in, int32_t& kind) {
  CDataArchive archive(in);
  uint16_t stored = 0;
  archive.Transfer(stored);
  if (archive.IsGood() && stored <= CThicknessFunction::kKrukJaroniecSayari) kind = stored;
  return archive.IsGood();
}

bool WriteThicknessType(std::ostream& out, int32_t kind) {
  CDataArchive archive(out);
  uint16_t stored = static_cast<uint16_t>(kind);
  archive.Transfer(stored);
  return archive.IsGood();
}
