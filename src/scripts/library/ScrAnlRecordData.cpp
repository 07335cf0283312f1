/*
 * Keeps a record step's channel choice under a block name and compiles it into script records. The
 * name is the link to the data list: RegisterData enters it with the selected codes, and compiling
 * looks it up again to get the block number, so registration has to come first. Codes and selected
 * flags are parallel lists matched by index, and the editor fields are given the addresses of the
 * name and flags themselves.
 */
#include "scripts/library/ScrAnlRecordData.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "scripts/library/ScrDataList.h"
#include "scripts/ScrScriptK614.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EditField.h"
#include "ui/fields/FieldContainerBase.h"

CScrAnlRecordData::CScrAnlRecordData(int variant, std::vector<uint16_t> channelCodes, const CStr& defaultName)
    : m_variant(variant), m_codes(std::move(channelCodes)), m_defaultName(defaultName) {
  // Also gives the flag list its length, one flag per code.
  SetDefaults();
}

void CScrAnlRecordData::SetDefaults() {
  m_name = m_defaultName;
  m_selected.assign(m_codes.size(), 0);
}

void CScrAnlRecordData::SerializeMembers(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(m_name);
  // No count is stored with the flags, so the data lines up only if the channel list has the same
  // length when written and when read.
  for (int16_t& flag : m_selected) archive.Transfer(flag);
}

void CScrAnlRecordData::Select(size_t channel, bool on) {
  if (channel < m_selected.size()) m_selected[channel] = on ? 1 : 0;
}

void CScrAnlRecordData::ClearSelections() { std::fill(m_selected.begin(), m_selected.end(), int16_t{0}); }

bool CScrAnlRecordData::AnySelected() const {
  return std::any_of(m_selected.begin(), m_selected.end(), [](int16_t f) { return f != 0; });
}

std::vector<uint16_t> CScrAnlRecordData::SelectedCodes() const {
  std::vector<uint16_t> codes;
  for (size_t i = 0; i < m_codes.size(); ++i)
    if (m_selected[i] != 0) codes.push_back(m_codes[i]);
  return codes;
}

void CScrAnlRecordData::BindEditor(CHVFieldContainerBase& editor, int nameId, int firstCheckId, int count) {
  editor.Add(std::make_unique<CHVTextEditField>(nameId, &m_name, kMaxNameLength + 1));
  for (int i = 0; i < count && static_cast<size_t>(i) < m_selected.size(); ++i)
    BindChannel(editor, firstCheckId + i, static_cast<size_t>(i));
}

void CScrAnlRecordData::BindChannel(CHVFieldContainerBase& editor, int checkId, size_t channel) {
  if (channel < m_selected.size()) editor.Add(std::make_unique<CHVCheckField>(checkId, &m_selected[channel]));
}

void CScrAnlRecordData::RegisterData(CScrDataList& data) const {
  // An existing entry keeps its channels and only gains a user; they are not compared here, so
  // CanRegisterData should be asked first.
  if (SScrDataEntry* entry = data.FindEntry(m_name)) {
    ++entry->useCount;
    return;
  }
  data.AddEntry(m_name, SelectedCodes());
}

void CScrAnlRecordData::UnregisterData(CScrDataList& data) const { data.ReleaseEntry(m_name); }

bool CScrAnlRecordData::CanRegisterData(const CScrDataList& data) const {
  const SScrDataEntry* entry = data.FindEntry(m_name);
  // The order counts too: codes {1, 2} do not match an entry holding {2, 1}.
  return entry == nullptr || entry->channels == SelectedCodes();
}

int CScrAnlRecordData::CompileBlock(CScrScriptBase& buffer, const CScrDataList& data) const {
  // The position in the data list serves as block number, so the list must not change between
  // compiling the steps that share it.
  const int block = data.IndexOfEntry(m_name);
  // Nothing is written and the overflow flag stays unset, so a missing entry shows only in the
  // return value.
  if (block < 0) return -1;
  const SScrDataEntry& entry = data.GetEntries()[static_cast<size_t>(block)];
  // The channel count comes from the entry but the recorded codes from this selection; they agree
  // only while CanRegisterData holds.
  if (!buffer.EmitSelectBlock(data.GetKind()) ||
      !buffer.EmitBlockChannels(static_cast<uint16_t>(block), static_cast<uint16_t>(entry.channels.size())))
    return -1;
  return block;
}

bool CScrAnlRecordData::CompileContinuous(CScrScriptBase& buffer, const CScrDataList& data, uint32_t intervalMs) const {
  const int block = CompileBlock(buffer, data);
  // For the third entry with two selected codes this follows the block selection with block 2,
  // count 2, the interval and both codes.
  return block >= 0 && buffer.EmitRecordContinuous(static_cast<uint16_t>(block), intervalMs, SelectedCodes());
}

bool CScrAnlRecordData::CompileStore(CScrScriptBase& buffer, const CScrDataList& data) const {
  const int block = CompileBlock(buffer, data);
  return block >= 0 && buffer.EmitStoreRecord(static_cast<uint16_t>(block), SelectedCodes());
}
