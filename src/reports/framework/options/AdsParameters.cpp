/*
 * Keeps a pair of numbers for each of up to eight names and streams the table in a fixed layout.
 * Rows are matched by name without regard to case, and a row is free when its name is empty and
 * both values are 0. Look-ups that fail answer one shared empty entry, so callers get a reference
 * in every case.
 */
#include "reports/framework/options/AdsParameters.h"

#include <istream>
#include <ostream>

#include "persistence/containers/DataArchive.h"
#include "reports/framework/options/OptionDescriptions.h"

namespace {

constexpr int kOldNameWidth = 8;

bool SameName(const CStr& a, const CStr& b) { return a.CompareNoCase(b) == 0; }

}  // namespace

AdsData::AdsData() { RegisterOptionDescriptions(); }

AdsData::AdsData(const CStr& name, double value0, double value1) : m_name(name), m_values{value0, value1} {
  RegisterOptionDescriptions();
}

void AdsData::Clear() {
  m_name.Empty();
  m_values = {0.0, 0.0};
}

bool AdsData::Read(std::istream& in) {
  // The marker is only peeked at: in the old layout that byte is already the first name character
  // and must stay in the stream.
  if (CStr::PeekWideMarker(in)) {
    in.get();
    m_name.ReadBinary(in);
  } else {
    m_name.ReadNarrowChars(in, kOldNameWidth);
  }
  CDataArchive archive(in);
  archive.Transfer(m_values[0]);
  archive.Transfer(m_values[1]);
  return archive.IsGood();
}

bool AdsData::Write(std::ostream& out) const {
  out.put(static_cast<char>(CStr::kWideMarker));
  m_name.WriteBinary(out);
  CDataArchive archive(out);
  // Transfer also loads into its argument, so a const entry hands it copies.
  double values[2] = {m_values[0], m_values[1]};
  archive.Transfer(values[0]);
  archive.Transfer(values[1]);
  return archive.IsGood();
}

bool AdsData::IsSame(const AdsData& other) const {
  return SameName(m_name, other.m_name) && m_values == other.m_values;
}

bool AdsData::IsEmpty() const { return SameName(m_name, CStr()) && m_values[0] == 0.0 && m_values[1] == 0.0; }

const AdsData& AdsData::EmptyEntry() {
  static const AdsData kEmpty;
  return kEmpty;
}

AdsParameters::AdsParameters() { RegisterOptionDescriptions(); }

void AdsParameters::SetDefaults() {
  for (AdsData& entry : m_entries) entry = AdsData::EmptyEntry();
}

void AdsParameters::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  if (archive.IsStoring()) {
    // No row count is written: all eight rows go out in order, empty ones included, and loading
    // relies on that.
    for (const AdsData& entry : m_entries)
      if (!entry.Save(archive.GetOutput())) archive.SetFail();
    return;
  }
  for (AdsData& entry : m_entries) {
    if (!archive.IsGood()) break;
    if (!entry.Load(archive.GetInput())) archive.SetFail();
  }
}

const AdsData& AdsParameters::Find(const CStr& name) const {
  const size_t row = IndexOf(name);
  return row < kCount ? m_entries[row] : AdsData::EmptyEntry();
}

size_t AdsParameters::IndexOf(const CStr& name) const {
  for (size_t row = 0; row < kCount; ++row)
    if (SameName(m_entries[row].GetName(), name)) return row;
  return kNotFound;
}

const AdsData& AdsParameters::Set(const CStr& name, double value0, double value1) {
  size_t row = IndexOf(name);
  // Runs only when the name has no row (kNotFound is 9, past kCount). With rows 0 and 1 taken and
  // row 2 empty, row becomes 2, which also ends the loop.
  for (size_t free = 0; row >= kCount && free < kCount; ++free)
    if (m_entries[free].IsEmpty()) row = free;
  if (row >= kCount) return AdsData::EmptyEntry();
  m_entries[row] = AdsData(name, value0, value1);
  return m_entries[row];
}
