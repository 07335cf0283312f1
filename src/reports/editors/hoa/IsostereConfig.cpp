/*
 * Holds one isostere's quantity and the identities of the isotherms it leaves out, and turns them
 * into a calculation over the rest of a set. Exclusions go by identity rather than position, so
 * reordering the set does not disturb them.
 */
#include "reports/editors/hoa/IsostereConfig.h"

#include <algorithm>

namespace NHOA {

bool CIsostereConfig::IsExcluded(const NGasNotebook::SIsoIdentity& id) const {
  return std::find(m_excluded.begin(), m_excluded.end(), id) != m_excluded.end();
}

void CIsostereConfig::Exclude(const NGasNotebook::SIsoIdentity& id) {
  if (!IsExcluded(id)) m_excluded.push_back(id);
}

std::shared_ptr<CIsostereCalc> CIsostereConfig::MakeCalculation(const NGasNotebook::CIsothermSet& isotherms) const {
  SIsostereInput input(m_quantity);
  for (const NGasNotebook::IsoPtr& iso : isotherms.GetIsotherms()) {
    if (!iso || IsExcluded(iso->GetIdentity())) continue;
    input.AddIsotherm(iso->GetPressures().Values(), iso->GetQuantities().Values(), iso->GetTemperature());
  }
  return std::make_shared<CIsostereCalc>(input);
}

void CIsostereConfig::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(m_quantity);
  // Capped at 65535 to fit the 16-bit count; the loop below writes exactly as many identities as
  // the count says.
  uint16_t count = static_cast<uint16_t>(std::min<size_t>(m_excluded.size(), UINT16_MAX));
  archive.Transfer(count);
  if (archive.IsLoading()) {
    m_excluded.clear();
    // The count comes from the archive, so it is checked before the resize allocates 16 bytes for
    // each identity.
    if (!archive.IsGood() || !archive.CheckCount(count, sizeof(NGasNotebook::SIsoIdentity))) return;
    m_excluded.resize(count);
  }
  for (uint16_t i = 0; i < count && archive.IsGood(); ++i) archive.Transfer(m_excluded[i].data(), 16);
}

}  // namespace NHOA
