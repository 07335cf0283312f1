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

// A named set of the five values. Its record is a version byte (2: the name in its binary form; 1: the
// name as 41 narrow characters), then the five values.
class CPhysParameter : public CBaseDataContainer {
 public:
  static constexpr uint8_t kVersion = 2;
  static constexpr int kOldNameLength = 41;

  CPhysParameter() = default;
  explicit CPhysParameter(const CStr& name) : m_name(name) {}
  CPhysParameter(const CStr& name, const CPhysParameterBase& values) : m_name(name), m_values(values) {}

  void Assign(const CPhysParameter& other) {
    m_name = other.m_name;
    m_values = other.m_values;
  }
  void SetDefaults() { *this = CPhysParameter(); }
  void Clear() override { SetDefaults(); }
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
  // The entry at the index, or the default entry outside the table; both writable.
  CPhysParameter& EntryOrDefault(int index) {
    return index >= 0 && index < GetCount() ? m_elements[static_cast<size_t>(index)] : m_default;
  }
  const CPhysParameter& EntryOrDefault(int index) const {
    return index >= 0 && index < GetCount() ? m_elements[static_cast<size_t>(index)] : m_default;
  }
};

class CHKPhysicalParams : public CDataContainer {
 public:
  CHKPhysicalParams();

  // The named sets: six adsorbents and three adsorbates with their values, the rest unnamed with the
  // default values; adsorbent 2 and "N2" are selected.
  void SetDefaults() override;
  // Version 3; 2 holds the current adsorbate as 41 narrow characters; 1 holds that name, one dropped
  // set and the adsorbates, the rest keeping their defaults.
  uint8_t GetVersion() const override { return 3; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint16_t GetAdsorbentIndex() const { return m_adsorbentIndex; }
  // An index not below the adsorbent count is ignored.
  void SetAdsorbentIndex(uint16_t index);
  // The same for a signed index: a negative one is ignored too.
  void SetSelection(int index);
  const CStr& GetAdsorbateName() const { return m_adsorbateName; }
  void SetAdsorbateName(const CStr& name) { m_adsorbateName = name; }
  // The adsorbent at the index (the default entry from 8 on); a negative index gives the selected one
  // (the default entry when the stored selection is out of range).
  const CPhysParameter& GetAdsorbent(int index = -1) const {
    return m_adsorbents.EntryOrDefault(index < 0 ? m_adsorbentIndex : index);
  }
  CPhysParameter& GetAdsorbent(int index = -1) {
    return m_adsorbents.EntryOrDefault(index < 0 ? m_adsorbentIndex : index);
  }
  // The adsorbate at the index, or the default entry out of range.
  const CPhysParameter& GetAdsorptive(int index) const { return m_adsorbates.EntryOrDefault(index); }
  uint16_t GetAdsorptiveCount() const { return m_adsorbates.GetCount(); }
  // The adsorbate of that name (ignoring case), else the N2 set of FallbackAdsorptive.
  const CPhysParameter& FindAdsorptive(const CStr& name) const;
  // The adsorbate of that name (ignoring case), else the process-wide unnamed default set.
  const CPhysParameter& FindAdsorbate(const CStr& name) const;
  // The adsorbate's position by name (ignoring case); -1 when the table has none of that name.
  int IndexOfName(const CStr& name) const;
  // Replaces the adsorbate of the same name, else fills the first unnamed set, and answers its index;
  // -1 (dropped) when all eight sets carry other names.
  int SetParameter(const CPhysParameter& parameter);
  // The sample's new gas: a set of default values under its name when the table has none, and the
  // gas becomes the selected adsorbate.
  void TakeGasName(const CStr& name);
  CPhysParameterTable& Adsorbents() { return m_adsorbents; }
  CPhysParameterTable& Adsorbates() { return m_adsorbates; }
  const CPhysParameterTable& Adsorbents() const { return m_adsorbents; }
  const CPhysParameterTable& Adsorbates() const { return m_adsorbates; }

  static const CPhysParameter& DefaultParameter();
  // A process-wide copy of the "N2" preset.
  static const CPhysParameter& FallbackAdsorptive();

 private:
  CStr m_adsorbateName;
  uint16_t m_adsorbentIndex = 2;
  CPhysParameterTable m_adsorbents;
  CPhysParameterTable m_adsorbates;
};

// Registers the descriptions of CPhysParameter and CHKPhysicalParams once; answers true.
bool RegisterHKPhysicalParamsDescriptions();
