// The overlay files of a report: up to 25 sample paths drawn over the sample's own data, with the
// settings of the dialog that chooses them.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

class OverlayList : public CDataContainer {
 public:
  static constexpr int kMaxOverlays = 25;

  OverlayList();

  void SetDefaults() override;
  uint8_t GetVersion() const override { return 5; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  bool HasNoOverlays() const;
  // Empty outside 0 to 24.
  CStr GetName(int index) const;
  void SetName(int index, const CStr& path);
  const CStr& GetCompanion(int index) const { return m_companions[static_cast<size_t>(index)]; }
  // The first entries receive the paths in order (at most 25), the rest are emptied.
  void Assign(const std::vector<CStr>& paths);
  // The non-empty names in order.
  std::vector<CStr> GetChosenNames() const;

  void SetColumnMode(int16_t mode) { m_columnMode = mode; }
  int16_t GetColumnMode() const { return m_columnMode; }
  // Stored with bit 3 added.
  void SetSelectorFlags(int32_t flags) { m_selectorFlags = flags | 8; }
  int32_t GetSelectorFlags() const { return m_selectorFlags; }
  std::set<CStr>& GetInitialFiles() { return m_initialFiles; }
  const CStr& GetLabel() const { return m_label; }

 private:
  CStr m_label;
  std::array<CStr, kMaxOverlays> m_names;
  std::array<CStr, kMaxOverlays> m_companions;
  std::set<CStr> m_initialFiles;
  int16_t m_columnMode = 0;
  int32_t m_selectorFlags = 128;
};

// The attribute column groups (file kinds) the chooser shows for a column mode: every kind of 1, 2, 4,
// 5, 6, 7 except the mode itself; none for another mode.
std::vector<int32_t> OverlayColumnKinds(int16_t columnMode);
