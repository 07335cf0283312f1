/*
 * Keeps fifteen regularization values, the index of the chosen one and a flag, and converts older
 * forms of that choice. Entries 0 to 13 start from a fixed table and entry 14 is the user's own. A
 * bare number that matches no entry goes into entry 14, as does the choice of a version 1 record.
 */
#include "reports/framework/options/DFTRegularization.h"

#include <cmath>
#include <string>

#include "foundation/text/Format.h"
#include "reports/editors/kinds/dft/DFTEditorMaker.h"
#include "reports/framework/options/OptionDescriptions.h"

namespace {

constexpr std::array<double, CDFTRegularization::kCount> kDefaults = {
    0, 0.00001, 0.0000316, 0.0001, 0.000316, 0.001, 0.00316, 0.01, 0.0316, 0.1, 0.316, 1, 3.16, 10, 0.2};
// Older records held five values.
constexpr size_t kOldCount = 5;

}  // namespace

CDFTRegularizationEdit* CDFTRegularization::AddEditor(CHVEditorBase& container, CModelSpecChangeNotify* listener,
                                                      bool showFlag) {
  CDFTEditorMaker* maker = CDFTEditorMaker::Get();
  return maker ? maker->MakeRegularizationEditor(*this, container, listener, showFlag) : nullptr;
}

CDFTRegularization::CDFTRegularization() {
  RegisterOptionDescriptions();
  CDFTRegularization::SetDefaults();
}

CDFTRegularization::CDFTRegularization(double value) : CDFTRegularization() {
  for (size_t i = 0; i < kCount; ++i) {
    // 0.001 matches entry 5, so the type becomes 5; 0.5 matches none and goes to entry 14. The
    // sign is dropped only there, so -0.5 is kept as 0.5.
    if (m_values[i].DisplaysSame(value)) {
      m_type = static_cast<uint16_t>(i);
      return;
    }
  }
  m_type = kUser;
  m_values[kUser].SetValue(std::fabs(value));
}

void CDFTRegularization::SetDefaults() {
  for (size_t i = 0; i < kCount; ++i) m_values[i] = DRegParam(kDefaults[i]);
  m_flag = 1;
  m_type = 0;
}

void CDFTRegularization::SerializeMembers(CDataArchive& archive, uint8_t version) {
  archive.Transfer(m_type);
  if (archive.IsStoring()) {
    for (DRegParam& value : m_values) {
      double v = value.GetValue();
      archive.Transfer(v);
    }
    archive.Transfer(m_flag);
    return;
  }
  // Has to come before the type is used as an index below.
  if (m_type >= kCount) m_type = 0;
  const size_t count = version == 1 ? kOldCount : kCount;
  for (size_t i = 0; i < count; ++i) {
    double v = 0;
    archive.Transfer(v);
    if (archive.IsGood()) m_values[i] = DRegParam(v);
  }
  if (version == 1) {
    // An old choice survives as the user's own value.
    const DRegParam kept = m_values[m_type];
    // This call resets the entries and the type, so the old value must already be copied: choice 3
    // holding 0.002 ends as type 14 with 0.002 in the last entry.
    SetDefaults();
    m_values[kUser] = kept;
    m_type = kUser;
  }
  // Records before version 3 carry no flag and load with it clear, although a new object starts
  // with it set.
  m_flag = 0;
  if (version >= 3) archive.Transfer(m_flag);
}

CStr CDFTRegularization::GetText() const {
  // SetType takes any number, so the type may lie past the array.
  if (m_type >= kCount) return CStr();
  return FormatId(3346, m_values[m_type].FormatValue());
}

CStr CDFTRegularization::GetFlagText() const { return CStr::CStrFromId(m_flag != 0 ? 3341 : 3340); }

CStr DFTRegularizationTypeName(int32_t type) {
  if (type >= 0 && type < CDFTRegularization::kUser) return CStr::FromUtf8(std::to_string(type));
  return type == CDFTRegularization::kUser ? CStr::CStrFromId(3615) : NoValueText();
}
