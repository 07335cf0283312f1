// One isostere of a heat-of-adsorption report: its quantity adsorbed and the isotherms it leaves out.
#pragma once

#include <memory>
#include <vector>

#include "calc/IsostereCalc.h"
#include "reports/editors/hoa/IsothermSet.h"

namespace NHOA {

class CIsostereConfig : public CDataContainer {
 public:
  explicit CIsostereConfig(double quantity = 0) : m_quantity(quantity) {}

  double GetQuantity() const { return m_quantity; }
  const std::vector<NGasNotebook::SIsoIdentity>& GetExclusions() const { return m_excluded; }
  bool IsExcluded(const NGasNotebook::SIsoIdentity& id) const;
  // Adds the identity unless it is already excluded.
  void Exclude(const NGasNotebook::SIsoIdentity& id);

  // The isostere over every isotherm of the set that is not excluded.
  std::shared_ptr<CIsostereCalc> MakeCalculation(const NGasNotebook::CIsothermSet& isotherms) const;

  void SetDefaults() override {
    m_quantity = 0;
    m_excluded.clear();
  }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

 private:
  double m_quantity;
  std::vector<NGasNotebook::SIsoIdentity> m_excluded;
};

}  // namespace NHOA
