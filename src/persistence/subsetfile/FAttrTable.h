// File attributes: the numbered texts of a subset file (type 100), read without opening documents.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/files/BaseDataContainer.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DynamicTable.h"

enum EFileAttribute : uint16_t {
  kAttrProduct = 0,
  kAttrFormatVersion = 1,
  kAttrKind = 2,
  kAttrRecordVersion = 3,
  kAttrDescription = 4,
  kAttrNotCached = 5,
  kAttrFamily = 8,
  kAttrListingText = 9,
  kAttrUnset = 0x7FFF,
  kAttrNone = 0xFFFF,
};

// Exchange record of one attribute, used by filters and listings.
struct SFAttrEntry {
  uint16_t id = kAttrUnset;
  CStr text;
  int32_t value = 0;
};

class CFAttrDesc : public CBaseDataContainer {
 public:
  CFAttrDesc() = default;
  CFAttrDesc(uint16_t id, CStr text) : m_id(id), m_text(std::move(text)) {}
  void Clear() override {
    m_id = kAttrUnset;
    m_text.Empty();
  }
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) const override;

  uint16_t GetId() const { return m_id; }
  const CStr& GetText() const { return m_text; }
  void SetText(const CStr& text) { m_text = text; }

 private:
  uint16_t m_id = kAttrUnset;
  CStr m_text;
};

class CFAttrTable : public TDynamicTableDC<CFAttrDesc> {};

class CFAttrGroup : public CBaseDataContainer {
 public:
  CFAttrGroup() = default;
  CFAttrGroup(const CFAttrGroup& other) { *this = other; }
  CFAttrGroup& operator=(const CFAttrGroup& other);

  void Clear() override { m_table.Clear(); }
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) const override;

  uint16_t GetCount() const { return m_table.GetCount(); }
  uint16_t GetIdAt(uint16_t index) const;
  CStr GetTextAt(uint16_t index) const;
  uint16_t IndexOf(uint16_t id) const;
  CStr GetText(uint16_t id) const;
  void SetAttribute(uint16_t id, const CStr& text);
  void SetAttributes(const std::vector<SFAttrEntry>& entries);
  void ExportEntries(std::vector<SFAttrEntry>& out) const;
  bool Matches(const SFAttrEntry& entry, bool presenceOnly) const;
  bool HasAttribute(const SFAttrEntry& entry) const { return Matches(entry, true); }
  bool MatchesNone(const std::vector<SFAttrEntry>& entries, bool skipVersion) const;
  // The record version of attribute 3 as a number (older "16" / "32" forms mapped).
  int GetVersionNumber() const;

  // The older form's stored record: 12 slots of (id, length, offset), a 128-byte pool.
  bool ReadOlderForm(std::istream& in, uint16_t firstWord);
  // The oldest form inside a version-1 attribute record: 12 slots and 32 UTF-16 characters.
  bool ReadOldestForm(std::istream& in);

 private:
  void RemoveRepeatedIds();

  mutable CFAttrTable m_table;  // written through the record framing, which is not const
};
