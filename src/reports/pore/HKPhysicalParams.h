// The Horvath-Kawazoe physical parameters a report keeps: named parameter sets of adsorbents and
// adsorbates, eight of each, with the selected adsorbent's index and the selected adsorbate's name.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "calc/pores/HKCalc.h"
#include "foundation/files/BaseDataContainer.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/containers/DynamicTable.h"

class CPhysParameter : public CBaseDataContainer {
 public:
  CPhysParameter() = default;
  explicit CPhysParameter(const CStr& name) : m_name(name) {}

  void Clear() override { *this = CPhysParameter(); }
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) const override;

  CStr m_name;
  CPhysParameterBase m_values;
};

// Eight sets; a request for another size leaves the table as it is.
class CPhysParameterTable : public TDynamicTableDC<CPhysParameter> {
 public:
  static constexpr uint16_t kFixedSize = 8;
  CPhysParameterTable() { TDynamicTableBase::Resize(kFixedSize); }
  uint16_t Resize(uint16_t count) override {
    return count == kFixedSize ? TDynamicTableBase::Resize(count) : GetCount();
  }
};

class CHKPhysicalParams : public CDataContainer {
 public:
  CHKPhysicalParams();

  // The named sets: six adsorbents and three adsorbates with their values, the rest unnamed with the
  // default values; adsorbent 2 and "N2" are selected.
  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint16_t GetAdsorbentIndex() const { return m_adsorbentIndex; }
  // An index not below the adsorbent count is ignored.
  void SetAdsorbentIndex(uint16_t index);
  const CStr& GetAdsorbateName() const { return m_adsorbateName; }
  void SetAdsorbateName(const CStr& name) { m_adsorbateName = name; }
  const CPhysParameter& GetAdsorbent() const { return m_adsorbents.GetAt(m_adsorbentIndex); }
  // The adsorbate of that name (ignoring case), else the process-wide unnamed default set.
  const CPhysParameter& FindAdsorbate(const CStr& name) const;
  // The adsorbate's position by name (ignoring case); -1 when the table has none of that name.
  int IndexOfName(const CStr& name) const;
  // Replaces the adsorbate of the same name, else fills the first unnamed set; false (dropped) when
  // all eight sets carry other names.
  bool SetParameter(const CPhysParameter& parameter);
  // The sample's new gas: a set of default values under its name when the table has none, and the
  // gas becomes the selected adsorbate.
  void TakeGasName(const CStr& name);
  CPhysParameterTable& Adsorbents() { return m_adsorbents; }
  CPhysParameterTable& Adsorbates() { return m_adsorbates; }
  const CPhysParameterTable& Adsorbents() const { return m_adsorbents; }
  const CPhysParameterTable& Adsorbates() const { return m_adsorbates; }

  static const CPhysParameter& DefaultParameter();

 private:
  CStr m_adsorbateName;
  uint16_t m_adsorbentIndex = 2;
  CPhysParameterTable m_adsorbents;
  CPhysParameterTable m_adsorbates;
};

// Registers the descriptions of CPhysParameter and CHKPhysicalParams once; answers true.
bool RegisterHKPhysicalParamsDescriptions();
