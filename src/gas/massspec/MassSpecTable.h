// The process-wide mass-spectrum reference table, stored in "MS-GAS.DAT" in the settings folder and
// loaded from the tab-separated "MS-GAS.DEF" beside it when that file holds no list yet.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "gas/massspec/MassSpecList.h"
#include "persistence/subsets/CoordSubset.h"

// Reads "MS-GAS.DEF" text into the list: per entry a line of the name and ten masses, then a line of
// ten intensities, fields separated by tabs; "#" lines are comments; an empty line, the end of the
// text or an entry that does not parse ends the reading. Entries are added with AddOrReplace.
void ReadMassSpecDefinitions(std::istream& text, CMassSpecList& list);

class CMassSpecTable : public CCoordSubset {
 public:
  static constexpr uint16_t kSubsetType = 1490;

  CMassSpecTable(const CFileSpec& path, int openMode);

  uint16_t GetSubsetType() const override { return kSubsetType; }
  // The list of "MS-GAS.DEF" in the folder of the table's file.
  void SetDefaults() override;
  uint8_t GetVersion() const override { return 1; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  const CMassSpecList& GetList() const { return m_list; }
  CMassSpecList& GetList() { return m_list; }
  // The entry of that name, or the empty entry.
  const SMassSpecTableEntry& FindEntry(const CStr& name) const;
  // Whether the file held no stored list when the table was made (the list then came from the
  // definitions file).
  bool HadNoStoredList() const { return m_noStoredList; }

 private:
  CFileSpec m_path;
  CMassSpecList m_list;
  bool m_noStoredList = false;
};

// Made on first use from the settings folder; a list loaded from "MS-GAS.DEF" is written back only when
// "MS-GAS.DAT" held none (an unreadable list is never overwritten).
CMassSpecTable& GetMassSpecTable();
