// The recording definition of a record step: the channels a step may record (their 16-bit codes), the
// block's name and one selected flag per channel. Stored as its own record: version byte, name, flags.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

class CHVFieldContainerBase;
class CScrDataList;
class CScrScriptBase;

class CScrAnlRecordData : public CDataContainer {
 public:
  static constexpr int kMaxNameLength = 32;

  CScrAnlRecordData(int variant, std::vector<uint16_t> channelCodes, const CStr& defaultName);

  void SetDefaults() override;
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  int GetVariant() const { return m_variant; }
  size_t GetChannelCount() const { return m_codes.size(); }
  const std::vector<uint16_t>& GetChannelCodes() const { return m_codes; }
  const CStr& GetName() const { return m_name; }
  void SetName(const CStr& name) { m_name = name; }
  bool IsSelected(size_t channel) const { return channel < m_selected.size() && m_selected[channel] != 0; }
  void Select(size_t channel, bool on);
  void ClearSelections();
  bool AnySelected() const;
  // The codes of the selected channels in channel order.
  std::vector<uint16_t> SelectedCodes() const;

  // The name field and the check boxes of the first count channels (ids firstCheckId on).
  void BindEditor(CHVFieldContainerBase& editor, int nameId, int firstCheckId, int count);
  // Check box of one channel.
  void BindChannel(CHVFieldContainerBase& editor, int checkId, size_t channel);

  // The block of the data list under the name, with the selected channels.
  void RegisterData(CScrDataList& data) const;
  void UnregisterData(CScrDataList& data) const;
  bool CanRegisterData(const CScrDataList& data) const;

  // Select block, block channels, then continuous recording at the interval or a store record.
  bool CompileContinuous(CScrScriptBase& buffer, const CScrDataList& data, uint32_t intervalMs) const;
  bool CompileStore(CScrScriptBase& buffer, const CScrDataList& data) const;

 private:
  // Select block and block channels of the name's entry; its block number, -1 when it is missing.
  int CompileBlock(CScrScriptBase& buffer, const CScrDataList& data) const;

  int m_variant;
  std::vector<uint16_t> m_codes;
  CStr m_defaultName;
  CStr m_name;
  std::vector<int16_t> m_selected;
};
