// The regularization choice of the DFT reports: one of fifteen values, the last the user's own, and a flag.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

class CDFTRegularizationEdit;
class CHVEditorBase;
class CModelSpecChangeNotify;

class CDFTRegularization : public CDataContainer {
 public:
  using DRegParam = NDFTRegularization::DRegParam;
  enum EType : uint16_t { kFirst = 0, kUser = 14 };
  static constexpr size_t kCount = 15;

  CDFTRegularization();
  // From a bare value of older options: the first entry that shows the same text, else the user's own
  // entry with the value's magnitude.
  explicit CDFTRegularization(double value);

  void SetDefaults() override;
  uint8_t GetVersion() const override { return 3; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  uint16_t GetType() const { return m_type; }
  void SetType(uint16_t type) { m_type = type; }
  double GetValue() const { return GetValueAt(m_type); }
  // 0 past the last entry.
  double GetValueAt(size_t index) const { return index < kCount ? m_values[index].GetValue() : 0.0; }
  void SetValueAt(size_t index, double value) {
    if (index < kCount) m_values[index].SetValue(value);
  }
  bool GetFlag() const { return m_flag != 0; }
  void SetFlag(bool flag) { m_flag = flag ? 1 : 0; }
  // Text 3346 with the current value; empty past the last entry.
  CStr GetText() const;
  // Text 3341 when the flag is set, 3340 when clear.
  CStr GetFlagText() const;
  const std::array<DRegParam, kCount>& GetValues() const { return m_values; }
  // The members the editor's fields are bound to.
  DRegParam& ValueEntry(size_t index) { return m_values[index < kCount ? index : size_t{kUser}]; }
  uint16_t* FlagMember() { return &m_flag; }

  // The regularization choice group over this record, adopted by the container; none before the editor
  // layer installed its maker.
  CDFTRegularizationEdit* AddEditor(CHVEditorBase& container, CModelSpecChangeNotify* listener, bool showFlag);

 private:
  uint16_t m_flag = 1;
  uint16_t m_type = 0;
  std::array<DRegParam, kCount> m_values;
};

// The name of a type: the index for 0 to 13, text 3615 for the user's own, else the no-value text.
CStr DFTRegularizationTypeName(int32_t type);
